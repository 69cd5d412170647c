// The camera controller in process, over a stub of the camera service that keeps every call: the
// sending rule, the bytes of each property, the drive, limit and preset rules, the setting record and
// the registration flags.
#include "CameraTestSupport.h"

#include <subpanelcamera/SubCameraController.h>

#include <ptc/PTC.h>
#include <ptc_catalogue.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

namespace {

// Drives a real SubCameraController against a stub service and checks what reaches that service,
// what the controller's own copy holds and which signals it emits. The controller gets the stub
// through a factory, and each stub method appends one Call to a vector that the test owns, so the
// vector's order is the order of sending. Traffic the other way is played by the test, which calls
// the controller's notify methods directly. Most tests clear the vector after the set-up so that
// they compare only what the tested step sent. The relay tests use static sources in the
// controller, which must be reset before their receiver goes away.
struct Call {
    Call(std::string n, int c = 0, int v = 0, int p = 0, std::string b = std::string())
        : name(std::move(n)), clientId(c), value(v), prop(p), bytes(std::move(b)) {}
    std::string name;
    int clientId;
    int value;
    int prop;
    std::string bytes;
};

// Answers nothing and emits nothing: it only writes down what the controller asked for, so a test
// sees effects of replies only when it calls the controller's callbacks itself.
class StubService : public ICameraController {
public:
    // The vector is borrowed and must outlive the stub, which may still be called while the
    // controller is being destroyed.
    explicit StubService(std::vector<Call>* calls) : mCalls(calls) {}
    // The client ID goes to clientId and the camera ID to value, so a test can tell the two apart.
    void setCamID(CameraCtrl::tagLACamID c) override { mCalls->push_back({"setCamID", c.clientID, c.camID}); }
    void setCamProp(CameraCtrl::tagCamProp p) override {
        // Checked on every property sent in any test: the declared length has to equal the number
        // of bytes carried, so 0 for an empty command and 16 for a drive.
        EXPECT_EQ(p.length, static_cast<int>(p.data.size()));
        mCalls->push_back({"setCamProp", p.clientID, 0, p.propertyCode, p.data});
    }
    void getCurrentCamera(int id) override { mCalls->push_back({"getCurrentCamera", id}); }
    void registerCallBack(ICameraControllerCallBack*) override { mCalls->push_back({"registerCallBack"}); }
    void registerNotify(tagCameraNotify r) override { mCalls->push_back({"registerNotify", r.clientId}); }
    void unregisterCallBack(int id) override { mCalls->push_back({"unregisterCallBack", id}); }
    void unregisterNotify(int id) override { mCalls->push_back({"unregisterNotify", id}); }

private:
    std::vector<Call>* mCalls;
};

class StubFactory : public PTC::IInstanceFactory {
public:
    explicit StubFactory(std::vector<Call>* calls) : mCalls(calls) {}
    bool initialize() override { return true; }
    // The cast to ICameraController comes before the conversion to void*, so the address stored is
    // that of the interface the caller will cast back to. Any other ID yields null.
    void createInstance(long id, void** out) override {
        *out = id == PtcCatalogue::ICameraController_ID
                   ? static_cast<ICameraController*>(new StubService(mCalls))
                   : nullptr;
    }

private:
    std::vector<Call>* mCalls;
};

// Builds the string byte by byte because values may be zero: a plain literal such as "\1\0" passed
// as a C string would end at its first zero. Values above 127, such as 0xF8, keep their bit
// pattern in the cast.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b)
        s.push_back(static_cast<char>(v));
    return s;
}

// Makes a full setting record for one camera, with values chosen to differ from what the
// controller holds at first, such as gains 40 and 240 against 155 and 210, so that an ignored
// record can be told from an applied one.
CameraCtrl::tagCameraSettingInfo record(int cameraId) {
    CameraCtrl::tagCameraSettingInfo info;
    CameraCtrl::tagCameraSetting& s = info.data;
    // Clears the whole structure first, so fields not set below are zero and not leftover memory.
    std::memset(&s, 0, sizeof s);
    s.iID = cameraId;
    s.camera.bIsBackLightOn = true;
    s.camera.bIsFocusAuto = false;
    s.camera.bIsIrisAuto = false;
    s.camera.bIsAWBOn = true;
    s.camera.bIsPanReverse = true;
    s.camera.bIsTiltReverse = true;
    s.camera.eWBMode = CameraCtrl::WB_MANUAL;
    s.camera.iBGainLevel = 40;
    s.camera.iRGainLevel = 240;
    s.autoTrack.ePresetId = CameraCtrl::PRESET_ID_2;
    s.autoTrack.eAspectRatioId = static_cast<CameraCtrl::AspectRatioId>(2);
    s.autoTrack.iSize = 33;
    s.autoTrack.iSpeed = 222;
    s.autoTrack.ePositionOffsetId = static_cast<CameraCtrl::PositionOffsetId>(2);
    s.autoTrack.bIsStabilize = true;
    // This length counts as whole; the record test lowers it to 47 to get a record that is
    // ignored.
    info.length = 48;
    return info;
}

