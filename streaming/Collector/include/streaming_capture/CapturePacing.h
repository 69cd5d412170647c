// The one place where the capture path waits for time: the file sources' 33 ms pacing and the
// collector's frame period when no source waits. Tests put in a sleeper that records the requests
// (and may return at once), so nothing in them depends on real time.
#pragma once

#include <chrono>
#include <functional>

namespace capture_pacing {
using Sleeper = std::function<void(std::chrono::milliseconds)>;
constexpr std::chrono::milliseconds kFramePeriod{33};
void sleepFor(std::chrono::milliseconds period);
// nullptr restores real sleeping.
void setSleeper(Sleeper sleeper);
} // namespace capture_pacing
