#include "PtzTracker.h"

#include "ViscaConverter.h"

#include <j4sys.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace PtzTracker {

using CameraControl::CoordinateConverter;

const AutoTrackingRunParameter PtzTracker::kDefaultRun = {1.6f, 0.2f, 8, 16, 5, 60, 60, 60, 3, 1, 2};
const AutoTrackingSettingParameter PtzTracker::kDefaultSetting = {0, false, 6.4f, 9.6f};

namespace {
// Process-wide, as the tracker thread is: the framing offset last seen and the values last logged.
float s_lastOffset[2] = {0, 0};
bool s_runLogged = false;
AutoTrackingRunParameter s_loggedRun;
bool s_settingLogged = false;
AutoTrackingSettingParameter s_loggedSetting;
CameraControl::CameraSettingParameter s_loggedCamera{0, 0, 0, 0, 0, 0, 0, 0};
int s_loggedStatus = -1;
// The parameter logs run on the interface side and on the tracker thread.
std::mutex s_logMutex;

void logText(int priority, const char* function, int line, const char* text) {
    j4sys_syslog(priority, "PtzTracker::%s()[%d]: %s\n", function, line, text);
}
void logInt(const char* function, int line, const char* name, int value, int priority = 6) {
    j4sys_syslog(priority, "PtzTracker::%s()[%d]: %s:%d\n", function, line, name, value);
}
void logFloat(const char* function, int line, const char* name, double value) {
    j4sys_syslog(6, "PtzTracker::%s()[%d]: %s:%f\n", function, line, name, value);
}
void logPair(const char* function, int line, const char* name, int a, int b, int priority = 6) {
    j4sys_syslog(priority, "PtzTracker::%s()[%d]: %s:(%d, %d)\n", function, line, name, a, b);
}

const char* statusName(int status) {
    static const char* const names[] = {
        "AUTO_TRACKING_STATUS_READY",        "AUTO_TRACKING_STATUS_SET_TARGET",
        "AUTO_TRACKING_STATUS_RUNNING",      "AUTO_TRACKING_STATUS_RUNNING_CHANGING_POSTURE",
        "AUTO_TRACKING_STATUS_RUNNING_LOST", "AUTO_TRACKING_STATUS_RUNNING_FAILURE"};
    return status >= 0 && status <= 5 ? names[status] : names[0];
}

void logRun(const char* function, const AutoTrackingRunParameter& p, bool all) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    const AutoTrackingRunParameter& l = s_loggedRun;
    all = all || !s_runLogged;
    if (all || p.prediction_area_x != l.prediction_area_x)
        logFloat(function, 100, "prediction_area_x", p.prediction_area_x);
    if (all || p.prediction_area_y != l.prediction_area_y)
        logFloat(function, 101, "prediction_area_y", p.prediction_area_y);
    if (all ||
        p.number_of_changing_longterm_background_samples != l.number_of_changing_longterm_background_samples)
        logInt(function, 102, "number_of_changing_longterm_background_samples",
               p.number_of_changing_longterm_background_samples);
    if (all || p.number_of_frame_interspace_for_longterm_background !=
                   l.number_of_frame_interspace_for_longterm_background)
        logInt(function, 103, "number_of_frame_interspace_for_longterm_background",
               p.number_of_frame_interspace_for_longterm_background);
    if (all || p.max_number_of_new_select_features_per_frame != l.max_number_of_new_select_features_per_frame)
        logInt(function, 104, "max_number_of_new_select_features_per_frame",
               p.max_number_of_new_select_features_per_frame);
    if (all || p.th_frame_of_unstable != l.th_frame_of_unstable)
        logInt(function, 105, "th_frame_of_unstable", p.th_frame_of_unstable);
    if (all || p.th_frame_of_lost != l.th_frame_of_lost)
        logInt(function, 106, "th_frame_of_lost", p.th_frame_of_lost);
    if (all || p.th_initial_frame_of_forcestable != l.th_initial_frame_of_forcestable)
        logInt(function, 107, "th_initial_frame_of_forcestable", p.th_initial_frame_of_forcestable);
    if (all || p.shift_bit_for_blend_likelihood != l.shift_bit_for_blend_likelihood)
        logInt(function, 108, "shift_bit_for_blend_likelihood", p.shift_bit_for_blend_likelihood);
    if (all || p.sigma_gain_for_stable != l.sigma_gain_for_stable)
        logInt(function, 109, "sigma_gain_for_stable", p.sigma_gain_for_stable);
    if (all || p.sigma_gain_for_add_sample != l.sigma_gain_for_add_sample)
        logInt(function, 110, "sigma_gain_for_add_sample", p.sigma_gain_for_add_sample);
    s_loggedRun = p;
    s_runLogged = true;
}

