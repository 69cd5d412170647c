// The emulated vertical sync: one timer thread per process ticking on an absolute grid, the
// process-wide tick counter, and the list of frame-sync registrations it calls on every tick.
//
// Registrations behave as the card's frame-sync manager's: a list of (callback, parameter) pairs in
// registration order, each called once per tick with its own copy of the parameter record whose
// frameNum is the tick count and field the tick's parity (1 = second field). A lone caller sees the
// single registration of the card emulation it replaces.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace avsim {

class EmControl;
class EmVideo;

class VsyncClock {
public:
    static constexpr int DEFAULT_PERIOD_US = 16666;

    // The process's clock: created and started on first use, kept ticking while anybody holds it.
    static boost::shared_ptr<VsyncClock> acquire();
    // Period from QIRA_SYSTEM_V_FREQ (whole hertz, 1-120); logs "Em 021" when the variable sets it.
    static int periodFromEnvironment();

    // running = false makes a clock that ticks only through tick() (tests).
    VsyncClock(int periodMicros, bool running);
    // Stops the ticks and joins the timer thread: no callback runs after it returns.
    ~VsyncClock();
    VsyncClock(const VsyncClock&) = delete;
    VsyncClock& operator=(const VsyncClock&) = delete;

    int period() const { return periodMicros_; }
    unsigned counter() const { return counter_.load(std::memory_order_acquire); }

    // mode 1 adds the pair (or refreshes the copy of a pair already registered); any other mode
    // removes it. Null callback or parameter: 0xC0000001.
    J4_RESULT setFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode);
    size_t registrations() const;

    void setCtrl(EmControl* ctrl) { ctrl_.store(ctrl, std::memory_order_release); }
    void setVideo(EmVideo* video) { video_.store(video, std::memory_order_release); }
    // Unlink a resource that goes away, where it is still the linked one; on return no tick uses it.
    void clearVideo(EmVideo* video);
    void clearCtrl(EmControl* ctrl);
    EmVideo* video() const { return video_.load(std::memory_order_acquire); }
    EmControl* ctrl() const { return ctrl_.load(std::memory_order_acquire); }

    // Observers of the library's own (the encoder's frame clock): called on every tick with the count,
    // after the registrations; they do not count as callbacks in the log.
    int addObserver(std::function<void(unsigned)> observer);
    void removeObserver(int id);

    // One tick: drive the control and video resources, call every registration and observer, then
    // advance the counter. The timer thread calls it at every deadline.
    void tick();

private:
    struct Registration {
        CALLBACKFUNC func;
        PCALLBACKPARAM key; // the caller's record: identity of the pair
        CallBackParam copy; // what the callback is handed
    };
    struct Observer {
        int id;
        std::function<void(unsigned)> fn;
    };

    void run();
    bool onTimerThread() const;

    const int periodMicros_;
    const std::chrono::steady_clock::time_point start_; // origin of the grid
    // What a tick reads, side by side: the timer thread comes to them from a long sleep, when they
    // are out of its caches.
    // 0 while the clock runs, 1 once it stops. The timer thread sleeps to each absolute deadline in a
    // timed futex wait on this word, which the stop sets and wakes; where that wait fails it waits on
    // the condition below.
    std::atomic<int> stopWord_{0};
    std::atomic<unsigned> counter_{0};
    bool* destroyedDuringTick_ = nullptr; // on the timer thread's stack while it ticks
    std::atomic<EmControl*> ctrl_{nullptr};
    std::atomic<EmVideo*> video_{nullptr};
    std::vector<std::shared_ptr<Registration>> regs_;
    // Replaced, never changed in place, so that a tick takes the list without copying it.
    std::shared_ptr<const std::vector<Observer>> observers_ = std::make_shared<const std::vector<Observer>>();
    // callMutex_ is held while a tick calls out, so a removal returns only when the callback it
    // removes can no longer run; calls from inside a callback (on the timer thread) skip it.
    mutable std::recursive_mutex callMutex_;
    mutable std::mutex listMutex_;
    int nextObserver_ = 1;

    void waitOnDeadlines();
    void waitOnCondition();

    // The stop for the condition's wait, which only a failed futex wait falls back to.
    std::mutex stopMutex_;
    std::condition_variable stopCv_;
    bool stop_ = false;
    std::unique_ptr<boost::thread> thread_;
    std::atomic<unsigned long> timerThread_{0}; // pthread_t of the timer thread while it runs
};

} // namespace avsim
