// Base of the back-end's long-running jobs: a derived class puts its job in ThreadMain, which runs
// on a boost thread. Owners stop a job by clearing their own running flag, then threadDestroy()
// (interruption) and threadJoin(). The destructor never leaves a running thread behind: it waits for
// it, logging while it does.
#pragma once

#include <boost/thread/thread.hpp>

class BaseThread {
public:
    BaseThread();
    virtual ~BaseThread();
    virtual unsigned int ThreadMain();

    BaseThread(const BaseThread&) = delete;
    BaseThread& operator=(const BaseThread&) = delete;

    // Starts ThreadMain on a new thread. False when a thread of this object is still joinable (it
    // must be joined first); a failure to create the thread raises boost::thread_resource_error.
    bool Run();
    static unsigned int ThreadEntry(void* object);
    // Waits for the thread and releases it. False only when called on the object's own thread.
    bool threadJoin();
    bool threadDetach();
    // Requests interruption; the thread stops at its next interruption point.
    bool threadDestroy();
    boost::thread::id GetThreadId();

    // Seconds of each timed wait of the destructor before it waits without limit.
    static constexpr int kJoinAttemptSeconds = 1;
    static constexpr int kJoinAttempts = 5;

protected:
    boost::thread::id m_threadId;
    boost::thread* m_pThread = nullptr;
    const char* m_pThreadName = nullptr;

private:
    const char* name() const { return m_pThreadName ? m_pThreadName : "BaseThread"; }
};
