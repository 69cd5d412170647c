// The switcher board's control-packet frame, the one codec that the back-end, the card console and the
// card emulation share (so that every side agrees on the length field and the checksum):
//
//   01 02 | length (big-endian, body + 5) | protocol id, 0x50, sub-id | 00 00 | body | checksum | 03
//
// The checksum is the two's complement of the 8-bit sum of bytes 2 to 8 + n (the length, the ids, the
// two request bytes and the body): bytes 2 to 9 + n of a good frame add up to 0 modulo 256.
#pragma once

#include <J4Avio/J4AvioDef.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mcs {

constexpr std::uint8_t FRAME_DLE = 0x01;
constexpr std::uint8_t FRAME_STX = 0x02;
constexpr std::uint8_t FRAME_ETX = 0x03;
constexpr std::size_t FRAME_HEADER_SIZE = sizeof(MCS_START_OF_HEADER);                // 9
constexpr std::size_t FRAME_OVERHEAD = FRAME_HEADER_SIZE + sizeof(MCS_END_OF_HEADER); // 11
// The packet record holds the body and the two trailer bytes.
constexpr std::size_t FRAME_MAX_BODY = MCS_CMD_DATA_SIZE - sizeof(MCS_END_OF_HEADER); // 3070
constexpr std::size_t FRAME_MAX_SIZE = FRAME_MAX_BODY + FRAME_OVERHEAD;               // 3081

// The id bytes of the four command families (protocol id, 0x50, sub-id).
constexpr MCS_COMMON_ID_SET IDS_SWITCHER = {0x01, 0x50, 0x20};
constexpr MCS_COMMON_ID_SET IDS_AUDIO = {0x02, 0x50, 0x30};
constexpr MCS_COMMON_ID_SET IDS_CAMERA = {0x04, 0x50, 0x40};
constexpr MCS_COMMON_ID_SET IDS_UTILITY = {0x06, 0x50, 0x60};

// Checksum of a frame whose header and body are in place (bytes 2 to 8 + n).
inline std::uint8_t frameChecksum(const std::uint8_t* frame, std::size_t bodyLength) {
    std::uint8_t sum = 0;
    for (std::size_t i = 2; i < FRAME_HEADER_SIZE + bodyLength; ++i)
        sum = static_cast<std::uint8_t>(sum + frame[i]);
    return static_cast<std::uint8_t>(-sum);
}

// Builds a frame of n body bytes into out (capacity bytes). The body may already lie where it goes
// (out + 9) or overlap it. Returns the frame length n + 11, or -1 when it does not fit or an argument
// is missing (out is then untouched).
inline int buildFrame(std::uint8_t* out, std::size_t capacity, const MCS_COMMON_ID_SET& ids,
                      const std::uint8_t* body, std::size_t n) {
    if (!out || (n > 0 && !body) || n > FRAME_MAX_BODY || capacity < n + FRAME_OVERHEAD)
        return -1;
    if (n > 0 && body != out + FRAME_HEADER_SIZE)
        std::memmove(out + FRAME_HEADER_SIZE, body, n);
    const std::size_t length = n + 5;
    out[0] = FRAME_DLE;
    out[1] = FRAME_STX;
    out[2] = static_cast<std::uint8_t>(length >> 8);
    out[3] = static_cast<std::uint8_t>(length & 0xFF);
    out[4] = ids.prt_id;
    out[5] = ids.send_id;
    out[6] = ids.recv_id;
    out[7] = 0;
    out[8] = 0;
    out[FRAME_HEADER_SIZE + n] = frameChecksum(out, n);
    out[FRAME_HEADER_SIZE + n + 1] = FRAME_ETX;
    return static_cast<int>(n + FRAME_OVERHEAD);
}

// The same into a packet record.
inline int buildFrame(_MCSCommonProtocol* packet, const MCS_COMMON_ID_SET& ids, const std::uint8_t* body,
                      std::size_t n) {
    return buildFrame(reinterpret_cast<std::uint8_t*>(packet), sizeof(_MCSCommonProtocol), ids, body, n);
}

enum class FrameCheck {
    Ok,
    TooShort,    // fewer than 11 bytes, or no frame at all
    BadStart,    // bytes 0 and 1 are not 01 02
    BadLength,   // the length field does not match the size (length + 6 bytes)
    BadChecksum, // bytes 2 to 9 + n do not add up to 0 modulo 256
    BadEnd,      // the last byte is not 03
};

inline const char* frameCheckText(FrameCheck check) {
    switch (check) {
    case FrameCheck::Ok:
        return "ok";
    case FrameCheck::TooShort:
        return "too short";
    case FrameCheck::BadStart:
        return "bad start bytes";
    case FrameCheck::BadLength:
        return "length field does not match the size";
    case FrameCheck::BadChecksum:
        return "bad checksum";
    case FrameCheck::BadEnd:
        return "bad end byte";
    }
    return "unknown";
}

// Checks one whole frame of size bytes.
inline FrameCheck checkFrame(const std::uint8_t* frame, std::size_t size) {
    if (!frame || size < FRAME_OVERHEAD)
        return FrameCheck::TooShort;
    if (frame[0] != FRAME_DLE || frame[1] != FRAME_STX)
        return FrameCheck::BadStart;
    const std::size_t length = (static_cast<std::size_t>(frame[2]) << 8) | frame[3];
    if (length + 6 != size)
        return FrameCheck::BadLength;
    const std::size_t n = size - FRAME_OVERHEAD;
    if (frame[FRAME_HEADER_SIZE + n] != frameChecksum(frame, n))
        return FrameCheck::BadChecksum;
    if (frame[size - 1] != FRAME_ETX)
        return FrameCheck::BadEnd;
    return FrameCheck::Ok;
}

// Body length of a frame that passed checkFrame.
inline std::size_t frameBodyLength(std::size_t size) {
    return size >= FRAME_OVERHEAD ? size - FRAME_OVERHEAD : 0;
}

} // namespace mcs
