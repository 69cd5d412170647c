// The one camera-control object of the process, behind both factories: forwards every operation to
// the inner object.
#pragma once

#include "CameraControl.h"

#include <memory>

namespace CameraControl {

class CameraControlMain : public ICameraForAte {
public:
    CameraControlMain();
    int getInterfaceVersion() const override { return 1; }
    bool init() override { return true; }
    bool shutdown() override { return true; }
    void setSettingParameter(const CameraSettingParameter& param) override;
    void setRunParameter(const CameraRunParameter& param) override;
    void setCameraType(CAMERA_TYPE type) override;
    void setReceiveParameter(const CameraReceiveParameter& param) override;
    void setIsReached(bool reached) override;
    void setCallbackForReplyVisca(ViscaCallback callback) override;
    void setCallbackForVisca(ViscaCallback callback) override;
    void setSendParameter(const CameraSendParameter& param) override;
    void getSettingParameter(CameraSettingParameter& param) const override;
    void getRunParameter(CameraRunParameter& param) const override;
    void getReceiveParameter(CameraReceiveParameter& param) const override;
    void setImageSizeFromPtzTracker(int width, int height) override;
    void getIsReachedFromPtzTracker(bool& reached) const override;
    void setStopFromPtzTracker() override;
    void setDriveFromPtzTracker(bool stop, int x, int y, bool last) override;
    void setRelativeFromPtzTracker(int x, int y, bool withOffset) override;
    void getCameraInfoParameter(CameraInfo& info) const;
    void setCameraInfoParameter(const CameraInfo& info);

    static std::shared_ptr<CameraControlMain> instance();

private:
    bool present(const char* operation) const;
    std::shared_ptr<CameraControl> inner_;
};

} // namespace CameraControl
