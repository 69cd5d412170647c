// The stored settings of one PTZ camera (`tagCameraSetting`, 48 bytes): its picture part (20 bytes)
// and its auto-tracking part (24 bytes). The camera controller hands the whole record between the
// back-end and the panels as raw bytes, so the layout is fixed: fixed-width members in natural
// alignment, and static_asserts on every size and offset. The records have no constructors: whoever
// makes one sets every member. Move a record through bytes with writeImage/readImage, never memcpy
// (the alignment gaps are not zeroed).
#pragma once

#include <payload/CameraCtrlWhiteBalance.h>

#include <cstddef>
#include <cstdint>

namespace CameraCtrl {

// Auto-tracking preset: 1 to 3 select the value sets of the stored settings; other values leave the
// tracking values as they are.
enum PresetId : int32_t { PRESET_ID_NONE = 0, PRESET_ID_1 = 1, PRESET_ID_2 = 2, PRESET_ID_3 = 3 };
// Target aspect ratio of auto tracking; the presets use 0 and 1. The meaning of each value belongs to
// the auto-tracking engine.
enum AspectRatioId : int32_t { ASPECT_RATIO_ID_0 = 0, ASPECT_RATIO_ID_1 = 1 };
// Target position offset of auto tracking; the presets use 1.
enum PositionOffsetId : int32_t { POSITION_OFFSET_ID_0 = 0, POSITION_OFFSET_ID_1 = 1 };

// Picture settings (20 bytes: six flags, a 2-byte gap, three 32-bit values).
struct tagCameraSettingCamera {
    bool bIsBackLightOn;
    bool bIsFocusAuto;
    bool bIsIrisAuto;
    bool bIsAWBOn;
    bool bIsPanReverse;
    bool bIsTiltReverse;
    emWhiteBalance eWBMode;
    int32_t iBGainLevel;
    int32_t iRGainLevel;
};

// Auto-tracking settings (24 bytes: five 32-bit values, one flag, a 3-byte gap).
struct tagCameraSettingAutoTrack {
    PresetId ePresetId;
    AspectRatioId eAspectRatioId;
    int32_t iSize;
    int32_t iSpeed;
    PositionOffsetId ePositionOffsetId;
    bool bIsStabilize;
};

struct tagCameraSetting {
    int32_t iID;
    tagCameraSettingCamera camera;
    tagCameraSettingAutoTrack autoTrack;
};

static_assert(sizeof(bool) == 1, "bool must be one byte");
static_assert(sizeof(emWhiteBalance) == 4 && sizeof(PresetId) == 4 && sizeof(AspectRatioId) == 4 &&
                  sizeof(PositionOffsetId) == 4,
              "enumerations must be 32-bit");
static_assert(sizeof(tagCameraSettingCamera) == 20, "camera part must be 20 bytes");
static_assert(offsetof(tagCameraSettingCamera, bIsBackLightOn) == 0, "offset");
static_assert(offsetof(tagCameraSettingCamera, bIsFocusAuto) == 1, "offset");
static_assert(offsetof(tagCameraSettingCamera, bIsIrisAuto) == 2, "offset");
static_assert(offsetof(tagCameraSettingCamera, bIsAWBOn) == 3, "offset");
static_assert(offsetof(tagCameraSettingCamera, bIsPanReverse) == 4, "offset");
static_assert(offsetof(tagCameraSettingCamera, bIsTiltReverse) == 5, "offset");
static_assert(offsetof(tagCameraSettingCamera, eWBMode) == 8, "offset");
static_assert(offsetof(tagCameraSettingCamera, iBGainLevel) == 12, "offset");
static_assert(offsetof(tagCameraSettingCamera, iRGainLevel) == 16, "offset");
static_assert(sizeof(tagCameraSettingAutoTrack) == 24, "auto-tracking part must be 24 bytes");
static_assert(offsetof(tagCameraSettingAutoTrack, ePresetId) == 0, "offset");
static_assert(offsetof(tagCameraSettingAutoTrack, eAspectRatioId) == 4, "offset");
static_assert(offsetof(tagCameraSettingAutoTrack, iSize) == 8, "offset");
static_assert(offsetof(tagCameraSettingAutoTrack, iSpeed) == 12, "offset");
static_assert(offsetof(tagCameraSettingAutoTrack, ePositionOffsetId) == 16, "offset");
static_assert(offsetof(tagCameraSettingAutoTrack, bIsStabilize) == 20, "offset");
static_assert(sizeof(tagCameraSetting) == 48, "tagCameraSetting must be 48 bytes");
static_assert(offsetof(tagCameraSetting, iID) == 0, "offset");
static_assert(offsetof(tagCameraSetting, camera) == 4, "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) == 24, "offset");
// The same offsets within the whole record, as the peers see them.
static_assert(offsetof(tagCameraSetting, camera) + offsetof(tagCameraSettingCamera, bIsTiltReverse) == 9,
              "offset");
static_assert(offsetof(tagCameraSetting, camera) + offsetof(tagCameraSettingCamera, eWBMode) == 12, "offset");
static_assert(offsetof(tagCameraSetting, camera) + offsetof(tagCameraSettingCamera, iBGainLevel) == 16,
              "offset");
static_assert(offsetof(tagCameraSetting, camera) + offsetof(tagCameraSettingCamera, iRGainLevel) == 20,
              "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) + offsetof(tagCameraSettingAutoTrack, eAspectRatioId) ==
                  28,
              "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) + offsetof(tagCameraSettingAutoTrack, iSize) == 32,
              "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) + offsetof(tagCameraSettingAutoTrack, iSpeed) == 36,
              "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) +
                      offsetof(tagCameraSettingAutoTrack, ePositionOffsetId) ==
                  40,
              "offset");
static_assert(offsetof(tagCameraSetting, autoTrack) + offsetof(tagCameraSettingAutoTrack, bIsStabilize) == 44,
              "offset");

constexpr size_t kCameraSettingImageSize = 48;

// Field-by-field little-endian image into a zeroed buffer of exactly the image size (gap bytes 0).
void writeImage(const tagCameraSetting& setting, uint8_t* out);
// The same, refusing (false, buffer untouched) any length other than the image size.
bool writeImage(const tagCameraSetting& setting, uint8_t* out, size_t len);
// Reads an image; false (record untouched) unless len is exactly the image size. A flag byte other
// than 0 reads as true.
bool readImage(const uint8_t* data, size_t len, tagCameraSetting& setting);

} // namespace CameraCtrl
