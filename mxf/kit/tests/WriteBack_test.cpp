// The write-back of a sequential writer's file. The kit's file device, opened with sequentialAccess
// for writing only, has the kernel start writing out every whole step below its furthest write, in
// order and each step once, on a thread of its own: a start that stalls (the block layer's write-back
// throttle held them 70 to 88 ms beside other writers of the same disk) holds up neither the writer
// nor, past that start, the close. The thread first, with starts of the test's own; then the device,
// whose calls of sync_file_range are watched where it makes them: this program's own definition stands
// in for the C library's (the kit is linked in statically), notes each call with the file its
// descriptor names, and passes it on to the kernel, or holds or fails it as a case asks.
#include "WriteBack.h"

#include <wtqx/FileDevice.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <boost/iostreams/stream.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Range = std::pair<int64_t, int64_t>; // (offset, length)

// The ranges of steps 0 .. n-1.
std::vector<Range> steps(int n, int64_t step) {
    std::vector<Range> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(i * step, step);
    return out;
}

// The starts the thread made.
class Starts {
public:
    wtqx::WriteBack::Start recorder() {
        return [this](int64_t offset, int64_t length) {
            std::lock_guard<std::mutex> hold(lock_);
            ranges_.emplace_back(offset, length);
            changed_.notify_all();
        };
    }
    // Waits (5 s at most) until the starts reach `end`; the starts so far.
    std::vector<Range> upTo(int64_t end) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, 5s, [&] { return reached() >= end; });
        return ranges_;
    }
    std::vector<Range> all() {
        std::lock_guard<std::mutex> hold(lock_);
        return ranges_;
    }

private:
    int64_t reached() const { return ranges_.empty() ? 0 : ranges_.back().first + ranges_.back().second; }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Range> ranges_;
};

constexpr int64_t kStep = 4096;

struct MarksCase {
    char const* name;
    std::vector<int64_t> marks; // the ends noted, in turn
    int steps;                  // the whole steps below the highest
};

