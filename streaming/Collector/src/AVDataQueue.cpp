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
    if (mRing.push(item) != 0) {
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
    while (mRing.pop(item, false) == 0)
        delete item;
}
