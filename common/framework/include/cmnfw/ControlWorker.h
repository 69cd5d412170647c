// One background thread of a service for work that may block (network checks, time-code reads with
// retries, switching media graphs), so that the service's IPC worker never waits for it. Jobs run in
// order; the destructor lets the running job finish, drops the rest and joins.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ControlWorker {
public:
    ControlWorker();
    ~ControlWorker();
    ControlWorker(const ControlWorker&) = delete;
    ControlWorker& operator=(const ControlWorker&) = delete;

    void post(std::function<void()> job);
    // Jobs posted and not yet started.
    std::size_t pending();
    // Drops the jobs not yet started (the running one finishes); how many were dropped.
    std::size_t dropPending();
    // Waits until every job posted so far has run (tests).
    void drain();

private:
    void run();

    std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<std::function<void()>> mJobs;
    bool mBusy = false;
    bool mStop = false;
    std::thread mThread;
};
