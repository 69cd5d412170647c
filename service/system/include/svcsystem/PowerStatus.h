// The gate on which the back-end's main thread waits for the end of the run: released once, by the
// power-off sequence or by a termination signal. It also holds the power manager and the file manager
// that the power-off sequence reaches.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

class PowerStatus {
public:
    // Made on first use; null when it cannot be made.
    static PowerStatus* getInstance();
    // Destroys the singleton (tests; the back-end keeps it until the process ends).
    static void clearup();

    void registerPowerManager(void* manager);
    void* getPowerManagerInstance();
    // The file manager controller, whose jobs the power-off stops (it registers itself when made).
    void registerFileManager(void* manager);
    // Forgets the file manager if it is this one (it goes away).
    void unregisterFileManager(void* manager);
    void* getFileManagerInstance();
    // How the power-off stops the registered file manager's jobs (its clearAllResources).
    void setFileManagerClearer(std::function<void(void*)> clearer);
    // Stops the registered file manager's jobs; false when none is registered.
    bool clearFileManager();

    // Waits while alive; returns at once once released.
    void inProcessing();
    // Releases the waiter. Never blocks for long; safe from any thread, also more than once.
    void exitProcess();
    bool isAlive();
    // A press of the power button: the power manager warns every panel.
    void recievePowerOffSignal();

private:
    PowerStatus() = default;

    std::mutex mLock;
    std::condition_variable mWake;
    bool mAlive = true;
    void* mPowerManager = nullptr;
    void* mFileManager = nullptr;
    std::function<void(void*)> mClearer;
};
