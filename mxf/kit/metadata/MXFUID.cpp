#include <wtqx/MXFUID.h>

#include <uuid/uuid.h>

#include <cstdio>
#include <ostream>

MXFUID::MXFUID() {
    uuid_t fresh;
    uuid_generate(fresh);
    std::memcpy(bytes_.data(), fresh, 16);
}

std::string MXFUID::toString() const {
    std::string text;
    text.reserve(36);
    char hex[4];
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        std::snprintf(hex, sizeof hex, "%02x", bytes_[i]);
        text += hex;
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, MXFUID const& uid) {
    // One string: the caller's fill, width and flags play no part and stay as they were.
    return out << uid.toString();
}
