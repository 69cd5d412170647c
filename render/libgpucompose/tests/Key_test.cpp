// The chroma keyer under the test Xvfb: the sampling window, the grey-area values, the key's
// properties with settings derived from a sampled area, the CRK box, the pass's derived values and
// the hand-over of a sampling request from another thread to the render thread.
#include "GlSupport.h"

#include <gpucompose/RenderObjectKey.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using namespace gpucomposetest;

// Paints small pictures, lets a RenderObjectKey derive its settings from a sampled area, draws it
// into an off-screen buffer and checks alpha, colour or the values the pass computed. A texture
// has to be set before an area is sampled, and the settings must be in place before drawKey, whose
// pass also refreshes the derived parameters. On the test thread a sampling request is answered at
// once; from another thread it waits for a render pass, and the last two tests cover that path
// with and without one.
const RenderObject::TransArgs kCut = {true, 0, RenderObject::OFF_TO_ON, 100, 0, 0};

class KeyGl : public GlObjects {};

// A texture of w x h whose host rows are filled by fn(x, y, rgba), uploaded to buffer 0.
template <typename Fn> Texture::Ptr paint(uint32_t w, uint32_t h, bool interlaced, Fn fn) {
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    a.width = w;
    // Here h counts the rows of one buffer, while the texture takes the full frame height and
    // halves it when interlaced: 540 rows are asked for as 1080.
    a.height = interlaced ? h * 2 : h;
    a.pitchInPix = w;
    a.isInterlaced = interlaced;
    a.numBuffers = interlaced ? 2 : 1;
    auto t = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            fn(x, y, t->getAddress(0) + static_cast<size_t>(y) * t->getPitch() + x * 4);
    // Only buffer 0 is filled and uploaded, even when the interlaced case makes two, so tests must
    // draw and sample frame 0.
    t->copyHostBufToGLTex(0);
    return t;
}

void put(uint8_t* p, uint8_t r, uint8_t g, uint8_t b) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// The target is new and cleared to zero on each call, but the key keeps its settings, so
// successive calls differ only by what the test changed in between.
std::vector<uint8_t> drawKey(RenderObjectKey& k, int w, int h) {
    xvfb::GlFbo fbo(w, h);
    fbo.bind();
    fbo.clear(0, 0, 0, 0);
    k.render(0);
    auto pixels = fbo.read();
    fbo.unbind();
    return pixels;
}

TEST_F(KeyGl, SamplingWindowRows) {
    struct Row {
        const char* name;
        uint32_t w, h;
        bool interlaced;
        float centX, centY, size;
        // The ends are exclusive: 899 to 1019 is 120 pixels.
        int x0, x1, y0, y1; // window in the buffer's rows
    };
    // A unit is 1/32 of the width, 60 pixels at 1920, so size 2 spans 120 pixels and starts at 960
    // - 60 - 1 = 899. The 4-pixel window starts at 960 - 2 - 1 = 957 and grows to the right until
    // it is 8 wide. At an edge the window is moved inwards and keeps its size, and negative centY
    // points down.
    const Row rows[] = {
        {"size 2 at the centre", 1920, 1080, false, 0, 0, 2, 899, 1019, 479, 599},
        {"width 4 widened to 8", 1920, 1080, false, 0, 0, 4.0f / 60, 957, 965, 537, 545},
        {"clamped at the right edge", 1920, 1080, false, 16, 0, 2, 1800, 1920, 479, 599},
        {"clamped at the bottom edge", 1920, 1080, false, 0, -9, 2, 899, 1019, 960, 1080},
        {"interlaced: rows halved", 1920, 540, true, 0, 0, 2, 899, 1019, 239, 299},
    };
    for (const Row& r : rows) {
        RenderObjectKey k(2, false);
        k.setTexture(paint(r.w, r.h, r.interlaced, [](uint32_t, uint32_t, uint8_t* p) { put(p, 0, 0, 0); }));
        GPURenderer::AutoChromaKeySampleAreaParam area{GPURenderer::LAYER_FGA, r.centX, r.centY, r.size};
        GPURenderer::AutoChromaKeyParam result{};
        ASSERT_TRUE(k.setAutoChromaKeySampleArea(area, result)) << r.name;
        const float fw = static_cast<float>(r.w);
        const int frameH = static_cast<int>(r.h);
        float box[4];
        k.getCrkBox(box);
        EXPECT_FLOAT_EQ(box[0], static_cast<float>(2 * r.x0 - static_cast<int>(r.w)) / fw) << r.name;
        EXPECT_FLOAT_EQ(box[1], static_cast<float>(2 * r.x1 - static_cast<int>(r.w)) / fw) << r.name;
        // Rows are divided by the width as well, giving both axes one scale, and the sign is
        // flipped so that up is positive. Row 479 of 1080 gives (1080 - 958) / 1920, about 0.064.
        EXPECT_FLOAT_EQ(box[2], static_cast<float>(frameH - 2 * r.y0) / fw) << r.name;
        EXPECT_FLOAT_EQ(box[3], static_cast<float>(frameH - 2 * r.y1) / fw) << r.name;
        // The number of pixels averaged: 14400 for 120 x 120, 64 for the widened window and 7200
        // for the interlaced one.
        EXPECT_EQ(k.getCrkParam()->getCentNum(), static_cast<float>((r.x1 - r.x0) * (r.y1 - r.y0))) << r.name;
    }
    RenderObjectKey k(2, false);
    k.setTexture(paint(1920, 1080, false, [](uint32_t, uint32_t, uint8_t* p) { put(p, 0, 0, 0); }));
    GPURenderer::AutoChromaKeyParam result{};
    k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, 0, 0, 2}, result);
    // Half a pixel is added to the window's first column, 899, so that sampling starts at a texel
    // centre.
    EXPECT_EQ(k.getStartX(), 899.5f);
    EXPECT_EQ(k.getStartY(), 479.5f);
    EXPECT_EQ(k.getNumX(), 120.0f);
}

