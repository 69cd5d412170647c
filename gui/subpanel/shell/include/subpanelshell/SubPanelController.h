// The sub panel controller (110) the main panel drives. Each operation is relayed to the main controller
// (which signals the main window) or to a feature controller; the notifies go to the one notify target
// the main panel registered (111). The singleton (getInstance) is what the sub panel's own code sends
// its notifications through; the served object is the factory's own, so the notify target, the camera
// map and the current camera are class-wide and shared by both. GUI thread only.
#pragma once

#include <ISubPanelController.h>

#include <map>

class SubCameraController;
class ISubMediaPlayerController;

class SubPanelController : public ISubPanelController {
public:
    SubPanelController();
    static SubPanelController* getInstance();
    static void releaseInstance();

    void selectInput(SubCommonDefine::_tagInputData record) override;
    void setEffectPattern(int pattern) override;
    void selectEffect(SubCommonDefine::_tagEffectData record) override;
    void sendEffectStatus(SceneCommonDefine::tagEffectStatus status) override;
    void setAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo info) override;
    void selectTitle(SubCommonDefine::_tagTitleData record) override;
    void selectLogo(SubCommonDefine::_tagLogoData record) override;
    void tapToShowStreaming() override;
    void tapToShowRecording() override;
    void GetVersion(std::wstring version) override;
    void removeSubTab() override;
    void registerNotify(_tagISubPanelControllerNotify record) override;
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE value) override;
    void tapTake(SubCommonDefine::EMBEDDED_TAKE_TYPE) override {}
    void updatePGM(SceneCommonDefine::tagInputItem item) override;
    void tapPGM(bool direct) override;
    void takeStart() override;
    void takeFinished() override;
    void SetTimeBeforeReboot() override;
    void StartSub() override;
    void sendCameraTabShowNotify(bool value) override;
    void sendSoftKeyBoardNotify(bool value) override;
    void setCameraPanMoveOrientation(CameraCtrl::emMoveDirection direction) override;
    void setCameraTiltMoveOrientation(CameraCtrl::emMoveDirection direction) override;
    void setCameraPanMoveSpeed(CameraCtrl::emSpeedLevel speed) override;
    void setCameraTiltMoveSpeed(CameraCtrl::emSpeedLevel speed) override;
    void setCameraZoomValue(int zoom) override;
    void setSubCameraPanZoomEnable(bool enable) override;
    void setCameraRegisterNotifySuccess() override;
    void sendCameraConnectionNotify(CameraCtrl::tagCamConnectionStatus status) override;
    void sendCameraInitStatusNotify(CameraCtrl::tagCamInitStatus status) override;
    void sendModeDialogShowNotify(bool value) override;
    void sendRebootDialogShowNotify(bool value) override;
    void sendTransSpeed(float speed) override;
    void sendCamWidgetShowStatus(bool value) override;
    void sendInputTabShowNotify(bool value) override;
    void sendMediaPlayerTabShowNotify(bool value) override;
    void MediaPlayerOpenNotify(bool value) override;
    void sendEmbeddedAudioStatus(bool value) override;
    void sendEmbeddedAudioStatusForInitial(bool value) override;
    void addSourceStart() override;
    void addSourceFinished() override;
    void addMediaFileStart() override;
    void addMediaFileFinished() override;
    void setTransType(int type) override;
    void setAuxLockFromMain(bool isLock) override;
    void resetCamera() override {}
    void projectLoadFinish() override;
    void showMessageDialog(bool show) override;
    void enterRecordingPanel() override;
    void showMediaPlayerTab() override;
    void removeMediaPlayerTab() override;
    void selectMediaPlayer(int) override {}
    // A remote clear is refused by the adapter; the local one does nothing either.
    void clearInstance() override {}

    // The registered notify target of the main panel, null until one registers.
    static ISubPanelControllerNotify* notifyTarget();
    // The last connection status of each camera that reported, and the current camera (-1: none).
    static const std::map<int, int>& cameraStatusMap() { return mCamConnectStatusMap; }
    static int currentCameraID() { return mCurrentCamID; }
    // Forgets the notify target, the camera map and the current camera (the process's end, tests).
    static void resetClassState();

private:
    void setInputType(SubCommonDefine::_tagInputData record);
    void setInputTypeCamera(SubCommonDefine::_tagInputData record);
    // The bookkeeping of one camera report: shows or hides the Camera tab for the current camera and
    // stores the status.
    void cameraReport(int camera, int status);
    void showCameraTab(bool usable);

    SubCameraController* mCamera = nullptr;
    ISubMediaPlayerController* mMediaPlayer = nullptr;

    static ISubPanelControllerNotify* m_pISubPanelControllerNotify;
    static std::map<int, int> mCamConnectStatusMap;
    static int mCurrentCamID;
};
