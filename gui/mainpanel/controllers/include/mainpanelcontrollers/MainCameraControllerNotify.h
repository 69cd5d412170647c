/*
 * Receives the camera service's notices, holds one initialisation and one connection status for
 * callers that poll them, and has a signal for automatic tracking. Setting and action notices, and
 * the current-camera reply, are accepted without effect.
 */
#pragma once

#include <mainpanelcontrollers/IMainCameraControllerNotify.h>

class MainCameraControllerNotify : public IMainCameraControllerNotify {
    Q_OBJECT
public:
    static MainCameraControllerNotify* getInstance();
    static void clearInstance();

    // Returned by value, so a caller's copy does not follow later notices; poll again for the
    // present status.
    CameraCtrl::tagCamInitStatus getCamInitStatus() const override { return mInitStatus; }
    CameraCtrl::tagCamConnectionStatus getCamConnectionStatus() const override { return mConnectionStatus; }

    void CamInitStatusNotify(CameraCtrl::tagCamInitStatus status) override;
    void CamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) override;
    void CamSettingNotify(CameraCtrl::tagCameraSettingInfo) override {}
    void CamActionStatusNotify(CameraCtrl::tagCamActionStatus) override {}
    // A tracking property: its value is used only when it has exactly the bytes its id calls for.
    void CamAutoTrackNotify(CameraCtrl::tagCamProp property) override;

    void initialize() override {}
    void getClientID(int clientID) override;
    void getCurrentCameraCallBack(CameraCtrl::tagCameraSettingInfo) override {}

signals:
    void signalAutoTrackingRun(bool isRun);

private:
    MainCameraControllerNotify();

    CameraCtrl::tagCamInitStatus mInitStatus;
    CameraCtrl::tagCamConnectionStatus mConnectionStatus;
    int mClientID = -1;
};
