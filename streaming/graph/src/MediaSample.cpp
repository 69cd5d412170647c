/*
 * Lends media samples that live in a fixed pool of equal blocks, and keeps a size-limited queue of
 * sample pointers. AllocSample takes a block from the free list, waiting if there is none; the
 * last Release of the sample gives it back through ReleaseSample, which wakes the waiting senders.
 * Every Reset rebuilds the free list and raises a generation number, so a block lent earlier is
 * refused when it comes back. The free list and the wake signal are guarded by mLock.
 * MediaSampleList is independent of the pool and never changes a reference count, so its users
 * must release what they take out.
 */
#include <streaming_graph/MediaSample.h>

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <new>

namespace {
// The longest a waiting sender sleeps before it looks at its stop conditions again.
constexpr std::chrono::milliseconds kWaitSlice(100);
// The highest number of blocks in use seen by any connection (allocation log only).
std::atomic<int> gMaxUsedBlocks{0};
thread_local const std::atomic<bool>* tStopFlag = nullptr;
} // namespace

namespace graph_thread {
// Stores the pointer for the calling thread alone, and the flag itself stays with the caller. It
// must outlive its use here: pass null before the flag is destroyed.
void setStopFlag(const std::atomic<bool>* flag) {
    tStopFlag = flag;
}
bool stopRequested() {
    // A thread that never set a flag has a null pointer here and is never asked to stop.
    return tStopFlag && tStopFlag->load(std::memory_order_acquire);
}
} // namespace graph_thread

// ---- MCMediaSample ----

int MCMediaSample::Release() {
    const int now = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == 0) {
        // The block goes back first, because ReleaseSample still reads the block and generation
        // from this sample. The reference taken in setLender is dropped after that, since it may
        // be the one keeping the pool mapped. A sample without a lender is simply deleted.
        if (IMCConnection* owner = mOwner) {
            owner->ReleaseSample(this);
            owner->Release();
        }
        delete this;
    }
    return now;
}

void MCMediaSample::setLender(IMCConnection* owner, uint8_t* block, uint64_t generation) {
    // The new owner is referenced before the old one is released, so setting the same connection
    // again cannot drop its count to zero in between.
    if (owner)
        owner->AddRef();
    if (mOwner)
        mOwner->Release();
    mOwner = owner;
    mBlock = block;
    mGeneration = generation;
}

MCRESULT MCMediaSample::GetDataPointer(uint8_t*& data, uint32_t& length) {
    data = mProps.data;
    length = mProps.length;
    return MC_OK;
}

MCRESULT MCMediaSample::GetSampleProps(MCSampleProps*& props) {
    // Hands out the sample's own record, not a copy: changes made through it are seen by every
    // later reader, and it is valid only while the sample lives.
    props = &mProps;
    return MC_OK;
}

// ---- MemBuffStreamConnection ----

MemBuffStreamConnection* MemBuffStreamConnection::CreateInstance(int count, int size) {
    if (count <= 0 || size <= 0)
        return nullptr;
    auto* connection = new (std::nothrow) MemBuffStreamConnection();
    if (!connection)
        return nullptr;
    connection->setBlockCount(count);
    connection->setBlockSize(size);
    // Both factors are widened before the multiplication; 64 blocks of 64 MiB make 4 GiB, which an
    // int product could not hold.
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(size);
    void* pool = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pool == MAP_FAILED) {
        connection->Release();
        return nullptr;
    }
    connection->mPool = static_cast<uint8_t*>(pool);
    connection->mPoolBytes = bytes;
    // The first Reset is what fills the free list; until then the pool has memory but no block to
    // lend.
    connection->Reset();
    return connection;
}

MemBuffStreamConnection::~MemBuffStreamConnection() {
    if (mPool)
        munmap(mPool, mPoolBytes);
}

MCRESULT MemBuffStreamConnection::Reset() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mFreeList.clear();
        // Every page back to the system: the blocks read as zeros again and take no memory until a
        // sample is written into them.
        madvise(mPool, mPoolBytes, MADV_DONTNEED);
        const size_t size = static_cast<size_t>(getBlockSize());
        // Block i starts at i times the block size: with blocks of 4096 bytes, block 2 starts 8192
        // bytes into the pool. ownsBlock relies on this layout.
        for (int i = 0; i < getBlockTotalCount(); ++i)
            mFreeList.push_back(mPool + static_cast<size_t>(i) * size);
        // Blocks lent before this point are not taken back; senders waiting now give up.
        mGeneration.fetch_add(1, std::memory_order_acq_rel);
        // Raised although waiters will get nothing: it takes them out of their loop, where the
        // changed generation makes them fail.
        mFreeSignal = true;
    }
    mFreeSignalCond.notify_all();
    return MC_OK;
}

// AllocSample calls this without holding mLock, as it calls into the pin and its component. A
// missing pin or component is no reason to give up; a pool reset, the thread's stop flag or a
// stopped component is.
bool MemBuffStreamConnection::senderShouldGiveUp(uint64_t generation) {
    if (mGeneration.load(std::memory_order_acquire) != generation)
        return true;
    if (graph_thread::stopRequested())
        return true;
    if (IMCPin* out = mOutPin.load())
        if (IMCComponent* component = out->getComponent())
            if (component->getState() == COMPONENT_STATE_STOPPED)
                return true;
    return false;
}

