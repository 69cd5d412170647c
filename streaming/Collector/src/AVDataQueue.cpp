#include <streaming_capture/AVDataQueue.h>

#include <mutex>

namespace {
std::mutex gQueueMutex;
AVDataQueue* gQueue = nullptr;
} // namespace

AVDataQueue* AVDataQueue::getInstance() {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    if (!gQueue)
        gQueue = new (std::nothrow) AVDataQueue();
    return gQueue;
}

void AVDataQueue::cleanUp() {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    delete gQueue;
    gQueue = nullptr;
}

AVDataQueue::~AVDataQueue() {
    releaseAllStream();
}

int AVDataQueue::push(AVStreamItem* item) {
    if (!item)
        return -1;
    // Counted before the push: the consumer may settle the item before push returns.
    {
        std::lock_guard<std::mutex> lock(mCountMutex);
        ++mAccepted;
    }
    if (mRing.push(item) != 0) {
        {
            std::lock_guard<std::mutex> lock(mCountMutex);
            --mAccepted;
        }
        delete item; // the newest item is the one dropped
        return -1;
    }
    return 0;
}

int AVDataQueue::pop(AVStreamItem** out) {
    if (!out)
        return -1;
    AVStreamItem* item = nullptr;
    if (mRing.pop(item, true) != 0)
        return -1;
    *out = item;
    return 0;
}

void AVDataQueue::releaseAllStream() {
    AVStreamItem* item = nullptr;
    uint64_t freed = 0;
    while (mRing.pop(item, false) == 0) {
        delete item;
        ++freed;
    }
    settled(freed);
}

uint64_t AVDataQueue::accepted() const {
    std::lock_guard<std::mutex> lock(mCountMutex);
    return mAccepted;
}

void AVDataQueue::settle() {
    settled(1);
}

void AVDataQueue::settled(uint64_t n) {
    if (n == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(mCountMutex);
        mSettled += n;
    }
    mSettledCond.notify_all();
}

bool AVDataQueue::waitSettled(uint64_t count, std::chrono::milliseconds guard) {
    std::unique_lock<std::mutex> lock(mCountMutex);
    return mSettledCond.wait_for(lock, guard, [&] { return mSettled >= count; });
}
