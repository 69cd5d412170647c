/*
 * Hands out one shared tracker front end through both interfaces, and starts, feeds and stops the
 * thread behind it. Parameters and callbacks are stored first and copied into a new PtzTracker by
 * initSetOffThread, so setInitParam has to come before it, while the other parameter set already
 * has defaults. Later calls fetch the running tracker under mutex_ and use it after the lock is
 * released. lifecycleMutex_ keeps a start and a shutdown from overlapping, and without a thread
 * the forwarding calls return false.
 */
#include "PtzTrackerMain.h"

#include <j4sys.h>

#include <cstdio>

namespace PtzTracker {

namespace {
// Covers both the lookup and the creation, so two simultaneous createInstance calls cannot each
// make a tracker.
std::mutex s_factoryMutex;
// Weak, so the factory does not keep the tracker alive: once the last caller lets go it is
// destroyed, and the next createInstance starts again from the defaults.
std::weak_ptr<PtzTrackerMain> s_instance;
const char* const kVersion = "1.00";

// The line argument is a fixed tag chosen by the caller, not a source line number, so log output
// stays the same when code moves.
void logEntry(const char* method, int line, const char* text = "", int priority = 6) {
    j4sys_syslog(priority, "PtzTrackerMain::%s()[%d]: %s\n", method, line, text);
}
} // namespace

// Filled by position, so reordering the members of AutoTrackingInitParameter would silently move
// these values to other members.
const AutoTrackingInitParameter PtzTrackerMain::kDefaultInit = {320, 180, 511, 13,  13, 13,
                                                                25,  80,  25,  600, 30};

PtzTrackerThreadHolder::~PtzTrackerThreadHolder() {
    std::printf("PtzTrackerThreadHolder::%s()\n", "~PtzTrackerThreadHolder");
}

std::shared_ptr<PtzTrackerMain> PtzTrackerMain::instance(const char* interfaceName) {
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    j4sys_syslog(6, "%s::%s()\n", interfaceName, "createInstance");
    std::fflush(stdout);
    // lock() tests and takes the reference in one step; testing first and locking afterwards could
    // find the object gone in between.
    std::shared_ptr<PtzTrackerMain> existing = s_instance.lock();
    if (existing) {
        j4sys_syslog(6, "%s::%s() share the existing instance \n", interfaceName, "createInstance");
        std::fflush(stdout);
        return existing;
    }
    j4sys_syslog(6, "ATRACK 001:Revision=(%s)\n", kVersion);
    std::fflush(stdout);
    j4sys_syslog(6, "%s::%s() create a new instance \n", interfaceName, "createInstance");
    std::fflush(stdout);
    std::shared_ptr<PtzTrackerMain> made = std::make_shared<PtzTrackerMain>();
    s_instance = made;
    return made;
}

// Both factories return pointers that share one reference count, so holding either interface keeps
// the same object, and its thread, alive.
std::shared_ptr<IPtzTracker> IPtzTracker::createInstance() {
    return PtzTrackerMain::instance("IPtzTracker");
}
std::shared_ptr<IAutoTracking> IAutoTracking::createInstance() {
    return PtzTrackerMain::instance("IAutoTracking");
}
const char* IPtzTracker::getVersion() {
    return kVersion;
}
const char* IAutoTracking::getVersion() {
    return kVersion;
}

PtzTrackerMain::PtzTrackerMain() : initParameter_(kDefaultInit) {
    logEntry("PtzTrackerMain", 10);
    // The initialiser list already stored the values, but this call also sets isInitParameterSet_.
    // Without it initSetOffThread would refuse to start until a caller had supplied the
    // parameters.
    setInitParameter(kDefaultInit);
    j4sys_syslog(6, "PtzTrackerMain::%s():InterFaceVersion %d \n", "PtzTrackerMain", 1);
    j4sys_syslog(6, "PtzTrackerMain::%s():ATrackVersion    %s \n", "PtzTrackerMain", kVersion);
}

PtzTrackerMain::~PtzTrackerMain() {
    logEntry("~PtzTrackerMain", 20);
    std::shared_ptr<PtzTrackerThreadHolder> holder;
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Moving leaves the members empty, and the stop itself happens after the lock is released,
        // because a callback the join waits for may need mutex_.
        holder = std::move(holder_);
        thread = std::move(thread_);
        isThreadRunning_ = false;
        endNoThreadSpell("tracker released");
    }
    // An owner that let go without shutdown still gets its thread stopped and joined.
    stopThread(holder, thread);
}

// Stops the tracker, then joins its thread, and leaves both arguments null. With both already
// null, as in the destructor after an earlier shutdown, it does nothing.
void PtzTrackerMain::stopThread(std::shared_ptr<PtzTrackerThreadHolder>& holder,
                                std::unique_ptr<std::thread>& thread) {
    if (holder)
        holder->tracker()->shutdown();
    if (thread && thread->joinable()) {
        // The last holder may let go inside a callback, on the tracker thread itself: that thread has
        // left its cycle (shutdown above waited for it) and ends on its own.
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else
            thread->join();
    }
    // Must follow the join or detach: destroying a std::thread that is still joinable terminates
    // the process.
    thread.reset();
    holder.reset();
}

