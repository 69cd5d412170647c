// The bytes of one essence element as a source hands them to the kit's driver.
#pragma once

#include <wtqx/Export.h>

#include <cstddef>

class WTQX_API WTQXSourceBuffer {
public:
    virtual ~WTQXSourceBuffer() {}
    virtual unsigned char const* get() const = 0;
    virtual std::size_t size() const = 0;
};