void logSetting(const char* function, const AutoTrackingSettingParameter& p, bool all) {
    std::lock_guard<std::mutex> lock(s_logMutex);
    const AutoTrackingSettingParameter& l = s_loggedSetting;
    all = all || !s_settingLogged;
    if (all || p.layerId != l.layerId)
        logInt(function, 120, "layerId", p.layerId);
    if (all || p.is_display_on != l.is_display_on)
        logInt(function, 121, "is_display_on", p.is_display_on);
    if (all || p.target_size_x != l.target_size_x)
        logFloat(function, 122, "target_size_x", p.target_size_x);
    if (all || p.target_size_y != l.target_size_y)
        logFloat(function, 123, "target_size_y", p.target_size_y);
    s_loggedSetting = p;
    s_settingLogged = true;
}
} // namespace

PtzTracker::PtzTracker(const PtzTrackerInitParam& initParam, const AutoTrackingInitParameter& initParameter)
    : initUser_(initParameter), initWork_(initParameter), frameParam_(initParam), runUser_(kDefaultRun),
      runWork_(kDefaultRun), settingUser_(kDefaultSetting), settingWork_(kDefaultSetting) {
    spotTargetSize_[0] =
        (int)CoordinateConverter::sizeGuiToAnalyticsX(kDefaultSetting.target_size_x, processingWidth());
    spotTargetSize_[1] =
        (int)CoordinateConverter::sizeGuiToAnalyticsY(kDefaultSetting.target_size_y, processingHeight());
    const int pw = processingWidth(), ph = processingHeight();
    if (pw <= 0 || ph <= 0 || frameParam_.width % pw != 0 || frameParam_.height % ph != 0) {
        logText(3, "PtzTracker", 200, "image size error");
        logPair("PtzTracker", 201, "input_size", frameParam_.width, frameParam_.height, 3);
        logPair("PtzTracker", 202, "process_size", pw, ph, 3);
    }
    stepX_ = pw > 0 ? frameParam_.width / pw : 0;
    stepY_ = ph > 0 ? frameParam_.height / ph : 0;
    camera_ = CameraControl::ICameraForAte::createInstance();
    camera_->setImageSizeFromPtzTracker(pw, ph);
    camera_->getSettingParameter(cameraSetting_);
    resetLocalState();
    resetResult();
    takeOver();
    logParameters();
}

PtzTracker::~PtzTracker() = default;

