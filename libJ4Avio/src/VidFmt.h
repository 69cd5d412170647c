// The video formats the boards handle (64 rows; a format is named by its row, the board understands
// its code) and the packed current-format word.
#pragma once

#include <cstdint>

struct VidFmt {
    std::uint8_t code;
    std::uint8_t sub;  // 0, or 2 and 3 for the two variants of a rate that has them
    std::uint8_t scan; // 0 interlaced, 1 progressive, 2 segmented frame
    std::uint8_t rate; // nominal frames or fields per second
    std::uint16_t width;
    std::uint16_t height;
};

constexpr int VIDFMT_ROWS = 64;
extern const VidFmt g_vidFmt[VIDFMT_ROWS];

// The row of a code, or -1 when the code is not a format.
int VidFmtIndexOfCode(int code);
// The row of an index; 64 or more is read as row 2.
const VidFmt& VidFmtRow(int index);

// byte 0 format id of the last size-and-rate selection, byte 1 row index, byte 2 fractional-rate flag,
// byte 3 the 1440 flag.
struct VidFmtInfo {
    std::uint8_t formatId;
    std::uint8_t index;
    std::uint8_t fractional;
    std::uint8_t narrow1440;
};

static_assert(sizeof(VidFmt) == 8 && sizeof(VidFmtInfo) == 4, "format records");
