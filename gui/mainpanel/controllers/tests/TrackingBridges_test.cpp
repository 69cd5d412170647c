// The camera notice adapter and the tracking bridges against the fake tracking library: the
// fourteen tracking properties with their exact sizes, the touch conversion of the NEXT view, and the
// library's output reaching the relay.
#include "TrackingTestSupport.h"

#include <mainpaneltest/NextTestSupport.h>

#include <mainpanelcontrollers/MainCameraControllerNotify.h>
#include <mainpanelcontrollers/UIEventBridges.h>

#include <payload/CameraCtrlPropId.h>

#include <QSignalSpy>

#include <cstring>

namespace {

using ctltest::FakeTrackingLibrary;
using ctltest::LibCall;

class TrackingBridges : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // Both bridges are fetched before the clear, so that calls recorded while they come up
        // don't count in a test's journal.
        UIEventToATE::GetInstance();
        UIEventToCamera::GetInstance();
        FakeTrackingLibrary::get().clear();
        notify = MainCameraControllerNotify::getInstance();
    }
    void TearDown() override {
        MainCameraControllerNotify::clearInstance();
        ControllerTest::TearDown();
    }
    // The length word follows the byte count here, so a test that wants the two to disagree has to
    // overwrite length afterwards.
    static CameraCtrl::tagCamProp prop(int code, std::string bytes) {
        CameraCtrl::tagCamProp p;
        p.clientID = 3;
        p.propertyCode = code;
        p.length = static_cast<int>(bytes.size());
        p.data = std::move(bytes);
        return p;
    }
    // Gives the byte values 1 to n, so a shifted, swapped or dropped byte shows up in the
    // comparison. The sizes used here stay at 44 or below, well within a char.
    static std::string counting(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s.push_back(static_cast<char>(i + 1));
        return s;
    }
    // The text the fake library records for a structure filled from counting(n): listed(3) is "1 2
    // 3", matching the bytes 1, 2, 3.
    static std::string listed(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += (i ? " " : "") + std::to_string(i + 1);
        return s;
    }
    MainCameraControllerNotify* notify = nullptr;
};

// The values before the first notice depend on a fresh adapter, which is why TearDown clears the
// instance after each test.
TEST_F(TrackingBridges, NoticeRecordsStartEmptyAndFollowTheirNotices) {
    auto c = notify->getCamConnectionStatus();
    EXPECT_EQ(c.clientID, -1);
    EXPECT_EQ(c.camID, -1);
    EXPECT_EQ(c.isDisconnected, 0);
    auto i = notify->getCamInitStatus();
    EXPECT_EQ(i.clientID, -1);
    EXPECT_EQ(i.camID, -1);
    EXPECT_FALSE(i.isAllDone);
    EXPECT_EQ(i.isInitResult, 0);
    EXPECT_EQ(i.isNotReady, 0);

    QSignalSpy init(notify, SIGNAL(signalCamInitStatusNotify()));
    QSignalSpy conn(notify, SIGNAL(signalCamConnectStatusNotify()));
    // The SIGNAL lookup compares signatures as text, so the parameter type has to be spelled as in
    // the signal's declaration.
    QSignalSpy id(notify, SIGNAL(signalSendClientID(int32_t)));
    notify->CamInitStatusNotify({0, 4, true, 1, 0});
    notify->CamConnectionNotify({0, 4, 1});
    notify->getClientID(12);
    EXPECT_EQ(init.count(), 1);
    EXPECT_EQ(conn.count(), 1);
    ASSERT_EQ(id.count(), 1);
    EXPECT_EQ(id.at(0).at(0).toInt(), 12);
    EXPECT_EQ(notify->getCamInitStatus().camID, 4);
    EXPECT_TRUE(notify->getCamInitStatus().isAllDone);
    EXPECT_EQ(notify->getCamInitStatus().isInitResult, 1);
    EXPECT_EQ(notify->getCamConnectionStatus().isDisconnected, 1);
}

// One property, the exact size of its value and the single library call it must lead to.
struct PropCase {
    int code;
    size_t size; // 0: a property without value
    LibCall expected;
};