void PtzTracker::logParameters() {
    const char* fn = "PtzTracker";
    logInt(fn, 210, "width", frameParam_.width);
    logInt(fn, 211, "height", frameParam_.height);
    logInt(fn, 212, "pitch", frameParam_.pitch);
    logInt(fn, 213, "bytePerPix", frameParam_.bytePerPix);
    logInt(fn, 214, "bufsize", (int)frameParam_.inBufArry.size());
    for (size_t i = 0; i < frameParam_.inBuf.size(); ++i)
        j4sys_syslog(6, "PtzTracker::%s()[%d]: inBuf[%d]        = %p\n", fn, 215, (int)i,
                     frameParam_.inBuf[i]);
    for (size_t i = 0; i < frameParam_.inBufArry.size(); ++i)
        for (size_t j = 0; j < frameParam_.inBufArry[i].size(); ++j)
            j4sys_syslog(6, "PtzTracker::%s()[%d]: inBufArry[%d][%d] = %p\n", fn, 216, (int)i, (int)j,
                         frameParam_.inBufArry[i][j]);
    const AutoTrackingInitParameter& p = initWork_;
    logInt(fn, 220, "processing_image_size_x", p.processing_image_size_x);
    logInt(fn, 221, "processing_image_size_y", p.processing_image_size_y);
    logInt(fn, 222, "max_number_of_particles", p.max_number_of_particles);
    logInt(fn, 223, "max_number_of_target_initial_samples", p.max_number_of_target_initial_samples);
    logInt(fn, 224, "max_number_of_target_longterm_samples", p.max_number_of_target_longterm_samples);
    logInt(fn, 225, "max_number_of_target_shortterm_samples", p.max_number_of_target_shortterm_samples);
    logInt(fn, 226, "max_number_of_background_initial_samples", p.max_number_of_background_initial_samples);
    logInt(fn, 227, "max_number_of_background_longterm_samples", p.max_number_of_background_longterm_samples);
    logInt(fn, 228, "max_number_of_background_shortterm_samples",
           p.max_number_of_background_shortterm_samples);
    logInt(fn, 229, "max_number_of_feature_in_pool", p.max_number_of_feature_in_pool);
    logInt(fn, 230, "max_number_of_selected_features", p.max_number_of_selected_features);
    logRun(fn, runWork_, true);
    logSetting(fn, settingWork_, true);
    logFloat(fn, 231, "offset_x", cameraSetting_.offset_x);
    logFloat(fn, 232, "offset_y", cameraSetting_.offset_y);
    logFloat(fn, 233, "stabilize_zone_x", cameraSetting_.stabilize_zone_x);
    logFloat(fn, 234, "stabilize_zone_y", cameraSetting_.stabilize_zone_y);
    logInt(fn, 235, "drive_pan_kp", cameraSetting_.drive_pan_kp);
    logInt(fn, 236, "drive_tilt_kp", cameraSetting_.drive_tilt_kp);
    logText(6, fn, 237, statusName(trackingStatus_));
}

int PtzTracker::toPixelX(float g) const {
    return (int)CoordinateConverter::pointGuiToAnalyticsX(g, processingWidth());
}
int PtzTracker::toPixelY(float g) const {
    return (int)CoordinateConverter::pointGuiToAnalyticsY(g, processingHeight());
}

void PtzTracker::operator()() {
    const _SpotInitialParameter init = {initWork_.processing_image_size_x,
                                        initWork_.processing_image_size_y,
                                        initWork_.max_number_of_particles,
                                        initWork_.max_number_of_target_initial_samples,
                                        initWork_.max_number_of_target_longterm_samples,
                                        initWork_.max_number_of_target_shortterm_samples,
                                        initWork_.max_number_of_background_initial_samples,
                                        initWork_.max_number_of_background_longterm_samples,
                                        initWork_.max_number_of_background_shortterm_samples,
                                        initWork_.max_number_of_feature_in_pool,
                                        initWork_.max_number_of_selected_features};
    threadId_ = std::this_thread::get_id();
    const int code = spotInitialize(&init);
    if (code != SPOT_RETURN_OK)
        logInt("operator()", 300, "init parameter error", code, 4);
    isRunning_ = true;
    {
        std::lock_guard<std::mutex> lock(initFinishedMutex_);
        initFinished_ = true;
    }
    initFinishedCondition_.notify_one();

    while (isRunning_) {
        {
            std::unique_lock<std::mutex> lock(inputMutex_);
            bool stop = false;
            while (!inputDataReady_) {
                if (inputCondition_.wait_for(lock, std::chrono::milliseconds(100)) ==
                        std::cv_status::timeout &&
                    !isRunning_) {
                    stop = true;
                    break;
                }
            }
            if (stop)
                continue;
            inputDataReady_ = false;
        }
        takeOver();
        stopStep();
        runParameterStep();
        if (modeWork_ == AUTO_TRACKING_MODE_TRACKING)
            trackingStep();
        else if (modeWork_ == AUTO_TRACKING_MODE_FRAMING)
            framingStep(false);
        resultStep();
        isStartPending_ = false;
        isReached_ = false;
        void (*frameCallback)(void*);
        void* userData;
        void (*statusCallback)(AutoTrackingStatus);
        {
            std::lock_guard<std::mutex> lock(callbackMutex_);
            frameCallback = frameCallback_;
            userData = frameUserData_;
            statusCallback = statusCallback_;
        }
        if (frameCallback)
            frameCallback(userData);
        if (statusCallback)
            statusCallback(callbackStatus_);
    }
    if (finalizeOnExit_)
        spotFinalize();
    {
        std::lock_guard<std::mutex> lock(shutdownMutex_);
        shutdownFlag_ = false;
    }
    shutdownCondition_.notify_one();
}

