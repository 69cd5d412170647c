// The streaming service's watchdog and message hub. It keeps the line statuses, counts the heartbeats
// of the named graph components and, while the network renderer runs, checks them every two seconds:
// a renderer silent for ten seconds is one network loss per live start. Errors reported by the graph
// components are queued and handed to the control centre one by one, in order, on the monitor's own
// worker thread, so a reporting thread never waits on the centre. It also relays updates and
// throughput figures, holds the send-packet flags with which a live stop waits until no packet is
// being sent, and gives the rate control the renderer pins' measurements.
//
// Time comes from <cmnfw/Clock.h>: the check thread polls the clock in short slices, so a test moves
// a manual clock and waits for the check count instead of for real seconds.
#pragma once

#include <streaming_common/ThreadHelper.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class MemBuffStreamConnection;

enum tagErrorSenderTypeEnum : int {
    ERROR_SENDER_LIVE = 1,
    ERROR_SENDER_VOD = 2,
};

enum tagUpdateTypeEnum : int {
    UPDATE_ENCODER_SETTINGS = 1,
    UPDATE_CAPTURE_SOURCE = 2,
    UPDATE_RESTART_VIDEO_ENCODER = 3,
    UPDATE_RECORDING_THUMBNAIL = 4,
};

enum tagToggleTypeEnum : int {
    TOGGLE_LIVE = 1,
    TOGGLE_VOD = 2,
    TOGGLE_CAPTURE = 3,
};

// The network-disconnected error the live check raises (and the renderer reports on a failed send).
constexpr int E_ERROR_NETWORK_DISCONNECTED = static_cast<int>(0x80010013u);

// The error sink of the media graphs: components report straight to it, not through their graph.
class IGraphEventsNotifier {
public:
    virtual ~IGraphEventsNotifier() = default;
    virtual void onError(tagErrorSenderTypeEnum sender, int status) = 0;
};

// What the monitor needs of the streaming control centre (the centre implements it).
class IMonitoredControlCenter {
public:
    virtual ~IMonitoredControlCenter() = default;
    virtual int onError(int sender, int status) = 0;
    virtual int onUpdate(int type) = 0;
    virtual int onThroughputNotify(int percent) = 0;
    // Releases a thread that waits for audio to flow.
    virtual void conditionUnlock() = 0;
    virtual int toggle(int type, bool on) = 0;
};

// What the monitor needs of a network renderer input pin (the renderer's pins implement it).
class IMonitoredRendererPin {
public:
    virtual ~IMonitoredRendererPin() = default;
    // The bytes sent since the previous call; the count starts again.
    virtual int getTotalVideoBytes(uint64_t* out) = 0;
    virtual int getNetBufferUsedSize() = 0;
    virtual float getNetBufferUseRate() = 0;
    virtual void clearSampleList() = 0;
};

struct _tagCOMPONENT_MONITOR {
    std::wstring name;
    int64_t heartBeat;
};

class StreamingMonitor : public ThreadHelper, public IGraphEventsNotifier {
public:
    static StreamingMonitor* getInstance();
    // Ends the monitor's threads and deletes it (process exit and tests).
    static void cleanUp();
    ~StreamingMonitor() override;

    int fnRoutine() override;
    void onError(tagErrorSenderTypeEnum sender, int status) override;

    // Registers the watched component names and keeps the centre (not owned). Returns once no call to
    // the centre it replaces is under way, so that the caller may destroy that centre.
    void initMonitor(IMonitoredControlCenter* centre);

    bool getLiveStatus() const { return mbLiveStatus.load(); }
    bool getVodRecordStatus() const { return mbVodStatus.load(); }
    bool getCaptureStatus() const { return mbCaptureStatus.load(); }
    void setLiveStatus(bool on) { mbLiveStatus.store(on); }
    void setVodRecordStatus(bool on) { mbVodStatus.store(on); }
    void setCaptureStatus(bool on) { mbCaptureStatus.store(on); }
    bool getStoppingLiveStatus() const { return mbStoppingLive.load(); }
    void setStoppingLiveStatus(bool on) { mbStoppingLive.store(on); }

