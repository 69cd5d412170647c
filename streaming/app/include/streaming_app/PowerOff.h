// The power-off latch of the streaming process: the main thread sleeps in waitPowerOff until a
// back-end's power-off request (on the endpoint's worker thread) releases it.
#pragma once

#include <condition_variable>
#include <mutex>

class PowerOff {
public:
    static PowerOff* getInstance();
    static void cleanUp();
    virtual ~PowerOff() = default;
    PowerOff(const PowerOff&) = delete;
    PowerOff& operator=(const PowerOff&) = delete;

    void toPowerOff();
    // Blocks until the latch is set (at once when it is set already), then deletes LastData.sav; 1.
    int waitPowerOff();

private:
    PowerOff() = default;
    std::mutex mMutex;
    std::condition_variable mCondition;
    bool mbPowerOff = false;
    static PowerOff* mpPowerOff;
    static std::mutex mInstanceMutex;
};

// Ordered start-up and shut-down of the process's singletons.
class SystemManager {
public:
    virtual ~SystemManager() = default;
    long systemInitialize();
    long waitPowerOff();
    long systemUnInitialize();
};

// Deletes the last-state file; true when a file was deleted.
bool deleteLastData();
