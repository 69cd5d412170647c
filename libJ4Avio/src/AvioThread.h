// The library's worker threads: each asks for SCHED_FIFO at the minimum priority and keeps its policy
// when the process may not have it; stops are bounded attempts of timed joins, and a thread object is
// never destroyed while its thread runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace j4avio {

// Switches the calling thread to SCHED_FIFO at the minimum priority; on refusal puts back what it had.
void raiseToFifoMinimum();

class AvioThread {
public:
    AvioThread() = default;
    ~AvioThread();
    AvioThread(const AvioThread&) = delete;
    AvioThread& operator=(const AvioThread&) = delete;

    // Starts body on a new thread (joins a finished earlier one first). False if it could not start.
    bool start(std::function<void()> body);
    bool joinable() const;
    // Waits up to `limit` for the thread to end and joins it; true when it has been joined.
    bool tryJoinFor(std::chrono::microseconds limit);
    // Joins without a bound.
    void join();

private:
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = true;
};

// Runs `attempt` up to 101 times while the thread is joinable, each followed by a timed join of 50 ms
// (through the driver seam). Returns true when the thread was joined within the attempts.
bool boundedStop(AvioThread& thread, const std::function<void()>& attempt);

} // namespace j4avio
