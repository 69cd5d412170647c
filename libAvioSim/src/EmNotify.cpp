#include "EmNotify.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace avsim {

namespace EmNotify {

namespace {

using Registration = std::pair<CALLBACKFUNC, PCALLBACKPARAM>;

std::mutex& lock() {
    static std::mutex m;
    return m;
}
std::map<const void*, Registration>& registrations() {
    static std::map<const void*, Registration> r;
    return r;
}

// The select ids of the outputs' format configurations, and the card's codes of the formats an Auto
// output carries.
constexpr int kRgbSelect = 0x01;
constexpr int kHdmiSelect = 0x03;
constexpr int kAuto = 0xFD;
constexpr unsigned k1080i5994 = 0x02, k1080i50 = 0x03, k1080p5994 = 0x20, k1080p50 = 0x23;

} // namespace

void registerFor(const void* resource, CALLBACKFUNC func, PCALLBACKPARAM param) {
    std::lock_guard<std::mutex> guard(lock());
    if (func)
        registrations()[resource] = {func, param};
    else
        registrations().erase(resource);
}

void reportOutputFormat(unsigned code, unsigned format) {
    std::vector<Registration> targets;
    {
        std::lock_guard<std::mutex> guard(lock());
        for (const auto& r : registrations())
            if (std::find(targets.begin(), targets.end(), r.second) == targets.end())
                targets.push_back(r.second);
    }
    // The detail's low four bits are 1: a plain format report, not an HDCP result.
    const unsigned detail = (format & 0xFF) << 8 | 0x1;
    for (const Registration& r : targets) {
        PCALLBACKPARAM p = r.second;
        if (!p || !p->buffer || p->bufferSize < 24)
            continue;
        std::memset(p->buffer, 0, 24);
        std::memcpy(p->buffer + 16, &code, 4);
        std::memcpy(p->buffer + 20, &detail, 4);
        p->dataSize = 24;
        r.first(p);
    }
}

unsigned outputReportOf(int video, int select, int systemFormat, unsigned* format) {
    const bool fifty = systemFormat == _VFMT_1920_1080_50I || systemFormat == _VFMT_720_576_50I;
    if (select == kHdmiSelect) {
        *format = video == kAuto ? (fifty ? k1080i50 : k1080i5994) : static_cast<unsigned>(video);
        return kHdmiOutput;
    }
    if (select == kRgbSelect) {
        *format = video == kAuto ? (fifty ? k1080p50 : k1080p5994) : static_cast<unsigned>(video);
        return kRgbOutput;
    }
    return 0;
}

} // namespace EmNotify

} // namespace avsim
