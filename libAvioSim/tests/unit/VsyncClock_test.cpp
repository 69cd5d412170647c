#include <avsim/EmVSync.h>
#include <avsim/VsyncClock.h>

#include "AvsimTestSupport.h"

#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

using avsim::VsyncClock;

struct PeriodCase {
    const char* name;
    const char* value; // null: unset
    int period;
    bool logged;
};

class VsyncPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(VsyncPeriod, FollowsTheFrequencyVariable) {
    const PeriodCase& c = GetParam();
    const char* old = std::getenv("QIRA_SYSTEM_V_FREQ");
    std::string saved = old ? old : "";
    if (c.value)
        setenv("QIRA_SYSTEM_V_FREQ", c.value, 1);
    else
        unsetenv("QIRA_SYSTEM_V_FREQ");
    LogCapture log;
    EXPECT_EQ(VsyncClock::periodFromEnvironment(), c.period);
    std::string line = "Em 021: VSync Period set to " + std::to_string(c.period) + " us";
    EXPECT_EQ(log.contains(line), c.logged);
    EXPECT_EQ(log.size(), c.logged ? 1u : 0u);
    if (old)
        setenv("QIRA_SYSTEM_V_FREQ", saved.c_str(), 1);
    else
        unsetenv("QIRA_SYSTEM_V_FREQ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VsyncPeriod,
    ::testing::Values(PeriodCase{"Unset", nullptr, 16666, false}, PeriodCase{"Hz60", "60", 16666, true},
                      PeriodCase{"Hz50", "50", 20000, true}, PeriodCase{"Hz30", "30", 33333, true},
                      PeriodCase{"Hz120", "120", 8333, true}, PeriodCase{"Hz1", "1", 1000000, true},
                      PeriodCase{"LeadingBlank", " 50", 20000, true},
                      PeriodCase{"FractionCut", "59.94", 16949, true},
                      PeriodCase{"Hz121", "121", 16666, false}, PeriodCase{"Zero", "0", 16666, false},
                      PeriodCase{"Negative", "-5", 16666, false}, PeriodCase{"Text", "abc", 16666, false}),
    [](const ::testing::TestParamInfo<PeriodCase>& i) { return i.param.name; });

// Records every call: which registration, its frameNum and field, and the record it was handed.
struct Recorder {
    std::mutex m;
    struct Call {
        int who;
        int frameNum;
        int field;
        int fileId;
    };
    std::vector<Call> calls;
};

int record(CallBackParam* p) {
    auto* r = static_cast<Recorder*>(p->parameter);
    std::lock_guard<std::mutex> lock(r->m);
    r->calls.push_back({p->dataSize, p->frameNum, p->field, p->fileId});
    p->fileId += 1; // seen by the next tick: the callback is handed the emulation's own copy
    return 0;
}

CallBackParam paramFor(Recorder& r, int who) {
    CallBackParam p{};
    p.parameter = &r;
    p.dataSize = who;
    return p;
}

TEST(VsyncClock, ModeZeroBeforeAnyRegistrationArmsNothing) {
    VsyncClock clock(8333, false);
    Recorder r;
    CallBackParam p = paramFor(r, 1);
    EXPECT_EQ(clock.setFsync(record, &p, 0), J4_SUCCESS);
    clock.tick();
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(clock.registrations(), 0u);
}

TEST(VsyncClock, NullCallbackOrParameterIsRefused) {
    VsyncClock clock(8333, false);
    CallBackParam p{};
    EXPECT_EQ(clock.setFsync(nullptr, &p, 1), J4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(clock.setFsync(record, nullptr, 1), J4_ERR_INVALID_ARGUMENT);
    EXPECT_EQ(clock.registrations(), 0u);
}

TEST(VsyncClock, TwoRegistrationsSeeEveryTickInOrderWithTheFieldAlternating) {
    VsyncClock clock(8333, false);
    Recorder r;
    CallBackParam a = paramFor(r, 1), b = paramFor(r, 2);
    LogCapture log;
    ASSERT_EQ(clock.setFsync(record, &a, 1), J4_SUCCESS);
    ASSERT_EQ(clock.setFsync(record, &b, 1), J4_SUCCESS);
    EXPECT_EQ(log.lines().size(), 2u); // "Em 022: SetFsync OK" per registration
    EXPECT_TRUE(log.contains("Em 022: SetFsync OK"));
    for (int i = 0; i < 4; ++i)
        clock.tick();
    ASSERT_EQ(r.calls.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.calls[2 * i].who, 1);
        EXPECT_EQ(r.calls[2 * i + 1].who, 2);
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(r.calls[2 * i + k].frameNum, i);
            EXPECT_EQ(r.calls[2 * i + k].field, i & 1);
            EXPECT_EQ(r.calls[2 * i + k].fileId, i); // the copy keeps what the callback wrote
        }
    }
    // The caller's own records are never written.
    EXPECT_EQ(a.fileId, 0);
    EXPECT_EQ(a.frameNum, 0);
}

