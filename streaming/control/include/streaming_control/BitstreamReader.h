// A big-endian bit reader over a byte buffer (most significant bit first) with Exp-Golomb codes, for
// the scalability information of H.264 parameter sets. Reading past the end raises the overrun flag;
// from then on every read gives 0, so a parser driven by hostile lengths stops instead of looping.
#pragma once

#include <cstdint>

class BitstreamReader {
public:
    void SetData(const unsigned char* data, int size);
    // The next n bits (0 to 32) without consuming them.
    uint32_t PeekBits(int n) const;
    void FlushBits(int n);
    uint32_t GetBits(int n);
    // ue(v): 0 when the first bit is 1 or when the data ran out while counting.
    uint32_t get_ue();
    int32_t get_se();
    bool IsReadOverRun() const { return mOverRun; }

private:
    uint32_t loadWord(int count);

    uint32_t mCurrent = 0;
    uint32_t mNext = 0;
    int mBitPos = 0;
    int mReadPos = 0;
    const unsigned char* mData = nullptr;
    int mSize = 0;
    int64_t mConsumed = 0;
    bool mOverRun = false;
};
