// The streaming control centre: the one place where the live, recording and capture lines are
// switched. It decides when the shared capture may start and stop, stops live streaming on a thread of
// its own once no packet is being sent, turns graph errors into client notifications and automatic
// stops, and routes setting updates. The streaming monitor delivers errors and updates to it on the
// monitor's thread.
//
// Safeguards:
//  - the stop thread waits for the send-packet flags in slices of at most 100 ms (bounded) and is
//    joined before the next stop starts and when the centre goes, never detached;
//  - toggle(LIVE, false) answers 0 when the line is already off, kLiveStopStarted when it started the
//    stop, and -1 only while a stop runs (answering -1 to every stop would make every normal stop
//    reach clients as a failure);
//  - a successful live start clears the "stop requested" mark, so the first error after a stop and a
//    new start is notified;
//  - the centre owns the remote-control service; a centre made without it (tests of the lines alone)
//    opens no listener, so such tests never meet the text server's port.
#pragma once

#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/SccControllers.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class RemoteControlService;

// What the centre needs of the streaming service object.
class IStreamingServiceLink {
public:
    virtual ~IStreamingServiceLink() = default;
    // Sends notification kind (2 live status, 5 VOD status, 8 throughput) with its payload to the clients.
    virtual void broadcastNotify(int kind, const void* data, unsigned size) = 0;
    // Stops the recording as a client's request would (the clients get the ordinary stop notification).
    virtual int stopVODRecord(int clientId) = 0;
    virtual int getClientID() = 0;
};

class StreamingControlCenter : public IMonitoredControlCenter {
public:
    // The answer to a live stop that has started (it completes on the stop thread).
    static constexpr int kLiveStopStarted = 0x20000002;
    // A stop thread waits at most this long for a packet being sent (a stalled send gives up after 5 s).
    static constexpr int kSendWaitSeconds = 10;

    // withRemoteControl: make the remote-control service, which starts the text server (once per
    // process) on the PORT of its settings when the streaming service registers.
    explicit StreamingControlCenter(bool withRemoteControl = true);
    ~StreamingControlCenter() override;
    StreamingControlCenter(const StreamingControlCenter&) = delete;
    StreamingControlCenter& operator=(const StreamingControlCenter&) = delete;

    void registerStreamingService(IStreamingServiceLink* service);
    // The GUI client registered its notifications: the text server lists it as connected.
    void registerConnection();
    int toggle(int type, bool on) override;
    bool canStartCapture(int type);
    bool canStopCapture(int type);
    bool conditionLock(int seconds);
    void conditionUnlock() override;
    int onError(int sender, int status) override;
    int onUpdate(int type) override;
    int onThroughputNotify(int percent) override;

    void createStopLiveThread();
    void stopLiveThreadFun();
    void destoryStopLiveThread();

    bool isStopping() { return mbStopRunning.load(); }
    // Stop threads started since the centre was made (tests).
    int stopThreadsStarted() const { return mStopThreads.load(); }
    // Waits (real time, bounded) until no live stop runs.
    bool waitStopFinished(std::chrono::milliseconds guard);

    RemoteControlService* remoteControl() { return mpRemoteControl.get(); }
    LiveController& liveController() { return mLiveController; }
    VODController& vodController() { return mVODController; }
    CaptureController& captureController() { return mCaptureController; }

private:
    std::atomic<IStreamingServiceLink*> mpStreamingService{nullptr};
    std::unique_ptr<RemoteControlService> mpRemoteControl;
    LiveController mLiveController;
    VODController mVODController;
    CaptureController mCaptureController;
    bool mbAudioReady = false;
    std::mutex mConditionMutex;
    std::condition_variable mCondition;
    std::mutex mStopLiveMutex;
    std::thread mStopLiveThread;
    std::atomic<bool> mbStopRunning{false};
    std::condition_variable mStopFinished;
    std::atomic<bool> mbStopLiveRequested{false};
    std::atomic<bool> mbLiveErrorNotified{false};
    std::atomic<int> mStopThreads{0};
};
