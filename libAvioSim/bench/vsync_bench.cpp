// The emulated vsync against its grid: seven rounds of 1440 ticks at the default period (about three
// minutes in all; AVSIM_BENCH_TICKS sets the ticks of a round), and beside it, in the same rounds, a
// bare absolute-time clock_nanosleep loop on the same period with the same timer slack, its deadlines
// 50 us before the clock's on one tick and 50 us after on the next, both on the processor the round
// starts on and in the lowest real-time priority. Goals: the vsync's p99 lateness at most 1.2 times
// the bare loop's (median of the rounds' ratios, with their quartiles), and under 0.5 ms.
#include <avsim/VsyncClock.h>

#include <benchfigure/RatioRounds.h>

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/prctl.h>
#include <thread>
#include <vector>

namespace {

int ticksWanted() {
    const char* v = std::getenv("AVSIM_BENCH_TICKS");
    int n = v ? std::atoi(v) : 1440;
    return n > 10 ? n : 1440;
}

std::int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Figures {
    double meanPeriodUs, p50Us, p99Us, maxUs;
};

// A tick: when it came, and the deadline it was for.
struct Tick {
    std::int64_t atNs, deadlineNs;
};

// Lateness of each tick against its deadline, in microseconds.
Figures figures(const std::vector<Tick>& t) {
    std::vector<double> dev;
    for (const Tick& k : t)
        dev.push_back(std::fabs((k.atNs - k.deadlineNs) / 1000.0));
    std::sort(dev.begin(), dev.end());
    Figures f;
    f.meanPeriodUs = (t.back().atNs - t.front().atNs) / 1000.0 / (t.size() - 1);
    f.p50Us = dev[dev.size() / 2];
    f.p99Us = dev[dev.size() * 99 / 100];
    f.maxUs = dev.back();
    return f;
}

// A round's p99 is its 1 % latest ticks, 14 of 1440: with the 7 of 720 ticks of a 12-second round
// the ratio of two such p99s spread 0.7-1.3 between rounds of one run on a busy machine with the two
// sides alike, wider than the goal's margin; seven rounds give the quartiles of the ratios more
// than the second and fourth of five values.
constexpr int ROUNDS = 7;

// Both timer threads of a round are started alike, on one processor (the one the round starts on)
// and in the lowest real-time priority, and the caller gets its own mask and priority back (a
// thread takes both from the thread that starts it).
// - One processor: each thread's wake-up depends on the state of the processor it wakes on (how
//   deeply it sleeps when idle, what runs on it), and two threads woken on different processors
//   saw different ones, which spread the rounds' ratios far wider than any difference between the
//   two ways of waiting.
// - Real-time priority: on a busy machine a woken thread at normal priority now and then waits
//   milliseconds for the processor (the task running there keeps it to the end of its slice). At
//   about one tick in a hundred that decides the p99 of a round by lottery, on either side; in a
//   real-time priority both sides are woken at once and the p99 is that of the waiting itself.
//   Where the priority is refused (no CAP_SYS_NICE) the rounds run at normal priority, as said in
//   the log.
class BothTimerThreadsAlike {
public:
    BothTimerThreadsAlike() {
        pthread_getaffinity_np(pthread_self(), sizeof savedMask_, &savedMask_);
        pthread_getschedparam(pthread_self(), &savedPolicy_, &savedParam_);
        cpu_ = sched_getcpu();
        if (cpu_ >= 0) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu_, &one);
            pinned_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
        }
        sched_param rt{};
        rt.sched_priority = sched_get_priority_min(SCHED_FIFO);
        priorityError_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &rt);
        prioritised_ = priorityError_ == 0;
    }
    void release() {
        if (prioritised_)
            pthread_setschedparam(pthread_self(), savedPolicy_, &savedParam_);
        if (pinned_)
            pthread_setaffinity_np(pthread_self(), sizeof savedMask_, &savedMask_);
        prioritised_ = pinned_ = false;
    }
    ~BothTimerThreadsAlike() { release(); }
    int priorityError() const { return priorityError_; }
    int processor() const { return pinned_ ? cpu_ : -1; }

private:
    cpu_set_t savedMask_;
    int savedPolicy_ = SCHED_OTHER;
    sched_param savedParam_{};
    int cpu_ = -1;
    bool pinned_ = false;
    bool prioritised_ = false;
    int priorityError_ = 0;
};

// The bare loop's deadline for its tick i: the clock's (start + (i + 1) periods), 50 us earlier on
// even ticks and 50 us later on odd ones.
// - Near the clock's deadline: the machine's other programs run periodic work of their own (other
//   systems' emulated vsyncs on the same period, 10 Hz timers), and under load that work decides
//   which ticks are late: on a kernel without preemption (this machine's) a real-time thread woken
//   while another program is in the kernel runs only when that program leaves it. Half a period
//   apart, as the two grids were, one side could sit in the neighbours' bursts for a whole round
//   while the other sat between them: in one round the clock had a late tick every 100 ms and the
//   bare loop none, and the rounds' ratios ran 0.66-1.71 (0.6-9.4 in rounds of 300 ticks) with both
//   sides waiting alike. 50 us apart, a burst that delays one delays the other.
// - Taking turns: a delay that ends after both deadlines makes the earlier one the later by the 50
//   us between them, so neither side has the earlier deadline on every tick.
// - 50 us: longer than a tick takes from its wake-up to its stamp (a few microseconds), so that
//   neither wakes while the other is being woken when nothing delays them.
constexpr std::int64_t kBareOffsetNs = 50000;
std::int64_t bareDeadline(std::int64_t startNs, int period, std::int64_t i) {
    return startNs + (i + 1) * period * 1000LL + (i % 2 == 0 ? -kBareOffsetNs : kBareOffsetNs);
}

