// A bounded ring of N slots holding at most N - 1 elements (full when the slot after the write
// position is the read position). pop may wait: 500 ms per wait, woken by every push.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

template <class T> class RingQueue {
public:
    explicit RingQueue(int n) : mCapacity(n > 1 ? n : 2), mSlots(static_cast<size_t>(mCapacity)) {}
    virtual ~RingQueue() = default;

    // 0, or -1 when full; a waiting reader is woken either way.
    int push(T value) {
        int result = -1;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            if ((mWrite + 1) % mCapacity != mRead) {
                mSlots[static_cast<size_t>(mWrite)] = value;
                mWrite = (mWrite + 1) % mCapacity;
                ++mCount;
                result = 0;
            }
        }
        mCond.notify_all();
        return result;
    }

    // 0 with the oldest element, or -1: at once when empty and not waiting; with wait, after a
    // 500 ms wait that no push ended.
    int pop(T& out, bool wait) {
        std::unique_lock<std::mutex> lock(mMutex);
        while (mRead == mWrite) {
            if (!wait)
                return -1;
            if (mCond.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(500)) ==
                    std::cv_status::timeout &&
                mRead == mWrite)
                return -1;
        }
        out = mSlots[static_cast<size_t>(mRead)];
        mRead = (mRead + 1) % mCapacity;
        --mCount;
        return 0;
    }

    int size() const {
        std::lock_guard<std::mutex> lock(mMutex);
        return mCount;
    }
    int capacity() const { return mCapacity; }

private:
    const int mCapacity;
    std::vector<T> mSlots;
    int mWrite = 0;
    int mRead = 0;
    int mCount = 0;
    mutable std::mutex mMutex;
    std::condition_variable mCond;
};
