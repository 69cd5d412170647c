// The receiver of the back-end camera controller's replies and notices (interface 24): the last
// camera initialisation and connection states, and the tracking properties that drive the PTZ
// tracking library through its bridges.
#pragma once

#include <ICameraController.h>

#include <QObject>

#include <cstdint>

class IMainCameraControllerNotify : public QObject,
                                    public ICameraControllerNotify,
                                    public ICameraControllerCallBack {
    Q_OBJECT
public:
    static IMainCameraControllerNotify* getInstance();
    static void clearInstance();

    virtual CameraCtrl::tagCamInitStatus getCamInitStatus() const = 0;
    virtual CameraCtrl::tagCamConnectionStatus getCamConnectionStatus() const = 0;

signals:
    void signalCamInitStatusNotify();
    void signalCamConnectStatusNotify();
    void signalSendClientID(int32_t clientID);
};