TEST(WriteBack, StartsEveryWholeStepBelowTheHighestMarkInOrderOnce) {
    MarksCase const cases[] = {
        {"short of one step", {kStep - 1}, 0},
        {"one step exactly", {kStep}, 1},
        {"three and a half steps at once", {3 * kStep + kStep / 2}, 3},
        {"a lower mark after a higher one (a rewrite)", {3 * kStep, kStep}, 3},
        {"one write after another, none on a step's end", {1000, 5000, 9000, 13000, 17000, 21000}, 5},
        {"the same mark again", {3 * kStep, 3 * kStep}, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Starts starts;
        wtqx::WriteBack wb(starts.recorder(), kStep);
        for (int64_t m : c.marks)
            wb.written(m);
        EXPECT_EQ(starts.upTo(c.steps * kStep), steps(c.steps, kStep));
        wb.finish();
        EXPECT_EQ(starts.all(), steps(c.steps, kStep));
    }
}

TEST(WriteBack, AStalledStartHoldsUpNoWriterAndTheEndWaitsForItAlone) {
    std::promise<void> entered, release;
    std::shared_future<void> const released = release.get_future().share();
    bool first = true;
    std::vector<int64_t> offsets;
    wtqx::WriteBack wb(
        [&](int64_t offset, int64_t) {
            offsets.push_back(offset);
            if (first) {
                first = false;
                entered.set_value();
                released.wait();
            }
        },
        kStep);
    wb.written(kStep);
    ASSERT_EQ(entered.get_future().wait_for(5s), std::future_status::ready);
    // The writer goes on noting while the first start is held.
    auto writes = std::async(std::launch::async, [&] {
        for (int i = 2; i <= 10; ++i)
            wb.written(i * kStep);
    });
    EXPECT_EQ(writes.wait_for(5s), std::future_status::ready);
    // The end returns only once the start under way has (its descriptor must outlive it) ...
    auto end = std::async(std::launch::async, [&] { wb.finish(); });
    EXPECT_EQ(end.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    EXPECT_EQ(end.wait_for(5s), std::future_status::ready);
    // ... and starts nothing more: the writer's fsync writes the rest.
    EXPECT_EQ(offsets, std::vector<int64_t>{0});
}

// The device's side: its calls of sync_file_range.

constexpr int64_t kDeviceStep = wtqx::WriteBack::Step;
constexpr int64_t kMiB = 1 << 20;

ino_t inodeOf(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
}

ino_t inodeOf(std::string const& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct KernelStart {
    ino_t file;      // the descriptor's at the call (0: it named no open file)
    ino_t fileAfter; // the same when the call returned
    int64_t offset, length;
    unsigned flags;
};

// The calls of sync_file_range while a case watches them.
class KernelStarts {
public:
    int call(int fd, int64_t offset, int64_t length, unsigned flags) {
        KernelStart s{inodeOf(fd), 0, offset, length, flags};
        bool hold = false, fail = false;
        {
            std::unique_lock<std::mutex> lock(lock_);
            hold = holdNext_;
            holdNext_ = false;
            fail = fail_;
            if (hold) {
                held_ = true;
                changed_.notify_all();
                // Bounded, so that a case that failed still ends.
                changed_.wait_for(lock, 30s, [&] { return released_; });
            }
        }
        int result;
        if (fail) {
            errno = EIO;
            result = -1;
        } else {
            result = static_cast<int>(::syscall(SYS_sync_file_range, fd, offset, length, flags));
        }
        s.fileAfter = inodeOf(fd);
        std::lock_guard<std::mutex> lock(lock_);
        calls_.push_back(s);
        changed_.notify_all();
        return result;
    }

    // The next call waits in it until release().
    void holdTheNext() {
        std::lock_guard<std::mutex> lock(lock_);
        holdNext_ = true;
    }
    bool waitHeld() {
        std::unique_lock<std::mutex> lock(lock_);
        return changed_.wait_for(lock, 5s, [&] { return held_; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(lock_);
        released_ = true;
        changed_.notify_all();
    }
    // Every call fails as the kernel's would for a failed write-out, without it.
    void failAll() {
        std::lock_guard<std::mutex> lock(lock_);
        fail_ = true;
    }

    // Waits (5 s at most) until the calls reach `end`; the calls so far.
    std::vector<KernelStart> upTo(int64_t end) {
        std::unique_lock<std::mutex> lock(lock_);
        changed_.wait_for(lock, 5s, [&] { return reached() >= end; });
        return calls_;
    }
    std::vector<KernelStart> all() {
        std::lock_guard<std::mutex> lock(lock_);
        return calls_;
    }

private:
    int64_t reached() const { return calls_.empty() ? 0 : calls_.back().offset + calls_.back().length; }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<KernelStart> calls_;
    bool holdNext_ = false, held_ = false, released_ = false, fail_ = false;
};

std::mutex watchLock;
std::shared_ptr<KernelStarts> watched; // under watchLock

// Watches the calls for its scope; declared before the devices of a case, so that they close first.
class Watching {
public:
    Watching() : starts_(std::make_shared<KernelStarts>()) {
        std::lock_guard<std::mutex> lock(watchLock);
        watched = starts_;
    }
    ~Watching() {
        starts_->release();
        std::lock_guard<std::mutex> lock(watchLock);
        watched.reset();
    }
    Watching(Watching const&) = delete;
    Watching& operator=(Watching const&) = delete;
    KernelStarts* operator->() const { return starts_.get(); }

private:
    std::shared_ptr<KernelStarts> starts_;
};

// The starts of the first n whole steps of the file, each a start of write-out only, made while the
// descriptor named the file.
void expectSteps(std::vector<KernelStart> const& calls, std::string const& path, int n) {
    std::vector<Range> ranges;
    for (auto const& c : calls)
        ranges.emplace_back(c.offset, c.length);
    EXPECT_EQ(ranges, steps(n, kDeviceStep));
    ino_t const file = inodeOf(path);
    for (auto const& c : calls) {
        EXPECT_EQ(c.file, file) << "at " << c.offset;
        EXPECT_EQ(c.fileAfter, file) << "at " << c.offset;
        EXPECT_EQ(c.flags, static_cast<unsigned>(SYNC_FILE_RANGE_WRITE)) << "at " << c.offset;
    }
}

// `bytes` bytes of `fill` at `at`, in calls of a mebibyte at most.
void writeAt(wtqx::file_device& d, int64_t at, int64_t bytes, char fill = 'x') {
    std::string const block(static_cast<std::size_t>(std::min(bytes, kMiB)), fill);
    d.seek(at, std::ios::beg);
    while (bytes > 0) {
        std::streamsize const put =
            d.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(bytes, kMiB)));
        ASSERT_GT(put, 0);
        bytes -= put;
    }
}

// The file, read apart from the device, is `expected`.
void expectFile(std::string const& path, std::string const& expected) {
    std::ifstream in(path, std::ios::binary);
    std::string block(static_cast<std::size_t>(kMiB), '\0');
    std::size_t at = 0;
    while (in.read(&block[0], static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
        std::size_t const got = static_cast<std::size_t>(in.gcount());
        ASSERT_LE(at + got, expected.size()) << "the file is longer";
        ASSERT_TRUE(expected.compare(at, got, block, 0, got) == 0) << "differs in the mebibyte at " << at;
        at += got;
    }
    EXPECT_EQ(at, expected.size()) << "the file is shorter";
}

// The threads of this process.
std::size_t threads() {
    std::size_t n = 0;
    for (auto const& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// Waits (5 s at most: an ended thread leaves the process's list a little after its join) until the
// process has `n` threads.
bool threadsBecome(std::size_t n) {
    for (int i = 0; i < 500 && threads() != n; ++i)
        std::this_thread::sleep_for(10ms);
    return threads() == n;
}

class FileDeviceWriteBack : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // The thread checker starts a thread of its own with the process's first: made here, it is
        // among the threads counted before a case.
        std::thread([] {}).join();
    }
    std::string path(char const* name) const { return (tempRoot.root() / name).string(); }
};

struct WritesCase {
    char const* name;
    std::vector<Range> writes; // (offset, bytes), in turn
    int steps;                 // the whole steps below the furthest write
};

TEST_F(FileDeviceWriteBack, ASequentialWriterStartsEveryWholeStepBelowItsFurthestWriteInOrderOnce) {
    WritesCase const cases[] = {
        {"short of one step", {{0, kDeviceStep - 1}}, 0},
        {"one step exactly", {{0, kDeviceStep}}, 1},
        {"three and a half steps", {{0, 3 * kDeviceStep + kDeviceStep / 2}}, 3},
        {"a rewrite near the start after three steps", {{0, 3 * kDeviceStep}, {44, 8}}, 3},
        {"the second step written again", {{0, 2 * kDeviceStep}, {kDeviceStep, kDeviceStep}}, 2},
        {"a write past the end over a hole", {{0, kMiB}, {2 * kDeviceStep + 100, kMiB}}, 2},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const file = path("clip.mxf");
        Watching watch;
        wtqx::file_device d;
        d.open(file, std::ios::out, wtqx::file_device::sequentialAccess);
        for (auto const& w : c.writes)
            writeAt(d, w.first, w.second);
        expectSteps(watch->upTo(c.steps * kDeviceStep), file, c.steps);
        d.close();
        expectSteps(watch->all(), file, c.steps);
    }
}

struct OpenCase {
    char const* name;
    std::ios_base::openmode mode;
    int hints;
    bool sequentialWriter;
};

TEST_F(FileDeviceWriteBack, OnlyASequentialWriterStartsAndRunsAThreadUntilItsEnd) {
    using Device = wtqx::file_device;
    OpenCase const cases[] = {
        {"written with the sequential hint", std::ios::out, Device::sequentialAccess, true},
        {"written with both access hints", std::ios::out, Device::sequentialAccess | Device::randomAccess,
         true},
        {"written without a hint", std::ios::out, 0, false},
        {"written with the random hint", std::ios::out, Device::randomAccess, false},
        {"read and written with the sequential hint", std::ios::in | std::ios::out, Device::sequentialAccess,
         false},
    };
    for (auto const& c : cases) {
        for (bool const closed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (closed ? ", closed" : ", its last copy dropped"));
            std::string const file = path("clip.mxf");
            std::ofstream(file, std::ios::binary | std::ios::trunc).close();
            Watching watch;
            std::size_t const before = threads();
            {
                Device d;
                d.open(file, c.mode, c.hints);
                EXPECT_EQ(threads(), before + (c.sequentialWriter ? 1 : 0));
                writeAt(d, 0, 2 * kDeviceStep + 1);
                if (c.sequentialWriter)
                    watch->upTo(2 * kDeviceStep);
                Device const copy = d;
                if (closed) {
                    // The close ends the thread, though a copy of the device is still held.
                    d.close();
                    EXPECT_TRUE(threadsBecome(before)) << threads() << " threads, " << before << " before";
                }
            }
            EXPECT_TRUE(threadsBecome(before)) << threads() << " threads, " << before << " before";
            expectSteps(watch->all(), file, c.sequentialWriter ? 2 : 0);
            EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(2 * kDeviceStep + 1));
        }
    }
}

TEST_F(FileDeviceWriteBack, AStalledStartHoldsUpNeitherTheWriterNorTheEndBeyondItself) {
    for (bool const closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "its last copy dropped");
        std::string const file = path("clip.mxf");
        Watching watch;
        watch->holdTheNext();
        auto d = std::make_unique<wtqx::file_device>();
        d->open(file, std::ios::out, wtqx::file_device::sequentialAccess);
        int const written = 4;
        auto writer = std::async(std::launch::async, [&] { writeAt(*d, 0, written * kDeviceStep); });
        EXPECT_TRUE(watch->waitHeld());
        // The writer goes on past its first step while that step's start is held.
        bool const wentOn = writer.wait_for(5s) == std::future_status::ready;
        EXPECT_TRUE(wentOn) << "the writer waited in the held start";
        if (!wentOn)
            watch->release();
        writer.get();
        // The end returns only once the start under way has: the start's descriptor stays open ...
        auto end = std::async(std::launch::async, [&] {
            if (closed)
                d->close();
            else
                d.reset();
        });
        EXPECT_EQ(end.wait_for(50ms), std::future_status::timeout) << "the end did not wait for the start";
        watch->release();
        EXPECT_EQ(end.wait_for(5s), std::future_status::ready);
        end.get();
        // ... and starts nothing more: the writer's fsync writes the rest.
        expectSteps(watch->all(), file, 1);
        d.reset();
        expectFile(file, std::string(static_cast<std::size_t>(written * kDeviceStep), 'x'));
    }
}

TEST_F(FileDeviceWriteBack, OverARealFileAStreamKeepsSeeksAndRewritesAndTheFileComesOutWhole) {
    std::string const file = path("clip.mxf");
    Watching watch;
    wtqx::file_device d;
    d.open(file, std::ios::out, wtqx::file_device::sequentialAccess);
    std::string expected;
    {
        boost::iostreams::stream<wtqx::file_device> out(d);
        // Two and a half steps in elements of 1000 bytes, through the stream's own buffer.
        for (int64_t i = 0; i < 2 * kDeviceStep + kDeviceStep / 2; i += 1000) {
            std::string const element(1000, static_cast<char>('a' + (i / 1000) % 26));
            out.write(element.data(), static_cast<std::streamsize>(element.size()));
            expected += element;
        }
        out.flush();
        expectSteps(watch->upTo(2 * kDeviceStep), file, 2);
        // A rewrite in a step already started, as the footer's offset is written into the header, and
        // one across the end of the first step: the starts stay as they were.
        out.seekp(44);
        out.write("ABCDEFGH", 8);
        expected.replace(44, 8, "ABCDEFGH");
        out.seekp(kDeviceStep - 4);
        out.write("IJKLMNOP", 8);
        expected.replace(static_cast<std::size_t>(kDeviceStep - 4), 8, "IJKLMNOP");
        // The stream's position after a seek to its end is the file's size.
        out.seekp(0, std::ios::end);
        EXPECT_EQ(static_cast<std::size_t>(out.tellp()), expected.size());
        out.flush();
        EXPECT_TRUE(out.good());
        out.close();
    }
    expectSteps(watch->all(), file, 2);
    int const fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fsync(fd), 0);
    ::close(fd);
    expectFile(file, expected);
}

