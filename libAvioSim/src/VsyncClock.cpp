#include <avsim/VsyncClock.h>

#include "EmControl.h"
#include "EmLog.h"
#include <avsim/EmVideo.h>

#include <boost/weak_ptr.hpp>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace avsim {

namespace {
// The first callback of the process is logged once, whichever clock makes it.
std::atomic<bool> gFirstCallbackLogged{false};
} // namespace

boost::shared_ptr<VsyncClock> VsyncClock::acquire() {
    static std::mutex mutex;
    static boost::weak_ptr<VsyncClock> current;
    std::lock_guard<std::mutex> lock(mutex);
    boost::shared_ptr<VsyncClock> clock = current.lock();
    if (!clock) {
        clock.reset(new VsyncClock(periodFromEnvironment(), true));
        current = clock;
    }
    return clock;
}

int VsyncClock::periodFromEnvironment() {
    const char* text = std::getenv("QIRA_SYSTEM_V_FREQ");
    if (!text)
        return DEFAULT_PERIOD_US;
    long hz = std::strtol(text, nullptr, 10);
    if (hz < 1 || hz > 120)
        return DEFAULT_PERIOD_US;
    int period = static_cast<int>(1000000 / hz);
    emLog("Em 021: VSync Period set to %d us", period);
    return period;
}

VsyncClock::VsyncClock(int periodMicros, bool running)
    : periodMicros_(periodMicros), start_(std::chrono::steady_clock::now()) {
    if (!running)
        return;
    thread_.reset(new boost::thread([this] { run(); }));
}

VsyncClock::~VsyncClock() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stop_ = true;
    }
    // A sleep that begins after this store returns at once (the word is no longer 0); one under way
    // is woken.
    stopWord_.store(1, std::memory_order_release);
    syscall(SYS_futex, reinterpret_cast<int*>(&stopWord_), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, INT_MAX, nullptr,
            nullptr, 0);
    stopCv_.notify_all();
    if (thread_) {
        // The last holder may let go from inside a callback, on the timer thread itself: that thread
        // ends by itself once the tick returns, without touching the clock again.
        if (onTimerThread()) {
            if (destroyedDuringTick_)
                *destroyedDuringTick_ = true;
            thread_->detach();
            return;
        }
        thread_->join();
    }
}

bool VsyncClock::onTimerThread() const {
    return timerThread_.load(std::memory_order_acquire) == static_cast<unsigned long>(pthread_self());
}

void VsyncClock::run() {
    timerThread_.store(static_cast<unsigned long>(pthread_self()), std::memory_order_release);
    // Wake-ups as close to the deadline as the kernel allows (the default slack is 50 us).
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    // The lowest real-time priority where the process may use it, as the card library's frame-sync
    // thread takes; refused, the thread keeps the policy it started with. At normal priority a busy
    // machine now and then keeps the woken timer thread waiting for a processor for milliseconds,
    // and the vsync, at which the host's hardware control takes in its queued commands, comes that
    // much late: a command sent at the same point of a frame then makes the frame or not by lottery.
    sched_param realTime{};
    realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
    (void)pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime);
    waitOnDeadlines();
}

// The timer thread sleeps to each absolute deadline exactly as a plain clock_nanosleep does (the
// kernel's timed futex wait is the same high-resolution sleeper, with the thread's timer slack), and
// a stop wakes it early through the futex word. Other ways came out later than the plain sleep at the
// median on a virtual machine: a condition variable's timed wait by tens of microseconds (its
// wake-up and the mutex it takes back), poll() on a timer descriptor and a wake descriptor by about
// 8 us, a blocking read of a timer descriptor by about 3 us.
void VsyncClock::waitOnDeadlines() {
    // Deadlines follow the grid (previous deadline plus one period), so a late tick is followed by
    // earlier ones and the counter tracks real time over hours.
    const auto period = std::chrono::microseconds(periodMicros_);
    auto deadline = start_ + period;
    bool destroyed = false;
    while (stopWord_.load(std::memory_order_acquire) == 0) {
        const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
        timespec at;
        at.tv_sec = static_cast<time_t>(since.count() / 1000000000);
        at.tv_nsec = static_cast<long>(since.count() % 1000000000);
        const long slept = syscall(SYS_futex, reinterpret_cast<int*>(&stopWord_),
                                   FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, 0, &at, nullptr, FUTEX_BITSET_MATCH_ANY);
        if (stopWord_.load(std::memory_order_acquire) != 0)
            break;
        if (slept == 0 || errno == EAGAIN || errno == EINTR)
            continue; // woken without a stop: sleep on to the same deadline
        if (errno != ETIMEDOUT) {
            waitOnCondition();
            break;
        }
        destroyedDuringTick_ = &destroyed;
        tick();
        if (destroyed)
            return; // the clock is gone: nothing of it may be touched
        destroyedDuringTick_ = nullptr;
        deadline += period;
    }
    timerThread_.store(0, std::memory_order_release);
}

