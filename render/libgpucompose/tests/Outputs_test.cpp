// The programme output composer and the thumbnail output under the test Xvfb: enables, layer order,
// accent, routing and the render target rings. Pictures against numpy: py/test_outputs.py.
#include "GlSupport.h"

#include <gpucompose/PGMOutput.h>
#include <gpucompose/ThumbnailOutput.h>

#include <atomic>
#include <thread>

namespace {

using namespace gpucomposetest;

// Composed gives this to every layer. The fourth value is the wipe position, the one RoutingRows
// reads back through getTrans; at 100 with OFF_TO_ON each layer is fully on, so no wipe hides part
// of a colour.
const RenderObject::TransArgs kCut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};

class OutputsGl : public GlObjects {};

// Reads ring slot i of a target back as tightly packed RGBA bytes, the first row being the bottom
// one as GL counts. It needs the GL context current on the calling thread, and leaves framebuffer
// 0 bound.
std::vector<uint8_t> slot(const Texture::Ptr& t, uint32_t i) {
    std::vector<uint8_t> out(static_cast<size_t>(t->getWidth()) * t->getHeight() * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t->getFboID(i));
    // Pack alignment is context state that other code may have changed; the vector has no room for
    // row padding, so it is set before each read.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(t->getWidth()), static_cast<GLsizei>(t->getHeight()), GL_RGBA,
                 GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

// Every layer gets a uniform colour with alpha 255 (so each hides what lies below it where drawn).
struct Composed {
    // The last argument is the ring size: the second argument of render picks the slot modulo 4,
    // so a test must read back the slot that its own render call wrote.
    PGMOutput out{"PGM GUI Out", 0, 0, 64, 36, false, false, 4};
    Composed() {
        // Indexed by the layer's enum value. All eight colours differ, so one pixel tells which
        // layer is on top there.
        const uint8_t colours[8][3] = {{200, 0, 0},   {0, 0, 200},   {0, 200, 0},  {0, 200, 200},
                                       {200, 200, 0}, {200, 0, 200}, {90, 90, 90}, {30, 60, 90}};
        for (int l = 0; l < 8; ++l) {
            const auto layer = static_cast<PGMOutput::Layer>(l);
            out.setSrcTexture(layer, solidTexture(64, 36, colours[l][0], colours[l][1], colours[l][2], 255));
            out.setWipeParam(layer, kCut);
        }
        // The logos are small (scale 1/6) at the centre; the keyers and titles cover everything.
        out.setScale(PGMOutput::LOGO1, 1.0f / 6);
        // A sixth of 64 x 36 is about 11 x 6 pixels, which leaves the corner (2, 2) free of logos
        // for the tests that look at keyers and titles.
        out.setScale(PGMOutput::LOGO2, 1.0f / 6);
        // A location of 8 moves the logo by a quarter of the width, 16 pixels, to x = 48. At 11
        // pixels wide it stays clear of logo 1 around x = 32.
        out.setLocX(PGMOutput::LOGO2, 8); // to the right of centre
    }
    const uint8_t* at(const std::vector<uint8_t>& p, int x, int y) { return px(p, 64, x, y); }
};

// Allows 1 per channel for rounding on the GPU. Alpha is not compared, so tests that care about it
// look at the fourth byte themselves.
bool is(const uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
    return std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[2] - b) <= 1;
}

TEST_F(OutputsGl, AFreshOutputDrawsEverythingButKeyerB) {
    Composed c;
    EXPECT_FALSE(c.out.getRenderEnable(PGMOutput::FGB));
    EXPECT_EQ(c.out.getNumLayer(), 6);
    // Both titles cover the whole picture above the keyers; left on, the corner would show title 2
    // whatever the keyers did.
    c.out.setRenderEnable(PGMOutput::TITLE1, false);
    c.out.setRenderEnable(PGMOutput::TITLE2, false);
    c.out.render(0, 0);
    auto p = slot(c.out.getTgtTexture(), 0);
    EXPECT_TRUE(is(c.at(p, 2, 2), 0, 200, 0)) << "keyer A over the background, no keyer B";
    EXPECT_TRUE(is(c.at(p, 32, 18), 90, 90, 90)) << "logo 1 at the centre";
    EXPECT_TRUE(is(c.at(p, 48, 18), 30, 60, 90)) << "logo 2 to the right";
    c.out.setRenderEnable(PGMOutput::FGB, true);
    c.out.render(0, 0);
    p = slot(c.out.getTgtTexture(), 0);
    EXPECT_TRUE(is(c.at(p, 2, 2), 0, 200, 200)) << "keyer B above keyer A";
    EXPECT_FALSE(logged("GPUR 45"));
}

