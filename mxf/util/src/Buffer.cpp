#include <wtqxutil/Util.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace util {

buffer::~buffer() {
    delete[] data_;
}

buffer::buffer(buffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)) {}

buffer& buffer::operator=(buffer&& other) noexcept {
    if (this != &other) {
        delete[] data_;
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void buffer::reserve(std::size_t n) {
    if (capacity_ >= n)
        return;
    std::size_t const amount = n > size_ ? n : size_;
    unsigned char* fresh = nullptr;
    if (amount != 0) {
        fresh = new (std::nothrow) unsigned char[amount];
        assertion_check(fresh != nullptr, "successful allocation");
    }
    if (size_ != 0) {
        bool const inRange =
            reinterpret_cast<std::uintptr_t>(data_) + size_ >= reinterpret_cast<std::uintptr_t>(data_);
        if (!inRange) {
            delete[] fresh;
            assertion_check(false, "valid range to append");
        }
        std::memcpy(fresh, data_, size_);
    }
    delete[] data_;
    data_ = fresh;
    capacity_ = amount;
}

void buffer::resize(std::size_t n) {
    reserve(n);
    if (n > size_)
        std::memset(data_ + size_, 0, n - size_);
    size_ = n;
}

void buffer::append(void const* data, std::size_t n) {
    if (n == 0)
        return;
    assertion_check(size_ + n >= size_, "valid range to append");
    // Grow geometrically so that a run of appends copies each byte a bounded number of times.
    std::size_t const wanted = size_ + n;
    if (wanted > capacity_)
        reserve(wanted > capacity_ * 2 || capacity_ * 2 < capacity_ ? wanted : capacity_ * 2);
    std::memcpy(data_ + size_, data, n);
    size_ += n;
}

} // namespace util
