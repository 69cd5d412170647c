// One background thread of a control service for work that may block (network checks, time-code
// reads with retries), so that the port-1000 worker never waits for it. Jobs run in order; the
// destructor lets the running job finish, drops the rest and joins.
#pragma once

#include <condition_variable>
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