MCRESULT MemBuffStreamConnection::AllocSample(IMCMediaSample*& sample) {
    auto* created = new MCMediaSample();
    sample = created;
    std::unique_lock<std::mutex> lock(mLock);
    // Read under the lock and kept for the whole call: it shows whether a Reset happened during
    // the wait, and it is stamped on the sample for ReleaseSample to compare.
    const uint64_t generation = mGeneration.load(std::memory_order_acquire);
    if (mFreeList.empty()) {
        // Cleared before the lock is let go for the log line, so a block returned during the
        // printing sets it again and the loop below is not entered.
        mFreeSignal = false;
        lock.unlock();
        std::fprintf(stderr, "Wait for free buffers\n");
        lock.lock();
        mWaiters.fetch_add(1);
        while (!mFreeSignal) {
            lock.unlock();
            const bool giveUp = senderShouldGiveUp(generation);
            lock.lock();
            // The signal is looked at again after relocking, because a block may have come back
            // while the stop conditions were checked unlocked; sleeping then would miss that
            // notification.
            if (giveUp || mFreeSignal)
                break;
            // The sleep is bounded because neither the stop flag nor a component's state change
            // notifies this condition.
            mFreeSignalCond.wait_for(lock, kWaitSlice);
        }
        mWaiters.fetch_sub(1);
    }
    // A signal does not promise a block: SendSample raises it too, and another sender may have
    // taken the block first. After a Reset the call fails even if blocks are free.
    if (mFreeList.empty() || mGeneration.load(std::memory_order_acquire) != generation) {
        lock.unlock();
        // setLender has not run for this sample, so dropping it returns no block to the pool.
        created->Release();
        sample = nullptr;
        {
            std::lock_guard<std::mutex> relock(mLock);
            // Passes the wake-up on: other waiters leave their loops as well and look at the free
            // list for themselves.
            mFreeSignal = true;
        }
        mFreeSignalCond.notify_all();
        return MC_E_FAIL;
    }
    // Counted before this block is taken: with 8 blocks and 5 free it is 3, and that is the figure
    // logged below.
    const int usedBefore = getBlockTotalCount() - static_cast<int>(mFreeList.size());
    // Blocks leave at the front and come back at the back, so the one free for longest is used
    // next.
    uint8_t* block = mFreeList.front();
    mFreeList.pop_front();
    if (mFreeList.empty())
        mFreeSignal = false;
    lock.unlock();
    MCSampleProps& props = created->props();
    props.data = block;
    props.buffer = block;
    props.connection = this;
    // From here on the sample's last Release returns the block and drops the reference on this
    // connection.
    created->setLender(this, block, generation);
    if (mLogAlloc.load()) {
        int seen = gMaxUsedBlocks.load();
        // Raises the shared maximum without a lock. A failed exchange reloads seen, so the loop
        // ends once this value is stored or another thread has stored one at least as high.
        while (usedBefore > seen && !gMaxUsedBlocks.compare_exchange_weak(seen, usedBefore)) {
        }
        std::fprintf(stderr, "%s::AllocSample(),   Address:%p , BufferStatus:%d -MAX:%d \n", mName.c_str(),
                     static_cast<void*>(created), usedBefore, gMaxUsedBlocks.load());
    }
    return MC_OK;
}

MCRESULT MemBuffStreamConnection::SendSample(IMCMediaSample* sample) {
    const MCRESULT r = BaseConnection::SendSample(sample);
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (r == MC_OK)
            mFreeSignal = true;
        if (mLogSend.load())
            std::fprintf(stderr, "%s::SendSample(), Address:%p , BufferStatus:%d\n", mName.c_str(),
                         static_cast<void*>(sample),
                         getBlockTotalCount() - static_cast<int>(mFreeList.size()));
        // Raised whatever the result, so waiting senders check the free list after each send.
        mFreeSignal = true;
    }
    mFreeSignalCond.notify_all();
    return r;
}

MCRESULT MemBuffStreamConnection::ReleaseSample(IMCMediaSample* sample) {
    if (!sample)
        return MC_E_POINTER;
    uint8_t* block = nullptr;
    // A sample of another class carries no generation, so it passes as current and is judged by
    // its data address alone.
    uint64_t generation = mGeneration.load();
    if (auto* own = dynamic_cast<MCMediaSample*>(sample)) {
        block = own->block();
        generation = own->poolGeneration();
    } else {
        uint32_t length = 0;
        sample->GetDataPointer(block, length);
    }
    if (!block)
        return MC_E_FAIL;
    {
        // Reset changes the generation under this same lock. Compared outside it, a block could be
        // pushed just after a Reset had already listed it, and then be lent twice.
        std::lock_guard<std::mutex> lock(mLock);
        // A block lent before the last reset is already free again; one not of this pool was never lent.
        if (generation != mGeneration.load() || !ownsBlock(block))
            return MC_E_FAIL;
        mFreeList.push_back(block);
        mFreeSignal = true;
        if (mLogRelease.load())
            std::fprintf(stderr, "%s::ReleaseSample(), Address:%p , BufferStatus:%d\n", mName.c_str(),
                         static_cast<void*>(sample),
                         getBlockTotalCount() - static_cast<int>(mFreeList.size()));
    }
    mFreeSignalCond.notify_all();
    return MC_OK;
}

