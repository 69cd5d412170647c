/*
 * Buffers between a decoder that produces raw blocks and a reader that takes them, and keeps the
 * feeder's speed in step. The three static callbacks give the bitstream side a fixed work buffer
 * to write into. Decoded blocks wait in mCache, which owns their memory, until getRawData copies
 * one out or dropFrontRawData discards it. The cache level drives the IFileMediaControl given at
 * construction.
 */
#include <streaming_capture/StreamDecoders.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr uint32_t kWorkBuffer = 0x400000;
constexpr uint32_t kChunk = 0x100000;
constexpr size_t kPauseAbove = 120;
constexpr size_t kResumeBelow = 60;
} // namespace

DecodeCommon::DecodeCommon(IFileMediaControl* flowControl) : mFlowControl(flowControl) {
    mStream.request = memRequest;
    mStream.confirm = memConfirm;
    mStream.chunksize = memChunksize;
    // The static callbacks find their object through this pointer, so the object must stay at its
    // address while mStream is in use.
    mStream.Buf_IO_struct = this;
}

DecodeCommon::~DecodeCommon() {
    cleanUpCache();
}

DecodeCommon* DecodeCommon::owner(bufstream_tt* bs) {
    return bs ? static_cast<DecodeCommon*>(bs->Buf_IO_struct) : nullptr;
}

uint8_t* DecodeCommon::memRequest(bufstream_tt* bs, uint32_t n) {
    DecodeCommon* d = owner(bs);
    // The sum is widened to 64 bits so that a huge n cannot wrap. With 0x300000 confirmed,
    // 0x100000 more just fits; one byte more gives null.
    if (!d || uint64_t(d->mConfirmed) + n > kWorkBuffer)
        return nullptr;
    if (d->mWork.empty())
        d->mWork.resize(kWorkBuffer);
    return d->mWork.data() + d->mConfirmed;
}

uint32_t DecodeCommon::memConfirm(bufstream_tt* bs, uint32_t n) {
    DecodeCommon* d = owner(bs);
    if (!d || uint64_t(d->mConfirmed) + n > kWorkBuffer)
        return 0;
    d->mConfirmed += n;
    return n;
}

uint32_t DecodeCommon::memChunksize(bufstream_tt*) {
    return kChunk;
}

void DecodeCommon::pushDataCache(_tagRawDataBuffer buffer) {
    bool pause;
    {
        std::lock_guard<std::mutex> lock(mCacheMutex);
        mCache.push_back(buffer);
        pause = mCache.size() > kPauseAbove;
    }
    // The feeder is told outside the cache lock: it may take its own lock, and the capture side
    // calls into the cache under that lock.
    if (pause && mFlowControl)
        mFlowControl->stopReading();
}

bool DecodeCommon::frontDataCache(_tagRawDataBuffer& out) {
    bool taken = false, resume;
    {
        std::lock_guard<std::mutex> lock(mCacheMutex);
        if (!mCache.empty()) {
            out = mCache.front();
            mCache.pop_front();
            taken = true;
        } else {
            out = _tagRawDataBuffer{};
        }
        // Above 120 blocks the feeder pauses, below 60 it resumes; between them nothing changes,
        // so it doesn't flip on each block.
        resume = mCache.size() < kResumeBelow;
    }
    if (resume && mFlowControl)
        mFlowControl->startReading();
    return taken;
}

int DecodeCommon::getRawData(signed char* dst, int& length) {
    _tagRawDataBuffer b;
    if (!frontDataCache(b)) {
        length = 0;
        return static_cast<int>(0x80000001u);
    }
    // A block is consumed whole: 4096 bytes read into 1024 lose the other 3072.
    const int n = dst ? std::min(b.length, std::max(length, 0)) : 0;
    if (n > 0)
        std::memcpy(dst, b.data, static_cast<size_t>(n));
    length = n;
    freeDataBuffer(b);
    return 0;
}

// Discards the oldest block without itself resuming a paused feeder.
void DecodeCommon::dropFrontRawData() {
    _tagRawDataBuffer b;
    {
        std::lock_guard<std::mutex> lock(mCacheMutex);
        if (mCache.empty())
            return;
        b = mCache.front();
        mCache.pop_front();
    }
    freeDataBuffer(b);
}

void DecodeCommon::cleanUpCache() {
    std::list<_tagRawDataBuffer> all;
    {
        std::lock_guard<std::mutex> lock(mCacheMutex);
        all.swap(mCache);
    }
    for (auto& b : all)
        freeDataBuffer(b);
}

size_t DecodeCommon::cacheSize() const {
    std::lock_guard<std::mutex> lock(mCacheMutex);
    return mCache.size();
}

_tagRawDataBuffer DecodeCommon::allocDataBuffer(const void* src, int size) {
    _tagRawDataBuffer b;
    if (size <= 0)
        return b;
    b.data = new (std::nothrow) signed char[static_cast<size_t>(size)];
    if (b.data) {
        b.length = size;
        if (src)
            std::memcpy(b.data, src, static_cast<size_t>(size));
    }
    return b;
}

void DecodeCommon::freeDataBuffer(_tagRawDataBuffer& b) {
    // Copies of the struct share data, so only one of them may be freed.
    delete[] b.data;
    b.data = nullptr;
    b.length = 0;
}
