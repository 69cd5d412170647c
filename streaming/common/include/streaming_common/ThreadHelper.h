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

    // Asked while a close waits: the routine itself (a pause of its own) is told its thread exists at
    // once; any other thread is answered once the close has joined it, as when the close held the lock.
    bool IsExists() {
        std::unique_lock<std::mutex> lock(mMutex);
        if (closing() && std::this_thread::get_id() != mClosingId)
            mClosed.wait(lock, [this] { return !closing(); });
        return mThread.joinable() || closing();
    }
    int Create(T* object, Routine routine) {
        std::unique_lock<std::mutex> lock(mMutex);
        mClosed.wait(lock, [this] { return !closing(); });
        if (!object || !routine || mThread.joinable())
            return -1;
        mObject = object;
        mRoutine = routine;
        mFinished.reset();
        mThread = std::thread(&MCNetThreadHelper::InitialThreadProc, this);
        return 0;
    }
    // Waits for the routine's end without the lock: the routine may ask whether its thread exists
    // meanwhile (a pause of its own does), and with the lock held through the wait each waited for the
    // other for good. A second close, or a create, waits until the first close has joined the thread.
    int Close() {
        std::unique_lock<std::mutex> lock(mMutex);
        if (closing()) {
            mClosed.wait(lock, [this] { return !closing(); });
            return 0;
        }
        if (!mThread.joinable())
            return 0;
        std::thread ending = std::move(mThread);
        mClosingId = ending.get_id();
        lock.unlock();
        mFinished.wait();
        ending.join();
        lock.lock();
        mClosingId = std::thread::id();
        mClosed.notify_all();
        return 0;
    }
    void waitFinished() { mFinished.wait(); }

private:
    bool closing() const { return mClosingId != std::thread::id(); } // under mMutex

    static int InitialThreadProc(MCNetThreadHelper* self) {
        if (!self || !self->mObject || !self->mRoutine)
            return -1;
        (self->mObject->*(self->mRoutine))();
        self->mFinished.set();
        return 0;
    }

    ManualResetEvent mFinished;
    std::mutex mMutex;
    std::condition_variable mClosed; // a close has joined the thread
    std::thread::id mClosingId; // the routine's thread while a close waits for it, else none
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
