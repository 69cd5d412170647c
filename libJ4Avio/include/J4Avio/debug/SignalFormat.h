// Video sizes, frame rates and the detected-format record of a board's signal commands.
#pragma once

#include <cstdint>

enum VIDEO_SIZE {
    VIDEO_SIZE_1920_1080 = 1,
    VIDEO_SIZE_1920_1080_1440 = 2,
    VIDEO_SIZE_1280_720 = 3,
    VIDEO_SIZE_720_576 = 4,
    VIDEO_SIZE_720_480 = 5,
    VIDEO_SIZE_720_608 = 6,
    VIDEO_SIZE_720_512 = 7,
};

enum FRAME_RATE {
    FRAME_RATE_5994I = 1,
    FRAME_RATE_50I = 2,
    FRAME_RATE_2997PSF = 3,
    FRAME_RATE_25PSF = 4,
    FRAME_RATE_24PSF = 5,
    FRAME_RATE_2398PSF = 6,
    FRAME_RATE_5994P = 7,
    FRAME_RATE_50P = 8,
    FRAME_RATE_24P = 9,
    FRAME_RATE_2398P = 10,
};

typedef int CHROMA_FORMAT;

// What a format detection found: the first word is the detected code (255 when none).
struct VideoFormat {
    std::uint32_t format;
    std::uint32_t reserved[3];
};
