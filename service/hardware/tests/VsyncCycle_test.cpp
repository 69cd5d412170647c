// The vsync cycle of the hardware control thread on the in-memory card: frame-memory loads, switch
// runs and the transition wait, field markers, audio coalescing and the wait-once marker, utility
// pacing.
#include "HardwareTestSupport.h"

#include <J4Avio/mcs_frame.h>

#include <cstdlib>

using namespace hwtest;
using Kind = fake_avio::SentPacket;

namespace {

ISwitchDeviceController* sw() {
    return ISwitchDeviceController::getInstance();
}

// A frame's body bytes.
std::vector<unsigned char> body(const std::vector<unsigned char>& frame) {
    return std::vector<unsigned char>(frame.begin() + 9, frame.end() - 2);
}

std::string makePicture(const testing_support::TempRootGuard& root, const std::string& name) {
    const std::string path = (root.root() / name).string();
    const std::string cmd = std::string(FFMPEG) +
                            " -nostdin -loglevel error -y -f lavfi -i color=c=red:s=64x48 " + "-frames:v 1 " +
                            path;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return path;
}

class VsyncCycle : public HardwareFixture {};

TEST_F(VsyncCycle, FrameMemoryLoadsOnlyAtASecondFieldVsyncAndNoSwitchCommandGoesInThatCycle) {
    const std::string picture = makePicture(root, "still.png");
    FrameMemoryDeviceController::getInstance()->selectBGFM(std::wstring(picture.begin(), picture.end()), 2);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(sw()->selectTitle(0, i % 6, 1));

    const unsigned long first = nextVsync();
    cycle(false);
    cycle(true);
    cycle(false);
    EXPECT_EQ(sentIn(first, Kind::Video).size(), 15u);
    EXPECT_EQ(sentIn(first + 1, Kind::Video).size(), 0u) << "no switch command beside a frame-memory load";
    EXPECT_EQ(sentIn(first + 2, Kind::Video).size(), 5u);
    std::vector<fake_avio::VideoCall> writes;
    for (const auto& c : card.videoCalls())
        if (c.op == "SetFrameMemoryData")
            writes.push_back(c);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].vsync, first + 1);
    EXPECT_EQ(writes[0].args, (std::vector<int>{8294400, 2}));
    EXPECT_FALSE(log.contains("FM Failed to find pre-conv"));
    EXPECT_EQ(thread->getFmServConvData()->getFreeFmBuffer(), 0) << "the slot is free again";
    EXPECT_FALSE(static_cast<SwitchCommandInvoke*>(thread->switchQueue())->held());
}

TEST_F(VsyncCycle, FiveStillRequestsConvertTheFifthOnTheHardwareThread) {
    const std::string picture = makePicture(root, "still.png");
    for (int i = 0; i < 5; ++i)
        FrameMemoryDeviceController::getInstance()->selectBGFM(std::wstring(picture.begin(), picture.end()),
                                                               i % 3);
    EXPECT_TRUE(log.contains("FM Failed to pre-conv"));
    EXPECT_FALSE(log.contains("FM Failed to find pre-conv"));
    for (int i = 0; i < 5; ++i)
        cycle(true);
    int writes = 0;
    for (const auto& c : card.videoCalls())
        writes += c.op == "SetFrameMemoryData";
    EXPECT_EQ(writes, 5);
    EXPECT_TRUE(log.contains("FM Failed to find pre-conv"));
    EXPECT_FALSE(log.contains("FM Failed to convrt"));
}

TEST_F(VsyncCycle, AnImageThatCannotBeConvertedWritesNothingAndDoesNotHoldTheSwitchQueue) {
    FrameMemoryDeviceController::getInstance()->selectLOGO(L"/nonexistent/logo.png", 1);
    EXPECT_TRUE(log.contains("Logo Failed to Conv"));
    cycle(true);
    EXPECT_TRUE(log.contains("Logo Failed to find pre-conv"));
    EXPECT_TRUE(log.contains("Logo Failed to convrt"));
    for (const auto& c : card.videoCalls())
        EXPECT_NE(c.op, "SetLOGOData");
    EXPECT_FALSE(static_cast<SwitchCommandInvoke*>(thread->switchQueue())->held());
}

struct Run {
    const char* name;
    std::vector<int> kinds; // 1 next-view, 7 other, in queue order
    std::vector<size_t> perCycle;
};

class SwitchRuns : public HardwareFixture, public ::testing::WithParamInterface<Run> {};

