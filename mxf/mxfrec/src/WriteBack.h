// The write-back of a recording's file, started on a thread of its own. The kit's file device starts
// it in the writer's own write call, every 8 MiB, and the block layer's write-back throttle lets such
// a start (background write-back) in only while the disk keeps its latency: beside other writers of
// the same disk it held the call, and with it the writer thread, 70 ms at a time and a fifth of a
// 1 GiB recording's time in all. Here the writer only notes how far it has written; the thread has
// the kernel start writing out each whole step below that mark, in order and once, and it is the
// thread that waits in the throttle. As with the device, it is only a start: the pages stay in the
// cache, and the recording's fsync decides when the data is on the medium (and writes what was not
// started yet).
#pragma once

#include <wtqx/FileDevice.h>

#include <boost/iostreams/categories.hpp>
#include <boost/iostreams/positioning.hpp>
#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <ios>
#include <mutex>
#include <thread>

class WriteBack {
public:
    // Starts the write-back of `length` bytes at `offset`.
    using Start = std::function<void(std::int64_t offset, std::int64_t length)>;
    static constexpr std::int64_t kStep = 8 << 20;

    // For the file open as `fd` (a copy of the descriptor is kept: the caller may close its own
    // first), with sync_file_range's start of write-out.
    explicit WriteBack(int fd, std::int64_t step = kStep);
    // With a start of the caller's.
    WriteBack(Start start, std::int64_t step);
    ~WriteBack(); // finish()
    WriteBack(WriteBack const&) = delete;
    WriteBack& operator=(WriteBack const&) = delete;

    // The file is written up to `end` (a lower mark than one before changes nothing). Never waits for
    // a start under way.
    void written(std::int64_t end);
    // No start after this; returns once a start under way has returned. Steps noted and not started
    // are left to the recording's fsync.
    void finish();

private:
    void run();

    Start start_;
    std::int64_t const step_;
    int fd_ = -1;
    std::mutex lock_;
    std::condition_variable wake_;
    std::int64_t marked_ = 0;  // under the lock: the highest end noted
    std::int64_t started_ = 0; // under the lock: write-back started below this offset
    bool finished_ = false;    // under the lock
    std::thread thread_;
};

// The kit's file device with the recording's write-back: after every write the device's position is
// noted as written. The stream's copy of it is the one in use; copies share the device and the
// write-back.
class WriteBackDevice {
public:
    typedef char char_type;
    struct category : boost::iostreams::seekable_device_tag,
                      boost::iostreams::closable_tag,
                      boost::iostreams::optimally_buffered_tag {};

    WriteBackDevice(wtqx::file_device device, boost::shared_ptr<WriteBack> writeBack);

    std::streamsize read(char* data, std::streamsize n) { return device_.read(data, n); }
    std::streamsize write(char const* data, std::streamsize n);
    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
        return device_.seek(off, way);
    }
    void close() { device_.close(); }
    std::streamsize optimal_buffer_size() const { return device_.optimal_buffer_size(); }

private:
    wtqx::file_device device_;
    boost::shared_ptr<WriteBack> writeBack_;
};
