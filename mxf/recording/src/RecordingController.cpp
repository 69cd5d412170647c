#include <recsvc/RecordingController.h>

#include <recsvc/RecordingConfig.h>
#include <recsvc/RecordingMonitor.h>
#include <recsvc/RecordingService.h>

#include <cmnfw/FreedMemory.h>
#include <j4sys_fs.h>

#include <boost/make_shared.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>

namespace recsvc {

namespace {

std::mutex gSeamLock;
RecordingController::RecorderFactory gRecorderFactory;
RecordingController::FreeSpaceSource gFreeSpace;

RecordingController::RecorderFactory recorderFactory() {
    std::lock_guard<std::mutex> lock(gSeamLock);
    return gRecorderFactory;
}

int64_t freeBytes(const std::string& path) {
    RecordingController::FreeSpaceSource source;
    {
        std::lock_guard<std::mutex> lock(gSeamLock);
        source = gFreeSpace;
    }
    return source ? source(path) : j4sys_fs_remain(path.c_str());
}

// The service's debug trace: its texts are formatted and go nowhere.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
    char text[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
}

// The default time code of the service: frame 0, 30-frame mode, scale 1000.
cmn::timecode defaultTimecode() {
    return cmn::timecode(cmn::frame_mode(cmn::FRAME_MODE_30));
}

// Frames reduced into one day of the mode (0 without a mode).
int frameOfDay(int64_t frames, cmn::timecode_mode const* mode) {
    if (!mode)
        return 0;
    const int64_t day = mode->get_day();
    if (day == 0)
        return static_cast<int>(frames);
    frames %= day;
    if (frames < 0)
        frames += day;
    return static_cast<int>(frames);
}

} // namespace

void RecordingController::setRecorderFactory(RecorderFactory factory) {
    std::lock_guard<std::mutex> lock(gSeamLock);
    gRecorderFactory = std::move(factory);
}

void RecordingController::setFreeSpaceSource(FreeSpaceSource source) {
    std::lock_guard<std::mutex> lock(gSeamLock);
    gFreeSpace = std::move(source);
}

RecordingController::RecordingController(RecordingService* service)
    : mService(service), mConfig(RecordingConfig::getInstance()), mSystemTime(defaultTimecode()) {
    m_pThreadName = "RecordingController";
    if (RecordingMonitor* monitor = RecordingMonitor::getInstance())
        monitor->setRecordingController(this);
}

RecordingController::~RecordingController() {
    if (RecordingMonitor* monitor = RecordingMonitor::getInstance())
        monitor->clearRecordingController(this);
    stopAndReleaseRecorder();
}

void RecordingController::stopAndReleaseRecorder() {
    std::lock_guard<std::mutex> lock(mLock);
    stopLocked(false);
    if (mRecorder) {
        // The recorder's callback threads end with it, while this object still exists.
        mRecorder->setCallback(nullptr, {});
        mRecorder->setFrameSync(nullptr, {});
        mActiveRecorder.store(nullptr, std::memory_order_release);
        mRecorder.reset();
    }
}

unsigned int RecordingController::ThreadMain() {
    try {
        return static_cast<unsigned int>(doRecord());
    } catch (...) {
        return 0;
    }
}

void RecordingController::traceRecorderError(MxfRec::IControl* recorder, const char* step) {
    if (!recorder)
        return;
    std::string text;
    const int code = recorder->getLastError(text);
    trace("%s = %d, %s:%s", "Last Error", code, step, text.c_str());
}

void RecordingController::setCallBack() {
    auto update = boost::make_shared<MxfRec::_RecCallBackParam>();
    update->context = this;
    update->timecode = defaultTimecode();
    auto fsync = boost::make_shared<MxfRec::_RecCallBackParam>();
    fsync->context = this;
    fsync->timecode = defaultTimecode();
    mRecorder->setCallback(&updateNotify, update);
    mRecorder->setFrameSync(&fsyncNotify, fsync);
}

int RecordingController::start() {
    const int format = mConfig ? mConfig->getVideoFormat() : 2;
    std::lock_guard<std::mutex> lock(mLock);
    if (!mRecorder) {
        if (RecorderFactory make = recorderFactory())
            mRecorder = make(-1, format);
        if (!mRecorder)
            return -1;
        mActiveRecorder.store(mRecorder.get(), std::memory_order_release);
    }
    mRecorder->clearLastError();
    if (!mConfig)
        return -1;
    // A thread whose recording ended by itself (disk full, maximum length) is released first.
    if (!isRecording())
        threadJoin();
    mStopFlag = false;
    mFrameLimitReached = false;
    mThumbnailAsked = false;
    mReportedFrames = 0;
    setCallBack();
    std::string path = mConfig->getMxfFilePath() + "/" + mConfig->getMxfFileName();
    mFullPath = path;
    if (mRecorder->initialize(path) != 0) {
        traceRecorderError(mRecorder.get(), "MxfRec::IControl::initialize() Error");
        return -1;
    }
    cmn::timecode startCode = getStartTimeCode();
    if (mRecorder->start(startCode) != 0) {
        traceRecorderError(mRecorder.get(), "MxfRec::IControl::start() Error");
        return -1;
    }
    mFirstUpdate = true;
    mRemainWarningArmed = true;
    mDiskFullArmed = true;
    mRecording.store(true, std::memory_order_release);
    if (!Run()) {
        mRecording.store(false, std::memory_order_release);
        mRecorder->stop(true);
        return -1;
    }
    return 0;
}

void RecordingController::stopLocked(bool terminate) {
    if (!mRecorder)
        return;
    mRecorder->clearLastError();
    // A graceful stop: the pictures the encoder still holds reach the file, whose last group of
    // pictures is then whole (an immediate stop cuts it, leaving index entries that point past the
    // end).
    if (mRecorder->stop(false) != 0)
        traceRecorderError(mRecorder.get(), "MxfRec::IControl::stop() Error");
    // The thread is never interrupted: it must remove the link and report the end itself.
    if (!terminate)
        threadJoin();
}

void RecordingController::stop(bool terminate) {
    std::lock_guard<std::mutex> lock(mLock);
    stopLocked(terminate);
}

bool RecordingController::waitRecordingEnd(std::chrono::milliseconds bound) {
    {
        std::unique_lock<std::mutex> lock(mEndLock);
        if (!mEnded.wait_for(lock, bound, [this] { return !isRecording(); }))
            return false;
    }
    std::lock_guard<std::mutex> lock(mLock);
    threadJoin();
    return true;
}

void RecordingController::recordingEnded() {
    {
        std::lock_guard<std::mutex> lock(mEndLock);
        mRecording.store(false, std::memory_order_release);
    }
    mEnded.notify_all();
}

int RecordingController::doRecord() {
    // Whatever way the thread ends, its end is published (the link is handled below first).
    struct EndGuard {
        RecordingController* self;
        ~EndGuard() { self->recordingEnded(); }
    } guard{this};
    MxfRec::IControl* recorder = this->recorder();
    if (!recorder)
        return -1;
    recorder->clearLastError();
    int outcome = -1;
    int state = 6;
    const std::string full = mFullPath;
    const std::string link = full + "~";
    // The link is this run's only when it made it; it is removed only while it still names the file.
    struct stat made {};
    const bool linked = ::link(full.c_str(), link.c_str()) == 0 && ::lstat(link.c_str(), &made) == 0;
    struct LinkGuard {
        const std::string& link;
        bool linked;
        struct stat const& made;
        ~LinkGuard() {
            struct stat now {};
            if (linked && ::lstat(link.c_str(), &now) == 0 && now.st_dev == made.st_dev &&
                now.st_ino == made.st_ino)
                ::unlink(link.c_str());
        }
    } linkGuard{link, linked, made};
    int result = -100;
    while (!mStopFlag) {
        result = recorder->sync(-1, &state);
        std::string error;
        if (recorder->getLastError(error) != 0)
            traceRecorderError(recorder, "MxfRec::IControl::sync() Error");
        if (result == MxfRec::TIMEDOUT) {
            if (state == 4) {
                const int stopped = recorder->stop(false);
                mStopFlag = true;
                outcome = 3;
                if (stopped != 0)
                    traceRecorderError(recorder, "MxfRec::IControl::stop() Error");
            }
        } else {
            if (state < 1 || state > 5)
                result = -1;
            else if (result == 0)
                outcome = 8;
            // A completed wait that no longer finds the task running ends the loop; only a running
            // task is waited for again.
            if (state != 4)
                mStopFlag = true;
        }
        // The recording's end: what it held (the card's encoder, the recorder's buffers) goes back to
        // the system before anyone hears of it, so the service's memory is at one level between them.
        if (mStopFlag) {
            askThumbnailAtTheEnd(recorder);
            returnFreedMemory();
        }
        mService->broadcastNotify(1, &outcome, sizeof outcome);
    }
    return result;
}

// A recording that ended before its 30th frame was reported still gets its thumbnail: of its second
// frame (33 ms in) where it has one, else of its only frame. The recorder may have written frames its
// callback never reported; a recording of no frame has none.
void RecordingController::askThumbnailAtTheEnd(MxfRec::IControl* recorder) {
    if (mThumbnailAsked.load())
        return;
    int64_t frames = mReportedFrames.load();
    int written = 0;
    if (recorder && recorder->getCurrentTime(&written, nullptr) >= 0)
        frames = std::max<int64_t>(frames, written);
    if (frames < 1 || mThumbnailAsked.exchange(true))
        return;
    mService->broadcastCreateThumbnailNotify(frames > 1 ? 33000000 : 0);
}

void RecordingController::updateCallBack(MxfRec::_RecCallBackParam& param) {
    if (!mService || !mConfig)
        return;
    const int64_t frames = param.frames;
    if (frames > mReportedFrames.load())
        mReportedFrames = frames;
    param.timecode.frame = frameOfDay(frames, param.timecode.mode.mode);
    if (mFirstUpdate.exchange(false))
        mLastDisplayFrame = frames;
    // The recorder reports its newest count, not every count: a callback that ran late misses counts,
    // so the thumbnail is asked for at the first report of 30 or more, once per recording.
    if (frames >= 30 && !mThumbnailAsked.exchange(true))
        mService->broadcastCreateThumbnailNotify(33000000);
    if (frames >= mConfig->getFrameLimit()) {
        if (!mFrameLimitReached.exchange(true)) {
            // From inside the recorder's callback. When a stop is already under way elsewhere, the
            // recorder is only told to stop: that stop waits for the recording thread.
            std::unique_lock<std::mutex> lock(mLock, std::try_to_lock);
            if (lock.owns_lock())
                stopLocked(false);
            else if (MxfRec::IControl* r = recorder())
                r->stop(true);
            int outcome = 3;
            mService->broadcastNotify(1, &outcome, sizeof outcome);
        }
        return;
    }
    const int fps = param.timecode.mode.mode ? param.timecode.mode.mode->fps : 0;
    if (frames - mLastDisplayFrame < fps)
        return;
    mLastDisplayFrame = frames;
    displayTimeForUpdateCallBack(param);
    remainTimeForUpdateCallBack();
}

void RecordingController::displayTimeForUpdateCallBack(MxfRec::_RecCallBackParam& param) {
    const cmn::timecode_mode* mode = param.timecode.mode.mode;
    double seconds = 0;
    if (mode && mode->fps > 0)
        seconds =
            static_cast<double>(param.timecode.frame) * param.timecode.mode.scale / (mode->fps * 1000.0);
    mService->broadcastNotify(3, &seconds, sizeof seconds);
}

void RecordingController::remainTimeForUpdateCallBack() {
    MxfRec::IControl* recorder = this->recorder();
    if (!recorder)
        return;
    recorder->clearLastError();
    int minutes = getRemainTime();
    const int freeKb = getRemainSize();
    if (minutes <= 10 && mRemainWarningArmed.exchange(false)) {
        int outcome = 7;
        mService->broadcastNotify(1, &outcome, sizeof outcome);
    }
    if (freeKb <= 0 && mDiskFullArmed.exchange(false)) {
        int outcome = 4;
        mService->broadcastNotify(1, &outcome, sizeof outcome);
        if (recorder->stop(false) != 0)
            traceRecorderError(recorder, "iRemainSize <=0, MxfRec::IControl::stop() Error");
    }
    mService->broadcastNotify(2, &minutes, sizeof minutes);
}

void RecordingController::fsyncCallBack(MxfRec::_RecCallBackParam& param) {
    if (!mService)
        return;
    param.timecode.frame = frameOfDay(param.frames, param.timecode.mode.mode);
}

int RecordingController::getRemainSize() {
    if (!mConfig)
        return -1;
    // The volume is measured where the client said (getRemainTime's root path); before any such
    // request, at the recording's own folder, which lies on it.
    std::string path = mConfig->getMxfRootPath();
    if (path.empty())
        path = mConfig->getMxfFilePath();
    const int64_t bytes = freeBytes(path);
    if (bytes < 0) {
        // Not measurable: not a full disk either (the recording goes on).
        return INT32_MAX;
    }
    const int64_t freeKb = bytes / 1000 - mConfig->getFixedReservedSize();
    return static_cast<int>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, freeKb)));
}

