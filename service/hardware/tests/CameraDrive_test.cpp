// The camera drive tick by tick against the scripted camera chain of the in-memory card: dispatch,
// time-outs, retries, the initialisation's power re-check, the idle power poll, the link-lost rule,
// recalls, pan/tilt limits and the auto-tracking conversation. No test waits for real time.
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraDriveController.h>
#include <svchardware/CameraNotifyCenter.h>

#include "ICameraCommandReceiver.h"

#include <fake_avio/FakeAvio.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <cmnfw/ILogManager.h>

#include <gtest/gtest.h>
#include <j4sys.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace T = CameraCommandType;
using Bytes = std::vector<unsigned char>;
namespace reply = fake_avio::camera_reply;

struct Report {
    std::string method;
    int type;
    Bytes body;
};

// The receiver link as the drive sees it: every report and notice, in order.
struct RecordingReceiver : ICameraCommandReceiver {
    void registerReceiver(ICameraDevicesController*) override {}
    void unregisterReceiver() override {}
    void receiveCameraInit(HardwareCommandDefine::tagHardwareCommand* r) override { add("init", r); }
    void receiveCameraSetting(HardwareCommandDefine::tagHardwareCommand* r) override { add("setting", r); }
    void receiveCameraLinkStatus(HardwareCommandDefine::tagHardwareCommand* r) override { add("link", r); }
    void receiveCameraActionFinish(HardwareCommandDefine::tagHardwareCommand* r) override {
        add("action", r);
    }
    void receiveCameraAutoTrackNotify(tagCameraAutoTrackNotify* n) override { notices.push_back(*n); }
    void add(const char* method, const HardwareCommandDefine::tagHardwareCommand* r) {
        const int n = r->iLength > 11 ? r->iLength - 11 : 0;
        reports.push_back({method, r->iType, Bytes(r->packet + 9, r->packet + 9 + n)});
    }
    std::vector<Report> reports;
    std::vector<tagCameraAutoTrackNotify> notices;
};

bool isInquiry(const Bytes& b) {
    return b.size() > 1 && b[1] == 0x09;
}
int addressOf(const Bytes& b) {
    return b.empty() ? 0 : b[0] & 0x0F;
}

class CameraDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svchardware_tests");
        CameraNotifyCenter::GetInstance().resetForTest();
        auto lib = card.library();
        std::vector<_J4AvioResource> rows;
        lib->GetResourceList(&rows);
        for (auto& r : rows)
            if (r.resourceType == J4RSC_TYPE_MISC_CTRL && (r.capability & J4RSC_SWITCHER_CMD))
                control = lib->OpenControlResource(&r);
        ASSERT_TRUE(control);
        store.Initialize(control);
        drive.reset(new CameraDriveController(queue, receiver, control, store));
    }
    void TearDown() override {
        drive.reset();
        card.setCameraScript(nullptr);
        CameraSetup::setPowerControlAutoForTest(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
        j4sys_exit();
    }

    void tick(int n = 1) {
        for (int i = 0; i < n; ++i)
            drive->HandleCameraCommand(false);
    }
    // Ticks until the drive is back at rest; the number of ticks it took (0 when it never got there).
    int ticksUntilIdle(int bound = 5000) {
        for (int i = 1; i <= bound; ++i) {
            tick();
            if (driveName() == "Nop")
                return i;
        }
        return 0;
    }
    std::string driveName() { return drive->manager().currentDriveName(); }
    std::string stateName() { return drive->manager().currentStateName(); }

    void add(int type, const Bytes& body) {
        drive->AddCameraCommand(
            CameraCommandMaker::createCommandFromBuf(type, body.data(), int(body.size())));
    }
    // The VISCA bodies of every camera packet sent so far.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        for (const auto& p : card.packets())
            if (p.kind == fake_avio::SentPacket::Camera && p.bytes.size() >= 11)
                out.emplace_back(p.bytes.begin() + 9, p.bytes.end() - 2);
        return out;
    }
    std::vector<int> queuedTypes() {
        std::vector<int> out;
        while (HardwareControlCommand* c = queue.popFront()) {
            out.push_back(c->mType);
            delete c;
        }
        return out;
    }
    // Every command acknowledged and completed, every inquiry answered with data.
    void answerEverything(const Bytes& data = {0x02}) {
        card.setCameraScript([data](const Bytes& b) -> std::vector<Bytes> {
            const int a = addressOf(b);
            if (isInquiry(b))
                return {reply::answer(a, data)};
            return {reply::ack(a), reply::completion(a)};
        });
    }
    void silence() {
        card.setCameraScript([](const Bytes&) { return std::vector<Bytes>{}; });
    }
    int logged(const std::string& fragment) {
        int n = 0;
        for (const auto& l : log.lines())
            n += l.text.find(fragment) != std::string::npos;
        return n;
    }

    testing_support::TempRootGuard root;
    LogCapture log;
    fake_avio::FakeAvio card;
    boost::shared_ptr<J4Avio::IJ4AvioControl> control;
    J4Avio::UcAvioGetFifo store;
    CameraCommandInvoke queue;
    RecordingReceiver receiver;
    std::unique_ptr<CameraDriveController> drive;
};

