/*
 * Holds the state of a camera-follow loop and turns tracker points into command records that leave
 * through two callbacks. Settings, run values and camera info are each replaced whole under their
 * own lock, and the FromPtzTracker methods copy what they need before ViscaConverter converts a
 * point. Drive and stop records go through send(), which drops a repeat of the last speeds unless
 * it is command 2, while relative moves and records with command 1 go to reply() unfiltered.
 * Points are converted only after setImageSizeFromPtzTracker has given a size above zero, and the
 * zoom rate dates from the last setReceiveParameter call.
 */
#include "CameraControl.h"

#include <j4sys.h>

#include <cstring>

namespace CameraControl {

namespace {
// The number in brackets is a fixed tag passed by the caller, not the real source line, so it
// stays the same when code moves.
void logFloat(int line, const char* function, const char* name, double value) {
    j4sys_syslog(6, "CameraControl::%s()[%d]: %s:%f\n", function, line, name, value);
}
void logInt(int line, const char* function, const char* name, int value) {
    j4sys_syslog(6, "CameraControl::%s()[%d]: %s:%d\n", function, line, name, value);
}
} // namespace

// info_ must be filled before the closing setReceiveParameter call, which derives the zoom rate
// from it. logSetting and logRun run here without their locks because no other thread can hold the
// object yet.
CameraControl::CameraControl() {
    info_ = ViscaConverter::searchCameraInfo(CAMERA_TYPE_KMR_1);
    setting_ = CameraSettingParameter{0, 0, 0, 0, 150, 150, 150, 150};
    run_ = CameraRunParameter{50, 40, 20, 0, 0};
    // Passing true short-circuits each comparison, so loggedSetting_ is not read before logSetting
    // first assigns it.
    logSetting(setting_, true);
    logRun(run_, true);
    j4sys_syslog(6, "CameraControl::%s()[%d]: %s:%s\n", "CameraControl", 10, "name", info_.name);
    logFloat(11, "CameraControl", "wide_focus", info_.wide_focus);
    logFloat(12, "CameraControl", "wide_pan_angle", info_.wide_pan_angle);
    logFloat(13, "CameraControl", "wide_tilt_angle", info_.wide_tilt_angle);
    logFloat(14, "CameraControl", "imager_horizontal_size", info_.imager_horizontal_size);
    logFloat(15, "CameraControl", "imager_vertical_size", info_.imager_vertical_size);
    logFloat(16, "CameraControl", "min_angular_speed_of_morter", info_.min_angular_speed_of_morter);
    logInt(17, "CameraControl", "pan_hex_digits", info_.pan_hex_digits);
    logInt(18, "CameraControl", "tilt_hex_digits", info_.tilt_hex_digits);
    setReceiveParameter(CameraReceiveParameter{1});
}

// Logs every field, or just those that differ from loggedSetting_, then keeps p as the next
// baseline. After construction the caller must hold settingMutex_, which guards loggedSetting_
// too. Changing only drive_pan_kp from 150 to 160 writes two lines, the raw value and its
// converted gain.
void CameraControl::logSetting(const CameraSettingParameter& p, bool all) {
    const char* fn = all ? "CameraControl" : "setSettingParameter";
    CameraSettingParameter& l = loggedSetting_;
    if (all || p.offset_x != l.offset_x)
        logFloat(20, fn, "offset_x", p.offset_x);
    if (all || p.offset_y != l.offset_y)
        logFloat(21, fn, "offset_y", p.offset_y);
    if (all || p.stabilize_zone_x != l.stabilize_zone_x)
        logFloat(22, fn, "stabilize_zone_x", p.stabilize_zone_x);
    if (all || p.stabilize_zone_y != l.stabilize_zone_y)
        logFloat(23, fn, "stabilize_zone_y", p.stabilize_zone_y);
    if (all || p.drive_pan_kp != l.drive_pan_kp) {
        logInt(24, fn, "drive_pan_kp", p.drive_pan_kp);
        logFloat(25, fn, "conv drive_pan_kp", CoordinateConverter::valueUiToCameraPanKp(p.drive_pan_kp));
    }
    if (all || p.drive_pan_ki != l.drive_pan_ki)
        logInt(26, fn, "drive_pan_ki", p.drive_pan_ki);
    if (all || p.drive_tilt_kp != l.drive_tilt_kp) {
        logInt(27, fn, "drive_tilt_kp", p.drive_tilt_kp);
        logFloat(28, fn, "conv drive_tilt_kp", CoordinateConverter::valueUiToCameraTiltKp(p.drive_tilt_kp));
    }
    if (all || p.drive_tilt_ki != l.drive_tilt_ki)
        logInt(29, fn, "drive_tilt_ki", p.drive_tilt_ki);
    l = p;
}

// Same scheme as logSetting, with loggedRun_ as the baseline under runMutex_. Moving
// relative_speed from 50 to 60 logs one line, and repeating the same call logs none.
void CameraControl::logRun(const CameraRunParameter& p, bool all) {
    const char* fn = all ? "CameraControl" : "setRunParameter";
    CameraRunParameter& l = loggedRun_;
    if (all || p.relative_speed != l.relative_speed)
        logFloat(30, fn, "relative_speed", p.relative_speed);
    if (all || p.max_speed_of_pan != l.max_speed_of_pan)
        logFloat(31, fn, "max_speed_of_pan", p.max_speed_of_pan);
    if (all || p.max_speed_of_tilt != l.max_speed_of_tilt)
        logFloat(32, fn, "max_speed_of_tilt", p.max_speed_of_tilt);
    if (all || p.min_speed_of_pan != l.min_speed_of_pan)
        logFloat(33, fn, "min_speed_of_pan", p.min_speed_of_pan);
    if (all || p.min_speed_of_tilt != l.min_speed_of_tilt)
        logFloat(34, fn, "min_speed_of_tilt", p.min_speed_of_tilt);
    l = p;
}

void CameraControl::setSettingParameter(const CameraSettingParameter& param) {
    // Held across the logging as well, so that setting_ and loggedSetting_ move together when two
    // threads set at once.
    std::lock_guard<std::mutex> lock(settingMutex_);
    setting_ = param;
    logSetting(param, false);
}

void CameraControl::setRunParameter(const CameraRunParameter& param) {
    std::lock_guard<std::mutex> lock(runMutex_);
    run_ = param;
    logRun(param, false);
}

void CameraControl::setCameraType(CAMERA_TYPE type) {
    const CameraInfo& info = ViscaConverter::searchCameraInfo(type);
    std::lock_guard<std::mutex> lock(infoMutex_);
    info_ = info;
}

// The rate is worked out from a copy of the camera info before zoomMutex_ is taken, so the two
// locks are not nested. Position and rate are then stored in one locked step and change as a pair.
void CameraControl::setReceiveParameter(const CameraReceiveParameter& param) {
    CameraInfo info;
    getCameraInfoParameter(info);
    const float rate = ViscaConverter::convertZoomPositionToZoomRate((unsigned)param.zoom_position, info);
    {
        std::lock_guard<std::mutex> lock(zoomMutex_);
        zoomPosition_ = param.zoom_position;
        zoomRate_ = rate;
    }
    logInt(40, "setReceiveParameter", "zoom_position", param.zoom_position);
    logFloat(41, "setReceiveParameter", "zoom_rate", rate);
}

void CameraControl::setIsReached(bool reached) {
    std::lock_guard<std::mutex> lock(reachedMutex_);
    reached_ = reached;
}

void CameraControl::setCallbackForReplyVisca(ViscaCallback callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    replyCallback_ = callback;
}

void CameraControl::setCallbackForVisca(ViscaCallback callback) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    sendCallback_ = callback;
}

