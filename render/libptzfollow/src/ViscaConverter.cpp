// The conversions of auto tracking, in single-precision floats as the camera tables were measured with,
// the arc tangents in double precision.
#include "ViscaConverter.h"

#include <j4sys.h>

#include <cmath>
#include <cstdlib>

namespace CameraControl {

// The result refers into the table itself. An unknown type is logged and gets the first row, so
// callers receive a usable reference without a check, and the table must have at least one row.
const CameraInfo& ViscaConverter::searchCameraInfo(int type) {
    const CameraInfoTableRow* rows = CameraInfoTable();
    for (int i = 0; i < CAMERA_INFO_TABLE_SIZE; ++i)
        if (rows[i].type == type)
            return rows[i].info;
    j4sys_syslog(4, "CameraControl::%s()[%d]: %s\n", "searchCameraInfo", 1, "camera type unknown");
    return rows[0].info;
}

// Interpolates linearly between table rows, which must be in ascending order of position. With
// rows (100, 2.0) and (200, 4.0), position 150 gives 50 * 2.0 / 100 + 2.0 = 3.0. Position 0 or an
// empty table gives 1.0.
float ViscaConverter::convertZoomPositionToZoomRate(unsigned position, const CameraInfo& info) {
    const int n = info.zoom_table_size;
    if (position == 0 || n <= 0)
        return 1.0f;
    const ZoomParameter* z = info.zoom_table;
    // Limits the rate to the last row, and also ensures that row k + 1 exists below.
    if (position >= z[n - 1].zoom_position)
        return z[n - 1].zoom_rate;
    // Finds the last row strictly below the position. At or below the first row k stays -1, which
    // means rate 1.0.
    int k = -1;
    for (int i = 0; i <= n - 2; ++i)
        if (position > z[i].zoom_position)
            k = i;
    if (k < 0)
        return 1.0f;
    return (float)(position - z[k].zoom_position) * (z[k + 1].zoom_rate - z[k].zoom_rate) /
               (float)(z[k + 1].zoom_position - z[k].zoom_position) +
           z[k].zoom_rate;
}

// The full viewing angle is twice the arc tangent of half the imager size over the focal length,
// which grows with the zoom rate. An imager twice as wide as the focal length gives a ratio of 1,
// so 2 * 45 = 90 degrees.
void ViscaConverter::convertZoomRateToAngle(float& horizontal, float& vertical, float zoomRate,
                                            const CameraInfo& info) {
    const float f = zoomRate * info.wide_focus;
    const float h = 0.5f * info.imager_horizontal_size / f;
    const float v = info.imager_vertical_size * 0.5f / f;
    horizontal = (float)(2.0 * std::atan((double)h)) / 3.1415927f * 180.0f;
    vertical = (float)(2.0 * std::atan((double)v)) / 3.1415927f * 180.0f;
}

// The inverse of convertZoomRateToAngle at zoom rate 1: a wide focus of 5 and a pan angle of 90
// degrees give 2 * 5 * tan(45 degrees) = 10.
void ViscaConverter::calcSensorSize(float& horizontal, float& vertical, const CameraInfo& info) {
    horizontal = 2.0f * info.wide_focus * std::tan(info.wide_pan_angle * 0.5f * 3.1415927f / 180.0f);
    vertical = 2.0f * info.wide_focus * std::tan(info.wide_tilt_angle * 0.5f * 3.1415927f / 180.0f);
}

// Picks the command whose table speed is nearest. The table must ascend by angular speed; speeds
// beyond either end take the end row's command.
int ViscaConverter::convertAngularSpeedToUnsignedCommand(float speed, const SpeedParameter* table,
                                                         unsigned count, float threshold) {
    // Written as a negated comparison so that NaN gives 0 too, as zero and negative speeds do.
    if (!(speed > 0.0f) || count == 0)
        return 0;
    const int n = (int)count;
    if (speed <= table[0].angular_speed)
        return table[0].command;
    if (speed >= table[n - 1].angular_speed)
        return table[n - 1].command;
    // When the second row is already above 1.0, the gap below it is too wide for a nearest match,
    // and the threshold decides between commands 0 and 1. With a first row at 0, a second at 1.5
    // and a threshold of 0.25, speed 0.2 gives 0 and 0.3 gives 1.
    if (n > 1 && table[1].angular_speed > 1.0f && speed <= table[1].angular_speed)
        return speed > threshold ? 1 : 0;
    int k = -1;
    for (int i = 0; i <= n - 2; ++i)
        if (speed > table[i].angular_speed)
            k = i;
    if (k < 0)
        return 0;
    // The nearer entry; a tie goes to the upper one.
    return std::fabs(speed - table[k + 1].angular_speed) > std::fabs(speed - table[k].angular_speed)
               ? table[k].command
               : table[k + 1].command;
}

// The tables hold magnitudes only, so a negative speed is looked up by its absolute value and the
// command negated: if 3.0 gives 5, -3.0 gives -5.
int ViscaConverter::convertAngularSpeedToSignedCommand(float speed, const SpeedParameter* table,
                                                       unsigned count, float threshold) {
    if (speed > 0.0f)
        return convertAngularSpeedToUnsignedCommand(speed, table, count, threshold);
    return -convertAngularSpeedToUnsignedCommand(-speed, table, count, threshold);
}

namespace {
// Reads the position as a two's complement number of the given count of hexadecimal digits. With 4
// digits half is 32768, so 0xFFFF becomes -(65536 - 65535) * step, one step below zero. The
// position must fit in the digits, or the unsigned subtraction wraps. A digit count of 0 is logged
// and treated as 4.
float positionToDegree(unsigned position, int digits, float step, const char* function, const char* error) {
    unsigned long long half = 32768;
    if (digits == 0)
        j4sys_syslog(3, "ViscaConverter::%s()[%d]: %s\n", function, 2, error);
    else
        half = 1ULL << (4 * digits - 1);
    if (position < half)
        return (float)position * step;
    return -(float)(2 * half - position) * step;
}

// The two's complement of a step count in `digits` hexadecimal digits.
int32_t stepsOf(float angle, float step, int digits, unsigned long long fallback, const char* error) {
    unsigned long long modulus = fallback;
    if (digits == 0)
        j4sys_syslog(3, "ViscaConverter::%s()[%d]: %s\n", "point_2_relative_command", 3, error);
    else
        modulus = 1ULL << (4 * digits);
    long long value;
    // Adding or subtracting one half before the truncating cast rounds to the nearest step, away
    // from zero on a tie. With step 0.5 and modulus 65536, angle -1.0 gives -2.5, cut to -2, and
    // so 65534.
    if (angle > 0.0f)
        value = (long long)(angle / step + 0.5f);
    else
        value = (long long)modulus + (long long)(angle / step - 0.5f);
    // An angle of 0 gives the modulus itself, which has no room in the digits: reduced, it is 0.
    value %= (long long)modulus;
    // The remainder keeps the sign of its left operand in C++, so a negative angle larger than the
    // whole modulus still needs this to land in range.
    if (value < 0)
        value += (long long)modulus;
    return (int32_t)value;
}
} // namespace

float ViscaConverter::convertPanPositionToDegree(unsigned position, const CameraInfo& info) {
    return positionToDegree(position, info.pan_hex_digits, info.min_angular_speed_of_morter,
                            "convertPanPositionToDegree", "pan_hex_error");
}

float ViscaConverter::convertTiltPositionToDegree(unsigned position, const CameraInfo& info) {
    return positionToDegree(position, info.tilt_hex_digits, info.min_angular_speed_of_morter,
                            "convertTiltPositionToDegree", "tilt_hex_error");
}

// Turns an offset of d pixels from the centre, out of n across the imager, into degrees, keeping
// its sign. With an imager twice the focal length, d = n / 2 gives a ratio of 1 and 45 degrees.
float ViscaConverter::imagePointToAngle(float d, int n, float focal, float imagerSize) {
    const double v = (double)d * (double)imagerSize / (double)focal / (double)n;
    return (float)(std::atan(v) / 6.2831854820251465 * 360.0);
}

// Fills the relative move that would bring the image point to the centre. A point right of centre
// gives a negative pan and one below it a negative tilt. The drive fields of out are left as they
// were.
void ViscaConverter::imagePointToRelativeCommand(CameraSendParameter& out, int x, int y, int width,
                                                 int height, float zoomRate, int offsetX,
                                                 const CameraInfo& info, int speedCode) {
    out.visca_command = 1;
    const float f = zoomRate * info.wide_focus;
    const float pan = imagePointToAngle(-((float)(x - offsetX) + (float)width * -0.5f), width, f,
                                        info.imager_horizontal_size);
    const float tilt =
        imagePointToAngle(-((float)y + (float)height * -0.5f), height, f, info.imager_vertical_size);
    const float step = info.min_angular_speed_of_morter;
    // The fallback moduli, used when the digit count is 0, correspond to five hexadecimal digits
    // for pan and four for tilt.
    out.relative_pan_position = stepsOf(pan, step, info.pan_hex_digits, 1ULL << 20, "pan_hex_error");
    out.relative_tilt_position = stepsOf(tilt, step, info.tilt_hex_digits, 1ULL << 16, "tilt_hex_error");
    out.relative_speed = speedCode;
}

void ViscaConverter::imagePointToDriveCommand(CameraSendParameter& out, int x, int y, int width, int height,
                                              float zoomRate, bool, const CameraSettingParameter& setting,
                                              const CameraInfo& info, const CameraRunParameter& run) {
    out.visca_command = 3;
    // The error is positive to the right for pan and upwards for tilt, opposite in sign to the
    // relative command's pan. At width 320, x = 200 and offset 10 give 200 - 160 - 10 = 30.
    const float dx = (float)(x - width / 2) - setting.offset_x;
    const float dy = (float)(height / 2 - y);
    const int zx = (int)setting.stabilize_zone_x;
    const int zy = (int)setting.stabilize_zone_y;
    // Strictly inside both zones the camera is stopped outright, before any minimum speed can
    // apply. A zone of 0 never matches, since no magnitude is below 0.
    if (std::fabs(dx) < (float)zx && std::fabs(dy) < (float)zy) {
        out.drive_pan_speed = 0;
        out.drive_tilt_speed = 0;
        return;
    }
    // Inside its own zone the pan error is 0 even when the tilt is outside its zone: otherwise a target
    // straight above or below the framing point made the camera pan away from it.
    float panError = 0.0f;
    // The zone is taken off the error so that the pan speed grows from 0 at the zone's edge
    // instead of jumping: with a zone of 20, 30 becomes 10 and -30 becomes -10.
    if (!(std::fabs(dx) < (float)zx))
        panError = dx > 0.0f ? dx - (float)zx : dx + (float)zx;
    const float tiltError = dy;
    const float kpPan = CoordinateConverter::valueUiToCameraPanKp(setting.drive_pan_kp);
    const float kiPan = CoordinateConverter::valueUiToCameraPanKi(setting.drive_pan_ki);
    const float kpTilt = CoordinateConverter::valueUiToCameraTiltKp(setting.drive_tilt_kp);
    const float kiTilt = CoordinateConverter::valueUiToCameraTiltKi(setting.drive_tilt_ki);
    const float f = zoomRate * info.wide_focus;
    float panSpeed =
        kpPan * imagePointToAngle(panError, width, f, info.imager_horizontal_size) + kiPan * 0.0f;
    float tiltSpeed =
        kpTilt * imagePointToAngle(tiltError, height, f, info.imager_vertical_size) + kiTilt * 0.0f;
    // Magnitudes within the run limits, signs kept; a speed of 0 stays 0 (with a minimum speed set, a
    // still target would otherwise drive the camera).
    auto clamp = [](float speed, float minimum, float maximum) {
        if (speed == 0.0f)
            return 0.0f;
        float magnitude = std::fabs(speed);
        if (magnitude < minimum)
            magnitude = minimum;
        // Applied after the minimum, so the maximum wins if the two limits cross.
        if (magnitude > maximum)
            magnitude = maximum;
        return speed < 0.0f ? -magnitude : magnitude;
    };
    panSpeed = clamp(panSpeed, run.min_speed_of_pan, run.max_speed_of_pan);
    tiltSpeed = clamp(tiltSpeed, run.min_speed_of_tilt, run.max_speed_of_tilt);
    // The last argument only matters for tables with a wide gap below their second row; tilt
    // starts to move at a quarter of the pan threshold.
    out.drive_pan_speed =
        convertAngularSpeedToSignedCommand(panSpeed, info.pan_speed_table, info.pan_speed_table_size, 0.25f);
    out.drive_tilt_speed = convertAngularSpeedToSignedCommand(tiltSpeed, info.tilt_speed_table,
                                                              info.tilt_speed_table_size, 0.0625f);
}

// GUI x runs from -16 to 16 with 0 in the middle. At width 320, -16 gives 0, 0 gives 160 and 16
// gives 320, one past the last pixel.
float CoordinateConverter::pointGuiToAnalyticsX(float g, int width) {
    return (g + 16.0f) * 0.03125f * (float)width;
}
// GUI y runs from 9 at the top to -9 at the bottom, while pixel rows count downwards, so the axis
// is flipped: 9 gives row 0.
float CoordinateConverter::pointGuiToAnalyticsY(float g, int height) {
    return (9.0f - g) / 18.0f * (float)height;
}
// Sizes are only scaled, without the shift to the centre: 8 of 32 units gives 80 of 320 pixels.
float CoordinateConverter::sizeGuiToAnalyticsX(float s, int width) {
    return s * 0.03125f * (float)width;
}
float CoordinateConverter::sizeGuiToAnalyticsY(float s, int height) {
    return s / 18.0f * (float)height;
}
// The inverse of pointGuiToAnalyticsX: at width 320, pixel 240 gives 80 * (16 / 160) = 8. The
// width must not be 0.
float CoordinateConverter::pointAnalyticsToGuiX(int a, int width) {
    return ((float)a - (float)width * 0.5f) * (16.0f / ((float)width * 0.5f));
}
// The negative factor flips the axis back: at height 180, row 0 gives -90 * -0.1 = 9.
float CoordinateConverter::pointAnalyticsToGuiY(int a, int height) {
    return ((float)a - (float)height * 0.5f) * (-9.0f / ((float)height * 0.5f));
}
float CoordinateConverter::sizeAnalyticsToGuiX(int a, int width) {
    return (float)a / ((float)width * 0.03125f);
}
// A size has no direction, so there is no flip here: 45 of 180 rows gives 45 / 10 = 4.5 units.
float CoordinateConverter::sizeAnalyticsToGuiY(int a, int height) {
    return (float)a / ((float)height / 18.0f);
}
float CoordinateConverter::valueUiToCameraPanKp(int v) {
    return (float)v * 0.01f;
}
float CoordinateConverter::valueUiToCameraPanKi(int v) {
    return (float)v * 0.0f;
}
// A quarter of the pan factor: a setting of 100 gives a gain of 0.25 here and 1.0 for pan.
float CoordinateConverter::valueUiToCameraTiltKp(int v) {
    return (float)v * 0.0025f;
}
float CoordinateConverter::valueUiToCameraTiltKi(int v) {
    return (float)v * 0.0f;
}

} // namespace CameraControl
