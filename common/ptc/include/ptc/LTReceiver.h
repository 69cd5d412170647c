// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread.
#pragma once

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

namespace PTC {

class ILocalSender : public ISender {
public:
    virtual void setReceiver(IReceiver* receiver) = 0;
};

// Hands events to a receiver of the same process, without a socket. An in-process record (remote flag
// clear) goes with the event to the receiver; a packed payload stays the caller's and is copied.
class LocalSender : public ILocalSender {
public:
    long getId() override { return mReceiver ? mReceiver->getId() : -1; }
    void send(Event* event) override;
    void setReceiver(IReceiver* receiver) override { mReceiver = receiver; }

private:
    IReceiver* mReceiver = nullptr;
};

} // namespace PTC
