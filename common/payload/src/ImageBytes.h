// Little-endian field access for the memory-image records: writers put each field at its offset in a
// zeroed buffer, readers take it back, so padding never carries stray bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace payload_image {

class Writer {
public:
    explicit Writer(uint8_t* base) : base_(base) {}
    void i32(size_t off, int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            base_[off + i] = static_cast<uint8_t>(u >> (8 * i));
    }
    void f32(size_t off, float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        i32(off, static_cast<int32_t>(u));
    }
    void b(size_t off, bool v) { base_[off] = v ? 1 : 0; }

private:
    uint8_t* base_;
};

class Reader {
public:
    explicit Reader(const uint8_t* base) : base_(base) {}
    int32_t i32(size_t off) const {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(base_[off + i]) << (8 * i);
        return static_cast<int32_t>(u);
    }
    float f32(size_t off) const {
        const uint32_t u = static_cast<uint32_t>(i32(off));
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    bool b(size_t off) const { return base_[off] != 0; }

private:
    const uint8_t* base_;
};

} // namespace payload_image
