// Drop-frame modes (29.97 and 59.94 counted as 30 and 60): frame numbers 0 and 1 (0 to 3 at 60) are
// skipped at the start of every minute not divisible by 10, so the labels keep pace with the clock.
#include <cmn/timecode_mode.h>

#include "tc_internal.h"

namespace cmn {
namespace detail {

bool drop_is_valid_tc(drop_rules const& r, bool base_valid, bcd_tc const& tc) {
    if (!base_valid)
        return false;
    return !(tc.s() == 0 && tc.m() % 10 != 0 && tc.f() < r.dropped);
}

bcd_tc drop_frame_to_tc(drop_rules const& r, int n) {
    int const h = n / r.per_hour;
    int const rest = n % r.per_hour;
    int const block = rest / r.per_ten_minutes;
    int q = rest % r.per_ten_minutes - r.dropped;
    int const minute = q < 0 ? 0 : q / r.per_short_minute;
    // % keeps the sign: the first `dropped` frames of a block (q negative) land on frames 0.. of minute 0.
    q = q % r.per_short_minute + r.dropped;
    return bcd_tc(h, block * 10 + minute, q / r.fps, q % r.fps);
}

int drop_tc_to_frame(drop_rules const& r, bcd_tc const& tc) {
    int const m = tc.m();
    return tc.h() * r.per_hour + m * r.per_short_minute + tc.s() * r.fps + tc.f() + (m / 10) * r.dropped;
}

} // namespace detail

// The two drop modes differ only in their counting rules, their SMPTE prefix and the 60-frame 9-pin
// half steps.
#define CMN_DROP_MODE_COMMON(CLASS, RULES, SMPTE)                                                            \
    int CLASS::get_day() const {                                                                             \
        return RULES.per_hour * 24;                                                                          \
    }                                                                                                        \
    int CLASS::get_half_day() const {                                                                        \
        return RULES.per_hour * 12;                                                                          \
    }                                                                                                        \
    bool CLASS::get_drop() const {                                                                           \
        return true;                                                                                         \
    }                                                                                                        \
    bool CLASS::is_valid_tc(bcd_tc const& tc) const {                                                        \
        return detail::drop_is_valid_tc(RULES, timecode_mode::is_valid_tc(tc), tc);                          \
    }                                                                                                        \
    bcd_tc CLASS::frame_to_tc(int const& frame) const {                                                      \
        return detail::drop_frame_to_tc(RULES, normalize(frame));                                            \
    }                                                                                                        \
    int CLASS::tc_to_frame(bcd_tc const& tc) const {                                                         \
        return detail::drop_tc_to_frame(RULES, tc);                                                          \
    }                                                                                                        \
    std::string CLASS::tc_to_string(bcd_tc const& tc) const {                                                \
        return detail::format_tc(detail::TEXT_DROP, tc, fps);                                                \
    }                                                                                                        \
    bcd_tc CLASS::string_to_tc(std::string const& text) const {                                              \
        return detail::scan_tc(detail::TEXT_DROP, text).tc;                                                  \
    }                                                                                                        \
    std::string CLASS::tc_to_smpte(bcd_tc const& tc) const {                                                 \
        return detail::format_tc(SMPTE, tc, fps);                                                            \
    }                                                                                                        \
    bcd_tc CLASS::smpte_to_tc(std::string const& text) const {                                               \
        return detail::scan_tc(SMPTE, text).tc;                                                              \
    }

CMN_DROP_MODE_COMMON(timecode_mode_30_drop, detail::DROP_30, detail::SMPTE_30_DROP)
CMN_DROP_MODE_COMMON(timecode_mode_60_drop, detail::DROP_60, detail::SMPTE_60_DROP)
#undef CMN_DROP_MODE_COMMON

timecode_mode_30_drop::timecode_mode_30_drop() : timecode_mode(30) {}

bcd_tc timecode_mode_30_drop::tc_to_tc9pin(bcd_tc const& tc) const {
    return detail::with_bits(tc, detail::TC9PIN_DROP);
}
bcd_tc timecode_mode_30_drop::tc9pin_to_tc(bcd_tc const& tc) const {
    return detail::masked(tc);
}

timecode_mode_60_drop::timecode_mode_60_drop() : timecode_mode(60) {}

bcd_tc timecode_mode_60_drop::tc_to_tc9pin(bcd_tc const& tc) const {
    return detail::with_bits(detail::half_tc_to_tc9pin(tc, detail::TC9PIN_ODD_60), detail::TC9PIN_DROP);
}
bcd_tc timecode_mode_60_drop::tc9pin_to_tc(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_tc(tc, detail::TC9PIN_ODD_60);
}
std::string timecode_mode_60_drop::tc9pin_to_string(bcd_tc const& tc) const {
    return detail::half_tc9pin_to_string(*this, tc, detail::TC9PIN_ODD_60);
}
bcd_tc timecode_mode_60_drop::string_to_tc9pin(std::string const& text) const {
    return detail::with_bits(
        detail::half_string_to_tc9pin(detail::TC9PIN_DROP_TEXT, text, detail::TC9PIN_ODD_60),
        detail::TC9PIN_DROP);
}

} // namespace cmn
