// 50 and 60 frame modes. Their 9-pin form carries frames / 2 with a flag bit for the odd frame, since the
// 9-pin frames field only counts to 29.
#include <cmn/timecode_mode.h>

#include "tc_internal.h"

namespace cmn {
namespace detail {

bcd_tc half_tc_to_tc9pin(bcd_tc const& tc, std::uint32_t odd_flag) {
    bcd_tc out = tc;
    int const f = tc.f();
    out.f(f / 2);
    return f % 2 != 0 ? with_bits(out, odd_flag) : out;
}

bcd_tc half_tc9pin_to_tc(bcd_tc const& tc9, std::uint32_t odd_flag) {
    bcd_tc out = masked(tc9);
    out.f(out.f() * 2 + (has_bits(tc9, odd_flag) ? 1 : 0));
    return out;
}

std::string half_tc9pin_to_string(timecode_mode const& mode, bcd_tc const& tc9, std::uint32_t odd_flag) {
    return mode.tc_to_string(masked(tc9)) + (has_bits(tc9, odd_flag) ? "*" : "");
}

bcd_tc half_string_to_tc9pin(char const* scan_fmt, std::string const& text, std::uint32_t odd_flag) {
    scanned_tc const scanned = scan_tc(scan_fmt, text);
    return scanned.has_next && scanned.next == '*' ? with_bits(scanned.tc, odd_flag) : scanned.tc;
}

} // namespace detail

timecode_mode_50::timecode_mode_50() : timecode_mode(50) {}

bcd_tc timecode_mode_50::tc_to_tc9pin(bcd_tc const& tc) const {
    return detail::half_tc_to_tc9pin(tc, detail::TC9PIN_ODD_50);
}
bcd_tc timecode_mode_50::tc9pin_to_tc(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_tc(tc, detail::TC9PIN_ODD_50);
}
std::string timecode_mode_50::tc9pin_to_string(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_string(*this, tc, detail::TC9PIN_ODD_50);
}
bcd_tc timecode_mode_50::string_to_tc9pin(std::string const& text) const {
    return detail::half_string_to_tc9pin(detail::TC9PIN_NON_DROP, text, detail::TC9PIN_ODD_50);
}

timecode_mode_60::timecode_mode_60() : timecode_mode(60) {}

bcd_tc timecode_mode_60::tc_to_tc9pin(bcd_tc const& tc) const {
    return detail::half_tc_to_tc9pin(tc, detail::TC9PIN_ODD_60);
}
bcd_tc timecode_mode_60::tc9pin_to_tc(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_tc(tc, detail::TC9PIN_ODD_60);
}
std::string timecode_mode_60::tc9pin_to_string(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_string(*this, tc, detail::TC9PIN_ODD_60);
}
bcd_tc timecode_mode_60::string_to_tc9pin(std::string const& text) const {
    return detail::half_string_to_tc9pin(detail::TC9PIN_NON_DROP, text, detail::TC9PIN_ODD_60);
}

} // namespace cmn