bool PtzTracker::waitInitFinished() {
    std::unique_lock<std::mutex> lock(initFinishedMutex_);
    return initFinishedCondition_.wait_for(lock, std::chrono::seconds(10), [this] { return initFinished_; });
}

void PtzTracker::shutdown() {
    if (std::this_thread::get_id() == threadId_.load()) {
        // Asked from a callback on the tracker thread: the thread ends after this cycle and finalises
        // the spot API itself.
        finalizeOnExit_ = true;
        isRunning_ = false;
        return;
    }
    std::unique_lock<std::mutex> lock(shutdownMutex_);
    shutdownFlag_ = true;
    isRunning_ = false;
    inputCondition_.notify_one();
    // The thread notices within one input wait (100 ms) or at the end of its cycle.
    while (shutdownFlag_)
        shutdownCondition_.wait_for(lock, std::chrono::milliseconds(100));
    lock.unlock();
    spotFinalize();
}

void PtzTracker::takeOver() {
    {
        std::lock_guard<std::mutex> lock(requestMutex_);
        if (isStartRequested_) {
            targetPoint_[0] = startPoint_[0];
            targetPoint_[1] = startPoint_[1];
            isStartRequested_ = false;
            isStartPending_ = true;
            j4sys_syslog(6, "PtzTracker::%s()[%d]: %s:(%f, %f)\n", "takeOver", 310, "start_target_position",
                         targetPoint_[0], targetPoint_[1]);
        }
        if (isStopRequested_) {
            isStopping_ = true;
            isStopRequested_ = false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(runMutex_);
        runWork_ = runUser_;
    }
    {
        std::lock_guard<std::mutex> lock(settingMutex_);
        settingWork_ = settingUser_;
    }
    {
        std::lock_guard<std::mutex> lock(modeMutex_);
        modeWork_ = modeUser_;
    }
    camera_->getSettingParameter(cameraSetting_);
    if (cameraSetting_.offset_x != s_lastOffset[0] || cameraSetting_.offset_y != s_lastOffset[1]) {
        spotReset(toPixelX(cameraSetting_.offset_x), toPixelY(cameraSetting_.offset_y));
        s_lastOffset[0] = cameraSetting_.offset_x;
        s_lastOffset[1] = cameraSetting_.offset_y;
    }
    const CameraControl::CameraSettingParameter& c = cameraSetting_;
    CameraControl::CameraSettingParameter& l = s_loggedCamera;
    if (c.offset_x != l.offset_x)
        logFloat("takeOver", 311, "offset_x", c.offset_x);
    if (c.stabilize_zone_x != l.stabilize_zone_x)
        logFloat("takeOver", 312, "stabilize_zone_x", c.stabilize_zone_x);
    if (c.stabilize_zone_y != l.stabilize_zone_y)
        logFloat("takeOver", 313, "stabilize_zone_y", c.stabilize_zone_y);
    if (c.drive_pan_kp != l.drive_pan_kp)
        logInt("takeOver", 314, "drive_pan_kp", c.drive_pan_kp);
    if (c.drive_tilt_kp != l.drive_tilt_kp)
        logInt("takeOver", 315, "drive_tilt_kp", c.drive_tilt_kp);
    l = c;
    bool reached = false;
    camera_->getIsReachedFromPtzTracker(reached);
    if (reached) {
        logText(6, "takeOver", 316, "reached");
        isReached_ = true;
    }
}

void PtzTracker::resetLocalState() {
    isIdle_ = true;
    isReached_ = false;
    isStartPending_ = false;
    isStopping_ = false;
    targetPoint_[0] = cameraSetting_.offset_x;
    targetPoint_[1] = cameraSetting_.offset_y;
}

void PtzTracker::resetResult() {
    trackingStatus_ = AUTO_TRACKING_STATUS_READY;
    working_.status = PTZ_TRACKER_STATUS_READY;
    working_.is_display = settingWork_.is_display_on;
    working_.layerId = settingWork_.layerId;
}

void PtzTracker::stopStep() {
    if (!isStopping_)
        return;
    logText(6, "stopStep", 320, "Stop");
    if (!isIdle_)
        camera_->setDriveFromPtzTracker(true, 0, 0, false);
    spotReset(toPixelX(cameraSetting_.offset_x), toPixelY(cameraSetting_.offset_y));
    // The stop wins over a start taken over in the same cycle.
    resetLocalState();
    resetResult();
}

void PtzTracker::runParameterStep() {
    const _SpotRunParameter run = {
        (int)CoordinateConverter::sizeGuiToAnalyticsX(settingWork_.target_size_x, processingWidth()),
        (int)CoordinateConverter::sizeGuiToAnalyticsY(settingWork_.target_size_y, processingHeight()),
        (int)CoordinateConverter::sizeGuiToAnalyticsX(runWork_.prediction_area_x, processingWidth()),
        (int)CoordinateConverter::sizeGuiToAnalyticsY(runWork_.prediction_area_y, processingHeight()),
        runWork_.max_number_of_new_select_features_per_frame,
        runWork_.th_frame_of_unstable,
        runWork_.th_frame_of_lost,
        runWork_.th_initial_frame_of_forcestable,
        runWork_.shift_bit_for_blend_likelihood,
        runWork_.sigma_gain_for_stable,
        runWork_.sigma_gain_for_add_sample,
        runWork_.number_of_changing_longterm_background_samples,
        runWork_.number_of_frame_interspace_for_longterm_background};
    const int code = spotSetRunParameter(&run);
    if (code != SPOT_RETURN_OK) {
        logInt("runParameterStep", 330, "run parameter error", code, 4);
        logRun("runParameterStep", runWork_, true);
        logSetting("runParameterStep", settingWork_, true);
        if (code == SPOT_RETURN_TARGET_SIZE_ERROR || code == SPOT_RETURN_TARGET_POSITION_ERROR) {
            j4sys_syslog(4, "PtzTracker::%s()[%d]: %s:(%f, %f)\n", "runParameterStep", 331, "point",
                         targetPoint_[0], targetPoint_[1]);
            logPair("runParameterStep", 332, "size", run.target_size_x, run.target_size_y, 4);
        }
    }
    int w = 0, h = 0;
    spotGetTargetSize(&w, &h);
    std::lock_guard<std::mutex> lock(targetSizeMutex_);
    spotTargetSize_[0] = w;
    spotTargetSize_[1] = h;
}

void PtzTracker::setSpotTargetAt(float guiX, float guiY) {
    const int x = toPixelX(guiX), y = toPixelY(guiY);
    j4sys_syslog(6, "PtzTracker::%s()[%d]: set_target:(%d ,%d)\n", "trackingStep", 340, x, y);
    if (spotSetTarget(x, y) == SPOT_RETURN_OK)
        isIdle_ = false;
    else
        logText(4, "trackingStep", 341, "start position error");
}

void PtzTracker::trackingStep() {
    if (isStartPending_) {
        bool inside = false;
        checkStartPosition(inside, targetPoint_[0], targetPoint_[1]);
        if (inside) {
            setSpotTargetAt(targetPoint_[0], targetPoint_[1]);
        } else {
            isIdle_ = true;
            framingStep(true);
        }
    }
    if (isReached_)
        setSpotTargetAt(cameraSetting_.offset_x, cameraSetting_.offset_y);
    if (!isIdle_ && trackingStatus_ != AUTO_TRACKING_STATUS_RUNNING_FAILURE) {
        runSpotOnFrame();
        driveCamera();
    }
}

void PtzTracker::framingStep(bool track) {
    if (isStartPending_) {
        camera_->setRelativeFromPtzTracker(toPixelX(targetPoint_[0]), toPixelY(targetPoint_[1]), track);
        trackingStatus_ = AUTO_TRACKING_STATUS_SET_TARGET;
    } else if (isReached_) {
        trackingStatus_ = AUTO_TRACKING_STATUS_READY;
    }
    spotReset(toPixelX(cameraSetting_.offset_x), toPixelY(cameraSetting_.offset_y));
}

void PtzTracker::runSpotOnFrame() {
    int id;
    {
        std::lock_guard<std::mutex> lock(inputIdMutex_);
        id = inputId_;
    }
    int index;
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        index = inputDataIndex_;
    }
    if (id < 0 || (size_t)id >= frameParam_.inBufArry.size() || frameParam_.inBufArry[id].empty())
        return;
    const std::vector<void*>& ring = frameParam_.inBufArry[id];
    const unsigned char* source = static_cast<const unsigned char*>(ring[(size_t)index & (ring.size() - 1)]);
    if (!source)
        return;
    const int pw = processingWidth(), ph = processingHeight();
    if (pw <= 0 || ph <= 0)
        return;
    std::vector<unsigned char> image((size_t)pw * ph * 4);
    const size_t rowPixels = (size_t)frameParam_.width;
    for (int i = 0; i < ph; ++i) {
        const unsigned char* row = source + (size_t)stepY_ * i * rowPixels * 4;
        unsigned char* out = &image[(size_t)i * pw * 4];
        for (int j = 0; j < pw; ++j)
            std::memcpy(out + (size_t)j * 4, row + (size_t)stepX_ * j * 4, 4);
    }
    spotExecute(&spotResult_, image.data());
}