// Routes by command number: 1 goes to reply(), 2 and 4 become command 3 with both speeds zero, and
// the rest goes to send() as it is. A rewritten record is no longer command 2, so send() drops it
// if the last speeds were already zero. After speeds 5 and 0, a first command 2 goes out as a zero
// drive and a second one does not.
void CameraControl::setSendParameter(const CameraSendParameter& param) {
    if (param.visca_command == 1) {
        reply(param);
        return;
    }
    if (param.visca_command == 2 || param.visca_command == 4) {
        CameraSendParameter drive = param;
        drive.visca_command = 3;
        drive.drive_pan_speed = 0;
        drive.drive_tilt_speed = 0;
        send(drive);
        return;
    }
    send(param);
}

void CameraControl::getSettingParameter(CameraSettingParameter& param) const {
    std::lock_guard<std::mutex> lock(settingMutex_);
    param = setting_;
}

void CameraControl::getRunParameter(CameraRunParameter& param) const {
    std::lock_guard<std::mutex> lock(runMutex_);
    param = run_;
}

void CameraControl::getReceiveParameter(CameraReceiveParameter& param) const {
    std::lock_guard<std::mutex> lock(zoomMutex_);
    param.zoom_position = zoomPosition_;
}

void CameraControl::setImageSizeFromPtzTracker(int width, int height) {
    std::lock_guard<std::mutex> lock(sizeMutex_);
    width_ = width;
    height_ = height;
}

