// The worker base's contract: slot bounds, the ready/start handshake, merged events, Stop on a thread
// that never started, waking a blocked wait, a thread that ignores every request, and a failed init.
#include <ctb/CThreadBase.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

// A worker that records what its core saw; its first wait is released by a gate so that events can be
// posted before it looks.
class Recorder : public CThreadBase {
public:
    ~Recorder() {
        for (int s = 0; s < 20; ++s)
            Stop(s, 1000);
    }
    int initResult = 0;
    std::uint32_t timeout = CTB_INFINITE;
    std::atomic<int> cores{0};
    std::atomic<bool> gate{true};
    std::atomic<bool> waiting{false};
    std::mutex m;
    std::vector<std::uint32_t> seen;
    std::vector<bool> results;

    int ThreadInit(int) override { return initResult; }
    int ThreadCore(int slot) override {
        ++cores;
        while (!gate.load())
            std::this_thread::yield();
        for (;;) {
            std::uint32_t bits = 0;
            waiting = true;
            bool got = GetEventBit(bits, slot, timeout);
            {
                std::lock_guard<std::mutex> lock(m);
                seen.push_back(bits);
                results.push_back(got);
            }
            if (!got || (bits & _EVENT_FINISH))
                return got ? 0 : 7;
        }
    }
    void post(int slot, std::uint32_t bits) { AddEventBit(slot, bits); }
    bool probe(std::uint32_t& bits, int slot, std::uint32_t t) { return GetEventBit(bits, slot, t); }
    std::vector<std::uint32_t> snapshot() {
        std::lock_guard<std::mutex> lock(m);
        return seen;
    }
};

