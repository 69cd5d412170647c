// The parameter sets: defaults, conversions and the worked values of their contracts, the copy and
// the consistency of one read against setters on other threads.
#include <gpucompose/Param3DLinear.h>
#include <gpucompose/ParamBorder.h>
#include <gpucompose/ParamCcrEz.h>
#include <gpucompose/ParamCrk.h>
#include <gpucompose/ParamLumaKey.h>
#include <gpucompose/ParamWipe.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class Params : public testing_support::TempRoot {};

TEST_F(Params, Param3DLinearDefaultsAndConversions) {
    Param3DLinear p;
    // With false the getters return what was set, with true the value converted for drawing; the
    // defaults must agree in both forms.
    for (bool conv : {true, false}) {
        EXPECT_EQ(p.getScale(conv), 1.0f);
        EXPECT_EQ(p.getLocX(conv), 0.0f);
        EXPECT_EQ(p.getLocY(conv), 0.0f);
        EXPECT_EQ(p.getLocZ(conv), 0.0f);
        EXPECT_EQ(p.getRotX(conv), 0.0f);
        EXPECT_EQ(p.getRotY(conv), 0.0f);
        EXPECT_EQ(p.getRotZ(conv), 0.0f);
    }
    p.setLocY(8);
    EXPECT_EQ(p.getLocY(false), 8.0f);
    // Locations are divided by 16 and Y also changes sign: 8 becomes -0.5 here, but +0.5 for X
    // below.
    EXPECT_EQ(p.getLocY(true), -0.5f);
    p.setLocX(8);
    EXPECT_EQ(p.getLocX(true), 0.5f);
    p.setLocZ(-400);
    EXPECT_EQ(p.getLocZ(true), -25.0f); // stored and converted as given, no clamp
    p.setRotZ(0.25f);
    EXPECT_EQ(p.getRotZ(true), 0.25f);
    EXPECT_EQ(p.getRotZ(false), 0.25f);
    p.init();
    EXPECT_EQ(p.getLocY(false), 0.0f);
    // The sign change may yield -0.0, which still compares equal to 0.
    EXPECT_EQ(p.getLocY(true), 0.0f);
    EXPECT_EQ(p.getRotZ(true), 0.0f);
    EXPECT_EQ(p.getScale(true), 1.0f);
}

TEST_F(Params, LumaKeyGainCurveWorkedValues) {
    struct Row {
        float gain;
        float conv;
        float tol;
    };
    // From 50 upwards the conversion grows fourfold every 25 steps: 4, 16, 64. Below 50 it follows
    // another course, since the same rule would give 0.25 at 0 instead of 1.1696174. A tolerance
    // of 0 demands the exact float.
    const Row rows[] = {
        {-100, 0.0f, 0}, {0, 1.1696174f, 0}, {50, 4.0f, 0}, {75, 16.0f, 0}, {100, 64.0f, 0.01f}};
    ParamLumaKey p;
    for (const Row& r : rows) {
        p.setGain(r.gain);
        EXPECT_NEAR(p.getGain(true), r.conv, r.tol) << "gain " << r.gain;
        EXPECT_EQ(p.getGain(false), r.gain);
    }
    p.setGain(-150);
    EXPECT_LT(p.getGain(true), 0.0f); // no lower clamp
    // The upper end is clamped: anything beyond 100 converts as 100 does, to about 64. The lower
    // end is not, so a gain under -100 gives a negative factor that users of the value must cope
    // with.
    p.setGain(1e30f);
    EXPECT_NEAR(p.getGain(true), 64.0f, 0.01f);
    p.setGain(-1e30f); // far outside the range: still a defined value
    EXPECT_LT(p.getGain(true), 0.0f);
}

TEST_F(Params, LumaKeyDefaultsAndPercentConversions) {
    ParamLumaKey p;
    EXPECT_EQ(p.getClip(true), 0.0f);
    EXPECT_EQ(p.getGain(true), 1.1696174f);
    EXPECT_EQ(p.getGain(false), 0.0f);
    EXPECT_EQ(p.getOffset(true), 0.0f);
    // Percent values are divided by 100 on conversion. Density starts at 100, so a new key is
    // fully opaque, while clip and offset start at 0.
    EXPECT_EQ(p.getDensity(true), 1.0f);
    EXPECT_EQ(p.getDensity(false), 100.0f);
    p.setDensity(50);
    EXPECT_EQ(p.getDensity(true), 0.5f);
    p.setOffset(100);
    EXPECT_EQ(p.getOffset(true), 1.0f);
    p.setClip(50);
    EXPECT_EQ(p.getClip(true), 0.5f);
}

