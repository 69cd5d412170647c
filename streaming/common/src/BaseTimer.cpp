/*
 * Calls registered callbacks from a thread of each instance, on a half-second tick measured with
 * Clock. The thread waits in delay for the next tick, advances the records by 500 ms, copies those
 * that are due and calls them without holding the list lock. The timer list and the time base are
 * static, so instances share them: constructing one restarts the time base, destroying one empties
 * the list. Where two locks are held, mCallMutex is taken before mTimerListMutex.
 */
#include <streaming_common/BaseTimer.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>

#include <vector>

namespace {
const char kModule[] = "StreamingController";
constexpr long long kTickMicros = 500000;
// The pause between two looks at the clock while a tick is due.
constexpr std::chrono::milliseconds kPoll(100);
} // namespace

std::list<BaseTimer::TimerRecord> BaseTimer::mTimerList;
std::mutex BaseTimer::mTimerListMutex;
std::chrono::steady_clock::time_point BaseTimer::mTimePre;
long long BaseTimer::muiTimeDiff = 0;
std::atomic<long> BaseTimer::mTickCount{0};

BaseTimer::BaseTimer() {
    {
        std::lock_guard<std::mutex> lock(mTimerListMutex);
        mTimePre = Clock::get().now();
        muiTimeDiff = 0;
    }
    mThread = std::thread(&BaseTimer::timerFunction, this);
}

// The flag changes under mStopMutex, so delay cannot miss it between its test and its sleep. The
// join waits for a callback under way, so a callback must not destroy its own timer object.
BaseTimer::~BaseTimer() {
    {
        std::lock_guard<std::mutex> lock(mStopMutex);
        mgStop = true;
    }
    mStopCondition.notify_all();
    if (mThread.joinable())
        mThread.join();
    std::lock_guard<std::mutex> lock(mTimerListMutex);
    mTimerList.clear();
}

// Ticks run on regardless of registrations, so the first call can come up to one tick early: a
// period of 1000 registered just before a tick fires after little more than 500 ms.
int BaseTimer::timerRegist(unsigned int periodMs, TimerCallback callback, void* data, unsigned int& id) {
    std::lock_guard<std::mutex> lock(mTimerListMutex);
    id = timerIDCreate();
    mTimerList.push_back({id, periodMs, 0, callback, data});
    return 0;
}

int BaseTimer::timerRelease(unsigned int& id) {
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mTimerListMutex);
        for (auto it = mTimerList.begin(); it != mTimerList.end(); ++it) {
            if (it->id == id) {
                mTimerList.erase(it);
                found = true;
                break;
            }
        }
    }
    // The list lock is given back by now: the timer thread takes it while holding mCallMutex, so
    // nesting them the other way round could deadlock. A callback must not release a registered
    // timer of its own instance, since it would wait for itself.
    if (found) {
        // Returns only once no callback of the released timer runs on this instance's thread.
        std::lock_guard<std::mutex> calling(mCallMutex);
        id = 0;
        return 0;
    }
    LOG_EVENT(6, kModule, 320, "int BaseTimer::%s, bHaveTimer is NULL, line = %d\n", "timerRelease", 75);
    id = 0;
    return 0;
}

void BaseTimer::setLastTimerIdForTest(unsigned int id) {
    std::lock_guard<std::mutex> lock(mTimerListMutex);
    mLastId = id;
}

// Under mTimerListMutex.
unsigned int BaseTimer::timerIDCreate() {
    // With the list empty the numbers start over, so an id can return soon after its release;
    // timerFunction therefore matches the data pointer too.
    if (mTimerList.empty()) {
        mLastId = kFirstId;
        return mLastId;
    }
    unsigned int candidate = mLastId;
    while (true) {
        candidate = candidate >= kLastId ? kFirstId : candidate + 1;
        bool used = false;
        for (const auto& record : mTimerList)
            if (record.id == candidate) {
                used = true;
                break;
            }
        if (!used)
            break;
    }
    mLastId = candidate;
    return candidate;
}

bool BaseTimer::delay() {
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mTimerListMutex);
            const auto now = Clock::get().now();
            if (now < mTimePre) {
                // A clock that went back counts nothing.
                mTimePre = now;
            } else {
                const long long elapsed =
                    std::chrono::duration_cast<std::chrono::microseconds>(now - mTimePre).count();
                const long long target = kTickMicros - muiTimeDiff;
                if (elapsed >= target) {
                    mTimePre = now;
                    // The overshoot shortens the next tick: one noticed after 560000 carries
                    // 60000, so the next is due after 440000. Whole missed ticks are dropped:
                    // 1200000 gives one tick and carries 200000.
                    muiTimeDiff = (elapsed - target) % kTickMicros;
                    return true;
                }
            }
        }
        std::unique_lock<std::mutex> lock(mStopMutex);
        if (mStopCondition.wait_for(lock, kPoll, [this] { return mgStop; }))
            return false;
    }
}

void BaseTimer::timerFunction() {
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mStopMutex);
            if (mgStop)
                return;
        }
        if (!delay())
            return;
        std::vector<TimerRecord> due;
        {
            std::lock_guard<std::mutex> lock(mTimerListMutex);
            for (auto& record : mTimerList) {
                record.elapsed += 500;
                // Only an exact hit fires, so a period must be a non-zero multiple of 500: 1500 is
                // hit on the third tick, 700 is passed between 500 and 1000.
                if (record.elapsed == static_cast<int>(record.period)) {
                    due.push_back(record);
                    record.elapsed = 0;
                } else if (record.elapsed > static_cast<int>(record.period)) {
                    // Never due; held above the period so the count cannot overflow.
                    record.elapsed = static_cast<int>(record.period) + 1;
                }
            }
        }
        {
            // A timer released meanwhile is not called: its owner may be going (timerRelease waits
            // for a callback under way).
            std::lock_guard<std::mutex> calling(mCallMutex);
            for (const auto& call : due) {
                bool registered = false;
                {
                    std::lock_guard<std::mutex> lock(mTimerListMutex);
                    for (const auto& record : mTimerList)
                        registered = registered || (record.id == call.id && record.data == call.data);
                }
                if (registered && call.callback)
                    call.callback(call.data);
            }
        }
        // Counted after the callbacks, so whoever sees the new count knows that this tick's calls
        // have returned.
        mTickCount.fetch_add(1);
    }
}
