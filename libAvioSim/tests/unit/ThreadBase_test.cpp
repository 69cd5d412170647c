#include <avsim/ThreadBase.h>

#include "AvsimTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace {

// A tag of the calling thread, new for every thread (thread ids are reused once a thread is joined).
int threadTag() {
    static std::atomic<int> next{0};
    thread_local int tag = ++next;
    return tag;
}

// Runs until stopped, recording which threads ran it.
class Looping : public avsim::ThreadBase {
public:
    ~Looping() override { Stop(); }
    std::atomic<int> loops{0};
    std::mutex m;
    std::set<int> threads; // one tag per thread that ran ThreadMain
    std::atomic<int> running{0};
    std::atomic<int> maxRunning{0};

protected:
    unsigned int ThreadMain() override {
        int now = ++running;
        int seen = maxRunning.load();
        while (now > seen && !maxRunning.compare_exchange_weak(seen, now)) {
        }
        {
            std::lock_guard<std::mutex> lock(m);
            threads.insert(threadTag());
        }
        while (!IsStop()) {
            ++loops;
            SleepUntilStop(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
        }
        --running;
        return 0;
    }
};

// Returns by itself at once.
class Returning : public avsim::ThreadBase {
public:
    ~Returning() override { Stop(); }
    std::atomic<bool> ran{false};

protected:
    unsigned int ThreadMain() override {
        ran = true;
        return 7;
    }
};

TEST(ThreadBase, StopOnANeverStartedBaseReturnsAtOnce) {
    Looping t;
    EXPECT_TRUE(t.IsStop());
    t.Stop();
    EXPECT_TRUE(t.IsStop());
    EXPECT_FALSE(t.HasThread());
}

TEST(ThreadBase, IsStopIsFalseOnlyWhileRunning) {
    Looping t;
    EXPECT_TRUE(t.IsStop());
    t.Start();
    EXPECT_FALSE(t.IsStop());
    ASSERT_TRUE(avsim_test::waitFor([&] { return t.loops > 0; }));
    t.Stop();
    EXPECT_TRUE(t.IsStop());
    EXPECT_FALSE(t.HasThread());
}

TEST(ThreadBase, AThreadThatEndedByItselfIsJoinedAtOnce) {
    Returning t;
    t.Start();
    ASSERT_TRUE(avsim_test::waitFor([&] { return t.ran.load(); }));
    t.Stop();
    EXPECT_FALSE(t.HasThread());
}

TEST(ThreadBase, StartingARunningBaseReplacesItsThreadInsteadOfAddingOne) {
    Looping t;
    t.Start();
    ASSERT_TRUE(avsim_test::waitFor([&] { return t.loops > 0; }));
    t.Start();
    ASSERT_TRUE(avsim_test::waitFor([&] {
        std::lock_guard<std::mutex> lock(t.m);
        return t.threads.size() == 2;
    }));
    t.Stop();
    EXPECT_EQ(t.maxRunning.load(), 1);
}

} // namespace
