// The capture queue between the collector thread and the capturer: 300 slots (at most 299 items). It
// owns every item in it; a full queue frees the item being pushed (the newest is dropped). It counts
// the items it accepted and those its consumer is done with, so that a recording's stop can wait for
// the frames captured before it (under load they wait here for seconds).
#pragma once

#include <streaming_capture/AVStreamItem.h>
#include <streaming_capture/RingQueue.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class AVDataQueue {
public:
    static AVDataQueue* getInstance();
    static void cleanUp();
    virtual ~AVDataQueue();

    int push(AVStreamItem* item);
    // 0 with the oldest item (the caller owns it), or -1 after a 500 ms wait.
    int pop(AVStreamItem** out);
    // Frees every item in the queue; they count as done with.
    void releaseAllStream();
    int size() const { return mRing.size(); }

    // Items accepted by push since the queue was made.
    uint64_t accepted() const;
    // The consumer is done with one item it popped (passed it on, or freed it).
    void settle();
    // Whether the first count items accepted are done with, waiting up to guard for them.
    bool waitSettled(uint64_t count, std::chrono::milliseconds guard);

private:
    AVDataQueue() : mRing(300) {}
    void settled(uint64_t n);

    RingQueue<AVStreamItem*> mRing;
    mutable std::mutex mCountMutex;
    std::condition_variable mSettledCond;
    uint64_t mAccepted = 0, mSettled = 0;
};
