#include "TIME_CODE.h"

#include "AvioLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr int SECONDS_PER_DAY = 86400;
// Drop-frame numbering skips two frame numbers at the start of every minute not divisible by ten:
// 1296 such minutes a day.
constexpr int DROPPED_PER_DAY = 2 * (1440 - 144);

int dropFrameCount(const TIME_CODE& tc, int fps) {
    int minutes = tc.hours * 60 + tc.minutes;
    return TIME_CODE::tc2frame(tc, fps) - 2 * (minutes - minutes / 10);
}

TIME_CODE dropFrameLabel(int count, int fps) {
    const int perTenMinutes = fps * 600 - 18;
    const int perDropMinute = fps * 60 - 2;
    int blocks = count / perTenMinutes, rest = count % perTenMinutes;
    count += 18 * blocks + (rest > 1 ? 2 * ((rest - 2) / perDropMinute) : 0);
    TIME_CODE out;
    TIME_CODE::frame2tc(count, fps, &out);
    return out;
}
} // namespace

void TIME_CODE::invalidate() {
    hours = minutes = seconds = frames = 0xFF;
}

bool TIME_CODE::isValid() const {
    return hours <= 23 && minutes < 60 && seconds < 60 && frames < 30;
}

std::uint32_t TIME_CODE::packed() const {
    return static_cast<std::uint32_t>(hours) << 24 | static_cast<std::uint32_t>(minutes) << 16 |
           static_cast<std::uint32_t>(seconds) << 8 | frames;
}

int TIME_CODE::uint_to_tc(std::uint32_t value) {
    hours = static_cast<std::uint8_t>(value >> 24);
    minutes = static_cast<std::uint8_t>(value >> 16);
    seconds = static_cast<std::uint8_t>(value >> 8);
    frames = static_cast<std::uint8_t>(value);
    if (!isValid()) {
        invalidate();
        return 0;
    }
    return 1;
}

int TIME_CODE::a_to_tc(const char* text) {
    invalidate();
    if (!text)
        return 0;
    std::uint8_t* fields[4] = {&hours, &minutes, &seconds, &frames};
    const long limits[4] = {23, 59, 59, 29};
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        // A text with fewer than four fields ends the parse: nothing past its end is read.
        if (!p)
            return 0;
        const char* colon = strchr(p, ':');
        std::string field = colon ? std::string(p, static_cast<size_t>(colon - p)) : std::string(p);
        if (field == "ff")
            return 0;
        long value = strtol(field.c_str(), nullptr, 10);
        if (value < 0 || value > limits[i])
            return 0;
        *fields[i] = static_cast<std::uint8_t>(value);
        p = colon ? colon + 1 : nullptr;
    }
    return 1;
}

void TIME_CODE::sprint(char* buffer) const {
    j4avio::sprintf_s(buffer, 12, "%02d:%02d:%02d:%02d", hours, minutes, seconds, frames);
}

void TIME_CODE::print() const {
    printf("%02d:%02d:%02d:%02d\n", hours, minutes, seconds, frames);
}

int TIME_CODE::cmp(const TIME_CODE& o) const {
    const std::uint8_t a[4] = {hours, minutes, seconds, frames};
    const std::uint8_t b[4] = {o.hours, o.minutes, o.seconds, o.frames};
    for (int i = 0; i < 4; ++i) {
        if (a[i] > b[i])
            return 1;
        if (a[i] < b[i])
            return -1;
    }
    return 0;
}

int TIME_CODE::tc2frame(TIME_CODE tc, int fps) {
    return (tc.hours * 3600 + tc.minutes * 60 + tc.seconds) * fps + tc.frames;
}

int TIME_CODE::frame2tc(int frames, int fps, TIME_CODE* out) {
    if (!out || fps <= 0)
        return 0;
    const long long day = static_cast<long long>(fps) * SECONDS_PER_DAY;
    long long n = ((frames % day) + day) % day;
    out->frames = static_cast<std::uint8_t>(n % fps);
    out->seconds = static_cast<std::uint8_t>(n / fps % 60);
    out->minutes = static_cast<std::uint8_t>(n / (fps * 60LL) % 60);
    out->hours = static_cast<std::uint8_t>(n / (fps * 3600LL));
    return 1;
}

int TIME_CODE::calc(TIME_CODE* out, int n, int fps) const {
    return frame2tc(tc2frame(*this, fps) + n, fps, out);
}

int TIME_CODE::calc(TIME_CODE* out, int n, int fps, int dropFrame) const {
    if (!dropFrame)
        return calc(out, n, fps);
    if (!out || fps <= 2)
        return 0;
    const long long day = static_cast<long long>(fps) * SECONDS_PER_DAY - DROPPED_PER_DAY;
    long long count = (static_cast<long long>(dropFrameCount(*this, fps)) + n) % day;
    if (count < 0)
        count += day;
    *out = dropFrameLabel(static_cast<int>(count), fps);
    return 1;
}

int TIME_CODE::num_of_dropframe(TIME_CODE from, TIME_CODE to) {
    int m1 = from.hours * 60 + from.minutes;
    int m2 = to.hours * 60 + to.minutes;
    if (m2 < m1)
        m2 += 1440;
    return 2 * ((m2 - m2 / 10) - (m1 - m1 / 10));
}

int TIME_CODE::distance(TIME_CODE from, TIME_CODE to, int fps) {
    int d = tc2frame(to, fps) - tc2frame(from, fps);
    if (d < 0)
        d += fps * SECONDS_PER_DAY;
    return d;
}

int TIME_CODE::distance(TIME_CODE from, TIME_CODE to, int fps, int dropFrame) {
    int d = distance(from, to, fps);
    if (dropFrame)
        d -= num_of_dropframe(from, to);
    return d;
}

int TIME_CODE::addition(TIME_CODE* out, int n) const {
    long long total = static_cast<long long>(tc2frame(*this, 30)) + n;
    if (total < 0 || total >= 30LL * SECONDS_PER_DAY) {
        out->invalidate();
        return 0;
    }
    return frame2tc(static_cast<int>(total), 30, out);
}

int TIME_CODE::subtract(TIME_CODE* out, int n) const {
    long long total = static_cast<long long>(tc2frame(*this, 30)) - n;
    if (total < 0 || total >= 30LL * SECONDS_PER_DAY) {
        out->invalidate();
        return 0;
    }
    return frame2tc(static_cast<int>(total), 30, out);
}

int TIME_CODE::subtract(TIME_CODE* out, const TIME_CODE& other) const {
    // The borrows go into a copy: the caller's `other` stays as it was.
    int o[4] = {other.hours, other.minutes, other.seconds, other.frames};
    const int mine[4] = {hours, minutes, seconds, frames};
    const int base[4] = {24, 60, 60, 30};
    int r[4];
    for (int i = 3; i >= 1; --i) {
        r[i] = mine[i] - o[i];
        if (r[i] < 0) {
            r[i] += base[i];
            o[i - 1] += 1;
        }
    }
    r[0] = mine[0] - o[0];
    if (r[0] < 0) {
        out->invalidate();
        return 0;
    }
    out->hours = static_cast<std::uint8_t>(r[0]);
    out->minutes = static_cast<std::uint8_t>(r[1]);
    out->seconds = static_cast<std::uint8_t>(r[2]);
    out->frames = static_cast<std::uint8_t>(r[3]);
    return 1;
}

int TIME_CODE::subtract(const TIME_CODE& other) const {
    TIME_CODE d;
    subtract(&d, other);
    return d.hours * 108000 + d.minutes * 1800 + d.seconds * 30 + d.frames;
}
