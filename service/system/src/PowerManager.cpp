#include <svcsystem/PowerManager.h>

#include <cmnfw/ILogManager.h>
#include <svchardware/UtilityDeviceController.h>
#include <svcsystem/PowerStatus.h>

#include <algorithm>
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

// What the lines of each worker say: its name, its request and the callback that gives its id.
struct WorkerNames {
    const char* service;
    const char* request;
    const char* idCallback;
};
const WorkerNames kNames[3] = {{"streaming service", "powerOff", "getClientIDCallBack"},
                               {"recording service", "powerOffRecording", "setClientID"},
                               {"media service", "powerOffMediaPlayer", "setPlayerClientID"}};

const WorkerNames& names(PowerManager::Worker w) {
    return kNames[static_cast<int>(w)];
}

const PowerManager::Worker kAll[3] = {PowerManager::Worker::Streaming, PowerManager::Worker::Recording,
                                      PowerManager::Worker::MediaPlayer};
} // namespace

constexpr std::chrono::milliseconds PowerManager::kPowerOffTimeout;
constexpr std::chrono::milliseconds PowerManager::kTimerLinesBound;
constexpr std::chrono::milliseconds PowerManager::kReconnectLook;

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
    // Once, at the first panel, and again for a worker restarted since: every registration costs the
    // worker a new connection to this endpoint, and its id is needed before any power-off.
    registerAtWorkers();
}

void PowerManager::registerNotify(_tagPowerManagerNotify record) {
    if (!record.notify)
        return;
    // A panel that comes while a power-off is under way was not among those told: it is told now, and
    // only once (the power-off tells the panels it finds under the same lock).
    bool tell = false;
    {
        std::lock_guard<std::mutex> lock(mNoticeLock);
        mClients.registerNotifyClient(record.clientID, record.notify);
        tell = mPowerOffNoticed;
    }
    if (tell) {
        note("registerNotify during the power-off: told at once");
        static_cast<IPowerManagerNotify*>(record.notify)->powerOff();
    }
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
    // A forced power-off holds its lock until its line is written; a release by a termination signal
    // finds it free and nothing forced.
    bool forced = false;
    {
        std::lock_guard<std::mutex> lock(mForcedLock);
        forced = mForcedOff;
    }
    if (forced) {
        std::unique_lock<std::mutex> lock(mTimerLock);
        if (!mTimerWake.wait_for(lock, kTimerLinesBound, [this] { return mTimerActive == 0; }))
            LOG_EVENT(LOG_INFO, kModule, kCode, "the power-off timer thread did not end within %lld ms",
                      static_cast<long long>(kTimerLinesBound.count()));
    }
    joinEndedTimerThreads();
}

// The process ends after the main thread's wait without destroying the manager: timer threads that
// have ended are joined here, so none is left behind unjoined.
void PowerManager::joinEndedTimerThreads() {
    std::vector<std::thread> ended;
    {
        std::lock_guard<std::mutex> lock(mTimerLock);
        if (mTimerActive != 0)
            return;
        ended.swap(mTimerThreads);
    }
    // Each thread counts itself out under the lock and then only wakes the waiters: the joins are short.
    for (std::thread& t : ended)
        if (t.joinable())
            t.join();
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
    // Each worker refuses a client id it did not give (a restarted one knows none of the old ones):
    // a worker whose id is not known is registered with, and its request goes when the id comes.
    // A worker whose connection is found lost was stopped or restarted: its id is gone with the old
    // process, and a registration can go only once it is connected again.
    for (Worker w : kAll) {
        if (!hasWorker(w))
            continue;
        // Counted before the look: the look may find the connection lost, and it is made again at once.
        const unsigned connections = connectionsOf(w);
        const bool up = !mWorkers.connected || mWorkers.connected(w);
        int id = 0;
        bool registerNow = false;
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(mStateLock);
            WorkerState& state = mWorker[static_cast<int>(w)];
            if (!up && connections > 0) {
                state.clientId = 0;
                state.awaitsConnection = true;
                state.lostAt = connections;
            } else if (restartedLocked(state, connections)) {
                state.clientId = 0;
                registerNow = again = true;
            } else if (!state.registered) {
                registerNow = true;
            }
            id = state.clientId;
            state.waiting = id == 0;
        }
        if (id != 0) {
            sendPowerOff(w, id);
            continue;
        }
        LOG_EVENT(LOG_INFO, kModule, kCode, "%s waits for the %s's client id", names(w).request,
                  names(w).service);
        if (!up && connections > 0)
            LOG_EVENT(LOG_INFO, kModule, kCode, "the %s is not connected: registering once it is back",
                      names(w).service);
        if (registerNow)
            registerWith(w, again);
    }
    std::vector<std::pair<int, void*>> told;
    {
        std::lock_guard<std::mutex> lock(mNoticeLock);
        mPowerOffNoticed = true;
        told = mClients.getNotifyClients();
    }
    for (auto& client : told)
        static_cast<IPowerManagerNotify*>(client.second)->powerOff();
    startPowerOffTimer();
}

