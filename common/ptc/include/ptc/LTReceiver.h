// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread.
#pragma once

#include <ptc/LocalSender.h>
#include <ptc/PTC.h>
#include <ptc/Receiver.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class LTReceiver : public PTC::Receiver {
public:
    explicit LTReceiver(long id);
    // Waits for the running handler and the events queued before, then ends the worker.
    ~LTReceiver() override;

    // Queues the event and returns at once; the event and its payload become the receiver's.
    void recv(PTC::Event* event) override;
    // Queues a task that runs on the worker in turn with the events: how other threads of the process
    // hand work to the services that belong to this receiver's thread.
    void post(std::function<void()> task);
    bool isQueueEmpty();
    void loopProcessEvent();
    void processEvent();

private:
    std::mutex mQueueLock;
    std::condition_variable mWake;
    size_t mPosted = 0;
    bool mStop = false;
    struct Entry {
        PTC::Event* event = nullptr;
        std::function<void()> task;
    };
    std::deque<Entry> mQueue;
    std::thread mWorker;
};
