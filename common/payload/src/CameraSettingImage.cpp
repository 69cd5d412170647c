// Field-by-field byte image of the camera setting record. Writing goes into a zeroed buffer so the
// alignment gaps are always 0; reading accepts only a buffer of exactly the image size.
#include <payload/images/CameraSetting.h>

#include <cstring>

namespace CameraCtrl {

namespace {

void putI32(uint8_t* base, size_t off, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        base[off + i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t getI32(const uint8_t* base, size_t off) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(base[off + i]) << (8 * i);
    return static_cast<int32_t>(u);
}

} // namespace

void writeImage(const tagCameraSetting& s, uint8_t* out) {
    std::memset(out, 0, kCameraSettingImageSize);
    putI32(out, 0, s.iID);
    const tagCameraSettingCamera& c = s.camera;
    out[4] = c.bIsBackLightOn ? 1 : 0;
    out[5] = c.bIsFocusAuto ? 1 : 0;
    out[6] = c.bIsIrisAuto ? 1 : 0;
    out[7] = c.bIsAWBOn ? 1 : 0;
    out[8] = c.bIsPanReverse ? 1 : 0;
    out[9] = c.bIsTiltReverse ? 1 : 0;
    putI32(out, 12, c.eWBMode);
    putI32(out, 16, c.iBGainLevel);
    putI32(out, 20, c.iRGainLevel);
    const tagCameraSettingAutoTrack& a = s.autoTrack;
    putI32(out, 24, a.ePresetId);
    putI32(out, 28, a.eAspectRatioId);
    putI32(out, 32, a.iSize);
    putI32(out, 36, a.iSpeed);
    putI32(out, 40, a.ePositionOffsetId);
    out[44] = a.bIsStabilize ? 1 : 0;
}

bool writeImage(const tagCameraSetting& s, uint8_t* out, size_t len) {
    if (!out || len != kCameraSettingImageSize)
        return false;
    writeImage(s, out);
    return true;
}

bool readImage(const uint8_t* d, size_t len, tagCameraSetting& s) {
    if (!d || len != kCameraSettingImageSize)
        return false;
    s.iID = getI32(d, 0);
    tagCameraSettingCamera& c = s.camera;
    c.bIsBackLightOn = d[4] != 0;
    c.bIsFocusAuto = d[5] != 0;
    c.bIsIrisAuto = d[6] != 0;
    c.bIsAWBOn = d[7] != 0;
    c.bIsPanReverse = d[8] != 0;
    c.bIsTiltReverse = d[9] != 0;
    c.eWBMode = static_cast<emWhiteBalance>(getI32(d, 12));
    c.iBGainLevel = getI32(d, 16);
    c.iRGainLevel = getI32(d, 20);
    tagCameraSettingAutoTrack& a = s.autoTrack;
    a.ePresetId = static_cast<PresetId>(getI32(d, 24));
    a.eAspectRatioId = static_cast<AspectRatioId>(getI32(d, 28));
    a.iSize = getI32(d, 32);
    a.iSpeed = getI32(d, 36);
    a.ePositionOffsetId = static_cast<PositionOffsetId>(getI32(d, 40));
    a.bIsStabilize = d[44] != 0;
    return true;
}

} // namespace CameraCtrl
