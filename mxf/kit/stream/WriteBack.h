// The write-back of a sequential writer's file, started on a thread of its own. The block layer's
// write-back throttle lets a start of write-out (background write-back) in only while the disk keeps
// its latency: beside other writers of the same disk it held a start in the writer's own write call
// 70 to 88 ms at a time. Here the writer only notes how far it has written; the thread has the
// kernel start writing out each whole step below that mark, in order and once, and it is the thread
// that waits in the throttle. It is only a start: the pages stay in the cache, the writer's fsync
// decides when the data is on the medium (and writes what was not started yet), and a failure of a
// start is the fsync's to report.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace wtqx {

class WriteBack {
public:
    // Starts the write-back of `length` bytes at `offset`.
    using Start = std::function<void(int64_t offset, int64_t length)>;
    static constexpr int64_t Step = 8 << 20;

    // sync_file_range's start of write-out of the file open as `fd`, which must stay open until
    // finish() has returned.
    static Start kernelStart(int fd);

    // Throws std::system_error when no thread can be made.
    explicit WriteBack(Start start, int64_t step = Step);
    ~WriteBack(); // finish()
    WriteBack(WriteBack const&) = delete;
    WriteBack& operator=(WriteBack const&) = delete;

    // The file is written up to `end` (a lower mark than one before changes nothing). Never waits for
    // a start under way.
    void written(int64_t end);
    // No start after this; returns once a start under way has returned. Steps noted and not started
    // are left to the fsync.
    void finish();

private:
    void run();

    Start const start_;
    int64_t const step_;
    std::mutex lock_;
    std::condition_variable wake_;
    int64_t marked_ = 0;    // under the lock: the highest end noted
    int64_t started_ = 0;   // under the lock: write-back started below this offset
    bool finished_ = false; // under the lock
    std::thread thread_;    // made last: it reads the members above
};

} // namespace wtqx
