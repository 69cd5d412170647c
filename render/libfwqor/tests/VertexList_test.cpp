// Vertex lists: the plane's buffers and picture, outlines and strips at the expected pixels with the
// width last set, and a box that uploads only when an edge changed.
#include "GlTestSupport.h"

#include <fwqor/VertexListBox.h>
#include <fwqor/VertexListLines.h>
#include <fwqor/VertexListPlane.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using namespace fwqortest;

constexpr int kSize = 64;

// The centre of pixel p of the 64-pixel target in normalised device coordinates.
float ndc(int p) {
    // Pixel 16 gives 16.5 / 32 - 1 = -0.484375 and pixel 47 gives +0.484375. Aiming at centres
    // keeps a one-pixel line from falling on the border of two pixels.
    return (static_cast<float>(p) + 0.5f) / (kSize / 2.0f) - 1.0f;
}

// Reads the first bytes of a buffer back from GL, so the tests see what was really uploaded and
// not a copy kept by the list. The target is left with nothing bound.
std::vector<uint8_t> bufferBytes(GLenum target, GLuint buffer, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), out.data());
    glBindBuffer(target, 0);
    return out;
}

class VertexListGl : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp() only returns from that function, so it has to be asked for
        // here before shaders are built without a usable context.
        if (IsSkipped())
            return;
        v.reset(new Shader(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main"));
        f.reset(new Shader(Shader::TYPE_FRAGMENT, shaderPath("solid_f.glsl"), "main"));
        setUpPlaneVertex(*v, identity());
        f->addCgParam("Colour", 4, 1, 1, 1, 1, 1);
        f->getNamedCgParameterAll();
    }
    void TearDown() override {
        // The shaders were made after the base SetUp(), so they go before the base TearDown().
        v.reset();
        f.reset();
        GlTest::TearDown();
    }
    // Draws in white on black into a fresh 64 x 64 target, so pictures of successive calls never
    // mix and the red component alone tells lit from dark.
    std::vector<uint8_t> draw(VertexList& list) {
        xvfb::GlFbo fbo(kSize, kSize);
        fbo.clear(0, 0, 0, 1);
        drawWith(*v, *f, list);
        auto px = fbo.read();
        fbo.unbind();
        return px;
    }
    static bool lit(const std::vector<uint8_t>& px, int x, int y) {
        return xvfb::GlFbo::pixel(px, kSize, x, y)[0] > 128;
    }
    // Lit pixels of row y between x0 and x1 (inclusive).
    static int litInRow(const std::vector<uint8_t>& px, int y, int x0, int x1) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += lit(px, x, y);
        return n;
    }
    std::unique_ptr<Shader> v;
    std::unique_ptr<Shader> f;
};

