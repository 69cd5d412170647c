// The one source of elapsed time for code whose behaviour depends on it (release timers, log rate
// limits): production reads the steady clock; tests install a clock they move by hand, so nothing
// waits for real seconds and no test depends on timing.
#pragma once

#include <chrono>
#include <mutex>

class Clock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual time_point now() const = 0;

    // The process's clock: the installed one, else the steady clock.
    static Clock& get();
    // Installs a clock (tests); nullptr restores the steady clock. The caller keeps it alive while
    // installed.
    static void install(Clock* clock);
};

// A clock that stands still until advanced.
class ManualClock : public Clock {
public:
    time_point now() const override {
        std::lock_guard<std::mutex> lock(mMutex);
        return mNow;
    }
    void advance(duration d) {
        std::lock_guard<std::mutex> lock(mMutex);
        mNow += d;
    }

private:
    mutable std::mutex mMutex;
    time_point mNow{std::chrono::hours(1)};
};