TEST_F(Params, WipeWorkedCases) {
    ParamWipe w;
    EXPECT_EQ(w.getWipePattern(), 0);
    EXPECT_EQ(w.getTotalOffset(), 0.0f);
    w.setTrans(30);
    // Pattern 0 has no slope in either direction: the position alone, 30 / 100, is the same mix
    // value over the whole picture.
    EXPECT_EQ(w.getGainX(), 0.0f);
    EXPECT_EQ(w.getGainY(), 0.0f);
    EXPECT_FLOAT_EQ(w.getTotalOffset(), 0.3f);

    w.setWipePattern(2);
    w.setAngle(0);
    w.setSoft(50);
    w.setTrans(50);
    // The mix value is gainX * u + gainY * v + offset. Here it is simply u: 0 at the left edge,
    // 0.5 in the middle, 1 at the right.
    EXPECT_FLOAT_EQ(w.getGainX(), 1.0f);
    EXPECT_NEAR(w.getGainY(), 0.0f, 1e-6);
    EXPECT_NEAR(w.getTotalOffset(), 0.0f, 1e-6);

    // Every pattern at 50 percent puts 0.5 on the picture centre, whatever the softness.
    for (int pattern = 1; pattern <= 4; ++pattern)
        for (float soft : {0.0f, 25.0f, 50.0f}) {
            w.setWipePattern(pattern);
            w.setSoft(soft);
            // The mix value at u = v = 0.5. Angle 0 and position 50 are still in force from above;
            // only pattern and softness change in the loop.
            const float centre = 0.5f * w.getGainX() + 0.5f * w.getGainY() + w.getTotalOffset();
            EXPECT_NEAR(centre, 0.5f, 1e-3) << "pattern " << pattern << " softness " << soft;
        }
}

TEST_F(Params, CcrEzDefaultsAndCopy) {
    ParamCcrEz c;
    EXPECT_FALSE(c.getCcrEzOn());
    EXPECT_EQ(c.getLum(), 0.0f);
    EXPECT_EQ(c.getSat(), 1.0f);
    EXPECT_EQ(c.getHue(), 0.0f);
    EXPECT_EQ(c.getGain(), 1.0f);
    c.setGain(0.15f);
    // Handed over empty on purpose: copyToParams must supply the object itself. The ASSERT stops
    // the test before a null pointer would be read.
    ParamCcrEz::ParamsPtr copy;
    c.copyToParams(copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mGain, 0.15f);
}

TEST_F(Params, CrkDefaults) {
    ParamCrk c;
    EXPECT_EQ(c.getKeyMode(), 2);
    EXPECT_EQ(c.getMixMode(), 0);
    EXPECT_EQ(c.getAutoChromaKey(), 0);
    EXPECT_EQ(c.getClip(), 17.57f);
    EXPECT_EQ(c.getGain(), 27.42f);
    EXPECT_EQ(c.getCentHue(), 201.92f);
    EXPECT_EQ(c.getCcGain(), 0.990904f);
    EXPECT_EQ(c.getCcCb(), -99.61f);
    EXPECT_EQ(c.getCcSat(), 100.91875f);
    EXPECT_EQ(c.getYbGain(), 32.0f);
    EXPECT_EQ(c.getShdwGain(), 1.0f);
    EXPECT_EQ(c.getStartX(), 80.0f);
    EXPECT_EQ(c.getNumY(), 16.0f);
    // The fields without a default start at 0.
    for (float v :
         {c.getDensity(), c.getShdwThreshold(), c.getSinHue(), c.getCosHue(), c.getCcOffset(), c.getCentY(),
          c.getCentCb(), c.getCentCr(), c.getCentYY(), c.getCentCbCb(), c.getCentCrCr(), c.getCentNum(),
          c.getOffsetY(), c.getOffsetH(), c.getOffset2Y(), c.getOffset2H(), c.getOffset3()})
        EXPECT_EQ(v, 0.0f);
}