TEST_F(TrackingBridges, EachTrackingPropertyReachesTheLibraryOnlyWithItsExactSize) {
    // The value holds three floats, 12 bytes, but only the first two reach setStart, which is why
    // the expected text is "1.5,-2".
    float start[3] = {1.5f, -2.0f, 0.0f};
    std::string startBytes(reinterpret_cast<const char*>(start), 12);
    int32_t three = 3;
    std::string threeBytes(reinterpret_cast<const char*>(&three), 4);
    // Structures are expected byte for byte through listed(), while the four-byte enumerations
    // carry the integer 3 and are recorded as a number. The two start and stop notices are not in
    // this table, since they end in a signal and not in a library call.
    const std::vector<PropCase> table = {
        {CameraCtrl::S_ATE_AT_INIT_PARAM, 44, {"setInitParameter", listed(44)}},
        {CameraCtrl::S_ATE_AT_START, 12, {"setStart", "1.5,-2"}},
        {CameraCtrl::ATE_AT_STOP, 0, {"setStop", ""}},
        {CameraCtrl::E_ATE_AT_INPUT_ID, 4, {"setInputId", "3"}},
        {CameraCtrl::E_ATE_AT_TRACKING_MODE, 4, {"setTrackingMode", "3"}},
        {CameraCtrl::S_ATE_AT_SETTING_PARAM, 16, {"setSettingParameter", listed(16)}},
        {CameraCtrl::S_ATE_AT_RUN_PARAM, 44, {"setRunParameter", listed(44)}},
        {CameraCtrl::S_ATE_CC_SETTING_PARAM, 32, {"cc.setSettingParameter", listed(32)}},
        {CameraCtrl::S_ATE_CC_RUN_PARAM, 20, {"cc.setRunParameter", listed(20)}},
        {CameraCtrl::E_ATE_CC_CAM_TYPE, 4, {"cc.setCameraType", "3"}},
        {CameraCtrl::S_ATE_CC_RECEIVE_PARAM, 4, {"cc.setReceiveParameter", listed(4)}},
        {CameraCtrl::ATE_CC_REACHED, 0, {"cc.setIsReached", "1"}},
    };
    auto& lib = FakeTrackingLibrary::get();
    for (const PropCase& c : table) {
        SCOPED_TRACE(c.code);
        // The payload has to match how the expected text was made: real floats for the start
        // point, an int32 for the three enumerations and counting bytes for the rest.
        std::string right =
            c.code == CameraCtrl::S_ATE_AT_START ? startBytes
            : (c.code == CameraCtrl::E_ATE_AT_INPUT_ID || c.code == CameraCtrl::E_ATE_AT_TRACKING_MODE ||
               c.code == CameraCtrl::E_ATE_CC_CAM_TYPE)
                ? threeBytes
                : counting(c.size);
        lib.clear();
        notify->CamAutoTrackNotify(prop(c.code, right));
        EXPECT_EQ(lib.calls(), std::vector<LibCall>{c.expected});
        // A property without value has no wrong size to try. With size 0, the size - 1 below would
        // wrap round and substr would return the same valid empty value.
        if (c.size == 0)
            continue;
        // One byte short, one byte over, no value at all, and a length word that does not match the
        // bytes: each does nothing.
        lib.clear();
        notify->CamAutoTrackNotify(prop(c.code, right.substr(0, c.size - 1)));
        notify->CamAutoTrackNotify(prop(c.code, right + "x"));
        notify->CamAutoTrackNotify(prop(c.code, ""));
        // For a 44-byte property this sends 43 bytes with a length word of 44, so a check of the
        // length word alone would let it through.
        auto lying = prop(c.code, right.substr(0, c.size - 1));
        lying.length = static_cast<int>(c.size);
        notify->CamAutoTrackNotify(lying);
        // The streamed front() is evaluated only when the expectation fails, that is, when there
        // is at least one call.
        EXPECT_TRUE(lib.calls().empty()) << lib.calls().front();
    }
    // The start point with 8 bytes is refused.
    lib.clear();
    // Eight bytes would hold the x and y that setStart takes, yet the whole 12-byte value is
    // required.
    notify->CamAutoTrackNotify(prop(CameraCtrl::S_ATE_AT_START, startBytes.substr(0, 8)));
    EXPECT_TRUE(lib.calls().empty());
}