TEST_P(SwitchRuns, EachCycleSendsOneRunOfOneKindOfAtMostFifteen) {
    for (int k : GetParam().kinds)
        ASSERT_TRUE(k == 1 ? sw()->selectTitle(1, 2, 1) : sw()->setTransWipePattern(3));
    const unsigned long first = nextVsync();
    for (size_t i = 0; i < GetParam().perCycle.size(); ++i)
        cycle(i % 2 == 1);
    for (size_t i = 0; i < GetParam().perCycle.size(); ++i)
        EXPECT_EQ(sentIn(first + i, Kind::Video).size(), GetParam().perCycle[i]) << "cycle " << i;
}

std::vector<int> kinds(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> out;
    for (auto r : runs)
        out.insert(out.end(), static_cast<size_t>(r.second), r.first);
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwitchRuns,
    ::testing::Values(Run{"alternating_short_runs", kinds({{1, 3}, {7, 2}, {1, 1}, {7, 4}}), {3, 2, 1, 4, 0}},
                      Run{"long_next_view_run", kinds({{1, 20}, {7, 1}}), {15, 5, 1}},
                      Run{"long_take_run", kinds({{7, 16}, {1, 2}}), {15, 1, 2}}),
    [](const ::testing::TestParamInfo<Run>& i) { return std::string(i.param.name); });

struct Wait {
    const char* name;
    bool nextEffect;
    int keyerOnCycle; // cycles after the one that sent the transition
    int takeFinishCycle;
};

class TransitionWait : public HardwareFixture, public ::testing::WithParamInterface<Wait> {};

