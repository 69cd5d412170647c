/*
 * Joins the capture, recording and live controllers into one control point: it takes the toggle
 * requests and passes errors, updates and throughput on to the service or the controllers.
 * Stopping live is the one slow step, so it runs on its own thread and toggle returns
 * kLiveStopStarted at once. mbStopRunning is true from the creation of that thread until its work
 * is done, and live requests are refused meanwhile. Apart from this, conditionLock and
 * conditionUnlock let a caller wait until audio is ready.
 */
#include <streaming_control/StreamingControlCenter.h>

#include <cmnfw/FreedMemory.h>
#include <cmnfw/ILogManager.h>
#include <streaming_rcc/RemoteControlServiceImpl.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char kModule[] = "StreamingController";
// Both codes are positive, so the test for a negative status in onError does not catch them and
// they are compared by name.
constexpr int kRecordingTooLong = 0x40000029;
constexpr int kDiskFull = 0x40000025;

} // namespace

StreamingControlCenter::StreamingControlCenter(bool withRemoteControl) {
    if (withRemoteControl)
        mpRemoteControl.reset(new RemoteControlService());
}

StreamingControlCenter::~StreamingControlCenter() {
    // The text server outlives the centre: its service lets go of the centre first, so a command
    // cannot reach line controllers the members below are about to destroy.
    mpRemoteControl.reset();
    std::thread stopThread;
    {
        // The thread is taken out under the lock but joined outside it. It needs the same mutex in
        // destoryStopLiveThread, so a join with the lock held would never end.
        std::lock_guard<std::mutex> lock(mStopLiveMutex);
        stopThread = std::move(mStopLiveThread);
    }
    if (stopThread.joinable())
        stopThread.join();
}

void StreamingControlCenter::registerStreamingService(IStreamingServiceLink* service) {
    if (!service)
        return;
    // Stored before the remote control learns of this object, so a command that arrives through it
    // already finds the service.
    mpStreamingService.store(service);
    if (mpRemoteControl) {
        mpRemoteControl->registerStreamingControlCenter(this);
    }
}

void StreamingControlCenter::registerConnection() {
    if (mpRemoteControl)
        mpRemoteControl->registerConnection("GUI@127.0.0.1\n");
}

int StreamingControlCenter::toggle(int type, bool on) {
    switch (type) {
    case TOGGLE_VOD:
        return mVODController.toggle(on);
    case TOGGLE_CAPTURE: {
        const int r = mCaptureController.toggle(on);
        // The capture controller returns 1 if it was already running, so only a real start clears
        // the flag and makes the next conditionLock wait for new audio.
        if (r == 0 && on) {
            std::lock_guard<std::mutex> lock(mConditionMutex);
            mbAudioReady = false;
        }
        return r;
    }
    case TOGGLE_LIVE: {
        LOG_EVENT(6, kModule, 201, "%s, TOGGLE_TYPE_LIVE, %s, mpStopLiveThread=%p", "toggle",
                  on ? "Start" : "Stop",
                  mbStopRunning.load() ? static_cast<void*>(&mStopLiveThread) : nullptr);
        // Refuses a stop as well as a start until the running stop has finished.
        if (mbStopRunning.load())
            return -1;
        if (on) {
            const int r = mLiveController.toggle(true);
            if (r == 0) {
                // A new session may report its first error again, since onError sends one live
                // error per session.
                mbLiveErrorNotified.store(false);
                mbStopLiveRequested.store(false);
            }
            return r;
        }
        if (!mLiveController.isRunning())
            return 0;
        // Set before the thread starts, so errors caused by tearing the stream down are not sent
        // to the service.
        mbStopLiveRequested.store(true);
        createStopLiveThread();
        return kLiveStopStarted;
    }
    default:
        return -1;
    }
}

bool StreamingControlCenter::canStartCapture(int type) {
    if (type == TOGGLE_LIVE)
        return !mbStopRunning.load();
    return type == TOGGLE_VOD;
}

// The type names the user that is ending: capture may stop with live only if no recording runs,
// and with recording only if no live stream runs. A missing monitor counts as nothing running.
bool StreamingControlCenter::canStopCapture(int type) {
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    if (type == TOGGLE_LIVE)
        return !(monitor && monitor->getVodRecordStatus());
    if (type == TOGGLE_VOD)
        return !(monitor && monitor->getLiveStatus());
    return false;
}

// True means that audio became ready during the wait. False covers both a time-out and audio that
// was ready before the call.
bool StreamingControlCenter::conditionLock(int seconds) {
    std::unique_lock<std::mutex> lock(mConditionMutex);
    if (mbAudioReady)
        return false;
    // The steady clock keeps the deadline fixed if the system time is changed. A negative number
    // counts by its size, so -5 waits five seconds.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? -seconds : seconds);
    return mCondition.wait_until(lock, deadline, [this] { return mbAudioReady; });
}

void StreamingControlCenter::conditionUnlock() {
    {
        // The flag changes under the mutex so that a waiter between its test and its sleep cannot
        // miss the wake-up.
        std::lock_guard<std::mutex> lock(mConditionMutex);
        mbAudioReady = true;
    }
    mCondition.notify_all();
}

