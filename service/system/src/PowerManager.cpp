#include <svcsystem/PowerManager.h>

#include <cmnfw/ILogManager.h>
#include <svchardware/UtilityDeviceController.h>
#include <svcsystem/PowerStatus.h>

#include <atomic>
#include <syslog.h>

namespace {
const char kModule[] = "[PowerManager]";
constexpr int kCode = 700;
constexpr int kTimerCode = 770;

std::atomic<long long> gDefaultTimeoutMs{PowerManager::kPowerOffTimeout.count()};
std::mutex gWorkersLock;
std::function<PowerManager::Workers()> gWorkersMaker;

PowerManager::Workers defaultWorkers() {
    std::lock_guard<std::mutex> lock(gWorkersLock);
    return gWorkersMaker ? gWorkersMaker() : PowerManager::Workers{};
}

void note(const char* text, int code = kCode) {
    LOG_EVENT(LOG_INFO, kModule, code, "%s", text);
}
} // namespace

constexpr std::chrono::milliseconds PowerManager::kPowerOffTimeout;

PowerManager::PowerManager() : PowerManager(defaultWorkers(), defaultTimeout()) {}

PowerManager::PowerManager(Workers workers, std::chrono::milliseconds timeout)
    : mWorkers(std::move(workers)), mTimeout(timeout) {
    if (PowerStatus* status = PowerStatus::getInstance())
        status->registerPowerManager(this);
}

PowerManager::~PowerManager() {
    {
        std::lock_guard<std::mutex> lock(mTimerLock);
        mStopping = true;
    }
    mTimerWake.notify_all();
    for (std::thread& t : mTimerThreads)
        if (t.joinable())
            t.join();
    if (PowerStatus* status = PowerStatus::getInstance())
        if (status->getPowerManagerInstance() == this)
            status->registerPowerManager(nullptr);
}

void PowerManager::setDefaultTimeout(std::chrono::milliseconds timeout) {
    gDefaultTimeoutMs = timeout.count();
}

std::chrono::milliseconds PowerManager::defaultTimeout() {
    return std::chrono::milliseconds(gDefaultTimeoutMs.load());
}

void PowerManager::setDefaultWorkers(std::function<Workers()> maker) {
    std::lock_guard<std::mutex> lock(gWorkersLock);
    gWorkersMaker = std::move(maker);
}

// ---- panels ----

void PowerManager::registerCallBack(IPowerManagerCallBack* callback) {
    if (callback)
        callback->getClientID(mClients.registerClient(callback));
    // Each panel registration registers again with every worker that exists; the last reply's id
    // is the one the power-off uses.
    if (mWorkers.registerWithWorkers)
        mWorkers.registerWithWorkers(this);
}

void PowerManager::registerNotify(_tagPowerManagerNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void PowerManager::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void PowerManager::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

void PowerManager::closeClient(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mClients.unregisterClient(clientID);
    note("closeClient");
    tryPowerOff();
}

void PowerManager::inProcessing() {
    if (PowerStatus* status = PowerStatus::getInstance())
        status->inProcessing();
}

void PowerManager::willPowerOff() {
    for (auto& client : mClients.getNotifyClients())
        static_cast<IPowerManagerNotify*>(client.second)->willPowerOffNotify();
}

void PowerManager::powerOff() {
    PowerStatus* status = PowerStatus::getInstance();
    if (status && status->getFileManagerInstance()) {
        LOG_EVENT(LOG_INFO, "power off", 110, "%s", "clear FileManager");
        status->clearFileManager();
    }
    if (IUtilityDeviceController* utility = IUtilityDeviceController::getInstance())
        utility->setSystemAudioStatus(false);
    int streaming, recording, player;
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        streaming = mStreamingClientId;
        recording = mRecordingClientId;
        player = mPlayerClientId;
    }
    if (mWorkers.streamingPowerOff)
        mWorkers.streamingPowerOff(streaming);
    if (mWorkers.recordingPowerOff)
        mWorkers.recordingPowerOff(recording);
    if (mWorkers.mediaPlayerPowerOff)
        mWorkers.mediaPlayerPowerOff(player);
    for (auto& client : mClients.getNotifyClients())
        static_cast<IPowerManagerNotify*>(client.second)->powerOff();
    startPowerOffTimer();
}

// ---- workers ----

void PowerManager::getClientIDCallBack(int id) {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mStreamingClientId = id;
    }
    note("getClientIDCallBack");
}

void PowerManager::setClientID(int id) {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mRecordingClientId = id;
    }
    note("setClientID");
}

void PowerManager::setPlayerClientID(int id) {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mPlayerClientId = id;
    }
    note("setPlayerClientID");
}

void PowerManager::powerOffCallBack() {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mStreamingDone = true;
    }
    note("powerOffCallBack");
    tryPowerOff();
}

void PowerManager::powerOffRecordingCallBack() {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mRecordingDone = true;
    }
    note("powerOffRecordingCallBack");
    tryPowerOff();
}

void PowerManager::powerOffMediaPlayerCallBack() {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mPlayerDone = true;
    }
    note("powerOffMediaPlayerCallBack");
    tryPowerOff();
}

// ---- the end of the run ----

void PowerManager::tryPowerOff() {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        if (!(mStreamingDone && mRecordingDone && mPlayerDone))
            return;
    }
    if (!mClients.getClients().empty())
        return;
    note("tryPowerOff going OK");
    forcePowerOff();
}

bool PowerManager::isForcedOff() {
    std::lock_guard<std::mutex> lock(mForcedLock);
    return mForcedOff;
}

void PowerManager::forcePowerOff() {
    std::lock_guard<std::mutex> lock(mForcedLock);
    if (mForcedOff)
        return;
    try {
        {
            std::lock_guard<std::mutex> timer(mTimerLock);
            if (mTimerPending) {
                ++mTimerGeneration;
                mTimerPending = false;
            }
        }
        mTimerWake.notify_all();
        if (PowerStatus* status = PowerStatus::getInstance())
            status->exitProcess();
        mForcedOff = true;
        note("forcePowerOff exitProcess done");
    } catch (...) {
    }
}

void PowerManager::startPowerOffTimer() {
    note("startPowerOffTimer run");
    std::lock_guard<std::mutex> lock(mTimerLock);
    if (mStopping)
        return;
    // A pending wait is cancelled: its handler runs at once.
    if (mTimerPending)
        ++mTimerGeneration;
    const unsigned generation = ++mTimerGeneration;
    mTimerPending = true;
    const auto deadline = std::chrono::steady_clock::now() + mTimeout;
    mTimerWake.notify_all();
    mTimerThreads.emplace_back([this, generation, deadline] {
        note("runTimeoutOff thread begin", kTimerCode);
        bool expired = false;
        bool cancelled = false;
        {
            std::unique_lock<std::mutex> wait(mTimerLock);
            mTimerWake.wait_until(wait, deadline,
                                  [&] { return mTimerGeneration != generation || mStopping; });
            cancelled = mTimerGeneration != generation;
            expired = !cancelled && !mStopping;
            if (expired)
                mTimerPending = false;
        }
        // A wait still pending when the manager goes away runs no handler; a cancelled one always does.
        if (expired || cancelled)
            timeoutPowerOff(expired);
        note("runTimeoutOff thread end", kTimerCode);
    });
}

void PowerManager::timeoutPowerOff(bool expired) {
    note(expired ? "timeoutPowerOff expired, exec FORCE OFF" : "timeoutPowerOff canceled");
    forcePowerOff();
}
