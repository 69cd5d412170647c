// The camera controller service called directly, with doubles for the devices controller, the camera
// setting list and the panels: property handling by group, value sizes, what is stored and saved,
// notices to every panel, the auto-tracking conversation and where the camera initialisation starts.
#include <svchardware/CameraController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>

#include <svcdata/ICameraSettingListManager.h>
#include <svcdata/IDataListManager.h>

#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/LastError.h>
#include <svccommon/SystemUtility.h>

#include <j4sys_capture/LogCapture.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>
#include <j4sys.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace CameraCtrl;

namespace {

using Calls = std::vector<std::string>;

// The devices controller as the service uses it: each call kept as text.
struct DevicesDouble : CameraDevicesController {
    Calls calls;
    int types[8] = {0, 3, 3, 3, 5, 3, 3, 3};
    std::vector<CameraAutoTrackCommand> autoTrack;
    void rec(const std::string& s) { calls.push_back(s); }
    static std::string n(int v) { return std::to_string(v); }
    void initializeDeviceCamera() override { rec("initializeDeviceCamera"); }
    void resetCamera(int c, const tagCameraSettingCamera& s) override {
        rec("resetCamera " + n(c) + " " + n(s.bIsBackLightOn));
    }
    bool setZoomLevel(int c, int v) override { return rec("setZoomLevel " + n(c) + " " + n(v)), true; }
    bool setFocusLevel(int c, int v) override { return rec("setFocusLevel " + n(c) + " " + n(v)), true; }
    bool setFocusAuto(int c, bool v) override { return rec("setFocusAuto " + n(c) + " " + n(v)), true; }
    bool setWhiteBalance(int c, emWhiteBalance v) override {
        return rec("setWhiteBalance " + n(c) + " " + n(v)), true;
    }
    bool setAWBStatus(int c, bool v) override { return rec("setAWBStatus " + n(c) + " " + n(v)), true; }
    bool setRGainLevel(int c, int v) override { return rec("setRGainLevel " + n(c) + " " + n(v)), true; }
    bool setBGainLevel(int c, int v) override { return rec("setBGainLevel " + n(c) + " " + n(v)), true; }
    bool setIrisAuto(int c, bool v) override { return rec("setIrisAuto " + n(c) + " " + n(v)), true; }
    bool setIrisLevel(int c, int v) override { return rec("setIrisLevel " + n(c) + " " + n(v)), true; }
    bool setBackLight(int c, bool v) override { return rec("setBackLight " + n(c) + " " + n(v)), true; }
    bool setPanAndTilt(int c, int a, int b, int d, int e) override {
        return rec("setPanAndTilt " + n(c) + " " + n(a) + " " + n(b) + " " + n(d) + " " + n(e)), true;
    }
    bool resetPanAndTilt(int c) override { return rec("resetPanAndTilt " + n(c)), true; }
    bool setPanReverse(int c, bool v) override { return rec("setPanReverse " + n(c) + " " + n(v)), true; }
    bool setTiltReverse(int c, bool v) override { return rec("setTiltReverse " + n(c) + " " + n(v)), true; }
    bool setPanTiltLimit(int c, bool k, bool r, const tagCamPanTiltLimitParam& p) override {
        return rec("setPanTiltLimit " + n(c) + " " + n(k) + " " + n(r) + " " + n(p.clear) + " " +
                   n(p.corner)),
               true;
    }
    int getCameraType(int c) override { return c >= 0 && c <= 7 ? types[c] : 0; }
    void setAutoTrackCommand(const CameraAutoTrackCommand& c) override { autoTrack.push_back(c); }
    void putCameraInfoLog() override { rec("putCameraInfoLog"); }
};

// The camera setting list: records by camera number, saves counted.
struct ListDouble : ICameraSettingListManager {
    std::map<int, tagCameraSetting> records;
    int saves = 0;
    bool initialize(std::wstring) override { return true; }
    bool save() override { return ++saves, true; }
    int getCount() override { return static_cast<int>(records.size()); }
    CameraSetting* getCameraSetting(int id) override {
        auto it = records.find(id);
        // The service reads the entry as the 48-byte record it is.
        return it == records.end() ? nullptr : reinterpret_cast<CameraSetting*>(&it->second);
    }
    void add(int id) {
        tagCameraSetting s;
        std::memset(&s, 0, sizeof s);
        s.iID = id;
        s.camera.bIsPanReverse = true;
        s.autoTrack.ePresetId = PRESET_ID_NONE;
        s.autoTrack.eAspectRatioId = ASPECT_RATIO_ID_1;
        s.autoTrack.iSize = 100;
        s.autoTrack.iSpeed = 140;
        s.autoTrack.ePositionOffsetId = POSITION_OFFSET_ID_1;
        records[id] = s;
    }
};

struct Panel : ICameraControllerNotify, ICameraControllerCallBack {
    std::vector<tagCamInitStatus> inits;
    std::vector<tagCamConnectionStatus> links;
    std::vector<tagCameraSetting> settings;
    std::vector<tagCamActionStatus> actions;
    std::vector<tagCamProp> props;
    int clientID = 0;
    void CamInitStatusNotify(tagCamInitStatus s) override { inits.push_back(s); }
    void CamConnectionNotify(tagCamConnectionStatus s) override { links.push_back(s); }
    void CamSettingNotify(tagCameraSettingInfo s) override { settings.push_back(s.data); }
    void CamActionStatusNotify(tagCamActionStatus s) override { actions.push_back(s); }
    void CamAutoTrackNotify(tagCamProp p) override { props.push_back(p); }
    void initialize() override {}
    void getClientID(int id) override { clientID = id; }
    void getCurrentCameraCallBack(tagCameraSettingInfo s) override { settings.push_back(s.data); }
    std::vector<int> propIds() const {
        std::vector<int> out;
        for (const auto& p : props)
            out.push_back(p.propertyCode);
        return out;
    }
};

tagCamProp prop(int32_t id, const std::string& value) {
    tagCamProp p;
    p.propertyCode = id;
    p.data = value;
    p.length = static_cast<int>(value.size());
    return p;
}
std::string b1(bool v) {
    return std::string(1, v ? '\1' : '\0');
}
std::string i4(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}
template <typename T> std::string raw(const T& v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}
CamMessage::tagCamMessage message(uint32_t type, uint32_t camera, bool flag) {
    CamMessage::tagCamMessage m{};
    m.type = type;
    m.camID = camera;
    m.isOn = flag;
    return m;
}

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svchardware_tests");
        CameraNotifyCenter::GetInstance().resetForTest();
        CameraAutoTrackParam::GetInstance().resetForTest();
        ICameraDevicesController::setInstanceForTest(&devices);
        CameraController::setSettingListSource([this] { return &list; });
        CameraSetup::setAutoTrackingForTest([this](int* port) {
            if (port)
                *port = autoTrackPort;
            return autoTrackCamera;
        });
        for (int c = 1; c <= 7; ++c)
            list.add(c);
        service.reset(new CameraController);
        tagCameraNotify a{&panelA, 0}, b{&panelB, 0};
        service->registerCallBack(&panelA);
        service->registerCallBack(&panelB);
        a.clientId = panelA.clientID;
        b.clientId = panelB.clientID;
        service->registerNotify(a);
        service->registerNotify(b);
    }
    void TearDown() override {
        service.reset();
        CameraSetup::setAutoTrackingForTest(nullptr);
        CameraController::setSettingListSource(nullptr);
        ICameraDevicesController::setInstanceForTest(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
        CameraAutoTrackParam::GetInstance().resetForTest();
        j4sys_exit();
    }
    // Camera c answered the initialisation and is selected.
    void select(int c) {
        service->CamNotify(message(3, static_cast<uint32_t>(c), true));
        tagLACamID id;
        id.camID = c;
        service->setCamID(id);
        devices.calls.clear();
        panelA.props.clear();
        panelB.props.clear();
    }

    testing_support::TempRootGuard root;
    LogCapture log;
    DevicesDouble devices;
    ListDouble list;
    Panel panelA, panelB;
    int autoTrackPort = 6;
    int autoTrackCamera = -1;
    std::unique_ptr<CameraController> service;
};

