// The thread that watches the power button for the whole run: each press warns every panel.
#pragma once

#include <cmnfw/BaseThread.h>

#include <atomic>

class SystemUtility;

// Handed to the power-button wait: forwards one press to the power status.
int powerOffCallBack();

class PowerThread : public BaseThread {
public:
    static PowerThread* getInstance();
    static void clearup();

    // Starts the thread and sets the running flag: true.
    bool startThread();
    // Clears the running flag and lets the thread go (the button wait ends only with its channel).
    bool stopThread();
    bool isRunning() const { return mRunning.load(); }

    unsigned int ThreadMain() override;

private:
    PowerThread();
    ~PowerThread() override = default;

    std::atomic<bool> mRunning{false};
    SystemUtility* mSystemUtility = nullptr;
};
