#include <ptc/StubSupport.h>

#include <cmnfw/ILogManager.h>
#include <ptc/DropLog.h>

#include <syslog.h>

namespace PTC {

namespace {
// One thread's call buffer; freed when the thread ends.
struct ThreadCallBuffer {
    simplebuffer buffer{0, nullptr, 0};
    bool busy = false;
    ~ThreadCallBuffer() { CSimpleBuffer::simplebuffer_destroy(&buffer); }
};
thread_local ThreadCallBuffer tCallBuffer;
} // namespace

CallBuffer::CallBuffer() : mShared(!tCallBuffer.busy) {
    if (mShared) {
        tCallBuffer.busy = true;
        mBuffer = &tCallBuffer.buffer;
        mBuffer->size = 0;
    } else {
        mBuffer = &mOwn;
        CSimpleBuffer::simplebuffer_init(&mOwn, nullptr, 0);
    }
    // The room is made once (for a nested call, each time); a failure shows as a pack that fails.
    if (mBuffer->alloc < kRoom)
        (void)CSimpleBuffer::simplebuffer_reserve(mBuffer, kRoom);
}

CallBuffer::~CallBuffer() {
    if (!mShared) {
        CSimpleBuffer::simplebuffer_destroy(&mOwn);
        return;
    }
    if (mBuffer->alloc > kKeep)
        CSimpleBuffer::simplebuffer_destroy(mBuffer);
    mBuffer->size = 0;
    tCallBuffer.busy = false;
}

long boundedCount(const char* where, long announced, unsigned long length, unsigned long elemSize) {
    unsigned long whole = elemSize ? length / elemSize : 0;
    long present = static_cast<long>(whole);
    long count = announced < 0 ? present : (announced < present ? announced : present);
    if ((announced >= 0 && announced != present) || (elemSize && length % elemSize)) {
        // where is the stub's own text for the item: one kind of drop each.
        decodeDrops().log(
            where, -1, LOG_WARNING, 133,
            "%s: %ld elements announced, the block of %lu bytes holds %ld of %lu bytes; %ld read", where,
            announced, length, present, elemSize, count);
    }
    return count;
}

void logListShort(const char* where, long announced, long present, const char* why) {
    decodeDrops().log(where, -1, LOG_WARNING, 133, "%s: %ld records announced, %ld read (%s)", where,
                      announced, present, why);
}

bool checkBatch(PayloadReader& reader, const char* where, int64_t pos, int64_t num, int64_t total) {
    if (pos < 0 || num < 0 || total < 0 || pos + num > total)
        return reader.reject("%s: batch window %lld + %lld outside the total %lld", where,
                             static_cast<long long>(pos), static_cast<long long>(num),
                             static_cast<long long>(total));
    return true;
}

const char* windowFault(int64_t pos, int64_t num, int64_t remain, int64_t announced) {
    // One text per kind: the drop log counts repeats of a kind rather than printing each.
    if (pos < 0)
        return "batch window with a negative start";
    if (num < 0)
        return "batch window with a negative count";
    if (remain < 0)
        return "batch window with a negative remainder";
    if (announced >= 0 && num > 0 && pos + num > announced)
        return "batch window past the list's announced total";
    return nullptr;
}

} // namespace PTC
