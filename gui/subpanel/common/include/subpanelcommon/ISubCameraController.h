// The sub panel's camera controller as its pages, the setup pages and the served sub panel controller
// see it: every camera operation of the panel, the cached settings of the current camera, and the
// signals through which the pages learn of new data and camera states.
#pragma once

#include <payload/CameraCtrl.h>
#include <payload/SubCommonDefine.h>
#include <payload/SystemSetupDef.h>

#include <subpanelcommon/IController.h>

#include <QObject>

namespace PTC {
class IInstanceFactory;
}

namespace CameraCtrl {
// Status of a camera action (the one the panel starts is one-push white balance).
enum emCamActionStatus : int32_t { CAM_ACTION_STARTED = 1, CAM_ACTION_FINISHED = 2 };
// Connection of the current camera.
enum emCamConnectionStatus : int32_t { CAM_CONNECTED = 0, CAM_NOT_CONNECTED = 1 };
} // namespace CameraCtrl

namespace SubCommonDefine {
// The input event the window relays to the camera pages (-1: no input).
using SIGNALTYPE = _SIGNAL_TYPE;
} // namespace SubCommonDefine

class ISubCameraController : public QObject, public IController {
    Q_OBJECT
public:
    ~ISubCameraController() override {}

    // The process's factory (a SubPanelFactory in the program); the controller asks it for the camera
    // service's stub.
    virtual void setSubPanelFactory(PTC::IInstanceFactory* factory) = 0;
    virtual void setCameraID(int id) = 0;
    virtual void setPanReset() = 0;
    virtual void setPanMoveOrientation(CameraCtrl::emMoveDirection direction) = 0;
    virtual void setTiltMoveOrientation(CameraCtrl::emMoveDirection direction) = 0;
    virtual void setPanMoveSpeed(CameraCtrl::emSpeedLevel level) = 0;
    virtual void setTiltMoveSpeed(CameraCtrl::emSpeedLevel level) = 0;
    virtual void setPanAndTilt() = 0;
    virtual void setBackLightOn(bool on) = 0;
    virtual void setZoomValue(int value) = 0;
    virtual void setFocusValue(int value) = 0;
    virtual void setFocusAuto(bool on) = 0;
    virtual void setIrisValue(int value) = 0;
    virtual void setIrisAuto(bool on) = 0;
    virtual void setAWBStatus(bool on) = 0;
    virtual void setTrackingInputID(int id) = 0;
    virtual void setTrackingCameraID(int id) = 0;
    virtual void reqTrackingStop() = 0;
    virtual void setTrackingEnable(bool on) = 0;
    virtual void setTrackingType(bool tracking) = 0;
    virtual void setDisableOthers(bool on) = 0;
    virtual void setTrackingStatus(bool on) = 0;
    virtual void setTrackingLimitSetting(int index, bool value) = 0;
    virtual void setTrackingPresetStyle(int preset) = 0;
    virtual void setTrackingAspectRatio(bool on) = 0;
    virtual void setTrackingSize(int size) = 0;
    virtual void setTrackingSpeed(int speed) = 0;
    virtual void setTrackingPositionOffset(int offset) = 0;
    virtual void setTrackingStabilize(bool on) = 0;
    virtual void setPanReverseOn(bool on) = 0;
    virtual void setTiltReverseOn(bool on) = 0;
    virtual void setBGainValue(int value) = 0;
    virtual void setRGainValue(int value) = 0;
    virtual void setCameraReset() = 0;
    virtual void setWhiteBalance(CameraCtrl::emWhiteBalance mode) = 0;
    virtual void setSubCameraPanZoomEnable(bool enable) = 0;
    virtual void setCameraRegisterNotifySuccess() = 0;
    virtual void setModeDialogShow(bool shown) = 0;

    virtual int getCameraID() const = 0;
    virtual bool getBackLightOn() const = 0;
    virtual bool getFocusAuto() const = 0;
    virtual bool getIrisAuto() const = 0;
    virtual bool getAWBOn() const = 0;
    virtual int getTrackingInputID() const = 0;
    virtual int getTrackingCameraID() const = 0;
    virtual bool getTrackingType() const = 0;
    virtual bool getDisableOthers() const = 0;
    virtual bool getTrackingStatus() const = 0;
    virtual bool getTrackingLimitSetting(int index) const = 0;
    virtual int getTrackingPresetStyle() const = 0;
    virtual bool getTrackingAspectRatio() const = 0;
    virtual int getTrackingSize() const = 0;
    virtual int getTrackingSpeed() const = 0;
    virtual int getTrackingPositionOffset() const = 0;
    virtual bool getTrackingStabilize() const = 0;
    virtual bool getPanReverseOn() const = 0;
    virtual bool getTiltReverseOn() const = 0;
    virtual int getBGainValue() const = 0;
    virtual int getRGainValue() const = 0;
    virtual CameraCtrl::emWhiteBalance getWhiteBalance() const = 0;

signals:
    void signalCameraDataUpdate();
    void signalSetSubCameraPanZoomEnable(bool isEnable);
    void signalConnectStatusChange(CameraCtrl::emCamConnectionStatus camConnectStatus);
    void signalSendCamActionStatus(CameraCtrl::emCamActionStatus cameraActionStatus);
    // The auto-tracking notices: false while auto tracking runs (no manual operation), true at its
    // stop.
    void signalAutoTrackingStop(bool isEnable);
    // Relayed from the video input setup when an input's auto-tracking setting changes.
    void signalAutoTrackingOnOffChanged(bool isEnable);
};

// What the camera pages read of the video input setup: the setting of one input port, or none when
// the setup holds no record for it (then the camera type restricts nothing and auto tracking is not
// set). The window hands the pages an adapter over its video setup controller.
class ISubVideoInputSettings {
public:
    virtual ~ISubVideoInputSettings() {}
    virtual const SystemSetupDef::tagSystemVideoInputSetting* inputSetting(int port) const = 0;
};

// The system setup's receiver of camera notices (the video setup pages listen on it).
class ISubCameraSetupNotify {
public:
    virtual ~ISubCameraSetupNotify() {}
    virtual void sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) = 0;
    virtual void sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus status) = 0;
};

Q_DECLARE_METATYPE(CameraCtrl::emCamActionStatus)
Q_DECLARE_METATYPE(CameraCtrl::emCamConnectionStatus)
Q_DECLARE_METATYPE(CameraCtrl::emMoveDirection)
Q_DECLARE_METATYPE(CameraCtrl::emSpeedLevel)