// One round: the clock and the bare loop tick side by side under the same load, each timed against
// its own deadlines. Each of the clock's ticks is timed against the deadline of the count it brings
// (an observer added after the first tick does not shift the grid).
void round(int n, int period, std::vector<Tick>& ticks, std::vector<Tick>& bare) {
    ticks.clear();
    bare.clear();
    ticks.reserve(n);
    bare.reserve(n);
    std::mutex m;
    std::condition_variable cv;
    BothTimerThreadsAlike alike;
    // How each timer thread runs, as it sees itself (-1 until it has looked).
    std::atomic<int> clockPolicy{-1}, barePolicy{-1};
    const std::int64_t start = nowNs();
    avsim::VsyncClock clock(period, true);
    std::thread bareLoop([&] {
        // The clock's own timer slack, so that the two differ only in how they wait and what the
        // clock does on a tick.
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        barePolicy = sched_getscheduler(0);
        for (int i = 0; i < n; ++i) {
            const std::int64_t deadline = bareDeadline(start, period, i);
            timespec next;
            next.tv_sec = static_cast<time_t>(deadline / 1000000000LL);
            next.tv_nsec = static_cast<long>(deadline % 1000000000LL);
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            bare.push_back(Tick{nowNs(), deadline});
        }
    });
    const int processor = alike.processor();
    alike.release();
    {
        clock.addObserver([&](unsigned count) {
            // Stamped as it is called, as the bare loop stamps as it wakes: the lock is this
            // benchmark's own bookkeeping, not part of the clock's delivery.
            const std::int64_t at = nowNs();
            if (clockPolicy.load(std::memory_order_relaxed) == -1)
                clockPolicy = sched_getscheduler(0);
            std::lock_guard<std::mutex> lock(m);
            if (static_cast<int>(ticks.size()) < n)
                ticks.push_back(Tick{at, start + (static_cast<std::int64_t>(count) + 1) * period * 1000LL});
            if (static_cast<int>(ticks.size()) >= n)
                cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return static_cast<int>(ticks.size()) >= n; });
    }
    bareLoop.join();
    auto name = [](int policy) { return policy == SCHED_FIFO ? "real-time" : policy == SCHED_OTHER ? "normal" : "other"; };
    std::printf("timer threads on processor %d (-1: not pinned), the clock's at %s priority, the bare loop's at %s",
                processor, name(clockPolicy.load()), name(barePolicy.load()));
    if (alike.priorityError())
        std::printf(" (real-time refused: %s)", std::strerror(alike.priorityError()));
    std::printf("\n");
}

void BM_VsyncAgainstItsGrid(benchmark::State& state) {
    const int n = ticksWanted();
    const int period = avsim::VsyncClock::DEFAULT_PERIOD_US;
    for (auto _ : state) {
        std::vector<Tick> ticks, bare;
        benchfigure::RatioRounds figure(benchfigure::Goal::atMost(1.20));
        Figures v{}, b{};
        for (int r = 0; r < ROUNDS; ++r) {
            round(n, period, ticks, bare);
            v = figures(ticks);
            b = figures(bare);
            figure.add(v.p99Us, b.p99Us);
            std::printf(
                "round %d, %d ticks: vsync mean period %.1f us, p50 %.1f us, p99 %.1f us, max %.1f us; "
                "bare p50 %.1f us, p99 %.1f us, max %.1f us; p99 ratio %.2f\n",
                r + 1, n, v.meanPeriodUs, v.p50Us, v.p99Us, v.maxUs, b.p50Us, b.p99Us, b.maxUs,
                b.p99Us > 0 ? v.p99Us / b.p99Us : 0);
        }
        const double ratio = figure.ratio().median, p99 = figure.ours(), bp99 = figure.peer();
        state.counters["vsync_p99_us"] = p99;
        state.counters["bare_p99_us"] = bp99;
        state.counters["p99_ratio"] = ratio;
        std::printf(
            "\nvsync (programmed %d us, ideal 59.94 Hz 16683.3 us), medians of %d rounds: p99 lateness "
            "%.1f us against the bare loop's %.1f us: ratio %.2f (p99 under 500 us: %s)\n",
            period, ROUNDS, p99, bp99, ratio, p99 < 500 ? "met" : "MISSED");
        figure.print("emulated vsync p99 lateness, us (peer: bare clock_nanosleep loop)", 1);
    }
}

BENCHMARK(BM_VsyncAgainstItsGrid)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
