// The recording's write-back thread: what it starts covers the written file in whole steps, in order
// and each step once; a start that stalls holds up neither the writer nor, past that start, the
// recording's end. And the device that notes the writes, over a real file with the rewrites of a
// recording's end.
#include "WriteBack.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <boost/iostreams/stream.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The starts the thread made, as (offset, length).
class Starts {
public:
    WriteBack::Start recorder() {
        return [this](std::int64_t offset, std::int64_t length) {
            std::lock_guard<std::mutex> hold(lock_);
            ranges_.emplace_back(offset, length);
            changed_.notify_all();
        };
    }
    // Waits (5 s at most) until the starts reach `end`; the starts so far.
    std::vector<std::pair<std::int64_t, std::int64_t>> upTo(std::int64_t end) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait_for(hold, 5s, [&] { return reached() >= end; });
        return ranges_;
    }
    std::vector<std::pair<std::int64_t, std::int64_t>> all() {
        std::lock_guard<std::mutex> hold(lock_);
        return ranges_;
    }

private:
    std::int64_t reached() const {
        return ranges_.empty() ? 0 : ranges_.back().first + ranges_.back().second;
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges_;
};

// The ranges of steps 0 .. n-1.
std::vector<std::pair<std::int64_t, std::int64_t>> steps(int n, std::int64_t step) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(i * step, step);
    return out;
}

constexpr std::int64_t kStep = 4096;

struct MarksCase {
    char const* name;
    std::vector<std::int64_t> marks; // the ends noted, in turn
    int steps;                       // the whole steps below the highest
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
        WriteBack wb(starts.recorder(), kStep);
        for (std::int64_t m : c.marks)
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
    std::vector<std::int64_t> offsets;
    WriteBack wb(
        [&](std::int64_t offset, std::int64_t) {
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
    // ... and starts nothing more: the recording's fsync writes the rest.
    EXPECT_EQ(offsets, std::vector<std::int64_t>{0});
}

class WriteBackDeviceFile : public testing_support::TempRoot {};

TEST_F(WriteBackDeviceFile, NotesTheFurthestWriteAndKeepsSeeksAndRewrites) {
    std::string const path = tempRoot.sys("/clip.mxf").string();
    Starts starts;
    auto wb = boost::make_shared<WriteBack>(starts.recorder(), kStep);
    wtqx::file_device sink;
    sink.open(path, std::ios::out);
    std::string expected;
    {
        boost::iostreams::stream<WriteBackDevice> out(WriteBackDevice(sink, wb));
        // Two and a half steps in pieces of 1000 bytes, through the stream's own buffer.
        for (int i = 0; i < 2 * kStep + kStep / 2; i += 1000) {
            std::string const piece(1000, static_cast<char>('a' + (i / 1000) % 26));
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            expected += piece;
        }
        out.flush();
        EXPECT_EQ(starts.upTo(2 * kStep), steps(2, kStep));
        // A rewrite near the start, as the footer's offset is written into the header: the mark
        // stays where the file ends.
        out.seekp(44);
        out.write("ABCDEFGH", 8);
        expected.replace(44, 8, "ABCDEFGH");
        // The stream's position after a seek to its end is the file's size.
        out.seekp(0, std::ios::end);
        EXPECT_EQ(static_cast<std::size_t>(out.tellp()), expected.size());
        out.flush();
        EXPECT_TRUE(out.good());
        out.close();
    }
    wb->finish();
    EXPECT_EQ(starts.all(), steps(2, kStep));
    EXPECT_EQ(testing_support::TempRootGuard::readFile(path), expected);
}

TEST_F(WriteBackDeviceFile, TheKernelsStartOnARealDescriptorLeavesTheFileWhole) {
    // With the file's own descriptor and the kernel's start of write-out (closed before the
    // write-back ends, as the recording's lock may be).
    std::string const path = tempRoot.sys("/clip.mxf").string();
    int const fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    auto wb = boost::make_shared<WriteBack>(fd, kStep);
    ::close(fd);
    wtqx::file_device sink;
    sink.open(path, std::ios::out);
    std::string const bytes(5 * kStep + 123, 'x');
    {
        boost::iostreams::stream<WriteBackDevice> out(WriteBackDevice(sink, wb));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
    }
    wb->finish();
    EXPECT_EQ(testing_support::TempRootGuard::readFile(path), bytes);
}

} // namespace
