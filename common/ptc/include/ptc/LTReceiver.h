// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread.
#pragma once

#include <ptc/LocalSender.h>
#include <ptc/PTC.h>
#include <ptc/Receiver.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <semaphore.h>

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
    // One count per queued entry and one for the stop. A semaphore rather than a condition
    // variable: posting costs a system call only while the worker sleeps, and the woken worker
    // takes the queue's lock without the extra wake-up a condition variable's re-lock costs.
    sem_t mWake;
    bool mWakeReady = false;
    bool mStop = false;
    struct Entry {
        PTC::Event* event = nullptr;
        std::function<void()> task;
    };
    std::deque<Entry> mQueue;
    std::thread mWorker;
};
