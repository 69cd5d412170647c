// Base timecode mode: non-drop arithmetic and the compositions of the text and 9-pin forms, which every
// mode routes through its own overrides.
#include <cmn/timecode_mode.h>

#include "tc_internal.h"

namespace cmn {

template <class T> T const* instance() {
    static T const mode;
    return &mode;
}

template timecode_mode_24 const* instance<timecode_mode_24>();
template timecode_mode_25 const* instance<timecode_mode_25>();
template timecode_mode_30 const* instance<timecode_mode_30>();
template timecode_mode_50 const* instance<timecode_mode_50>();
template timecode_mode_60 const* instance<timecode_mode_60>();
template timecode_mode_30_drop const* instance<timecode_mode_30_drop>();
template timecode_mode_60_drop const* instance<timecode_mode_60_drop>();

timecode_mode::timecode_mode(int const& fps) : fps(fps) {}
timecode_mode::~timecode_mode() = default;

timecode_mode_24::timecode_mode_24() : timecode_mode(24) {}
timecode_mode_25::timecode_mode_25() : timecode_mode(25) {}
timecode_mode_30::timecode_mode_30() : timecode_mode(30) {}

int timecode_mode::get_day() const {
    return fps * 86400;
}
int timecode_mode::get_half_day() const {
    return fps * 43200;
}
bool timecode_mode::get_drop() const {
    return false;
}

bool timecode_mode::is_valid_tc(bcd_tc const& tc) const {
    if (tc.value == bcd32_t(-1))
        return false;
    int const h = tc.h(), m = tc.m(), s = tc.s(), f = tc.f();
    return h >= 0 && h <= 23 && m >= 0 && m <= 59 && s >= 0 && s <= 59 && f >= 0 && f < fps;
}

bcd_tc timecode_mode::frame_to_tc(int const& frame) const {
    int n = normalize(frame);
    int const f = n % fps;
    n /= fps;
    int const s = n % 60;
    n /= 60;
    int const m = n % 60;
    int const h = n / 60;
    return bcd_tc(h, m, s, f);
}

int timecode_mode::tc_to_frame(bcd_tc const& tc) const {
    return ((tc.h() * 60 + tc.m()) * 60 + tc.s()) * fps + tc.f();
}

int timecode_mode::normalize(int n) const {
    int const day = get_day();
    if (day == 0)
        return n;
    // Same result as stepping by whole days, without a loop that is long for counts far outside.
    n %= day;
    return n < 0 ? n + day : n;
}

int timecode_mode::normalize_sign(int n) const {
    int const c = normalize(n);
    return c < get_half_day() ? c : c - get_day();
}

bcd_tc timecode_mode::frame_to_tc9pin(int const& frame) const {
    return tc_to_tc9pin(frame_to_tc(frame));
}
int timecode_mode::tc9pin_to_frame(bcd_tc const& tc) const {
    return tc_to_frame(tc9pin_to_tc(tc));
}
std::string timecode_mode::frame_to_string(int const& frame) const {
    return tc_to_string(frame_to_tc(frame));
}
int timecode_mode::string_to_frame(std::string const& text) const {
    return tc_to_frame(string_to_tc(text));
}
std::string timecode_mode::frame_to_smpte(int const& frame) const {
    return tc_to_smpte(frame_to_tc(frame));
}
int timecode_mode::smpte_to_frame(std::string const& text) const {
    return tc_to_frame(smpte_to_tc(text));
}

bcd_tc timecode_mode::tc_to_tc9pin(bcd_tc const& tc) const {
    return tc;
}
bcd_tc timecode_mode::tc9pin_to_tc(bcd_tc const& tc) const {
    return detail::masked(tc);
}

std::string timecode_mode::tc_to_string(bcd_tc const& tc) const {
    return detail::format_tc(detail::TEXT_NON_DROP, tc, fps);
}
bcd_tc timecode_mode::string_to_tc(std::string const& text) const {
    return detail::scan_tc(detail::TEXT_NON_DROP, text).tc;
}
std::string timecode_mode::tc_to_smpte(bcd_tc const& tc) const {
    return detail::format_tc(detail::SMPTE_NON_DROP, tc, fps);
}
bcd_tc timecode_mode::smpte_to_tc(std::string const& text) const {
    return detail::scan_tc(detail::SMPTE_NON_DROP, text).tc;
}

std::string timecode_mode::tc9pin_to_string(bcd_tc const& tc) const {
    return tc_to_string(detail::masked(tc));
}
bcd_tc timecode_mode::string_to_tc9pin(std::string const& text) const {
    return tc_to_tc9pin(string_to_tc(text));
}

} // namespace cmn