void PtzTracker::driveCamera() {
    const int x = spotResult_.x;
    const int y = processingHeight() - spotResult_.y;
    switch (spotResult_.status) {
    case SPOT_STATUS_SET_TARGET:
    case SPOT_STATUS_RUNNING:
    case SPOT_STATUS_RUNNING_CHANGING_POSTURE:
        camera_->setDriveFromPtzTracker(false, x, y, false);
        break;
    case SPOT_STATUS_RUNNING_LOST:
        camera_->setDriveFromPtzTracker(true, x, y, false);
        break;
    default:
        logText(6, "driveCamera", 350, "Tracking faild");
        camera_->setDriveFromPtzTracker(true, x, y, false);
        break;
    }
}

void PtzTracker::resultStep() {
    working_.is_display = settingWork_.is_display_on;
    working_.layerId = settingWork_.layerId;
    if (isIdle_ || modeWork_ == AUTO_TRACKING_MODE_FRAMING) {
        working_.targetArea.centX = cameraSetting_.offset_x;
        working_.targetArea.centY = cameraSetting_.offset_y;
    } else {
        trackingStatus_ = spotResult_.status >= 0 && spotResult_.status <= 5 ? spotResult_.status : 0;
        working_.targetArea.centX =
            CoordinateConverter::pointAnalyticsToGuiX(spotResult_.x, processingWidth());
        working_.targetArea.centY =
            CoordinateConverter::pointAnalyticsToGuiY(spotResult_.y, processingHeight());
    }
    // Kept as the renderer expects it: a failed track is drawn as ready, while the status callback
    // reports the failure.
    working_.status = trackingStatus_ == AUTO_TRACKING_STATUS_RUNNING_FAILURE
                          ? PTZ_TRACKER_STATUS_READY
                          : static_cast<PtzTrackerStatus>(trackingStatus_);
    int w = 0, h = 0;
    spotGetTargetSize(&w, &h);
    working_.targetArea.sizeX = CoordinateConverter::sizeAnalyticsToGuiX(w, processingWidth());
    working_.targetArea.sizeY = CoordinateConverter::sizeAnalyticsToGuiY(h, processingHeight());
    working_.searchArea.centX = 0;
    working_.searchArea.centY = 0;
    working_.searchArea.sizeX = 32.0f - working_.targetArea.sizeX;
    working_.searchArea.sizeY = 18.0f - working_.targetArea.sizeY;
    if (working_.status != s_loggedStatus) {
        logText(6, "resultStep", 360, statusName(working_.status));
        s_loggedStatus = working_.status;
    }
    {
        std::lock_guard<std::mutex> lock(resultMutex_);
        published_ = working_;
    }
    callbackStatus_ =
        static_cast<AutoTrackingStatus>(trackingStatus_ >= 0 && trackingStatus_ <= 5 ? trackingStatus_ : 0);
}

