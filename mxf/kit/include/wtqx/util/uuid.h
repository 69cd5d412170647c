// The 16-byte code every report of the kit carries.
#pragma once

#include <wtqx/Export.h>

#include <array>
#include <cstring>

namespace util {

class WTQX_API uuid {
public:
    constexpr uuid() : bytes_{} {}
    constexpr explicit uuid(std::array<unsigned char, 16> const& bytes) : bytes_(bytes) {}

    unsigned char const* data() const { return bytes_.data(); }
    constexpr unsigned char operator[](std::size_t i) const { return bytes_[i]; }
    std::array<unsigned char, 16> const& bytes() const { return bytes_; }

    bool operator==(uuid const& o) const { return bytes_ == o.bytes_; }
    bool operator!=(uuid const& o) const { return bytes_ != o.bytes_; }
    bool operator<(uuid const& o) const { return std::memcmp(bytes_.data(), o.bytes_.data(), 16) < 0; }

private:
    std::array<unsigned char, 16> bytes_;
};

} // namespace util