class CameraControllerTest : public camtest::CameraTest {
protected:
    // Declared before the factory and the controller, so it is destroyed after them: the
    // controller's destructor still makes unregister calls that are written here.
    std::vector<Call> calls;
    StubFactory factory{&calls};
    SubCameraController controller;

    // Connects the stub and hands in a client ID; getClientID takes the ID as an argument and
    // returns nothing used here. With -1 the ID step is left out, which leaves the controller in
    // its state before registration. The calls made by the set-up itself are dropped.
    void bind(int clientId = 7) {
        controller.setSubPanelFactory(&factory);
        if (clientId != -1)
            controller.getClientID(clientId);
        calls.clear();
    }
    // Picks the property calls out of the record in their order, as a fresh copy, so a result
    // taken before a later step does not grow with it.
    std::vector<Call> props() const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == "setCamProp")
                out.push_back(c);
        return out;
    }
};

// Without a client ID the setters still change the values the getters return, but no property goes
// out. Once an ID is there, sending starts and carries that ID.
TEST_F(CameraControllerTest, BeforeTheClientIdOnlyTheCopyChanges) {
    bind(-1);
    controller.setBackLightOn(true);
    controller.setZoomValue(3);
    controller.setTrackingSize(60);
    EXPECT_TRUE(controller.getBackLightOn());
    EXPECT_EQ(controller.getTrackingSize(), 60);
    EXPECT_TRUE(props().empty());
    controller.getClientID(7);
    // Drops whatever the arrival of the ID caused, so the next check covers the new setter call
    // alone.
    calls.clear();
    // Back light is already on in the copy, yet this call is expected to send: plain setters send
    // each time, unlike the drive setters, which skip a repeated value.
    controller.setBackLightOn(true);
    ASSERT_EQ(props().size(), 1u);
    EXPECT_EQ(props()[0].clientId, 7);
    EXPECT_EQ(props()[0].prop, CameraCtrl::B_CAM_IS_BACKLIGHT_ON);
    EXPECT_EQ(props()[0].bytes, bytes({1}));
}

