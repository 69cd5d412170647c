#include <payload/CameraCtrlPropId.h>

namespace CameraCtrl {

const char* GetCamPropName(int32_t id) {
    switch (id) {
    case UNKNOWN:
        return "UNKNOWN";
    case NOP:
        return "NOP";
    case CAM_RESET_CAMERA:
        return "CAM_RESET_CAMERA";
    case CAM_RESET_PAN_TILT:
        return "CAM_RESET_PAN_TILT";
    case S_CAM_PAN_AND_TILT:
        return "S_CAM_PAN_AND_TILT";
    case B_CAM_IS_BACKLIGHT_ON:
        return "B_CAM_IS_BACKLIGHT_ON";
    case I_CAM_ZOOM_LEVEL:
        return "I_CAM_ZOOM_LEVEL";
    case I_CAM_FOCUS_LEVEL:
        return "I_CAM_FOCUS_LEVEL";
    case B_CAM_IS_FOCUS_AUTO:
        return "B_CAM_IS_FOCUS_AUTO";
    case I_CAM_IRIS_LEVEL:
        return "I_CAM_IRIS_LEVEL";
    case B_CAM_IS_IRIS_AUTO:
        return "B_CAM_IS_IRIS_AUTO";
    case B_CAM_IS_AWB_ON:
        return "B_CAM_IS_AWB_ON";
    case B_CAM_IS_PAN_REVERSE:
        return "B_CAM_IS_PAN_REVERSE";
    case B_CAM_IS_TILT_REVERSE:
        return "B_CAM_IS_TILT_REVERSE";
    case E_CAM_WB_MODE:
        return "E_CAM_WB_MODE";
    case I_CAM_RGAIN_LEVEL:
        return "I_CAM_RGAIN_LEVEL";
    case I_CAM_BGAIN_LEVEL:
        return "I_CAM_BGAIN_LEVEL";
    case S_CAM_PAN_TILT_LIMIT:
        return "S_CAM_PAN_TILT_LIMIT";
    case S_AT_START:
        return "S_AT_START";
    case AT_STOP:
        return "AT_STOP";
    case B_AT_ENABLE:
        return "B_AT_ENABLE";
    case B_AT_IS_TRACKING:
        return "B_AT_IS_TRACKING";
    case B_AT_IS_DISABLE_OTHERS:
        return "B_AT_IS_DISABLE_OTHERS";
    case B_AT_IS_TRACKING_STATUS:
        return "B_AT_IS_TRACKING_STATUS";
    case E_AT_PRESET:
        return "E_AT_PRESET";
    case E_AT_ASPECT_RATIO:
        return "E_AT_ASPECT_RATIO";
    case I_AT_SIZE:
        return "I_AT_SIZE";
    case I_AT_SPEED:
        return "I_AT_SPEED";
    case E_AT_POSITION_OFFSET:
        return "E_AT_POSITION_OFFSET";
    case B_AT_IS_STABILIZE:
        return "B_AT_IS_STABILIZE";
    case DUMMY_SET_CAM_ID:
        return "DUMMY_SET_CAM_ID";
    case AT_NOTIFY_START:
        return "AT_NOTIFY_START";
    case AT_NOTIFY_STOP:
        return "AT_NOTIFY_STOP";
    case S_ATE_AT_INIT_PARAM:
        return "S_ATE_AT_INIT_PARAM";
    case S_ATE_AT_START:
        return "S_ATE_AT_START";
    case ATE_AT_STOP:
        return "ATE_AT_STOP";
    case E_ATE_AT_INPUT_ID:
        return "E_ATE_AT_INPUT_ID";
    case E_ATE_AT_TRACKING_MODE:
        return "E_ATE_AT_TRACKING_MODE";
    case S_ATE_AT_SETTING_PARAM:
        return "S_ATE_AT_SETTING_PARAM";
    case S_ATE_AT_RUN_PARAM:
        return "S_ATE_AT_RUN_PARAM";
    case S_ATE_CC_SETTING_PARAM:
        return "S_ATE_CC_SETTING_PARAM";
    case S_ATE_CC_RUN_PARAM:
        return "S_ATE_CC_RUN_PARAM";
    case E_ATE_CC_CAM_TYPE:
        return "E_ATE_CC_CAM_TYPE";
    case S_ATE_CC_RECEIVE_PARAM:
        return "S_ATE_CC_RECEIVE_PARAM";
    case ATE_CC_REACHED:
        return "ATE_CC_REACHED";
    case ATE_NOTIFY_CAMERA_CMD:
        return "ATE_NOTIFY_CAMERA_CMD";
    case ATE_NOTIFY_STOPPED:
        return "ATE_NOTIFY_STOPPED";
    default:
        return "Unknown";
    }
}

} // namespace CameraCtrl
