// The event frame on the wire: seven little-endian 64-bit header words, then the payload from byte
// 56, zero-filled to exactly 20480 bytes. The receiving endpoint answers every read with "OK" NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace PTC {

constexpr size_t kFrameSize = 20480;
constexpr size_t kFrameHeaderSize = 56;
constexpr long kMaxPayload = static_cast<long>(kFrameSize - kFrameHeaderSize); // 20424
constexpr unsigned char kAck[3] = {'O', 'K', 0};

enum FrameWord {
    kWordDestination = 0,
    kWordObject,
    kWordMethod,
    kWordReserved,
    kWordCallback,
    kWordLength,
    kWordRemote
};

// On a little-endian host a word is the value's own eight bytes: one store or load each.
inline void putFrameWord(unsigned char* frame, int word, int64_t value) {
    uint64_t v = static_cast<uint64_t>(value);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(frame + word * 8, &v, sizeof v);
#else
    for (int i = 0; i < 8; ++i)
        frame[word * 8 + i] = static_cast<unsigned char>(v >> (8 * i));
#endif
}

inline int64_t getFrameWord(const unsigned char* frame, int word) {
    uint64_t v = 0;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&v, frame + word * 8, sizeof v);
#else
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | frame[word * 8 + i];
#endif
    return static_cast<int64_t>(v);
}

} // namespace PTC