// Runs through the setters one by one and expects exactly one property from each, with its code
// and its exact bytes.
TEST_F(CameraControllerTest, EachOperationSendsItsPropertyAndBytes) {
    bind();
    // One row: a label for failure messages, the setter to run, and the property code and bytes it
    // must send.
    struct Case {
        const char* what;
        std::function<void()> call;
        int prop;
        std::string value;
    };
    SubCameraController& c = controller;
    // Commands carry no bytes, flags one byte, and numbers and enums four bytes with the lowest
    // first. Size 300 is 0x12C and so goes out as 2C 01 00 00; zoom -8 is FFFFFFF8 in two's
    // complement and goes out as F8 FF FF FF.
    const std::vector<Case> cases = {
        {"pan reset", [&] { c.setPanReset(); }, CameraCtrl::CAM_RESET_PAN_TILT, ""},
        {"camera reset", [&] { c.setCameraReset(); }, CameraCtrl::CAM_RESET_CAMERA, ""},
        {"tracking stop", [&] { c.reqTrackingStop(); }, CameraCtrl::AT_STOP, ""},
        {"zoom -8", [&] { c.setZoomValue(-8); }, CameraCtrl::I_CAM_ZOOM_LEVEL,
         bytes({0xF8, 0xFF, 0xFF, 0xFF})},
        {"focus 8", [&] { c.setFocusValue(8); }, CameraCtrl::I_CAM_FOCUS_LEVEL, bytes({8, 0, 0, 0})},
        {"iris 2", [&] { c.setIrisValue(2); }, CameraCtrl::I_CAM_IRIS_LEVEL, bytes({2, 0, 0, 0})},
        {"focus auto off", [&] { c.setFocusAuto(false); }, CameraCtrl::B_CAM_IS_FOCUS_AUTO, bytes({0})},
        {"iris auto on", [&] { c.setIrisAuto(true); }, CameraCtrl::B_CAM_IS_IRIS_AUTO, bytes({1})},
        {"awb", [&] { c.setAWBStatus(true); }, CameraCtrl::B_CAM_IS_AWB_ON, bytes({1})},
        {"tracking enable", [&] { c.setTrackingEnable(true); }, CameraCtrl::B_AT_ENABLE, bytes({1})},
        {"tracking type", [&] { c.setTrackingType(true); }, CameraCtrl::B_AT_IS_TRACKING, bytes({1})},
        {"disable others", [&] { c.setDisableOthers(true); }, CameraCtrl::B_AT_IS_DISABLE_OTHERS, bytes({1})},
        {"tracking status", [&] { c.setTrackingStatus(false); }, CameraCtrl::B_AT_IS_TRACKING_STATUS,
         bytes({0})},
        {"aspect", [&] { c.setTrackingAspectRatio(true); }, CameraCtrl::E_AT_ASPECT_RATIO,
         bytes({1, 0, 0, 0})},
        {"size 300", [&] { c.setTrackingSize(300); }, CameraCtrl::I_AT_SIZE, bytes({0x2C, 1, 0, 0})},
        {"speed", [&] { c.setTrackingSpeed(140); }, CameraCtrl::I_AT_SPEED, bytes({140, 0, 0, 0})},
        {"offset", [&] { c.setTrackingPositionOffset(2); }, CameraCtrl::E_AT_POSITION_OFFSET,
         bytes({2, 0, 0, 0})},
        {"stabilize", [&] { c.setTrackingStabilize(true); }, CameraCtrl::B_AT_IS_STABILIZE, bytes({1})},
        {"pan reverse", [&] { c.setPanReverseOn(true); }, CameraCtrl::B_CAM_IS_PAN_REVERSE, bytes({1})},
        {"tilt reverse", [&] { c.setTiltReverseOn(false); }, CameraCtrl::B_CAM_IS_TILT_REVERSE, bytes({0})},
        {"b gain", [&] { c.setBGainValue(255); }, CameraCtrl::I_CAM_BGAIN_LEVEL, bytes({255, 0, 0, 0})},
        {"r gain", [&] { c.setRGainValue(0); }, CameraCtrl::I_CAM_RGAIN_LEVEL, bytes({0, 0, 0, 0})},
        {"white balance", [&] { c.setWhiteBalance(CameraCtrl::WB_ONEPUSH); }, CameraCtrl::E_CAM_WB_MODE,
         bytes({4, 0, 0, 0})},
    };
    for (const Case& k : cases) {
        calls.clear();
        k.call();
        // Stops at a wrong count, because props()[0] on an empty list would read past its end.
        ASSERT_EQ(props().size(), 1u) << k.what;
        EXPECT_EQ(props()[0].prop, k.prop) << k.what;
        EXPECT_EQ(props()[0].bytes, k.value) << k.what;
    }
    // The rows above ran on one controller, so its copy must now hold the values they set last.
    EXPECT_TRUE(c.getPanReverseOn());
    EXPECT_EQ(c.getBGainValue(), 255);
    EXPECT_EQ(c.getWhiteBalance(), CameraCtrl::WB_ONEPUSH);
}

