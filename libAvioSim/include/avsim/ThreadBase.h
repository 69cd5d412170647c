// Worker-thread base of the emulated video and codec resources: one thread running the derived
// class's ThreadMain, a stop flag it polls, and a pause that a stop request cuts short.
#pragma once

#include <boost/thread/thread.hpp>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace avsim {

class ThreadBase {
public:
    ThreadBase();
    // Joins a thread the owner left running (owners stop it first; this only keeps a joinable thread
    // from being destroyed).
    virtual ~ThreadBase();
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;

    // Starts the worker. A base whose worker still exists is stopped (joined) first, so there is never
    // more than one worker.
    void Start();
    // Requests the stop and joins the worker; returns at once when there is none. Not to be called
    // from the worker itself.
    void Stop();
    bool IsStop() const;
    bool HasThread() const;

    static unsigned int ThreadEntry(void* pParams);

protected:
    virtual unsigned int ThreadMain();
    // Sleeps until the deadline or a stop request; true when a stop was requested.
    bool SleepUntilStop(std::chrono::steady_clock::time_point deadline);

private:
    mutable std::mutex mMutex; // guards mbIsStop
    std::condition_variable mWake;
    bool mbIsStop = true;
    mutable std::mutex mThreadMutex; // serialises Start and Stop
    std::unique_ptr<boost::thread> mpThread;
};

// The codec resource's name for the same base.
using BaseThread = ThreadBase;

} // namespace avsim
