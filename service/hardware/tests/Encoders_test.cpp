// Every audio, switcher and utility body encoder against hand-written golden bodies; every frame is
// then read by the independent Python checker (length word, checksum, end byte; BCD and big-endian
// values computed there).
#include <svchardware/AudioCmdMaker.h>
#include <svchardware/SwitchCmdMaker.h>
#include <svchardware/UtilityCmdMaker.h>
#include <svchardware/ZQMCmdMaker.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Encode = std::function<bool(unsigned char*, int&)>;
enum Family { Audio, Switch, Utility };

struct Golden {
    const char* name;
    Family family;
    Encode encode;
    const char* body; // hex, "" when the encoder must refuse
};

AUDIO_DEVICE_RETURN::_tagChannelLevel levels() {
    AUDIO_DEVICE_RETURN::_tagChannelLevel l;
    l.iFader1 = 1;
    l.iFader2 = 2;
    l.iFader3 = 3;
    l.iFader4 = 4;
    l.iFader5 = 5;
    l.iPGM = 0x60;
    l.iMIX = 0x70;
    return l;
}

SystemSetupDef::tagSystemSystemSetupDate date(int y, int m, int d) {
    SystemSetupDef::tagSystemSystemSetupDate r;
    r.iYear = y;
    r.iMonth = m;
    r.iDay = d;
    return r;
}
SystemSetupDef::tagSystemSystemSetupTime tod(int h, int m, int s) {
    SystemSetupDef::tagSystemSystemSetupTime r;
    r.iHours = h;
    r.iMinutes = m;
    r.iSeconds = s;
    return r;
}

using A = AudioCmdMaker;
using S = SwitchCmdMaker;
using U = UtilityCmdMaker;
#define ENC(call) [](unsigned char* b, int& n) { return call; }

