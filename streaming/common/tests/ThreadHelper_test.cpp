// Worker-thread base: run, pause, stop, and the thread it runs on.
#include <streaming_common/ThreadHelper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A routine that counts its units of work and remembers the threads it ran on; the test waits for
// counts, never for time.
class Worker : public ThreadHelper {
public:
    ~Worker() override { ThreadStop(true); }

    int fnRoutine() override {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            ++mStarts;
        }
        while (true) {
            WaitForThreadToActivate();
            {
                std::lock_guard<std::mutex> lock(mMutex);
                ++mUnits;
            }
            mCond.notify_all();
            if (CheckIfShouldExit())
                break;
            std::this_thread::yield();
        }
        return 0;
    }

    // Waits until at least n more units than 'from' were done (30 s guard).
    bool waitUnits(long from, long n) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mCond.wait_for(lock, std::chrono::seconds(30), [&] { return mUnits >= from + n; });
    }
    long units() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mUnits;
    }
    // How many times a thread entered the routine.
    int starts() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mStarts;
    }

private:
    std::mutex mMutex;
    std::condition_variable mCond;
    long mUnits = 0;
    int mStarts = 0;
};

TEST(ThreadHelper, StopOrPauseOfANeverRunThreadFailsAtOnce) {
    Worker w;
    EXPECT_EQ(w.ThreadStop(true), static_cast<int>(0x80000001u));
    EXPECT_EQ(w.ThreadStop(false), static_cast<int>(0x80000001u));
    EXPECT_EQ(w.ThreadPause(), static_cast<int>(0x80000001u));
    EXPECT_FALSE(w.CheckIfShouldExit());
}

TEST(ThreadHelper, PauseThenRunResumesTheSameThread) {
    Worker w;
    ASSERT_EQ(w.ThreadRun(), 0);
    ASSERT_TRUE(w.waitUnits(0, 3));
    ASSERT_EQ(w.ThreadPause(), 0);
    // A paused routine finishes at most the unit it is in; then the count stands still until the
    // next run. The next run wakes it on the same thread.
    ASSERT_EQ(w.ThreadRun(), 0);
    const long before = w.units();
    ASSERT_TRUE(w.waitUnits(before, 3));
    EXPECT_EQ(w.starts(), 1);
    EXPECT_EQ(w.ThreadStop(true), 0);
}

TEST(ThreadHelper, StopWithWaitEndsTheThreadAndRunMakesANewOne) {
    Worker w;
    ASSERT_EQ(w.ThreadRun(), 0);
    ASSERT_TRUE(w.waitUnits(0, 1));
    EXPECT_EQ(w.ThreadStop(true), 0);
    EXPECT_TRUE(w.WaitForThreadToFinish());
    // Closed: there is no thread to stop any more.
    EXPECT_EQ(w.ThreadStop(true), static_cast<int>(0x80000001u));
    ASSERT_EQ(w.ThreadRun(), 0);
    const long before = w.units();
    ASSERT_TRUE(w.waitUnits(before, 1));
    EXPECT_EQ(w.starts(), 2);
}

TEST(ThreadHelper, StopWakesAPausedRoutine) {
    Worker w;
    ASSERT_EQ(w.ThreadRun(), 0);
    ASSERT_TRUE(w.waitUnits(0, 1));
    ASSERT_EQ(w.ThreadPause(), 0);
    EXPECT_EQ(w.ThreadStop(true), 0); // returns only because the exit wakes the paused routine
}

TEST(ThreadHelper, DestructionOfARunningOrEndedThreadJoinsIt) {
    {
        Worker running;
        running.ThreadRun();
        ASSERT_TRUE(running.waitUnits(0, 1));
    }
    {
        Worker ended;
        ended.ThreadRun();
        ASSERT_TRUE(ended.waitUnits(0, 1));
        ended.ThreadStop(false); // the routine ends on its own; the thread stays until closed
        EXPECT_TRUE(ended.WaitForThreadToFinish());
    }
}

} // namespace