// A drive property carries the whole state of both axes, as four numbers of four bytes: pan
// direction, pan speed, tilt direction, tilt speed. It goes out only when one of them changes.
TEST_F(CameraControllerTest, DrivesSendOnlyChangesInPanSpeedTiltSpeedOrder) {
    bind();
    controller.setPanMoveSpeed(CameraCtrl::SPEED_LEVEL_2);
    // The same speed again adds no call, so the count below stays at one.
    controller.setPanMoveSpeed(CameraCtrl::SPEED_LEVEL_2);
    ASSERT_EQ(props().size(), 1u);
    EXPECT_EQ(props()[0].prop, CameraCtrl::S_CAM_PAN_AND_TILT);
    EXPECT_EQ(props()[0].bytes.size(), 16u);
    calls.clear();
    controller.setPanMoveOrientation(CameraCtrl::MOVE_RIGHT);
    controller.setPanMoveSpeed(CameraCtrl::SPEED_LEVEL_5);
    controller.setTiltMoveOrientation(CameraCtrl::MOVE_UP);
    controller.setTiltMoveSpeed(CameraCtrl::SPEED_LEVEL_7);
    // Four setters, each with a new value, give four sends. Only the last has every part in place:
    // right is 3, speed 5, up is 1, speed 7, hence 3, 5, 1, 7 as four-byte numbers.
    ASSERT_EQ(props().size(), 4u);
    EXPECT_EQ(props()[3].bytes, bytes({3, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
}

// The bytes depend on which of the four limits is named and the flag is kept only in the copy, so
// this test follows bytes and getter separately.
TEST_F(CameraControllerTest, LimitBytesComeFromTheIndexAlone) {
    bind();
    // Indexed by limit: the first byte is 1 for limits 0 and 1, the second is 1 for limits 0 and
    // 2. Limit 1 therefore gives 1, 0 and limit 3 gives 0, 0.
    const std::string expected[4] = {bytes({1, 1}), bytes({1, 0}), bytes({0, 1}), bytes({0, 0})};
    for (int index : {-1, 0, 1, 2, 3, 4, 5}) {
        calls.clear();
        controller.setTrackingLimitSetting(index, true);
        // Indexes outside 0 to 3 must send nothing; the early continue also keeps them from
        // indexing expected[] out of range.
        if (index < 0 || index > 3) {
            EXPECT_TRUE(props().empty()) << index;
            continue;
        }
        ASSERT_EQ(props().size(), 1u) << index;
        EXPECT_EQ(props()[0].prop, CameraCtrl::S_CAM_PAN_TILT_LIMIT);
        EXPECT_EQ(props()[0].bytes, expected[index]) << index;
        EXPECT_TRUE(controller.getTrackingLimitSetting(index));
    }
    controller.setTrackingLimitSetting(2, false);
    EXPECT_FALSE(controller.getTrackingLimitSetting(2));
    // Limit 5 was set to true in the loop, so false here shows that an index out of range is
    // neither stored nor read.
    EXPECT_FALSE(controller.getTrackingLimitSetting(5));
}

// Choosing a preset sends the preset code alone, while size, speed, aspect, offset and stabilize
// change in the copy without a property of their own.
TEST_F(CameraControllerTest, PresetDefaultsFillTheCopyWithoutBeingSent) {
    bind();
    struct Row {
        int preset;
        bool aspect;
        int size, speed, offset;
        bool stabilize;
    };
    // The order matters: preset 4 follows preset 3, whose values are all set, so the zeros and
    // false expected for 4 prove that the old values were overwritten and not just left alone.
    // Values other than 0 to 3, here 4 and -1, give the same zeros with offset 1.
    const Row rows[] = {{1, false, 50, 160, 1, false},
                        {2, false, 64, 140, 1, false},
                        {3, true, 74, 150, 1, true},
                        {4, false, 0, 0, 1, false},
                        {-1, false, 0, 0, 1, false}};
    for (const Row& r : rows) {
        calls.clear();
        controller.setTrackingPresetStyle(r.preset);
        ASSERT_EQ(props().size(), 1u);
        EXPECT_EQ(props()[0].prop, CameraCtrl::E_AT_PRESET);
        EXPECT_EQ(controller.getTrackingPresetStyle(), r.preset);
        EXPECT_EQ(controller.getTrackingAspectRatio(), r.aspect) << r.preset;
        EXPECT_EQ(controller.getTrackingSize(), r.size) << r.preset;
        EXPECT_EQ(controller.getTrackingSpeed(), r.speed) << r.preset;
        EXPECT_EQ(controller.getTrackingPositionOffset(), r.offset) << r.preset;
        EXPECT_EQ(controller.getTrackingStabilize(), r.stabilize) << r.preset;
    }
    controller.setTrackingSize(90);
    // Preset 0 is the exception that keeps the other values: the size of 90 set just before must
    // survive it.
    controller.setTrackingPresetStyle(0);
    EXPECT_EQ(controller.getTrackingSize(), 90);
    EXPECT_EQ(controller.getTrackingPresetStyle(), 0);
}

// A record is applied only if it has its full length and names the chosen camera; both refusals
// are tried before the one that is accepted.
TEST_F(CameraControllerTest, SettingRecordOfTheCurrentCameraOnlyAndOnlyWhole) {
    bind();
    controller.setCameraID(3);
    QSignalSpy updates(&controller, &ISubCameraController::signalCameraDataUpdate);
    CameraCtrl::tagCameraSettingInfo shortRecord = record(3);
    // The camera matches here, so the length, one byte short, is the only reason for refusal.
    shortRecord.length = 47;
    controller.CamSettingNotify(shortRecord);
    // Another camera's notice (the back-end broadcasts every camera's gains) leaves the copy alone.
    controller.CamSettingNotify(record(5));
    EXPECT_EQ(updates.count(), 0);
    // Nothing in this test has set the gains, so 210 and 155 are the controller's starting values,
    // against 240 and 40 in the refused records.
    EXPECT_EQ(controller.getRGainValue(), 210);
    EXPECT_EQ(controller.getBGainValue(), 155);
    // The accepted record arrives through the other entry point, the reply to a query for the
    // current camera, and causes a single update signal for the whole record.
    controller.getCurrentCameraCallBack(record(3));
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(controller.getBackLightOn());
    EXPECT_FALSE(controller.getFocusAuto());
    EXPECT_FALSE(controller.getIrisAuto());
    EXPECT_TRUE(controller.getAWBOn());
    EXPECT_TRUE(controller.getPanReverseOn());
    EXPECT_TRUE(controller.getTiltReverseOn());
    EXPECT_EQ(controller.getWhiteBalance(), CameraCtrl::WB_MANUAL);
    EXPECT_EQ(controller.getBGainValue(), 40);
    EXPECT_EQ(controller.getRGainValue(), 240);
    EXPECT_EQ(controller.getTrackingPresetStyle(), 2);
    EXPECT_TRUE(controller.getTrackingAspectRatio());
    EXPECT_EQ(controller.getTrackingSize(), 33);
    EXPECT_EQ(controller.getTrackingSpeed(), 222);
    EXPECT_EQ(controller.getTrackingPositionOffset(), 2);
    EXPECT_TRUE(controller.getTrackingStabilize());
}

// Registering for notices needs both the success flag and a client ID. The flag comes first here,
// so the arrival of the ID is what completes the pair.
TEST_F(CameraControllerTest, NoticesRegisterOnceBothFlagsAreSet) {
    controller.setSubPanelFactory(&factory);
    ASSERT_EQ(calls.size(), 1u);
    // The callback is registered as soon as the factory is set; it does not wait for a client ID.
    EXPECT_EQ(calls[0].name, "registerCallBack");
    calls.clear();
    controller.setCameraRegisterNotifySuccess();
    EXPECT_TRUE(calls.empty());
    controller.getClientID(4);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "registerNotify");
    EXPECT_EQ(calls[0].clientId, 4);
    calls.clear();
    // The same ID a second time must not register again.
    controller.getClientID(4);
    EXPECT_TRUE(calls.empty());
    // A new success report does register again, although the ID is unchanged.
    controller.setCameraRegisterNotifySuccess();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "registerNotify");
}

// A camera can be chosen before the client ID is known; the controller then sends the choice with
// ID -1 and has to repeat it once the real ID arrives.
TEST_F(CameraControllerTest, CameraChosenBeforeTheClientIdIsChosenAgain) {
    controller.setSubPanelFactory(&factory);
    calls.clear();
    controller.setCameraID(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "setCamID");
    EXPECT_EQ(calls[0].clientId, -1);
    calls.clear();
    controller.getClientID(9);
    // No success flag was set, so no registerNotify is among these two. The choice must come
    // before the query, since the query asks for the camera just chosen.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "setCamID");
    EXPECT_EQ(calls[0].clientId, 9);
    EXPECT_EQ(calls[0].value, 2);
    EXPECT_EQ(calls[1].name, "getCurrentCamera");
    EXPECT_EQ(calls[1].clientId, 9);
}

// Feeds the controller notices as the service would and checks the signal each one turns into,
// down to the argument.
TEST_F(CameraControllerTest, NoticesBecomeSignals) {
    bind();
    QSignalSpy connect(&controller, &ISubCameraController::signalConnectStatusChange);
    QSignalSpy action(&controller, &ISubCameraController::signalSendCamActionStatus);
    QSignalSpy tracking(&controller, &ISubCameraController::signalAutoTrackingStop);
    QSignalSpy panZoom(&controller, &ISubCameraController::signalSetSubCameraPanZoomEnable);
    // The second member is the camera ID and the third the disconnected flag, so this says that
    // camera 1 has gone.
    controller.CamConnectionNotify(CameraCtrl::tagCamConnectionStatus{7, 1, 1});
    controller.CamActionStatusNotify(CameraCtrl::tagCamActionStatus{1, 2});
    CameraCtrl::tagCamProp prop;
    // Three notices but two signals: start gives false, stop gives true, and the enable property
    // in between is no tracking notice and must be passed over.
    for (int id : {static_cast<int>(CameraCtrl::AT_NOTIFY_START), static_cast<int>(CameraCtrl::B_AT_ENABLE),
                   static_cast<int>(CameraCtrl::AT_NOTIFY_STOP)}) {
        prop.propertyCode = id;
        controller.CamAutoTrackNotify(prop);
    }
    controller.setSubCameraPanZoomEnable(false);
    ASSERT_EQ(connect.count(), 1);
    EXPECT_EQ(connect[0][0].value<CameraCtrl::emCamConnectionStatus>(), CameraCtrl::CAM_NOT_CONNECTED);
    ASSERT_EQ(action.count(), 1);
    EXPECT_EQ(action[0][0].value<CameraCtrl::emCamActionStatus>(), CameraCtrl::CAM_ACTION_FINISHED);
    ASSERT_EQ(tracking.count(), 2);
    EXPECT_FALSE(tracking[0][0].toBool());
    EXPECT_TRUE(tracking[1][0].toBool());
    ASSERT_EQ(panZoom.count(), 1);
    EXPECT_FALSE(panZoom[0][0].toBool());
    // Notices and the pan and zoom switch are passed on as signals only; none of them may be sent
    // back to the service as a property.
    EXPECT_TRUE(props().empty());
}

// The inner block ends the controller's life at a known point, so its last calls can be read
// afterwards; the vector and the factory stand outside the block because the destructor still uses
// the stub.
TEST(CameraControllerLifetime, UnregistersWithItsClientId) {
    std::vector<Call> calls;
    StubFactory factory(&calls);
    {
        SubCameraController controller;
        controller.setSubPanelFactory(&factory);
        controller.getClientID(6);
        calls.clear();
    }
    // No notice registration was ever made here, as the success flag was not set, yet both
    // unregister calls are expected, the second with the client ID.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "unregisterCallBack");
    EXPECT_EQ(calls[1].name, "unregisterNotify");
    EXPECT_EQ(calls[1].clientId, 6);
}

} // namespace

