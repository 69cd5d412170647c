// The capture queue between the collector thread and the capturer: 300 slots (at most 299 items). It
// owns every item in it; a full queue frees the item being pushed (the newest is dropped).
#pragma once

#include <streaming_capture/AVStreamItem.h>
#include <streaming_capture/RingQueue.h>

class AVDataQueue {
public:
    static AVDataQueue* getInstance();
    static void cleanUp();
    virtual ~AVDataQueue();

    int push(AVStreamItem* item);
    // 0 with the oldest item (the caller owns it), or -1 after a 500 ms wait.
    int pop(AVStreamItem** out);
    void releaseAllStream();
    int size() const { return mRing.size(); }

private:
    AVDataQueue() : mRing(300) {}
    RingQueue<AVStreamItem*> mRing;
};
