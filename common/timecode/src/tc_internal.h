// Helpers shared by the mode classes; not part of the public interface.
#pragma once

#include <cstdint>
#include <string>

#include <cmn/bcd_tc.h>
#include <cmn/timecode_mode.h>

namespace cmn {
namespace detail {

// 9-pin flag positions and the mask that clears every flag position of the word.
constexpr std::uint32_t TC9PIN_MASK = 0x3F7F7F3Fu;
constexpr std::uint32_t TC9PIN_ODD_50 = 0x80000000u; // hours byte, bit 7
constexpr std::uint32_t TC9PIN_ODD_60 = 0x00008000u; // seconds byte, bit 7
constexpr std::uint32_t TC9PIN_DROP = 0x00000040u;   // frames byte, bit 6

inline bcd_tc with_bits(bcd_tc const& tc, std::uint32_t bits) {
    return bcd_tc(static_cast<int>(static_cast<std::uint32_t>(tc.value) | bits));
}
inline bcd_tc masked(bcd_tc const& tc) {
    return bcd_tc(static_cast<int>(static_cast<std::uint32_t>(tc.value) & TC9PIN_MASK));
}
inline bool has_bits(bcd_tc const& tc, std::uint32_t bits) {
    return (static_cast<std::uint32_t>(tc.value) & bits) != 0;
}

// Text formats, printf-like: "%02x" prints the next byte (hours first) as two lower-case hex digits,
// "%2d" prints the rate right-aligned in two columns, "%c" (scanning only) reads one character.
constexpr char const* TEXT_NON_DROP = "%02x:%02x:%02x:%02x";
constexpr char const* TEXT_DROP = "%02x:%02x.%02x:%02x";
constexpr char const* SMPTE_NON_DROP = "smpte-%2d=%02x:%02x:%02x:%02x";
constexpr char const* SMPTE_30_DROP = "smpte-30-drop=%02x:%02x:%02x:%02x";
constexpr char const* SMPTE_60_DROP = "smpte-60-drop=%02x:%02x:%02x:%02x";
constexpr char const* TC9PIN_NON_DROP = "%02x:%02x:%02x:%02x%c";
constexpr char const* TC9PIN_DROP_TEXT = "%02x:%02x.%02x:%02x%c";

std::string format_tc(char const* fmt, bcd_tc const& tc, int rate);

struct scanned_tc {
    bcd_tc tc{0};          // fields not read stay 0
    bool has_next = false; // the "%c" of the format was reached and read a character
    char next = 0;
};
// Scans like sscanf with the formats above: a field takes at most its width of digits after optional
// white space; the first mismatch ends the scan; nothing is validated.
scanned_tc scan_tc(char const* fmt, std::string const& text);

// Drop-frame counting of one mode.
struct drop_rules {
    int fps;
    int per_hour;
    int per_ten_minutes;
    int per_short_minute; // a minute not divisible by 10
    int dropped;          // frame numbers 0 .. dropped-1 are skipped at such a minute
};
constexpr drop_rules DROP_30{30, 107892, 17982, 1798, 2};
constexpr drop_rules DROP_60{60, 215784, 35964, 3596, 4};

bool drop_is_valid_tc(drop_rules const& r, bool base_valid, bcd_tc const& tc);
bcd_tc drop_frame_to_tc(drop_rules const& r, int normalized);
int drop_tc_to_frame(drop_rules const& r, bcd_tc const& tc);

// Half-step frame numbers of the 50 and 60 frame 9-pin forms.
bcd_tc half_tc_to_tc9pin(bcd_tc const& tc, std::uint32_t odd_flag);
bcd_tc half_tc9pin_to_tc(bcd_tc const& tc9, std::uint32_t odd_flag);
// The mode's plain text of the flag-free word, with "*" for the odd frame.
std::string half_tc9pin_to_string(timecode_mode const& mode, bcd_tc const& tc9, std::uint32_t odd_flag);
// Reads the halved frame text; a "*" right after the frames digits sets odd_flag.
bcd_tc half_string_to_tc9pin(char const* scan_fmt, std::string const& text, std::uint32_t odd_flag);

} // namespace detail
} // namespace cmn
