// Result packets of one board and the bounded pool they live in (at most 128, 8 made at once).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

class CPacketPool;

struct ResultPacket {
    CPacketPool* owner = nullptr;
    std::atomic<int> state{0}; // 0 free, 1 taken, 2 queued, 3 being delivered
    alignas(4) std::uint8_t data[256] = {};

    std::uint32_t word(int i) const;
};

class CPacketPool {
public:
    static constexpr int MAX_PACKETS = 128;
    CPacketPool();
    ~CPacketPool();
    CPacketPool(const CPacketPool&) = delete;
    CPacketPool& operator=(const CPacketPool&) = delete;

    int getFree(ResultPacket** out);
    void setFree(ResultPacket* packet);
    int setReady(ResultPacket* packet, std::deque<ResultPacket*>* queue);
    size_t created() const;
    size_t freeCount() const;

private:
    bool owns(ResultPacket* packet) const; // with m_mutex held
    mutable std::mutex m_mutex;
    std::deque<ResultPacket*> m_free;
    std::deque<ResultPacket*> m_all;
};

// Copies len bytes reversing the bytes of each 32-bit word; a remainder of 1 to 3 bytes is not copied.
// dst may equal src.
void _conv_cpy32(void* dst, const void* src, unsigned len);
