// The queued receiver: events from every connection and in-process sender run one at a time, in
// arrival order, on its single worker thread (or, where the program chooses it, on the thread that
// delivers a call finding the receiver idle).
#pragma once

#include <ptc/LocalSender.h>
#include <ptc/PTC.h>
#include <ptc/Receiver.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <semaphore.h>

class LTReceiver : public PTC::Receiver {
public:
    // Where a call runs. Queued: always on the worker. OnCallerWhenIdle: a call that finds nothing
    // running and nothing queued runs at once on the thread that delivers it (an endpoint's
    // connection thread), saving the hand-over to the worker and its wake-up on every call; one that
    // finds the receiver busy is queued and the worker runs it in turn. Either way calls run one at a
    // time, in arrival order, each to its end before the next starts. Only for a process whose
    // handlers need no particular thread (no GUI objects, nothing kept per thread).
    enum class Dispatch { Queued, OnCallerWhenIdle };

    explicit LTReceiver(long id, Dispatch dispatch = Dispatch::Queued);
    // Waits for the running handler (on the worker or on a caller) and the events queued before,
    // then ends the worker.
    ~LTReceiver() override;

    // Queues the event and returns at once; the event and its payload become the receiver's. With
    // OnCallerWhenIdle a call that finds the receiver idle has run when this returns.
    void recv(PTC::Event* event) override;
    // OnCallerWhenIdle: a call that finds the receiver idle runs here at once on the caller's event
    // (true); otherwise nothing is done (false) and the caller queues it with recv().
    bool recvNow(PTC::Event& event) override;
    // Queues a task that runs on the worker in turn with the events: how other threads of the process
    // hand work to the services that belong to this receiver's thread.
    void post(std::function<void()> task);
    bool isQueueEmpty();
    void loopProcessEvent();
    void processEvent();

private:
    struct Entry {
        PTC::Event* event = nullptr;
        std::function<void()> task;
    };
    void run(Entry& entry);
    // With the queue's lock held: takes the receiver for a call on the caller when it is idle and
    // nothing waits; false otherwise.
    bool enterOnCaller();
    void leaveOnCaller();
    void runGuarded(PTC::Event* event);

    const Dispatch mDispatch;
    std::mutex mQueueLock;
    // One count per queued entry, one for the stop, and one from a caller that leaves entries behind
    // when its own call ends (the worker found the receiver busy). A semaphore rather than a condition
    // variable: posting costs a system call only while the worker sleeps, and the woken worker
    // takes the queue's lock without the extra wake-up a condition variable's re-lock costs.
    sem_t mWake;
    bool mWakeReady = false;
    bool mStop = false;
    // An entry is running (on the worker or on a caller): nothing else starts meanwhile.
    bool mBusy = false;
    // The running entry runs on a caller; the destructor waits for it through mIdle.
    bool mOnCaller = false;
    std::condition_variable mIdle;
    std::deque<Entry> mQueue;
    std::thread mWorker;
};
