/*
 * Watches the streaming components through heartbeats and relays their errors and events to a
 * control centre. Components raise counters in a registry, and a timer thread reads and clears
 * them at a fixed interval. Errors go into a queue that a worker thread empties, so a reporting
 * thread never waits for the centre to handle one; other notices run on the caller's thread. Calls
 * to the centre pass through toCentre, which lets initMonitor swap the centre without cutting off
 * a running call. initMonitor has to run before the checks mean anything, since an unregistered
 * name counts as dead.
 */
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>

#include <cstdio>

namespace {
const char kModule[] = "StreamingController";
StreamingMonitor* gInstance = nullptr;
// The longest real-time slice a waiting thread sleeps before it looks again.
constexpr std::chrono::milliseconds kSlice(100);
// The check thread looks at the clock this often, so a moved test clock is noticed at once.
constexpr std::chrono::milliseconds kClockPoll(10);
} // namespace

std::mutex StreamingMonitor::mInstanceMutex;

StreamingMonitor* StreamingMonitor::getInstance() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    if (!gInstance)
        gInstance = new (std::nothrow) StreamingMonitor();
    return gInstance;
}

// The destructor joins the timer thread while mInstanceMutex is held, so code running on that
// thread must not call getInstance or cleanUp.
void StreamingMonitor::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

StreamingMonitor::~StreamingMonitor() {
    // The timer goes first: a check still running could call onError, which would start the worker
    // again after it was stopped.
    setTimerStop();
    // The worker's routine is this class's: end it before the members go.
    ThreadStop(true);
}

// Passing null detaches the centre. This must not be called from inside a centre callback, because
// it would wait for that very call to end. The second "AVCDecoder" is ignored by
// registerComponent.
void StreamingMonitor::initMonitor(IMonitoredControlCenter* centre) {
    for (const wchar_t* name : {L"Capturer", L"AACEncoder", L"AudioTee", L"VideoTee", L"AVCEncoderLive",
                                L"AVCEncoderVOD", L"AVCDecoder", L"MP4Muxer", L"AVSplitter", L"NetRenderer",
                                L"AVCDecoder"})
        registerComponent(name);
    std::unique_lock<std::mutex> lock(mCentreMutex);
    mpCenter.store(centre);
    // A call that took the former centre before the store ends first: the caller may destroy it next
    // (the service's shut-down does), and a network error delivered meanwhile ran on a destroyed one.
    mCentreIdle.wait(lock, [this] { return mCentreCalls == 0; });
}

// Runs the call on the current centre, or does nothing if there is none. The mutex is released
// before the call, so a slow centre does not block other callers.
template <class Call> void StreamingMonitor::toCentre(Call&& call) {
    IMonitoredControlCenter* centre;
    {
        std::lock_guard<std::mutex> lock(mCentreMutex);
        centre = mpCenter.load();
        if (!centre)
            return;
        // Counted under the same lock that read the pointer, so initMonitor either sees this call
        // and waits, or this call sees the new centre.
        ++mCentreCalls;
    }
    // The destructor lowers the count even if the call throws; otherwise initMonitor would wait
    // forever.
    struct Done {
        StreamingMonitor* monitor;
        ~Done() {
            std::lock_guard<std::mutex> lock(monitor->mCentreMutex);
            if (--monitor->mCentreCalls == 0)
                monitor->mCentreIdle.notify_all();
        }
    } done{this};
    call(centre);
}

// ---- heartbeats ----

bool StreamingMonitor::heartBeat(std::wstring name) {
    std::lock_guard<std::mutex> lock(mRegistryMutex);
    for (auto& record : mRegistry) {
        if (record.name == name) {
            ++record.heartBeat;
            return true;
        }
    }
    return false;
}

// Reading clears the counter, so this answers whether a beat came since the last call. Two calls
// in a row without a beat give false, then true. Just one checker may ask about a name in each
// interval.
bool StreamingMonitor::isDeadComponent(std::wstring name) {
    std::lock_guard<std::mutex> lock(mRegistryMutex);
    for (auto& record : mRegistry) {
        if (record.name == name) {
            if (record.heartBeat != 0) {
                record.heartBeat = 0;
                return false;
            }
            return true;
        }
    }
    return true;
}

void StreamingMonitor::registerComponent(std::wstring name) {
    std::lock_guard<std::mutex> lock(mRegistryMutex);
    for (const auto& record : mRegistry)
        if (record.name == name)
            return;
    // Starting at 1 lets a new component pass its first check before it has sent a beat.
    mRegistry.push_back({name, 1});
}

// Gives every component one more interval of grace and clears the network counters, so that a new
// loss can be reported.
void StreamingMonitor::resetAllHeartBeat() {
    {
        std::lock_guard<std::mutex> lock(mRegistryMutex);
        for (auto& record : mRegistry)
            record.heartBeat = 1;
    }
    miNetWorkTimes.store(0);
    mbNetworkLossRaised.store(false);
}