TEST_F(KeyGl, AGreyAreaGivesTheFloorValues) {
    RenderObjectKey k(2, false);
    // Equal channels have no hue and no chroma to measure, so the results must fall back to fixed
    // values instead of a division by zero chroma.
    k.setTexture(paint(640, 360, false, [](uint32_t, uint32_t, uint8_t* p) { put(p, 128, 128, 128); }));
    GPURenderer::AutoChromaKeyParam r{};
    ASSERT_TRUE(k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, 0, 0, 4}, r));
    EXPECT_EQ(r.hue, 0.0f);
    EXPECT_EQ(r.clip, 2.44140625f);
    EXPECT_EQ(r.gain, 99.86751f);
    EXPECT_EQ(r.ccSat, 2.44140625f);
    EXPECT_EQ(r.ccClip, 2.44140625f);
    EXPECT_EQ(r.ccLum, 0.0f);
    EXPECT_EQ(k.getCentHue(), 0.0f);
}

// Patches on a 64 x 36 picture: the key colour, colours far in hue, weak chroma and partial keys.
struct Patch {
    const char* name;
    uint8_t r, g, b;
};
const Patch kGreen = {"key colour", 40, 200, 60};
// The order matters to the tests: index 0 is keyed out in full, 1 to 4 must stay opaque and 5 is
// keyed in part. A new patch has to respect these index ranges.
const Patch kPatches[] = {
    kGreen,
    {"magenta, opposite", 200, 40, 190},
    {"red, 90 degrees or more away", 220, 40, 40},
    {"grey", 120, 120, 120},
    {"weak green, chroma below the clip", 110, 140, 112},
    {"mid green, a partial key", 55, 185, 70},
};
constexpr int kPatchW = 8;

Texture::Ptr patches() {
    return paint(64, 36, false, [](uint32_t x, uint32_t, uint8_t* p) {
        // Six patches of 8 columns fill only 48 of the 64, so the last patch is repeated over the
        // rest: column 60 gives 7, limited to 5.
        const size_t i = std::min<size_t>(x / kPatchW, sizeof kPatches / sizeof kPatches[0] - 1);
        put(p, kPatches[i].r, kPatches[i].g, kPatches[i].b);
    });
}

// Alpha of each patch's centre column, middle row.
std::vector<int> patchAlpha(const std::vector<uint8_t>& pixels) {
    std::vector<int> a;
    for (size_t i = 0; i < sizeof kPatches / sizeof kPatches[0]; ++i)
        a.push_back(px(pixels, 64, static_cast<int>(i) * kPatchW + kPatchW / 2, 18)[3]);
    return a;
}

