#include "CameraSetting.h"

#include <cmath>
#include <limits>

CameraSetting::CameraSetting() {
    mSetting.iID = 0;
    mSetting.camera = {false, false, false, false, false, false, CameraCtrl::WB_DISABLE, 0, 0};
    // The tracking defaults are preset 2's values.
    mSetting.autoTrack = {CameraCtrl::PRESET_ID_2,
                          CameraCtrl::ASPECT_RATIO_ID_0,
                          64,
                          140,
                          CameraCtrl::POSITION_OFFSET_ID_1,
                          false};
}

int CameraSetting::toGain(float value) {
    // A text that is not a number, or one beyond int, must not become undefined behaviour.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void CameraSetting::applyAutoTrackPreset() {
    struct Preset {
        CameraCtrl::AspectRatioId aspect;
        int size;
        int speed;
        CameraCtrl::PositionOffsetId offset;
        bool stabilize;
    };
    static const Preset kPresets[] = {
        {CameraCtrl::ASPECT_RATIO_ID_0, 50, 160, CameraCtrl::POSITION_OFFSET_ID_1, false},
        {CameraCtrl::ASPECT_RATIO_ID_0, 64, 140, CameraCtrl::POSITION_OFFSET_ID_1, false},
        {CameraCtrl::ASPECT_RATIO_ID_1, 74, 150, CameraCtrl::POSITION_OFFSET_ID_1, true},
    };
    CameraCtrl::tagCameraSettingAutoTrack& a = mSetting.autoTrack;
    if (a.ePresetId < CameraCtrl::PRESET_ID_1 || a.ePresetId > CameraCtrl::PRESET_ID_3)
        return;
    const Preset& p = kPresets[a.ePresetId - 1];
    a.eAspectRatioId = p.aspect;
    a.iSize = p.size;
    a.iSpeed = p.speed;
    a.ePositionOffsetId = p.offset;
    a.bIsStabilize = p.stabilize;
}