const Golden kGolden[] = {
    // audio: templates with operands
    {"audio_pan_in_ch3_on", Audio, ENC(A::makePanInCmd(b, n, 3, true)), "320301"},
    {"audio_monitor_mtx_a_b", Audio, ENC(A::makeMoniterOutputMtx(b, n, true, true)), "511715"},
    {"audio_monitor_mtx_a", Audio, ENC(A::makeMoniterOutputMtx(b, n, true, false)), "511713"},
    {"audio_monitor_mtx_b", Audio, ENC(A::makeMoniterOutputMtx(b, n, false, true)), "511816"},
    {"audio_monitor_mtx_none", Audio, ENC(A::makeMoniterOutputMtx(b, n, false, false)), "511814"},
    {"audio_camera_incom_mute", Audio, ENC(A::makeCameraIncomMuteCmd(b, n, true)), "4f003c"},
    {"audio_camera_incom_unmute", Audio, ENC(A::makeCameraIncomMuteCmd(b, n, false)), "4f003f"},
    {"audio_incom_level", Audio, ENC(A::makeIncomRchLevelCmd(b, n, 99, 0x1a5)), "4c00a5"},
    {"audio_source_type9_value18", Audio, ENC(A::makeAudioSourceCmd(b, n, 9, 18)), "570214"},
    {"audio_source_type10_refused", Audio, ENC(A::makeAudioSourceCmd(b, n, 10, 0)), ""},
    {"audio_source_value19_refused", Audio, ENC(A::makeAudioSourceCmd(b, n, 0, 19)), ""},
    {"audio_source_type_minus1_refused", Audio, ENC(A::makeAudioSourceCmd(b, n, -1, 0)), ""},
    {"audio_fader_auto_transition", Audio,
     [](unsigned char* b, int& n) {
         AUDIO_DEVICE_RETURN::_tagChannelOn on;
         on.bFader1 = on.bFader5 = on.bPGM = on.bMIX = true;
         return A::makeFaderAutoTransitionCmd(b, n, on, levels(), 0x1e);
     },
     "58d1011e021e031e041e051e001e601e701e"},
    {"audio_osc_out_both", Audio,
     ENC(A::makeOSCOutCmd(b, n, (AUDIO_DEVICE_RETURN::_tagOSCOUTData{true, true}))), "48000f"},
    {"audio_osc_level_truncated", Audio, ENC(A::makeOSCLevelCmd(b, n, -12.9f)), "4600f4"},
    {"audio_osc_level_nan_refused", Audio, ENC(A::makeOSCLevelCmd(b, n, std::nanf(""))), ""},
    {"audio_osc_level_huge_refused", Audio, ENC(A::makeOSCLevelCmd(b, n, 1e20f)), ""},
    {"audio_osc_freq_2", Audio, ENC(A::makeOSCFreqCmd(b, n, 2)), "470003"},
    {"audio_osc_freq_3", Audio, ENC(A::makeOSCFreqCmd(b, n, 3)), "470004"},
    {"audio_osc_freq_1_unchanged", Audio, ENC(A::makeOSCFreqCmd(b, n, 1)), "470001"},
    {"audio_mix_delay", Audio, ENC(A::makeMIXOutputDelayCmd(b, n, 40.5f)), "160828"},
    {"audio_pgm_delay", Audio, ENC(A::makePGMOutputDelayCmd(b, n, 3.0f)), "160703"},
    {"audio_mic_line_high", Audio, ENC(A::makeMICORLINELevelCmd(b, n, 2, 0)), "390202"},
    {"audio_mic_line_middle", Audio, ENC(A::makeMICORLINELevelCmd(b, n, 2, 1)), "390200"},
    {"audio_mic_line_low", Audio, ENC(A::makeMICORLINELevelCmd(b, n, 2, 2)), "390201"},
    {"audio_mix_out", Audio, ENC(A::makeMIXOutCmd(b, n, 4, true)), "350403"},
    {"audio_pgm_out_off", Audio, ENC(A::makeIsPGMOutCmd(b, n, 4, false)), "340400"},
    {"audio_input_r_type", Audio, ENC(A::makeInputRTypeCmd(b, n, 11, 13)), "501408"},
    {"audio_input_l_type", Audio, ENC(A::makeInputLTypeCmd(b, n, 7, 7)), "500d0b"},
    {"audio_input_r_fader12_refused", Audio, ENC(A::makeInputRTypeCmd(b, n, 12, 0)), ""},
    {"audio_input_l_type14_refused", Audio, ENC(A::makeInputLTypeCmd(b, n, 0, 14)), ""},
    {"audio_monitor_object_1", Audio, ENC(A::makeMoniterObjectCmd(b, n, 1)), "430002"},
    {"audio_monitor_object_other", Audio, ENC(A::makeMoniterObjectCmd(b, n, 2)), "430001"},
    {"audio_pfl_status", Audio,
     ENC(A::makePLFStatusCmd(b, n, (AUDIO_DEVICE_RETURN::_tagPFLStatus{true, false, true, false}))),
     "450005"},
    {"audio_channel_off", Audio, ENC(A::makeChannelStatuCmd(b, n, 1, false)), "130101"},
    {"audio_monitor_level", Audio, ENC(A::makeMoniterLevelCmd(b, n, 7.9f)), "400007"},
    {"audio_mix_fader_level", Audio, ENC(A::makeMixOutFaderLevelCmd(b, n, -1.0f)), "1200ff"},
    {"audio_custom_fader_level", Audio, ENC(A::makeCustomFaderLevelCmd(b, n, levels())),
     "100102030405000060"},
    {"audio_scene_solo", Audio, ENC(A::makeSCENESOLOCmd(b, n, true)), "440001"},
    {"audio_input_trim", Audio, ENC(A::makeInputTrimValueCmd(b, n, 5, 10.0f)), "14050a"},
    {"audio_pan_value", Audio, ENC(A::makePanValueCmd(b, n, 5, -3.0f)), "3305fd"},
    {"audio_expander_change", Audio, ENC(A::makeExpanderChangeCmd(b, n, 1, 5)), "310101"},
    {"audio_expander_range", Audio, ENC(A::makeExpanderRangeCmd(b, n, 1, 2.0f)), "300102"},
    {"audio_expander_ratio", Audio, ENC(A::makeExpanderRatioCmd(b, n, 1, 2.0f)), "2f0102"},
    {"audio_expander_release", Audio, ENC(A::makeExpanderReleaseCmd(b, n, 1, 2.0f)), "2e0102"},
    {"audio_expander_attack", Audio, ENC(A::makeExpanderAttackCmd(b, n, 1, 2.0f)), "2d0102"},
    {"audio_expander_threshold", Audio, ENC(A::makeExpanderThresHoldCmd(b, n, 1, 2.0f)), "2c0102"},
    {"audio_expander_off", Audio, ENC(A::makeExpanderOffCmd(b, n, 1, 0)), "2b0100"},
    {"audio_limiter_release", Audio, ENC(A::makeLimiterCompressorReleaseCmd(b, n, 2, 9.0f)), "270209"},
    {"audio_limiter_attack", Audio, ENC(A::makeLimiterCompressorAttackCmd(b, n, 2, 9.0f)), "260209"},
    {"audio_limiter_threshold", Audio, ENC(A::makeLimiterCompressorThresHoldCmd(b, n, 2, 9.0f)), "250209"},
    {"audio_limiter_ratio_1", Audio, ENC(A::makeLimiterCompressorRatioCmd(b, n, 2, 1)), "28021e"},
    {"audio_limiter_ratio_2", Audio, ENC(A::makeLimiterCompressorRatioCmd(b, n, 2, 2)), "280204"},
    {"audio_limiter_off", Audio, ENC(A::makeLimiterCompressorOffCmd(b, n, 2, 3)), "240201"},
    {"audio_filter_low_cut", Audio, ENC(A::makeFilterLowCutCmd(b, n, 0, true)), "170001"},
    {"audio_filter_high_cut", Audio, ENC(A::makeFilterHighCutCmd(b, n, 0, true)), "180001"},
    {"audio_eq_low_level", Audio, ENC(A::makeEQLowLevelCmd(b, n, 0, 6.0f)), "1c0006"},
    {"audio_eq_low_freq", Audio, ENC(A::makeEQLowFreqCmd(b, n, 0, 6.0f)), "1b0006"},
    {"audio_eq_middle_level", Audio, ENC(A::makeEQMiddleLevelCmd(b, n, 0, 6.0f)), "1f0006"},
    {"audio_eq_middle_freq", Audio, ENC(A::makeEQMiddleFreqCmd(b, n, 0, 6.0f)), "1e0006"},
    {"audio_eq_high_level", Audio, ENC(A::makeEQHighLevelCmd(b, n, 0, 6.0f)), "230006"},
    {"audio_eq_high_freq", Audio, ENC(A::makeEQHighFreqCmd(b, n, 0, 6.0f)), "220006"},
    {"audio_eq_low_on", Audio, ENC(A::makeEQLOWOnOffCmd(b, n, 0, true)), "190001"},
    {"audio_eq_mid_on", Audio, ENC(A::makeEQMIDOnOffCmd(b, n, 0, true)), "1d0001"},
    {"audio_eq_high_on", Audio, ENC(A::makeEQHIGHOnOffCmd(b, n, 0, true)), "200001"},
    // switcher
    {"switch_xpt_bg_next_input3", Switch, ENC(S::makeXptCmd(b, n, 0, 2, 1)),
     "0304018100"
     "03"},
    {"switch_xpt_title2_fm", Switch, ENC(S::makeXptCmd(b, n, 4, 10, 0)),
     "030400"
     "8b000d"},
    {"switch_xpt_index15_is_24", Switch, ENC(S::makeXptCmd(b, n, 1, 15, 0)),
     "0304008700"
     "18"},
    {"switch_xpt_negative_refused", Switch, ENC(S::makeXptCmd(b, n, 1, -1, 0)), ""},
    {"switch_xpt_fg_src_keyer2", Switch, ENC(S::makeXptFGSrcCmd(b, n, 2, 14, 1)), "0304018e0016"},
    {"switch_aux_xpt", Switch, ENC(S::makeAuxXptCmd(b, n, 6)), "030403800018"},
    {"switch_key_analog_0x1234", Switch, ENC(S::makeKeyAnalogCmd(b, n, 0x1234, 1, 2, 1)), "030501e6981234"},
    {"switch_key_analog_other_id", Switch, ENC(S::makeKeyAnalogCmd(b, n, 1, 9, 9, 9)), "030500e2120001"},
    {"switch_key_mask", Switch, ENC(S::makeKeyMaskCmd(b, n, true, 3, 0)), "030400ea1201"},
    {"switch_key_type_chroma", Switch, ENC(S::makeKeyTypeCmd(b, n, 1, 4, 0)), "030400ee0504"},
    {"switch_chroma_analog", Switch, ENC(S::makeChromakeyAnalogCmd(b, n, 0xffff, 8, 2, 1)), "030501d1acffff"},
    {"switch_chroma_color_cancel", Switch, ENC(S::makeChromakeyColorCancelCmd(b, n, true, 1, 0)),
     "030400d00301"},
    {"switch_chroma_mix_mode", Switch, ENC(S::makeChromakeyMixModeCmd(b, n, true, 1, 0)), "030400d00b01"},
    {"switch_chroma_window", Switch, ENC(S::makeChromakeyWindowCmd(b, n, false, 1, 0)), "030400d00500"},
    {"switch_chroma_active", Switch, ENC(S::makeChromakeyActiveCmd(b, n, true, 2, 0)), "030400d10a01"},
    {"switch_logo_position_400", Switch, ENC(S::makeLogoPosition(b, n, 0, 400, 0, 1)), "030501f58f0190"},
    {"switch_logo_position_2_refused", Switch, ENC(S::makeLogoPosition(b, n, 0, 400, 2, 1)), ""},
    {"switch_key_setup_logo2", Switch, ENC(S::makeKeySetup(b, n, true, 6)),
     "0307209"
     "20d00010901"},
    {"switch_key_setup_keyer1_refused", Switch, ENC(S::makeKeySetup(b, n, true, 1)), ""},
    {"switch_out_fixed", Switch, ENC(S::makeSwitcherOutFixedCmd(b, n, 1, 0)), "030420b30101"},
    {"switch_out_fixed_5_refused", Switch, ENC(S::makeSwitcherOutFixedCmd(b, n, 1, 5)), ""},
    {"switch_out_fixed_source2_refused", Switch, ENC(S::makeSwitcherOutFixedCmd(b, n, 2, 0)), ""},
    {"switch_aux_assign_3", Switch, ENC(S::makeAuxAssignCmd(b, n, 3)), "030520b4010904"},
    {"switch_aux_assign_4_refused", Switch, ENC(S::makeAuxAssignCmd(b, n, 4)), ""},
    {"switch_video_format_1", Switch, ENC(S::makeVideoFormatCmd(b, n, 1)), "0306209006000200"},
    {"switch_video_format_2_refused", Switch, ENC(S::makeVideoFormatCmd(b, n, 2)), ""},
    {"switch_frame_memory", Switch, ENC(S::makeFrameMemoryCmd(b, n, 2, 5)), "030714a00280000005"},
    {"switch_rsz_matte", Switch, ENC(S::makeImaproRszMatteCmd(b, n, 0x0102, 2, 1, 0)), "030600d878020102"},
    {"switch_rsz_analog_16383", Switch, ENC(S::makeImaproRszAnalogCmd(b, n, 16383, 0, 1, 0)),
     "030600d8681a3fff"},
    {"switch_rsz_status_2", Switch, ENC(S::makeImaproRszStatusCmd(b, n, 2, 2, 1)), "030501d928ff42"},
    {"switch_rsz_push_button", Switch, ENC(S::makeImaproRszPushButtonCmd(b, n, true, 2, 1, 1)),
     "030501d818c001"},
    {"switch_joystick_size_1_0", Switch, ENC(S::makeImaproRszJoystickCmd(b, n, 1.0f, 0, 2, 1)),
     "030801d948283f800000"},
    {"switch_joystick_posx_minus_12_5", Switch, ENC(S::makeImaproRszJoystickCmd(b, n, -12.5f, 1, 1, 0)),
     "030800d84850c1480000"},
    {"switch_transition_type_wipe_logo1", Switch, ENC(S::makeTransitionTypeCmd(b, n, 5, 2)),
     "0305009108"
     "0014"},
    {"switch_next_transition", Switch,
     ENC(S::makeNextTransitionCmd(
         b, n, (SWITCHER_DEVICE::tagNextTransitionStatus{{true, false, false, false, false, true}}))),
     "0303009021"},
    {"switch_auto_transition_30", Switch, ENC(S::makeAutoTransitionCmd(b, n, 0, 30)), "03050096000030"},
    {"switch_auto_transition_125", Switch, ENC(S::makeAutoTransitionCmd(b, n, 0, 125)), "03050096000125"},
    {"switch_auto_transition_negative_refused", Switch, ENC(S::makeAutoTransitionCmd(b, n, 0, -1)), ""},
    {"switch_wipe_pattern_5", Switch, ENC(S::makeWipePatternCmd(b, n, 5)),
     "030500"
     "9b000005"},
    {"switch_copy_keyer_6", Switch, ENC(S::makeCopyKeyerCmd(b, n, 6)),
     "0307208302021801"
     "18"},
    {"switch_keyer_on", Switch,
     ENC(S::makeKeyerOnOffCmd(b, n, true,
                              (SWITCHER_DEVICE::tagKeyerStatus{true, false, true, false, true, true}), 1)),
     "0305019e0c2701"},
    {"switch_key_priority", Switch, ENC(S::makeKeyPriorityCmd(b, n, false, 0x4B, 0)), "0305009e03014b"},
    // utility
    {"utility_main_panel_25", Utility, ENC(U::makeMainPanelLCDCmd(b, n, 25)),
     "000000010000000000000"
     "0ff"},
    {"utility_main_panel_0", Utility, ENC(U::makeMainPanelLCDCmd(b, n, 0)), "000000010000000000000005"},
    {"utility_sub_panel_5", Utility, ENC(U::makeSubPanelLCDCmd(b, n, 5)), "000000010000000100000042"},
    {"utility_panel_2_refused", Utility, ENC(U::makePanelLCDCmd(b, n, 2, 5)), ""},
    {"utility_time_2019_12_31_23_59_58", Utility,
     ENC(U::makeSystemTimeCodeCmd(b, n, date(2019, 12, 31), tod(23, 59, 58))),
     "0000000200235958"
     "00191231"},
    {"utility_time_2000_01_02_03_04_05", Utility,
     ENC(U::makeSystemTimeCodeCmd(b, n, date(2000, 1, 2), tod(3, 4, 5))), "000000020003040500000102"},
    {"utility_time_1999_refused", Utility,
     ENC(U::makeSystemTimeCodeCmd(b, n, date(1999, 12, 31), tod(0, 0, 0))), ""},
    {"utility_time_hour_100_refused", Utility,
     ENC(U::makeSystemTimeCodeCmd(b, n, date(2001, 1, 1), tod(100, 0, 0))), ""},
    {"utility_system_audio_on", Utility, ENC(U::makeSystemAudioCmd(b, n, true)), "0000000300000000"},
    {"utility_system_audio_off", Utility, ENC(U::makeSystemAudioCmd(b, n, false)), "0000000300000001"},
    {"utility_gpio_0x1f", Utility, ENC(U::makeGPIOCmd(b, n, 0x1F)), "000000040000000f"},
};