// ---- workers ----

bool PowerManager::hasWorker(Worker w) const {
    switch (w) {
    case Worker::Streaming:
        return static_cast<bool>(mWorkers.streamingPowerOff);
    case Worker::Recording:
        return static_cast<bool>(mWorkers.recordingPowerOff);
    case Worker::MediaPlayer:
        return static_cast<bool>(mWorkers.mediaPlayerPowerOff);
    }
    return false;
}

unsigned PowerManager::connectionsOf(Worker w) const {
    return mWorkers.connections ? mWorkers.connections(w) : 0u;
}

bool PowerManager::restartedLocked(const WorkerState& state, unsigned connections) const {
    // A registration sent before the first connection travels over that connection.
    return state.registered && connections > std::max(state.registeredAt, 1u);
}

void PowerManager::registerWith(Worker w, bool again) {
    if (!mWorkers.registerWith)
        return;
    const unsigned connections = connectionsOf(w);
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        WorkerState& state = mWorker[static_cast<int>(w)];
        state.registered = true;
        state.registeredAt = connections;
    }
    if (again)
        LOG_EVENT(LOG_INFO, kModule, kCode, "the %s was restarted: registering again", names(w).service);
    if (!mWorkers.registerWith(this, w)) {
        std::lock_guard<std::mutex> lock(mStateLock);
        mWorker[static_cast<int>(w)].registered = false;
    }
}

void PowerManager::registerAtWorkers() {
    for (Worker w : kAll) {
        if (!hasWorker(w))
            continue;
        // A lost connection is noticed here and made again in the background; the registration that
        // follows it goes at the next panel or at the power-off.
        if (mWorkers.connected)
            mWorkers.connected(w);
        const unsigned connections = connectionsOf(w);
        bool registerNow = false;
        bool again = false;
        {
            std::lock_guard<std::mutex> lock(mStateLock);
            WorkerState& state = mWorker[static_cast<int>(w)];
            if (restartedLocked(state, connections)) {
                state.clientId = 0; // the old process's id means nothing to the new one
                registerNow = again = true;
            } else {
                registerNow = !state.registered;
            }
        }
        if (registerNow)
            registerWith(w, again);
    }
}

void PowerManager::lookForReconnections() {
    for (Worker w : kAll) {
        const unsigned connections = connectionsOf(w);
        {
            std::lock_guard<std::mutex> lock(mStateLock);
            WorkerState& state = mWorker[static_cast<int>(w)];
            if (!state.awaitsConnection || connections <= state.lostAt)
                continue;
            state.awaitsConnection = false;
        }
        auto task = [this, w] { registerWith(w, true); };
        if (mWorkers.post)
            mWorkers.post(task);
        else
            task();
    }
}