namespace {

// Stands in for the setup pages' receiver and keeps each relayed notice as a line of text, so
// order and content are compared in one go.
struct SetupNotify : ISubCameraSetupNotify {
    QStringList got;
    void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus s) override {
        got << QStringLiteral("connection %1 %2").arg(s.camID).arg(s.isDisconnected);
    }
    void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus s) override {
        got << QStringLiteral("init %1 %2").arg(s.camID).arg(s.isNotReady);
    }
};

// The relay source is a lambda without captures, so it finds the test's local receiver through
// this pointer.
SetupNotify* gSetupNotify = nullptr;

// Connection and initialisation notices must reach the setup receiver even when there is no sub
// panel controller to relay to.
TEST(CameraControllerRelays, CameraNoticesReachTheSetupReceiverWithoutASubPanelController) {
    SetupNotify notify;
    gSetupNotify = &notify;
    // The sources are static and so shared by all controllers in the process. The first one is
    // left null, which stands for a missing sub panel controller.
    SubCameraController::setRelaySources(nullptr,
                                         [] { return static_cast<ISubCameraSetupNotify*>(gSetupNotify); });
    std::vector<Call> calls;
    StubFactory factory(&calls);
    {
        SubCameraController controller;
        controller.setSubPanelFactory(&factory);
        QSignalSpy connect(&controller, &ISubCameraController::signalConnectStatusChange);
        controller.CamConnectionNotify(CameraCtrl::tagCamConnectionStatus{0, 3, 0});
        controller.CamInitStatusNotify(CameraCtrl::tagCamInitStatus{0, 4, true, 1, 0});
        // No sub panel controller: the mode-dialog report is skipped without a fault.
        controller.setModeDialogShow(true);
        // The connection notice does both: it is relayed to the receiver and still emitted as the
        // controller's own signal.
        EXPECT_EQ(connect.count(), 1);
    }
    // Must happen before notify goes out of scope, or a controller in a later test could reach a
    // destroyed receiver.
    SubCameraController::setRelaySources(nullptr, nullptr);
    gSetupNotify = nullptr;
    EXPECT_EQ(notify.got, (QStringList{"connection 3 0", "init 4 0"}));
}

} // namespace