TEST_F(TrackingBridges, TrackingNoticesBecomeTheRunSignalAndOtherIdsAreIgnored) {
    QSignalSpy run(notify, SIGNAL(signalAutoTrackingRun(bool)));
    notify->CamAutoTrackNotify(prop(CameraCtrl::AT_NOTIFY_START, ""));
    notify->CamAutoTrackNotify(prop(CameraCtrl::AT_NOTIFY_STOP, ""));
    ASSERT_EQ(run.count(), 2);
    EXPECT_TRUE(run.at(0).at(0).toBool());
    EXPECT_FALSE(run.at(1).at(0).toBool());
    // The payload is 12 bytes, the size the start property accepts, so these are turned away by
    // their id and not by their size.
    for (int code : {0, int(CameraCtrl::S_AT_START), int(CameraCtrl::ATE_NOTIFY_CAMERA_CMD), 0x20010007})
        notify->CamAutoTrackNotify(prop(code, counting(12)));
    EXPECT_TRUE(FakeTrackingLibrary::get().calls().empty());
    EXPECT_EQ(run.count(), 2);
}

// The corners show the mapping: 746 pixels across span -16 to 16 and 420 down span 9 to -9, so y
// is flipped. That is 746 / 32 = 23.3125 pixels per unit across and 420 / 18 = 23.33 down, with
// (373, 210) landing on the origin.
TEST_F(TrackingBridges, TouchesOnTheNextViewConvertToTheTrackerGrid) {
    struct Case {
        int px, py;
        float x, y;
    };
    auto& lib = FakeTrackingLibrary::get();
    for (const Case& c :
         std::vector<Case>{{0, 0, -16, 9}, {746, 420, 16, -9}, {373, 210, 0, 0}, {0, 420, -16, -9}}) {
        // 99 lies outside the grid and ok starts false, so an output the conversion leaves
        // unwritten fails the checks.
        float x = 99, y = 99;
        bool ok = false;
        lib.clear();
        lib.startPossible = true;
        EXPECT_TRUE(UIEventToATE::GetInstance().convertVidodPoint(x, y, c.px, c.py, ok));
        EXPECT_FLOAT_EQ(x, c.x) << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(y, c.y) << c.px << "," << c.py;
        EXPECT_TRUE(ok);
        ASSERT_EQ(lib.calls().size(), 1u);
        EXPECT_EQ(lib.calls()[0].name, "checkStartPosition");
    }
    float x, y;
    // Starts true so that the refusal has to be written by the call.
    bool ok = true;
    lib.startPossible = false;
    UIEventToATE::GetInstance().convertVidodPoint(x, y, 10, 10, ok);
    EXPECT_FALSE(ok);
    // The fake library is one object for the whole program and clear() doesn't reset this flag, so
    // it is put back for the tests that follow.
    lib.startPossible = true;
}

// The callbacks arrive on the fake library's emitting thread, hence the lock. The test reads the
// vectors without it, but only after join() has ended that thread.
class RecordingRelay : public ITrackingRelay {
public:
    void sendCameraCommand(const CameraControl::CameraSendParameter& c) override {
        std::lock_guard<std::mutex> g(lock);
        commands.push_back(c.drive_pan_speed);
    }
    void sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus& s) override {
        std::lock_guard<std::mutex> g(lock);
        statuses.push_back(s);
    }
    std::mutex lock;
    std::vector<int> commands;
    std::vector<int> statuses;
};