// The shared pointer is copied while mutex_ is held, so the tracker stays alive for the caller
// even if shutdown removes it right after the lock is released. A null result means there is no
// thread.
std::shared_ptr<PtzTracker> PtzTrackerMain::running(const char* method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!isThreadRunning_ || !holder_) {
        logEntry(method, 30, "thread is not exist");
        return nullptr;
    }
    return holder_->tracker();
}

std::shared_ptr<PtzTracker> PtzTrackerMain::runningPerFrame(const char* method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (isThreadRunning_ && holder_)
        return holder_->tracker();
    // The count is tested before it is incremented: of three calls in a row without a thread the
    // first sees 0 and logs, the others see 1 and 2 and stay quiet, and the count is left at 3.
    if (noThreadCalls_++ == 0) {
        // Only the pointer is kept, so method must outlive the spell; the callers pass string
        // literals.
        noThreadMethod_ = method;
        logEntry(method, 30, "thread is not exist");
    }
    return nullptr;
}

void PtzTrackerMain::endNoThreadSpell(const char* why) const {
    // No calls were counted, so there is no spell to report. After three calls and a start the
    // text below reads "thread set off after 3 calls without a thread".
    if (noThreadCalls_ == 0)
        return;
    char text[96];
    std::snprintf(text, sizeof text, "%s after %lu %s without a thread", why, noThreadCalls_,
                  noThreadCalls_ == 1 ? "call" : "calls");
    logEntry(noThreadMethod_, 31, text);
    noThreadCalls_ = 0;
    noThreadMethod_ = nullptr;
}

// Returns true when a thread is running at the end, whether new or already there, and false when a
// parameter set is missing. The lifecycle lock is held throughout, so two callers cannot both
// start a thread.
bool PtzTrackerMain::initSetOffThread() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    logEntry("initSetOffThread", 40);
    PtzTrackerInitParam initParam;
    AutoTrackingInitParameter initParameter;
    void (*frameCallback)(void*);
    void* userData;
    void (*statusCallback)(AutoTrackingStatus);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (isThreadRunning_)
            logEntry("initSetOffThread", 41, "thread is already exist");
        if (!isInitParamSet_) {
            logEntry("initSetOffThread", 42, "PtzTrackerInitParam does not set");
            return false;
        }
        if (!isInitParameterSet_) {
            logEntry("initSetOffThread", 43, "ATrackInitParam does not set");
            return false;
        }
        // Reached after the parameter checks, which cannot fail for a running thread: both flags
        // had to be set to start it, and nothing clears them.
        if (isThreadRunning_)
            return true;
        // Copied out so that the construction and the wait below run without mutex_. Holding it
        // would block the per-frame calls and any callback that asks for a result.
        initParam = initParam_;
        initParameter = initParameter_;
        frameCallback = frameCallback_;
        userData = frameUserData_;
        statusCallback = statusCallback_;
    }
    auto tracker = std::make_shared<PtzTracker>(initParam, initParameter);
    auto holder = std::make_shared<PtzTrackerThreadHolder>(tracker);
    // Installed before the thread exists, so no cycle runs without them. A null callback is
    // skipped and the tracker keeps its empty slot.
    if (frameCallback)
        tracker->setCallbackProcessFinished(frameCallback, userData);
    if (statusCallback)
        tracker->setCallbackProcessFinished(statusCallback);
    logEntry("initSetOffThread", 44, "set off thread");
    // The lambda holds its own reference to the holder, so the tracker outlives the members here
    // even when stopThread has to detach the thread.
    auto thread = std::make_unique<std::thread>([holder] { (*holder)(); });
    // A late start is only logged: the thread is kept, stored below and reported as started.
    if (!tracker->waitInitFinished())
        logEntry("initSetOffThread", 45, "thread did not start in time", 3);
    // Until this point other calls still find no thread, so per-frame calls made during the start
    // count towards the spell that is closed below.
    std::lock_guard<std::mutex> lock(mutex_);
    holder_ = holder;
    thread_ = std::move(thread);
    isThreadRunning_ = true;
    endNoThreadSpell("thread set off");
    return true;
}

// Returns false when there is no thread to stop. The stored parameters and callbacks remain, so
// initSetOffThread can start again without setting them anew.
bool PtzTrackerMain::shutdown() {
    std::lock_guard<std::mutex> lifecycle(lifecycleMutex_);
    std::shared_ptr<PtzTrackerThreadHolder> holder;
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!isThreadRunning_) {
            logEntry("shutdown", 50, "thread is not exist");
            return false;
        }
        holder = std::move(holder_);
        thread = std::move(thread_);
        // Cleared under the same lock as the moves, so from here new calls find no thread while
        // the old one is still being joined.
        isThreadRunning_ = false;
    }
    logEntry("shutdown", 51);
    // Stopped and joined outside the lock: the thread's callbacks may still call getResult.
    stopThread(holder, thread);
    return true;
}

