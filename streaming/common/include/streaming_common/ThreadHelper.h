// The worker-thread base of the streaming service. A derived class supplies fnRoutine, written as a
// loop: wait for activation, do one unit of work, leave when CheckIfShouldExit() says so.
// ThreadRun starts or re-activates the routine, ThreadPause makes it block at its next wait,
// ThreadStop(false) asks it to end, ThreadStop(true) also waits until it has ended; a pause never
// undoes a stop asked before it. The three events are manual-reset (they stay set until reset). The
// thread is joined when it is closed, never left joinable: a routine that returned on its own counts
// as existing until ThreadStop(true) or destruction closes it. A derived class stops its thread
// before it releases what the routine uses.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet) : mSet(initiallySet) {}
    void set();
    void reset();
    void wait();
    bool isSet() const;

private:
    mutable std::mutex mMutex;
    std::condition_variable mCond;
    bool mSet;
};

// The thread part: the finished event and the thread, guarded by one lock.
template <class T> class MCNetThreadHelper {
public:
    typedef int (T::*Routine)();

    MCNetThreadHelper() : mFinished(true) {}
    ~MCNetThreadHelper() { Close(); }

    bool IsExists() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mThread.joinable();
    }
    int Create(T* object, Routine routine) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (!object || !routine || mThread.joinable())
            return -1;
        mObject = object;
        mRoutine = routine;
        mFinished.reset();
        mThread = std::thread(&MCNetThreadHelper::InitialThreadProc, this);
        return 0;
    }
    int Close() {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mThread.joinable()) {
            mFinished.wait();
            mThread.join();
        }
        return 0;
    }
    void waitFinished() { mFinished.wait(); }

private:
    static int InitialThreadProc(MCNetThreadHelper* self) {
        if (!self || !self->mObject || !self->mRoutine)
            return -1;
        (self->mObject->*(self->mRoutine))();
        self->mFinished.set();
        return 0;
    }

    ManualResetEvent mFinished;
    std::mutex mMutex;
    std::thread mThread;
    T* mObject = nullptr;
    Routine mRoutine = nullptr;
};

class ThreadHelper {
public:
    static constexpr int kNoThread = static_cast<int>(0x80000001u);

    ThreadHelper();
    virtual ~ThreadHelper();
    ThreadHelper(const ThreadHelper&) = delete;
    ThreadHelper& operator=(const ThreadHelper&) = delete;

    virtual int ThreadRun();
    virtual int ThreadStop(bool wait);
    virtual int ThreadPause();
    virtual int fnRoutine() = 0;

    bool CheckIfShouldExit() const;
    bool WaitForThreadToActivate();
    bool WaitForThreadToFinish();

private:
    int routine() { return fnRoutine(); }

    MCNetThreadHelper<ThreadHelper> mThread;
    ManualResetEvent mActivate{false};
    ManualResetEvent mExit{false};
};