    bool heartBeat(std::wstring name);
    bool isDeadComponent(std::wstring name);
    void registerComponent(std::wstring name);
    void resetAllHeartBeat();

    void onUpdate(tagUpdateTypeEnum type);
    void onThroughputNotify(int percent);
    void audioBroadcast();
    // Switches VOD, LIVE and CAPTURE off through the centre (the signal thread calls it).
    void onSystemSignalCaught();

    // The renderer pins call it with true before a send and with false after it. The flags change
    // under the send-packet mutex, so a waiter that re-tests them under it never misses a release.
    void onSendPacketLockChanged(bool audio, bool locked);
    bool isBothSendPacketLock();
    std::mutex& getSendPacketMutex() { return mSendPacketMutex; }
    std::condition_variable& getSendPacketCondition() { return mSendPacketCondition; }
    // Waits, in slices of at most 100 ms, until neither flag is set or the guard has passed (real
    // time). True when no packet is being sent.
    bool waitSendPacketReleased(std::chrono::milliseconds guard);

    bool registerSpeedMonitor(IMonitoredRendererPin* videoPin, MemBuffStreamConnection* connection);
    void setNetRendererAudioPin(IMonitoredRendererPin* audioPin);
    MemBuffStreamConnection* getSpeedMonitorConnection() const { return mpVideoConnection.load(); }
    uint64_t getTotalVideoBytes();
    int getNetBufferUsedSize();
    double getNetBufferUseRate();

    void setTimerRun();
    void setTimerStop();
    bool isTimerRunning() const { return mbTimerRunning.load(); }
    // Periodic checks done since creation (tests wait for it after moving the clock).
    long getCheckCount() const { return mCheckCount.load(); }
    int getNetWorkTimes() const { return miNetWorkTimes.load(); }

    // Test hook: runs on the worker thread right after it paused itself on an empty queue.
    void setWorkerPausedHookForTest(std::function<void()> hook);

    static std::mutex mInstanceMutex;

private:
    StreamingMonitor() = default;

    void timerThread();
    void runChecks();
    bool monitorCapture();
    bool monitorVodLine();
    bool monitorLiveLine();

    static constexpr int kCheckIntervalSeconds = 2;

    std::mutex mRegistryMutex;
    std::vector<_tagCOMPONENT_MONITOR> mRegistry;

    std::atomic<bool> mbLiveStatus{false};
    std::atomic<bool> mbVodStatus{false};
    std::atomic<bool> mbCaptureStatus{false};
    std::atomic<int> miNetWorkTimes{0};
    std::atomic<bool> mbNetworkLossRaised{false};
    std::atomic<IMonitoredControlCenter*> mpCenter{nullptr};
    // Calls to the centre under way (the worker's errors, the graph's updates and notices), counted
    // under mCentreMutex; initMonitor waits for none.
    template <class Call> void toCentre(Call&& call);
    std::mutex mCentreMutex;
    std::condition_variable mCentreIdle;
    int mCentreCalls = 0;

    std::atomic<IMonitoredRendererPin*> mpVideoPin{nullptr};
    std::atomic<MemBuffStreamConnection*> mpVideoConnection{nullptr};
    std::atomic<IMonitoredRendererPin*> mpAudioPin{nullptr};

    std::mutex mTimerMutex; // the timer thread, its stop flag and the next expiry
    std::condition_variable mTimerCondition;
    std::thread mTimerThread;
    std::atomic<bool> mbTimerRunning{false};
    bool mbTimerStopRequested = false;
    std::chrono::steady_clock::time_point mNextExpiry;
    std::atomic<long> mCheckCount{0};

    std::mutex mErrorMutex;
    std::deque<std::pair<int, int>> mErrorQueue;
    std::function<void()> mWorkerPausedHook;

    std::mutex mSendPacketMutex;
    std::condition_variable mSendPacketCondition;
    bool mbSendPacketAudio = false;
    bool mbSendPacketVideo = false;
    std::atomic<bool> mbStoppingLive{false};
};
