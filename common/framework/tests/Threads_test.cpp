// Thread base and last error.
#include "FrameworkRoot.h"
#include <cmnfw/BaseThread.h>
#include <cmnfw/LastError.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Waits for a condition with the tests' guard.
template <class Pred> bool eventually(Pred pred) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> l(m_);
        open_ = true;
        cv_.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return open_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = false;
};

class Job : public BaseThread {
public:
    explicit Job(Gate* gate = nullptr) : gate_(gate) { m_pThreadName = "Job"; }
    ~Job() override { threadJoin(); }
    unsigned int ThreadMain() override {
        ranOn = boost::this_thread::get_id();
        if (gate_)
            gate_->wait();
        ++runs;
        return 0;
    }
    std::atomic<int> runs{0};
    boost::thread::id ranOn;

private:
    Gate* gate_;
};

class InterruptibleJob : public BaseThread {
public:
    ~InterruptibleJob() override { threadJoin(); }
    unsigned int ThreadMain() override {
        started = true;
        for (;;)
            boost::this_thread::sleep_for(boost::chrono::hours(1)); // an interruption point
    }
    std::atomic<bool> started{false};
};

class ThreadsTest : public FrameworkRoot {};

TEST_F(ThreadsTest, OperationsOnANeverStartedThreadDoNothing) {
    BaseThread t;
    EXPECT_TRUE(t.threadJoin());
    EXPECT_TRUE(t.threadDetach());
    EXPECT_TRUE(t.threadDestroy());
    EXPECT_EQ(t.GetThreadId(), boost::thread::id());
}

TEST_F(ThreadsTest, DefaultThreadEndsAtOnceAndJoinsTwice) {
    BaseThread t;
    EXPECT_TRUE(t.Run());
    EXPECT_NE(t.GetThreadId(), boost::thread::id());
    EXPECT_TRUE(t.threadJoin());
    EXPECT_TRUE(t.threadJoin());
}

TEST_F(ThreadsTest, JoinKeepsTheIdAndTheObjectCanRunAgain) {
    Job job;
    ASSERT_TRUE(job.Run());
    boost::thread::id id = job.GetThreadId();
    EXPECT_TRUE(job.threadJoin());
    EXPECT_EQ(job.GetThreadId(), id);
    EXPECT_EQ(job.ranOn, id);
    ASSERT_TRUE(job.Run());
    EXPECT_TRUE(job.threadJoin());
    EXPECT_EQ(job.runs.load(), 2);
}

TEST_F(ThreadsTest, RunRefusesWhileThePreviousThreadIsNotJoined) {
    Gate gate;
    Job job(&gate);
    ASSERT_TRUE(job.Run());
    EXPECT_FALSE(job.Run());
    gate.open();
    EXPECT_TRUE(job.threadJoin());
    EXPECT_EQ(job.runs.load(), 1);
}

TEST_F(ThreadsTest, InterruptionEndsTheThreadAtItsNextInterruptionPoint) {
    InterruptibleJob job;
    ASSERT_TRUE(job.Run());
    ASSERT_TRUE(eventually([&] { return job.started.load(); }));
    EXPECT_TRUE(job.threadDestroy());
    EXPECT_TRUE(job.threadJoin());
}

TEST_F(ThreadsTest, DetachKeepsTheObjectAndGivesNotAThread) {
    Gate gate;
    Job job(&gate);
    ASSERT_TRUE(job.Run());
    EXPECT_TRUE(job.threadDetach());
    EXPECT_EQ(job.GetThreadId(), boost::thread::id());
    gate.open();
    ASSERT_TRUE(eventually([&] { return job.runs.load() == 1; }));
}

// The destructor of the base waits for a thread its owner did not stop, and says so.
TEST_F(ThreadsTest, DestructionWaitsForARunningThread) {
    static Gate gate;
    static std::atomic<bool> started{false}, ended{false};
    struct Lingering : BaseThread {
        unsigned int ThreadMain() override {
            started = true;
            gate.wait();
            ended = true;
            return 0;
        }
    };
    LogCapture capture;
    INIT_LOGGING(L"Common");
    auto* t = new Lingering();
    ASSERT_TRUE(t->Run());
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    std::atomic<bool> endedWhenDeleted{false};
    std::thread deleter([&] {
        delete t;
        endedWhenDeleted = ended.load();
    });
    ASSERT_TRUE(eventually([&] { return capture.contains("still running at destruction"); }));
    gate.open();
    deleter.join();
    EXPECT_TRUE(endedWhenDeleted.load());
}

TEST_F(ThreadsTest, ExceptionsEndTheThreadWithALogLine) {
    struct Throwing : BaseThread {
        Throwing() { m_pThreadName = "Throwing"; }
        unsigned int ThreadMain() override { throw std::runtime_error("boom"); }
    };
    LogCapture capture;
    INIT_LOGGING(L"Common");
    Throwing t;
    ASSERT_TRUE(t.Run());
    EXPECT_TRUE(t.threadJoin());
    EXPECT_TRUE(capture.contains("Throwing 101: Throwing caught exception: boom"));
}

TEST_F(ThreadsTest, LastErrorHoldsTheLastValueUntilCleanUp) {
    LastError* e = LastError::getInstance();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getLastError(), 0);
    e->setLastError(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP);
    e->setLastError(SystemSetupDef::LAST_ERROR_SYSTEM_FORMAT_MISMATCH);
    EXPECT_EQ(LastError::getInstance()->getLastError(), 2);
    LastError::cleanUp();
    EXPECT_EQ(LastError::getInstance()->getLastError(), 0);
    LastError::cleanUp();
}

} // namespace