TEST_F(OutputsGl, NothingEnabledIsOpaqueBlack) {
    Composed c;
    for (int l = 0; l < 8; ++l)
        c.out.setRenderEnable(static_cast<PGMOutput::Layer>(l), false);
    c.out.render(0, 5); // slot 1 of 4
    const auto p = slot(c.out.getTgtTexture(), 1);
    // Alpha must be 255 too: an empty composition is a black picture, not a transparent one.
    for (size_t i = 0; i < p.size(); i += 4)
        ASSERT_TRUE(p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 0 && p[i + 3] == 255) << i;
    // Only BGB enabled still draws the background.
    c.out.setRenderEnable(PGMOutput::BGB, true);
    // Time 1 lands in slot 1 again, over the black frame. The expected red is the colour of layer
    // value 0: the two background layers share one object, and enabling BGB alone is enough to
    // draw it.
    c.out.render(0, 1);
    EXPECT_TRUE(is(c.at(slot(c.out.getTgtTexture(), 1), 2, 2), 200, 0, 0));
}

TEST_F(OutputsGl, PriorityOrdersFromATable) {
    struct Row {
        const char* name;
        // From bottom to top: the last full-size layer in the list decides the corner's colour.
        std::vector<PGMOutput::Layer> order;
        uint8_t r, g, b; // the corner (no logo there)
    };
    using L = PGMOutput;
    const Row rows[] = {
        {"as built", {L::FGA, L::FGB, L::TITLE1, L::TITLE2, L::LOGO1, L::LOGO2}, 200, 0, 200},
        {"keyer A on top", {L::TITLE2, L::TITLE1, L::FGB, L::LOGO1, L::LOGO2, L::FGA}, 0, 200, 0},
        {"title 1 on top", {L::FGA, L::TITLE2, L::FGB, L::LOGO1, L::LOGO2, L::TITLE1}, 200, 200, 0},
        {"BGA in the order is skipped", {L::FGB, L::FGA, L::LOGO1, L::LOGO2, L::BGA, L::BGB}, 0, 200, 0},
        {"a layer listed twice is drawn twice",
         {L::FGA, L::TITLE2, L::FGA, L::FGA, L::LOGO1, L::LOGO2},
         0,
         200,
         0},
    };
    Composed c;
    c.out.setRenderEnable(PGMOutput::FGB, true);
    for (const Row& r : rows) {
        // All six positions are rewritten for each row, so no order is left over from the row
        // before.
        for (size_t i = 0; i < r.order.size(); ++i)
            c.out.setLayerPriority(static_cast<int>(i), r.order[i]);
        // The valid positions are 0 to 5. Were this one accepted, title 1 would lie on top and
        // turn the corner to 200, 200, 0 in the rows that expect another colour.
        c.out.setLayerPriority(6, PGMOutput::TITLE1); // beyond the list: nothing
        EXPECT_EQ(c.out.getNumLayer(), 6);
        c.out.render(0, 0);
        EXPECT_TRUE(is(c.at(slot(c.out.getTgtTexture(), 0), 2, 2), r.r, r.g, r.b)) << r.name;
    }
    // Drawn twice: keyer A at half alpha twice over the background is 3/4 of keyer A.
    c.out.setSrcTexture(PGMOutput::FGA, solidTexture(64, 36, 0, 200, 0, 255));
    c.out.setKeyMode(PGMOutput::FGA, RenderObjectFg::INT);
    c.out.setLumaKeyParam(PGMOutput::FGA, 0, 0, 50); // INT density 50: half alpha
    // Positions 0 and 1 hold keyer A; the other four hold BGB, which is skipped as in the table,
    // so nothing else covers the two passes.
    for (int i = 0; i < 6; ++i)
        c.out.setLayerPriority(i, i < 2 ? PGMOutput::FGA : PGMOutput::BGB);
    c.out.render(0, 0);
    const auto twice = slot(c.out.getTgtTexture(), 0);
    const uint8_t* p = c.at(twice, 2, 2);
    // Red goes 200, 100, 50 as each half-alpha pass halves the background; green goes 0, 100, 150
    // as each pass closes half the gap to 200.
    EXPECT_NEAR(p[0], 200 / 4, 2);
    EXPECT_NEAR(p[1], 150, 2);
}

