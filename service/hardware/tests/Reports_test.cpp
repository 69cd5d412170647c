// HDCP, card reports and control signals, the incoming-packet rings and the configuration operations
// of the hardware control thread on the in-memory card.
#include "HardwareTestSupport.h"

#include <J4Avio/mcs_frame.h>

using namespace hwtest;
using SceneCommonDefine::emControlSignal;

namespace {

class Reports : public HardwareFixture {
protected:
    // Ends the holding period through the 20-second timer, with nothing held.
    void release() {
        clock.advance(std::chrono::seconds(21));
        ASSERT_TRUE(waitFor([this] { return log.contains("timeoutErrorPop No Data"); }));
    }
    std::vector<std::vector<int>> formatCalls(const std::string& board) {
        std::vector<std::vector<int>> out;
        for (const auto& c : card.videoCalls())
            if (c.board == board && c.op == "ConfigVideoFormat")
                out.push_back(c.args);
        return out;
    }
};

TEST_F(Reports, HdcpSequenceConfiguresInputOutputAndSwitcherOutputInOrder) {
    peers.hdcp = 1;
    release();
    ASSERT_TRUE(ISwitchDeviceController::getInstance()->setSystemHdcp(1));
    cycle(false);
    card.playNotification(0x44000005, 0x01000003);
    cycle(true);
    card.playNotification(0x44000007, 0x01000000);
    cycle(false);
    std::vector<std::string> order;
    for (const auto& c : card.videoCalls())
        if (c.op == "ConfigVideoFormat")
            order.push_back(c.board + ":" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]) +
                            "," + std::to_string(c.args[2]));
    // videoId of output format 1 at the high system format is 160 (0xA0).
    EXPECT_EQ(order, (std::vector<std::string>{"511:253,2,17", "511:160,3,16", "ZQM:160,6,16"}));
    EXPECT_TRUE(HDCPStateManager::GetInstance()->mDone.load());
    EXPECT_TRUE(peers.signalsSeen().empty());
}

struct HdcpFault {
    const char* name;
    unsigned detail; // 0: no report at all
};

class HdcpFaults : public Reports, public ::testing::WithParamInterface<HdcpFault> {};

