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

    // The worker services' power-off requests: sent with the client id each worker gave back. A worker
    // whose proxy does not exist has no request; its acknowledgement then never comes.
    struct Workers {
        std::function<void(int clientId)> streamingPowerOff;
        std::function<void(int clientId)> recordingPowerOff;
        std::function<void(int clientId)> mediaPlayerPowerOff;
        // Registers this object as the callback of each worker that exists.
        std::function<void(PowerManager*)> registerWithWorkers;
    };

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
    void tryPowerOff();
    void forcePowerOff();
    void startPowerOffTimer();
    void timeoutPowerOff(bool expired);

    Workers mWorkers;
    std::chrono::milliseconds mTimeout;
    ClientNotify mClients;

    std::mutex mStateLock; // client ids and acknowledgement flags: worker replies and requests
    int mStreamingClientId = 0;
    int mRecordingClientId = 0;
    int mPlayerClientId = 0;
    bool mStreamingDone = false;
    bool mRecordingDone = false;
    bool mPlayerDone = false;

    std::mutex mForcedLock;
    bool mForcedOff = false;

    // The power-off timer: one waiting thread per start; a start or a forced power-off cancels the
    // pending wait, whose handler then runs at once.
    std::mutex mTimerLock;
    std::condition_variable mTimerWake;
    unsigned mTimerGeneration = 0;
    bool mTimerPending = false;
    bool mStopping = false;
    std::vector<std::thread> mTimerThreads;
};
