// The tracking overlays and the background, foreground and title layers under the test Xvfb.
#include "GlSupport.h"

#include <gpucompose/RenderObjectBg.h>
#include <gpucompose/RenderObjectFg.h>
#include <gpucompose/RenderObjectPtzBox.h>
#include <gpucompose/RenderObjectTitle.h>

#include <functional>

namespace {

using namespace gpucomposetest;

// A cut leaves the wipe at its end, pattern 0 and trans 100, so a layer that mixes two textures
// shows B from its first frame and the cases need no running transition.
const RenderObject::TransArgs kCut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};

class LayersGl : public GlObjects {};

// Each call draws into a framebuffer of its own, so nothing carries over from an earlier draw. A
// pixel the callback leaves alone keeps the clear colour: a grey of 0.5 is expected back as 128.
std::vector<uint8_t> drawOver(int w, int h, float grey, const std::function<void()>& draw) {
    xvfb::GlFbo fbo(w, h);
    fbo.bind();
    fbo.clear(grey, grey, grey, 1);
    draw();
    auto pixels = fbo.read();
    fbo.unbind();
    return pixels;
}

// Centre and size count in sixteenths of a model unit. The line is white at half alpha and 2 wide,
// the border opaque black and 4 wide, so one black column shows on each side of the line.
RenderObjectBox::BoxParam boxParam(bool enable, float cx, float cy, float sx, float sy) {
    RenderObjectBox::BoxParam p{};
    p.enable = enable;
    p.isBorder = true;
    p.line = {1, 1, 1, 0.5f, 2, RenderObjectBox::LINE_STIPPLE};
    p.border = {0, 0, 0, 1, 4, RenderObjectBox::LINE_STRAIT};
    p.centX = cx;
    p.centY = cy;
    p.sizeX = sx;
    p.sizeY = sy;
    return p;
}

// Counts a pixel once however many of its colours differ. Alpha is left out, so a draw that alters
// alpha alone counts as no change.
int changed(const std::vector<uint8_t>& p, uint8_t grey) {
    int n = 0;
    for (size_t i = 0; i < p.size(); i += 4)
        n += p[i] != grey || p[i + 1] != grey || p[i + 2] != grey;
    return n;
}

TEST_F(LayersGl, BoxOutlineInModelSpace) {
    RenderObjectBox box(true);
    EXPECT_EQ(box.getNumBox(), 2);
    // Half of size 12 over 16 is 0.375 and half of size 4 over 16 is 0.125. Vertex 0 is the top
    // left corner and vertex 2 the bottom right; line and border share this outline, so both
    // indices must give the same numbers.
    box.setBoxParam(boxParam(true, 0, 0, 12, 4));
    box.updateParams(0);
    box.updateParams(1);
    for (uint32_t i = 0; i < 2; ++i) {
        const auto& v = box.getVertexData(i);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].posX, -0.375f);
        EXPECT_FLOAT_EQ(v[0].posY, 0.125f);
        EXPECT_FLOAT_EQ(v[2].posX, 0.375f);
        EXPECT_FLOAT_EQ(v[2].posY, -0.125f);
    }
    RenderObjectBox plain(false);
    EXPECT_EQ(plain.getNumBox(), 1);
    EXPECT_FALSE(plain.getBoxParam().enable);
    EXPECT_EQ(plain.getBoxParam().sizeX, 12.0f);
}

