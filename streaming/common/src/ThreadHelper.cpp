#include <streaming_common/ThreadHelper.h>

void ManualResetEvent::set() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mSet = true;
    }
    mCond.notify_all();
}

void ManualResetEvent::reset() {
    std::lock_guard<std::mutex> lock(mMutex);
    mSet = false;
}

void ManualResetEvent::wait() {
    std::unique_lock<std::mutex> lock(mMutex);
    mCond.wait(lock, [this] { return mSet; });
}

bool ManualResetEvent::isSet() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mSet;
}

ThreadHelper::ThreadHelper() = default;

ThreadHelper::~ThreadHelper() {
    ThreadStop(true);
    // A routine that ended on its own is closed here as well.
    mThread.Close();
}

int ThreadHelper::ThreadRun() {
    mExit.reset();
    mActivate.set();
    if (!mThread.IsExists())
        mThread.Create(this, &ThreadHelper::routine);
    return 0;
}

int ThreadHelper::ThreadPause() {
    if (!mThread.IsExists())
        return kNoThread;
    mActivate.reset();
    // A stop sets the exit before its wake: a pause that comes after the wake finds the exit set and
    // gives the wake back, or the routine (which may pause itself between its exit check and its next
    // wait) would wait there for good, and the stop's wait with it.
    if (mExit.isSet())
        mActivate.set();
    return 0;
}

int ThreadHelper::ThreadStop(bool wait) {
    if (!mThread.IsExists())
        return kNoThread;
    // The activate event wakes a paused routine, so that it sees the exit.
    mExit.set();
    mActivate.set();
    if (wait)
        mThread.Close();
    return 0;
}

bool ThreadHelper::CheckIfShouldExit() const {
    return mExit.isSet();
}

bool ThreadHelper::WaitForThreadToActivate() {
    mActivate.wait();
    return true;
}

bool ThreadHelper::WaitForThreadToFinish() {
    mThread.waitFinished();
    return true;
}
