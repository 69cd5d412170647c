// Log lines of dropped calls and frames, bounded so that a flood cannot fill the log: at most one line
// per kind of drop and peer in each period; the drops not logged are counted, and the count goes with
// the next line of the same kind and peer.
#pragma once

#include <chrono>
#include <cstdarg>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

namespace PTC {

class DropLog {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Now = TimePoint (*)();
    static constexpr std::chrono::milliseconds kPeriod{1000};
    // Kinds and peers remembered at once; beyond that, idle ones are forgotten, then all share one.
    static constexpr size_t kMaxKeys = 128;

    DropLog() = default;
    DropLog(const DropLog&) = delete;
    DropLog& operator=(const DropLog&) = delete;

    // One drop of the kind site (any address that stays the same for it, such as its message) from
    // peer (-1: none known). True when the line was written.
    bool log(const void* site, long peer, int level, int code, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // The same for a line of another module than the framework's own.
    bool logAs(const char* module, const void* site, long peer, int level, int code, const char* format, ...)
        __attribute__((format(printf, 7, 8)));

    // Test seam: the clock every drop log reads; none restores the steady clock.
    static void setClock(Now now);

private:
    struct State {
        TimePoint last;
        unsigned long suppressed = 0;
    };
    using Key = std::pair<const void*, long>;
    Key roomFor(const Key& key, TimePoint now);
    bool vlog(const char* module, const void* site, long peer, int level, int code, const char* format,
              va_list args);

    std::mutex mLock;
    std::map<Key, State> mKeys;
};

// The log of the calls and records the stubs cannot decode, shared by every stub of the process (the
// kind is the stub's method or item): a peer that sends bad frames without end costs one line a second
// per kind, with the count of the others.
DropLog& decodeDrops();

} // namespace PTC