TEST_F(LayersGl, TheBorderLiesBeneathTheLineAndBlendingStaysOff) {
    RenderObjectPtzBox ptz;
    EXPECT_FLOAT_EQ(ptz.getCornerSize(), 2.0589812f);
    EXPECT_EQ(ptz.getWindowSize(), 746.0f);
    EXPECT_EQ(changed(drawOver(320, 180, 0.5f, [&] { ptz.render(0); }), 128), 0)
        << "a new overlay draws nothing";
    // Blending is on both in the object and in GL around the draw, so the overlay has to turn it
    // off itself. Blended, the half-alpha white line over the black border would read about 128
    // instead of 255.
    ptz.setBlendEnabled(true);
    ptz.setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ptz.setBoxParams({boxParam(true, 0, 0, 12, 4), boxParam(false, 0, 0, 4, 4)});
    const auto p = drawOver(320, 180, 0.5f, [&] {
        glEnable(GL_BLEND);
        ptz.render(0);
        glDisable(GL_BLEND);
    });
    // The left side lies at x = -0.375: column 100 of 320; row 90 is the middle.
    int first = -1, last = -1;
    // The exact columns a line covers depend on rasterisation, so the scan looks about 8 columns
    // to either side of 100 and the border checks start from the columns found.
    for (int x = 92; x < 108; ++x)
        if (px(p, 320, x, 90)[0] == 255) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no line (a translucent colour must not make it translucent)";
    EXPECT_EQ(px(p, 320, first - 1, 90)[0], 0) << "border left of the line";
    EXPECT_EQ(px(p, 320, last + 1, 90)[0], 0) << "border right of the line";
    EXPECT_EQ(px(p, 320, 60, 90)[0], 128);
    EXPECT_EQ(px(p, 320, 160, 90)[0], 128) << "the inside stays";
}

TEST_F(LayersGl, CornerArmsStopAtTheOppositeSide) {
    RenderObjectCorner c;
    // An arm is 0.1287 model units long, just over the 0.125 of a side of size 2, so only such
    // sides cut it short. With centre 1 and size 2 the sides lie at 0 and 0.125 and the arm stops
    // at 0.125; with size 12 it runs freely from -0.3125 to -0.1838.
    const float sz = 2.0589812f / 16;
    struct Row {
        const char* name;
        float sx, sy;
    };
    const Row rows[] = {
        {"narrower and lower than an arm", 2, 2}, {"wider and higher", 12, 8}, {"narrow only", 2, 8}};
    for (const Row& r : rows) {
        c.setBoxParam(boxParam(true, 1, -1, r.sx, r.sy), 2.0589812f);
        for (uint32_t i = 0; i < 4; ++i)
            c.updateParams(i);
        const float lX = (1 - r.sx / 2) / 16, rX = (1 + r.sx / 2) / 16;
        const float tY = (-1 + r.sy / 2) / 16, bY = (-1 - r.sy / 2) / 16;
        // Index 0 is the top left corner and index 2 the bottom right. In both, vertex 0 ends the
        // vertical arm and vertex 2 the horizontal one, so the limits mirror each other: min
        // against the right side becomes max against the left.
        const auto& tl = c.getVertexData(0);
        EXPECT_FLOAT_EQ(tl[0].posY, std::max(bY, tY - sz)) << r.name;
        EXPECT_FLOAT_EQ(tl[1].posX, lX) << r.name;
        EXPECT_FLOAT_EQ(tl[2].posX, std::min(rX, lX + sz)) << r.name;
        const auto& br = c.getVertexData(2);
        EXPECT_FLOAT_EQ(br[0].posY, std::min(tY, bY + sz)) << r.name;
        EXPECT_FLOAT_EQ(br[2].posX, std::max(lX, rX - sz)) << r.name;
    }
    // Narrower than an arm: the top arm ends exactly on the right side.
    c.setBoxParam(boxParam(true, 0, 0, 2, 2), 2.0589812f);
    c.updateParams(0);
    EXPECT_FLOAT_EQ(c.getVertexData(0)[2].posX, 1.0f / 16);
    EXPECT_FLOAT_EQ(c.getVertexData(0)[0].posY, -1.0f / 16);
}

TEST_F(LayersGl, OnlyTheEnabledEntriesDraw) {
    RenderObjectPtzBox ptz;
    ptz.setBoxParams({boxParam(true, 0, 0, 12, 4)}); // one entry: nothing changes
    EXPECT_FALSE(ptz.getBox()->getBoxParam().enable);
    ptz.setBoxParams({boxParam(false, 0, 0, 12, 4), boxParam(true, 0, 0, 12, 4)});
    const auto corners = drawOver(320, 180, 0.5f, [&] { ptz.render(0); });
    EXPECT_GT(changed(corners, 128), 0);
    // The middle of the top side lies between the corner arms: not drawn.
    EXPECT_EQ(px(corners, 320, 160, 90 + 20)[0], 128);
    ptz.setBoxParams({boxParam(false, 0, 0, 12, 4), boxParam(false, 0, 0, 12, 4)});
    EXPECT_EQ(changed(drawOver(320, 180, 0.5f, [&] { ptz.render(0); }), 128), 0);
}