bool MemBuffStreamConnection::ownsBlock(const uint8_t* address) const {
    if (!mPool || address < mPool || address >= mPool + mPoolBytes)
        return false;
    // Only the start of a block counts: with blocks of 1000 bytes, offset 2000 is accepted and
    // 2500 is refused.
    return static_cast<size_t>(address - mPool) % static_cast<size_t>(getBlockSize()) == 0;
}

int MemBuffStreamConnection::getCurrentUsedBlockCount() {
    std::lock_guard<std::mutex> lock(mLock);
    return getBlockTotalCount() - static_cast<int>(mFreeList.size());
}

MCRESULT MemBuffStreamConnection::SetLogON(bool allocation, bool release, bool send) {
    mLogAlloc.store(allocation);
    mLogRelease.store(release);
    mLogSend.store(send);
    return MC_OK;
}

void MemBuffStreamConnection::SetName(const std::string& name) {
    std::lock_guard<std::mutex> lock(mLock);
    mName = name;
}

// ---- MediaSampleList ----

uint32_t MediaSampleList::lengthOf(IMCMediaSample* sample) {
    // A null sample counts as length 0.
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (sample)
        sample->GetDataPointer(data, length);
    return length;
}

void MediaSampleList::push(IMCMediaSample* sample, bool back) {
    const uint32_t length = lengthOf(sample);
    std::lock_guard<std::mutex> lock(mMutex);
    // A sample that would exceed the limit is left out without any notice, so a caller that must
    // not lose it checks the room first. Limit 0 means no limit. The sum is 64-bit: 4,000,000,000
    // plus 500,000,000 would wrap in 32 bits and pass.
    if (mLimit != 0 && static_cast<uint64_t>(mUsed) + length > mLimit)
        return;
    mUsed += length;
    if (back) {
        mLastLength = length;
        mList.push_back(sample);
    } else {
        mFirstLength = length;
        mList.push_front(sample);
    }
    // A lone entry is both first and last, so both remembered lengths must match it.
    if (mList.size() == 1)
        mFirstLength = mLastLength = length;
}

void MediaSampleList::push_back(IMCMediaSample* sample) {
    push(sample, true);
}

void MediaSampleList::push_front(IMCMediaSample* sample) {
    push(sample, false);
}

IMCMediaSample* MediaSampleList::pop(bool front) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mList.empty())
        return nullptr;
    IMCMediaSample* sample;
    if (front) {
        sample = mList.front();
        mList.pop_front();
        // Subtracts the length remembered for this end; the minimum keeps the unsigned total from
        // wrapping below zero. With lengths 100, 200 and 300, popping the front takes the total
        // from 600 to 500 and the first length to 200.
        mUsed -= std::min(mUsed, mFirstLength);
        mFirstLength = mList.empty() ? 0 : lengthOf(mList.front());
    } else {
        sample = mList.back();
        mList.pop_back();
        mUsed -= std::min(mUsed, mLastLength);
        mLastLength = mList.empty() ? 0 : lengthOf(mList.back());
    }
    if (mList.size() == 1)
        mFirstLength = mLastLength = lengthOf(mList.front());
    else if (mList.empty())
        mFirstLength = mLastLength = 0;
    return sample;
}

IMCMediaSample* MediaSampleList::pop_front() {
    return pop(true);
}

IMCMediaSample* MediaSampleList::pop_back() {
    return pop(false);
}

void MediaSampleList::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    // Forgets the pointers without releasing the samples; an owner that holds references pops and
    // releases them instead.
    mList.clear();
    mUsed = 0;
    mFirstLength = mLastLength = 0;
}

bool MediaSampleList::empty() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mList.empty();
}

IMCMediaSample* MediaSampleList::front() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The sample stays in the list and gains no reference, so another thread may pop and release
    // it unless the caller prevents that with a lock of its own.
    return mList.empty() ? nullptr : mList.front();
}

IMCMediaSample* MediaSampleList::back() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mList.empty() ? nullptr : mList.back();
}

size_t MediaSampleList::size() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mList.size();
}

uint32_t MediaSampleList::getUsedSize() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mUsed;
}

uint32_t MediaSampleList::getLimitedSize() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLimit;
}

void MediaSampleList::setLimitedSize(uint32_t limit) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Entries already queued stay even if they exceed a lowered limit, so getUseRate can then
    // return more than 1.
    mLimit = limit;
}

float MediaSampleList::getUseRate() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLimit == 0)
        return 0.0f;
    return static_cast<float>(mUsed) / static_cast<float>(mLimit);
}
