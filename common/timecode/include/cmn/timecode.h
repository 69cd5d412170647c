// Timecode value: a frame count within the day together with its frame mode. Including this header
// gives the whole timecode library.
#pragma once

#include <cmn/bcd_tc.h>
#include <cmn/frame_mode.h>
#include <cmn/timecode_mode.h>

namespace cmn {

struct timecode {
    int frame; // frames since 00:00:00:00, normally within the day; -1 marks an invalid timecode
    frame_mode mode;

    timecode();                       // frame 0, 30 non-drop
    timecode(frame_mode const& mode); // frame 0
    // Frame count of tc in mode, neither validated nor wrapped.
    timecode(bcd_tc const& tc, frame_mode const& mode);

    int get_frame() const;
    frame_mode get_mode() const;
    // Wraps n into the day (0 with a null mode).
    void set_frame(int n);
    void set_invalid();

    // Compared modulo a day in this timecode's own mode; the other side's mode is not looked at.
    bool operator!=(int const& n) const;
    bool operator!=(timecode const& other) const;
};

} // namespace cmn