const Bytes kZoom3 = {0x83, 0x01, 0x04, 0x07, 0x37, 0xFF};
const Bytes kVersion1 = {0x81, 0x09, 0x00, 0x02, 0xFF};
const Bytes kPower1 = {0x81, 0x09, 0x04, 0x00, 0xFF};
const Bytes kBackLight2 = {0x82, 0x09, 0x04, 0x33, 0xFF};

// ---- dispatch

struct DispatchCase {
    const char* name;
    int type;
    Bytes body;
    const char* drive;
    const char* state;
};

class CameraDriveDispatch : public CameraDriveTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(CameraDriveDispatch, HeadTypeChoosesTheDriveWhichSendsInTheSameTick) {
    const DispatchCase& c = GetParam();
    silence();
    add(c.type, c.body);
    tick();
    EXPECT_EQ(driveName(), c.drive);
    EXPECT_EQ(stateName(), c.state);
    EXPECT_EQ(drive->manager().currentCommandType(), c.type);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(queue.getCount(), 1); // the head stays queued while it is served
}

const DispatchCase kDispatch[] = {
    {"InitIfClear", T::Init_IfClear, {0x88, 0x01, 0x00, 0x01, 0xFF}, "Init", "Run"},
    {"InitVersion", T::Init_Inq_Version, kVersion1, "Init", "Run"},
    {"InitPowerRecheck", T::Init_Inq_PowerRecheck, kPower1, "Init", "Run"},
    {"InitBackLight", T::Init_Inq_BackLight, kBackLight2, "Inquiry", "Run"},
    {"InquiryWhiteColour", T::Inq_WhiteColorLevel, {0x82, 0x09, 0x04, 0x75, 0xFF}, "Inquiry", "Run"},
    {"PowerOn", T::PowerOn, {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}, "Normal", "Run"},
    {"Tally", T::Tally, {0x81, 0x01, 0x7E, 0x01, 0x0A, 0x00, 0x02, 0xFF}, "Normal", "Run"},
    {"Zoom", T::ZoomLevel, kZoom3, "Normal", "Run"},
    {"PowerPoll", T::Inq_Power_NoLog, kPower1, "PowerInquiry", "Run"},
};
INSTANTIATE_TEST_SUITE_P(Heads, CameraDriveDispatch, ::testing::ValuesIn(kDispatch),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraDriveTest, HeadOfAnUnknownTypeIsDroppedWithALogLineAndNoLongerBlocksTheQueue) {
    answerEverything();
    add(T::Inq_ZoomPos, {0x83, 0x09, 0x04, 0x47, 0xFF});
    add(T::ZoomLevel, kZoom3);
    tick();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(logged("dropped a queued command of unknown type 44"), 1);
    EXPECT_GT(ticksUntilIdle(), 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], kZoom3);
}

// ---- time-outs: the armed count runs out and the drive is back at rest in that tick

struct TimeoutCase {
    const char* name;
    int type;
    Bytes body;
    bool ackFirst;
    int ticks;
};

