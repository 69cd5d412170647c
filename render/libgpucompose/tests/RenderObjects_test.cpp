// The render objects drawing under the test Xvfb: every program builds, a missing one draws nothing,
// passes without a source draw nothing, placement, wipe directions, accent, buffer selection and the
// resize object's camera. Pictures against numpy and OpenCV are in py/test_pictures.py.
#include "GlSupport.h"

#include <gpucompose/RenderObjectKey.h>
#include <gpucompose/RenderObjectLumaKey.h>
#include <gpucompose/RenderObjectResize.h>
#include <gpucompose/RenderObjectTexMap.h>
#include <gpucompose/RenderObjectWipe.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace gpucomposetest;

// The fourth value is the transition in percent. At 100 with pattern 0 a wipe object shows its
// source 1 alone, and a single-source object shows its layer in full.
const RenderObject::TransArgs kCut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};

class RenderObjectsGl : public GlObjects {};

// Draws into a fresh target cleared to (10, 20, 30, 40) and reads it back.
std::vector<uint8_t> drawInto(int w, int h, const std::function<void()>& draw) {
    xvfb::GlFbo fbo(w, h);
    fbo.bind();
    // The levels are divided by 255 so that an 8-bit target reads back exactly the integers that
    // untouched() compares with.
    fbo.clear(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f);
    draw();
    auto pixels = fbo.read();
    fbo.unbind();
    return pixels;
}

// The comparison is exact on all four channels, so one changed byte anywhere counts as drawing.
// Test sources must differ from the clear colour, because a layer of exactly (10, 20, 30, 40)
// would pass as untouched.
bool untouched(const std::vector<uint8_t>& pixels) {
    for (size_t i = 0; i < pixels.size(); i += 4)
        if (pixels[i] != 10 || pixels[i + 1] != 20 || pixels[i + 2] != 30 || pixels[i + 3] != 40)
            return false;
    return true;
}

// The name is the fragment program's file name without ".cg"; the missing-program test matches on
// it, so a renamed entry changes which objects that test expects to stay blank. A suffix, as in
// "ResizeHV_f 2x1", marks a second object on the same program and needs its own case there.
struct Made {
    const char* name;
    std::function<RenderObject::Ptr(const Texture::Ptr&)> make;
};

std::vector<Made> everyObject() {
    auto texmap = [](bool border, bool alpha, float aspect) {
        // The capture is by value because the returned function is called long after texmap has
        // returned; references to its parameters would dangle. Each call makes a new object, so no
        // state carries over between tests.
        return [=](const Texture::Ptr& t) {
            auto o = std::make_shared<RenderObjectTexMap>(2, false, border, alpha, aspect);
            o->setTexture(t);
            return RenderObject::Ptr(o);
        };
    };
    auto resize = [](RenderObjectResize::ResizeType type) {
        return [=](const Texture::Ptr& t) {
            auto o = std::make_shared<RenderObjectResize>(type);
            o->setTexture(t);
            return RenderObject::Ptr(o);
        };
    };
    return {
        {"TexMap_f", texmap(false, false, 0.5625f)},
        {"TexMap_Alpha_f", texmap(false, true, 1.0f)},
        {"TexMap_Border_f", texmap(true, false, 0.5625f)},
        {"TexMap_Border_Alpha_f", texmap(true, true, 0.5625f)},
        {"TexMap_LumaKey_f",
         [](const Texture::Ptr& t) {
             auto o = std::make_shared<RenderObjectLumaKey>(2, false);
             o->setTexture(t);
             return RenderObject::Ptr(o);
         }},
        {"TexMap_Wipe_f",
         [](const Texture::Ptr& t) {
             auto o = std::make_shared<RenderObjectWipe>(2, false);
             o->setTexture(0, t);
             o->setTexture(1, t);
             return RenderObject::Ptr(o);
         }},
        {"TexMap_CRK2_CCREz_f",
         [](const Texture::Ptr& t) {
             // In the automatic mode the CRK box is drawn too ("/Color_v.cg", "/Color_f.cg").
             auto o = std::make_shared<RenderObjectKey>(2, false);
             o->setTexture(t);
             o->setAutoChromaKey(ParamCrk::AUTO);
             return RenderObject::Ptr(o);
         }},
        {"ResizeHorizontal_f", resize(RenderObjectResize::RESIZE_X)},
        {"ResizeVertical_f", resize(RenderObjectResize::RESIZE_Y)},
        {"ResizeHV_f", resize(RenderObjectResize::RESIZE_XY)},
        {"ResizeHV_f 2x1", resize(RenderObjectResize::RESIZE_XY_2x1)},
    };
}

