// Frame mode: a rate code resolved to the shared mode object, plus the 1000/1001 scale for the users.
#pragma once

#include <cmn/bcd_tc.h>
#include <cmn/timecode_mode.h>

namespace cmn {

// Frame-mode codes: low byte = nominal rate, FLAG_DROP asks for drop frame, FLAG_NTSC marks the
// rate x 1000/1001 variants.
constexpr int FLAG_DROP = 0x00010000;
constexpr int FLAG_NTSC = 0x01000000;
constexpr int FRAME_MODE_60 = 0x0000003C;
constexpr int FRAME_MODE_59 = 0x0100003C;
constexpr int FRAME_MODE_59D = 0x0101003C;
constexpr int FRAME_MODE_50 = 0x00000032;
constexpr int FRAME_MODE_30 = 0x0000001E;
constexpr int FRAME_MODE_29 = 0x0100001E;
constexpr int FRAME_MODE_29D = 0x0101001E;
constexpr int FRAME_MODE_25 = 0x00000019;
constexpr int FRAME_MODE_24 = 0x00000018;
constexpr int FRAME_MODE_23 = 0x01000018;

struct frame_mode {
    timecode_mode const* mode; // null for an unsupported rate: every operation then gives 0 or false
    int scale;                 // 1000, or 1001 for the 1000/1001 rates; not used by the arithmetic

    // The shared mode for (rate, drop), or null.
    static timecode_mode const* select_mode(int rate, int drop);

    frame_mode(int const& code);
    frame_mode(int const& rate, bool const& drop, int const& scale);

    bool get_drop() const;
    int normalize(int n) const;
    int normalize_sign(int n) const;
    int tc_to_frame(bcd_tc const& tc) const;
};

} // namespace cmn