TEST_F(OutputsGl, DimThenNormalRestoresTheAccent) {
    Composed c;
    c.out.setRenderingAccent(GPURenderer::DIM);
    EXPECT_EQ(c.out.getBg()->getTexMap()->getAccentParam()->getGain(), 0.15f);
    EXPECT_EQ(c.out.getLogo(PGMOutput::LOGO2)->getAccentParam()->getLum(), 0.1f);
    c.out.render(0, 0);
    // Gain 0.15 and lift 0.1 applied to logo 1's grey 90: 90 * 0.15 + 0.1 * 255 = 13.5 + 25.5 =
    // 39.
    EXPECT_TRUE(is(c.at(slot(c.out.getTgtTexture(), 0), 32, 18), 39, 39, 39)) << "logo 1 dimmed";
    c.out.setRenderingAccent(GPURenderer::HIGHLIGHT);
    c.out.render(0, 0);
    const auto highlight = slot(c.out.getTgtTexture(), 0);
    c.out.setRenderingAccent(GPURenderer::NORMAL);
    c.out.render(0, 0);
    // HIGHLIGHT draws byte for byte the same picture as NORMAL, so either one undoes DIM.
    EXPECT_EQ(highlight, slot(c.out.getTgtTexture(), 0));
    // One object of each kind, including chroma and luma key objects that the current key modes
    // need not draw: the accent must be reset on all of them, or a later change of key mode would
    // bring back a dimmed layer. The casts give the list a single element type.
    for (RenderObject* o : {static_cast<RenderObject*>(c.out.getBg()->getWipe().get()),
                            static_cast<RenderObject*>(c.out.getFg(PGMOutput::FGB)->getChromaKey().get()),
                            static_cast<RenderObject*>(c.out.getTitle(PGMOutput::TITLE2)->getLumaKey().get()),
                            static_cast<RenderObject*>(c.out.getLogo(PGMOutput::LOGO1).get())}) {
        EXPECT_EQ(o->getAccentParam()->getGain(), 1.0f);
        EXPECT_EQ(o->getAccentParam()->getLum(), 0.0f);
    }
}

TEST_F(OutputsGl, RoutingRows) {
    Composed c;
    // Taken first because the wipe already holds a position from Composed; the check is that BGB's
    // call leaves it alone, not that it has some fixed value.
    const float before = c.out.getBg()->getWipe()->getWipeParam()->getTrans();
    c.out.setWipeParam(PGMOutput::BGB, {false, 2, RenderObject::OFF_TO_ON, 33, 0, 0});
    EXPECT_EQ(c.out.getBg()->getWipe()->getWipeParam()->getTrans(), before) << "BGB's wipe is ignored";
    c.out.setWipeParam(PGMOutput::BGA, {false, 2, RenderObject::OFF_TO_ON, 33, 0, 0});
    EXPECT_EQ(c.out.getBg()->getWipe()->getWipeParam()->getTrans(), 33.0f);
    // The same input is stored differently by layer: -20 reads back as -100 on a title, but stays
    // -20 on keyer B below.
    c.out.setCropL(PGMOutput::TITLE1, -20);
    EXPECT_EQ(c.out.getTitle(PGMOutput::TITLE1)->getTexMapAlpha()->getBorderParam()->getCropL(), -100.0f);
    c.out.setCropL(PGMOutput::FGB, -20);
    EXPECT_EQ(c.out.getFg(PGMOutput::FGB)->getChromaKey()->getBorderParam()->getCropL(), -20.0f);
    c.out.setClip(PGMOutput::FGA, 44);
    EXPECT_EQ(c.out.getClip(PGMOutput::FGA), 44.0f);
    EXPECT_EQ(c.out.getClip(PGMOutput::LOGO1), 0.0f);
    // The layers have values 0 to 7; a getter given a value outside them returns 0, as it does for
    // a layer without a keyer.
    EXPECT_EQ(c.out.getClip(static_cast<PGMOutput::Layer>(9)), 0.0f);
    c.out.setKeyInv(PGMOutput::FGB, 1);
    EXPECT_EQ(c.out.getKeyInv(PGMOutput::FGB), 1);
    EXPECT_EQ(c.out.getKeyInv(PGMOutput::BGA), 0);
    c.out.setKeyMode(PGMOutput::LOGO1, RenderObjectFg::LUMA); // ignored
    c.out.setKeyMode(PGMOutput::TITLE2, RenderObjectFg::LUMA);
    EXPECT_EQ(c.out.getTitle(PGMOutput::TITLE2)->getKeyMode(), RenderObjectFg::LUMA);
    // Unlike the wipe, the placement of the background is reached through BGB as well.
    c.out.setLocY(PGMOutput::BGB, 4);
    EXPECT_EQ(c.out.getBg()->getTexMap()->get3DParam()->getLocY(false), 4.0f);
    // 8 is the first value past the last layer: the setter ignores it and the getter answers
    // false.
    c.out.setRenderEnable(static_cast<PGMOutput::Layer>(8), true);
    EXPECT_FALSE(c.out.getRenderEnable(static_cast<PGMOutput::Layer>(8)));

    GPURenderer::AutoChromaKeyParam r{};
    // No hue angle is negative, so -1 shows whether the call wrote to the result.
    r.hue = -1;
    c.out.setAutoChromaKeySampleArea({GPURenderer::LAYER_TITLE1, 0, 0, 2}, r);
    EXPECT_EQ(r.hue, -1.0f) << "a title leaves the result untouched";
    c.out.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, 0, 0, 2}, r);
    // Ties the returned hue to the one the keyer stored, without fixing an angle.
    EXPECT_EQ(r.hue, 120.0f * 0 + c.out.getCentHue(PGMOutput::FGA));
    EXPECT_GT(r.clip, 0.0f);
}

