#include <wtqx/KLVKey.h>

#include <cstdio>
#include <ostream>

std::string KLVKey::toString() const {
    std::string text;
    text.reserve(47);
    char hex[4];
    for (std::size_t i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, i ? ".%02X" : "%02X", bytes_[i]);
        text += hex;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, KLVKey const& key) {
    // Written as one string, so the caller's fill, width and flags play no part and stay as they are.
    return out << key.toString();
}

KLVKey createKLVKey(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3, unsigned char b4,
                    unsigned char b5, unsigned char b6, unsigned char b7, unsigned char b8, unsigned char b9,
                    unsigned char b10, unsigned char b11, unsigned char b12, unsigned char b13,
                    unsigned char b14, unsigned char b15) {
    return KLVKey(
        std::array<unsigned char, 16>{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15});
}
