// The pause flag of a job thread with its wait: the operator's pause and the wait for a choice after
// an error. Waits run in slices of 100 ms that re-test the stop flag, and are interruption points.
#pragma once

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>

class JobPause {
public:
    void set() {
        boost::lock_guard<boost::mutex> lock(mLock);
        mPaused = true;
    }
    void clear() {
        {
            boost::lock_guard<boost::mutex> lock(mLock);
            mPaused = false;
        }
        mWake.notify_all();
    }
    bool isSet() {
        boost::lock_guard<boost::mutex> lock(mLock);
        return mPaused;
    }
    // Waits while paused and stop stays false. Throws boost::thread_interrupted when interrupted.
    void wait(const std::atomic<bool>& stop) {
        boost::unique_lock<boost::mutex> lock(mLock);
        while (mPaused && !stop.load())
            mWake.wait_for(lock, boost::chrono::milliseconds(100));
    }

private:
    boost::mutex mLock;
    boost::condition_variable mWake;
    bool mPaused = false;
};