class CameraDriveTimeout : public CameraDriveTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(CameraDriveTimeout, SilenceEndsTheCommandAfterItsTimeout) {
    const TimeoutCase& c = GetParam();
    const bool ack = c.ackFirst;
    card.setCameraScript([ack](const Bytes& b) {
        return ack ? std::vector<Bytes>{reply::ack(addressOf(b))} : std::vector<Bytes>{};
    });
    add(c.type, c.body);
    EXPECT_EQ(ticksUntilIdle(), c.ticks);
}

const TimeoutCase kTimeouts[] = {
    {"InitialisationStep600", T::Init_Inq_Version, kVersion1, false, 601},
    {"PowerRecheck60", T::Init_Inq_PowerRecheck, kPower1, false, 61},
    {"Inquiry60", T::Inq_BackLight, kBackLight2, false, 61},
    {"PowerPoll60", T::Inq_Power, kPower1, false, 61},
    {"Setting60", T::ZoomLevel, kZoom3, false, 61},
    {"PowerOn1800", T::PowerOn, {0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}, false, 1801},
    {"Acknowledged1800", T::ZoomLevel, kZoom3, true, 1802},
};
INSTANTIATE_TEST_SUITE_P(Silence, CameraDriveTimeout, ::testing::ValuesIn(kTimeouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraDriveTest, SettingTimeoutReportsTheLinkLostAndEmptiesTheQueue) {
    silence();
    add(T::PowerOff, {0x81, 0x01, 0x04, 0x00, 0x03, 0xFF});
    add(T::ZoomLevel, kZoom3);
    EXPECT_EQ(ticksUntilIdle(), 61);
    ASSERT_EQ(receiver.reports.size(), 2u);
    // A power-off without an answer still counts as done, so shutdown does not wait for it.
    EXPECT_EQ(receiver.reports[0].method, "action");
    EXPECT_EQ(receiver.reports[0].type, T::PowerOff);
    EXPECT_EQ(receiver.reports[0].body, (Bytes{0x88, 0x09, 0x04, 0x00, 0xFF}));
    EXPECT_EQ(receiver.reports[1].method, "link");
    EXPECT_EQ(receiver.reports[1].type, T::Inq_Power_NoLog);
    EXPECT_EQ(receiver.reports[1].body, (Bytes{0x88, 0x09, 0x04, 0x00, 0xFF}));
    EXPECT_EQ(queue.getCount(), 0);
}

TEST_F(CameraDriveTest, TimeoutBeforeAReinitialisationKeepsTheQueueAndReportsNothing) {
    silence();
    add(T::Inq_BackLight, kBackLight2);
    add(T::ZoomLevel, kZoom3);
    tick(); // the inquiry is in flight
    add(T::Init_IfClear, {0x88, 0x01, 0x00, 0x01, 0xFF});
    EXPECT_EQ(ticksUntilIdle(), 60);
    EXPECT_TRUE(receiver.reports.empty());
    EXPECT_EQ(queuedTypes(), (std::vector<int>{T::Init_IfClear}));
}

TEST_F(CameraDriveTest, InitIfClearKeepsOnlyTheCommandInFlight) {
    silence();
    add(T::ZoomLevel, kZoom3);
    add(T::FocusLevel, {0x83, 0x01, 0x04, 0x08, 0x27, 0xFF});
    add(T::BackLight, {0x83, 0x01, 0x04, 0x33, 0x02, 0xFF});
    tick();
    add(T::Init_IfClear, {0x88, 0x01, 0x00, 0x01, 0xFF});
    EXPECT_EQ(queuedTypes(), (std::vector<int>{T::ZoomLevel, T::Init_IfClear}));
}

// ---- retries

TEST_F(CameraDriveTest, NotExecutableInquiryIsAskedAgainEveryTickFor180Ticks) {
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{reply::error(addressOf(b), 0x41)}; });
    add(T::Inq_BackLight, kBackLight2);
    EXPECT_EQ(ticksUntilIdle(), 182);
    EXPECT_EQ(sent().size(), 181u);
    EXPECT_TRUE(receiver.reports.empty());
    EXPECT_EQ(queue.getCount(), 0);
}

