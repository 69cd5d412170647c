#include <cmnfw/ControlWorker.h>

#include <cmnfw/ILogManager.h>

#include <exception>

ControlWorker::ControlWorker() : mThread(&ControlWorker::run, this) {}

ControlWorker::~ControlWorker() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
        mJobs.clear();
    }
    mWake.notify_all();
    mThread.join();
}

void ControlWorker::post(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mStop)
            return;
        mJobs.push_back(std::move(job));
    }
    mWake.notify_one();
}

std::size_t ControlWorker::pending() {
    std::lock_guard<std::mutex> lock(mLock);
    return mJobs.size();
}

std::size_t ControlWorker::dropPending() {
    std::lock_guard<std::mutex> lock(mLock);
    const std::size_t n = mJobs.size();
    mJobs.clear();
    mIdle.notify_all();
    return n;
}

void ControlWorker::drain() {
    std::unique_lock<std::mutex> lock(mLock);
    mIdle.wait(lock, [this] { return mStop || (mJobs.empty() && !mBusy); });
}

void ControlWorker::run() {
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || !mJobs.empty(); });
        if (mStop)
            break;
        std::function<void()> job = std::move(mJobs.front());
        mJobs.pop_front();
        mBusy = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception& e) {
            LOG_EVENT(3, "ControlWorker", 401, "%s caught exception: %s", "ControlWorker", e.what());
        } catch (...) {
            LOG_EVENT(3, "ControlWorker", 401, "%s caught exception", "ControlWorker");
        }
        lock.lock();
        mBusy = false;
        mIdle.notify_all();
    }
    mIdle.notify_all();
}
