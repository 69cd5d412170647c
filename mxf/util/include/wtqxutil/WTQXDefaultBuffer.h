// The element buffer a source hands to the kit: a util::buffer behind the kit's buffer interface.
// Holders share it; the last one frees it with its bytes.
#pragma once

#include <wtqxutil/Util.h>

#include <wtqx/WTQXSourceBuffer.h>

class WTQXDefaultBuffer : public WTQXSourceBuffer {
public:
    unsigned char const* get() const override { return bytes_.data(); }
    std::size_t size() const override { return bytes_.size(); }

    util::buffer& buffer() { return bytes_; }
    util::buffer const& buffer() const { return bytes_; }

private:
    util::buffer bytes_;
};
