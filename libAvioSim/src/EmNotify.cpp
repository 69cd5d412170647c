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

// A configured port: its report code and the detail's low bits (which port of that kind), what it was
// configured with.
struct Port {
    unsigned code = 0;
    unsigned which = 0;
    int video = 0;
};

struct State {
    std::mutex lock;
    std::map<const void*, Registration> registrations;
    std::map<std::pair<unsigned, unsigned>, Port> ports;
    int systemFormat = _VFMT_1920_1080_60I;
    int signal[6] = {-1, -1, -1, -1, -1, -1};
};

State& state() {
    static State s;
    return s;
}

// The select ids of the ports' format configurations: the outputs' and the inputs' connectors.
constexpr int kRgbSelect = 0x01;
constexpr int kHdmiSelect = 0x03;
constexpr int kInRgbSelect = 0x00;
constexpr int kInHdmiSelect = 0x02;
constexpr int kInCompositeSelect = 0x04;
constexpr int kInSdiSelect = 0x05;
constexpr int kAuto = 0xFD;
// Format codes (SystemSetupDef): SD at 59.94 and 50, 1080i at 59.94 and 50, 1080p at 59.94 and 50.
constexpr unsigned kSd5994 = 0x00, kSd50 = 0x01, k1080i5994 = 0x02, k1080i50 = 0x03, k1080p5994 = 0x20,
                   k1080p50 = 0x23;

bool isInput(unsigned code) {
    return code != kHdmiOutput && code != kRgbOutput;
}

bool fifty(int systemFormat) {
    return systemFormat == _VFMT_1920_1080_50I || systemFormat == _VFMT_720_576_50I;
}

// The first input of each board's pair of ports (the boards' ports 0 and 1 are two inputs of the box).
int firstInputOf(std::uint32_t board) {
    if (board == J4AvioBoardWord(J4AVIO_DEVICE_KRB512))
        return 0;
    if (board == J4AvioBoardWord(J4AVIO_DEVICE_KRB511))
        return 2;
    if (board == J4AvioBoardWord(J4AVIO_DEVICE_KRB510))
        return 4;
    return -1;
}

// The format a port carries now, and the detail word of its report.
unsigned detailOf(const State& s, const Port& p) {
    const bool f = fifty(s.systemFormat);
    switch (p.code) {
    case kHdmiOutput:
        // The system's own format in Auto, as the monitor on HDMI takes it.
        return (p.video == kAuto ? (f ? k1080i50 : k1080i5994) : static_cast<unsigned>(p.video) & 0xFF) << 8 |
               0x1;
    case kRgbOutput:
        // The RGB output is a computer monitor's: its 1080 line format is 1080p at 59.94 whatever the
        // system's rate (its format list offers no other).
        return (p.video == kAuto ? k1080p5994 : static_cast<unsigned>(p.video) & 0xFF) << 8 | 0x1;
    default:
        break;
    }
    const int input = static_cast<int>(p.which);
    unsigned format = s.signal[input] >= 0 ? static_cast<unsigned>(s.signal[input]) : 0;
    if (s.signal[input] < 0) {
        // What a source matching the system feeds: its 1080i on SDI and HDMI, SD on composite, and a
        // computer's 1080p at 59.94 on RGB.
        if (p.code == kSdiInput || p.code == kHdmiInput)
            format = f ? k1080i50 : k1080i5994;
        else if (p.code == kCompositeInput)
            format = f ? kSd50 : kSd5994;
        else
            format = k1080p5994;
    }
    unsigned detail = (format & 0xFF) << 8 | p.which;
    // An HDMI input's report says its signal is not content-protected (bits 16-19) and, read as a
    // protection result, that it passed (bits 24-27).
    if (p.code == kHdmiInput)
        detail |= 0x1u << 16 | 0x1u << 24;
    return detail;
}

// Sends one report to every callback registered, once per distinct callback; called without the lock.
void send(const std::vector<Registration>& targets, unsigned code, unsigned detail) {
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

std::vector<Registration> targetsLocked(const State& s) {
    std::vector<Registration> targets;
    for (const auto& r : s.registrations)
        if (std::find(targets.begin(), targets.end(), r.second) == targets.end())
            targets.push_back(r.second);
    return targets;
}

// The reports of the given ports, taken under the lock and sent after it.
void reportAll(const std::vector<std::pair<unsigned, unsigned>>& reports,
               const std::vector<Registration>& targets) {
    for (const auto& [code, detail] : reports)
        send(targets, code, detail);
}

} // namespace

void registerFor(const void* resource, CALLBACKFUNC func, PCALLBACKPARAM param) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (func)
        s.registrations[resource] = {func, param};
    else
        s.registrations.erase(resource);
}

void reset(int systemFormat) {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.ports.clear();
    s.systemFormat = systemFormat;
    std::fill(std::begin(s.signal), std::end(s.signal), -1);
}

int systemFormat() {
    State& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.systemFormat;
}

void setSystemFormat(int systemFormat) {
    State& s = state();
    std::vector<std::pair<unsigned, unsigned>> reports;
    std::vector<Registration> targets;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (systemFormat == s.systemFormat)
            return;
        s.systemFormat = systemFormat;
        for (const auto& [key, port] : s.ports)
            reports.emplace_back(port.code, detailOf(s, port));
        targets = targetsLocked(s);
    }
    reportAll(reports, targets);
}

void configure(std::uint32_t board, int video, int select, int port) {
    Port p;
    p.video = video;
    if (select == kHdmiSelect) {
        p.code = kHdmiOutput;
    } else if (select == kRgbSelect) {
        p.code = kRgbOutput;
    } else if (firstInputOf(board) >= 0 && (select == kInSdiSelect || select == kInCompositeSelect ||
                                            select == kInRgbSelect || select == kInHdmiSelect)) {
        // The board's second port (an HDMI input's port number carries the protection path in its
        // high bits) is the pair's second input.
        p.which = static_cast<unsigned>(firstInputOf(board) + (port & 0x1));
        p.code = select == kInSdiSelect         ? kSdiInput
                 : select == kInCompositeSelect ? kCompositeInput
                 : select == kInRgbSelect       ? kRgbInput
                                                : kHdmiInput;
    } else {
        return;
    }
    State& s = state();
    unsigned detail = 0;
    std::vector<Registration> targets;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        // An input configured on another connector no longer reports on the one before.
        for (auto it = s.ports.begin(); it != s.ports.end();)
            it = isInput(p.code) && isInput(it->second.code) && it->second.which == p.which
                     ? s.ports.erase(it)
                     : std::next(it);
        s.ports[{p.code, p.which}] = p;
        detail = detailOf(s, p);
        targets = targetsLocked(s);
    }
    send(targets, p.code, detail);
}

void setInputSignal(int input, int code) {
    if (input < 0 || input >= 6)
        return;
    State& s = state();
    std::vector<std::pair<unsigned, unsigned>> reports;
    std::vector<Registration> targets;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        s.signal[input] = code < 0 ? -1 : code;
        for (const auto& [key, port] : s.ports)
            if (isInput(port.code) && port.which == static_cast<unsigned>(input))
                reports.emplace_back(port.code, detailOf(s, port));
        targets = targetsLocked(s);
    }
    reportAll(reports, targets);
}

} // namespace EmNotify

} // namespace avsim