// At 64 pixels a unit is 2 pixels, so the 3 pixels asked for are widened to 8 and cover just the
// green patch. A failed ASSERT leaves only this helper; the calling test carries on.
void sampleGreen(RenderObjectKey& k) {
    GPURenderer::AutoChromaKeyParam r{};
    // The green patch: columns 0-7 of 64, that is x from -16 to -14 units (1/32 of the width each).
    ASSERT_TRUE(k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, -15, 0, 1.5f}, r));
}

TEST_F(KeyGl, SettingsFromAUniformAreaKeyThatColourOnly) {
    RenderObjectKey k(2, false);
    k.setTexture(patches());
    k.setWipeParam(kCut);
    k.setInvVert(true);
    k.setDensity(100);
    k.setAngle(90);
    k.setCrop(0);
    sampleGreen(k);
    const auto a = patchAlpha(drawKey(k, 64, 36));
    EXPECT_EQ(a[0], 0) << kPatches[0].name;
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(a[i], 255) << kPatches[i].name;
    // Wide bounds on purpose: the patch need only be clearly between keyed out and opaque for the
    // later checks on partial keys to mean something.
    EXPECT_GT(a[5], 10) << kPatches[5].name;
    EXPECT_LT(a[5], 245) << kPatches[5].name;

    k.setKeyInv(1);
    const auto inv = patchAlpha(drawKey(k, 64, 36));
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(inv[i], 255 - a[i], 1) << "inverted " << kPatches[i].name;

    // Inversion is switched off first because it would otherwise carry over into the density
    // check. Density 50 removes half of the full key, 255 * 0.5 = 127.5, while opaque magenta has
    // nothing to scale.
    k.setKeyInv(0);
    k.setDensity(50);
    const auto half = patchAlpha(drawKey(k, 64, 36));
    EXPECT_NEAR(half[0], 128, 1);
    EXPECT_EQ(half[1], 255);
}

TEST_F(KeyGl, ColourCancelAndYBalanceActOnlyWhereTheKeyIsPartial) {
    RenderObjectKey k(2, false);
    k.setTexture(patches());
    k.setWipeParam(kCut);
    k.setInvVert(true);
    k.setDensity(100);
    k.setAngle(90);
    k.setCrop(0);
    sampleGreen(k);
    const auto plain = drawKey(k, 64, 36);
    k.setColorCancel(1);
    k.setCcGain(50);
    k.setCcClip(0);
    k.setYBalance(1);
    k.setYbClip(0);
    k.setYbGain(8);
    const auto both = drawKey(k, 64, 36);
    // All four bytes are compared, so neither the colour nor the alpha of the opaque patches may
    // move once both corrections are on.
    for (size_t i = 1; i < 5; ++i) {
        const int x = static_cast<int>(i) * kPatchW + kPatchW / 2;
        EXPECT_EQ(0, std::memcmp(px(plain, 64, x, 18), px(both, 64, x, 18), 4)) << kPatches[i].name;
    }
    EXPECT_EQ(px(both, 64, 4, 18)[3], 0) << "the full key stays full";
    const int x = 5 * kPatchW + kPatchW / 2;
    EXPECT_NE(0, std::memcmp(px(plain, 64, x, 18), px(both, 64, x, 18), 4)) << "the partial key changed";
    EXPECT_LT(px(both, 64, x, 18)[1], px(plain, 64, x, 18)[1]) << "green spill taken out";
}

