#include <cmn/timecode.h>

namespace cmn {

timecode::timecode() : frame(0), mode(FRAME_MODE_30) {}
timecode::timecode(frame_mode const& mode) : frame(0), mode(mode) {}
timecode::timecode(bcd_tc const& tc, frame_mode const& mode) : frame(mode.tc_to_frame(tc)), mode(mode) {}

int timecode::get_frame() const {
    return frame;
}
frame_mode timecode::get_mode() const {
    return mode;
}
void timecode::set_frame(int n) {
    frame = mode.normalize(n);
}
void timecode::set_invalid() {
    frame = -1;
}

bool timecode::operator!=(int const& n) const {
    return mode.normalize_sign(frame) != mode.normalize_sign(n);
}
bool timecode::operator!=(timecode const& other) const {
    return *this != other.frame;
}

} // namespace cmn