TEST_F(CameraDriveTest, BufferFullIsSentAgainThreeTimesAndTheFourthRefusalIsAnError) {
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{reply::error(addressOf(b), 0x03)}; });
    add(T::ZoomLevel, kZoom3);
    std::vector<unsigned long> sentAt;
    for (int t = 1; t <= 40 && queue.getCount() > 0; ++t) {
        const size_t before = sent().size();
        tick();
        if (sent().size() > before)
            sentAt.push_back(static_cast<unsigned long>(t));
    }
    EXPECT_EQ(sentAt.size(), 4u);
    for (size_t i = 1; i < sentAt.size(); ++i)
        EXPECT_GE(sentAt[i] - sentAt[i - 1], 4u) << "three ticks apart at least";
    EXPECT_EQ(queue.getCount(), 0);
    EXPECT_EQ(drive->manager().retryCount(), 0);
    // A later refusal starts counting from zero again.
    add(T::ZoomLevel, kZoom3);
    ticksUntilIdle();
    EXPECT_EQ(queue.getCount(), 1) << "left queued for its retry";
}

struct PostWaitCase {
    const char* name;
    int type;
    Bytes body;
    int ticksAfterCompletion;
};
class CameraDrivePostWait : public CameraDriveTest, public ::testing::WithParamInterface<PostWaitCase> {};

TEST_P(CameraDrivePostWait, CompletionIsFollowedByThePostWait) {
    const PostWaitCase& c = GetParam();
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{reply::completion(addressOf(b))}; });
    add(c.type, c.body);
    tick(); // sent; the completion is read in the next tick
    EXPECT_EQ(ticksUntilIdle() - 1, c.ticksAfterCompletion);
}
const PostWaitCase kPostWaits[] = {
    {"SnapShot", T::SnapShot, {0x81, 0x01, 0x04, 0x3F, 0x01, 0x02, 0xFF}, 61},
    {"OnePush", T::WBOnePushTrigger, {0x81, 0x01, 0x04, 0x10, 0x05, 0xFF}, 301},
    {"Zoom", T::ZoomLevel, kZoom3, 1},
};
INSTANTIATE_TEST_SUITE_P(Settings, CameraDrivePostWait, ::testing::ValuesIn(kPostWaits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- initialisation

TEST_F(CameraDriveTest, UnansweredInitialisationStepRechecksEveryCameraThenSendsTheStepAgain) {
    bool answerRechecks = true;
    card.setCameraScript([&answerRechecks](const Bytes& b) -> std::vector<Bytes> {
        if (b == Bytes{0x81, 0x09, 0x00, 0x02, 0xFF} || !answerRechecks)
            return {};
        return {reply::answer(addressOf(b), {0x02})};
    });
    add(T::Init_Inq_Version, kVersion1);
    EXPECT_EQ(ticksUntilIdle(), 601);
    // Seven re-checks, camera 7 first, then the timed-out step.
    std::vector<int> cameras;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ticksUntilIdle(), 2);
    tick();
    for (size_t i = 1; i < sent().size(); ++i)
        cameras.push_back(addressOf(sent()[i]));
    EXPECT_EQ(cameras, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 1}));
    EXPECT_EQ(sent().back(), kVersion1) << "the step goes out again";
    EXPECT_EQ(queue.getCount(), 1);

    // The next time nobody answers the first re-check: the initialisation ends with no camera.
    answerRechecks = false;
    EXPECT_EQ(ticksUntilIdle(), 600);
    EXPECT_EQ(ticksUntilIdle(), 61);
    ASSERT_FALSE(receiver.reports.empty());
    const Report& last = receiver.reports.back();
    EXPECT_EQ(last.method, "init");
    EXPECT_EQ(last.type, T::Init_Inq_PanTiltStatus);
    EXPECT_EQ(last.body, (Bytes{0x88, 0x09, 0x06, 0x10, 0xFF}));
    EXPECT_EQ(queue.getCount(), 0);
}

