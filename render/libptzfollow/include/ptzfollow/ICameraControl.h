// Camera control for auto tracking: turns target positions into VISCA-level command records for one
// PTZ camera and hands them to the host's callbacks (drives and stops to the send callback, relative
// moves to the reply callback); the host formats the bytes and reports zoom and reached back.
#pragma once

#include <cstdint>
#include <memory>

#ifndef PTZFOLLOW_EXPORT
#define PTZFOLLOW_EXPORT __attribute__((visibility("default")))
#endif

namespace CameraControl {

// visca_command: 1 relative move, 2 stop, 3 drive (other values pass through). Speeds are codes;
// drive speeds are signed (a target right of the framing point gives a positive pan speed, one above
// it a negative tilt speed).
struct CameraSendParameter {
    int32_t visca_command;
    int32_t relative_pan_position;
    int32_t relative_tilt_position;
    int32_t relative_speed;
    int32_t drive_pan_speed;
    int32_t drive_tilt_speed;
};

// Framing offset and dead zone in GUI units; gains as the user interface shows them.
struct CameraSettingParameter {
    float offset_x;
    float offset_y;
    float stabilize_zone_x;
    float stabilize_zone_y;
    int32_t drive_pan_kp;
    int32_t drive_pan_ki;
    int32_t drive_tilt_kp;
    int32_t drive_tilt_ki;
};

struct CameraRunParameter {
    float relative_speed; // percent of the angle of view per move
    float max_speed_of_pan;
    float max_speed_of_tilt;
    float min_speed_of_pan;
    float min_speed_of_tilt;
};

struct CameraReceiveParameter {
    int32_t zoom_position;
};

enum CAMERA_TYPE {
    CAMERA_TYPE_UNKNOWN = 0,
    CAMERA_TYPE_KMR_2 = 1,
    CAMERA_TYPE_KMR_3 = 2,
    CAMERA_TYPE_KMR_4 = 3,
    CAMERA_TYPE_KMR_1 = 4,
    CAMERA_TYPE_LDX_2 = 5,
    CAMERA_TYPE_LDX_1 = 6,
    CAMERA_TYPE_TVQ_1 = 7
};

struct SpeedParameter {
    float angular_speed;
    int32_t command;
};

struct ZoomParameter {
    float zoom_rate;
    uint32_t zoom_position;
};

struct CameraInfo {
    unsigned char version_code[2];
    char name[258];
    float wide_focus;
    float wide_pan_angle;
    float wide_tilt_angle;
    float imager_horizontal_size;
    float imager_vertical_size;
    float min_angular_speed_of_morter;
    ZoomParameter zoom_table[60];
    int32_t zoom_table_size;
    SpeedParameter pan_speed_table[60];
    int32_t pan_speed_table_size;
    SpeedParameter tilt_speed_table[60];
    int32_t tilt_speed_table_size;
    int32_t pan_hex_digits;
    int32_t tilt_hex_digits;
};

typedef void (*ViscaCallback)(const CameraSendParameter&);

class PTZFOLLOW_EXPORT ICameraControl {
public:
    virtual ~ICameraControl() = default;
    virtual int getInterfaceVersion() const = 0;
    virtual bool init() = 0;
    virtual bool shutdown() = 0;
    virtual void setSettingParameter(const CameraSettingParameter& param) = 0;
    virtual void setRunParameter(const CameraRunParameter& param) = 0;
    virtual void setCameraType(CAMERA_TYPE type) = 0;
    virtual void setReceiveParameter(const CameraReceiveParameter& param) = 0;
    virtual void setIsReached(bool reached) = 0;
    virtual void setCallbackForReplyVisca(ViscaCallback callback) = 0;
    virtual void setCallbackForVisca(ViscaCallback callback) = 0;
    virtual void setSendParameter(const CameraSendParameter& param) = 0;
    virtual void getSettingParameter(CameraSettingParameter& param) const = 0;
    virtual void getRunParameter(CameraRunParameter& param) const = 0;
    virtual void getReceiveParameter(CameraReceiveParameter& param) const = 0;

    static std::shared_ptr<ICameraControl> createInstance();
};

// The tracker's side of the same object.
class PTZFOLLOW_EXPORT ICameraForAte : public ICameraControl {
public:
    virtual void setImageSizeFromPtzTracker(int width, int height) = 0;
    // Whether the last relative move was reached; reading clears it.
    virtual void getIsReachedFromPtzTracker(bool& reached) const = 0;
    virtual void setStopFromPtzTracker() = 0;
    // A point in processing pixels, y counted upward from the bottom.
    virtual void setDriveFromPtzTracker(bool stop, int x, int y, bool last) = 0;
    virtual void setRelativeFromPtzTracker(int x, int y, bool withOffset) = 0;

    static std::shared_ptr<ICameraForAte> createInstance();
};

} // namespace CameraControl
