// The controller's scene holder: reset values, the black start state, and whole-record copies that
// leave the carried entries alone.
#include <gpucompose/GPURendererScene.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace GPURenderer;

TEST(GpuScene, BlackStartStateShowsSignalGeneratorZeroWithEveryLayerOff) {
    GPURendererScene h;
    // One layer of each kind is switched on first, so that setBlack() has to clear the flags
    // itself and cannot pass on the initial values.
    h.getScene().dmeKeyDesc[0].enabled = true;
    h.getScene().logoKeyDesc[1].enabled = true;
    h.setBlack();
    const SceneDesc& s = h.getScene();
    EXPECT_EQ(VIDEO_SG, s.bgSrcType);
    EXPECT_EQ(0, s.bgSrcId);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(s.dmeKeyDesc[i].enabled);
        EXPECT_EQ(VIDEO_SG, s.dmeKeyDesc[i].srcType);
        EXPECT_FALSE(s.simpleKeyDesc[i].enabled);
        EXPECT_EQ(VIDEO_SG, s.simpleKeyDesc[i].srcType);
        EXPECT_FALSE(s.logoKeyDesc[i].enabled);
    }
    // Only the first six places of the order are set, to 2 up to 7; places 6 and 7 belong to the
    // carried entries.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(2 + i, s.layerId[i]);
}

TEST(GpuScene, ResetValuesAndTheCarriedEntries) {
    GPURendererScene h;
    // The reference stays good across init() because the holder resets its record in place.
    SceneDesc& s = h.getScene();
    s.dmeKeyDesc[2].locX = 7;
    s.dmeKeyDesc[3].enabled = true;
    s.layerId[6] = LAYER_FGVFA;
    s.layerId[7] = LAYER_FGVFB;
    // These two lie outside the carried entries and are moved off their defaults to prove that
    // init() writes them back, to 1 and KEY_INPUT_ALPHA.
    s.dmeKeyDesc[0].size = 3;
    s.simpleKeyDesc[1].keyType = KEY_INPUT_LUM;
    h.init();
    EXPECT_FLOAT_EQ(7.0f, s.dmeKeyDesc[2].locX) << "entries 2 and 3 are carried";
    EXPECT_TRUE(s.dmeKeyDesc[3].enabled);
    EXPECT_EQ(LAYER_FGVFA, s.layerId[6]);
    EXPECT_EQ(LAYER_FGVFB, s.layerId[7]);
    const DMEKeyDesc& d = s.dmeKeyDesc[0];
    EXPECT_FLOAT_EQ(1.0f, d.size);
    EXPECT_FLOAT_EQ(1.0f, d.rotParam.perspective);
    EXPECT_FLOAT_EQ(1.0f, d.edgeParam.color.luminance);
    EXPECT_FLOAT_EQ(100.0f, d.cropParam.top);
    EXPECT_FLOAT_EQ(-100.0f, d.cropParam.bottom);
    EXPECT_FLOAT_EQ(-100.0f, d.cropParam.left);
    EXPECT_FLOAT_EQ(100.0f, d.cropParam.right);
    EXPECT_FLOAT_EQ(100.0f, d.lumKeyParam.density);
    EXPECT_FLOAT_EQ(100.0f, d.chromaKeyParam.density);
    EXPECT_FLOAT_EQ(50.0f, d.chromaKeyParam.crop);
    EXPECT_FLOAT_EQ(90.0f, d.chromaKeyParam.angle);
    EXPECT_EQ(CRK_MODE_MANUAL, d.chromaKeyParam.mode);
    EXPECT_EQ(KEY_INPUT_ALWAYS, d.keyType);
    EXPECT_EQ(VIDEO_STILL, s.simpleKeyDesc[1].srcType);
    EXPECT_EQ(KEY_INPUT_ALPHA, s.simpleKeyDesc[1].keyType);
    EXPECT_EQ(AUX_OUTPUT_PGM, s.auxOutputType);
}

TEST(GpuScene, SetSceneKeepsEveryField) {
    SceneDesc in;
    // memcmp below also compares padding bytes, so they need a known value before the fields are
    // set.
    std::memset(&in, 0, sizeof in);
    in.bgSrcType = VIDEO_MOVIE;
    in.dmeKeyDesc[1].chromaKeyParam.ybGain = 3.5f;
    in.dmeKeyDesc[3].srcId = 9;
    in.logoKeyDesc[1].locY = -2;
    in.layerId[7] = LAYER_FGVFB;
    in.auxSrcId = 4;
    GPURendererScene a, b;
    a.setScene(in);
    // This call too must bring over the whole record, including dmeKeyDesc[3] and layerId[7],
    // which init() would leave alone.
    b.setSceneExceptFgVfAB(in);
    EXPECT_EQ(0, std::memcmp(&in, &a.getScene(), sizeof in));
    EXPECT_EQ(0, std::memcmp(&in, &b.getScene(), sizeof in));
    GPURendererScene c;
    // Assigning to an existing holder tests the assignment operator; writing it as an
    // initialisation would test the copy constructor instead.
    c = a;
    EXPECT_EQ(0, std::memcmp(&in, &c.getScene(), sizeof in));
}

} // namespace
