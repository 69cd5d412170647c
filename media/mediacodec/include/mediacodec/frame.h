// The picture record of the codec layer: size, pixel format as a FOURCC and up to four planes, each
// with its line stride (negative: the plane is read bottom-up from its pointer).
#pragma once

#include <cstdint>

struct frame_tt {
    int32_t width;
    int32_t height;
    uint32_t four_cc;
    uint8_t* plane[4];
    int32_t stride[4];
};

namespace mc {

// The four characters read as a little-endian 32-bit value ("UYVY" is 0x59565955).
constexpr uint32_t fourcc(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

} // namespace mc