// Reads and clears under one lock, so a reached event is reported to one reader only, and several
// events before a read count as one.
void CameraControl::getIsReachedFromPtzTracker(bool& reached) {
    std::lock_guard<std::mutex> lock(reachedMutex_);
    reached = reached_;
    reached_ = false;
}

// Command 2 passes send() even when the speeds have not changed. It also leaves the last speeds at
// zero, so a zero-speed drive straight after it is dropped.
void CameraControl::setStopFromPtzTracker() {
    send(CameraSendParameter{2, 0, 0, 0, 0, 0});
}

// Starts from a command 3 record with zero speeds. With stop true, x, y and last are ignored and
// that zero record goes to send(), which passes it only if one of the last speeds was not zero.
void CameraControl::setDriveFromPtzTracker(bool stop, int x, int y, bool last) {
    CameraSendParameter record{3, 0, 0, 0, 0, 0};
    if (!stop) {
        CameraInfo info;
        getCameraInfoParameter(info);
        float rate;
        {
            std::lock_guard<std::mutex> lock(zoomMutex_);
            rate = zoomRate_;
        }
        CameraSettingParameter setting;
        getSettingParameter(setting);
        CameraRunParameter run;
        getRunParameter(run);
        int width, height;
        {
            std::lock_guard<std::mutex> lock(sizeMutex_);
            width = width_;
            height = height_;
        }
        CameraSettingParameter pixels = setting;
        // Subtracting half the image size turns a position into an offset from the centre: at
        // width 1920 a converted 1060 becomes 100 and 960 becomes 0. The zones below are lengths,
        // so nothing is subtracted from them.
        pixels.offset_x =
            CoordinateConverter::pointGuiToAnalyticsX(setting.offset_x, width) - (float)width * 0.5f;
        pixels.offset_y =
            CoordinateConverter::pointGuiToAnalyticsY(setting.offset_y, height) - (float)height * 0.5f;
        pixels.stabilize_zone_x = CoordinateConverter::sizeGuiToAnalyticsX(setting.stabilize_zone_x, width);
        pixels.stabilize_zone_y = CoordinateConverter::sizeGuiToAnalyticsY(setting.stabilize_zone_y, height);
        // The size is 0 by 0 until the tracker reports one; until then the record keeps its zero
        // speeds.
        if (width > 0 && height > 0)
            ViscaConverter::imagePointToDriveCommand(record, x, y, width, height, rate, last, pixels, info,
                                                     run);
    }
    send(record);
}