TEST_F(CameraDriveTest, StandbyCameraIsPoweredOnBeforeItsPowerInquiryIsAskedAgain) {
    CameraSetup::setPowerControlAutoForTest([] { return true; });
    card.setCameraScript(
        [](const Bytes& b) { return std::vector<Bytes>{reply::answer(addressOf(b), {0x03})}; });
    add(T::Init_Inq_Power, kPower1);
    EXPECT_EQ(ticksUntilIdle(), 2);
    EXPECT_TRUE(receiver.reports.empty());
    HardwareControlCommand* head = queue.getFront();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->mType, T::PowerOn);
    const unsigned char* b = static_cast<CameraControlCommand*>(head)->body();
    EXPECT_EQ(Bytes(b, b + 6), (Bytes{0x81, 0x01, 0x04, 0x00, 0x02, 0xFF}));
    EXPECT_EQ(queuedTypes(), (std::vector<int>{T::PowerOn, T::Init_Inq_Power}));
}

TEST_F(CameraDriveTest, StandbyCameraWithoutPowerControlAutoIsReported) {
    CameraSetup::setPowerControlAutoForTest([] { return false; });
    card.setCameraScript(
        [](const Bytes& b) { return std::vector<Bytes>{reply::answer(addressOf(b), {0x03})}; });
    add(T::Init_Inq_Power, kPower1);
    EXPECT_EQ(ticksUntilIdle(), 2);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].method, "init");
    EXPECT_EQ(receiver.reports[0].body, (Bytes{0x90, 0x50, 0x03, 0xFF}));
    EXPECT_EQ(queue.getCount(), 0);
}

TEST_F(CameraDriveTest, PanTiltStillInitialisingIsAskedAgain) {
    int asked = 0;
    card.setCameraScript([&asked](const Bytes& b) {
        ++asked;
        return std::vector<Bytes>{
            reply::answer(addressOf(b), {static_cast<unsigned char>(asked < 3 ? 0x10 : 0x20), 0x00})};
    });
    add(T::Init_Inq_PanTiltStatus, {0x81, 0x09, 0x06, 0x10, 0xFF});
    ASSERT_GT(ticksUntilIdle(50), 0);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(logged("Camera is initializing, send this command again"), 2);
    ASSERT_EQ(receiver.reports.size(), 1u);
    EXPECT_EQ(receiver.reports[0].type, T::Init_Inq_PanTiltStatus);
}

// ---- the idle poll

TEST_F(CameraDriveTest, IdleDrivePollsTheConnectedCamerasSilentlyOnThe601stTick) {
    for (unsigned c = 1; c <= 7; ++c) {
        CamMessage::tagCamMessage m{};
        m.type = 3;
        m.camID = c;
        m.isOn = c == 2 || c == 5;
        CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
    }
    answerEverything();
    log.clear();
    tick(600);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(queue.getCount(), 0);
    tick();
    EXPECT_EQ(queue.getCount(), 2);
    tick(6);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], (Bytes{0x85, 0x09, 0x04, 0x00, 0xFF}));
    EXPECT_EQ(sent()[1], (Bytes{0x82, 0x09, 0x04, 0x00, 0xFF}));
    ASSERT_EQ(receiver.reports.size(), 2u);
    EXPECT_EQ(receiver.reports[0].method, "link");
    EXPECT_EQ(receiver.reports[0].type, T::Inq_Power_NoLog);
    EXPECT_EQ(logged("Cam ->"), 0);
    EXPECT_EQ(logged("Cam <-"), 0);
    EXPECT_EQ(logged("ChangeState"), 0);
}

TEST_F(CameraDriveTest, NoPollWhileTheCamerasAreInitialising) {
    CamMessage::tagCamMessage m{};
    m.type = 2;
    m.camID = 1;
    CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
    m.type = 3;
    m.isOn = true;
    CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
    tick(1300);
    EXPECT_EQ(queue.getCount(), 0);
    EXPECT_TRUE(sent().empty());
}

// ---- replies reported

