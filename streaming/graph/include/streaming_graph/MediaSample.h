// Media samples, the memory-buffer connection that lends them and the byte-bounded sample list.
//
// A connection owns a fixed pool of equal blocks, in memory only where samples were written since its
// last reset (so what a pool holds is bounded by the samples in flight, not by its size): blocks go
// out oldest-free first and come back at
// the end of the free list when the last reference to their sample is dropped (on whichever thread
// that is). A sender that finds the pool empty waits in slices of at most 100 ms and gives up when the
// component that owns the sending pin stops, when the connection is reset, or when the thread it runs
// on was asked to stop (the capturer's thread carries the whole capture chain), so a stop never waits
// for a block that will not come back.
#pragma once

#include <streaming_graph/BaseClasses.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <vector>

// Sample types.
constexpr uint32_t SAMPLE_TYPE_ONE = 1;
constexpr uint32_t SAMPLE_TYPE_DATA = 2;
constexpr uint32_t SAMPLE_TYPE_MARKER = 3; // start of segment, without payload

struct MCSampleProps {
    uint8_t* data = nullptr;
    uint8_t* buffer = nullptr;
    uint32_t length = 0;
    int64_t time = 0;
    uint32_t type = 0;
    IMCConnection* connection = nullptr;
    uint32_t infoId = 0;

    // Clears everything but the information identifier.
    void Reset() {
        data = buffer = nullptr;
        length = 0;
        time = 0;
        type = 0;
        connection = nullptr;
    }
};

class MCMediaSample : public IMCMediaSample {
public:
    MCMediaSample() = default;
    int AddRef() override { return mRefCount.fetch_add(1, std::memory_order_acq_rel) + 1; }
    // The last release gives the block back to its connection before the sample is freed.
    int Release() override;
    MCRESULT GetInterface(const _MCGUID*, void**) override { return MC_E_NOTIMPL; }
    MCRESULT GetDataPointer(uint8_t*& data, uint32_t& length) override;
    uint32_t GetSampleType() override { return mProps.type; }
    MCRESULT GetSampleProps(MCSampleProps*& props) override;
    int GetRefCount() override { return mRefCount.load(); }

    MCSampleProps& props() { return mProps; }
    // The pool generation the block was lent in (a block lent before a reset is not taken back).
    uint64_t poolGeneration() const { return mGeneration; }
    // The lending connection (the sample holds a reference on it until the block is back, so a
    // sample kept past its graph never points into a freed pool) and the block it lent.
    void setLender(IMCConnection* owner, uint8_t* block, uint64_t generation);
    uint8_t* block() const { return mBlock; }

private:
    ~MCMediaSample() override = default;

    std::atomic<int> mRefCount{1};
    MCSampleProps mProps;
    IMCConnection* mOwner = nullptr;
    uint8_t* mBlock = nullptr;
    uint64_t mGeneration = 0;
};

// Marks the calling thread's stop request: a sender blocked in AllocSample on this thread gives up
// once the flag is set. Threads that carry a chain of sends (the capturer's, a sink's) set it.
namespace graph_thread {
void setStopFlag(const std::atomic<bool>* flag);
bool stopRequested();
} // namespace graph_thread

class MemBuffStreamConnection : public BaseConnection {
public:
    // count blocks of size bytes; null when the pool cannot be allocated or the figures are not
    // positive.
    static MemBuffStreamConnection* CreateInstance(int count, int size);
    static MemBuffStreamConnection* CreateInstance() { return CreateInstance(128, 65536); }

    MCRESULT AllocSample(IMCMediaSample*& sample) override;
    MCRESULT SendSample(IMCMediaSample* sample) override;
    MCRESULT ReleaseSample(IMCMediaSample* sample) override;
    // Refills the pool: every block free again, in address order; senders waiting give up.
    MCRESULT Reset() override;
    int getCurrentUsedBlockCount() override;

    MCRESULT SetLogON(bool allocation, bool release, bool send);
    void SetName(const std::string& name);
    // Senders waiting for a block now (tests wait for it instead of sleeping).
    int getWaitingSenders() const { return mWaiters.load(); }
    // Whether an address is the start of one of this pool's blocks.
    bool ownsBlock(const uint8_t* address) const;

    ~MemBuffStreamConnection() override;

private:
    MemBuffStreamConnection() = default;
    bool senderShouldGiveUp(uint64_t generation);

    // The pool is a mapping of its own: count x size bytes reserved, of which only the pages a sample
    // was written into are in memory (a video block is sized for the largest picture, most pictures
    // fill a small part of it); a reset gives every page back.
    uint8_t* mPool = nullptr;
    size_t mPoolBytes = 0;
    std::deque<uint8_t*> mFreeList;
    mutable std::mutex mLock;
    std::condition_variable mFreeSignalCond;
    bool mFreeSignal = true;
    std::atomic<uint64_t> mGeneration{0};
    std::string mName;
    std::atomic<bool> mLogAlloc{false}, mLogRelease{false}, mLogSend{false};
    std::atomic<int> mWaiters{0};
};

// A byte-bounded queue of samples. The list neither adds nor drops references.
class MediaSampleList {
public:
    explicit MediaSampleList(uint32_t limit = 0) : mLimit(limit) {}

    // A sample that would take the bytes in use over the limit is not added (nothing reported).
    void push_back(IMCMediaSample* sample);
    void push_front(IMCMediaSample* sample);
    IMCMediaSample* pop_front();
    IMCMediaSample* pop_back();
    void clear();
    bool empty();
    IMCMediaSample* front();
    IMCMediaSample* back();
    size_t size();
    uint32_t getUsedSize();
    uint32_t getLimitedSize();
    void setLimitedSize(uint32_t limit);
    float getUseRate();

private:
    static uint32_t lengthOf(IMCMediaSample* sample);
    void push(IMCMediaSample* sample, bool back);
    IMCMediaSample* pop(bool front);

    std::mutex mMutex;
    std::list<IMCMediaSample*> mList;
    uint32_t mLimit;
    uint32_t mUsed = 0;
    uint32_t mFirstLength = 0;
    uint32_t mLastLength = 0;
};
