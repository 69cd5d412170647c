// Small pieces that the append tool and the recording library share: the kit's condition check (one
// typeinfo, defined by the kit), the command line's usage error and the growable byte buffer.
#pragma once

#include <wtqx/util/assertion.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace util {

namespace cmd {

// A command line the tool cannot run with; the run tells it from other failures by its class.
class bad_usage : public std::invalid_argument {
public:
    explicit bad_usage(std::string const& text) : std::invalid_argument(text) {}
};

} // namespace cmd

// Owned, growable bytes. A failed growth leaves the buffer as it was.
class buffer {
public:
    buffer() = default;
    ~buffer();
    buffer(buffer const&) = delete;
    buffer& operator=(buffer const&) = delete;
    buffer(buffer&& other) noexcept;
    buffer& operator=(buffer&& other) noexcept;

    // Room for n bytes, keeping the content ("successful allocation", "valid range to append").
    void reserve(std::size_t n);
    // Sets the bytes in use to n, growing first; new bytes are zero.
    void resize(std::size_t n);
    // Appends n bytes from data.
    void append(void const* data, std::size_t n);
    void clear() { size_ = 0; }

    unsigned char* data() { return data_; }
    unsigned char const* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }

private:
    unsigned char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace util
