// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread.
#pragma once

#include <ptc/LocalSender.h>
#include <ptc/PTC.h>
#include <ptc/Receiver.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class LTReceiver : public PTC::Receiver {
public:
    explicit LTReceiver(long id);
    // Waits for the running handler and the events queued before, then ends the worker.
    ~LTReceiver() override;

    // Queues the event and returns at once; the event and its payload become the receiver's.
    void recv(PTC::Event* event) override;
    bool isQueueEmpty();
    void loopProcessEvent();
    void processEvent();

private:
    std::mutex mQueueLock;
    std::condition_variable mWake;
    size_t mPosted = 0;
    bool mStop = false;
    std::deque<PTC::Event*> mQueue;
    std::thread mWorker;
};