// ---- camera properties

struct PropCase {
    const char* name;
    int32_t id;
    std::string value;
    const char* call; // "" when nothing may reach the camera
    bool saved;
};

class CameraProps : public CameraControllerTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(CameraProps, PropertyOfTheSelectedCamera) {
    const PropCase& c = GetParam();
    select(3);
    const int savesBefore = list.saves;
    service->setCamProp(prop(c.id, c.value));
    EXPECT_EQ(devices.calls, std::string(c.call).empty() ? Calls{} : Calls{c.call});
    EXPECT_EQ(list.saves - savesBefore, c.saved ? 1 : 0);
}

const PropCase kProps[] = {
    {"BackLight", B_CAM_IS_BACKLIGHT_ON, b1(true), "setBackLight 3 1", true},
    {"BackLightOfSize4Ignored", B_CAM_IS_BACKLIGHT_ON, i4(1), "", false},
    {"FocusAuto", B_CAM_IS_FOCUS_AUTO, b1(true), "setFocusAuto 3 1", true},
    {"IrisAuto", B_CAM_IS_IRIS_AUTO, b1(false), "setIrisAuto 3 0", true},
    {"OnePushNotSaved", B_CAM_IS_AWB_ON, b1(true), "setAWBStatus 3 1", false},
    {"PanReverse", B_CAM_IS_PAN_REVERSE, b1(false), "setPanReverse 3 0", true},
    {"TiltReverse", B_CAM_IS_TILT_REVERSE, b1(true), "setTiltReverse 3 1", true},
    {"ZoomNotStored", I_CAM_ZOOM_LEVEL, i4(-5), "setZoomLevel 3 -5", false},
    {"ZoomOfSize1Ignored", I_CAM_ZOOM_LEVEL, b1(true), "", false},
    {"Focus", I_CAM_FOCUS_LEVEL, i4(2), "setFocusLevel 3 2", false},
    {"Iris", I_CAM_IRIS_LEVEL, i4(1), "setIrisLevel 3 1", false},
    {"RedGain", I_CAM_RGAIN_LEVEL, i4(77), "setRGainLevel 3 77", true},
    {"BlueGain", I_CAM_BGAIN_LEVEL, i4(12), "setBGainLevel 3 12", true},
    {"WhiteBalanceManual", E_CAM_WB_MODE, i4(5), "setWhiteBalance 3 5", true},
    {"WhiteBalanceOutOfRangeRefused", E_CAM_WB_MODE, i4(9), "", false},
    {"PanTilt", S_CAM_PAN_AND_TILT, raw(tagCamPanTilt{3, 2, 1, 4}), "setPanAndTilt 3 3 2 1 4", false},
    {"PanTiltShortIgnored", S_CAM_PAN_AND_TILT, i4(3), "", false},
    {"LimitOnKmrUsesStoredPanReverse", S_CAM_PAN_TILT_LIMIT, std::string("\0\1", 2),
     "setPanTiltLimit 3 1 1 0 1", false},
    {"ResetPanTilt", CAM_RESET_PAN_TILT, "", "resetPanAndTilt 3", false},
    {"ResetCamera", CAM_RESET_CAMERA, "", "resetCamera 3 0", false},
    {"NoticeGroupIgnored", AT_NOTIFY_START, "", "", false},
    {"UnknownIgnored", 0x0400FF00, b1(true), "", false},
};
INSTANTIATE_TEST_SUITE_P(Ids, CameraProps, ::testing::ValuesIn(kProps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControllerTest, StoredValuesLandInTheSelectedCamerasRecordOnly) {
    select(3);
    service->setCamProp(prop(B_CAM_IS_BACKLIGHT_ON, b1(true)));
    service->setCamProp(prop(I_CAM_RGAIN_LEVEL, i4(77)));
    service->setCamProp(prop(E_CAM_WB_MODE, i4(5)));
    EXPECT_TRUE(list.records[3].camera.bIsBackLightOn);
    EXPECT_EQ(list.records[3].camera.iRGainLevel, 77);
    EXPECT_EQ(list.records[3].camera.eWBMode, WB_MANUAL);
    EXPECT_FALSE(list.records[2].camera.bIsBackLightOn);
}

TEST_F(CameraControllerTest, LimitOnAnOtherCameraTypeIgnoresPanReverse) {
    select(4); // type 5: not a KMR camera
    service->setCamProp(prop(S_CAM_PAN_TILT_LIMIT, std::string("\1\0", 2)));
    EXPECT_EQ(devices.calls, Calls{"setPanTiltLimit 4 0 0 1 0"});
}

TEST_F(CameraControllerTest, PropertiesOfACameraNotConnectedAreDropped) {
    devices.calls.clear();
    tagLACamID id;
    id.camID = 3;
    service->setCamID(id);
    service->setCamProp(prop(B_CAM_IS_BACKLIGHT_ON, b1(true)));
    id.camID = 99; // outside the table: dropped, not read past it
    service->setCamID(id);
    service->setCamProp(prop(I_CAM_ZOOM_LEVEL, i4(1)));
    EXPECT_TRUE(devices.calls.empty());
    EXPECT_EQ(list.saves, 0);
}

TEST_F(CameraControllerTest, CurrentCameraIsTheSelectedRecordOrTheDefault) {
    select(2);
    service->getCurrentCamera(panelA.clientID);
    ASSERT_EQ(panelA.settings.size(), 1u);
    EXPECT_EQ(panelA.settings[0].iID, 2);
    list.records.erase(2);
    service->getCurrentCamera(panelA.clientID);
    ASSERT_EQ(panelA.settings.size(), 2u);
    EXPECT_EQ(panelA.settings[1].iID, 0);
    EXPECT_EQ(panelA.settings[1].autoTrack.ePositionOffsetId, POSITION_OFFSET_ID_1);
    service->getCurrentCamera(99);
    EXPECT_EQ(panelA.settings.size(), 2u);
    EXPECT_TRUE(panelB.settings.empty());
}

// ---- registrations and notices

TEST_F(CameraControllerTest, InitialisationStartsAtTheSecondNoticeRegistrationOnly) {
    // SetUp registered two panels.
    EXPECT_EQ(std::count(devices.calls.begin(), devices.calls.end(), "initializeDeviceCamera"), 1);
    Panel third;
    service->registerNotify(tagCameraNotify{&third, 7});
    EXPECT_EQ(std::count(devices.calls.begin(), devices.calls.end(), "initializeDeviceCamera"), 1);
    // The service hears the notify centre from then on.
    CameraNotifyCenter::GetInstance().OnCamMsgReceived(message(0, 5, false));
    EXPECT_EQ(third.links.size(), 1u);
}

TEST_F(CameraControllerTest, NoticesReachEveryRegisteredPanel) {
    auto& center = CameraNotifyCenter::GetInstance();
    center.OnCamMsgReceived(message(2, 1, false));
    for (uint32_t c = 1; c <= 7; ++c)
        center.OnCamMsgReceived(message(3, c, c != 6));
    center.OnCamMsgReceived(message(0, 2, false));
    tagCamActionStatus done;
    done.actionStatus = 2;
    center.OnCamActionStatus(done);
    for (Panel* p : {&panelA, &panelB}) {
        ASSERT_EQ(p->inits.size(), 8u);
        EXPECT_EQ(p->inits[0].isInitResult, 0);
        EXPECT_EQ(p->inits[0].isNotReady, 1);
        EXPECT_FALSE(p->inits[6].isAllDone);
        EXPECT_EQ(p->inits[6].isNotReady, 1) << "camera 6 is absent";
        EXPECT_TRUE(p->inits[7].isAllDone) << "finished on the seventh result";
        EXPECT_EQ(p->inits[7].isInitResult, 1);
        EXPECT_EQ(p->inits[7].isNotReady, 0);
        ASSERT_EQ(p->links.size(), 1u);
        EXPECT_EQ(p->links[0].camID, 2);
        EXPECT_EQ(p->links[0].isDisconnected, 1);
        ASSERT_EQ(p->actions.size(), 1u);
    }
    EXPECT_EQ(std::count(devices.calls.begin(), devices.calls.end(), "putCameraInfoLog"), 1);
    // Camera 2 lost its link: its properties are dropped again.
    tagLACamID id;
    id.camID = 2;
    service->setCamID(id);
    devices.calls.clear();
    service->setCamProp(prop(I_CAM_ZOOM_LEVEL, i4(1)));
    EXPECT_TRUE(devices.calls.empty());
    service->unregisterNotify(panelB.clientID);
    center.OnCamMsgReceived(message(0, 1, false));
    EXPECT_EQ(panelA.links.size(), 2u);
    EXPECT_EQ(panelB.links.size(), 1u);
}

TEST_F(CameraControllerTest, SettingsReadBackUpdateTheirCameraAndNotifyForTheSelectedOne) {
    select(3);
    service->CamNotify(message(3, 5, true));
    CamMessage::tagCamMessage m = message(4, 5, true);
    m.wbMode = WB_MANUAL;
    m.rGain = 40;
    m.bGain = 41;
    const int saves = list.saves;
    service->CamNotify(m);
    EXPECT_TRUE(list.records[5].camera.bIsBackLightOn);
    EXPECT_EQ(list.records[5].camera.iRGainLevel, 40);
    EXPECT_FALSE(list.records[3].camera.bIsBackLightOn);
    EXPECT_EQ(list.saves, saves + 1);
    EXPECT_TRUE(panelA.settings.empty()) << "camera 5 is not the selected one";
    m.camID = 3;
    service->CamNotify(m);
    ASSERT_EQ(panelA.settings.size(), 1u);
    EXPECT_EQ(panelA.settings[0].iID, 3);
    // White-balance gains of another camera: its record only, and every panel hears it.
    CamMessage::tagCamMessage gains = message(5, 5, false);
    gains.rGain = 9;
    gains.bGain = 8;
    service->CamNotify(gains);
    EXPECT_EQ(list.records[5].camera.iRGainLevel, 9);
    EXPECT_EQ(list.records[3].camera.iRGainLevel, 40);
    ASSERT_EQ(panelB.settings.size(), 2u);
    EXPECT_EQ(panelB.settings[1].iID, 5);
    // Not written back for a camera that is not connected.
    service->CamNotify(message(0, 5, false));
    gains.rGain = 1;
    service->CamNotify(gains);
    EXPECT_EQ(list.records[5].camera.iRGainLevel, 9);
}

// ---- auto-tracking

TEST_F(CameraControllerTest, EngineSizesFollowAspectAndSize) {
    auto& p = CameraAutoTrackParam::GetInstance();
    CameraAutoTrackParam::AutoTrackingSettingParameter s{};
    p.setSize(1, 100);
    p.GetAutoTrackingSettingParam(s);
    EXPECT_FLOAT_EQ(s.sizeWidth, 13.0f);
    EXPECT_FLOAT_EQ(s.sizeHeight, 6.5f);
    p.setSize(0, 50);
    p.GetAutoTrackingSettingParam(s);
    EXPECT_FLOAT_EQ(s.sizeWidth, 5.0f);
    EXPECT_FLOAT_EQ(s.sizeHeight, 7.5f);
    p.setSize(2, 10);
    p.GetAutoTrackingSettingParam(s);
    EXPECT_FLOAT_EQ(s.sizeWidth, 5.0f);
}

TEST_F(CameraControllerTest, SelectingTheTrackingCameraSendsItsParametersToTheEngine) {
    autoTrackPort = 2;
    autoTrackCamera = 4;
    select(3);
    tagLACamID id;
    id.camID = 3;
    service->setCamID(id);
    EXPECT_TRUE(panelA.props.empty()) << "not the tracking camera";
    id.camID = 4;
    service->setCamID(id);
    EXPECT_EQ(panelA.propIds(), (std::vector<int>{S_ATE_AT_SETTING_PARAM, S_ATE_CC_SETTING_PARAM}));
    ASSERT_EQ(panelB.props.size(), 2u);
    ASSERT_EQ(panelA.props[0].data.size(), 16u);
    float width = 0;
    std::memcpy(&width, panelA.props[0].data.data() + 8, 4);
    EXPECT_FLOAT_EQ(width, 13.0f); // aspect 1, size 100
    ASSERT_EQ(panelA.props[1].data.size(), 32u);
    int32_t speed = 0;
    std::memcpy(&speed, panelA.props[1].data.data() + 16, 4);
    EXPECT_EQ(speed, 140);
}

TEST_F(CameraControllerTest, TrackingSettingIsStoredWithItsPresetAppliedAndSent) {
    autoTrackPort = 1;
    autoTrackCamera = 2;
    select(2);
    service->setCamProp(prop(I_AT_SIZE, i4(80)));
    EXPECT_EQ(list.records[2].autoTrack.iSize, 80);
    EXPECT_EQ(panelA.propIds(), (std::vector<int>{S_ATE_AT_SETTING_PARAM, S_ATE_CC_SETTING_PARAM}));
    service->setCamProp(prop(E_AT_PRESET, i4(3)));
    EXPECT_EQ(list.records[2].autoTrack.iSize, 74) << "preset 3's values";
    EXPECT_TRUE(list.records[2].autoTrack.bIsStabilize);
    service->setCamProp(prop(I_AT_SPEED, b1(true))); // wrong size: stores nothing
    EXPECT_EQ(list.records[2].autoTrack.iSpeed, 150);
    // Another selected camera: nothing stored.
    select(3);
    service->setCamProp(prop(I_AT_SIZE, i4(10)));
    EXPECT_EQ(list.records[3].autoTrack.iSize, 100);
    EXPECT_TRUE(panelA.props.empty());
}

TEST_F(CameraControllerTest, StartWhileTrackingIsRejectedUnlessTheStatusIsDisplayed) {
    autoTrackPort = 1;
    autoTrackCamera = 4;
    service->CamNotify(message(3, 4, true));
    struct Start {
        int32_t v1, v2;
        bool flag;
    } start{7, 8, true};
    const std::string value = raw(start);
    ASSERT_EQ(value.size(), 12u);
    service->setCamProp(prop(B_AT_IS_TRACKING, b1(true)));
    EXPECT_EQ(panelA.propIds(), (std::vector<int>{E_ATE_AT_TRACKING_MODE}));
    service->setCamProp(prop(S_AT_START, value));
    EXPECT_TRUE(devices.autoTrack.empty());
    EXPECT_TRUE(log.contains("AutoTrack Start Rejected."));
    service->setCamProp(prop(B_AT_IS_TRACKING_STATUS, b1(true)));
    service->setCamProp(prop(S_AT_START, value));
    ASSERT_EQ(devices.autoTrack.size(), 1u);
    const CameraAutoTrackCommand& c = devices.autoTrack[0];
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.u.start.camera, 4);
    EXPECT_FALSE(c.u.start.isKMR) << "camera type 5";
    EXPECT_TRUE(c.u.start.isTrackingOn);
    EXPECT_EQ(c.u.start.value1, 7);
    EXPECT_EQ(c.u.start.value2, 8);
    EXPECT_TRUE(c.u.start.startFlag);
    EXPECT_TRUE(log.contains("AutoTrack Start Accepted. isTracking=1, inputPortID=1, camID=4"));
    EXPECT_EQ(CameraAutoTrackParam::GetInstance().GetInputId(), 1);

    service->setCamProp(prop(AT_STOP, ""));
    service->setCamProp(prop(ATE_NOTIFY_STOPPED, ""));
    CameraAutoTrackCommand engine;
    engine.u.engine = {2, 0, 0, 0, 5, -5};
    service->setCamProp(prop(ATE_NOTIFY_CAMERA_CMD, raw(engine.u.engine)));
    ASSERT_EQ(devices.autoTrack.size(), 4u);
    EXPECT_EQ(devices.autoTrack[1].kind, 2);
    EXPECT_EQ(devices.autoTrack[2].kind, 4);
    EXPECT_EQ(devices.autoTrack[3].kind, 3);
    EXPECT_EQ(devices.autoTrack[3].u.engine.tiltSpeed, -5);
}