std::string hex(const unsigned char* p, int n) {
    std::string s;
    char h[3];
    for (int i = 0; i < n; ++i) {
        snprintf(h, sizeof h, "%02x", p[i]);
        s += h;
    }
    return s;
}

class GoldenBodies : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenBodies, EncoderWritesTheGoldenBodyOrRefusesWithoutWriting) {
    const Golden& g = GetParam();
    unsigned char buf[30];
    std::memset(buf, 0xAA, sizeof buf);
    int n = -7;
    const bool ok = g.encode(buf, n);
    if (!*g.body) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(n, -7) << "a refusal leaves the length alone";
        for (unsigned char b : buf)
            ASSERT_EQ(b, 0xAA) << "a refusal writes nothing";
        return;
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(hex(buf, n), g.body);
}

INSTANTIATE_TEST_SUITE_P(AllEncoders, GoldenBodies, ::testing::ValuesIn(kGolden),
                         [](const ::testing::TestParamInfo<Golden>& info) {
                             return std::string(info.param.name);
                         });

TEST(Encoders, NullBufferGivesLengthZeroAndFalse) {
    int n = 5;
    EXPECT_FALSE(A::makePanInCmd(nullptr, n, 1, true));
    EXPECT_EQ(n, 0);
    n = 5;
    EXPECT_FALSE(S::makeWipePatternCmd(nullptr, n, 1));
    EXPECT_EQ(n, 0);
    n = 5;
    EXPECT_FALSE(U::makeGPIOCmd(nullptr, n, 1));
    EXPECT_EQ(n, 0);
    n = 5;
    AUDIO_DEVICE_RETURN::_tagChannelOn on;
    EXPECT_FALSE(A::makeFaderAutoTransitionCmd(nullptr, n, on, levels(), 1));
    EXPECT_EQ(n, 5) << "the fader auto-transition encoder leaves the length alone";
}

