// Pieces the board managers share: a board memory area with its write position, the twice-repeated
// bounded wait of the clear and reply handshakes, and a host buffer aligned for DMA.
#pragma once

#include <j4avio_seam/DriverPort.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace j4avio {

// One board memory area and where the next frame goes in it.
struct AreaRecord {
    std::uint32_t start;
    std::uint32_t size;
    std::uint32_t alignment;
    std::uint32_t writePosition;
    std::uint32_t lastBytes;
    std::uint32_t lastPadding;

    void place(std::uint32_t s, std::uint32_t z, std::uint32_t align) {
        start = s;
        size = z;
        alignment = align;
        writePosition = s;
        lastBytes = 0;
        lastPadding = 0;
    }
    bool present() const { return start != 0xFFFFFFFFu && size != 0xFFFFFFFFu; }
};

// A memory-map pair is accepted when its size and start lie in range and it ends by 0x1F000000.
inline bool pairAccepted(std::uint32_t start, std::uint32_t size, std::uint32_t minSize,
                         std::uint32_t maxSize, std::uint32_t minStart) {
    return size >= minSize && size <= maxSize && start >= minStart &&
           static_cast<std::uint64_t>(start) + size <= 0x1F000000u;
}

// Waits on cv until done() holds, in waits of `nominal` (through the driver seam); the wait is repeated
// once after a time-out. False after the second time-out.
template <class Pred>
bool waitTwice(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
               std::chrono::microseconds nominal, Pred done) {
    int timeouts = 0;
    auto deadline = std::chrono::steady_clock::now() + driverPort().waitLength(nominal);
    while (!done()) {
        if (cv.wait_until(lock, deadline) == std::cv_status::timeout && !done()) {
            if (++timeouts == 2)
                return false;
            deadline = std::chrono::steady_clock::now() + driverPort().waitLength(nominal);
        }
    }
    return true;
}

// A zero-filled host buffer aligned to 1024 bytes (DMA granule); empty when it could not be allocated.
class AlignedBuffer {
public:
    explicit AlignedBuffer(std::size_t size) {
        std::size_t rounded = (size + 1023) & ~static_cast<std::size_t>(1023);
        m_data = static_cast<std::uint8_t*>(std::aligned_alloc(1024, rounded));
        if (m_data) {
            memset(m_data, 0, rounded);
            m_size = size;
        }
    }
    ~AlignedBuffer() { std::free(m_data); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    std::uint8_t* get() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

inline std::uint32_t roundUp1024(std::uint32_t n) {
    return (n + 1023u) & ~1023u;
}

} // namespace j4avio