TEST_F(VertexListGl, PlaneBuffersHoldTheVerticesAndTheCornersTheirColours) {
    Shader cv(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    // The plane reaches only 0.5625 up and down, and this scale stretches it to 1.0. It then fills
    // the square target and its corners land on the picture's corners.
    setUpPlaneVertex(cv, scale(1.0f, 1.0f / 0.5625f));
    Shader cf(Shader::TYPE_FRAGMENT, shaderPath("color_f.glsl"), "main");
    VertexListPlane plane(1, 1, 0.5625f, &cv);
    // The height spans both halves: 2 * 0.5625 = 1.125.
    EXPECT_FLOAT_EQ(plane.getNormalizedVertexHeight(), 1.125f);
    ASSERT_EQ(plane.getNumVertices(), 4u);
    ASSERT_EQ(plane.getNumIndices(), 6u);

    // 48 bytes a vertex, 192 in all, copied straight over four VertexData. A change to that
    // struct's size or field order has to be followed here.
    auto vb = bufferBytes(GL_ARRAY_BUFFER, plane.getVertexDataBufferID(), 4 * 48);
    std::vector<VertexList::VertexData> verts(4);
    std::memcpy(verts.data(), vb.data(), vb.size());
    const float pos[4][2] = {{-1, 0.5625f}, {1, 0.5625f}, {-1, -0.5625f}, {1, -0.5625f}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(verts[i].posX, pos[i][0]) << i;
        EXPECT_FLOAT_EQ(verts[i].posY, pos[i][1]) << i;
        EXPECT_FLOAT_EQ(verts[i].posZ, 0.0f) << i;
        EXPECT_FLOAT_EQ(verts[i].texX, tex[i][0]) << i;
        EXPECT_FLOAT_EQ(verts[i].texY, tex[i][1]) << i;
        EXPECT_FLOAT_EQ(verts[i].nZ, 1.0f) << i;
        EXPECT_FLOAT_EQ(verts[i].colR, tex[i][0]) << i;
        EXPECT_FLOAT_EQ(verts[i].colG, tex[i][1]) << i;
        EXPECT_FLOAT_EQ(verts[i].colA, 1.0f) << i;
    }
    auto ib = bufferBytes(GL_ELEMENT_ARRAY_BUFFER, plane.getIndexDataBufferID(), 6 * 4);
    std::vector<uint32_t> idx(6);
    std::memcpy(idx.data(), ib.data(), ib.size());
    // Two triangles sharing the diagonal from 1 to 2. Starting the second at 3 gives both the same
    // winding.
    EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));

    xvfb::GlFbo fbo(kSize, kSize);
    fbo.clear(0, 0, 1, 1);
    drawWith(cv, cf, plane);
    auto px = fbo.read();
    fbo.unbind();
    struct Corner {
        int x, y; // y counted from the bottom row
        int r, g;
    } corners[] = {
        {0, kSize - 1, 0, 0}, {kSize - 1, kSize - 1, 255, 0}, {0, 0, 0, 255}, {kSize - 1, 0, 255, 255}};
    // The tolerance of 6 is needed because a corner pixel's centre lies half a pixel inside: 0.5 /
    // 64 * 255 is about 2, so the ends read near 2 and 253. Texture y starts at the top while rows
    // count from the bottom, hence green 255 in row 0. Blue 0 shows that the clear colour was
    // covered.
    for (const auto& c : corners) {
        const uint8_t* p = xvfb::GlFbo::pixel(px, kSize, c.x, c.y);
        EXPECT_NEAR(p[0], c.r, 6) << c.x << "," << c.y;
        EXPECT_NEAR(p[1], c.g, 6) << c.x << "," << c.y;
        EXPECT_EQ(p[2], 0) << c.x << "," << c.y;
        EXPECT_EQ(p[3], 255) << c.x << "," << c.y;
    }
}

TEST_F(VertexListGl, BoxOutlineDrawsWithTheWidthLastSet) {
    VertexListBox box(v.get(), ndc(16), ndc(47), ndc(16), ndc(47));
    EXPECT_EQ(box.getPrimitiveType(), static_cast<uint32_t>(GL_LINE_STRIP));
    auto px = draw(box);
    // Columns 0 to 31 of row 32 cross the left edge alone, so the count is that edge's width.
    EXPECT_EQ(litInRow(px, 32, 0, 31), 1); // left edge, one pixel wide
    EXPECT_TRUE(lit(px, 16, 32));
    EXPECT_TRUE(lit(px, 47, 32));
    EXPECT_TRUE(lit(px, 32, 16));
    EXPECT_TRUE(lit(px, 32, 47));
    EXPECT_FALSE(lit(px, 32, 32));

    // Width 3 grows evenly to both sides of column 16, giving 15, 16 and 17.
    box.setLineWidth(3.0f);
    px = draw(box);
    EXPECT_EQ(litInRow(px, 32, 0, 31), 3);
    EXPECT_TRUE(lit(px, 15, 32) && lit(px, 16, 32) && lit(px, 17, 32));

    // The setter is followed by updateVertexData() before the draw. Column 16 then lies inside the
    // larger box and must be dark, which shows that the old edge is gone.
    box.setStartX(ndc(8));
    box.updateVertexData();
    px = draw(box);
    EXPECT_TRUE(lit(px, 8, 32));
    EXPECT_FALSE(lit(px, 16, 32));
}