TEST_F(RenderObjectsGl, EveryInstalledProgramBuildsAndDraws) {
    auto tex = solidTexture(64, 36, 200, 100, 50, 255);
    for (const Made& m : everyObject()) {
        log.clear();
        auto o = m.make(tex);
        // The resize objects are drawn without a transition, while all others are set to the full
        // cut so that the centre pixel holds the pure source colour.
        if (auto* w = dynamic_cast<RenderObjectWipe*>(o.get()))
            w->setWipeParam(kCut);
        else if (!dynamic_cast<RenderObjectResize*>(o.get()))
            o->setWipeParam(kCut);
        o->setInvVert(true);
        auto pixels = drawInto(32, 18, [&] { o->render(0); });
        // "GPUR 45" is the common start of the program errors, among them the 451 that the
        // missing-program test expects. The first log line is added to the message only if there
        // is one, since indexing an empty log would be invalid.
        EXPECT_FALSE(logged("GPUR 45")) << m.name << ": " << (log.size() ? log.lines()[0].text : "");
        const uint8_t* p = px(pixels, 32, 16, 9);
        EXPECT_NEAR(p[0], 200, 2) << m.name;
        EXPECT_NEAR(p[1], 100, 2) << m.name;
        EXPECT_NEAR(p[2], 50, 2) << m.name;
    }
}

TEST_F(RenderObjectsGl, AMissingProgramIsLoggedAndItsObjectDrawsNothing) {
    const char* programs[] = {
        "TexMap_f.cg", "Thru_v.cg", "TexMap_Wipe_f.cg", "ResizeHV_f.cg", "TexMap_CRK2_CCREz_f.cg",
        "Color_f.cg"};
    auto tex = solidTexture(16, 9, 255, 255, 255, 255);
    for (const char* program : programs) {
        // The file goes before the objects are made, so that they meet the gap when they load
        // their programs.
        std::filesystem::remove(tempRoot.prefix() / "lib64/orvanta/Cg" / program);
        log.clear();
        const auto objects = everyObject();
        for (const Made& m : objects) {
            auto o = m.make(tex);
            auto pixels = drawInto(16, 9, [&] { o->render(0); });
            const std::string name = m.name;
            // Thru_v.cg is shared by every object, so without it nothing may draw. Without
            // ResizeHV_f.cg, the RESIZE_XY object matches by name and the 2x1 object by the last
            // term. Color_f.cg matches no name: the key object loses only its box and must still
            // draw its picture.
            const bool uses = std::string(program) == "Thru_v.cg" || name + ".cg" == program ||
                              (std::string(program) == "ResizeHV_f.cg" && name == "ResizeHV_f 2x1");
            if (uses)
                EXPECT_TRUE(untouched(pixels)) << program << " missing, " << name << " drew";
            else
                EXPECT_FALSE(untouched(pixels)) << program << " missing, " << name << " drew nothing";
        }
        EXPECT_TRUE(logged("GPUR 451")) << program;
        // The full set is put back before the next round. Otherwise the gaps would add up: with
        // Thru_v.cg still gone, every object in the later rounds would stay blank, and those
        // expected to draw would fail.
        stagePrograms(tempRoot.prefix());
    }
}

TEST_F(RenderObjectsGl, APassWithoutSourceDrawsNothingAndLeavesBlending) {
    for (bool blend : {false, true}) {
        for (const Made& m : everyObject()) {
            auto o = m.make(nullptr);
            // Blending is requested on the object so that a pass which touched the GL state before
            // noticing the missing source would be caught by the check after render().
            o->setBlendEnabled(true);
            auto pixels = drawInto(16, 9, [&] {
                if (blend)
                    glEnable(GL_BLEND);
                o->render(0);
                EXPECT_EQ(glIsEnabled(GL_BLEND), blend ? GL_TRUE : GL_FALSE) << m.name;
                // GL state outlives the target, so blending is switched off here; the rounds with
                // blend false count on entering render() with it off.
                glDisable(GL_BLEND);
            });
            EXPECT_TRUE(untouched(pixels)) << m.name;
        }
    }
    // A wipe with only one of its sources draws nothing either.
    RenderObjectWipe w(2, false);
    w.setTexture(0, solidTexture(16, 9, 1, 2, 3, 4));
    EXPECT_TRUE(untouched(drawInto(16, 9, [&] { w.render(0); })));
}

// This is the counterpart of the pass without a source: a pass that does draw leaves GL_BLEND off,
// whereas one that draws nothing leaves it as the caller had it.
TEST_F(RenderObjectsGl, BlendingIsOffAfterEveryPass) {
    auto tex = solidTexture(16, 9, 255, 0, 0, 128);
    RenderObjectTexMap o(2, false, false, true, 0.5625f);
    o.setTexture(tex);
    o.setWipeParam(kCut);
    o.setBlendEnabled(true);
    o.setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto pixels = drawInto(16, 9, [&] {
        o.render(0);
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
    });
    // Half of the red over the cleared colour: the blend function of the object was used.
    EXPECT_NEAR(px(pixels, 16, 8, 4)[0], (255 * 128 + 10 * 127) / 255, 2);
}