void PtzTracker::setCallbackProcessFinished(void (*callback)(void*), void* userData) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    frameCallback_ = callback;
    frameUserData_ = userData;
}

void PtzTracker::setCallbackProcessFinished(void (*callback)(AutoTrackingStatus)) {
    std::lock_guard<std::mutex> lock(callbackMutex_);
    statusCallback_ = callback;
}

void PtzTracker::sendInputDataReadyMessage(int bufferIndex, int) {
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        inputDataReady_ = true;
        inputDataIndex_ = bufferIndex;
    }
    inputCondition_.notify_one();
}

void PtzTracker::setTargetCenterPoint(float x, float y) {
    std::lock_guard<std::mutex> lock(requestMutex_);
    startPoint_[0] = x;
    startPoint_[1] = y;
    isStartRequested_ = true;
    j4sys_syslog(6, "PtzTracker::%s()[%d]: %s:(%f, %f)\n", "setTargetCenterPoint", 400, "(x,y)", x, y);
}

void PtzTracker::setStop() {
    std::lock_guard<std::mutex> lock(requestMutex_);
    isStopRequested_ = true;
}

bool PtzTracker::setInputId(int id) {
    logInt("setInputId", 410, "input id", id);
    if (id < 0 || id > 5) {
        logText(3, "setInputId", 411, "input_id is error");
        return false;
    }
    std::lock_guard<std::mutex> lock(inputIdMutex_);
    inputId_ = id;
    return true;
}

