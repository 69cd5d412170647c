#include "AvioThread.h"

#include <j4avio_seam/DriverPort.h>

#include <pthread.h>
#include <sched.h>

namespace j4avio {

void raiseToFifoMinimum() {
    pthread_t self = pthread_self();
    int policy = 0;
    sched_param saved{};
    if (pthread_getschedparam(self, &policy, &saved) != 0)
        return;
    sched_param fifo{};
    fifo.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(self, SCHED_FIFO, &fifo) != 0)
        pthread_setschedparam(self, policy, &saved);
}

AvioThread::~AvioThread() {
    if (thread_.joinable())
        thread_.join();
}

bool AvioThread::start(std::function<void()> body) {
    if (thread_.joinable())
        thread_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = false;
    }
    try {
        thread_ = std::thread([this, body = std::move(body)]() {
            try {
                body();
            } catch (...) {
            }
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
            done_cv_.notify_all();
        });
    } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        return false;
    }
    return true;
}

bool AvioThread::joinable() const {
    return thread_.joinable();
}

bool AvioThread::tryJoinFor(std::chrono::microseconds limit) {
    if (!thread_.joinable())
        return true;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_cv_.wait_for(lock, limit, [this] { return done_; }))
            return false;
    }
    thread_.join();
    return true;
}

void AvioThread::join() {
    if (thread_.joinable())
        thread_.join();
}

bool boundedStop(AvioThread& thread, const std::function<void()>& attempt) {
    for (int i = 0; i < 101 && thread.joinable(); ++i) {
        attempt();
        if (thread.tryJoinFor(driverPort().waitLength(std::chrono::milliseconds(50))))
            return true;
    }
    return !thread.joinable();
}

} // namespace j4avio
