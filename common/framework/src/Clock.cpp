#include <cmnfw/Clock.h>

#include <atomic>

namespace {

class SteadyClock : public Clock {
public:
    time_point now() const override { return std::chrono::steady_clock::now(); }
};

SteadyClock gSteady;
std::atomic<Clock*> gInstalled{nullptr};

} // namespace

Clock& Clock::get() {
    Clock* c = gInstalled.load(std::memory_order_acquire);
    return c ? *c : gSteady;
}

void Clock::install(Clock* clock) {
    gInstalled.store(clock, std::memory_order_release);
}
