// The camera page's controller, held by the feature controller registry. Its behaviour comes with the sub
// panel's camera views; until then it keeps what the served sub panel controller hands it.
#pragma once

#include <payload/CameraCtrlPropId.h>

#include <QObject>

class SubPanelFactory;

class SubCameraController : public QObject {
    Q_OBJECT
public:
    void setSubPanelFactory(SubPanelFactory* factory) { mFactory = factory; }

    virtual void setCameraID(int id) { mCameraID = id; }
    virtual void setPanMoveOrientation(CameraCtrl::emMoveDirection) {}
    virtual void setTiltMoveOrientation(CameraCtrl::emMoveDirection) {}
    virtual void setPanMoveSpeed(CameraCtrl::emSpeedLevel) {}
    virtual void setTiltMoveSpeed(CameraCtrl::emSpeedLevel) {}
    virtual void setZoomValue(int) {}
    virtual void setSubCameraPanZoomEnable(bool) {}
    virtual void setCameraRegisterNotifySuccess() {}
    int cameraID() const { return mCameraID; }

private:
    SubPanelFactory* mFactory = nullptr;
    int mCameraID = -1;
};
