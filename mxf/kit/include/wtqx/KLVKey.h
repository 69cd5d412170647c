// A 16-byte key or universal label, held in file order. Byte 7 is the registry version of a label:
// it is kept and written back, but never takes part in equality or order, so a label registered
// again under a later version still finds the same entry.
#pragma once

#include <wtqx/Export.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>

class WTQX_API KLVKey {
public:
    constexpr KLVKey() : bytes_{} {}
    constexpr explicit KLVKey(std::array<unsigned char, 16> const& bytes) : bytes_(bytes) {}

    unsigned char& operator[](std::size_t i) { return bytes_[i]; }
    constexpr unsigned char operator[](std::size_t i) const { return bytes_[i]; }
    unsigned char* data() { return bytes_.data(); }
    unsigned char const* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return 16; }
    std::array<unsigned char, 16> const& bytes() const { return bytes_; }

    // Upper-case hexadecimal bytes joined by "." (06.0E.2B.34...).
    std::string toString() const;

    // Bytes 0 to 6, then 8 to 15, as unsigned bytes; byte 7 never counts.
    static constexpr int compare(KLVKey const& a, KLVKey const& b) {
        for (std::size_t i = 0; i < 16; ++i) {
            if (i == 7)
                continue;
            if (a.bytes_[i] != b.bytes_[i])
                return a.bytes_[i] < b.bytes_[i] ? -1 : 1;
        }
        return 0;
    }

    // compare(a, b) == 0, two words at a time: every element of a file is matched against several
    // keys on its way through the readers.
    static bool equal(KLVKey const& a, KLVKey const& b) {
        static constexpr unsigned char keep[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        std::uint64_t a0, a1, b0, b1, mask;
        std::memcpy(&a0, a.bytes_.data(), 8);
        std::memcpy(&b0, b.bytes_.data(), 8);
        std::memcpy(&a1, a.bytes_.data() + 8, 8);
        std::memcpy(&b1, b.bytes_.data() + 8, 8);
        std::memcpy(&mask, keep, 8);
        return ((a0 ^ b0) & mask) == 0 && a1 == b1;
    }

private:
    std::array<unsigned char, 16> bytes_;
};

inline bool operator==(KLVKey const& a, KLVKey const& b) {
    return KLVKey::equal(a, b);
}
inline bool operator!=(KLVKey const& a, KLVKey const& b) {
    return !KLVKey::equal(a, b);
}
inline bool operator<(KLVKey const& a, KLVKey const& b) {
    return KLVKey::compare(a, b) < 0;
}
inline bool operator>(KLVKey const& a, KLVKey const& b) {
    return KLVKey::compare(a, b) > 0;
}
inline bool operator<=(KLVKey const& a, KLVKey const& b) {
    return KLVKey::compare(a, b) <= 0;
}
inline bool operator>=(KLVKey const& a, KLVKey const& b) {
    return KLVKey::compare(a, b) >= 0;
}

// Prints the text form; the stream's fill character and flags are left as they were.
WTQX_API std::ostream& operator<<(std::ostream& out, KLVKey const& key);

WTQX_API KLVKey createKLVKey(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
                             unsigned char b4, unsigned char b5, unsigned char b6, unsigned char b7,
                             unsigned char b8, unsigned char b9, unsigned char b10, unsigned char b11,
                             unsigned char b12, unsigned char b13, unsigned char b14, unsigned char b15);