int RecordingController::getRemainTime() {
    if (!mConfig)
        return -1;
    const int64_t freeKb = getRemainSize();
    const int64_t kBps = mConfig->getRecordingCurrenBitRateKBps();
    // No mode has been accepted yet: nothing to estimate with (the estimate errs on the safe side).
    const int minutes = kBps > 0 ? static_cast<int>((freeKb / kBps) / 60.0) : 0;
    if (minutes > 10)
        mRemainWarningArmed = true;
    return minutes;
}

cmn::timecode RecordingController::getStartTimeCode() {
    if (!mConfig)
        return defaultTimecode();
    cmn::timecode system = defaultTimecode();
    if (mRecorder)
        mRecorder->getSystemTime(&system);
    std::string text;
    switch (mConfig->getTimeCodeMode()) {
    case 2:
        text = mConfig->getStartTimeCode();
        break;
    case 1:
        text = mConfig->getSystemTimeCode();
        break;
    default:
        text = "00:00:00";
        break;
    }
    text += ":00";
    transformTCString(system.mode, text);
    cmn::timecode out(system.mode);
    out.frame = system.mode.mode ? system.mode.mode->string_to_frame(text) : 0;
    return out;
}

void RecordingController::transformTCString(cmn::frame_mode const& mode, std::string& text) {
    if (text.size() <= 10 || text[2] != ':' || text[8] != ':') {
        trace("%s timecode error: %s", "transformTCString", text.c_str());
        return;
    }
    text[5] = mode.get_drop() && mode.scale == 1001 ? '.' : ':';
}