TEST_F(Params, CrkSettersStoreUncheckedAndInitRestores) {
    ParamCrk c;
    c.setMixMode(ParamCrk::ADD);
    EXPECT_EQ(c.getMixMode(), 1);
    c.setKeyInv(-7);
    EXPECT_EQ(c.getKeyInv(), -7);
    // Neither this value nor the -7 above is checked or clamped, so code that reads a mode or flag
    // must expect values outside the enum.
    c.setKeyMode(static_cast<ParamCrk::KeyMode>(42));
    EXPECT_EQ(c.getKeyMode(), 42);
    c.setClip(-1);
    // A field whose starting value is 0 rather than a listed default; init must reset these too.
    c.setOffset3(5);
    c.init();
    EXPECT_EQ(c.getKeyMode(), 2);
    EXPECT_EQ(c.getKeyInv(), 0);
    EXPECT_EQ(c.getClip(), 17.57f);
    EXPECT_EQ(c.getOffset3(), 0.0f);
}

TEST_F(Params, CrkCopyIsASnapshot) {
    ParamCrk c;
    ParamCrk::ParamsPtr copy = std::make_shared<ParamCrk::Params>();
    // Fills the target with a pattern so that any byte the copy fails to write, padding included,
    // shows up in the memcmp against a copy made into an empty pointer.
    std::memset(copy.get(), 0x5a, sizeof(ParamCrk::Params));
    c.setCentHue(120);
    c.copyToParams(copy);
    ParamCrk::ParamsPtr again;
    c.copyToParams(again);
    EXPECT_EQ(std::memcmp(copy.get(), again.get(), sizeof(ParamCrk::Params)), 0);
    // A change after the copy must not reach it; the copy shares no storage with the set.
    c.setCentHue(10);
    EXPECT_EQ(copy->mCentHue, 120.0f);
}

TEST_F(Params, BorderNewSetInBorderMode) {
    ParamBorder b;
    ParamBorder::IntParams p;
    b.getIntParams(p);
    // A mask is gain * u + offset and its edge lies where that is 0.5. Offset 0.5 puts the left
    // edge at u = 0; on the right, a gain of -160 with 160.5 puts it at u = 1. The ramp is 1/160
    // of the width.
    EXPECT_FLOAT_EQ(p.mCropGainL, 160.0f);
    EXPECT_FLOAT_EQ(p.mCropOffsetL, 0.5f);
    EXPECT_FLOAT_EQ(p.mCropOffsetR, 160.5f);
    EXPECT_EQ(p.mBorderColourA, 1.0f);
    EXPECT_EQ(p.mBorderColourR, 0.0f);
    EXPECT_EQ(p.mBorderColourG, 0.0f);
    EXPECT_EQ(p.mBorderColourB, 0.0f);
}

TEST_F(Params, BorderOffModeDependsOnNothingElse) {
    ParamBorder b;
    b.setBorderMode(ParamBorder::OFF);
    ParamBorder::IntParams first;
    b.getIntParams(first);
    b.setCropL(-20);
    b.setCropSoft(70);
    b.setBorderWidth(5);
    b.setBorderLum(1);
    ParamBorder::IntParams p;
    b.getIntParams(p);
    // p starts uninitialised, so equal bytes also show that getIntParams fills the whole struct in
    // this mode.
    EXPECT_EQ(std::memcmp(&first, &p, sizeof p), 0);
    // Gains of 1280 and 720 make each ramp one pixel wide on a 1280 x 720 picture; the right and
    // bottom masks fall instead of rise, hence the minus.
    EXPECT_EQ(p.mCropGainL, 1280.0f);
    EXPECT_EQ(p.mCropGainR, -1280.0f);
    EXPECT_EQ(p.mCropGainT, 720.0f);
    EXPECT_EQ(p.mCropGainB, -720.0f);
    // Crop and inner edges coincide on all four sides, which leaves no band where a border could
    // appear.
    EXPECT_EQ(p.mCropOffsetL, p.mInnerOffsetL);
    EXPECT_EQ(p.mCropOffsetR, p.mInnerOffsetR);
    EXPECT_EQ(p.mCropOffsetT, p.mInnerOffsetT);
    EXPECT_EQ(p.mCropOffsetB, p.mInnerOffsetB);
    EXPECT_EQ(p.mBorderColourR + p.mBorderColourG + p.mBorderColourB, 0.0f);
}