void PtzTracker::setTrackingMode(AutoTrackingMode mode) {
    std::lock_guard<std::mutex> lock(modeMutex_);
    logInt("setTrackingMode", 420, "set mode", modeUser_);
    modeUser_ = mode;
}

void PtzTracker::setSettingParameter(const AutoTrackingSettingParameter& param) {
    std::lock_guard<std::mutex> lock(settingMutex_);
    settingUser_ = param;
    logSetting("setSettingParameter", param, false);
}

void PtzTracker::setRunParameter(const AutoTrackingRunParameter& param) {
    std::lock_guard<std::mutex> lock(runMutex_);
    runUser_ = param;
    logRun("setRunParameter", param, false);
}

void PtzTracker::getInputId(AutoTrackingInputSource& id) const {
    std::lock_guard<std::mutex> lock(inputIdMutex_);
    id = static_cast<AutoTrackingInputSource>(inputId_);
}

void PtzTracker::getTrackingMode(AutoTrackingMode& mode) const {
    std::lock_guard<std::mutex> lock(modeMutex_);
    mode = modeUser_;
}

void PtzTracker::getInitParameter(AutoTrackingInitParameter& param) const {
    std::lock_guard<std::mutex> lock(initMutex_);
    param = initUser_;
}

void PtzTracker::getSettingParameter(AutoTrackingSettingParameter& param) const {
    std::lock_guard<std::mutex> lock(settingMutex_);
    param = settingUser_;
}

void PtzTracker::getRunParameter(AutoTrackingRunParameter& param) const {
    std::lock_guard<std::mutex> lock(runMutex_);
    param = runUser_;
}

void PtzTracker::getResult(PtzTrackerResult& result) const {
    std::lock_guard<std::mutex> lock(resultMutex_);
    result = published_;
}

void PtzTracker::checkStartPosition(bool& isInside, float x, float y) {
    int size[2];
    {
        std::lock_guard<std::mutex> lock(targetSizeMutex_);
        size[0] = spotTargetSize_[0];
        size[1] = spotTargetSize_[1];
    }
    bool inside = false;
    spotCheckStartPosition(&inside, toPixelX(x), toPixelY(y), size[0], size[1], processingWidth(),
                           processingHeight());
    isInside = inside;
    logInt("checkStartPosition", 430, "is_inside_area", inside ? 1 : 0);
}

} // namespace PtzTracker