template <class F> bool waitUntil(F f) {
    const auto end = steady_clock::now() + seconds(20);
    while (!f()) {
        if (steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

TEST(CThreadBase, SlotsOutsideZeroToNineteenAreRefused) {
    Recorder t;
    EXPECT_EQ(1, t.Init(20, false));
    EXPECT_EQ(1, t.Start(-1));
    EXPECT_EQ(1, t.Stop(25, 100));
    EXPECT_FALSE(t.IsActive(20));
    t.post(20, 0x1); // ignored
    std::uint32_t bits = 123;
    EXPECT_FALSE(t.probe(bits, 20, 0));
    EXPECT_EQ(0u, bits);
    EXPECT_EQ(2, t.Start(3)) << "idle slot";
    EXPECT_EQ(2, t.Stop(3, 100)) << "idle slot";
}

TEST(CThreadBase, InitTwiceIsRefusedUntilStopAlsoAfterTheThreadEnded) {
    Recorder t;
    ASSERT_EQ(0, t.Init(0, true));
    EXPECT_TRUE(t.IsActive(0));
    EXPECT_EQ(2, t.Init(0, true));
    ASSERT_EQ(0, t.Start(0));
    t.post(0, _EVENT_FINISH);
    ASSERT_TRUE(waitUntil([&] { return (t.OutNotify(0) & 0x4) != 0; }));
    EXPECT_EQ(2, t.Init(0, true)) << "ended but not stopped";
    EXPECT_EQ(0, t.Stop(0, 1000));
    EXPECT_FALSE(t.IsActive(0));
    EXPECT_EQ(0, t.Init(0, true)) << "reusable after Stop";
}

TEST(CThreadBase, EventsPostedBeforeTheThreadLooksAreMerged) {
    Recorder t;
    t.gate = false;
    ASSERT_EQ(0, t.Init(1, true));
    ASSERT_EQ(0, t.Start(1));
    ASSERT_TRUE(waitUntil([&] { return t.cores.load() == 1; }));
    t.post(1, 0x1);
    t.post(1, 0x4);
    t.gate = true;
    ASSERT_TRUE(waitUntil([&] { return !t.snapshot().empty(); }));
    EXPECT_EQ(0x5u, t.snapshot()[0]);
    EXPECT_EQ(0, t.Stop(1, 1000));
    EXPECT_EQ(_EVENT_FINISH, t.snapshot().back());
}

TEST(CThreadBase, StopBeforeStartRunsTheCoreOnceWithFinish) {
    Recorder t;
    ASSERT_EQ(0, t.Init(2, true));
    EXPECT_EQ(0x1, t.OutNotify(2));
    EXPECT_EQ(0, t.Stop(2, 1000));
    EXPECT_EQ(1, t.cores.load());
    ASSERT_EQ(1u, t.snapshot().size());
    EXPECT_EQ(_EVENT_FINISH, t.snapshot()[0]);
}

TEST(CThreadBase, ABlockedWaitIsWokenByStop) {
    Recorder t;
    ASSERT_EQ(0, t.Init(5, true));
    ASSERT_EQ(0, t.Start(5));
    ASSERT_TRUE(waitUntil([&] { return t.waiting.load(); }));
    EXPECT_EQ(0, t.Stop(5, CTB_INFINITE));
    ASSERT_FALSE(t.snapshot().empty());
    EXPECT_EQ(_EVENT_FINISH, t.snapshot().back());
}

TEST(CThreadBase, AWaitWithATimeoutAndNoEventsReturnsFalse) {
    Recorder t;
    std::uint32_t bits = 9;
    const auto begin = steady_clock::now();
    EXPECT_FALSE(t.probe(bits, 4, 100));
    EXPECT_EQ(0u, bits);
    EXPECT_GE(steady_clock::now() - begin, milliseconds(95));
}

TEST(CThreadBase, AFailedThreadInitFailsInitAndSkipsTheCore) {
    Recorder t;
    t.initResult = 3;
    EXPECT_EQ(-1, t.Init(6, true));
    ASSERT_TRUE(waitUntil([&] { return (t.OutNotify(6) & 0xD) == 0xD; }));
    EXPECT_TRUE(t.IsActive(6)) << "occupied until Stop";
    EXPECT_EQ(0, t.Stop(6, 1000));
    EXPECT_EQ(0, t.cores.load());
}

// A core that ignores both the finish bit and the exit flag and sits in an interruptible sleep: the
// first attempt interrupts it, so the second attempt joins it.
class Sleeper : public CThreadBase {
public:
    ~Sleeper() { Stop(0, 1000); }
    std::atomic<bool> running{false};
    std::atomic<int> interrupted{0};
    int ThreadCore(int) override {
        running = true;
        for (;;) {
            try {
                boost::this_thread::sleep_for(boost::chrono::hours(1));
            } catch (const boost::thread_interrupted&) {
                if (++interrupted >= 1)
                    return 0;
            }
        }
    }
};

TEST(CThreadBase, StopInterruptsAThreadThatIgnoresItsRequests) {
    Sleeper t;
    ASSERT_EQ(0, t.Init(0, true));
    ASSERT_EQ(0, t.Start(0));
    ASSERT_TRUE(waitUntil([&] { return t.running.load(); }));
    EXPECT_EQ(0, t.Stop(0, 100));
    EXPECT_EQ(1, t.interrupted.load());
    EXPECT_FALSE(t.IsActive(0));
}

// A core that ignores even interruptions until released: Stop gives up with -1 and leaves the thread
// in place; once it ends, the next Stop joins it.
class Stubborn : public CThreadBase {
public:
    ~Stubborn() {
        release = true;
        Stop(0, 1000);
    }
    std::atomic<bool> release{false};
    std::atomic<bool> running{false};
    int ThreadCore(int) override {
        running = true;
        while (!release.load())
            std::this_thread::sleep_for(milliseconds(1));
        return 0;
    }
};

TEST(CThreadBase, AThreadThatNeverEndsMakesStopFailAndKeepsItsHandle) {
    Stubborn t;
    ASSERT_EQ(0, t.Init(0, true));
    ASSERT_EQ(0, t.Start(0));
    ASSERT_TRUE(waitUntil([&] { return t.running.load(); }));
    EXPECT_EQ(-1, t.Stop(0, 20));
    EXPECT_TRUE(t.IsActive(0));
    EXPECT_EQ(2, t.Init(0, false));
    t.release = true;
    EXPECT_EQ(0, t.Stop(0, CTB_INFINITE));
    EXPECT_FALSE(t.IsActive(0));
}

} // namespace
