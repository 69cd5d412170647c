#include <svcsystem/PowerStatus.h>

#include <svcsystem/PowerManager.h>

#include <new>

namespace {
std::mutex gInstanceLock;
PowerStatus* gInstance = nullptr;
} // namespace

PowerStatus* PowerStatus::getInstance() {
    std::lock_guard<std::mutex> lock(gInstanceLock);
    if (!gInstance)
        gInstance = new (std::nothrow) PowerStatus;
    return gInstance;
}

void PowerStatus::clearup() {
    std::lock_guard<std::mutex> lock(gInstanceLock);
    delete gInstance;
    gInstance = nullptr;
}

void PowerStatus::registerPowerManager(void* manager) {
    std::lock_guard<std::mutex> lock(mLock);
    mPowerManager = manager;
}

void* PowerStatus::getPowerManagerInstance() {
    std::lock_guard<std::mutex> lock(mLock);
    return mPowerManager;
}

void PowerStatus::registerFileManager(void* manager) {
    std::lock_guard<std::mutex> lock(mLock);
    mFileManager = manager;
}

void PowerStatus::unregisterFileManager(void* manager) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mFileManager == manager)
        mFileManager = nullptr;
}

void* PowerStatus::getFileManagerInstance() {
    std::lock_guard<std::mutex> lock(mLock);
    return mFileManager;
}

void PowerStatus::setFileManagerClearer(std::function<void(void*)> clearer) {
    std::lock_guard<std::mutex> lock(mLock);
    mClearer = std::move(clearer);
}

bool PowerStatus::clearFileManager() {
    void* manager = nullptr;
    std::function<void(void*)> clearer;
    {
        std::lock_guard<std::mutex> lock(mLock);
        manager = mFileManager;
        clearer = mClearer;
    }
    if (!manager)
        return false;
    if (clearer)
        clearer(manager);
    return true;
}

void PowerStatus::inProcessing() {
    std::unique_lock<std::mutex> lock(mLock);
    mWake.wait(lock, [this] { return !mAlive; });
}

void PowerStatus::exitProcess() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mAlive = false;
    }
    mWake.notify_all();
}

bool PowerStatus::isAlive() {
    std::lock_guard<std::mutex> lock(mLock);
    return mAlive;
}

void PowerStatus::recievePowerOffSignal() {
    if (auto* manager = static_cast<PowerManager*>(getPowerManagerInstance()))
        manager->willPowerOff();
}