TEST_F(VertexListGl, BoxUploadsOnlyWhenAnEdgeChanged) {
    VertexListBox box(v.get(), -0.5f, 0.5f, -0.25f, 0.25f);
    const GLuint vb = box.getVertexDataBufferID();
    // Overwrites the first float, the start x of vertex 0, directly in GL without the box knowing.
    // If the value survives updateVertexData(), nothing was uploaded; if it is replaced, an upload
    // took place.
    auto plant = [&] {
        const float sentinel = 12345.0f;
        glBindBuffer(GL_ARRAY_BUFFER, vb);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof sentinel, &sentinel);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    };
    auto firstFloat = [&] {
        auto b = bufferBytes(GL_ARRAY_BUFFER, vb, 4);
        float x;
        std::memcpy(&x, b.data(), 4);
        return x;
    };
    auto indices = bufferBytes(GL_ELEMENT_ARRAY_BUFFER, box.getIndexDataBufferID(), 5 * 4);
    std::vector<uint32_t> idx(5);
    std::memcpy(idx.data(), indices.data(), indices.size());
    // Vertices 0 and 1 form one side, 2 and 3 the opposite one. Going to 3 before 2 follows the
    // outline, where 0, 1, 2, 3 would cut across the box; the last 0 closes it.
    EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 3, 2, 0}));

    plant();
    box.setStartX(-0.5f);
    box.setEndY(0.25f);
    box.updateVertexData();
    EXPECT_EQ(firstFloat(), 12345.0f); // same edges: nothing uploaded

    box.setStartX(-0.75f);
    box.updateVertexData();
    EXPECT_EQ(firstFloat(), -0.75f);

    // NaN is unequal even to itself, so a comparison of old and new edge reports a change each
    // time. The second round therefore uploads although no setter ran, and the checks use isnan()
    // since equality could not hold.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    box.setStartX(nan);
    box.updateVertexData();
    EXPECT_TRUE(std::isnan(firstFloat()));
    plant();
    box.updateVertexData(); // a NaN edge always counts as changed
    EXPECT_TRUE(std::isnan(firstFloat()));
}

// Corners in order round the square from (lo, lo), so the strip draws the edges at y = lo, x = hi
// and y = hi, and only a closing index adds x = lo. The memset gives the fields not set here, z
// among them, a defined zero.
std::vector<VertexList::VertexData> square(int lo, int hi) {
    std::vector<VertexList::VertexData> pts(4);
    const int xy[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    for (int i = 0; i < 4; ++i) {
        std::memset(&pts[i], 0, sizeof pts[i]);
        pts[i].posX = ndc(xy[i][0]);
        pts[i].posY = ndc(xy[i][1]);
    }
    return pts;
}

TEST_F(VertexListGl, LoopClosesTheStripAndOpenDoesNot) {
    struct Case {
        const char* name;
        bool loop;
        std::vector<uint32_t> indices;
        bool closingEdgeLit;
    } cases[] = {{"loop", true, {0, 1, 2, 3, 0}, true}, {"open", false, {0, 1, 2, 3}, false}};
    // Both cases use the same four points; closing the loop is done by a fifth index back to 0,
    // not by a repeated vertex.
    for (const auto& c : cases) {
        VertexListLines lines(v.get(), square(16, 47), c.loop);
        auto ib = bufferBytes(GL_ELEMENT_ARRAY_BUFFER, lines.getIndexDataBufferID(), c.indices.size() * 4);
        std::vector<uint32_t> idx(c.indices.size());
        std::memcpy(idx.data(), ib.data(), ib.size());
        EXPECT_EQ(idx, c.indices) << c.name;
        lines.setLineWidth(2.0f);
        auto px = draw(lines);
        EXPECT_TRUE(lit(px, 32, 16)) << c.name;                 // first edge
        EXPECT_TRUE(lit(px, 47, 32)) << c.name;                 // second
        EXPECT_TRUE(lit(px, 32, 47)) << c.name;                 // third
        EXPECT_EQ(lit(px, 16, 32), c.closingEdgeLit) << c.name; // back to the first point
        // Row 32 from column 40 onwards meets the right edge only. An even width cannot sit evenly
        // about column 47, so the count is checked and not which neighbour is lit.
        EXPECT_EQ(litInRow(px, 32, 40, 63), 2) << c.name;       // width 2 on the right edge
    }
}

TEST_F(VertexListGl, LinesTakeNewPointsOfTheSameCountOnly) {
    VertexListLines lines(v.get(), square(16, 47), true);
    // Emptied so that the single line counted below can only come from the refused call.
    log.clear();
    auto three = square(8, 40);
    three.pop_back();
    EXPECT_FALSE(lines.setVertexData(three));
    EXPECT_EQ(countLines("VertexListLines::setVertexData(): 3 points given, the list holds 4; ignored"), 1u);
    lines.updateVertexData();
    // The refused points must leave the list as it was: the left edge is still at column 16 even
    // after an update.
    auto px = draw(lines);
    EXPECT_TRUE(lit(px, 16, 32));

    EXPECT_TRUE(lines.setVertexData(square(8, 40)));
    lines.updateVertexData();
    px = draw(lines);
    EXPECT_TRUE(lit(px, 8, 24));
    // (16, 32) was on the old left edge and lies inside the new square from 8 to 40, so a lit
    // pixel here would mean that old points remained.
    EXPECT_FALSE(lit(px, 16, 32));
}

} // namespace
