// The camera-control object behind ICameraControl and ICameraForAte: the current camera model, the
// setting, run and zoom records (one lock each), the reached flag, and the send and reply paths.
#pragma once

#include "ViscaConverter.h"

#include <mutex>

namespace CameraControl {

class CameraControl {
public:
    CameraControl();

    void setSettingParameter(const CameraSettingParameter& param);
    void setRunParameter(const CameraRunParameter& param);
    void setCameraType(CAMERA_TYPE type);
    void setReceiveParameter(const CameraReceiveParameter& param);
    void setIsReached(bool reached);
    void setCallbackForReplyVisca(ViscaCallback callback);
    void setCallbackForVisca(ViscaCallback callback);
    void setSendParameter(const CameraSendParameter& param);
    void getSettingParameter(CameraSettingParameter& param) const;
    void getRunParameter(CameraRunParameter& param) const;
    void getReceiveParameter(CameraReceiveParameter& param) const;
    void setImageSizeFromPtzTracker(int width, int height);
    void getIsReachedFromPtzTracker(bool& reached);
    void setStopFromPtzTracker();
    void setDriveFromPtzTracker(bool stop, int x, int y, bool last);
    void setRelativeFromPtzTracker(int x, int y, bool withOffset);
    void getCameraInfoParameter(CameraInfo& info) const;
    void setCameraInfoParameter(const CameraInfo& info);

private:
    void send(const CameraSendParameter& record);
    void reply(const CameraSendParameter& record);
    void logSetting(const CameraSettingParameter& param, bool all);
    void logRun(const CameraRunParameter& param, bool all);

    mutable std::mutex infoMutex_;
    CameraInfo info_;
    mutable std::mutex settingMutex_;
    CameraSettingParameter setting_;
    CameraSettingParameter loggedSetting_;
    mutable std::mutex runMutex_;
    CameraRunParameter run_;
    CameraRunParameter loggedRun_;
    mutable std::mutex zoomMutex_;
    int32_t zoomPosition_ = 1;
    float zoomRate_ = 1.0f;
    mutable std::mutex reachedMutex_;
    bool reached_ = false;
    mutable std::mutex sizeMutex_;
    int width_ = 0;
    int height_ = 0;
    // The last record passed to the send callback; compared and updated in one step.
    std::mutex lastMutex_;
    int32_t lastCommand_ = 2;
    int32_t lastPan_ = 0;
    int32_t lastTilt_ = 0;
    mutable std::mutex callbackMutex_;
    ViscaCallback sendCallback_ = nullptr;
    ViscaCallback replyCallback_ = nullptr;
};

} // namespace CameraControl