void VsyncClock::waitOnCondition() {
    const auto period = std::chrono::microseconds(periodMicros_);
    auto deadline = start_ + period;
    // Past deadlines are skipped when this takes over from the futex sleep.
    const auto now = std::chrono::steady_clock::now();
    while (deadline <= now - period)
        deadline += period;
    std::unique_lock<std::mutex> lock(stopMutex_);
    while (!stop_) {
        if (stopCv_.wait_until(lock, deadline, [this] { return stop_; }))
            break;
        lock.unlock();
        tick();
        deadline += period;
        lock.lock();
    }
    timerThread_.store(0, std::memory_order_release);
}

J4_RESULT VsyncClock::setFsync(CALLBACKFUNC func, PCALLBACKPARAM param, int mode) {
    if (!func || !param)
        return J4_ERR_INVALID_ARGUMENT;
    std::unique_lock<std::recursive_mutex> call(callMutex_, std::defer_lock);
    if (!onTimerThread())
        call.lock();
    std::lock_guard<std::mutex> lock(listMutex_);
    for (auto it = regs_.begin(); it != regs_.end(); ++it) {
        if ((*it)->func == func && (*it)->key == param) {
            if (mode == 1) {
                // A new list entry replaces the old one, so a tick in progress keeps the copy it had.
                *it = std::make_shared<Registration>(Registration{func, param, *param});
                emLog("Em 022: SetFsync OK");
            } else {
                regs_.erase(it);
            }
            return J4_SUCCESS;
        }
    }
    if (mode == 1) {
        regs_.push_back(std::make_shared<Registration>(Registration{func, param, *param}));
        emLog("Em 022: SetFsync OK");
    }
    return J4_SUCCESS;
}

size_t VsyncClock::registrations() const {
    std::lock_guard<std::mutex> lock(listMutex_);
    return regs_.size();
}

void VsyncClock::clearVideo(EmVideo* video) {
    std::unique_lock<std::recursive_mutex> call(callMutex_, std::defer_lock);
    if (!onTimerThread())
        call.lock();
    video_.compare_exchange_strong(video, nullptr, std::memory_order_acq_rel);
}

void VsyncClock::clearCtrl(EmControl* ctrl) {
    std::unique_lock<std::recursive_mutex> call(callMutex_, std::defer_lock);
    if (!onTimerThread())
        call.lock();
    ctrl_.compare_exchange_strong(ctrl, nullptr, std::memory_order_acq_rel);
}

int VsyncClock::addObserver(std::function<void(unsigned)> observer) {
    std::unique_lock<std::recursive_mutex> call(callMutex_, std::defer_lock);
    if (!onTimerThread())
        call.lock();
    std::lock_guard<std::mutex> lock(listMutex_);
    int id = nextObserver_++;
    auto next = std::make_shared<std::vector<Observer>>(*observers_);
    next->push_back(Observer{id, std::move(observer)});
    observers_ = std::move(next);
    return id;
}

void VsyncClock::removeObserver(int id) {
    std::unique_lock<std::recursive_mutex> call(callMutex_, std::defer_lock);
    if (!onTimerThread())
        call.lock();
    std::lock_guard<std::mutex> lock(listMutex_);
    for (auto it = observers_->begin(); it != observers_->end(); ++it) {
        if (it->id == id) {
            auto next = std::make_shared<std::vector<Observer>>(*observers_);
            next->erase(next->begin() + (it - observers_->begin()));
            observers_ = std::move(next);
            return;
        }
    }
}

void VsyncClock::tick() {
    std::lock_guard<std::recursive_mutex> call(callMutex_);
    const unsigned n = counter();

    if (EmControl* c = ctrl())
        c->VSync(n);
    if (EmVideo* v = video()) {
        try {
            v->VSync(n);
        } catch (...) {
        }
    }

    // The lists change only under callMutex_, held here, or on the timer thread inside a callback of
    // this very tick: they are read without listMutex_ (which guards them against registrations()).
    // The copies keep what this tick calls, whatever a callback changes.
    std::vector<std::shared_ptr<Registration>> regs;
    if (!regs_.empty())
        regs = regs_;
    const std::shared_ptr<const std::vector<Observer>> observers = observers_;
    for (auto& reg : regs) {
        bool first = !gFirstCallbackLogged.exchange(true);
        if (first)
            emLog("Em 215: VSync 1st Callback start");
        reg->copy.frameNum = static_cast<int>(n);
        reg->copy.field = static_cast<int>(n & 1u);
        reg->func(&reg->copy);
        if (first)
            emLog("Em 216: VSync 1st Callback done");
    }
    if (!regs.empty() && n % 300 == 0)
        emLog("Em 217: VSync%d Callback done", static_cast<int>(n));
    for (auto& o : *observers)
        o.fn(n);

    counter_.fetch_add(1, std::memory_order_acq_rel);
}

} // namespace avsim