TEST_F(FileDeviceWriteBack, AFailedStartIsLeftToTheFsync) {
    std::string const file = path("clip.mxf");
    Watching watch;
    watch->failAll();
    wtqx::file_device d;
    d.open(file, std::ios::out, wtqx::file_device::sequentialAccess);
    writeAt(d, 0, 3 * kDeviceStep);
    EXPECT_EQ(watch->upTo(3 * kDeviceStep).size(), 3u);
    // The steps after a failed start are started all the same, and neither a write nor the close
    // reports it.
    writeAt(d, 3 * kDeviceStep, 1);
    EXPECT_NO_THROW(d.close());
    expectSteps(watch->all(), file, 3);
    expectFile(file, std::string(static_cast<std::size_t>(3 * kDeviceStep + 1), 'x'));
}

} // namespace

// This program's sync_file_range, in place of the C library's: see the top of the file.
extern "C" int sync_file_range(int fd, __off64_t offset, __off64_t count, unsigned int flags) {
    std::shared_ptr<KernelStarts> starts;
    {
        std::lock_guard<std::mutex> lock(watchLock);
        starts = watched;
    }
    if (starts)
        return starts->call(fd, offset, count, flags);
    return static_cast<int>(::syscall(SYS_sync_file_range, fd, offset, count, flags));
}
