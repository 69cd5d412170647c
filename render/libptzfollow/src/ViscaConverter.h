// Pure conversions of auto tracking: the camera table, zoom position to zoom rate and angles of view,
// image points to angles, angular speeds to VISCA speed codes, image points to relative-move and drive
// records, and GUI units to processing pixels and back.
#pragma once

#include <ptzfollow/ICameraControl.h>

namespace CameraControl {

struct CameraInfoTableRow {
    CAMERA_TYPE type;
    CameraInfo info;
};
constexpr int CAMERA_INFO_TABLE_SIZE = 8;
// The built-in rows, made once.
const CameraInfoTableRow* CameraInfoTable();

class ViscaConverter {
public:
    // The first row of that type; row 0 with a warning when none has it.
    static const CameraInfo& searchCameraInfo(int type);
    static float convertZoomPositionToZoomRate(unsigned position, const CameraInfo& info);
    static void convertZoomRateToAngle(float& horizontal, float& vertical, float zoomRate,
                                       const CameraInfo& info);
    static void calcSensorSize(float& horizontal, float& vertical, const CameraInfo& info);
    static int convertAngularSpeedToUnsignedCommand(float speed, const SpeedParameter* table, unsigned count,
                                                    float threshold);
    static int convertAngularSpeedToSignedCommand(float speed, const SpeedParameter* table, unsigned count,
                                                  float threshold);
    static float convertPanPositionToDegree(unsigned position, const CameraInfo& info);
    static float convertTiltPositionToDegree(unsigned position, const CameraInfo& info);
    // degrees of an offset of d pixels on an extent of n pixels
    static float imagePointToAngle(float d, int n, float focal, float imagerSize);
    static void imagePointToRelativeCommand(CameraSendParameter& out, int x, int y, int width, int height,
                                            float zoomRate, int offsetX, const CameraInfo& info,
                                            int speedCode);
    // The setting record is in processing pixels here.
    static void imagePointToDriveCommand(CameraSendParameter& out, int x, int y, int width, int height,
                                         float zoomRate, bool last, const CameraSettingParameter& setting,
                                         const CameraInfo& info, const CameraRunParameter& run);
};

class CoordinateConverter {
public:
    static float pointGuiToAnalyticsX(float g, int width);
    static float pointGuiToAnalyticsY(float g, int height);
    static float sizeGuiToAnalyticsX(float s, int width);
    static float sizeGuiToAnalyticsY(float s, int height);
    static float pointAnalyticsToGuiX(int a, int width);
    static float pointAnalyticsToGuiY(int a, int height);
    static float sizeAnalyticsToGuiX(int a, int width);
    static float sizeAnalyticsToGuiY(int a, int height);
    static float valueUiToCameraPanKp(int v);
    static float valueUiToCameraPanKi(int v);
    static float valueUiToCameraTiltKp(int v);
    static float valueUiToCameraTiltKi(int v);
};

} // namespace CameraControl