TEST_F(KeyGl, PassDerivedValues) {
    RenderObjectKey k(2, false);
    k.setTexture(patches());
    k.setAngle(0);
    k.setColorCancel(0);
    drawKey(k, 16, 9);
    // A reference into the key's own parameters, not a copy, so these checks must be made before
    // the next pass rewrites them.
    const ParamCrk::Params& t = *k.getCrkParamTmp();
    EXPECT_EQ(t.mAngle, 15.999f);
    EXPECT_EQ(t.mCcGain * t.mCcClip + t.mCcOffset, 0.0f); // Offset2H with colour cancel off
    k.setAngle(180);
    k.setColorCancel(1);
    k.setCcGain(0);
    drawKey(k, 16, 9);
    EXPECT_NEAR(k.getCrkParamTmp()->mAngle, 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(k.getCrkParamTmp()->mCcGain, -0.5714286f);
    k.setMixMode(ParamCrk::ADD);
    k.setCcLum(40);
    // Any value other than 0 is expected to count as inverted: 3 is turned into 1.0 for the pass.
    k.setKeyInv(3);
    k.setDensity(30);
    drawKey(k, 16, 9);
    EXPECT_FLOAT_EQ(k.getCrkParamTmp()->mCcY, 0.4f);
    EXPECT_EQ(k.getKeyInvF(), 1.0f);
    EXPECT_FLOAT_EQ(k.getCrkParamTmp()->mDensity, 0.3f);
    EXPECT_FALSE(logged("GPUR 45"));
}

TEST_F(KeyGl, TheCrkBoxShowsOnlyInTheAutomaticMode) {
    RenderObjectKey k(2, false);
    // Grey 120 keeps the picture itself from containing white, so each white pixel counted below
    // belongs to the box.
    k.setTexture(paint(64, 36, false, [](uint32_t, uint32_t, uint8_t* p) { put(p, 120, 120, 120); }));
    k.setWipeParam(kCut);
    k.setInvVert(true);
    k.setDensity(100);
    GPURenderer::AutoChromaKeyParam r{};
    // A 16 x 16 pixel window at the centre: its outline lies on columns 24 and 40.
    k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, 0, 0, 8}, r);
    auto white = [](const std::vector<uint8_t>& p, int x, int y) {
        const uint8_t* q = px(p, 64, x, y);
        return q[0] == 255 && q[1] == 255 && q[2] == 255;
    };
    for (auto mode : {ParamCrk::MANUAL, ParamCrk::HLD, ParamCrk::OFF, ParamCrk::AUTO}) {
        k.setAutoChromaKey(mode);
        const auto p = drawKey(k, 64, 36);
        int on = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x)
                on += white(p, x, y);
        if (mode == ParamCrk::AUTO)
            EXPECT_GT(on, 40) << "the box";
        else
            EXPECT_EQ(on, 0) << "mode " << mode;
    }
    EXPECT_FALSE(logged("GPUR 45"));
}

// A request from another thread is answered by the next pass on the render thread, from the texture
// as drawn: host buffer 0 holding other bytes does not change the result.
TEST_F(KeyGl, ARequestFromAnotherThreadIsAnsweredBetweenPasses) {
    RenderObjectKey k(2, false);
    auto tex = patches();
    k.setTexture(tex);
    std::memset(tex->getAddress(0), 0x80, tex->getHostBufSize()); // refilled, not uploaded
    // Atomic because the caller thread sets it while this thread polls it. The plain variables ok
    // and r are read only after join, which makes the caller's writes visible here.
    std::atomic<bool> done{false};
    bool ok = false;
    GPURenderer::AutoChromaKeyParam r{};
    std::thread caller([&] {
        ok = k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, -15, 0, 1.5f}, r);
        done = true;
    });
    xvfb::GlFbo fbo(16, 9);
    fbo.bind();
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The request may arrive before or after any given pass, so passes are repeated until it is
    // answered. The 30-second guard keeps a lost request from looping forever.
    while (!done && std::chrono::steady_clock::now() < guard)
        k.render(0);
    fbo.unbind();
    caller.join();
    EXPECT_TRUE(ok);
    // Sampling the 0x80 host bytes would have given hue 0 and a clip of about 2.44, as in the
    // grey-area test, so these bounds tell the two sources apart.
    EXPECT_GT(r.hue, 90.0f); // green, not the grey of the host buffer
    EXPECT_LT(r.hue, 270.0f);
    EXPECT_GT(r.clip, 10.0f);
}

// This thread goes straight to join and never renders, so the request has to give up by itself; an
// endless wait would hang the test.
TEST_F(KeyGl, ARequestNobodyAnswersEndsAtItsBound) {
    RenderObjectKey k(2, false);
    k.setTexture(patches());
    k.setClip(12);
    GPURenderer::AutoChromaKeyParam r{};
    // Starts as true, so the false expected below can only come from the call.
    bool ok = true;
    std::thread caller([&] { ok = k.setAutoChromaKeySampleArea({GPURenderer::LAYER_FGA, 0, 0, 2}, r); });
    caller.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.clip, 12.0f); // the settings as they are
    EXPECT_TRUE(logged("GPUR 470"));
}

} // namespace
