// The emulated vsync against its grid: 3600 ticks at the default period (about a minute; set
// AVSIM_BENCH_TICKS for a shorter run), and beside it, in the same run, a bare absolute-time
// clock_nanosleep loop on the same period. Goal: p99 deviation under 0.5 ms.
#include "VsyncClock.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int ticksWanted() {
    const char* v = std::getenv("AVSIM_BENCH_TICKS");
    int n = v ? std::atoi(v) : 3600;
    return n > 10 ? n : 3600;
}

std::int64_t nowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

struct Figures {
    double meanPeriodUs, p50Us, p99Us, maxUs;
};

// Lateness of each tick against its deadline (start + (i + 1) periods), in microseconds.
Figures figures(const std::vector<std::int64_t>& t, std::int64_t startNs, double periodUs) {
    std::vector<double> dev;
    for (size_t i = 0; i < t.size(); ++i)
        dev.push_back(std::fabs((t[i] - startNs) / 1000.0 - (i + 1) * periodUs));
    std::sort(dev.begin(), dev.end());
    Figures f;
    f.meanPeriodUs = (t.back() - t.front()) / 1000.0 / (t.size() - 1);
    f.p50Us = dev[dev.size() / 2];
    f.p99Us = dev[dev.size() * 99 / 100];
    f.maxUs = dev.back();
    return f;
}

void BM_VsyncAgainstItsGrid(benchmark::State& state) {
    const int n = ticksWanted();
    const int period = avsim::VsyncClock::DEFAULT_PERIOD_US;
    for (auto _ : state) {
        std::vector<std::int64_t> ticks, bare;
        ticks.reserve(n);
        bare.reserve(n);
        std::mutex m;
        std::condition_variable cv;
        std::int64_t bareStart = 0, clockStart = 0;
        std::thread bareLoop([&] {
            timespec next;
            clock_gettime(CLOCK_MONOTONIC, &next);
            bareStart = next.tv_sec * 1000000000LL + next.tv_nsec;
            for (int i = 0; i < n; ++i) {
                next.tv_nsec += period * 1000L;
                while (next.tv_nsec >= 1000000000L) {
                    next.tv_nsec -= 1000000000L;
                    ++next.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
                bare.push_back(nowNs());
            }
        });
        {
            clockStart = nowNs();
            avsim::VsyncClock clock(period, true);
            clock.addObserver([&](unsigned) {
                std::lock_guard<std::mutex> lock(m);
                if (static_cast<int>(ticks.size()) < n)
                    ticks.push_back(nowNs());
                cv.notify_all();
            });
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return static_cast<int>(ticks.size()) >= n; });
        }
        bareLoop.join();
        Figures v = figures(ticks, clockStart, period), b = figures(bare, bareStart, period);
        state.counters["vsync_mean_period_us"] = v.meanPeriodUs;
        state.counters["vsync_p50_us"] = v.p50Us;
        state.counters["vsync_p99_us"] = v.p99Us;
        state.counters["vsync_max_us"] = v.maxUs;
        state.counters["bare_mean_period_us"] = b.meanPeriodUs;
        state.counters["bare_p99_us"] = b.p99Us;
        std::printf(
            "\nvsync over %d ticks: mean period %.1f us (programmed %d us, ideal 59.94 Hz 16683.3 us)\n"
            "  lateness against the grid: p50 %.1f us, p99 %.1f us, max %.1f us (goal p99 < 500 us: %s)\n"
            "bare clock_nanosleep loop: mean period %.1f us, p50 %.1f us, p99 %.1f us, max %.1f us\n",
            n, v.meanPeriodUs, period, v.p50Us, v.p99Us, v.maxUs, v.p99Us < 500 ? "met" : "MISSED",
            b.meanPeriodUs, b.p50Us, b.p99Us, b.maxUs);
    }
}

BENCHMARK(BM_VsyncAgainstItsGrid)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