// ---- errors and relays ----

void StreamingMonitor::onError(tagErrorSenderTypeEnum sender, int status) {
    int result;
    {
        std::lock_guard<std::mutex> lock(mErrorMutex);
        mErrorQueue.emplace_back(static_cast<int>(sender), status);
        // ThreadRun is called with the queue mutex held, to pair with the pause in fnRoutine.
        // Outside it, the worker could see an empty queue, miss the wake-up and pause with an
        // error waiting.
        result = ThreadRun();
    }
    if (result < 0)
        LOG_EVENT(6, kModule, 310, "RESULT Graph:: %s, ret = %d\n", "onError", result);
}

int StreamingMonitor::fnRoutine() {
    while (true) {
        if (!WaitForThreadToActivate() || CheckIfShouldExit())
            return 0;
        int sender = 0, status = 0;
        std::function<void()> pausedHook;
        {
            std::lock_guard<std::mutex> lock(mErrorMutex);
            if (mErrorQueue.empty()) {
                // Paused under the queue mutex: a producer appends under it and activates after, so no
                // error is left behind.
                ThreadPause();
                pausedHook = mWorkerPausedHook;
            } else {
                sender = mErrorQueue.front().first;
                status = mErrorQueue.front().second;
                mErrorQueue.pop_front();
            }
        }
        // The hook runs after the mutex is released, so it may call onError itself.
        if (pausedHook) {
            pausedHook();
            continue;
        }
        // A sender of 0 is taken off the queue without being passed on.
        if (sender != 0)
            toCentre([&](IMonitoredControlCenter* centre) { centre->onError(sender, status); });
    }
}

void StreamingMonitor::setWorkerPausedHookForTest(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mErrorMutex);
    mWorkerPausedHook = std::move(hook);
}

// Without a centre nothing happens, not even the clearing of the pins. The centre is told first,
// and then the samples queued under the old encoder settings are dropped.
void StreamingMonitor::onUpdate(tagUpdateTypeEnum type) {
    if (!mpCenter.load())
        return;
    toCentre([&](IMonitoredControlCenter* centre) { centre->onUpdate(type); });
    if (type == UPDATE_ENCODER_SETTINGS) {
        if (IMonitoredRendererPin* video = mpVideoPin.load())
            video->clearSampleList();
        if (IMonitoredRendererPin* audio = mpAudioPin.load())
            audio->clearSampleList();
    }
}

void StreamingMonitor::onThroughputNotify(int percent) {
    toCentre([&](IMonitoredControlCenter* centre) { centre->onThroughputNotify(percent); });
}

void StreamingMonitor::audioBroadcast() {
    toCentre([](IMonitoredControlCenter* centre) { centre->conditionUnlock(); });
}

void StreamingMonitor::onSystemSignalCaught() {
    // The three toggles share one toCentre call, so they reach the same centre and initMonitor
    // waits for all of them.
    toCentre([](IMonitoredControlCenter* centre) {
        centre->toggle(TOGGLE_VOD, false);
        centre->toggle(TOGGLE_LIVE, false);
        centre->toggle(TOGGLE_CAPTURE, false);
    });
}

// ---- send-packet flags ----

void StreamingMonitor::onSendPacketLockChanged(bool audio, bool locked) {
    {
        std::lock_guard<std::mutex> lock(mSendPacketMutex);
        (audio ? mbSendPacketAudio : mbSendPacketVideo) = locked;
    }
    // Waiters look for both flags being clear, so setting one gives them nothing to wake for.
    if (!locked)
        mSendPacketCondition.notify_all();
}

// True while either of the two flags is set.
bool StreamingMonitor::isBothSendPacketLock() {
    std::lock_guard<std::mutex> lock(mSendPacketMutex);
    return mbSendPacketAudio || mbSendPacketVideo;
}

// Real time is used, so a moved test clock has no effect. The flags are tested before the
// deadline, so a guard of zero still succeeds when both are clear.
bool StreamingMonitor::waitSendPacketReleased(std::chrono::milliseconds guard) {
    const auto end = std::chrono::steady_clock::now() + guard;
    std::unique_lock<std::mutex> lock(mSendPacketMutex);
    while (mbSendPacketAudio || mbSendPacketVideo) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return false;
        // With a guard of 250 ms the waits last at most 100, 100 and 50 ms.
        mSendPacketCondition.wait_for(lock, std::min<std::chrono::steady_clock::duration>(kSlice, end - now));
    }
    return true;
}

// ---- measurements ----

bool StreamingMonitor::registerSpeedMonitor(IMonitoredRendererPin* videoPin, MemBuffStreamConnection* connection) {
    mpVideoPin.store(videoPin);
    mpVideoConnection.store(connection);
    return true;
}

void StreamingMonitor::setNetRendererAudioPin(IMonitoredRendererPin* audioPin) {
    mpAudioPin.store(audioPin);
}

