// The sub panel controller (110) the main panel calls. Each call is relayed to the main controller;
// the relays beyond the start-up hand-shake come with the served sub panel controller. The singleton
// (getInstance) is what the sub panel's own code sends its notifications through; the served object is
// the factory's own, so the notify target the main panel registers on the served one is class-wide.
#pragma once

#include <ISubPanelController.h>

class SubPanelController : public ISubPanelController {
public:
    static SubPanelController* getInstance();
    static void releaseInstance();

    void StartSub() override;
    void registerNotify(_tagISubPanelControllerNotify record) override;
    void clearInstance() override {}

    void selectInput(SubCommonDefine::_tagInputData) override {}
    void setEffectPattern(int) override {}
    void selectEffect(SubCommonDefine::_tagEffectData) override {}
    void sendEffectStatus(SceneCommonDefine::tagEffectStatus) override {}
    void setAutoChromakeyInfo(SubCommonDefine::_tagAutoChromakeyInfo) override {}
    void selectTitle(SubCommonDefine::_tagTitleData) override {}
    void selectLogo(SubCommonDefine::_tagLogoData) override {}
    void tapToShowStreaming() override {}
    void tapToShowRecording() override {}
    void GetVersion(std::wstring) override {}
    void removeSubTab() override {}
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE value) override;
    void tapTake(SubCommonDefine::EMBEDDED_TAKE_TYPE) override {}
    void updatePGM(SceneCommonDefine::tagInputItem) override {}
    void tapPGM(bool) override {}
    void takeStart() override {}
    void takeFinished() override {}
    void SetTimeBeforeReboot() override {}
    void sendCameraTabShowNotify(bool value) override;
    void sendSoftKeyBoardNotify(bool value) override;
    void setCameraPanMoveOrientation(CameraCtrl::emMoveDirection) override {}
    void setCameraTiltMoveOrientation(CameraCtrl::emMoveDirection) override {}
    void setCameraPanMoveSpeed(CameraCtrl::emSpeedLevel) override {}
    void setCameraTiltMoveSpeed(CameraCtrl::emSpeedLevel) override {}
    void setCameraZoomValue(int) override {}
    void setSubCameraPanZoomEnable(bool) override {}
    void setCameraRegisterNotifySuccess() override {}
    void sendCameraConnectionNotify(CameraCtrl::tagCamConnectionStatus) override {}
    void sendCameraInitStatusNotify(CameraCtrl::tagCamInitStatus) override {}
    void sendModeDialogShowNotify(bool value) override;
    void sendRebootDialogShowNotify(bool value) override;
    void sendTransSpeed(float) override {}
    void sendCamWidgetShowStatus(bool value) override;
    void sendInputTabShowNotify(bool value) override;
    void sendMediaPlayerTabShowNotify(bool value) override;
    void MediaPlayerOpenNotify(bool value) override;
    void sendEmbeddedAudioStatus(bool value) override;
    void sendEmbeddedAudioStatusForInitial(bool value) override;
    void addSourceStart() override {}
    void addSourceFinished() override {}
    void addMediaFileStart() override {}
    void addMediaFileFinished() override {}
    void setTransType(int) override {}
    void setAuxLockFromMain(bool) override {}
    void resetCamera() override {}
    void projectLoadFinish() override {}
    void showMessageDialog(bool) override {}
    void enterRecordingPanel() override;
    void showMediaPlayerTab() override {}
    void removeMediaPlayerTab() override {}
    void selectMediaPlayer(int) override {}

    // The registered notify target of the main panel, null until one registers.
    static ISubPanelControllerNotify* notifyTarget();

private:
    static ISubPanelControllerNotify* sNotify;
};