TEST_F(CameraDriveTest, InquiryAnsweredOrReturnedFromTheChainIsReportedAsASetting) {
    card.setCameraScript([](const Bytes& b) -> std::vector<Bytes> {
        if (addressOf(b) == 3)
            return {b}; // no camera 3: the command comes back unchanged
        return {reply::answer(addressOf(b), {0x02})};
    });
    add(T::Inq_BackLight, kBackLight2);
    add(T::Inq_BackLight, {0x83, 0x09, 0x04, 0x33, 0xFF});
    ticksUntilIdle();
    ticksUntilIdle();
    ASSERT_EQ(receiver.reports.size(), 2u);
    EXPECT_EQ(receiver.reports[0].body, (Bytes{0xA0, 0x50, 0x02, 0xFF}));
    EXPECT_EQ(receiver.reports[1].body, (Bytes{0x83, 0x09, 0x04, 0x33, 0xFF}));
    EXPECT_EQ(receiver.reports[1].method, "setting");
}

TEST_F(CameraDriveTest, SettingSentToAnAbsentCameraEndsInErrorWithoutRetry) {
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{b}; });
    add(T::ZoomLevel, kZoom3);
    EXPECT_EQ(ticksUntilIdle(), 2);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(queue.getCount(), 0);
}

// ---- recalls

Bytes recall(int camera, int memory) {
    return {static_cast<unsigned char>(0x80 + camera), 0x01, 0x04, 0x3F, 0x02,
            static_cast<unsigned char>(memory),        0xFF};
}

TEST_F(CameraDriveTest, RecallsForCameras3And1GoCamera1FirstTwoInFlight) {
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{reply::ack(addressOf(b))}; });
    add(T::SelectSnapShot, recall(3, 4));
    add(T::SelectSnapShot, recall(3, 5)); // replaces the first recall of camera 3
    add(T::SelectSnapShot, recall(1, 2));
    EXPECT_EQ(queue.getCount(), 0) << "recalls wait in their slots, not in the queue";
    tick(3);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], recall(1, 2));
    EXPECT_EQ(sent()[1], recall(3, 5));
    EXPECT_EQ(driveName(), "SelectSnapShot");
    card.playReport(fake_avio::FakeAvio::cameraFrame(reply::completion(1)));
    card.playReport(fake_avio::FakeAvio::cameraFrame(reply::completion(3)));
    tick();
    EXPECT_EQ(driveName(), "SelectSnapShot");
    tick();
    EXPECT_EQ(driveName(), "Nop");
    // The camera whose completion ended the run has its picture settings read back.
    std::vector<int> types;
    for (HardwareControlCommand* c = queue.popFront(); c; c = queue.popFront()) {
        types.push_back(c->mType);
        EXPECT_EQ(static_cast<CameraControlCommand*>(c)->body()[0], 0x83);
        delete c;
    }
    EXPECT_EQ(types, (std::vector<int>{T::Inq_BackLight, T::Inq_FocusMode, T::Inq_AEMode, T::Inq_PanReverse,
                                       T::Inq_TiltReverse, T::Inq_WBMode, T::Inq_ColorLevel}));
}

TEST_F(CameraDriveTest, RefusedRecallEndsTheRunWithoutSendingMore) {
    card.setCameraScript([](const Bytes& b) { return std::vector<Bytes>{reply::error(addressOf(b), 0x41)}; });
    add(T::SelectSnapShot, recall(1, 1));
    add(T::SelectSnapShot, recall(2, 1));
    EXPECT_EQ(ticksUntilIdle(), 2);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(queue.getCount(), 0);
    EXPECT_TRUE(drive->manager().SelectSnapShot_IsRequested()) << "camera 2 waits for the next run";
}

TEST_F(CameraDriveTest, BroadcastRecallIsDiscarded) {
    add(T::SelectSnapShot, {0x88, 0x01, 0x04, 0x3F, 0x02, 0x01, 0xFF});
    EXPECT_FALSE(drive->manager().SelectSnapShot_IsRequested());
}

// ---- pan/tilt limits