TEST_F(LayersGl, BackgroundTypesAndRelays) {
    RenderObjectBg bg(2, false);
    auto red = solidTexture(16, 9, 255, 0, 0, 255);
    auto green = solidTexture(16, 9, 0, 255, 0, 255);
    bg.setTexture(red, 0);
    bg.setTexture(green, 1);
    bg.setInvVert(true);
    bg.setWipeParam(kCut);
    EXPECT_EQ(bg.getBgType(), RenderObjectBg::TEXMAP);
    EXPECT_EQ(px(drawOver(16, 9, 0, [&] { bg.render(0); }), 16, 8, 4)[0], 255) << "a fresh layer: channel 0";
    EXPECT_EQ(bg.getTexMap()->getTexture(), red);
    EXPECT_EQ(bg.getWipe()->getTextureB(), green);
    for (auto type : {RenderObjectBg::MIX, RenderObjectBg::WIPE}) {
        // MIX and WIPE both follow the cut and show channel 1, where TEXMAP showed channel 0 in
        // spite of it.
        bg.setBgType(type);
        EXPECT_EQ(px(drawOver(16, 9, 0, [&] { bg.render(0); }), 16, 8, 4)[1], 255)
            << "the wipe after a cut: B";
    }
    // A value outside the enum draws as TEXMAP, so red is back.
    bg.setBgType(static_cast<RenderObjectBg::BgType>(7));
    EXPECT_EQ(px(drawOver(16, 9, 0, [&] { bg.render(0); }), 16, 8, 4)[0], 255);
    EXPECT_EQ(bg.getTexMap()->getWipeParam()->getTrans(), 0.0f) << "the texture map keeps its wipe";
    bg.setBoxParams({boxParam(true, 0, 0, 12, 4), boxParam(true, 0, 0, 12, 4)});
    EXPECT_TRUE(bg.getPtzBox()->getBox()->getBoxParam().enable);
    bg.setLocX(8);
    EXPECT_EQ(bg.getPtzBox()->getBox()->get3DParam()->getLocX(false), 8.0f);
    EXPECT_EQ(bg.getWipe()->get3DParam()->getLocX(false), 8.0f);
}