TEST_F(RenderObjectsGl, LocationX16CentresTheLayerOnTheRightEdge) {
    RenderObjectTexMap o(2, false, false, false, 0.5625f);
    o.setTexture(solidTexture(64, 36, 255, 255, 255, 255));
    o.setWipeParam(kCut);
    o.setInvVert(true);
    // 16 units shift the layer by half the picture width, here 32 of 64 columns. Its left edge
    // therefore falls exactly between columns 31 and 32, which allows exact comparison on both
    // sides.
    o.setLocX(16);
    auto pixels = drawInto(64, 36, [&] { o.render(0); });
    // The top, middle and bottom rows show that the layer still spans the full height, so the move
    // was purely horizontal.
    for (int row : {0, 18, 35}) {
        EXPECT_EQ(px(pixels, 64, 31, row)[0], 10) << row;
        EXPECT_EQ(px(pixels, 64, 32, row)[0], 255) << row;
        EXPECT_EQ(px(pixels, 64, 63, row)[0], 255) << row;
    }
}

TEST_F(RenderObjectsGl, WipePatternsCrossOneHalfAtTheCentreFromTheirSide) {
    struct Row {
        int pattern;
        int bx, by; // a pixel deep inside B's side, on a 64 x 36 target, first row the top
        int ax, ay; // one inside A's side
    };
    // Pattern 1 brings B in from the left, 2 from the right, 3 from the top and 4 from the bottom.
    // In each pair of patterns the two probe points are swapped, so a reversed direction fails
    // both limits.
    const Row rows[] = {{1, 2, 18, 61, 18}, {2, 61, 18, 2, 18}, {3, 32, 1, 32, 34}, {4, 32, 34, 32, 1}};
    RenderObjectWipe o(2, false);
    // With A black and B white, the red channel directly reads as B's share of the mix, from 0 to
    // 255.
    o.setTexture(0, solidTexture(64, 36, 0, 0, 0, 255));
    o.setTexture(1, solidTexture(64, 36, 255, 255, 255, 255));
    o.setInvVert(true);
    for (const Row& r : rows) {
        o.setWipeParam({false, r.pattern, RenderObject::OFF_TO_ON, 50, 0, 50});
        auto pixels = drawInto(64, 36, [&] { o.render(0); });
        // The centre lies between pixels 31/32 and rows 17/18: their mean is the value at the centre.
        const int centre = (px(pixels, 64, 31, 17)[0] + px(pixels, 64, 32, 17)[0] +
                            px(pixels, 64, 31, 18)[0] + px(pixels, 64, 32, 18)[0]) /
                           4;
        EXPECT_NEAR(centre, 128, 3) << "pattern " << r.pattern;
        EXPECT_GT(px(pixels, 64, r.bx, r.by)[0], 200) << "pattern " << r.pattern;
        EXPECT_LT(px(pixels, 64, r.ax, r.ay)[0], 55) << "pattern " << r.pattern;
    }
}

// Gain is applied first and the offset added after, on levels from 0 to 1. Red gives 200 * 0.15 +
// 25.5 = 55.5, green 40 * 0.15 + 25.5 = 31.5 and blue 25.5. These all end in a half that may round
// either way, hence the tolerance of 1. Alpha is exempt and stays 255.
TEST_F(RenderObjectsGl, VideoGainAndOffsetPerTheProgramRule) {
    RenderObjectTexMap o(2, false, false, false, 0.5625f);
    o.setTexture(solidTexture(16, 9, 200, 40, 0, 255));
    o.setWipeParam(kCut);
    o.setVideoGain(0.15f);
    o.setVideoOffset(0.1f);
    auto pixels = drawInto(16, 9, [&] { o.render(0); });
    const uint8_t* p = px(pixels, 16, 8, 4);
    EXPECT_NEAR(p[0], (200 / 255.0 * 0.15 + 0.1) * 255, 1.0);
    EXPECT_NEAR(p[1], (40 / 255.0 * 0.15 + 0.1) * 255, 1.0);
    EXPECT_NEAR(p[2], 0.1 * 255, 1.0);
    EXPECT_EQ(p[3], 255);
}

