// The main panel's link to the sub panel: the proxy through which it drives the sub panel, and the
// sub panel's state changes as signals.
#pragma once

#include <payload/CameraCtrlProp.h>
#include <payload/SubCommonDefine.h>

#include <QObject>

class ISubPanelController;
class MainPanelFactory;

class IMainSubPanelControllerNotify : public QObject {
    Q_OBJECT
public:
    static IMainSubPanelControllerNotify* getInstance();
    static void clearInstance();

    virtual bool initialize(MainPanelFactory* factory) = 0;
    virtual ISubPanelController* getISubPanelController() = 0;
    virtual CameraCtrl::tagCamInitStatus getCamInitStatus() = 0;
    virtual CameraCtrl::tagCamConnectionStatus getCamConnectionStatus() = 0;

signals:
    void signalSendQEventNotify(SubCommonDefine::KEYBOARD_TYPE& keyType);
    void signalSendCameraTabShow(bool isShow);
    void signalSendSofKeyBoardNotify(bool isShow);
    void signalCamInitStatusNotify();
    void signalCamConnectStatusNotify();
    void signalSendModeDialogShow(bool show);
    void signalSendRebootDialogShow(bool show);
    void signalCamWidgetShowStatus(bool show);
    void signalInputTabShowChanged(bool show);
    void signalMediaPlayerTabShowChanged(bool show);
    void signalEmbeddedAudioStatus(bool bStatus);
    void signalEmbeddedAudioStatusForInitial(bool bStatus);
    void signalEnterRecordingPanel();
};
