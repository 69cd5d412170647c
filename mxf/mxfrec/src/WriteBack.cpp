#include "WriteBack.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

WriteBack::WriteBack(int fd, std::int64_t step)
    : step_(step), fd_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) {
    int const own = fd_;
    // A failure is the fsync's to report, as with the device's own start.
    start_ = [own](std::int64_t offset, std::int64_t length) {
        if (own >= 0)
            ::sync_file_range(own, static_cast<off_t>(offset), static_cast<off_t>(length),
                              SYNC_FILE_RANGE_WRITE);
    };
    thread_ = std::thread([this] { run(); });
}

WriteBack::WriteBack(Start start, std::int64_t step) : start_(std::move(start)), step_(step) {
    thread_ = std::thread([this] { run(); });
}

WriteBack::~WriteBack() {
    finish();
    if (fd_ >= 0)
        ::close(fd_);
}

void WriteBack::written(std::int64_t end) {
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
        std::int64_t const at = started_;
        hold.unlock();
        start_(at, step_);
        hold.lock();
        started_ = at + step_;
    }
}

WriteBackDevice::WriteBackDevice(wtqx::file_device device, boost::shared_ptr<WriteBack> writeBack)
    : device_(std::move(device)), writeBack_(std::move(writeBack)) {}

std::streamsize WriteBackDevice::write(char const* data, std::streamsize n) {
    std::streamsize const put = device_.write(data, n);
    // A seek relative to where the device is only reads its position.
    writeBack_->written(boost::iostreams::position_to_offset(device_.seek(0, std::ios_base::cur)));
    return put;
}
