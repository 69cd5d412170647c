// The small periodic-callback service the rate control runs on: one process-wide list of timers,
// served by the timer thread of the current instance in ticks of 500 ms. A tick that came late carries
// its overshoot into the next, so the ticks average 500 ms. A timer is due when its elapsed time
// equals its period exactly, so periods must be whole multiples of 500 ms. Callbacks run on the timer
// thread, never under the list's lock; timerRelease returns only once the released timer's callback is
// not running on the instance's thread, so its owner may go right after. Time comes from <cmnfw/Clock.h>
// (tests move it by hand).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

class BaseTimer {
public:
    typedef void (*TimerCallback)(void*);

    BaseTimer();
    virtual ~BaseTimer();
    BaseTimer(const BaseTimer&) = delete;
    BaseTimer& operator=(const BaseTimer&) = delete;

    int timerRegist(unsigned int periodMs, TimerCallback callback, void* data, unsigned int& id);
    int timerRelease(unsigned int& id);

    // Ticks served since the process started (tests wait for it after moving the clock).
    static long getTickCount() { return mTickCount.load(); }
    // Test hook: the id the next search starts after.
    void setLastTimerIdForTest(unsigned int id);

    static constexpr unsigned int kFirstId = 1000;
    static constexpr unsigned int kLastId = 99999999;

private:
    struct TimerRecord {
        unsigned int id;
        unsigned int period;
        int elapsed;
        TimerCallback callback;
        void* data;
    };

    void timerFunction();
    // Waits one tick; false when the instance is being destroyed.
    bool delay();
    unsigned int timerIDCreate();

    static std::list<TimerRecord> mTimerList;
    static std::mutex mTimerListMutex;
    static std::chrono::steady_clock::time_point mTimePre;
    static long long muiTimeDiff; // microseconds
    static std::atomic<long> mTickCount;

    unsigned int mLastId = kFirstId;
    std::mutex mCallMutex; // held while this instance's thread runs callbacks
    std::mutex mStopMutex;
    std::condition_variable mStopCondition;
    bool mgStop = false;
    std::thread mThread;
};