TEST_F(Params, BorderCropModeKeepsTheBorderSettings) {
    ParamBorder b;
    b.setBorderMode(ParamBorder::CROP);
    b.setCropL(-50);
    b.setCropSoft(0);
    b.setBorderWidth(3);
    ParamBorder::IntParams p;
    b.getIntParams(p);
    EXPECT_EQ(p.mCropGainL, 1280.0f);
    // Worked through: -50 * 0.5 / -100 - 0.5 = -0.25, times 1280 is -320, plus 0.5 is -319.5. The
    // edge is then at u = 320 / 1280 = 0.25, so -50 crops a quarter of the width.
    EXPECT_FLOAT_EQ(p.mCropOffsetL, (-50 * 0.5f / -100.0f - 0.5f) * 1280.0f + 0.5f);
    EXPECT_EQ(p.mInnerGainL, 1280.0f);
    EXPECT_EQ(p.mInnerGainT, 720.0f);
    // The inner left edge lies far outside the picture (u = 0.5 + (-50 - 625) / 200).
    const float innerEdge = (0.5f - p.mInnerOffsetL) / p.mInnerGainL;
    EXPECT_LT(innerEdge, -2.0f);
    // The width is only left out of the result, not cleared, so it is there again when the mode
    // goes back to BORDER.
    EXPECT_EQ(b.getBorderWidth(), 3.0f);
}

TEST_F(Params, HslToRgbEdgeRows) {
    float r, g, b;
    // With saturation 0 the hue does not matter and all three channels equal the lightness.
    EXPECT_EQ(ParamBorder::HSLtoRGB(0, 0, 0.5f, r, g, b, 0), 0);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(ParamBorder::HSLtoRGB(0, 0, 2.0f, r, g, b, 0), 0);
    EXPECT_FLOAT_EQ(r, 1.0f); // lightness taken as 1
    float r2, g2, b2;
    // Too large a lightness must act exactly as 1 does with a saturated colour as well, hence the
    // comparison of two calls instead of fixed numbers.
    ParamBorder::HSLtoRGB(30, 0.4f, 2.0f, r, g, b, 1);
    ParamBorder::HSLtoRGB(30, 0.4f, 1.0f, r2, g2, b2, 1);
    EXPECT_EQ(r, r2);
    EXPECT_EQ(g, g2);
    EXPECT_EQ(b, b2);
}

// Setters on two threads while the reader takes whole snapshots: every snapshot holds values some
// setter wrote (under ThreadSanitizer: no race between them).
TEST_F(Params, SettersOnOtherThreadsDuringSnapshots) {
    ParamBorder border;
    ParamCrk crk;
    ParamWipe wipe;
    ParamLumaKey luma;
    Param3DLinear placement;
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 2; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; !stop.load(); ++i) {
                // Flips between -50 and 50 on each pass, with the two threads starting on opposite
                // values so that they keep overwriting each other.
                const float v = static_cast<float>((i + t) % 2 == 0 ? -50 : 50);
                border.setCropL(v);
                border.setCropSoft(v < 0 ? 0.0f : 10.0f);
                border.setBorderMode(i % 3);
                crk.setCentHue(v);
                crk.setClip(v);
                wipe.setTrans(v < 0 ? 0.0f : 100.0f);
                wipe.setWipePattern(i % 5);
                luma.setGain(v);
                placement.setLocX(v);
            }
        });
    for (int i = 0; i < 2000; ++i) {
        ParamBorder::IntParams p;
        border.getIntParams(p);
        // 1280 comes from softness 0 or from the OFF mode, 640 from softness 10, and 160 from the
        // defaults before any write. These checks are EXPECT, not ASSERT: leaving the function
        // early would destroy joinable threads, which ends the process.
        EXPECT_TRUE(p.mCropGainL == 1280.0f || p.mCropGainL == 640.0f || p.mCropGainL == 160.0f)
            << p.mCropGainL;
        ParamCrk::ParamsPtr copy;
        crk.copyToParams(copy);
        EXPECT_TRUE(copy->mCentHue == -50.0f || copy->mCentHue == 50.0f || copy->mCentHue == 201.92f);
        const float g = luma.getGain(true);
        EXPECT_TRUE(g == 1.1696174f || g == ParamLumaKey::mixGain(-50) || g == ParamLumaKey::mixGain(50));
        const float x = placement.getLocX(true);
        // 0 before the first write, then 50 / 16 = 3.125 with either sign.
        EXPECT_TRUE(x == 0.0f || x == 3.125f || x == -3.125f);
        const float off = wipe.getTotalOffset();
        // Position and pattern are set by separate calls, so a read may pair one thread's pattern
        // with the other's position; only a finite result can be asked for.
        EXPECT_TRUE(std::isfinite(off));
    }
    // Must come before the joins, since the writers loop until they see it.
    stop = true;
    for (auto& t : writers)
        t.join();
}

} // namespace
