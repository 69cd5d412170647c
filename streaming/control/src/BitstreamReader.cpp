#include <streaming_control/BitstreamReader.h>

uint32_t BitstreamReader::loadWord(int count) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word <<= 8;
        if (i < count && mReadPos + i < mSize)
            word |= mData[mReadPos + i];
    }
    mReadPos += 4;
    return word;
}

void BitstreamReader::SetData(const unsigned char* data, int size) {
    mData = data;
    mSize = data && size > 0 ? size : 0;
    mReadPos = 0;
    mBitPos = 0;
    mConsumed = 0;
    mOverRun = false;
    mCurrent = loadWord(4);
    mNext = loadWord(4);
}

uint32_t BitstreamReader::PeekBits(int n) const {
    if (n <= 0 || mOverRun)
        return 0;
    if (n > 32)
        n = 32;
    const uint64_t both = (static_cast<uint64_t>(mCurrent) << 32) | mNext;
    return static_cast<uint32_t>((both << mBitPos) >> (64 - n));
}

void BitstreamReader::FlushBits(int n) {
    if (n <= 0 || mOverRun)
        return;
    if (n > 32)
        n = 32;
    mConsumed += n;
    if (mConsumed > static_cast<int64_t>(mSize) * 8) {
        mOverRun = true;
        mCurrent = mNext = 0;
        mBitPos = 0;
        return;
    }
    mBitPos += n;
    if (mBitPos < 32)
        return;
    // The next word becomes current; past the data the words read as zero bits.
    const int remaining = mSize - mReadPos;
    mCurrent = mNext;
    mNext = remaining > 0 ? loadWord(remaining < 4 ? remaining : 4) : 0;
    mBitPos -= 32;
}

uint32_t BitstreamReader::GetBits(int n) {
    const uint32_t value = PeekBits(n);
    FlushBits(n);
    return value;
}

uint32_t BitstreamReader::get_ue() {
    int zeros = 0;
    while (GetBits(1) == 0) {
        if (mOverRun)
            return 0;
        // A code longer than 32 bits cannot be represented: the data is not a valid stream.
        if (++zeros > 31) {
            mOverRun = true;
            return 0;
        }
    }
    if (zeros == 0)
        return 0;
    const uint32_t rest = GetBits(zeros);
    return mOverRun ? 0 : rest + (1u << zeros) - 1;
}

int32_t BitstreamReader::get_se() {
    const uint32_t k = get_ue();
    if (k & 1)
        return static_cast<int32_t>((k + 1) / 2);
    return -static_cast<int32_t>(k / 2);
}