// The panel's request arrives on its own thread and is answered by the output's next frame on the
// render thread, whatever mode the keyer draws in.
TEST_F(OutputsGl, ASamplingRequestIsAnsweredByTheNextFrame) {
    Composed c;
    // Keyer B stays disabled as built, so the answer must not depend on the layer being drawn.
    c.out.setSrcTexture(PGMOutput::FGB, solidTexture(64, 36, 40, 200, 60, 255));
    c.out.setKeyMode(PGMOutput::FGB, RenderObjectFg::INT);
    // The first frame builds the layers' programs for these settings, which on a loaded machine can take
    // longer than the request waits; the request is about the frames after it.
    c.out.render(0, 0);
    std::atomic<bool> done{false};
    GPURenderer::AutoChromaKeyParam r{};
    // The call blocks until a frame answers it, so it runs here while the test's own thread, which
    // holds the GL context, goes on rendering.
    std::thread panel([&] {
        c.out.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGB, 0, 0, 4}, r);
        done = true;
    });
    // Ends the loop if no frame ever answers, so that the test fails instead of rendering for
    // ever.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int frame = 0; !done && std::chrono::steady_clock::now() < guard; ++frame)
        c.out.render(frame, frame);
    // r is a plain struct written by the panel thread; it may be read only after this join.
    panel.join();
    // Green 40, 200, 60 has negative Cb and negative Cr, which puts its angle in the third
    // quadrant, 180 to 270. This is not the HSL hue, which would be about 128.
    EXPECT_GT(r.hue, 180.0f); // the green picture of keyer B
    EXPECT_LT(r.hue, 270.0f);
    EXPECT_EQ(c.out.getCentHue(PGMOutput::FGB), r.hue);
    EXPECT_FALSE(logged("GPUR 470"));
}

TEST_F(OutputsGl, AnInactiveOutputKeepsItsTarget) {
    Composed c;
    c.out.render(0, 0);
    const auto first = slot(c.out.getTgtTexture(), 0);
    c.out.setDisplayActive(false);
    c.out.setSrcTexture(PGMOutput::FGA, solidTexture(64, 36, 1, 2, 3, 255));
    c.out.render(0, 0);
    EXPECT_EQ(first, slot(c.out.getTgtTexture(), 0));

    ThumbnailOutput t("THUMBNAIL Out", 0, 0, 214, 120, 1, RenderObjectResize::RESIZE_XY);
    t.setSrcTexture(solidTexture(960, 540, 10, 20, 30, 255));
    t.render(0, 0);
    const auto thumb = slot(t.getTgtTexture(), 0);
    EXPECT_TRUE(is(px(thumb, 214, 100, 60), 10, 20, 30));
    // With a ring of one, the next render would overwrite slot 0 with the grey source if the
    // output still drew.
    t.setDisplayActive(false);
    t.setSrcTexture(solidTexture(960, 540, 90, 90, 90, 255));
    t.render(0, 0);
    EXPECT_EQ(thumb, slot(t.getTgtTexture(), 0));
}

TEST_F(OutputsGl, ThumbnailRingsAndAMissingSource) {
    ThumbnailOutput one("STILL THUMBNAIL Out", 0, 0, 214, 120, 1, RenderObjectResize::RESIZE_XY_2x1);
    EXPECT_EQ(one.getTgtTexture()->getNumBuffers(), 1u);
    one.render(0, 3); // no source yet: opaque black, slot 0
    auto p = slot(one.getTgtTexture(), 0);
    EXPECT_TRUE(is(px(p, 214, 5, 5), 0, 0, 0));
    EXPECT_EQ(px(p, 214, 5, 5)[3], 255);
    one.setSrcTexture(solidTexture(480, 270, 50, 60, 70, 255));
    // Any time modulo 1 is 0, so each of these frames replaces the picture in the same slot.
    for (int frame : {1, 2, 7}) {
        one.render(frame, frame);
        EXPECT_TRUE(is(px(slot(one.getTgtTexture(), 0), 214, 107, 60), 50, 60, 70)) << frame;
    }
    std::vector<PerfMeasure::ProcTimeData> one_record(1);
    one.setPerfData(one_record);
    one.setEnableDbgPrint(true);
    one.render(0, 0); // fewer than two records: nothing
    EXPECT_FALSE(logged("GPUR 45"));
}

} // namespace