TEST_P(TransitionWait, KeyerOnAndTakeFinishWaitForTheTransitionRate) {
    UcGlobal::SetIsNextEffectExist(GetParam().nextEffect);
    SWITCHER_DEVICE::tagKeyerStatus keyers;
    keyers.bTitle1 = true;
    ASSERT_TRUE(sw()->autoTransitionStart(0, 60)); // rate 30 frames: bytes 00 30
    ASSERT_TRUE(sw()->setKeyerOn(keyers, 0, true));
    ASSERT_TRUE(sw()->takeFinish());
    const unsigned long sentAt = nextVsync();
    cycle(false);
    auto sent = sentIn(sentAt, Kind::Video);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(body(sent[0]), (std::vector<unsigned char>{0x03, 0x05, 0x00, 0x96, 0x00, 0x00, 0x30}));
    const int target = GetParam().nextEffect ? 64 : 60;
    EXPECT_TRUE(log.contains("transRate need wait cout : " + std::to_string(target)));

    for (int i = 1; i <= GetParam().takeFinishCycle; ++i) {
        cycle(i % 2 == 0);
        settle();
        const auto now = sentIn(sentAt + static_cast<unsigned long>(i), Kind::Video);
        if (i == GetParam().keyerOnCycle) {
            ASSERT_EQ(now.size(), 1u) << "keyer-on turned into a plain packet in cycle " << i;
            EXPECT_EQ(body(now[0])[3], 0x9E);
        } else {
            EXPECT_TRUE(now.empty()) << "cycle " << i;
        }
        if (i < GetParam().takeFinishCycle) {
            EXPECT_EQ(peers.takeStopsSeen(), 0) << "cycle " << i;
        }
    }
    ASSERT_TRUE(waitFor([this] { return peers.takeStopsSeen() == 1; }));
    EXPECT_EQ(thread->switchQueue()->getCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TransitionWait,
                         ::testing::Values(Wait{"no_next_effect", false, 61, 62},
                                           Wait{"next_effect", true, 65, 66}),
                         [](const ::testing::TestParamInfo<Wait>& i) { return std::string(i.param.name); });

TEST_F(VsyncCycle, FieldMarkersHoldTheQueueUntilTheirField) {
    ASSERT_TRUE(sw()->needWait1stField());
    ASSERT_TRUE(sw()->setTransWipePattern(1));
    ASSERT_TRUE(sw()->needWait2ndField());
    ASSERT_TRUE(sw()->setTransWipePattern(2));
    const unsigned long first = nextVsync();
    cycle(true);  // marker 10 at a second field: waits
    cycle(false); // first field: marker 10 goes, pattern 1 goes, marker 11 waits
    cycle(true);  // second field: marker 11 goes, pattern 2 goes
    EXPECT_TRUE(sentIn(first, Kind::Video).empty());
    auto a = sentIn(first + 1, Kind::Video);
    auto b = sentIn(first + 2, Kind::Video);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(body(a[0]).back(), 1);
    EXPECT_EQ(body(b[0]).back(), 2);
    EXPECT_TRUE(log.contains("SwitchCommandInvoke::resetWaitVsyncSignal, wait once"));
}

TEST_F(VsyncCycle, WaitOnceMarkerEndsTheRunOfItsVsync) {
    ASSERT_TRUE(sw()->setTransWipePattern(1));
    ASSERT_TRUE(sw()->needWaitOnceVsync());
    ASSERT_TRUE(sw()->setTransWipePattern(2));
    const unsigned long first = nextVsync();
    cycle(false);
    cycle(true);
    EXPECT_EQ(sentIn(first, Kind::Video).size(), 1u);
    EXPECT_EQ(sentIn(first + 1, Kind::Video).size(), 1u);
}

TEST_F(VsyncCycle, CustomFaderLevelsAndPflStatusCoalescePerType) {
    IAudioDeviceController* audio = IAudioDeviceController::getInstance();
    AUDIO_DEVICE_RETURN::_tagChannelLevel level;
    AUDIO_DEVICE_RETURN::_tagPFLStatus pfl;
    pfl.bPFL2 = true;
    for (int v : {11, 12}) {
        level.iFader1 = v;
        ASSERT_TRUE(audio->setCustomFaderLevel(level));
    }
    ASSERT_TRUE(audio->setPLFStatus(pfl));
    level.iFader1 = 13;
    ASSERT_TRUE(audio->setCustomFaderLevel(level));
    pfl.bPFL3 = true;
    ASSERT_TRUE(audio->setPLFStatus(pfl)); // replaces the waiting PFL packet
    const unsigned long first = nextVsync();
    cycle(false);
    cycle(true);
    auto a = sentIn(first, Kind::Audio);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(body(a[0]), (std::vector<unsigned char>{0x10, 11, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(body(a[1]), (std::vector<unsigned char>{0x10, 13, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(body(a[2]), (std::vector<unsigned char>{0x45, 0x00, 0x06}));
    EXPECT_TRUE(sentIn(first + 1, Kind::Audio).empty());
}

TEST_F(VsyncCycle, AudioWaitOnceMarkerPutsTheNextPacketIntoTheNextVsync) {
    IAudioDeviceController* audio = IAudioDeviceController::getInstance();
    ASSERT_TRUE(audio->setChannelStatus(1, true));
    ASSERT_TRUE(audio->needWaitOnceVsync());
    ASSERT_TRUE(audio->setChannelStatus(2, true));
    const unsigned long first = nextVsync();
    cycle(false);
    cycle(true);
    EXPECT_EQ(sentIn(first, Kind::Audio).size(), 1u);
    EXPECT_EQ(sentIn(first + 1, Kind::Audio).size(), 1u);
    EXPECT_TRUE(log.contains("AudioCommandInvoke::resetWaitVsyncSignal, wait once"));
}

struct AudioSetter {
    const char* name;
    std::function<bool(IAudioDeviceController*)> call;
    std::vector<std::vector<unsigned char>> bodies;
};

class AudioSetters : public HardwareFixture, public ::testing::WithParamInterface<AudioSetter> {};

TEST_P(AudioSetters, QueueTheirPacketsInOrder) {
    ASSERT_TRUE(GetParam().call(IAudioDeviceController::getInstance()));
    const unsigned long first = nextVsync();
    cycle(false);
    std::vector<std::vector<unsigned char>> got;
    for (const auto& f : sentIn(first, Kind::Audio))
        got.push_back(body(f));
    EXPECT_EQ(got, GetParam().bodies);
}

using LA = IAudioDeviceController;
INSTANTIATE_TEST_SUITE_P(
    Table, AudioSetters,
    ::testing::Values(
        AudioSetter{"limiter_off_0",
                    [](LA* a) { return a->setLimiterCompressorOff(2, LAAudioDefine::_emLIMITTER_TYPE(0)); },
                    {{0x24, 2, 0}}},
        AudioSetter{"limiter_off_1",
                    [](LA* a) { return a->setLimiterCompressorOff(2, LAAudioDefine::_emLIMITTER_TYPE(1)); },
                    {{0x24, 2, 1}, {0x28, 2, 0x1E}}},
        AudioSetter{"limiter_off_2",
                    [](LA* a) { return a->setLimiterCompressorOff(2, LAAudioDefine::_emLIMITTER_TYPE(2)); },
                    {{0x24, 2, 1}, {0x28, 2, 0x04}}},
        AudioSetter{"limiter_off_3",
                    [](LA* a) { return a->setLimiterCompressorOff(2, LAAudioDefine::_emLIMITTER_TYPE(3)); },
                    {{0x24, 2, 1}}},
        AudioSetter{"expander_off_1",
                    [](LA* a) { return a->setExpanderOff(1, LAAudioDefine::_emEXPANDER_TYPE(1)); },
                    {{0x2B, 1, 1}, {0x31, 1, 0}}},
        AudioSetter{"expander_off_2",
                    [](LA* a) { return a->setExpanderOff(1, LAAudioDefine::_emEXPANDER_TYPE(2)); },
                    {{0x2B, 1, 1}, {0x31, 1, 1}}},
        AudioSetter{"eq_on_off",
                    [](LA* a) { return a->setEQOnOff(3, true); },
                    {{0x20, 3, 1}, {0x1D, 3, 1}, {0x19, 3, 1}}},
        AudioSetter{"incom_input_mtx",
                    [](LA* a) { return a->setInComInputMtx(LAAudioDefine::_emINPUTASSIGNTYPE(2), true); },
                    {{0x50, 0x11, 0x02}, {0x50, 0x12, 0x02}}},
        AudioSetter{"input_type_out_of_table",
                    [](LA* a) { return !a->setInputLType(12, LAAudioDefine::_emINPUTASSIGNTYPE(0)); },
                    {}}),
    [](const ::testing::TestParamInfo<AudioSetter>& i) { return std::string(i.param.name); });

TEST_F(VsyncCycle, ThreeUtilityCommandsGoPerVsync) {
    IUtilityDeviceController* u = IUtilityDeviceController::getInstance();
    ASSERT_TRUE(u->setSystemAudioStatus(true));
    ASSERT_TRUE(u->setSystemAudioStatus(false));
    ASSERT_TRUE(u->setGPIOData(0x1F));
    ASSERT_TRUE(u->setMainPanelLCDLevel(3));
    SystemSetupDef::tagSystemSystemSetupDate d;
    d.iYear = 1999;
    EXPECT_FALSE(u->setSystemTimeCode(d, SystemSetupDef::tagSystemSystemSetupTime()));
    const unsigned long first = nextVsync();
    cycle(false);
    cycle(true);
    auto a = sentIn(first, Kind::Utility);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(body(a[0]), (std::vector<unsigned char>{0, 0, 0, 3, 0, 0, 0, 0}));
    EXPECT_EQ(body(a[1]), (std::vector<unsigned char>{0, 0, 0, 3, 0, 0, 0, 1}));
    EXPECT_EQ(body(a[2]), (std::vector<unsigned char>{0, 0, 0, 4, 0, 0, 0, 0x0F}));
    EXPECT_EQ(sentIn(first + 1, Kind::Utility).size(), 1u);
    EXPECT_TRUE(log.contains("Utility ->00 00 00 03 00 00 00 00"));
}

// The GPI outputs hold their levels: a value the board holds already is not sent again (the value word
// keeps the low four bits, so 0x1F is 0x0F), another one is.
TEST_F(VsyncCycle, AGPIOutputValueIsSentWhenItChanges) {
    IUtilityDeviceController* u = IUtilityDeviceController::getInstance();
    for (int value : {0x1F, 0x0F, 0x1F, 0x00, 0x00, 0x04})
        ASSERT_TRUE(u->setGPIOData(value));
    const unsigned long first = nextVsync();
    for (int i = 0; i < 3; ++i)
        cycle(i % 2 == 1);
    std::vector<std::vector<unsigned char>> sent;
    for (unsigned long v = first; v < first + 3; ++v)
        for (auto& b : sentIn(v, Kind::Utility))
            sent.push_back(body(b));
    EXPECT_EQ(sent, (std::vector<std::vector<unsigned char>>{{0, 0, 0, 4, 0, 0, 0, 0x0F},
                                                            {0, 0, 0, 4, 0, 0, 0, 0x00},
                                                            {0, 0, 0, 4, 0, 0, 0, 0x04}}));
}

TEST_F(VsyncCycle, AudioStatusReachesTheMixerOnTheReceiverThread) {
    std::vector<unsigned char> status = {0xE0, 7, 8, 9, 10, 0, 0, 0, 0, 21, 0, 22, 0, 23, 0, 24};
    status.resize(23);
    _MCSCommonProtocol packet{};
    const int n = mcs::buildFrame(&packet, mcs::IDS_AUDIO, status.data(), status.size());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&packet);
    ASSERT_TRUE(card.playReport(std::vector<unsigned char>(p, p + n)));
    cycle(false);
    ASSERT_TRUE(waitFor([this] { return peers.statusesSeen().size() == 1; }));
    const auto s = peers.statusesSeen()[0];
    EXPECT_EQ(std::vector<unsigned char>(s.data, s.data + 23), status);
}

} // namespace