TEST_F(CameraControllerTest, TrackingCommandsNeedAConnectedTrackingCamera) {
    autoTrackPort = 1;
    autoTrackCamera = 4;
    service->setCamProp(prop(AT_STOP, ""));
    autoTrackCamera = -1;
    service->CamNotify(message(3, 4, true));
    service->setCamProp(prop(AT_STOP, ""));
    EXPECT_TRUE(devices.autoTrack.empty());
}

TEST_F(CameraControllerTest, DriveNoticesBecomeEngineNotices) {
    autoTrackPort = 3;
    autoTrackCamera = 2;
    auto notice = [this](int id, int a, int b, int c) {
        tagCameraAutoTrackNotify n;
        n.id = id;
        n.values[0] = a;
        n.values[1] = b;
        n.values[2] = c;
        CamMessage::tagCamMessage m{};
        m.type = 6;
        std::memcpy(&m.isOn, &n, sizeof n);
        service->CamNotify(m);
    };
    notice(1, 0, 0, 0);
    notice(5, 2, 0x123, 0);
    notice(3, 11, 22, 1);
    notice(6, 0, 0, 0);
    notice(4, 0, 0, 0);
    notice(2, 0, 0, 0);
    notice(9, 0, 0, 0);
    EXPECT_EQ(panelA.propIds(),
              (std::vector<int>{AT_NOTIFY_START, E_ATE_AT_INPUT_ID, E_ATE_CC_CAM_TYPE, S_ATE_AT_SETTING_PARAM,
                                S_ATE_CC_SETTING_PARAM, S_ATE_CC_RECEIVE_PARAM, S_ATE_AT_START,
                                ATE_CC_REACHED, ATE_AT_STOP, AT_NOTIFY_STOP}));
    int32_t zoom = 0;
    std::memcpy(&zoom, panelA.props[5].data.data(), 4);
    EXPECT_EQ(zoom, 0x123);
    int32_t type = 0;
    std::memcpy(&type, panelA.props[2].data.data(), 4);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(panelA.props[6].data, std::string("\x0b\0\0\0\x16\0\0\0\x01\0\0\0", 12));
    EXPECT_TRUE(log.contains("AutoTrack UnknownNotify id=9"));
}

