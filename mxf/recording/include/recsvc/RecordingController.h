// One MXF recording at a time: owns the recorder of the recording library, starts and stops it,
// installs its per-frame callbacks and runs the recording thread that waits for the end of the
// recording. From the callbacks it reports, through the service's broadcasts, the running time each
// second, the remaining time on disk, the ten-minute warning, the end at the maximum length or on a
// full disk, and the thumbnail request of the new clip. While the file is written it carries a second
// name, its path followed by "~" (a hard link), by which the back-end's list sees it being modified.
#pragma once

#include <mxfrec/IControl.h>

#include <cmn/timecode.h>
#include <cmnfw/BaseThread.h>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace recsvc {

class RecordingService;
class RecordingConfig;

class RecordingController : public BaseThread {
public:
    // Makes a recorder: createInstance of the recording library in the program, a scripted one in
    // tests. Without a factory no recorder can be made (start reports -1).
    using RecorderFactory = std::function<boost::shared_ptr<MxfRec::IControl>(int device, int videoFormat)>;
    static void setRecorderFactory(RecorderFactory factory);
    // Free bytes of the file system that holds a path (j4sys_fs_remain unless a test sets another).
    using FreeSpaceSource = std::function<int64_t(const std::string& path)>;
    static void setFreeSpaceSource(FreeSpaceSource source);

    explicit RecordingController(RecordingService* service);
    // Ends a running recording (waiting for its thread) and releases the recorder, whose own threads
    // end with it, before the members go.
    ~RecordingController() override;
    unsigned int ThreadMain() override;

    // 0 when the recording runs, -1 otherwise.
    int start();
    // Stops the recorder. With false, waits until the recording thread has ended; with true, returns
    // at once (the power-off path waits with a bound through waitRecordingEnd).
    void stop(bool terminate);
    // Stops a recording as stop(false) does, then lets the recorder go with its threads (the end of
    // the process by a termination signal: every thread the recorder made is joined).
    void stopAndReleaseRecorder();
    // True once no recording thread runs (at once when none does); false after the bound.
    bool waitRecordingEnd(std::chrono::milliseconds bound);
    bool isRecording() const { return mRecording.load(std::memory_order_acquire); }

    std::string getVersion();
    double getSystemTime();
    int getRemainTime();
    // Free kB above the fixed reserve; the largest int when the volume cannot be measured.
    int getRemainSize();

    void updateCallBack(MxfRec::_RecCallBackParam& param);
    void fsyncCallBack(MxfRec::_RecCallBackParam& param);

    cmn::timecode getStartTimeCode();
    static void transformTCString(cmn::frame_mode const& mode, std::string& text);

private:
    int doRecord();
    void askThumbnailAtTheEnd(MxfRec::IControl* recorder);
    void setCallBack();
    void displayTimeForUpdateCallBack(MxfRec::_RecCallBackParam& param);
    void remainTimeForUpdateCallBack();
    void stopLocked(bool terminate);
    // The recorder for the recording thread and the callbacks: set by the first start, before any of
    // them runs, and valid until the destructor has ended the recorder's threads.
    MxfRec::IControl* recorder() const { return mActiveRecorder.load(std::memory_order_acquire); }
    void traceRecorderError(MxfRec::IControl* recorder, const char* step);
    void recordingEnded();

    RecordingService* mService;
    RecordingConfig* mConfig;
    std::atomic<bool> mStopFlag{false};
    std::atomic<int64_t> mLastDisplayFrame{0};
    std::atomic<bool> mFirstUpdate{true};
    std::atomic<bool> mRemainWarningArmed{true};
    std::atomic<bool> mDiskFullArmed{true};
    std::atomic<bool> mFrameLimitReached{false};
    std::atomic<bool> mThumbnailAsked{false};
    std::atomic<int64_t> mReportedFrames{0}; // the highest count the recorder reported
    cmn::timecode mSystemTime;
    std::mutex mLock; // serialises start and stop
    boost::shared_ptr<MxfRec::IControl> mRecorder;
    std::atomic<MxfRec::IControl*> mActiveRecorder{nullptr};
    // The file of the running recording (set by start before the thread runs).
    std::string mFullPath;
    // Set when a recording thread is started, cleared when it has ended (link removed, outcome sent).
    std::atomic<bool> mRecording{false};
    std::mutex mEndLock;
    std::condition_variable mEnded;
};

// The recorder's callbacks: 0, or -1 when the argument or its owner is missing.
int updateNotify(boost::shared_ptr<MxfRec::_RecCallBackParam> param);
int fsyncNotify(boost::shared_ptr<MxfRec::_RecCallBackParam> param);

} // namespace recsvc
