// The camera property ids a panel sends to the camera service and receives in auto-tracking notices
// (namespace CameraCtrl), the pan/tilt move and limit values they carry. The high byte of an id is
// the kind of its value (0x01 none, 0x02 action without value, 0x04 bool, 0x08 int32, 0x10 enumeration
// as int32, 0x20 structure); the id masked with 0x00FFFF00 is its group.
#pragma once

#include <cstdint>

namespace CameraCtrl {

enum CAM_PROP_ID_t : int32_t {
    UNKNOWN = 0x00000000,
    NOP = 0x01000100,
    CAM_RESET_CAMERA = 0x02000200,
    CAM_RESET_PAN_TILT = 0x02000201,
    S_CAM_PAN_AND_TILT = 0x20000210,
    B_CAM_IS_BACKLIGHT_ON = 0x04000211,
    I_CAM_ZOOM_LEVEL = 0x08000212,
    I_CAM_FOCUS_LEVEL = 0x08000213,
    B_CAM_IS_FOCUS_AUTO = 0x04000214,
    I_CAM_IRIS_LEVEL = 0x08000215,
    B_CAM_IS_IRIS_AUTO = 0x04000216,
    B_CAM_IS_AWB_ON = 0x04000217,
    B_CAM_IS_PAN_REVERSE = 0x04000220,
    B_CAM_IS_TILT_REVERSE = 0x04000221,
    E_CAM_WB_MODE = 0x10000222,
    I_CAM_RGAIN_LEVEL = 0x08000223,
    I_CAM_BGAIN_LEVEL = 0x08000224,
    S_CAM_PAN_TILT_LIMIT = 0x20000230,
    S_AT_START = 0x20001000,
    AT_STOP = 0x02001001,
    B_AT_ENABLE = 0x04002000,
    B_AT_IS_TRACKING = 0x04002001,
    B_AT_IS_DISABLE_OTHERS = 0x04002002,
    B_AT_IS_TRACKING_STATUS = 0x04002003,
    E_AT_PRESET = 0x10004000,
    E_AT_ASPECT_RATIO = 0x10004001,
    I_AT_SIZE = 0x08004002,
    I_AT_SPEED = 0x08004003,
    E_AT_POSITION_OFFSET = 0x10004004,
    B_AT_IS_STABILIZE = 0x04004005,
    DUMMY_SET_CAM_ID = 0x02004006,
    AT_NOTIFY_START = 0x02008000,
    AT_NOTIFY_STOP = 0x02008001,
    S_ATE_AT_INIT_PARAM = 0x20010000,
    S_ATE_AT_START = 0x20010001,
    ATE_AT_STOP = 0x02010002,
    E_ATE_AT_INPUT_ID = 0x10010003,
    E_ATE_AT_TRACKING_MODE = 0x10010004,
    S_ATE_AT_SETTING_PARAM = 0x20010005,
    S_ATE_AT_RUN_PARAM = 0x20010006,
    S_ATE_CC_SETTING_PARAM = 0x20020000,
    S_ATE_CC_RUN_PARAM = 0x20020001,
    E_ATE_CC_CAM_TYPE = 0x10020002,
    S_ATE_CC_RECEIVE_PARAM = 0x20020003,
    ATE_CC_REACHED = 0x02020004,
    ATE_NOTIFY_CAMERA_CMD = 0x02040000,
    ATE_NOTIFY_STOPPED = 0x02040001,
};

// The id's name, "Unknown" for a value that is not an id.
const char* GetCamPropName(int32_t id);
// The handler group of an id.
constexpr int32_t camPropGroup(int32_t id) {
    return id & 0x00FFFF00;
}

// Pan/tilt move of S_CAM_PAN_AND_TILT: pan takes 0, 3, 4; tilt 0, 1, 2.
enum emMoveDirection : int32_t { MOVE_NONE = 0, MOVE_UP = 1, MOVE_DOWN = 2, MOVE_RIGHT = 3, MOVE_LEFT = 4 };
// Speed level: an index of the camera's twelve pan/tilt speeds.
enum emSpeedLevel : int32_t {
    SPEED_LEVEL_0 = 0,
    SPEED_LEVEL_1,
    SPEED_LEVEL_2,
    SPEED_LEVEL_3,
    SPEED_LEVEL_4,
    SPEED_LEVEL_5,
    SPEED_LEVEL_6,
    SPEED_LEVEL_7,
    SPEED_LEVEL_8,
    SPEED_LEVEL_9,
    SPEED_LEVEL_10,
    SPEED_LEVEL_11,
};

// The value of S_CAM_PAN_AND_TILT (16 bytes).
struct tagCamPanTilt {
    int32_t panDirection;
    int32_t panSpeed;
    int32_t tiltDirection;
    int32_t tiltSpeed;
};
static_assert(sizeof(tagCamPanTilt) == 16, "pan/tilt move value");

// The value of S_CAM_PAN_TILT_LIMIT (2 bytes): non-zero clear clears the limit; non-zero corner is the
// up-right corner, zero the down-left one.
struct tagCamPanTiltLimitParam {
    uint8_t clear = 0;
    uint8_t corner = 0;
};
static_assert(sizeof(tagCamPanTiltLimitParam) == 2, "pan/tilt limit value");

} // namespace CameraCtrl