TEST(CameraPropNames, NamesAndGroups) {
    EXPECT_STREQ(GetCamPropName(DUMMY_SET_CAM_ID), "DUMMY_SET_CAM_ID");
    EXPECT_STREQ(GetCamPropName(ATE_NOTIFY_STOPPED), "ATE_NOTIFY_STOPPED");
    EXPECT_STREQ(GetCamPropName(0x12345678), "Unknown");
    EXPECT_EQ(camPropGroup(DUMMY_SET_CAM_ID), 0x4000);
    EXPECT_EQ(camPropGroup(ATE_NOTIFY_CAMERA_CMD), 0x40000);
}

} // namespace

// ---- the stored settings on disk, through the data registry

namespace {

class CameraSettingsOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svchardware_tests");
        CameraNotifyCenter::GetInstance().resetForTest();
        ICameraDevicesController::setInstanceForTest(&devices);
        namespace fs = std::filesystem;
        const fs::path sets = root.prefix() / "share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(fs::path(ORVANTA_FACTORY_STAGE) / d, sets / d, fs::copy_options::recursive);
    }
    void TearDown() override {
        shutDown();
        ICameraDevicesController::setInstanceForTest(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
        LastError::getInstance()->setLastError(SystemSetupDef::LAST_ERROR_NONE);
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    static void shutDown() {
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
    }

    testing_support::TempRootGuard root;
    DevicesDouble devices;
};

TEST_F(CameraSettingsOnDisk, ChangedSettingsAreSavedAndFoundByAFreshList) {
    ASSERT_TRUE(IDataListManager::getInstance()->initialize());
    ICameraSettingListManager* list = IDataListManager::getInstance()->getCameraSettingSerializerInstance();
    ASSERT_NE(list, nullptr);
    CameraSetting* entry = list->getCameraSetting(2);
    ASSERT_NE(entry, nullptr);
    const tagCameraSetting before = *reinterpret_cast<tagCameraSetting*>(entry);
    {
        CameraController service; // takes the registry's list
        service.CamNotify(message(3, 2, true));
        tagLACamID id;
        id.camID = 2;
        service.setCamID(id);
        service.setCamProp(prop(B_CAM_IS_BACKLIGHT_ON, b1(!before.camera.bIsBackLightOn)));
        service.setCamProp(prop(I_CAM_BGAIN_LEVEL, i4(before.camera.iBGainLevel + 33)));
        service.setCamProp(prop(B_CAM_IS_AWB_ON, b1(!before.camera.bIsAWBOn))); // not saved by itself
    }
    EXPECT_EQ(devices.calls.back(), "setAWBStatus 2 " + std::to_string(!before.camera.bIsAWBOn));
    shutDown();

    ASSERT_TRUE(IDataListManager::getInstance()->initialize());
    list = IDataListManager::getInstance()->getCameraSettingSerializerInstance();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->getCameraSetting(2), nullptr);
    const tagCameraSetting after = *reinterpret_cast<tagCameraSetting*>(list->getCameraSetting(2));
    EXPECT_EQ(after.camera.bIsBackLightOn, !before.camera.bIsBackLightOn);
    EXPECT_EQ(after.camera.iBGainLevel, before.camera.iBGainLevel + 33);
    EXPECT_EQ(after.camera.bIsAWBOn, before.camera.bIsAWBOn) << "stored only in memory";
    const tagCameraSetting other = *reinterpret_cast<tagCameraSetting*>(list->getCameraSetting(3));
    EXPECT_EQ(other.camera.iBGainLevel, before.camera.iBGainLevel);
}

} // namespace