// Takes effect at the next initSetOffThread; a running tracker keeps the copy it was built with.
void PtzTrackerMain::setInitParam(const PtzTrackerInitParam& param) {
    logEntry("setInitParam", 60);
    std::lock_guard<std::mutex> lock(mutex_);
    initParam_ = param;
    isInitParamSet_ = true;
}

// Function and user data are replaced together under the lock, so a start never copies a
// mismatched pair. As with the status callback below, a running tracker is not told, and null
// means none at the next start.
void PtzTrackerMain::setCallbackProcessFinished(void (*callback)(void*), void* userData) {
    logEntry("setCallbackProcessFinished", 61);
    std::lock_guard<std::mutex> lock(mutex_);
    frameCallback_ = callback;
    frameUserData_ = userData;
}

bool PtzTrackerMain::setCallbackProcessFinished(void (*callback)(AutoTrackingStatus)) {
    logEntry("setCallbackProcessFinished", 62);
    std::lock_guard<std::mutex> lock(mutex_);
    statusCallback_ = callback;
    return true;
}

bool PtzTrackerMain::setInitParameter(const AutoTrackingInitParameter& param) {
    logEntry("setInitParameter", 63);
    std::lock_guard<std::mutex> lock(mutex_);
    initParameter_ = param;
    isInitParameterSet_ = true;
    return true;
}

// Called for each frame, so it writes no entry line and uses the lookup that logs only once per
// spell.
bool PtzTrackerMain::sendInputDataReadyMessage(int bufferIndex, int area) {
    std::shared_ptr<PtzTracker> t = runningPerFrame("sendInputDataReadyMessage");
    if (!t)
        return false;
    t->sendInputDataReadyMessage(bufferIndex, area);
    return true;
}

bool PtzTrackerMain::getResult(PtzTrackerResult& result) const {
    std::shared_ptr<PtzTracker> t = runningPerFrame("getResult");
    if (!t)
        return false;
    t->getResult(result);
    return true;
}

// The per-frame counterpart of getInputId, with the id as a plain int. On false, id is left as it
// was.
bool PtzTrackerMain::getTrackedInput(int& id) const {
    std::shared_ptr<PtzTracker> t = runningPerFrame("getTrackedInput");
    if (!t)
        return false;
    AutoTrackingInputSource input;
    t->getInputId(input);
    id = static_cast<int>(input);
    return true;
}

// Expands to several statements with a declaration and returns, so it must be the whole body of a
// method. The call runs after running() has released mutex_, and when there is no thread it is not
// made, which leaves output arguments untouched.
#define FORWARD(method, line, call)                                                                          \
    logEntry(method, line);                                                                                  \
    std::shared_ptr<PtzTracker> t = running(method);                                                         \
    if (!t)                                                                                                  \
        return false;                                                                                        \
    call;                                                                                                    \
    return true;

// True means the point was handed to a running tracker, not that tracking has begun.
bool PtzTrackerMain::setStart(float x, float y) {
    FORWARD("setStart", 70, t->setTargetCenterPoint(x, y))
}
// The answer is in isInside; the return value only tells whether there was a tracker to ask.
bool PtzTrackerMain::checkStartPosition(bool& isInside, float x, float y) {
    FORWARD("checkStartPosition", 71, t->checkStartPosition(isInside, x, y))
}
bool PtzTrackerMain::setStop() {
    FORWARD("setStop", 72, t->setStop())
}
// A refused id is reported as a failure, not as done.
bool PtzTrackerMain::setInputId(AutoTrackingInputSource id) {
    logEntry("setInputId", 73);
    std::shared_ptr<PtzTracker> t = running("setInputId");
    return t && t->setInputId(static_cast<int>(id));
}
bool PtzTrackerMain::setTrackingMode(AutoTrackingMode mode) {
    FORWARD("setTrackingMode", 74, t->setTrackingMode(mode))
}
bool PtzTrackerMain::setSettingParameter(const AutoTrackingSettingParameter& p) {
    FORWARD("setSettingParameter", 75, t->setSettingParameter(p))
}
bool PtzTrackerMain::setRunParameter(const AutoTrackingRunParameter& p) {
    FORWARD("setRunParameter", 76, t->setRunParameter(p))
}
bool PtzTrackerMain::getInputId(AutoTrackingInputSource& id) const {
    FORWARD("getInputId", 77, t->getInputId(id))
}
bool PtzTrackerMain::getTrackingMode(AutoTrackingMode& mode) const {
    FORWARD("getTrackingMode", 78, t->getTrackingMode(mode))
}
// Asks the running tracker, not the values stored by setInitParameter, so it fails before a start
// and does not show a set made since then.
bool PtzTrackerMain::getInitParameter(AutoTrackingInitParameter& p) const {
    FORWARD("getInitParameter", 79, t->getInitParameter(p))
}
bool PtzTrackerMain::getSettingParameter(AutoTrackingSettingParameter& p) const {
    FORWARD("getSettingParameter", 80, t->getSettingParameter(p))
}
bool PtzTrackerMain::getRunParameter(AutoTrackingRunParameter& p) const {
    FORWARD("getRunParameter", 81, t->getRunParameter(p))
}
#undef FORWARD

} // namespace PtzTracker
