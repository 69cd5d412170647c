// Buffer queues between the capture thread and the writer thread. Each stream has one queue owning a
// fixed pool of reusable buffers that circulate free -> producer -> ready -> consumer -> free; the
// audio channels are an array of queues with common settings.
#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

// One growable data block with its bookkeeping. The block is aligned to `align` bytes (0: none) and
// owned by the buffer.
class MXfBuffer {
public:
    MXfBuffer() = default;
    MXfBuffer(MXfBuffer const&) = delete;
    MXfBuffer& operator=(MXfBuffer const&) = delete;
    virtual ~MXfBuffer();

    // Makes the length `size` (0 for size <= 0, the block kept), growing the block when it is too
    // small; with `keep` the bytes in use are carried over. -1 when the allocation fails (nothing
    // changed), else the new length.
    int keepDataResize(int size, bool keep);
    // Appends count bytes from source, or zero bytes for a null source. 0, or -1 when the block cannot
    // grow (nothing appended).
    int append(void const* source, int count);
    // Appends itemCount items converted from sourceItemSize to itemSize bytes: wider items get zero
    // bytes in front (a little-endian sample keeps its value in the high-order bytes), narrower ones
    // keep their last bytes. The new length; nothing happens for an argument <= 0 or a null source.
    int append(void const* source, int sourceItemSize, int itemSize, int itemCount);
    // A new alignment: an existing block is replaced by one of the same capacity (content dropped).
    int setAlign(int alignment);
    void remove();

    unsigned char* data = nullptr;
    unsigned int align = 1024;
    int capacity = 0;
    int length = 0;
    int itemCount = 0;
    int tag = 0; // the video producer stores the picture's BCD timecode, -1 for the end marker
    bool isLast = false;
};

// One queue: a producer and a consumer thread. The free lock and the ready lock are never held
// together. A wait is for up to timeoutMs (twice if nothing came), without limit below 0, not at all
// for 0; a terminated queue still hands out what it holds.
class MXfBufferControl {
public:
    MXfBufferControl() = default;
    MXfBufferControl(MXfBufferControl const&) = delete;
    MXfBufferControl& operator=(MXfBufferControl const&) = delete;
    virtual ~MXfBufferControl();

    int setQueueDepth(int depth); // buffers are only ever added; the result is the number owned
    int setAlign(int alignment);
    int setDefaultSize(int size);
    int initialize(); // every owned buffer back on the free list, terminated cleared
    MXfBuffer* getFree(int timeoutMs);
    int setReady(MXfBuffer* buffer);    // -1 once terminated (the buffer is queued all the same)
    MXfBuffer* getReady(int timeoutMs); // hands the previous one back to the free list first
    int setFree(MXfBuffer* buffer);
    int terminate();
    bool isTerminated() const { return terminated_; }
    // The most buffers the ready list held at once.
    int highWater() const { return highWater_; }

private:
    // The first buffer of the list, waited for; set as *current too (when given) under the same hold
    // of the lock.
    MXfBuffer* take(boost::mutex& lock, boost::condition_variable& condition, std::deque<MXfBuffer*>& list,
                    int timeoutMs, MXfBuffer** current = nullptr);

    boost::mutex freeLock_;
    boost::condition_variable freeCondition_;
    boost::mutex readyLock_;
    boost::condition_variable readyCondition_;
    std::vector<std::unique_ptr<MXfBuffer>> all_; // under the free lock
    std::deque<MXfBuffer*> free_;                 // under the free lock
    std::deque<MXfBuffer*> ready_;                // under the ready lock
    MXfBuffer* current_ = nullptr;                // under the ready lock
    std::atomic<int> highWater_{0};
    int depth_ = 30;
    int align_ = 1024;
    int defaultSize_ = 0;
    std::atomic<bool> terminated_{false};
};

// An ordered array of queues (index = audio channel) with common settings. The per-index operations
// give null or an error at once for an index out of range or once the array is terminated; they do
// not hold the array's lock while a queue waits.
class MXfBufferControlArray {
public:
    MXfBufferControlArray() = default;
    MXfBufferControlArray(MXfBufferControlArray const&) = delete;
    MXfBufferControlArray& operator=(MXfBufferControlArray const&) = delete;
    virtual ~MXfBufferControlArray();

    int setArraySize(int count);
    int setQueueDepth(int depth);
    int setAlign(int alignment);
    int setDefaultSize(int size);
    int initialize();
    int terminate();
    int size();
    MXfBuffer* getFree(int index, int timeoutMs);
    MXfBuffer* getReady(int index, int timeoutMs);
    int setReady(int index, MXfBuffer* buffer);
    int setFree(int index, MXfBuffer* buffer);
    int getControl(int index, MXfBufferControl** control);
    bool isTerminated() const { return terminated_; }

private:
    std::shared_ptr<MXfBufferControl> queue(int index);
    void configure(MXfBufferControl& q);

    // Held shared by the per-index operations' lookups (the capture and writer threads each make
    // several an edit unit, and as one mutex it was one they waited for each other on), alone by
    // the changes.
    std::shared_mutex lock_;
    std::vector<std::shared_ptr<MXfBufferControl>> queues_;
    int depth_ = 30;
    int align_ = 1024;
    int defaultSize_ = 0;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> initialised_{false};
};