TEST_F(LayersGl, ForegroundModesAndRelays) {
    RenderObjectFg fg(2, false);
    // With alpha 0 the red of 200 shows only where the key mode overrides the source alpha;
    // otherwise the grey of 128 beneath remains.
    fg.setTexture(solidTexture(16, 9, 200, 0, 0, 0)); // alpha 0
    fg.setInvVert(true);
    fg.setWipeParam(kCut);
    fg.setBorderMode(ParamBorder::OFF);
    fg.setBlendEnabled(true);
    fg.setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(fg.getKeyMode(), RenderObjectFg::INT);
    auto centre = [&] { return px(drawOver(16, 9, 0.5f, [&] { fg.render(0); }), 16, 8, 4)[0]; };
    EXPECT_EQ(centre(), 200) << "INT: opaque through the alpha-key offset";
    fg.setKeyMode(RenderObjectFg::ALPHA);
    EXPECT_EQ(centre(), 128) << "ALPHA: the source alpha keys it out";
    fg.setKeyMode(static_cast<RenderObjectFg::KeyMode>(7));
    EXPECT_EQ(centre(), 200);
    EXPECT_EQ(fg.getTexMap()->getAlphaKeyParam()->getOffset(true), 1.0f);

    // Density goes to the luma key and also to the INT texture map, while the ALPHA texture map
    // keeps its 100. The title differs here: it passes clip, gain and density on to its ALPHA map
    // as well.
    fg.setLumaKeyParam(10, 20, 30);
    EXPECT_EQ(fg.getLumaKey()->getLumaKeyParam()->getClip(false), 10.0f);
    EXPECT_EQ(fg.getLumaKey()->getLumaKeyParam()->getGain(false), 20.0f);
    EXPECT_EQ(fg.getLumaKey()->getLumaKeyParam()->getDensity(false), 30.0f);
    EXPECT_EQ(fg.getTexMap()->getAlphaKeyParam()->getDensity(false), 30.0f);
    EXPECT_EQ(fg.getTexMapAlpha()->getAlphaKeyParam()->getDensity(false), 100.0f);

    // The width reaches the two texture maps but not the luma and chroma keys, whereas crop and
    // border mode reach all four objects.
    fg.setBorderWidth(3);
    EXPECT_EQ(fg.getTexMap()->getBorderParam()->getBorderWidth(), 3.0f);
    EXPECT_EQ(fg.getTexMapAlpha()->getBorderParam()->getBorderWidth(), 3.0f);
    EXPECT_EQ(fg.getLumaKey()->getBorderParam()->getBorderWidth(), 1.0f);
    EXPECT_EQ(fg.getChromaKey()->getBorderParam()->getBorderWidth(), 1.0f);
    fg.setCropL(-40);
    for (RenderObject* o : {static_cast<RenderObject*>(fg.getTexMap().get()),
                            static_cast<RenderObject*>(fg.getTexMapAlpha().get()),
                            static_cast<RenderObject*>(fg.getLumaKey().get()),
                            static_cast<RenderObject*>(fg.getChromaKey().get())}) {
        EXPECT_EQ(o->getBorderParam()->getCropL(), -40.0f);
        EXPECT_EQ(o->getBorderParam()->getBorderMode(), ParamBorder::OFF);
    }
    fg.setKeyMode(RenderObjectFg::LUMA);
    // The chroma key takes the clip even though LUMA is the chosen mode.
    fg.setClip(33);
    fg.setMixMode(ParamCrk::ADD);
    EXPECT_EQ(fg.getClip(), 33.0f);
    EXPECT_EQ(fg.getMixMode(), ParamCrk::ADD);
    EXPECT_EQ(fg.getChromaKey()->getClip(), 33.0f);
}

TEST_F(LayersGl, TitleKeysOnItsAlphaWithBorderOff) {
    RenderObjectTitle title(2, false);
    EXPECT_EQ(title.getKeyMode(), RenderObjectFg::ALPHA);
    EXPECT_EQ(title.getTexMapAlpha()->getBorderParam()->getBorderMode(), ParamBorder::OFF);
    EXPECT_EQ(title.getLumaKey()->getBorderParam()->getBorderMode(), ParamBorder::OFF);
    title.setTexture(solidTexture(16, 9, 0, 0, 250, 255));
    title.setInvVert(true);
    title.setWipeParam(kCut);
    for (auto mode : {RenderObjectFg::ALPHA, RenderObjectFg::INT, RenderObjectFg::CHROMA}) {
        title.setKeyMode(mode);
        EXPECT_EQ(px(drawOver(16, 9, 0, [&] { title.render(0); }), 16, 8, 4)[2], 250) << mode;
    }
    title.setLumaKeyParam(10, 20, 30);
    const auto& a = title.getTexMapAlpha()->getAlphaKeyParam();
    EXPECT_EQ(a->getClip(false), 10.0f);
    EXPECT_EQ(a->getGain(false), 20.0f);
    EXPECT_EQ(a->getDensity(false), 30.0f);
    // An offset of 0 leaves the source alpha in charge, unlike the offset of 1 that makes INT
    // opaque.
    EXPECT_EQ(a->getOffset(true), 0.0f);
    EXPECT_EQ(title.getLumaKey()->getLumaKeyParam()->getGain(false), 20.0f);
    // Luma: a dark blue title under clip 10 with density 30 keys out almost entirely.
    title.setKeyMode(RenderObjectFg::LUMA);
    const auto p = drawOver(16, 9, 0, [&] { title.render(0); });
    // The clear sets alpha to 255, so a lower value shows both that the title was drawn and that
    // the key reduced its alpha.
    EXPECT_LT(px(p, 16, 8, 4)[3], 255);
    EXPECT_FALSE(logged("GPUR 45"));
}

} // namespace
