// The camera path end to end on the card emulation (false-data mode, its seven dummy cameras): the
// second panel registering for camera notices starts the initialisation, which the camera drive runs
// on the hardware control thread against the emulated chain; the panels hear seven results, and a zoom
// set through the camera service reaches the emulated camera and is acknowledged and completed.
#include "../HardwareTestSupport.h"

#include <svchardware/CameraController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/CameraNotifyCenter.h>

#include <svcdata/ICameraSettingListManager.h>

#include <cstring>
#include <map>

using namespace hwtest;

namespace {

struct Settings : ICameraSettingListManager {
    std::map<int, CameraCtrl::tagCameraSetting> records;
    bool initialize(std::wstring) override { return true; }
    bool save() override { return true; }
    int getCount() override { return static_cast<int>(records.size()); }
    CameraSetting* getCameraSetting(int id) override {
        auto it = records.find(id);
        return it == records.end() ? nullptr : reinterpret_cast<CameraSetting*>(&it->second);
    }
};

struct Panel : ICameraControllerNotify {
    void CamInitStatusNotify(CameraCtrl::tagCamInitStatus s) override {
        std::lock_guard<std::mutex> lock(mutex);
        inits.push_back(s);
    }
    void CamConnectionNotify(CameraCtrl::tagCamConnectionStatus) override {}
    void CamSettingNotify(CameraCtrl::tagCameraSettingInfo) override {}
    void CamActionStatusNotify(CameraCtrl::tagCamActionStatus) override {}
    void CamAutoTrackNotify(CameraCtrl::tagCamProp) override {}
    std::vector<CameraCtrl::tagCamInitStatus> results() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<CameraCtrl::tagCamInitStatus> out;
        for (const auto& s : inits)
            if (s.isInitResult == 1)
                out.push_back(s);
        return out;
    }
    std::mutex mutex;
    std::vector<CameraCtrl::tagCamInitStatus> inits;
};

class EmulatedCameras : public ::testing::Test {
protected:
    void SetUp() override {
        startEmulatedCard(root, receiver, sender, L"svchardware_sim_tests");
        CameraNotifyCenter::GetInstance().resetForTest();
        for (int c = 1; c <= 7; ++c) {
            CameraCtrl::tagCameraSetting s;
            std::memset(&s, 0, sizeof s);
            s.iID = c;
            settings.records[c] = s;
        }
        CameraController::setSettingListSource([this] { return &settings; });
        thread = HardwareControlThread::getInstance();
        thread->registerNextVideoController(&peers);
        thread->registerHardwareSetup(&peers, &peers);
        ASSERT_TRUE(thread->initializeConfigMemory(SystemSetupDef::SYSTEM_FORMAT_60));
        ASSERT_TRUE(thread->initialize());
        ASSERT_TRUE(ICameraDevicesController::getInstance()->initialize());
        service.reset(new CameraController);
    }
    void TearDown() override {
        HardwareControlThread::cleanUp();
        drainReceiver(receiver);
        service.reset();
        ICameraDevicesController::cleanUp();
        drainReceiver(receiver);
        CameraController::setSettingListSource(nullptr);
        CameraNotifyCenter::GetInstance().resetForTest();
        stopEmulatedCard();
    }
    testing_support::TempRootGuard root;
    LogCapture log;
    LTReceiver receiver{1};
    PTC::LocalSender sender;
    Peers peers;
    Settings settings;
    HardwareControlThread* thread = nullptr;
    std::unique_ptr<CameraController> service;
};

TEST_F(EmulatedCameras, InitialisationFindsSevenCamerasAndAZoomIsAnswered) {
    Panel main, sub;
    service->registerNotify(tagCameraNotify{&main, 1});
    service->registerNotify(tagCameraNotify{&sub, 2});

    ASSERT_TRUE(waitFor([&] { return sub.results().size() >= 7; }));
    const auto results = main.results();
    ASSERT_EQ(results.size(), 7u);
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].isNotReady, 0) << "camera " << results[i].camID << " connected";
        EXPECT_EQ(results[i].isAllDone, i == 6) << "finished on the seventh result";
    }
    // The picture settings of every camera are read after the results; then the drive is idle.
    ASSERT_TRUE(waitFor([this] {
        return thread->cameraQueue()->getCount() == 0 && receiver.isQueueEmpty() &&
               !CameraNotifyCenter::GetInstance().IsCameraInitializing();
    }));

    // The worker is idle now: the test thread stands in for it.
    log.clear();
    CameraCtrl::tagLACamID camera;
    camera.camID = 1;
    service->setCamID(camera);
    CameraCtrl::tagCamProp zoom;
    zoom.propertyCode = CameraCtrl::I_CAM_ZOOM_LEVEL;
    const int32_t speed = 8;
    zoom.data.assign(reinterpret_cast<const char*>(&speed), 4);
    zoom.length = 4;
    service->setCamProp(zoom);
    ASSERT_TRUE(waitFor([this] { return log.contains("Cam <- 90 51 FF"); }));
    EXPECT_TRUE(log.contains("Cam -> 81 01 04 07 37 FF"));
    EXPECT_TRUE(log.contains("Em 243: Camera cmd to ID 1"));
    EXPECT_TRUE(log.contains("Cam <- 90 41 FF"));
}

} // namespace
