// The card library's own four-byte time code (hours, minutes, seconds, frames as plain numbers), with
// a frame arithmetic at a fixed 30 frames per second and a converter for any rate with optional
// drop-frame numbering.
#pragma once

#include <cstdint>

struct TIME_CODE {
    std::uint8_t hours;
    std::uint8_t minutes;
    std::uint8_t seconds;
    std::uint8_t frames;

    void invalidate();
    bool isValid() const;
    // hours << 24 | minutes << 16 | seconds << 8 | frames
    std::uint32_t packed() const;
    int uint_to_tc(std::uint32_t packed);
    int a_to_tc(const char* text);
    void sprint(char* buffer) const; // at most 12 bytes
    void print() const;
    int cmp(const TIME_CODE& other) const;

    static int tc2frame(TIME_CODE tc, int fps);
    static int frame2tc(int frames, int fps, TIME_CODE* out);
    int calc(TIME_CODE* out, int n, int fps) const;
    int calc(TIME_CODE* out, int n, int fps, int dropFrame) const;
    static int num_of_dropframe(TIME_CODE from, TIME_CODE to);
    static int distance(TIME_CODE from, TIME_CODE to, int fps);
    static int distance(TIME_CODE from, TIME_CODE to, int fps, int dropFrame);

    int addition(TIME_CODE* out, int n) const;
    int subtract(TIME_CODE* out, int n) const;
    int subtract(TIME_CODE* out, const TIME_CODE& other) const;
    int subtract(const TIME_CODE& other) const;
};

static_assert(sizeof(TIME_CODE) == 4, "time code");
