#include "MXFValueTypes.h"

#include <atomic>

namespace {
std::atomic<KitTimeSource> timeSource{nullptr};
}

void setKitTimeSource(KitTimeSource source) {
    timeSource.store(source);
}

std::time_t kitNow() {
    KitTimeSource const source = timeSource.load();
    return source ? source() : std::time(nullptr);
}

MXFTimestamp::MXFTimestamp() {
    std::time_t const now = kitNow();
    std::tm utc{};
    gmtime_r(&now, &utc);
    year = static_cast<unsigned short>(utc.tm_year + 1900);
    month = static_cast<unsigned char>(utc.tm_mon + 1);
    day = static_cast<unsigned char>(utc.tm_mday);
    hour = static_cast<unsigned char>(utc.tm_hour);
    minute = static_cast<unsigned char>(utc.tm_min);
    second = static_cast<unsigned char>(utc.tm_sec);
    quarterMilliseconds = 0;
}
