#include <cmn/frame_mode.h>

namespace cmn {

timecode_mode const* frame_mode::select_mode(int rate, int drop) {
    if (drop != 0) {
        switch (rate) {
        case 30:
            return instance<timecode_mode_30_drop>();
        case 60:
            return instance<timecode_mode_60_drop>();
        default:
            return nullptr;
        }
    }
    switch (rate) {
    case 24:
        return instance<timecode_mode_24>();
    case 25:
        return instance<timecode_mode_25>();
    case 30:
        return instance<timecode_mode_30>();
    case 50:
        return instance<timecode_mode_50>();
    case 60:
        return instance<timecode_mode_60>();
    default:
        return nullptr;
    }
}

frame_mode::frame_mode(int const& code)
    : mode(select_mode(code & 0xFF, code & FLAG_DROP)), scale((code & FLAG_NTSC) != 0 ? 1001 : 1000) {}

frame_mode::frame_mode(int const& rate, bool const& drop, int const& scale)
    : mode(select_mode(rate, drop ? 1 : 0)), scale(scale) {}

bool frame_mode::get_drop() const {
    return mode != nullptr && mode->get_drop();
}
int frame_mode::normalize(int n) const {
    return mode != nullptr ? mode->normalize(n) : 0;
}
int frame_mode::normalize_sign(int n) const {
    return mode != nullptr ? mode->normalize_sign(n) : 0;
}
int frame_mode::tc_to_frame(bcd_tc const& tc) const {
    return mode != nullptr ? mode->tc_to_frame(tc) : 0;
}

} // namespace cmn