TEST(VsyncClock, ReRegisteringAPairRefreshesItsCopyAndKeepsOneEntry) {
    VsyncClock clock(8333, false);
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    clock.setFsync(record, &a, 1);
    clock.tick();
    a.fileId = 40;
    clock.setFsync(record, &a, 1);
    EXPECT_EQ(clock.registrations(), 1u);
    clock.tick();
    ASSERT_EQ(r.calls.size(), 2u);
    EXPECT_EQ(r.calls[1].fileId, 40);
}

TEST(VsyncClock, RemovedRegistrationIsNotCalledAgain) {
    VsyncClock clock(8333, false);
    Recorder r;
    CallBackParam a = paramFor(r, 1), b = paramFor(r, 2);
    clock.setFsync(record, &a, 1);
    clock.setFsync(record, &b, 1);
    clock.tick();
    EXPECT_EQ(clock.setFsync(record, &a, 0), J4_SUCCESS);
    clock.tick();
    ASSERT_EQ(r.calls.size(), 3u);
    EXPECT_EQ(r.calls[2].who, 2);
}

TEST(VsyncClock, TheTickOf300LogsItsLineAfterTheCallback) {
    VsyncClock clock(8333, false);
    for (int i = 0; i < 299; ++i)
        clock.tick();
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    clock.setFsync(record, &a, 1);
    LogCapture log;
    clock.tick();
    ASSERT_EQ(r.calls.back().frameNum, 299);
    EXPECT_FALSE(log.contains("Em 217"));
    clock.tick();
    ASSERT_EQ(r.calls.back().frameNum, 300);
    EXPECT_TRUE(log.contains("Em 217: VSync300 Callback done"));
}

// Returns 0 when the first callback of this process was logged once, around the first call only.
int firstCallbackLoggedOnce() {
    LogCapture log;
    VsyncClock clock(8333, false);
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    clock.setFsync(record, &a, 1);
    clock.tick();
    clock.setFsync(record, &a, 0);
    clock.setFsync(record, &a, 1);
    clock.tick();
    int starts = 0, dones = 0;
    for (const auto& l : log.lines()) {
        starts += l.text == "Em 215: VSync 1st Callback start";
        dones += l.text == "Em 216: VSync 1st Callback done";
    }
    return starts == 1 && dones == 1 && r.calls.size() == 2 ? 0 : 1;
}

TEST(VsyncClock, TheFirstCallbackOfTheProcessIsLoggedOnce) {
    // Once per process: checked in a child process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(firstCallbackLoggedOnce()), ::testing::ExitedWithCode(0), "");
}

int removeSelf(CallBackParam* p);

struct SelfRemoving {
    VsyncClock* clock;
    CallBackParam param{};
    std::atomic<int> calls{0};
};

int removeSelf(CallBackParam* p) {
    auto* s = static_cast<SelfRemoving*>(p->parameter);
    ++s->calls;
    s->clock->setFsync(removeSelf, &s->param, 0);
    return 0;
}

TEST(VsyncClock, ACallbackMayRemoveItselfOnTheTimerThread) {
    VsyncClock clock(8333, true);
    SelfRemoving s;
    s.clock = &clock;
    s.param.parameter = &s;
    clock.setFsync(removeSelf, &s.param, 1);
    ASSERT_TRUE(avsim_test::waitFor([&] { return clock.registrations() == 0; }));
    const unsigned at = clock.counter();
    ASSERT_TRUE(avsim_test::waitFor([&] { return clock.counter() > at + 3; }));
    EXPECT_EQ(s.calls.load(), 1);
}

TEST(VsyncClock, NoCallbackRunsAfterTheClockIsDestroyed) {
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    {
        VsyncClock clock(8333, true);
        clock.setFsync(record, &a, 1);
        ASSERT_TRUE(avsim_test::waitFor([&] {
            std::lock_guard<std::mutex> lock(r.m);
            return r.calls.size() >= 3;
        }));
    }
    size_t after;
    {
        std::lock_guard<std::mutex> lock(r.m);
        after = r.calls.size();
    }
    std::lock_guard<std::mutex> lock(r.m);
    EXPECT_EQ(r.calls.size(), after);
}