TEST_F(CameraDriveTest, LimitOnAMirroredKmrCameraSwapsTheCornerAndMirrorsThePosition) {
    card.setCameraScript([](const Bytes& b) -> std::vector<Bytes> {
        if (isInquiry(b))
            return {reply::answer(3, {0x00, 0x01, 0x02, 0x03, 0x04, 0x00, 0x05, 0x06, 0x07})};
        return {reply::ack(3), reply::completion(3)};
    });
    CameraCtrl::tagCamPanTiltLimitParam limit;
    limit.clear = 0;
    limit.corner = 1; // up-right as the operator sees it
    CameraDevicesController devices;
    devices.setCommandSink([this](HardwareControlCommand* c) { drive->AddCameraCommand(c); });
    ASSERT_TRUE(devices.setPanTiltLimit(3, true, true, limit));
    EXPECT_GT(ticksUntilIdle(), 0);
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], (Bytes{0x83, 0x09, 0x06, 0x12, 0xFF}));
    // pan 0x100000 - 0x01234 = 0xFEDCC, tilt 0x10000 - 0x0567 = 0xFA99, corner down-left (00).
    EXPECT_EQ(sent()[1], (Bytes{0x83, 0x01, 0x06, 0x07, 0x00, 0x00, 0x0F, 0x0E, 0x0D, 0x0C, 0x0C, 0x0F, 0x0A,
                                0x09, 0x09, 0xFF}));
    EXPECT_EQ(logged("LimitSet: DownLeft Pan=FEDCC, Tilt=FA99"), 1);
    EXPECT_EQ(queue.getCount(), 0);
    EXPECT_TRUE(receiver.reports.empty());
}

TEST_F(CameraDriveTest, LimitClearOnAnOtherCameraKeepsTheCorner) {
    answerEverything();
    add(T::PanTiltLimit, {2, 0, 0, 0, 0, 1, 1, 1});
    EXPECT_GT(ticksUntilIdle(), 0);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], (Bytes{0x82, 0x01, 0x06, 0x07, 0x01, 0x01, 0x07, 0x0F, 0x0F, 0x0F, 0x07, 0x0F, 0x0F,
                                0x0F, 0xFF}));
}

// ---- auto-tracking

CameraAutoTrackCommand startRequest(int camera, bool trackingOn, bool startFlag) {
    CameraAutoTrackCommand c;
    c.kind = 1;
    c.u.start.camera = camera;
    c.u.start.isKMR = true;
    c.u.start.isTrackingOn = trackingOn;
    c.u.start.value1 = 11;
    c.u.start.value2 = 22;
    c.u.start.startFlag = startFlag;
    return c;
}
CameraAutoTrackCommand engineRequest(int request, int a, int b) {
    CameraAutoTrackCommand c;
    c.kind = 3;
    c.u.engine.request = request;
    c.u.engine.panPosition = a;
    c.u.engine.tiltPosition = b;
    c.u.engine.speed = 5;
    c.u.engine.panSpeed = a;
    c.u.engine.tiltSpeed = b;
    return c;
}
std::vector<int> ids(const std::vector<tagCameraAutoTrackNotify>& notices) {
    std::vector<int> out;
    for (const auto& n : notices)
        out.push_back(n.id);
    return out;
}

