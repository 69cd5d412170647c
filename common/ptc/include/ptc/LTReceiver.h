// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread (or, where the process allows it, on the caller that
// finds the receiver idle).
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

    // Queues the event and returns at once; the event and its payload become the receiver's. With
    // runs-on-caller set, an event that finds nothing queued and nothing running runs at once on the
    // calling thread (an endpoint's connection thread) instead, and recv returns when it has run.
    void recv(PTC::Event* event) override;
    // For a process whose served objects belong to no thread: a call that finds the receiver idle
    // is not handed to the worker and back, which costs a wake-up and a switch of threads on every
    // call. Calls still run one at a time, in arrival order, each to its end before the next starts;
    // set before the first event arrives.
    void setRunsOnCaller(bool on) { mRunsOnCaller = on; }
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
    bool mRunsOnCaller = false;
    // An entry is running (on the worker or on a caller); nothing else may start meanwhile.
    bool mBusy = false;
    struct Entry {
        PTC::Event* event = nullptr;
        std::function<void()> task;
    };
    std::deque<Entry> mQueue;
    std::thread mWorker;
    void run(Entry& entry);
};
