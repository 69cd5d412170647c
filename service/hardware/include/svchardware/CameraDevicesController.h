// The back-end's single entry for the PTZ cameras: builds camera commands for the camera drive, runs
// the camera initialisation, decodes the drive's reports into camera messages for the notify centre
// and makes shutdown wait until the cameras are switched off.
#pragma once

#include <svchardware/CameraFamily.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class ICameraCommandReceiver;

class ICameraDevicesController {
public:
    static ICameraDevicesController* getInstance();
    static void cleanUp();
    static void setInstanceForTest(ICameraDevicesController* replacement);

    virtual ~ICameraDevicesController() = default;
    virtual bool initialize() = 0;
    virtual void initializeDeviceCamera() = 0;
    virtual void resetCamera(int camera, const CameraCtrl::tagCameraSettingCamera& settings) = 0;
    virtual bool setCameraPowerStatus(int camera, bool on) = 0;
    virtual bool setZoomLevel(int camera, int speed) = 0;
    virtual bool setFocusLevel(int camera, int speed) = 0;
    virtual bool setFocusAuto(int camera, bool on) = 0;
    virtual bool setWhiteBalance(int camera, CameraCtrl::emWhiteBalance wb) = 0;
    virtual bool setAWBStatus(int camera, bool go) = 0;
    virtual bool setRGainLevel(int camera, int value) = 0;
    virtual bool setBGainLevel(int camera, int value) = 0;
    virtual bool setIrisAuto(int camera, bool on) = 0;
    virtual bool setIrisLevel(int camera, int dir) = 0;
    virtual bool setBackLight(int camera, bool on) = 0;
    virtual bool delCameraSnapShot(int camera, int number) = 0;
    virtual bool saveCameraSnapShot(int camera, int number) = 0;
    virtual bool selectCameraSnapShotAndInquiry(int camera, int number) = 0;
    virtual bool setPanAndTilt(int camera, int panDir, int panSpeed, int tiltDir, int tiltSpeed) = 0;
    virtual bool resetPanAndTilt(int camera) = 0;
    virtual bool setPanReverse(int camera, bool on) = 0;
    virtual bool setTiltReverse(int camera, bool on) = 0;
    virtual bool setTallyStatus(int camera, bool on) = 0;
    virtual bool setAllCameraTallyOFF() = 0;
    virtual bool setPanTiltLimit(int camera, bool isKMR, bool panReverse,
                                 const CameraCtrl::tagCamPanTiltLimitParam& param) = 0;
    virtual void OnCamMsgReceived(CamMessage::tagCamMessage message) = 0;
    virtual void OnCameraSettingMsgReceived(CamMessage::tagCamMessage message) = 0;
    virtual void OnCameraSettingMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) = 0;
    virtual void OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) = 0;
    virtual void OnCameraActionMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) = 0;
    virtual int getCameraType(int index) = 0;
    virtual void setCamPowerOffFinish() = 0;
    virtual void setCamPowerOffStart() = 0;
    virtual void setAutoTrackCommand(const CameraAutoTrackCommand& command) = 0;
    virtual void putCameraInfoLog() = 0;
};

class CameraDevicesController : public ICameraDevicesController {
public:
    CameraDevicesController();
    ~CameraDevicesController() override;

    static const char* getCameraTypeName(int type);
    // Where queued commands go (default: the hardware control thread's camera queue).
    using CommandSink = std::function<void(HardwareControlCommand*)>;
    void setCommandSink(CommandSink sink) { mSink = std::move(sink); }
    // The longest setCamPowerOffStart waits for the power-off replies; it stays below the back-end's
    // delayed power-off so a drive that never started cannot hold up shutdown.
    void setPowerOffWaitBound(std::chrono::milliseconds bound) { mPowerOffBound = bound; }

    bool initialize() override;
    void initializeDeviceCamera() override;
    void resetCamera(int camera, const CameraCtrl::tagCameraSettingCamera& settings) override;
    bool setCameraPowerStatus(int camera, bool on) override;
    bool setZoomLevel(int camera, int speed) override;
    bool setFocusLevel(int camera, int speed) override;
    bool setFocusAuto(int camera, bool on) override;
    bool setWhiteBalance(int camera, CameraCtrl::emWhiteBalance wb) override;
    bool setAWBStatus(int camera, bool go) override;
    bool setRGainLevel(int camera, int value) override;
    bool setBGainLevel(int camera, int value) override;
    bool setIrisAuto(int camera, bool on) override;
    bool setIrisLevel(int camera, int dir) override;
    bool setBackLight(int camera, bool on) override;
    bool delCameraSnapShot(int camera, int number) override;
    bool saveCameraSnapShot(int camera, int number) override;
    bool selectCameraSnapShotAndInquiry(int camera, int number) override;
    bool setPanAndTilt(int camera, int panDir, int panSpeed, int tiltDir, int tiltSpeed) override;
    bool resetPanAndTilt(int camera) override;
    bool setPanReverse(int camera, bool on) override;
    bool setTiltReverse(int camera, bool on) override;
    bool setTallyStatus(int camera, bool on) override;
    bool setAllCameraTallyOFF() override;
    bool setPanTiltLimit(int camera, bool isKMR, bool panReverse,
                         const CameraCtrl::tagCamPanTiltLimitParam& param) override;
    void OnCamMsgReceived(CamMessage::tagCamMessage message) override;
    void OnCameraSettingMsgReceived(CamMessage::tagCamMessage) override {}
    void OnCameraSettingMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override;
    void OnCameraInitMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override;
    void OnCameraActionMsgReceived(HardwareCommandDefine::tagHardwareCommand& record) override;
    int getCameraType(int index) override;
    void setCamPowerOffFinish() override;
    void setCamPowerOffStart() override;
    void setAutoTrackCommand(const CameraAutoTrackCommand& command) override;
    void putCameraInfoLog() override;

    // The initialisation steps, each queued as one command.
    bool ifClear(int camera);
    bool ifClearBroadcast();
    bool addressSet();
    bool inquiryWhiteBalanceColorLevel(int camera);

private:
    bool makeCmdPackage(int type, const unsigned char* body, int n);
    void InitDeviceFinishNotify(unsigned address);
    void notify(const CamMessage::tagCamMessage& message);
    void onCameraWhiteBalanceNotify(const unsigned char* body);

    std::mutex mPowerOffMutex;
    std::condition_variable mPowerOffCond;
    bool mWaitingPowerOff = false;
    bool mInitialized = false;
    ICameraCommandReceiver* mReceiver = nullptr;
    CamMessage::tagCamMessage mSettingMsg{};
    int mLastSnapShot = 0;
    CamMessage::tagCamInfo mCamInfo[8]{};
    bool mInitPowerOn = false;
    int mPowerOffCount = 0;
    CommandSink mSink;
    std::chrono::milliseconds mPowerOffBound{std::chrono::seconds(50)};
};

// The camera settings the camera family reads from the system setup (replaceable in tests).
namespace CameraSetup {
bool powerControlAuto();
int autoTrackingCamera(int* port = nullptr); // camera 1 to 7, or -1
void setPowerControlAutoForTest(std::function<bool()> source);
// Replaces the system setup's auto-tracking input port and its remote-control camera.
void setAutoTrackingForTest(std::function<int(int* port)> source);
} // namespace CameraSetup
