// Worker-thread base: run, pause, stop, and the thread it runs on.
#include <streaming_common/ThreadHelper.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <unistd.h>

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

// A routine that pauses itself when it finds nothing to do (as the service's workers do with an empty
// queue), after its checks and before its pause a stop comes. The pause must not undo the stop's wake:
// the routine then blocked at its next wait for good, and the stop's wait with it (the monitor's
// destruction hung so).
class SelfPausingWorker : public ThreadHelper {
public:
    ~SelfPausingWorker() override {
        gaveUp = true;
        ThreadStop(true);
    }

    int fnRoutine() override {
        while (true) {
            if (!WaitForThreadToActivate() || CheckIfShouldExit())
                break;
            checked.set();
            pause.wait();
            ThreadPause();
            if (gaveUp)
                break;
        }
        ended = true;
        return 0;
    }

    ManualResetEvent checked{false}, pause{false};
    std::atomic<bool> gaveUp{false}, ended{false};
};

TEST(ThreadHelper, APauseAfterAStopLeavesTheStopsWake) {
    SelfPausingWorker w;
    ASSERT_EQ(w.ThreadRun(), 0);
    w.checked.wait();
    ASSERT_EQ(w.ThreadStop(false), 0);
    w.pause.set();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!w.ended.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(w.ended.load()) << "the routine still waits to be woken after its stop";
    if (!w.ended.load()) {
        // Woken by hand, so that the case fails and does not hang.
        w.gaveUp = true;
        w.ThreadRun();
    }
    EXPECT_EQ(w.ThreadStop(true), 0);
}

// The same pause made while a stop waits for the routine's end (ThreadStop(true), as the monitor's
// destruction stops it): the pause asks whether the thread exists, and the stop's wait held the lock
// that answers, so each waited for the other for good (seen as the monitor's case hanging under
// ThreadSanitizer). In a child of its own, so that a hang ends as a failure.
TEST(ThreadHelperDeathTest, APauseDuringAStopsWaitLetsTheStopEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(10);
            bool ended = false;
            {
                SelfPausingWorker w;
                w.ThreadRun();
                w.checked.wait();
                std::thread stopper([&w] { w.ThreadStop(true); });
                // The stop is under way (its exit set), and a moment later waits for the routine.
                while (!w.CheckIfShouldExit())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                w.pause.set();
                stopper.join();
                ended = w.ended.load();
            }
            _exit(ended ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