// The timer thread sleeps to the next deadline; stopping wakes it at once rather than at the deadline.
TEST(VsyncClock, StoppingDoesNotWaitForTheNextDeadline) {
    const auto before = std::chrono::steady_clock::now();
    {
        VsyncClock clock(5000000, true);
        EXPECT_EQ(clock.counter(), 0u);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
}

// A stop that comes while a tick is calling out, before the timer thread arms its next deadline, is
// seen when the tick returns: the thread does not sleep on to the next deadline first.
struct SlowFirstTick {
    std::atomic<int> calls{0};
    std::atomic<bool> inTick{false};
    CallBackParam param{};
};

int slowFirstTick(CallBackParam* p) {
    auto* s = static_cast<SlowFirstTick*>(p->parameter);
    if (s->calls.fetch_add(1) == 0) {
        s->inTick = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return 0;
}

TEST(VsyncClock, StoppingDuringATickDoesNotWaitForTheNextDeadline) {
    SlowFirstTick s;
    s.param.parameter = &s;
    std::unique_ptr<VsyncClock> clock(new VsyncClock(1000000, true));
    clock->setFsync(slowFirstTick, &s.param, 1);
    ASSERT_TRUE(avsim_test::waitFor([&] { return s.inTick.load(); })) << "the first tick never came";
    const auto before = std::chrono::steady_clock::now();
    clock.reset();
    const auto stopping = std::chrono::steady_clock::now() - before;
    // The tick's own 300 ms, then at once; the next deadline was 700 ms after them.
    EXPECT_LT(stopping, std::chrono::milliseconds(650))
        << "stopping took " << std::chrono::duration_cast<std::chrono::milliseconds>(stopping).count() << " ms";
    EXPECT_EQ(s.calls.load(), 1);
}

TEST(VsyncClock, TheRunningClockAdvancesOnItsGrid) {
    VsyncClock clock(8333, true);
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    clock.setFsync(record, &a, 1);
    ASSERT_TRUE(avsim_test::waitFor([&] {
        std::lock_guard<std::mutex> lock(r.m);
        return r.calls.size() >= 10;
    }));
    std::lock_guard<std::mutex> lock(r.m);
    for (size_t i = 1; i < r.calls.size(); ++i)
        EXPECT_EQ(r.calls[i].frameNum, r.calls[i - 1].frameNum + 1);
}

// The timer thread takes the lowest real-time priority where the process may use real-time
// scheduling (a thread of the test tries it first), as the card library's frame-sync thread does, and
// keeps the policy of the thread that made the clock otherwise.
TEST(VsyncClock, TheTimerThreadRunsAtTheLowestRealTimePriorityWhereAllowed) {
    bool allowed = false;
    std::thread([&] {
        sched_param realTime{};
        realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
        allowed = pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) == 0;
    }).join();
    const int ownPolicy = sched_getscheduler(0);
    std::atomic<int> policy{-1}, priority{-1};
    VsyncClock clock(8333, true);
    clock.addObserver([&](unsigned) {
        int p = 0;
        sched_param param{};
        if (policy.load() == -1 && pthread_getschedparam(pthread_self(), &p, &param) == 0) {
            priority = param.sched_priority;
            policy = p;
        }
    });
    ASSERT_TRUE(avsim_test::waitFor([&] { return policy.load() != -1; })) << "no tick came";
    if (allowed) {
        EXPECT_EQ(policy.load(), SCHED_FIFO);
        EXPECT_EQ(priority.load(), sched_get_priority_min(SCHED_FIFO));
    } else {
        EXPECT_EQ(policy.load(), ownPolicy);
    }
}

TEST(EmVSync, ModeOneHandsTheClockTheControlLink) {
    boost::shared_ptr<VsyncClock> clock(new VsyncClock(8333, false));
    avsim::EmVSync vsync(clock);
    auto* fakeCtrl = reinterpret_cast<avsim::EmControl*>(0x1000);
    vsync.SetEmCtrl(fakeCtrl);
    EXPECT_EQ(clock->ctrl(), nullptr); // driven only from the next registration
    Recorder r;
    CallBackParam a = paramFor(r, 1);
    vsync.SetFsync(record, &a, 1);
    EXPECT_EQ(clock->ctrl(), fakeCtrl);
    vsync.ForgetEmCtrl(fakeCtrl);
    EXPECT_EQ(clock->ctrl(), nullptr);
}

} // namespace
