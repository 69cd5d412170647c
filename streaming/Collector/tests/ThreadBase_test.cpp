// Event-bit thread base: start barrier, stop of an unstarted slot, ORed events, time-outs.
#include "CaptureTestSupport.h"

#include <streaming_capture/ThreadBase.h>

#include <atomic>

namespace {

// Exercises ThreadBase through a worker that records, per slot, whether its initialisation and its
// work ran and which event bits it received. ThreadCore sleeps until bits arrive, ORs them into
// seen and returns once the stop bit is among them. The records are atomic because the slot
// threads write them while the test thread reads them.
class Worker : public ThreadBase {
public:
    // The slots are stopped here and not left to the base destructor, which runs after the arrays
    // the threads write to are gone.
    ~Worker() override {
        for (int s = 0; s < kSlots; ++s)
            stop(s, kInfinite);
    }
    // Slot 3 is the failing one: its non-zero 7 must keep ThreadCore from running and come back
    // from result(3).
    int ThreadInitialize(int slot) override {
        initialised[slot] = true;
        return slot == 3 ? 7 : 0;
    }
    int ThreadCore(int slot) override {
        began[slot] = true;
        unsigned events = 0;
        while (getEventBit(events, slot, kInfinite)) {
            seen[slot] |= events;
            if (events & kStopBit)
                return 0;
        }
        return 1;
    }
    std::atomic<bool> initialised[kSlots]{}, began[kSlots]{};
    std::atomic<unsigned> seen[kSlots]{};
};

TEST(ThreadBase, InitialiseWaitsAndWorkWaitsForStart) {
    Worker w;
    ASSERT_EQ(w.initialize(2, true), 0);
    EXPECT_TRUE(w.initialised[2].load());
    EXPECT_FALSE(w.began[2].load());
    EXPECT_TRUE(w.isActive(2));
    EXPECT_EQ(w.initialize(2, true), -1) << "the slot's thread still exists";
    ASSERT_EQ(w.start(2), 0);
    ASSERT_TRUE(ctest::waitFor([&] { return w.began[2].load(); }));
    EXPECT_EQ(w.stop(2, ThreadBase::kInfinite), 0);
    EXPECT_FALSE(w.isActive(2));
    // This second thread is never started; the worker's destructor stops it.
    EXPECT_EQ(w.initialize(2, true), 0) << "free again after the stop";
}

TEST(ThreadBase, StopOfAnUnstartedSlotRunsTheWorkOnceWithTheStopBit) {
    Worker w;
    ASSERT_EQ(w.initialize(1, true), 0);
    EXPECT_EQ(w.stop(1, ThreadBase::kInfinite), 0);
    EXPECT_TRUE(w.began[1].load());
    EXPECT_EQ(w.seen[1].load() & ThreadBase::kStopBit, ThreadBase::kStopBit);
    EXPECT_EQ(w.stop(1, ThreadBase::kInfinite), -1) << "no thread any more";
    EXPECT_EQ(w.stop(0, ThreadBase::kInfinite), -1) << "never initialised";
}

// No thread runs here, so the test itself takes the bits: 0x2 and 0x4 read as 0x6, copyEventBit
// leaves them pending and getEventBit removes them. The 99 shows that a timed-out wait does not
// touch its output.
TEST(ThreadBase, EventsAreOredAndTakenTogether) {
    Worker w;
    w.addEventBit(0, 0x2);
    w.addEventBit(0, 0x4);
    EXPECT_EQ(w.copyEventBit(0), 0x6u);
    unsigned out = 99;
    EXPECT_TRUE(w.getEventBit(out, 0, 10));
    EXPECT_EQ(out, 0x6u);
    out = 99;
    EXPECT_FALSE(w.getEventBit(out, 0, 20)) << "nothing: the wait times out";
    EXPECT_EQ(out, 99u);
    w.addEventBit(0, 1);
    w.clearEventBit(0);
    EXPECT_EQ(w.copyEventBit(0), 0u);
}

TEST(ThreadBase, SlotsOutsideTheRangeAndAFailedInitialisation) {
    Worker w;
    unsigned out = 5;
    EXPECT_EQ(w.initialize(4, true), -1);
    EXPECT_EQ(w.initialize(-1, true), -1);
    EXPECT_EQ(w.start(4), -1);
    EXPECT_FALSE(w.isActive(9));
    EXPECT_FALSE(w.getEventBit(out, 4, 0));
    w.addEventBit(7, 1);
    EXPECT_EQ(w.copyEventBit(7), 0u);
    // Slot 3's initialisation fails: the thread ends with that value without running its work.
    ASSERT_EQ(w.initialize(3, true), 0);
    EXPECT_EQ(w.stop(3, ThreadBase::kInfinite), 0);
    EXPECT_FALSE(w.began[3].load());
    EXPECT_EQ(w.result(3), 7);
}

} // namespace