TEST_F(RenderObjectsGl, FrameIndexPicksTheBufferAndFieldOffset) {
    const uint8_t two[2][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}};
    auto ab = solidTexture(16, 9, 2, two);
    RenderObjectTexMap o(2, false, false, false, 0.5625f);
    o.setTexture(ab);
    o.setWipeParam(kCut);
    // The frame index wraps at the number of buffers: 5 % 2 picks buffer 1, the green one, and 4 %
    // 2 picks buffer 0, the red one.
    EXPECT_EQ(px(drawInto(16, 9, [&] { o.render(5); }), 16, 8, 4)[1], 255);
    EXPECT_EQ(px(drawInto(16, 9, [&] { o.render(4); }), 16, 8, 4)[0], 255);

    // A one-buffer A and a two-buffer B at frame 3: A's buffer 0, B's buffer 1.
    RenderObjectWipe w(2, false);
    w.setTexture(0, solidTexture(16, 9, 0, 0, 255, 255));
    w.setTexture(1, ab);
    w.setWipeParam(kCut); // all B
    // Each source wraps by its own buffer count: 3 % 2 = 1 gives B's green, while 3 % 1 = 0 below
    // gives A's only buffer, the blue one.
    EXPECT_EQ(px(drawInto(16, 9, [&] { w.render(3); }), 16, 8, 4)[1], 255);
    w.setWipeParam({false, 0, RenderObject::OFF_TO_ON, 0, 0, 0}); // all A
    EXPECT_EQ(px(drawInto(16, 9, [&] { w.render(3); }), 16, 8, 4)[2], 255);
}

// Gives the tests read access to the camera matrix. The reference follows later changes of the
// object and is valid only while the probe lives.
class ResizeProbe : public RenderObjectResize {
public:
    explicit ResizeProbe(ResizeType t) : RenderObjectResize(t) {}
    const gpucompose::Mat4& mvp() const { return mMVPMatrix; }
};

TEST_F(RenderObjectsGl, ResizeCameraAndParameter) {
    ResizeProbe o(RenderObjectResize::RESIZE_XY);
    // The matrix is already usable after construction, before any render(). 0.5625 is 9 / 16, the
    // half height of a picture of half width 1; its upper edge lands on -1, so the camera turns
    // the picture upside down.
    const auto corner = o.mvp().project(1, 0.5625f, 0);
    EXPECT_NEAR(corner[0], 1.0f, 1e-6);
    EXPECT_NEAR(corner[1], -1.0f, 1e-6);
    o.setTexture(solidTexture(1920, 1080, 1, 2, 3, 4));
    // The pixels are not needed: render() is what fills the parameter read next. It holds the step
    // of one source texel, so the 214 x 120 target size does not enter.
    drawInto(214, 120, [&] { o.render(7); });
    EXPECT_FLOAT_EQ(o.getParam0()[0], 1.0f / 1920);
    EXPECT_FLOAT_EQ(o.getParam0()[1], 1.0f / 1080);
    EXPECT_EQ(o.getParam0()[2], 0.0f);
    ResizeProbe t(RenderObjectResize::RESIZE_XY_2x1);
    t.setTexture(solidTexture(960, 540, 1, 2, 3, 4));
    drawInto(214, 120, [&] { t.render(0); });
    EXPECT_FLOAT_EQ(t.getParam0()[0], 1.0f / 960);
    // The third value tells the shared program which variant to run: 1 for 2x1, and 0 for plain
    // RESIZE_XY above.
    EXPECT_EQ(t.getParam0()[2], 1.0f);
    ResizeProbe x(RenderObjectResize::RESIZE_Y);
    x.setTexture(solidTexture(960, 540, 1, 2, 3, 4));
    drawInto(214, 120, [&] { x.render(0); });
    // A vertical-only resize carries its step in the first value, so 1 / 540 from the height
    // stands where RESIZE_XY has the width.
    EXPECT_FLOAT_EQ(x.getParam0()[0], 1.0f / 540);
}

TEST_F(RenderObjectsGl, OwnTextureObjectsUploadTheirBuffers) {
    // The second argument makes the object create its own texture, with 2 buffers here, instead of
    // waiting for setTexture().
    RenderObjectTexMap o(2, true, true, true, 0.5625f);
    ASSERT_TRUE(o.getTexture());
    EXPECT_EQ(o.getTexture()->getNumBuffers(), 2u);
    EXPECT_TRUE(o.getTexture()->getIsPBO());
    // The buffers have to be uploaded before the pass, which draws from the GL texture.
    o.fillPBOAndGLTexFromVideoInBufData();
    o.setWipeParam(kCut);
    auto pixels = drawInto(64, 36, [&] { o.render(0); });
    EXPECT_FALSE(untouched(pixels));
    EXPECT_FALSE(logged("GPUR 45"));
    // The wipe object's own B is the test still; without the file it falls back to black.
    RenderObjectWipe w(2, true);
    ASSERT_TRUE(w.getTextureA() && w.getTextureB());
    EXPECT_EQ(w.getTextureB()->getFileName(),
              (tempRoot.prefix() / "share/orvanta/test_images/CarRace1_1920x1080.ppm").string());
}

} // namespace
