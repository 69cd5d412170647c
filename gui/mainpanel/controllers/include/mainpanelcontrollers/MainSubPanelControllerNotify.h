// The client of the sub panel's served controller (interface 110 on the sub panel's endpoint): one
// notify registration, and every notification re-emitted at once.
#pragma once

#include <mainpanelcontrollers/IMainSubPanelControllerNotify.h>

#include <ISubPanelController.h>

// Notifications from the sub panel arrive here and leave as Qt signals from within the same call,
// with their argument passed on unchanged. No queue or filter lies between, so a directly
// connected slot runs before the notification returns. The object also hands out the sub panel's
// controller pointer and two camera status structs.
class MainSubPanelControllerNotify : public IMainSubPanelControllerNotify, public ISubPanelControllerNotify {
    Q_OBJECT
public:
    static MainSubPanelControllerNotify* getInstance();
    static void clearInstance();
    ~MainSubPanelControllerNotify() override;

    bool initialize(MainPanelFactory* factory) override;
    // Null until the member has been set, so callers need to check the result.
    ISubPanelController* getISubPanelController() override { return mSubPanelController; }
    // The caller gets a copy, which does not follow later changes.
    CameraCtrl::tagCamInitStatus getCamInitStatus() override { return mCamInitStatus; }
    CameraCtrl::tagCamConnectionStatus getCamConnectionStatus() override { return mCamConnectionStatus; }

    // The key is valid during the emission only; receivers copy it.
    void sendQEventNotify(SubCommonDefine::KEYBOARD_TYPE keyType) override {
        emit signalSendQEventNotify(keyType);
    }
    void sendCameraTabShowNotify(bool isShow) override { emit signalSendCameraTabShow(isShow); }
    void sendSoftKeyBoardNotify(bool isShow) override { emit signalSendSofKeyBoardNotify(isShow); }
    // The input controller follows the cameras through the camera notify adapter instead.
    void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus) override {}
    // Like the init status above it, this is dropped without touching mCamConnectionStatus, so the
    // getter does not reflect the notification.
    void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus) override {}
    void sendModeDialogShowNotify(bool isShow) override { emit signalSendModeDialogShow(isShow); }
    void sendRebootDialogShowNotify(bool isShow) override { emit signalSendRebootDialogShow(isShow); }
    void sendCamWidgetShowStatus(bool isShow) override { emit signalCamWidgetShowStatus(isShow); }
    void sendInputTabShowNotify(bool isShow) override { emit signalInputTabShowChanged(isShow); }
    void sendMediaPlayerTabShowNotify(bool isShow) override { emit signalMediaPlayerTabShowChanged(isShow); }
    void MediaPlayerOpenNotify(bool isOpen) override { emit signalMediaPlayerOpened(isOpen); }
    void sendEmbeddedAudioStatus(bool isOn) override { emit signalEmbeddedAudioStatus(isOn); }
    // The initial state has its own signal, which lets receivers tell it from a later change
    // reported through signalEmbeddedAudioStatus.
    void sendEmbeddedAudioStatusForInitial(bool isOn) override {
        emit signalEmbeddedAudioStatusForInitial(isOn);
    }
    void enterRecordingPanel() override { emit signalEnterRecordingPanel(); }

signals:
    // This signal is declared in the class itself, so connecting to it by member pointer needs
    // this type.
    void signalMediaPlayerOpened(bool isOpen);

private:
    MainSubPanelControllerNotify();

    ISubPanelController* mSubPanelController = nullptr;
    bool mFirstInitialize = true;
    CameraCtrl::tagCamInitStatus mCamInitStatus;
    CameraCtrl::tagCamConnectionStatus mCamConnectionStatus;
};
