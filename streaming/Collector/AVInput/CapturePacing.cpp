#include <streaming_capture/CapturePacing.h>

#include <mutex>
#include <thread>

namespace capture_pacing {

namespace {
std::mutex gMutex;
Sleeper gSleeper;
} // namespace

void sleepFor(std::chrono::milliseconds period) {
    Sleeper sleeper;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        sleeper = gSleeper;
    }
    if (sleeper)
        sleeper(period);
    else if (period.count() > 0)
        std::this_thread::sleep_for(period);
}

void setSleeper(Sleeper sleeper) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSleeper = std::move(sleeper);
}

} // namespace capture_pacing
