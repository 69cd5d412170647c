// The board's 256-byte per-frame record and the firmware-log record of the log area.
#pragma once

#include <cstdint>

struct FrameLog {
    std::uint32_t words[64]; // words 0-2 in host order once delivered; word 1 the sequence number
};

struct _tagFirmwareLog {
    std::uint32_t frame_count;
    std::uint32_t time_info; // the record's sequence number
    std::uint32_t time_code;
    std::uint32_t length; // text bytes
    char text[240];       // one or more NUL-separated lines
};

static_assert(sizeof(FrameLog) == 256 && sizeof(_tagFirmwareLog) == 256, "log records");
