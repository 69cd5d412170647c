// A 16-byte UUID naming a header-metadata object (instance and generation UIDs).
#pragma once

#include <wtqx/Export.h>

#include <array>
#include <cstring>
#include <iosfwd>
#include <string>

class WTQX_API MXFUID {
public:
    // A new random identifier.
    MXFUID();
    explicit MXFUID(std::array<unsigned char, 16> const& bytes) : bytes_(bytes) {}

    unsigned char* data() { return bytes_.data(); }
    unsigned char const* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return 16; }
    std::array<unsigned char, 16> const& bytes() const { return bytes_; }

    // 8-4-4-4-12 lower-case hexadecimal digits.
    std::string toString() const;

    bool operator==(MXFUID const& o) const { return bytes_ == o.bytes_; }
    bool operator!=(MXFUID const& o) const { return bytes_ != o.bytes_; }
    bool operator<(MXFUID const& o) const { return std::memcmp(bytes_.data(), o.bytes_.data(), 16) < 0; }

private:
    std::array<unsigned char, 16> bytes_;
};

// The 8-4-4-4-12 form; the stream's fill character and flags are left as they were.
WTQX_API std::ostream& operator<<(std::ostream& out, MXFUID const& uid);