int StreamingControlCenter::onError(int sender, int status) {
    IStreamingServiceLink* service = mpStreamingService.load();
    if (sender == ERROR_SENDER_LIVE) {
        if (service && !mbStopLiveRequested.load() && !mbLiveErrorNotified.load()) {
            service->broadcastNotify(2, &status, 4);
            mbLiveErrorNotified.store(true);
        }
        // A lost connection ends live without a request. Capture goes with it unless a recording
        // still needs it, and the stop runs on its own thread so that the reporter of the error is
        // not held up.
        if (status == E_ERROR_NETWORK_DISCONNECTED) {
            if (canStopCapture(TOGGLE_LIVE))
                mCaptureController.toggle(false);
            LOG_EVENT(6, kModule, 201, "%s, E_ERROR_NETWORK_DISCONNECTED, mpStopLiveThread=%p", "onError",
                      mbStopRunning.load() ? static_cast<void*>(&mStopLiveThread) : nullptr);
            if (!mbStopRunning.load()) {
                mbStopLiveRequested.store(false);
                createStopLiveThread();
            }
        }
    } else if (sender == ERROR_SENDER_VOD && service) {
        service->broadcastNotify(5, &status, 4);
        if (status == kRecordingTooLong || status == kDiskFull || status < 0)
            service->stopVODRecord(service->getClientID());
    }
    return 0;
}

int StreamingControlCenter::onUpdate(int type) {
    switch (type) {
    case UPDATE_ENCODER_SETTINGS:
        mLiveController.onUpdate(UPDATE_ENCODER_SETTINGS);
        break;
    case UPDATE_RESTART_VIDEO_ENCODER:
    case UPDATE_RECORDING_THUMBNAIL:
        mCaptureController.OnUpdate(static_cast<tagUpdateTypeEnum>(type));
        break;
    default:
        break;
    }
    return 0;
}

int StreamingControlCenter::onThroughputNotify(int percent) {
    if (IStreamingServiceLink* service = mpStreamingService.load())
        service->broadcastNotify(8, &percent, 4);
    return 0;
}

void StreamingControlCenter::createStopLiveThread() {
    std::lock_guard<std::mutex> lock(mStopLiveMutex);
    // Tested again under the lock, as two callers may both have seen false outside. The join below
    // can be made with the lock held because the old thread cleared this flag in its last use of
    // the mutex.
    if (mbStopRunning.load())
        return;
    // The previous stop has finished: its thread is joined before the next one starts.
    if (mStopLiveThread.joinable())
        mStopLiveThread.join();
    // Set before the thread exists, because the thread itself clears it. Set afterwards, it could
    // overwrite that and stay true for good.
    mbStopRunning.store(true);
    try {
        mStopLiveThread = std::thread(&StreamingControlCenter::stopLiveThreadFun, this);
    } catch (...) {
        // If no thread can be created the flag must go back, or all later live requests would be
        // refused.
        mbStopRunning.store(false);
        return;
    }
    mStopThreads.fetch_add(1);
    LOG_EVENT(6, kModule, 201, "%s, %p, parent tid:%ld", "createStopLiveThread",
              static_cast<void*>(&mStopLiveThread), static_cast<long>(syscall(SYS_gettid)));
}

void StreamingControlCenter::stopLiveThreadFun() {
    LOG_EVENT(6, kModule, 200, " %s, IN..., ", "stopLiveThreadFun");
    mCaptureController.changeLiveConnectorStatus(false);
    StreamingMonitor* monitor = StreamingMonitor::getInstance();
    if (monitor) {
        // While this is set, SpeedController reports a throughput of 0 percent.
        monitor->setStoppingLiveStatus(true);
        // The send-packet flags change under the monitor's lock, so no release is missed; the wait is
        // bounded, since a write to a peer that stopped reading only fails after its time-out.
        if (!monitor->waitSendPacketReleased(std::chrono::seconds(kSendWaitSeconds)))
            LOG_EVENT(6, kModule, 310, " %s, a packet was still being sent after %d s", "stopLiveThreadFun",
                      kSendWaitSeconds);
    }
    LOG_EVENT(6, kModule, 201, " %s, mLiveController.toggle(false)...", "stopLiveThreadFun");
    mLiveController.toggle(false);
    // The live graph (its decoder, encoder and sample pools) is gone: its pages go back to the system.
    returnFreedMemory();
    LOG_EVENT(6, kModule, 201, " %s, mLiveController.toggle(false) exit", "stopLiveThreadFun");
    if (monitor)
        monitor->setStoppingLiveStatus(false);
    // Comes after the stopping status is cleared. A new start is possible from here on, and this
    // thread must not change the status under it.
    destoryStopLiveThread();
    LOG_EVENT(6, kModule, 210, " %s, OUT", "stopLiveThreadFun");
}

void StreamingControlCenter::destoryStopLiveThread() {
    {
        std::lock_guard<std::mutex> lock(mStopLiveMutex);
        LOG_EVENT(6, kModule, 201, "%s, %p", "destoryStopLiveThread", static_cast<void*>(&mStopLiveThread));
        // Cleared under the mutex that waitStopFinished sleeps on, so the notification cannot fall
        // between its test and its sleep.
        mbStopRunning.store(false);
    }
    mStopFinished.notify_all();
}

bool StreamingControlCenter::waitStopFinished(std::chrono::milliseconds guard) {
    std::unique_lock<std::mutex> lock(mStopLiveMutex);
    // Returns true at once if no stop is running and false if the guard time ends first. The
    // thread itself may still be writing its last log line; it is joined by the next stop or the
    // destructor.
    return mStopFinished.wait_for(lock, guard, [this] { return !mbStopRunning.load(); });
}
