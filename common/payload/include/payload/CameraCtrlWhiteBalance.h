// White balance of a remote camera, as stored with camera snapshots (text forms through
// CommonFunction::whiteBalanceToString / stringToWhiteBalance).
#pragma once

#include <cstdint>

namespace CameraCtrl {

enum emWhiteBalance : int32_t {
    WB_DISABLE = 0,
    WB_AUTO = 1,
    WB_INDOOR = 2,
    WB_OUTDOOR = 3,
    WB_ONEPUSH = 4,
    WB_MANUAL = 5,
};

} // namespace CameraCtrl
