// Small pieces the managers, the utility layer and the codec layer share: the black-burst reference of
// a format, the size of one frame in board memory and the ring placement of blocks in a memory area.
#pragma once

#include <cstdint>

// 0 for the 59.94/29.97 family, 1 for 50/25, -1 for any other rate or a code that is not a format.
int GetBlackBurstFmt(int code);
// Bytes of one frame in board memory, rounded up to a multiple of 1024 (0 for unknown layouts).
int GetVideoDataSize(int width, int height, int sampleFormat, int ignored, int layout);

struct MemMapUtilCtrl {
    std::int32_t base;
    std::int32_t length;
    std::int32_t alignment; // a power of two
    std::int32_t position;
    std::int32_t size;
    std::int32_t gap;

    // Places the next block of `size` bytes; returns the end of the placement before any wrap.
    std::int32_t Calc(std::int32_t size);
};