TEST(Encoders, WorkedExampleFrame) {
    _MCSCommonProtocol packet{};
    const unsigned char body[] = {0x03, 0x05, 0x00, 0x9B, 0x00, 0x00, 0x05};
    int len = 0;
    ASSERT_TRUE(ZQMCmdMaker::makeSwitchCmd(&packet, len, body, sizeof body));
    EXPECT_EQ(hex(reinterpret_cast<unsigned char*>(&packet), len), "0102000c01502000000305009b000005db03");
}

// Every golden body framed in its family, read back by the Python checker.
TEST(Encoders, EveryFramePassesTheIndependentChecker) {
    testing_support::TempRootGuard root;
    const auto file = root.root() / "frames.txt";
    {
        std::ofstream out(file);
        for (const Golden& g : kGolden) {
            unsigned char buf[30] = {};
            int n = 0;
            if (!*g.body || !g.encode(buf, n))
                continue;
            _MCSCommonProtocol packet{};
            int len = 0;
            bool ok = g.family == Audio    ? ZQMCmdMaker::makeAudioCmd(&packet, len, buf, n)
                      : g.family == Switch ? ZQMCmdMaker::makeSwitchCmd(&packet, len, buf, n)
                                           : ZQMCmdMaker::makeUtilityCmd(&packet, len, buf, n);
            ASSERT_TRUE(ok);
            out << g.name << ' ' << hex(reinterpret_cast<unsigned char*>(&packet), len) << '\n';
        }
    }
    std::string cmd = std::string(PYTHON3) + " " + HW_PY_DIR + "/check_frames.py " + file.string() + " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[512];
    while (fgets(line, sizeof line, p))
        output += line;
    pclose(p);
    EXPECT_EQ(output.rfind("CHECK OK", 0), 0u) << output;
}

} // namespace