TEST_P(HdcpFaults, EndInAHardwareError) {
    release();
    ASSERT_TRUE(ISwitchDeviceController::getInstance()->setSystemHdcp(1));
    cycle(false); // the input is configured
    if (GetParam().detail)
        card.playNotification(0x44000005, GetParam().detail);
    // The report is seen in the next vsync; without one the step's 600th vsync ends it.
    const int cycles = GetParam().detail ? 1 : 600;
    for (int i = 0; i < cycles - 1; ++i)
        cycle(i % 2 == 0);
    EXPECT_TRUE(peers.signalsSeen().empty()) << "not before the last vsync of the step";
    cycle(true);
    ASSERT_EQ(peers.signalsSeen(), (std::vector<emControlSignal>{SceneCommonDefine::SIGNAL_HARDWAREERROR}));
    EXPECT_TRUE(HDCPStateManager::GetInstance()->mDone.load());
    if (GetParam().detail) {
        EXPECT_TRUE(log.contains("Show Message 2061. code=44000005 sub_code=02000003"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HdcpFaults,
                         ::testing::Values(HdcpFault{"no_report_for_600_vsyncs", 0},
                                           HdcpFault{"input_detail_fatal", 0x02000003}),
                         [](const ::testing::TestParamInfo<HdcpFault>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(Reports, ProtectedFormatsWaitForTheHdcpSequence) {
    peers.hdcp = 1;
    HDCPStateManager::GetInstance()->mDone.store(false);
    thread->configVideoFormatOut(160, 6, 0);
    thread->configVideoFormatOut(160, 3, 0);
    thread->configVideoFormatIn(160, 2, 5, 3);
    EXPECT_TRUE(card.videoCalls().empty());
    HDCPStateManager::GetInstance()->mDone.store(true);
    thread->configVideoFormatOut(160, 6, 0);
    thread->configVideoFormatIn(160, 2, 5, 3);
    EXPECT_EQ(formatCalls("ZQM"), (std::vector<std::vector<int>>{{160, 6, 16}}));
    EXPECT_EQ(formatCalls("511"), (std::vector<std::vector<int>>{{160, 2, 17}}));
}

TEST_F(Reports, ConfigVideoFormatOutTwiceLogsNopUnlessTheFirstFailed) {
    thread->configVideoFormatOut(160, 1, 0);
    thread->configVideoFormatOut(160, 1, 0);
    EXPECT_EQ(formatCalls("512").size(), 1u);
    EXPECT_TRUE(log.contains("HardwareControlThread::configVideoFormatOut NOP!"));
    card.setVideoResult("ZQM", -5);
    thread->configVideoFormatOut(161, 6, 0);
    thread->configVideoFormatOut(161, 6, 0);
    EXPECT_EQ(formatCalls("ZQM").size(), 2u) << "a refused format is sent again";
}

TEST_F(Reports, HeldSignalsReachTheSwitcherInOrderAfter151VsyncsOfTheGuiFlag) {
    card.playNotification(0x44000002, 7);
    std::vector<unsigned char> fan(16, 0);
    fan[9] = 7;
    fan[11] = 2;
    fan[12] = 1;
    card.playScanReport(fan);
    std::vector<unsigned char> take(16, 0);
    take[9] = 1;
    card.playScanReport(take);
    EXPECT_EQ(peers.signalsSeen(), (std::vector<emControlSignal>{SceneCommonDefine::SIGNAL_TAKE}))
        << "a take is never held";
    UcGlobal::SetGuiInitGoing();
    for (int i = 0; i < 150; ++i)
        cycle(i % 2 == 0);
    EXPECT_EQ(peers.signalsSeen().size(), 1u);
    cycle(true);
    EXPECT_EQ(peers.signalsSeen(), (std::vector<emControlSignal>{SceneCommonDefine::SIGNAL_TAKE,
                                                                 SceneCommonDefine::SIGNAL_HARDWAREERROR,
                                                                 SceneCommonDefine::SIGNAL_FANSTOP}));
    EXPECT_TRUE(log.contains("poped 1"));
    // The timer finds the pass done.
    clock.advance(std::chrono::seconds(21));
    ASSERT_TRUE(waitFor([this] { return log.contains("timeoutErrorPop nothing by GuiInitDone"); }));
    card.playScanReport(fan);
    EXPECT_EQ(peers.signalsSeen().size(), 4u) << "after the release signals go through at once";
}

TEST_F(Reports, HeldSignalsAreReleasedByTheTwentySecondTimer) {
    card.playNotification(0x44000009, 1);
    clock.advance(std::chrono::seconds(19));
    cycle(false);
    EXPECT_TRUE(peers.signalsSeen().empty());
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitFor([this] { return !peers.signalsSeen().empty(); }));
    EXPECT_EQ(peers.signalsSeen(), (std::vector<emControlSignal>{SceneCommonDefine::SIGNAL_HARDWAREERROR}));
    EXPECT_TRUE(log.contains("HardwareControlThread::timeoutErrorPop exist"));
}

TEST_F(Reports, IgnoreMarkerUnderTheDataRootSwallowsHardwareErrors) {
    release();
    testing_support::TempRootGuard::writeFile(root.data() / "ignorehwe", "");
    card.playNotification(0x44000002, 1);
    EXPECT_TRUE(peers.signalsSeen().empty());
    EXPECT_TRUE(log.contains("Ignored a H/W ERROR by env"));
    EXPECT_FALSE(HardwareControlThread::avioOpenError());
}

struct Notice {
    const char* name;
    unsigned code, detail;
    int value, kind;
};

class Notifications : public Reports, public ::testing::WithParamInterface<Notice> {};

TEST_P(Notifications, ReportTheDetectedFormat) {
    card.playNotification(GetParam().code, GetParam().detail);
    const auto f = peers.formatsSeen();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].iValue, GetParam().value);
    EXPECT_EQ(f[0].iType, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Table, Notifications,
                         ::testing::Values(Notice{"sdi_in_kind_2", 0x44000001, 0x00A004, 0xA0, 2},
                                           Notice{"sdi_in_other", 0x44000001, 0x00A001, 0xA0, -1},
                                           Notice{"rgb_in", 0x44000004, 0x000303, 3, 7},
                                           Notice{"hdmi_in_without_bits_16_19", 0x44000005, 0x00000301, 129,
                                                  8},
                                           Notice{"hdmi_in_with_bits_16_19", 0x44000005, 0x00010303, 3, 9},
                                           Notice{"rgb_out", 0x44000006, 0x002200, 0x22, 11},
                                           Notice{"hdmi_out_format_report", 0x44000007, 0x01002201, 0x22, 10},
                                           Notice{"compose_in", 0x44000008, 0x000502, 5, 5}),
                         [](const ::testing::TestParamInfo<Notice>& i) { return std::string(i.param.name); });

TEST_F(Reports, ResizeOnInputsWithoutAResourceTouchesNoBoard) {
    thread->configResizeModeInput(1, 1, 2, 3, 4, 5);
    thread->configResizeModeInput(3, 1, 2, 3, 4, 5);
    thread->configResizeModeInput(4, 1, 2, 3, 4, 5);
    int calls = 0;
    for (const auto& c : card.videoCalls())
        calls += c.op == "ConfigResizeMode";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.contains("HardwareControlThread::configResizeModeInput result : 0"));
}

TEST_F(Reports, FreeRunningTimeCodeIsSetInTheBoardsMode) {
    cmn::frame_mode mode(cmn::FRAME_MODE_59D);
    cmn::timecode board(mode);
    board.frame = 1234;
    card.setBoardTimeCode(board);
    SystemSetupDef::tagFreeRunTimeCode t;
    t.iHour = 10;
    t.iMinute = 20;
    t.iSecond = 30;
    thread->setTimeCode(t);
    ASSERT_EQ(card.setTimeCodeCount(), 1);
    const cmn::timecode set = card.lastSetTimeCode();
    EXPECT_EQ(set.frame, cmn::frame_mode::select_mode(60, true)->tc_to_frame(cmn::bcd_tc(10, 20, 30, 0)));
    card.setBoardTimeCode(cmn::timecode()); // a board time code that stays invalid
    cmn::timecode invalid;
    invalid.frame = -1;
    card.setBoardTimeCode(invalid);
    thread->setTimeCode(t);
    EXPECT_EQ(card.setTimeCodeCount(), 1) << "gives up silently";
}

// ---- the incoming-packet rings ----

class Rings : public ::testing::Test {
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override { Clock::install(nullptr); }
    static std::vector<unsigned char> packet(int size, unsigned char prt) {
        std::vector<unsigned char> p(static_cast<size_t>(size), 0);
        if (size > 4)
            p[4] = prt;
        return p;
    }
    ManualClock clock;
    LogCapture log;
    J4Avio::UcAvioGetFifo store;
};

TEST_F(Rings, SizesAndProtocolIds) {
    auto twelve = packet(12, 2);
    auto eleven = packet(11, 2);
    auto other = packet(12, 3);
    EXPECT_TRUE(store.Received(twelve.data(), 12));
    EXPECT_FALSE(store.Received(eleven.data(), 11));
    EXPECT_TRUE(log.contains("Uc 302: Invalid MCS packet data size!"));
    EXPECT_FALSE(store.Received(other.data(), 12));
    EXPECT_TRUE(log.contains("Uc 303: invalid protocol ID 3"));
    std::vector<unsigned char> big(3082, 0);
    big[4] = 2;
    EXPECT_FALSE(store.Received(big.data(), 3082)) << "larger than a packet record";
    _MCSCommonProtocol out;
    EXPECT_EQ(store.GetAudioControl(&out), 0);
    EXPECT_EQ(store.GetAudioControl(&out), -1);
    EXPECT_EQ(store.GetVideoControl(&out), -1);
}

TEST_F(Rings, TheEighthPacketIsDroppedAndFullIsLoggedOncePerTenSeconds) {
    auto p = packet(20, 1);
    for (int i = 0; i < 7; ++i) {
        p[10] = static_cast<unsigned char>(i);
        ASSERT_TRUE(store.Received(p.data(), 20));
    }
    EXPECT_FALSE(store.Received(p.data(), 20));
    EXPECT_FALSE(store.Received(p.data(), 20));
    auto count = [this] {
        size_t n = 0;
        for (const auto& l : log.lines())
            n += l.text.find("Uc 304: AvioGet Fifo FULL!") != std::string::npos;
        return n;
    };
    EXPECT_EQ(count(), 1u);
    clock.advance(std::chrono::seconds(11));
    EXPECT_FALSE(store.Received(p.data(), 20));
    EXPECT_EQ(count(), 2u);
    _MCSCommonProtocol out;
    ASSERT_EQ(store.GetVideoControl(&out), 0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(&out)[10], 0) << "oldest first";
    EXPECT_TRUE(store.Received(p.data(), 20)) << "room again after a read";
}

} // namespace