// The result goes to reply(), so it is neither compared with the last drive speeds nor changes
// them. If no image size is set, the record still goes out with command 1 and its other fields
// zero.
void CameraControl::setRelativeFromPtzTracker(int x, int y, bool withOffset) {
    CameraSendParameter record{1, 0, 0, 0, 0, 0};
    CameraSettingParameter setting;
    getSettingParameter(setting);
    int width, height;
    {
        std::lock_guard<std::mutex> lock(sizeMutex_);
        width = width_;
        height = height_;
    }
    int offsetX = 0;
    // Only a horizontal offset is applied. The cast drops the fraction: at width 1920 a converted
    // 1060.7 gives 100.
    if (withOffset)
        offsetX =
            (int)(CoordinateConverter::pointGuiToAnalyticsX(setting.offset_x, width) - (float)(width / 2));
    CameraInfo info;
    getCameraInfoParameter(info);
    float rate;
    {
        std::lock_guard<std::mutex> lock(zoomMutex_);
        rate = zoomRate_;
    }
    logFloat(50, "setRelativeFromPtzTracker", "zoom_rate", rate);
    float horizontal, vertical;
    ViscaConverter::convertZoomRateToAngle(horizontal, vertical, rate, info);
    j4sys_syslog(6, "CameraControl::%s()[%d]: %s:(%f, %f)\n", "setRelativeFromPtzTracker", 51, "angle(h,v)",
                 horizontal, vertical);
    CameraRunParameter run;
    getRunParameter(run);
    // relative_speed is a percentage of the horizontal angle at the current zoom, so a narrower
    // view gives a slower move. At the default 50, an angle of 60 gives 30.
    const float angularSpeed = run.relative_speed / 100.0f * horizontal;
    logFloat(52, "setRelativeFromPtzTracker", "angular_speed", angularSpeed);
    const int code = ViscaConverter::convertAngularSpeedToUnsignedCommand(angularSpeed, info.pan_speed_table,
                                                                          info.pan_speed_table_size, 0.25f);
    logInt(53, "setRelativeFromPtzTracker", "command_speed", code);
    if (width > 0 && height > 0)
        ViscaConverter::imagePointToRelativeCommand(record, x, y, width, height, rate, offsetX, info, code);
    reply(record);
}

void CameraControl::getCameraInfoParameter(CameraInfo& info) const {
    std::lock_guard<std::mutex> lock(infoMutex_);
    info = info_;
}

void CameraControl::setCameraInfoParameter(const CameraInfo& info) {
    std::lock_guard<std::mutex> lock(infoMutex_);
    info_ = info;
}

// Compares only the two speeds, so a change in other fields alone does not get a record through.
// The speeds start at zero, so a first drive of 0 and 0 is dropped. With no callback set it
// returns before touching the last speeds, so a record nobody received does not hide a later one.
void CameraControl::send(const CameraSendParameter& record) {
    ViscaCallback callback;
    {
        // The callback is copied here and called after the locks are released, so it can set a new
        // callback or send again without deadlocking on a non-recursive mutex.
        std::lock_guard<std::mutex> lock(callbackMutex_);
        callback = sendCallback_;
    }
    if (!callback)
        return;
    bool pass;
    {
        std::lock_guard<std::mutex> lock(lastMutex_);
        pass = record.visca_command == 2 || record.drive_pan_speed != lastPan_ ||
               record.drive_tilt_speed != lastTilt_;
        lastCommand_ = record.visca_command;
        lastPan_ = record.drive_pan_speed;
        lastTilt_ = record.drive_tilt_speed;
    }
    if (!pass)
        return;
    if (record.visca_command == 2)
        logInt(60, "send", "drive_stop     ", record.drive_pan_speed);
    else
        logInt(61, "send", "drive_pan_speed", record.drive_pan_speed);
    callback(record);
}

void CameraControl::reply(const CameraSendParameter& record) {
    ViscaCallback callback;
    {
        std::lock_guard<std::mutex> lock(callbackMutex_);
        callback = replyCallback_;
    }
    if (callback)
        callback(record);
}

} // namespace CameraControl
