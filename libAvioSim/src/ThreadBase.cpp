#include <avsim/ThreadBase.h>

namespace avsim {

ThreadBase::ThreadBase() = default;

ThreadBase::~ThreadBase() {
    Stop();
}

void ThreadBase::Start() {
    std::lock_guard<std::mutex> threadLock(mThreadMutex);
    if (mpThread) {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mbIsStop = true;
        }
        mWake.notify_all();
        mpThread->join();
        mpThread.reset();
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mbIsStop = false;
    }
    mpThread.reset(new boost::thread([this] { ThreadEntry(this); }));
}

void ThreadBase::Stop() {
    std::lock_guard<std::mutex> threadLock(mThreadMutex);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mbIsStop = true;
    }
    mWake.notify_all();
    if (mpThread) {
        mpThread->join();
        mpThread.reset();
    }
}

bool ThreadBase::IsStop() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mbIsStop;
}

bool ThreadBase::HasThread() const {
    std::lock_guard<std::mutex> threadLock(mThreadMutex);
    return mpThread != nullptr;
}

unsigned int ThreadBase::ThreadEntry(void* pParams) {
    return static_cast<ThreadBase*>(pParams)->ThreadMain();
}

unsigned int ThreadBase::ThreadMain() {
    return 0;
}

bool ThreadBase::SleepUntilStop(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mMutex);
    mWake.wait_until(lock, deadline, [this] { return mbIsStop; });
    return mbIsStop;
}

} // namespace avsim