TEST_F(CameraDriveTest, AutoTrackingRunsFromStartNotifyToStopNotify) {
    card.setCameraScript([](const Bytes& b) -> std::vector<Bytes> {
        if (isInquiry(b))
            return {reply::answer(2, {0x00, 0x01, 0x02, 0x03})};
        return {reply::ack(2), reply::completion(2)};
    });
    drive->SetAutoTrackCommand(startRequest(2, false, true));
    bool relativeGiven = false, stoppedGiven = false;
    int t = 0;
    for (; t < 200; ++t) {
        tick();
        if (stateName() == "WaitRelativeCmd" && !relativeGiven) {
            drive->SetAutoTrackCommand(engineRequest(1, 0x100, 0x200));
            relativeGiven = true;
        }
        if (stateName() == "WaitEngineStop" && !stoppedGiven) {
            CameraAutoTrackCommand stopped;
            stopped.kind = 4;
            drive->SetAutoTrackCommand(stopped);
            stoppedGiven = true;
        }
        if (driveName() == "Nop")
            break;
    }
    ASSERT_LT(t, 200);
    EXPECT_EQ(ids(receiver.notices), (std::vector<int>{1, 5, 3, 6, 4, 2}));
    EXPECT_EQ(receiver.notices[1].values[0], 2);
    EXPECT_EQ(receiver.notices[1].values[1], 0x0123);
    EXPECT_EQ(receiver.notices[2].values[0], 11);
    EXPECT_EQ(receiver.notices[2].values[1], 22);
    EXPECT_EQ(receiver.notices[2].values[2], 1);
    const auto s = sent();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], (Bytes{0x82, 0x09, 0x04, 0x47, 0xFF}));
    EXPECT_EQ(s[1][3], 0x01) << "stand-by stop drive";
    EXPECT_EQ(s[2][3], 0x03) << "relative move";
    EXPECT_EQ(s[3][3], 0x01) << "stop drive";
    EXPECT_EQ(logged("AutoTrack Error"), 0);
    EXPECT_FALSE(drive->manager().AutoTrack_IsStartRequested());
}

TEST_F(CameraDriveTest, TallyIsSentWhileTrackingAndAnyOtherCommandEndsTrackingFirst) {
    card.setCameraScript([](const Bytes& b) -> std::vector<Bytes> {
        if (isInquiry(b))
            return {reply::answer(addressOf(b), {0x00, 0x00, 0x00, 0x01})};
        return {reply::ack(addressOf(b)), reply::completion(addressOf(b))};
    });
    drive->SetAutoTrackCommand(startRequest(4, true, true));
    tick(3);
    EXPECT_EQ(stateName(), "Drive") << "tracking already on: straight to the drive";
    drive->SetAutoTrackCommand(engineRequest(2, 3, -2));
    tick(3);
    const Bytes tally = {0x84, 0x01, 0x7E, 0x01, 0x0A, 0x00, 0x02, 0xFF};
    add(T::Tally, tally);
    for (int i = 0; i < 10 && queue.getCount() > 0; ++i)
        tick();
    EXPECT_EQ(driveName(), "AutoTrack");
    EXPECT_EQ(queue.getCount(), 0);
    tick(3);
    EXPECT_EQ(stateName(), "Drive");
    add(T::ZoomLevel, {0x84, 0x01, 0x04, 0x07, 0x37, 0xFF});
    for (int i = 0; i < 200 && driveName() == "AutoTrack"; ++i)
        tick();
    EXPECT_EQ(ids(receiver.notices), (std::vector<int>{1, 5, 3, 4, 2}));
    const size_t beforeZoom = sent().size();
    ASSERT_GT(ticksUntilIdle(), 0);
    const auto s = sent();
    ASSERT_EQ(s.size(), beforeZoom + 1);
    EXPECT_EQ(s.back(), (Bytes{0x84, 0x01, 0x04, 0x07, 0x37, 0xFF}))
        << "dispatched only after tracking ended";
    EXPECT_NE(std::find(s.begin(), s.end(), tally), s.end());
    // The continuous drive asked by the engine: pan speed 3 right, tilt speed 2 down.
    bool driveSeen = false;
    for (const auto& b : s)
        driveSeen |= b.size() > 4 && b[3] == 0x01 && b[4] == 3 && b[5] == 2;
    EXPECT_TRUE(driveSeen);
    EXPECT_LT(std::find(s.begin(), s.end(), tally) - s.begin(), static_cast<long>(beforeZoom));
}

TEST_F(CameraDriveTest, UnansweredZoomInquiryEndsTrackingWithStopNotify) {
    card.setCameraScript([](const Bytes&) { return std::vector<Bytes>{}; });
    drive->SetAutoTrackCommand(startRequest(2, false, true));
    EXPECT_EQ(ticksUntilIdle(), 61);
    EXPECT_EQ(ids(receiver.notices), (std::vector<int>{1, 2}));
    EXPECT_EQ(logged("AutoTrack Error: Line=180, Param=6"), 1);
}

} // namespace