TEST_F(TrackingBridges, TheLibrarysOutputGoesToTheRelayBothCallbacksRegistered) {
    auto& lib = FakeTrackingLibrary::get();
    // Nothing in the test registers the callbacks; they must already be in place once the bridges
    // exist. Commands and replies share one function, while statuses have their own.
    ASSERT_NE(lib.viscaCallback, nullptr);
    EXPECT_EQ(lib.viscaCallback, lib.replyCallback);
    ASSERT_NE(lib.statusCallback, nullptr);
    RecordingRelay relay;
    ITrackingRelay::setCurrent(&relay);
    // Five commands at 1000 per second are one millisecond apart. The pan speed carries the
    // running number, so the list 1 to 5 proves both order and completeness.
    lib.emitCommands(5, 1000);
    lib.join();
    lib.emitStatuses({PtzTracker::AUTO_TRACKING_STATUS_RUNNING, PtzTracker::AUTO_TRACKING_STATUS_READY});
    lib.join();
    // The relay is a local object, so it is withdrawn before it goes out of scope; this also sets
    // up the case without a relay.
    ITrackingRelay::setCurrent(nullptr);
    EXPECT_EQ(relay.commands, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(relay.statuses, (std::vector<int>{2, 0}));
    // Without a relay the output is dropped.
    lib.emitCommands(2, 1000);
    lib.join();
    EXPECT_EQ(relay.commands.size(), 5u);
}

// The journal is shared by both fakes, so it also proves the order across the two bridges. The
// "cc." prefix tells the camera's shutdown from the tracker's.
TEST_F(TrackingBridges, BridgeOperationsForwardToTheLibrary) {
    auto& lib = FakeTrackingLibrary::get();
    UIEventToATE::GetInstance().initialize();
    UIEventToATE::GetInstance().finalize();
    UIEventToCamera::GetInstance().initialize();
    UIEventToCamera::GetInstance().finalize();
    EXPECT_EQ(lib.calls(),
              (std::vector<LibCall>{
                  {"initSetOffThread", ""}, {"shutdown", ""}, {"init", ""}, {"cc.shutdown", ""}}));
}

// A touch on the NEXT view with a video input of port 0 to 5 on NEXT: the bridge converts the point
// (and asks the tracker whether it can start there) and the input controller asks the back-end for the
// start; another port, or no sub panel, asks nothing.
class NextTouch : public nexttest::NextTest {
protected:
    void SetUp() override {
        NextTest::SetUp();
        UIEventToATE::GetInstance();
        // Input ids are 1010 plus the port, so the input without a port is 1009 and port 8 is
        // 1018.
        for (int port : {-1, 0, 2, 5, 6, 8})
            inputs.add(1010 + port, port);
    }
    void putOnNext(int input) {
        SceneCommonDefine::tagSceneItem scene;
        scene.iSceneID = 3;
        scene.iInput = input;
        next->setCurrentSceneItem(&scene);
    }
};

TEST_F(NextTouch, ATouchOnAVideoPortAsksTheBackEndToStartTrackingAtTheTrackersPoint) {
    struct Case {
        const char* name;
        int port, px, py;
        bool possible;
        bool asked;
        float x, y;
    };
    // For the point (100, 50), x is (100 - 373) / 23.3125, about -11.71, and y is (210 - 50) /
    // 23.33, about 6.86. The last three cases set possible to true, so a missing request there can
    // only come from the port.
    const Case cases[] = {
        {"top left of port 0", 0, 0, 0, true, true, -16.0f, 9.0f},
        {"off centre on port 2", 2, 100, 50, true, true, -273.0f / 23.3125f, 160.0f / (420 / 18.0f)},
        {"bottom right of port 5, where it cannot start", 5, 746, 420, false, true, 16.0f, -9.0f},
        {"port 6", 6, 10, 10, true, false, 0, 0},
        {"the media player", 8, 10, 10, true, false, 0, 0},
        {"an input without port", -1, 10, 10, true, false, 0, 0},
    };
    auto& lib = ctltest::FakeTrackingLibrary::get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putOnNext(1010 + c.port);
        inputs.trackingStarts.clear();
        lib.clear();
        lib.startPossible = c.possible;
        next->sendAutoTrackingMousePressEvent(c.px, c.py);
        // For a refused port even the tracker's position check must not happen, so the library
        // journal has to stay empty too.
        if (!c.asked) {
            EXPECT_TRUE(inputs.trackingStarts.empty());
            EXPECT_TRUE(lib.calls().empty());
            continue;
        }
        ASSERT_EQ(inputs.trackingStarts.size(), 1u);
        EXPECT_FLOAT_EQ(inputs.trackingStarts[0].x, c.x);
        EXPECT_FLOAT_EQ(inputs.trackingStarts[0].y, c.y);
        // A point where the tracker can't start is still sent to the back-end, marked as not
        // valid, as in the port 5 case.
        EXPECT_EQ(inputs.trackingStarts[0].valid, c.possible);
        // Only the back-end's returned point starts the tracker.
        ASSERT_EQ(lib.calls().size(), 1u);
        EXPECT_EQ(lib.calls()[0].name, "checkStartPosition");
    }
    lib.startPossible = true;
    // Input 1012 is port 2, which was accepted above, so only the removed sub panel controller can
    // explain that nothing is asked.
    putOnNext(1012);
    next->setISubPanelController(nullptr);
    inputs.trackingStarts.clear();
    next->sendAutoTrackingMousePressEvent(10, 10);
    EXPECT_TRUE(inputs.trackingStarts.empty());
}

} // namespace
