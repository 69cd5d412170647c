#include "EncoderSetup.h"

#include <gtest/gtest.h>

namespace {

using avsim::EncFormat;
using avsim::EncoderSetup;

struct PresetCase {
    const char* name;
    int format;
    int preset;
    int codedW, codedH;
    std::uint32_t bitRate;
    int vbr;
    int chrFmt; // as written back: 0 4:2:0, 1 4:2:2
    int profile;
    std::uint32_t vbv;
    int n, m;
    int frameRate; // as written back
};

class Presets : public ::testing::TestWithParam<PresetCase> {};

// Values typed from the card's preset and sequence tables.
TEST_P(Presets, WriteBackTheCardsParameters) {
    const PresetCase& c = GetParam();
    EncoderSetup setup(EncFormat::fromCode(c.format));
    EncOption o{};
    o.option_size = sizeof o;
    o.set_option = ENC_OPT_PRESET;
    o.preset = static_cast<std::uint8_t>(c.preset);
    ASSERT_EQ(setup.applyOption(&o), J4_SUCCESS);
    EncParam p{};
    setup.getOption(o);
    setup.getParam(p);
    EXPECT_EQ(o.width, c.codedW);
    EXPECT_EQ(o.height, c.codedH);
    EXPECT_EQ(o.codec_type, 1);
    EXPECT_EQ(o.preset, c.preset);
    EXPECT_EQ(o.field_str, 1);
    EXPECT_EQ(o.set_option, ENC_OPT_PRESET); // bits untouched
    EXPECT_EQ(p.bit_rate, c.bitRate);
    EXPECT_EQ(p.vbr_mode, c.vbr);
    EXPECT_EQ(p.chr_fmt, c.chrFmt);
    EXPECT_EQ(p.profile_id, c.profile);
    EXPECT_EQ(p.vbv_size, c.vbv);
    EXPECT_EQ(p.n_para, c.n);
    EXPECT_EQ(p.m_para, c.m);
    EXPECT_EQ(p.frame_rate, c.frameRate);
    EXPECT_EQ(p.aspect_ratio, 3);
    EXPECT_EQ(p.slice_num, 1);
    EXPECT_EQ(p.q_ext, 1);
    EXPECT_EQ(setup.inputWidth, 1920);
    EXPECT_EQ(setup.inputHeight, 540);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Presets,
    ::testing::Values(PresetCase{"P33At5994", 2, 33, 1920, 1080, 35000000, 1, 0, 0x44, 0x954000, 15, 3, 1},
                      PresetCase{"P18At5994", 2, 18, 1440, 1080, 17500000, 1, 0, 0x46, 0x700000, 15, 3, 1},
                      PresetCase{"P16At5994", 2, 16, 1920, 1080, 50000000, 0, 1, 0x82, 0x1100000, 15, 3, 1},
                      PresetCase{"P17At5994", 2, 17, 1440, 1080, 35000000, 1, 0, 0x46, 0x700000, 15, 3, 1},
                      PresetCase{"P32At5994", 2, 32, 1440, 1080, 25000000, 0, 0, 0x46, 0x700000, 15, 3, 1},
                      PresetCase{"P33At50", 3, 33, 1920, 1080, 35000000, 1, 0, 0x44, 0x954000, 12, 3, 2},
                      PresetCase{"P18At50", 3, 18, 1440, 1080, 17500000, 1, 0, 0x46, 0x700000, 12, 3, 2},
                      PresetCase{"P16At50", 3, 16, 1920, 1080, 50000000, 0, 1, 0x82, 0x1100000, 12, 3, 2}),
    [](const ::testing::TestParamInfo<PresetCase>& i) { return i.param.name; });

TEST(EncoderSetup, Preset1CodesStandardDefinitionByTheFormatsRate) {
    EncoderSetup fifty(EncFormat::fromCode(3)), sixty(EncFormat::fromCode(2));
    ASSERT_EQ(fifty.applyPreset(1), J4_SUCCESS);
    ASSERT_EQ(sixty.applyPreset(1), J4_SUCCESS);
    EXPECT_EQ(fifty.codedWidth, 720);
    EXPECT_EQ(fifty.codedHeight, 608);
    EXPECT_EQ(sixty.codedHeight, 512);
    EXPECT_EQ(sixty.nPara, 1); // intra only
}

TEST(EncoderSetup, PresetsOutsideTheMpeg2TableAreRefusedUnchanged) {
    EncoderSetup setup(EncFormat::fromCode(2));
    for (int preset : {0, 2, 48, 49, 255})
        EXPECT_EQ(setup.applyPreset(preset), EncoderSetup::ERR_PRESET) << preset;
    EXPECT_EQ(setup.preset, 33);
}

TEST(EncoderSetup, OutOfRangeParametersClearTheirBitAndKeepTheValue) {
    EncoderSetup setup(EncFormat::fromCode(2));
    EncParam p{};
    p.set_param = ENC_PRM_M_PARA | ENC_PRM_FRAME_RATE | ENC_PRM_N_PARA;
    p.m_para = 5;
    p.frame_rate = 3; // a progressive rate on an interlaced format
    p.n_para = 18;
    setup.applyParam(&p);
    EXPECT_EQ(p.set_param, ENC_PRM_N_PARA);
    EXPECT_EQ(setup.mPara, 3);
    EXPECT_EQ(setup.nPara, 18);
    EXPECT_EQ(setup.preset, 0);
}

TEST(EncoderSetup, AQuantiserExtensionAloneIsOnlyStored) {
    EncoderSetup setup(EncFormat::fromCode(2));
    EncParam p{};
    p.set_param = ENC_PRM_Q_EXT;
    p.q_ext = 0;
    setup.applyParam(&p);
    EXPECT_EQ(setup.qExt, 0);
    EXPECT_EQ(setup.preset, 33);
}

TEST(EncoderSetup, ConstantRateVbvFollowsTheBitRate) {
    EncoderSetup setup(EncFormat::fromCode(2));
    EncParam p{};
    p.set_param = ENC_PRM_BIT_RATE | ENC_PRM_VBR_MODE | ENC_PRM_VBV_SIZE;
    p.bit_rate = 8000000;
    p.vbr_mode = 0;
    p.vbv_size = 0;
    setup.applyParam(&p);
    EXPECT_EQ(setup.profile, 0x44);
    EXPECT_EQ(setup.vbvSize, 5802666u);
}

} // namespace