void PowerManager::clientIdCame(Worker w, int id) {
    bool send = false;
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        WorkerState& state = mWorker[static_cast<int>(w)];
        // Workers count their ids from 1: anything else names no registration. While a lost worker is
        // not connected again, no registration of ours can be answered: a late reply of the old
        // process is not taken.
        if (id > 0 && !state.awaitsConnection) {
            state.clientId = id;
            send = state.waiting;
            state.waiting = false;
        }
    }
    LOG_EVENT(LOG_INFO, kModule, kCode, "%s %d", names(w).idCallback, id);
    if (send)
        sendPowerOff(w, id);
}

void PowerManager::sendPowerOff(Worker w, int clientId) {
    LOG_EVENT(LOG_INFO, kModule, kCode, "%s(%d) sent", names(w).request, clientId);
    switch (w) {
    case Worker::Streaming:
        if (mWorkers.streamingPowerOff)
            mWorkers.streamingPowerOff(clientId);
        break;
    case Worker::Recording:
        if (mWorkers.recordingPowerOff)
            mWorkers.recordingPowerOff(clientId);
        break;
    case Worker::MediaPlayer:
        if (mWorkers.mediaPlayerPowerOff)
            mWorkers.mediaPlayerPowerOff(clientId);
        break;
    }
}

void PowerManager::acknowledged(Worker w) {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        mWorker[static_cast<int>(w)].acknowledged = true;
    }
    static const char* const kAcks[3] = {"powerOffCallBack", "powerOffRecordingCallBack",
                                         "powerOffMediaPlayerCallBack"};
    note(kAcks[static_cast<int>(w)]);
    tryPowerOff();
}

void PowerManager::getClientIDCallBack(int id) {
    clientIdCame(Worker::Streaming, id);
}

void PowerManager::setClientID(int id) {
    clientIdCame(Worker::Recording, id);
}

void PowerManager::setPlayerClientID(int id) {
    clientIdCame(Worker::MediaPlayer, id);
}

void PowerManager::powerOffCallBack() {
    acknowledged(Worker::Streaming);
}

void PowerManager::powerOffRecordingCallBack() {
    acknowledged(Worker::Recording);
}

void PowerManager::powerOffMediaPlayerCallBack() {
    acknowledged(Worker::MediaPlayer);
}

// ---- the end of the run ----

void PowerManager::tryPowerOff() {
    {
        std::lock_guard<std::mutex> lock(mStateLock);
        for (const WorkerState& state : mWorker)
            if (!state.acknowledged)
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
            // In slices: a worker lost at the power-off is registered with as soon as it is back.
            std::unique_lock<std::mutex> wait(mTimerLock);
            const auto ends = [&] { return mTimerGeneration != generation || mStopping; };
            while (!ends() && std::chrono::steady_clock::now() < deadline) {
                const auto slice = std::min(deadline, std::chrono::steady_clock::now() + kReconnectLook);
                if (mTimerWake.wait_until(wait, slice, ends))
                    break;
                wait.unlock();
                lookForReconnections();
                wait.lock();
            }
            cancelled = mTimerGeneration != generation;
            expired = !cancelled && !mStopping;
            if (expired)
                mTimerPending = false;
        }
        // A wait cancelled by the forced power-off is told so once that has written its line (it
        // holds its lock until then), so the lines come in the order of the events.
        if (cancelled) {
            std::lock_guard<std::mutex> written(mForcedLock);
        }
        // A wait still pending when the manager goes away runs no handler; a cancelled one always does.
        if (expired || cancelled)
            timeoutPowerOff(expired);
        note("runTimeoutOff thread end", kTimerCode);
        {
            std::lock_guard<std::mutex> ended(mTimerLock);
            --mTimerActive;
        }
        mTimerWake.notify_all();
    });
    ++mTimerActive; // the thread counts itself out under this lock, so only after this
}

void PowerManager::timeoutPowerOff(bool expired) {
    note(expired ? "timeoutPowerOff expired, exec FORCE OFF" : "timeoutPowerOff canceled");
    forcePowerOff();
}
