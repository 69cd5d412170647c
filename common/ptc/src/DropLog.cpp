#include <ptc/DropLog.h>

#include <cmnfw/ILogManager.h>

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace PTC {

namespace {
std::atomic<DropLog::Now> gNow{nullptr};

DropLog::TimePoint now() {
    DropLog::Now hook = gNow.load(std::memory_order_acquire);
    return hook ? hook() : std::chrono::steady_clock::now();
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
} // namespace

DropLog& decodeDrops() {
    // Never destroyed: threads may still log while the process ends.
    static DropLog* drops = new DropLog;
    return *drops;
}

void DropLog::setClock(Now hook) {
    gNow.store(hook, std::memory_order_release);
}

DropLog::Key DropLog::roomFor(const Key& key, TimePoint at) {
    if (mKeys.size() < kMaxKeys || mKeys.count(key))
        return key;
    for (auto it = mKeys.begin(); it != mKeys.end();) {
        if (at - it->second.last >= kPeriod && !it->second.suppressed)
            it = mKeys.erase(it);
        else
            ++it;
    }
    // Still full: a flood from many peers at once; they share one line.
    return mKeys.size() < kMaxKeys ? key : Key(nullptr, LONG_MIN);
}

bool DropLog::log(const void* site, long peer, int level, int code, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    bool written = vlog("PTC", site, peer, level, code, fmt, args);
    va_end(args);
    return written;
}

bool DropLog::logAs(const char* module, const void* site, long peer, int level, int code, const char* fmt,
                    ...) {
    va_list args;
    va_start(args, fmt);
    bool written = vlog(module, site, peer, level, code, fmt, args);
    va_end(args);
    return written;
}

bool DropLog::vlog(const char* module, const void* site, long peer, int level, int code, const char* fmt,
                   va_list args) {
    TimePoint at = now();
    unsigned long suppressed = 0;
    {
        std::lock_guard<std::mutex> lock(mLock);
        Key key = roomFor(Key(site, peer), at);
        auto it = mKeys.find(key);
        if (it != mKeys.end() && at - it->second.last < kPeriod) {
            ++it->second.suppressed;
            return false;
        }
        State& state = mKeys[key];
        suppressed = state.suppressed;
        state.suppressed = 0;
        state.last = at;
    }
    std::string text = format(fmt, args);
    if (suppressed)
        LOG_EVENT(level, module, code, "%s (%lu more like it not logged)", text.c_str(), suppressed);
    else
        LOG_EVENT(level, module, code, "%s", text.c_str());
    return true;
}

} // namespace PTC
