#include "WriteBack.h"

#include <fcntl.h>

#include <utility>

namespace wtqx {

WriteBack::Start WriteBack::kernelStart(int fd) {
    return [fd](int64_t offset, int64_t length) {
        ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
    };
}

WriteBack::WriteBack(Start start, int64_t step) : start_(std::move(start)), step_(step) {
    thread_ = std::thread([this] { run(); });
}

WriteBack::~WriteBack() {
    finish();
}

void WriteBack::written(int64_t end) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Only a new whole step wakes the thread: most writes end inside the step being filled.
        if (end / step_ <= marked_ / step_) {
            if (end > marked_)
                marked_ = end;
            return;
        }
        marked_ = end;
    }
    wake_.notify_one();
}

void WriteBack::finish() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        finished_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void WriteBack::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [&] { return finished_ || marked_ - started_ >= step_; });
        if (finished_)
            return;
        // One step at a time, the lock not held: the writer notes its marks meanwhile, and a finish
        // waits for one step's start at most.
        int64_t const at = started_;
        hold.unlock();
        start_(at, step_);
        hold.lock();
        started_ = at + step_;
    }
}

} // namespace wtqx
