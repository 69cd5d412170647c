// Every frame of a whole day, in every mode, against labels enumerated here from the SMPTE ST 12-1 rule:
// count h:m:s:f in order and skip frames 0..D-1 at second 0 of every minute not divisible by 10 (D = 2
// at 30 drop, 4 at 60 drop, 0 without drop). The n-th label kept is frame n. BCD words and texts are
// built here from decimal digits, not through the library.
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <cmn/timecode.h>

namespace {

enum class HalfFrames { none, odd_in_hours, odd_in_seconds };

struct ModeCase {
    char const* name;
    cmn::timecode_mode const* (*mode)();
    int fps;
    int dropped;       // frame numbers skipped at a minute not divisible by 10
    HalfFrames half;   // how the 9-pin form carries the odd frame
    char const* smpte; // SMPTE prefix
};

// Names the mode in test listings instead of dumping its bytes.
void PrintTo(ModeCase const& c, std::ostream* os) {
    *os << c.name;
}

template <class T> cmn::timecode_mode const* get() {
    return cmn::instance<T>();
}

ModeCase const MODES[] = {
    {"m24", get<cmn::timecode_mode_24>, 24, 0, HalfFrames::none, "smpte-24="},
    {"m25", get<cmn::timecode_mode_25>, 25, 0, HalfFrames::none, "smpte-25="},
    {"m30", get<cmn::timecode_mode_30>, 30, 0, HalfFrames::none, "smpte-30="},
    {"m50", get<cmn::timecode_mode_50>, 50, 0, HalfFrames::odd_in_hours, "smpte-50="},
    {"m60", get<cmn::timecode_mode_60>, 60, 0, HalfFrames::odd_in_seconds, "smpte-60="},
    {"m30drop", get<cmn::timecode_mode_30_drop>, 30, 2, HalfFrames::none, "smpte-30-drop="},
    {"m60drop", get<cmn::timecode_mode_60_drop>, 60, 4, HalfFrames::odd_in_seconds, "smpte-60-drop="},
};

std::uint32_t bcd_byte(int v) {
    return std::uint32_t((v / 10) << 4 | (v % 10));
}
std::uint32_t word(int h, int m, int s, int f) {
    return bcd_byte(h) << 24 | bcd_byte(m) << 16 | bcd_byte(s) << 8 | bcd_byte(f);
}
std::string hex(std::uint32_t w) {
    std::ostringstream o;
    o << "0x" << std::hex << w;
    return o.str();
}
std::uint32_t u(cmn::bcd_tc const& tc) {
    return static_cast<std::uint32_t>(tc.value);
}

// Decimal digits written by hand: printf here would cost more than the library calls under test.
std::string text(char const* prefix, int h, int m, char sep, int s, int f) {
    char buf[32];
    std::size_t len = 0;
    while (*prefix)
        buf[len++] = *prefix++;
    for (int v : {h, -1, m, -2, s, -1, f}) {
        if (v < 0) {
            buf[len++] = v == -2 ? sep : ':';
            continue;
        }
        buf[len++] = char('0' + v / 10);
        buf[len++] = char('0' + v % 10);
    }
    return std::string(buf, len);
}

// Counts mismatches over millions of frames and describes only the first, instead of one assertion
// per frame.
struct Tally {
    long count = 0;
    std::string first;
    void fail(std::string const& what, int n, std::string const& actual, std::string const& expected) {
        if (count++ == 0)
            first = what + " at frame " + std::to_string(n) + ": got " + actual + ", expected " + expected;
    }
    void same(char const* what, int n, std::uint32_t actual, std::uint32_t expected) {
        if (actual != expected)
            fail(what, n, hex(actual), hex(expected));
    }
    void same(char const* what, int n, int actual, int expected) {
        if (actual != expected)
            fail(what, n, std::to_string(actual), std::to_string(expected));
    }
    void same(char const* what, int n, std::string const& actual, std::string const& expected) {
        if (actual != expected)
            fail(what, n, actual, expected);
    }
};

// Walks every label of the day in order, calling visit(n, h, m, s, f, dropped); returns the frames kept.
template <class Visit> int walk_day(ModeCase const& c, Visit visit) {
    int n = 0;
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (int s = 0; s < 60; ++s)
                for (int f = 0; f < c.fps; ++f) {
                    bool const dropped = s == 0 && m % 10 != 0 && f < c.dropped;
                    visit(n, h, m, s, f, dropped);
                    if (!dropped)
                        ++n;
                }
    return n;
}

class WholeDay : public ::testing::TestWithParam<ModeCase> {};

TEST_P(WholeDay, FramesAndTimecodesMatchTheReferenceCount) {
    ModeCase const& c = GetParam();
    cmn::timecode_mode const& mode = *c.mode();
    ASSERT_EQ(mode.fps, c.fps);
    ASSERT_EQ(mode.get_drop(), c.dropped != 0);
    int const day = mode.get_day();
    Tally t;
    int const kept = walk_day(c, [&](int n, int h, int m, int s, int f, bool dropped) {
        std::uint32_t const w = word(h, m, s, f);
        cmn::bcd_tc const tc(static_cast<int>(w));
        if (mode.is_valid_tc(tc) == dropped)
            t.fail("is_valid_tc", n, hex(w) + (dropped ? " valid" : " invalid"),
                   dropped ? "invalid" : "valid");
        if (dropped)
            return;
        cmn::bcd_tc const got = mode.frame_to_tc(n);
        t.same("frame_to_tc", n, u(got), w);
        t.same("tc_to_frame", n, mode.tc_to_frame(tc), n);
        t.same("tc_to_frame(frame_to_tc)", n, mode.tc_to_frame(got), n);
        // Counts a day before and after land on the same label.
        t.same("frame_to_tc(n - day)", n, u(mode.frame_to_tc(n - day)), w);
        t.same("frame_to_tc(n + day)", n, u(mode.frame_to_tc(n + day)), w);
        t.same("normalize_sign", n, mode.normalize_sign(n), n < day / 2 ? n : n - day);
    });
    EXPECT_EQ(t.count, 0) << "first mismatch: " << t.first;
    EXPECT_EQ(day, kept);
    EXPECT_EQ(mode.get_half_day() * 2, kept);
}

TEST_P(WholeDay, TextSmpteAndNinePinFormsMatchTheReferenceAndReadBack) {
    ModeCase const& c = GetParam();
    cmn::timecode_mode const& mode = *c.mode();
    char const sep = c.dropped != 0 ? '.' : ':';
    bool const halved = c.half != HalfFrames::none;
    Tally t;
    // The text forms are per label and frame_to_tc is checked for every frame above, so here every
    // frame of the first eleven minutes (a whole ten-minute block and the next dropped minute) and of
    // the last minute, and every 31st frame in between (which meets every field value), are enough.
    walk_day(c, [&](int n, int h, int m, int s, int f, bool dropped) {
        bool const sampled = (h == 0 && m <= 10) || (h == 23 && m == 59) || n % 31 == 0;
        if (dropped || !sampled)
            return;
        std::string const plain = text("", h, m, sep, s, f);
        std::string const smpte = text(c.smpte, h, m, ':', s, f);
        t.same("frame_to_string", n, mode.frame_to_string(n), plain);
        t.same("string_to_frame", n, mode.string_to_frame(plain), n);
        t.same("frame_to_smpte", n, mode.frame_to_smpte(n), smpte);
        t.same("smpte_to_frame", n, mode.smpte_to_frame(smpte), n);

        bool const odd = halved && f % 2 != 0;
        int const f9 = halved ? f / 2 : f;
        std::uint32_t w9 = word(h, m, s, f9);
        if (odd)
            w9 |= c.half == HalfFrames::odd_in_hours ? 0x80000000u : 0x00008000u;
        if (c.dropped != 0)
            w9 |= 0x40u;
        std::string const text9 = text("", h, m, sep, s, f9) + (odd ? "*" : "");
        cmn::bcd_tc const tc9(static_cast<int>(w9));
        t.same("frame_to_tc9pin", n, u(mode.frame_to_tc9pin(n)), w9);
        t.same("tc9pin_to_frame", n, mode.tc9pin_to_frame(tc9), n);
        t.same("tc9pin_to_string", n, mode.tc9pin_to_string(tc9), text9);
        t.same("string_to_tc9pin", n, u(mode.string_to_tc9pin(text9)), w9);
    });
    EXPECT_EQ(t.count, 0) << "first mismatch: " << t.first;
}

INSTANTIATE_TEST_SUITE_P(AllModes, WholeDay, ::testing::ValuesIn(MODES),
                         [](::testing::TestParamInfo<ModeCase> const& info) { return info.param.name; });

} // namespace