uint64_t StreamingMonitor::getTotalVideoBytes() {
    IMonitoredRendererPin* video = mpVideoPin.load();
    uint64_t bytes = 0;
    if (video)
        video->getTotalVideoBytes(&bytes);
    return bytes;
}

int StreamingMonitor::getNetBufferUsedSize() {
    IMonitoredRendererPin* video = mpVideoPin.load();
    // Without a video pin the audio buffer is not counted either.
    if (!video)
        return 0;
    IMonitoredRendererPin* audio = mpAudioPin.load();
    return video->getNetBufferUsedSize() + (audio ? audio->getNetBufferUsedSize() : 0);
}

double StreamingMonitor::getNetBufferUseRate() {
    IMonitoredRendererPin* video = mpVideoPin.load();
    return video ? video->getNetBufferUseRate() : 0.0;
}

// ---- periodic check ----

void StreamingMonitor::setTimerRun() {
    std::lock_guard<std::mutex> lock(mTimerMutex);
    if (mbTimerRunning.load())
        return;
    mbTimerRunning.store(true);
    mbTimerStopRequested = false;
    // The first check comes one full interval after the start. The new thread needs mTimerMutex
    // before it can read this, so it sees the finished setup.
    mNextExpiry = Clock::get().now() + std::chrono::seconds(kCheckIntervalSeconds);
    mTimerThread = std::thread(&StreamingMonitor::timerThread, this);
}

void StreamingMonitor::setTimerStop() {
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(mTimerMutex);
        if (!mbTimerRunning.load())
            return;
        mbTimerRunning.store(false);
        mbTimerStopRequested = true;
        // The thread is moved out and joined without the lock, because it needs mTimerMutex to
        // leave its loop. Joining under the lock would hang, and so would calling this from the
        // timer thread.
        thread = std::move(mTimerThread);
    }
    mTimerCondition.notify_all();
    if (thread.joinable())
        thread.join();
}

void StreamingMonitor::timerThread() {
    std::unique_lock<std::mutex> lock(mTimerMutex);
    while (!mbTimerStopRequested) {
        // If the clock jumps by three intervals, three checks run back to back until the expiry
        // has caught up.
        if (Clock::get().now() >= mNextExpiry) {
            // The next expiry follows the previous one, so the period does not drift with the checks.
            mNextExpiry += std::chrono::seconds(kCheckIntervalSeconds);
            // Released during the checks so that setTimerStop can raise its flag meanwhile.
            lock.unlock();
            runChecks();
            lock.lock();
            continue;
        }
        mTimerCondition.wait_for(lock, kClockPoll);
    }
}

void StreamingMonitor::runChecks() {
    bool dead = false;
    bool checked = false;
    if (mbCaptureStatus.load()) {
        dead = monitorCapture();
        checked = true;
    }
    if (mbLiveStatus.load()) {
        dead = monitorLiveLine();
        checked = true;
    }
    if (mbVodStatus.load()) {
        dead = monitorVodLine();
        checked = true;
    }
    if (checked && dead)
        std::printf("StreamingMonitor: Error Occured!\n");
    // Counts every pass, including one where no status was on.
    mCheckCount.fetch_add(1);
}

bool StreamingMonitor::monitorCapture() {
    // Asked before the branch so that the counter is cleared on every pass, even when the answer
    // is not used.
    const bool capturerDead = isDeadComponent(L"Capturer");
    if (mbLiveStatus.load() || mbVodStatus.load()) {
        // Called for its side effect of clearing the counter; the answer is dropped.
        isDeadComponent(L"AACEncoder");
        return isDeadComponent(L"AVCEncoderVOD");
    }
    return capturerDead;
}

bool StreamingMonitor::monitorVodLine() {
    return isDeadComponent(L"MP4Muxer");
}

bool StreamingMonitor::monitorLiveLine() {
    const bool dead = isDeadComponent(L"NetRenderer");
    if (!dead) {
        miNetWorkTimes.store(0);
        return false;
    }
    const int times = miNetWorkTimes.fetch_add(1) + 1;
    LOG_EVENT(6, kModule, 201, "miNetWorkTimes = %d\n", times);
    // Ten seconds of missed beats in a row, counted in checks: an interval of 2 would need five.
    // The interval must not exceed 10, or the quotient is 0 and never matches.
    if (times == 10 / kCheckIntervalSeconds) {
        miNetWorkTimes.store(0);
        // A loss is raised once and then held back until resetAllHeartBeat clears the flag; a
        // returning beat resets the count but not the flag. Without a centre the flag stays clear,
        // so a later run of misses can still report.
        if (!mbNetworkLossRaised.load() && mpCenter.load()) {
            onError(ERROR_SENDER_LIVE, E_ERROR_NETWORK_DISCONNECTED);
            mbNetworkLossRaised.store(true);
        }
    }
    return true;
}
