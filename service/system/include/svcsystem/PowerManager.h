// The power-off sequence (interface 71): warns the panels when the power button is pressed; on a
// power-off request stops the file jobs, mutes the audio output, tells the worker services and every
// panel to power off, then releases the power status once every panel has closed and every worker has
// acknowledged, or when the power-off timer runs out.
#pragma once

#include "IPowerManager.h"
#include <ptc/ClientNotify.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PowerManager : public IPowerManager {
public:
    static constexpr std::chrono::milliseconds kPowerOffTimeout{10000};
    // How long the main thread, once released by a forced power-off, lets the timer thread finish its
    // lines before the shut-down writes its own.
    static constexpr std::chrono::milliseconds kTimerLinesBound{2000};

    enum class Worker { Streaming = 0, Recording = 1, MediaPlayer = 2 };

    // The worker services' power-off requests: sent with the client id each worker gave back, never
    // with none. A worker whose proxy does not exist has no request; its acknowledgement then never
    // comes.
    struct Workers {
        std::function<void(int clientId)> streamingPowerOff;
        std::function<void(int clientId)> recordingPowerOff;
        std::function<void(int clientId)> mediaPlayerPowerOff;
        // Registers this object as the callback of one worker; false when that worker has no proxy.
        // The worker answers with its client id (getClientIDCallBack, setClientID, setPlayerClientID).
        std::function<bool(PowerManager*, Worker)> registerWith;
        // Connections made so far to a worker: a restarted worker is connected again, and its new
        // process knows none of the old client ids. Absent: never restarted.
        std::function<unsigned(Worker)> connections;
        // Whether the connection to a worker is up now; a lost one is noticed here and made again in
        // the background. Absent: up.
        std::function<bool(Worker)> connected;
        // Runs a task where requests are served (a registration made while a power-off waits for a
        // worker to be connected again). Absent: at once.
        std::function<void(std::function<void()>)> post;
    };
    // How often a waiting power-off looks whether a lost worker is connected again.
    static constexpr std::chrono::milliseconds kReconnectLook{50};

    PowerManager();
    explicit PowerManager(Workers workers, std::chrono::milliseconds timeout = defaultTimeout());
    ~PowerManager() override;

    // Test seam: the timeout of power managers made from now on.
    static void setDefaultTimeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds defaultTimeout();
    // The worker link of power managers made by the default constructor.
    static void setDefaultWorkers(std::function<Workers()> maker);

    void closeClient(int clientID) override;
    void registerCallBack(IPowerManagerCallBack* callback) override;
    void registerNotify(_tagPowerManagerNotify record) override;
    void unregisterCallBack(int clientID) override;
    void unregisterNotify(int clientID) override;
    // The main thread's wait: returns once the power status is released; after a forced power-off
    // only once the power-off's own lines are written (bounded), so the shut-down's lines follow them.
    void inProcessing() override;
    void powerOff() override;
    void willPowerOff() override;
    void powerOn() {}

    // The worker services' replies.
    void getClientIDCallBack(int id); // streaming
    void setClientID(int id);         // recording
    void setPlayerClientID(int id);   // media player
    void powerOffCallBack();
    void powerOffRecordingCallBack();
    void powerOffMediaPlayerCallBack();

    bool isForcedOff();

private:
    // What the power manager holds of one worker service.
    struct WorkerState {
        int clientId = 0;              // the id the worker gave; 0 while none is known
        bool acknowledged = false;     // its power-off acknowledgement came
        bool waiting = false;          // its power-off request waits for a client id
        bool registered = false;       // a registration was sent
        unsigned registeredAt = 0;     // the worker's connection count when it was sent
        bool awaitsConnection = false; // lost at the power-off: registered with once connected again
        unsigned lostAt = 0;           // the connection count when it was found lost
    };

    bool hasWorker(Worker w) const;
    unsigned connectionsOf(Worker w) const;
    // Under mStateLock: the worker was connected again since the registration.
    bool restartedLocked(const WorkerState& state, unsigned connections) const;
    // Sends a registration to the worker, noting when it was made.
    void registerWith(Worker w, bool again);
    // Registers with every worker not yet registered with, or restarted since.
    void registerAtWorkers();
    // Registers with the workers that a waiting power-off found lost and that are connected again.
    void lookForReconnections();
    void clientIdCame(Worker w, int id);
    void acknowledged(Worker w);
    void sendPowerOff(Worker w, int clientId);

    void tryPowerOff();
    void forcePowerOff();
    void startPowerOffTimer();
    void timeoutPowerOff(bool expired);

    Workers mWorkers;
    std::chrono::milliseconds mTimeout;
    ClientNotify mClients;

    std::mutex mStateLock; // the workers' states: worker replies, requests and the timer thread
    WorkerState mWorker[3];

    std::mutex mForcedLock;
    bool mForcedOff = false;

    // The panels told of the power-off: a panel that registers after the telling is told itself.
    std::mutex mNoticeLock;
    bool mPowerOffNoticed = false;

    // The power-off timer: one waiting thread per start; a start or a forced power-off cancels the
    // pending wait, whose handler then runs at once.
    std::mutex mTimerLock;
    std::condition_variable mTimerWake;
    unsigned mTimerGeneration = 0;
    bool mTimerPending = false;
    bool mStopping = false;
    unsigned mTimerActive = 0; // timer threads that have not ended yet
    std::vector<std::thread> mTimerThreads;
    void joinEndedTimerThreads();
};
