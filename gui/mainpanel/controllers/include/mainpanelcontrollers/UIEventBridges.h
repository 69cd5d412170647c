// The two bridges between the panel and the PTZ tracking library that runs inside its process: the
// tracker (UIEventToATE) and the camera control (UIEventToCamera). Parameters and start points that
// come from the back-end go into the library on the GUI thread; the library's status reports and
// camera commands come out on the library's own thread and are handed to the tracking relay (the
// input controller), which takes them over to the GUI thread before anything is sent.
#pragma once

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/ICameraControl.h>

#include <memory>

// Whoever sends the library's output to the back-end. Both calls may arrive on any thread.
class ITrackingRelay {
public:
    virtual ~ITrackingRelay() = default;
    virtual void sendCameraCommand(const CameraControl::CameraSendParameter& command) = 0;
    virtual void sendAutoTrackingStatus(const PtzTracker::AutoTrackingStatus& status) = 0;

    // The relay the bridges use; null drops the library's output. Set on the GUI thread.
    static void setCurrent(ITrackingRelay* relay);
    static ITrackingRelay* current();
};

class UIEventToATE {
public:
    static UIEventToATE& GetInstance();
    virtual ~UIEventToATE();

    virtual bool initialize();
    virtual bool finalize();
    virtual bool setInitParamter(const PtzTracker::AutoTrackingInitParameter& p);
    virtual bool setUserParamter(const PtzTracker::AutoTrackingSettingParameter& p);
    virtual bool setRunParameter(const PtzTracker::AutoTrackingRunParameter& p);
    virtual bool setInputId(PtzTracker::AutoTrackingInputSource id);
    virtual bool stop();
    virtual bool changeMode(PtzTracker::AutoTrackingMode mode);
    virtual bool setVidodPoint(float x, float y);
    // A touch at (px, py) on the NEXT view in the tracker's units (1/32 of the width from the centre
    // rightwards, 1/18 of the height upwards); ok tells whether tracking can start there.
    virtual bool convertVidodPoint(float& x, float& y, int px, int py, bool& ok) const;

    // The library's status callback.
    static void sendAutoTrackingStatus(PtzTracker::AutoTrackingStatus status);

private:
    UIEventToATE();
    std::shared_ptr<PtzTracker::IAutoTracking> mTracker;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mWidth = 746;
    int mHeight = 420;
};

class UIEventToCamera {
public:
    static UIEventToCamera& GetInstance();
    virtual ~UIEventToCamera();

    virtual bool initialize();
    virtual void setUserParamter(const CameraControl::CameraSettingParameter& p);
    virtual void setRunParameter(const CameraControl::CameraRunParameter& p);
    virtual void setReceiveParameter(const CameraControl::CameraReceiveParameter& p);
    virtual void setCameraType(CameraControl::CAMERA_TYPE type);
    virtual bool finalize();
    virtual void setIsReached(bool reached);

    // The library's command callback (drive commands and those that follow a camera reply).
    static void sendCameraCommand(const CameraControl::CameraSendParameter& command);

private:
    UIEventToCamera();
    std::shared_ptr<CameraControl::ICameraControl> mCamera;
};