std::string RecordingController::getVersion() {
    std::string version;
    boost::shared_ptr<MxfRec::IControl> recorder;
    {
        std::lock_guard<std::mutex> lock(mLock);
        recorder = mRecorder;
    }
    if (!recorder) {
        if (RecorderFactory make = recorderFactory())
            recorder = make(-1, mConfig ? mConfig->getVideoFormat() : 2);
    }
    if (recorder)
        recorder->getVersion(&version);
    return version;
}

double RecordingController::getSystemTime() {
    if (!mRecorder)
        return -1.0;
    mRecorder->getSystemTime(&mSystemTime);
    const cmn::timecode_mode* mode = mSystemTime.mode.mode;
    if (!mode || mode->fps <= 0)
        return 0;
    return static_cast<double>(mSystemTime.frame) * mSystemTime.mode.scale / (mode->fps * 1000.0);
}

int updateNotify(boost::shared_ptr<MxfRec::_RecCallBackParam> param) {
    if (!param || !param->context)
        return -1;
    static_cast<RecordingController*>(param->context)->updateCallBack(*param);
    return 0;
}

int fsyncNotify(boost::shared_ptr<MxfRec::_RecCallBackParam> param) {
    if (!param || !param->context)
        return -1;
    static_cast<RecordingController*>(param->context)->fsyncCallBack(*param);
    return 0;
}

} // namespace recsvc
