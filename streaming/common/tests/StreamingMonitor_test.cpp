// The streaming monitor on a clock the test moves: the network-loss check, the error queue and its
// worker, the relays and the send-packet flags; and the periodic-callback timer.
#include <streaming_common/BaseTimer.h>
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Tests the monitor and the timer on a hand-moved clock, with doubles in place of the control
// centre and the renderer pins. Both fixtures install the clock first and take it away last. A
// clock step that should cause work is followed by a wait on a check or tick counter, so its
// effects are in place before the test looks at them. Errors arrive on the monitor's worker thread
// and are recorded by the centre double under its mutex, while the tests poll for them here. The
// 30 s limit runs on real time, so a hang ends as a failure.
bool waitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Records what reaches the control centre. It can also keep the first onError call from returning,
// which holds the monitor's worker at a known point while the test queues or shuts down.
class CentreDouble : public IMonitoredControlCenter {
public:
    int onError(int sender, int status) override {
        std::unique_lock<std::mutex> lock(mMutex);
        mErrors.emplace_back(sender, status);
        // The thread ids let a test prove that deliveries come from a single thread other than its
        // own.
        mThreads.push_back(std::this_thread::get_id());
        // The error is recorded before this test, so size 1 means the first one; later errors pass
        // straight through.
        if (mHoldFirst && mErrors.size() == 1) {
            mHeld = true;
            mCond.notify_all();
            // Waiting gives up mMutex, so errors() and release() still work while the call stays
            // inside the centre.
            mCond.wait(lock, [this] { return !mHoldFirst; });
        }
        return 0;
    }
    int onUpdate(int type) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mUpdates.push_back(type);
        return 0;
    }
    int onThroughputNotify(int percent) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mThroughput.push_back(percent);
        return 0;
    }
    void conditionUnlock() override { ++mUnlocks; }
    int toggle(int type, bool on) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mToggles.emplace_back(type, on);
        return 0;
    }
    // Returns a copy made under the lock, so the caller can index it while the worker appends
    // more.
    std::vector<std::pair<int, int>> errors() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mErrors;
    }
    // Called before the first error is queued, so that the flag is set when the worker arrives.
    void holdFirst() { mHoldFirst = true; }
    void waitHeld() {
        std::unique_lock<std::mutex> lock(mMutex);
        // The predicate also covers an error that was already held before this wait began.
        mCond.wait_for(lock, std::chrono::seconds(30), [this] { return mHeld; });
    }
    void release() {
        {
            // Changed under the mutex, so the change cannot fall between the held call's look at
            // the flag and its sleep, where the notify would be lost.
            std::lock_guard<std::mutex> lock(mMutex);
            mHoldFirst = false;
        }
        mCond.notify_all();
    }

    std::mutex mMutex;
    std::condition_variable mCond;
    std::vector<std::pair<int, int>> mErrors;
    std::vector<std::thread::id> mThreads;
    std::vector<int> mUpdates, mThroughput;
    std::vector<std::pair<int, bool>> mToggles;
    std::atomic<int> mUnlocks{0};
    bool mHoldFirst = false, mHeld = false;
};

class PinDouble : public IMonitoredRendererPin {
public:
    // Hands over the bytes and resets the counter in one atomic step, so each byte is reported
    // once.
    int getTotalVideoBytes(uint64_t* out) override {
        *out = bytes.exchange(0);
        return 0;
    }
    int getNetBufferUsedSize() override { return used; }
    float getNetBufferUseRate() override { return rate; }
    void clearSampleList() override { ++clears; }
    std::atomic<uint64_t> bytes{0};
    int used = 0;
    float rate = 0;
    std::atomic<int> clears{0};
};

class StreamingMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is in place before the monitor is obtained, so the monitor's checks follow the
        // test's time from the start.
        Clock::install(&clock);
        monitor = StreamingMonitor::getInstance();
        ASSERT_NE(monitor, nullptr);
        monitor->initMonitor(&centre);
    }
    void TearDown() override {
        // The monitor goes before the clock and before the fixture's members, because it was given
        // a pointer to centre.
        StreamingMonitor::cleanUp();
        Clock::install(nullptr);
    }
    // Moves the clock one check interval and waits until the check ran.
    void oneCheck() {
        // Read before the clock moves; read afterwards, it could already include the new check and
        // the wait would never be satisfied.
        const long before = monitor->getCheckCount();
        clock.advance(std::chrono::seconds(2));
        // Equality makes the step strict: an interval that ran two checks would time out and fail.
        ASSERT_TRUE(waitFor([&] { return monitor->getCheckCount() == before + 1; }));
    }
    ManualClock clock;
    CentreDouble centre;
    StreamingMonitor* monitor = nullptr;
};

TEST_F(StreamingMonitorTest, HeartbeatRegistry) {
    // Names are matched with their case, so "netrenderer" is refused although "NetRenderer" is
    // registered.
    struct Case {
        const wchar_t* name;
        bool registered;
    } cases[] = {{L"Capturer", true}, {L"NetRenderer", true}, {L"AVCDecoder", true}, {L"netrenderer", false},
                 {L"Nobody", false}};
    for (const auto& k : cases) {
        EXPECT_EQ(monitor->heartBeat(k.name), k.registered);
        // A registered component with beats is alive once; an unknown name is always dead.
        EXPECT_EQ(monitor->isDeadComponent(k.name), !k.registered);
        // The query above used up the beat, so a second query without a new beat reports even a
        // registered component as dead.
        EXPECT_TRUE(monitor->isDeadComponent(k.name));
    }
    monitor->registerComponent(L"Nobody");
    EXPECT_TRUE(monitor->heartBeat(L"Nobody"));
}

TEST_F(StreamingMonitorTest, FiveSilentChecksRaiseOneNetworkLoss) {
    monitor->setLiveStatus(true);
    monitor->resetAllHeartBeat();
    monitor->setTimerRun();
    // The first check consumes the beat resetAllHeartBeat gave; then four silent checks.
    oneCheck();
    for (int i = 0; i < 4; ++i)
        oneCheck();
    // Five checks have run, but the first one found a beat, so only four count as silent.
    EXPECT_EQ(monitor->getNetWorkTimes(), 4);
    // A heartbeat in between starts the count again.
    monitor->heartBeat(L"NetRenderer");
    // This check finds the beat and puts the count back from 4 to 0.
    oneCheck();
    EXPECT_EQ(monitor->getNetWorkTimes(), 0);
    for (int i = 0; i < 4; ++i)
        oneCheck();
    EXPECT_TRUE(centre.errors().empty());
    oneCheck(); // the fifth silent check
    ASSERT_TRUE(waitFor([&] { return centre.errors().size() == 1; }));
    EXPECT_EQ(centre.errors()[0], std::make_pair(1, E_ERROR_NETWORK_DISCONNECTED));
    // Silence goes on: nothing more until resetAllHeartBeat.
    for (int i = 0; i < 11; ++i)
        oneCheck();
    // Eleven more silent checks would complete two further runs of five, so a count that simply
    // started over would have reported again.
    EXPECT_EQ(centre.errors().size(), 1u);
    monitor->resetAllHeartBeat();
    // Six checks, not five: the first uses up the beat from resetAllHeartBeat and the next five
    // are silent.
    for (int i = 0; i < 6; ++i)
        oneCheck();
    ASSERT_TRUE(waitFor([&] { return centre.errors().size() == 2; }));
    monitor->setTimerStop();
    EXPECT_FALSE(monitor->isTimerRunning());
    // Stopped: moving the clock runs no check.
    const long checks = monitor->getCheckCount();
    // Twenty seconds are ten check intervals. Running the timer again afterwards must not make up
    // for them.
    clock.advance(std::chrono::seconds(20));
    monitor->setTimerRun();
    monitor->setTimerStop();
    EXPECT_EQ(monitor->getCheckCount(), checks);
}

TEST_F(StreamingMonitorTest, ErrorsAreDeliveredInOrderOnTheWorker) {
    centre.holdFirst();
    monitor->onError(ERROR_SENDER_VOD, 0x40002009);
    // Once the worker is known to be inside the first call, the next two errors must wait in the
    // queue, which makes the order check meaningful.
    centre.waitHeld();
    // Queued while the worker is busy with the first.
    monitor->onError(ERROR_SENDER_VOD, static_cast<int>(0x40000025));
    monitor->onError(ERROR_SENDER_LIVE, E_ERROR_NETWORK_DISCONNECTED);
    centre.release();
    ASSERT_TRUE(waitFor([&] { return centre.errors().size() == 3; }));
    const auto errors = centre.errors();
    EXPECT_EQ(errors[0], std::make_pair(2, 0x40002009));
    EXPECT_EQ(errors[1], std::make_pair(2, 0x40000025));
    EXPECT_EQ(errors[2], std::make_pair(1, E_ERROR_NETWORK_DISCONNECTED));
    // mThreads has no copying accessor, so the test takes the centre's mutex itself.
    std::lock_guard<std::mutex> lock(centre.mMutex);
    for (const auto& id : centre.mThreads) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, centre.mThreads[0]);
    }
}

// The service's shut-down lets go of its centre, then destroys it: a call that took the centre before
// ends before the centre is let go, or a network error delivered meanwhile runs on a destroyed centre.
TEST_F(StreamingMonitorTest, LettingGoOfTheCentreWaitsForTheCallInsideIt) {
    centre.holdFirst();
    monitor->onError(ERROR_SENDER_LIVE, E_ERROR_NETWORK_DISCONNECTED);
    centre.waitHeld();
    std::atomic<bool> letGo{false};
    // Letting go is expected to block, so it runs on its own thread; on the test's thread,
    // release() would never be reached.
    std::thread shutDown([&] {
        monitor->initMonitor(nullptr);
        letGo = true;
    });
    // Without the wait the call returns at once, the error still inside the centre: two seconds are
    // ample for that, and a centre held that long is still inside.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!letGo.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // An EXPECT and not an ASSERT: the test must go on to release and join, since destroying a
    // joinable std::thread terminates the program.
    EXPECT_FALSE(letGo.load()) << "the centre was let go while the worker's call was inside it";
    // Must come before the join, which otherwise waits for a call that nobody ends.
    centre.release();
    shutDown.join();
    EXPECT_TRUE(letGo.load());
    // Let go: the next error reaches no centre.
    monitor->onError(ERROR_SENDER_VOD, 0x40002009);
    monitor->onUpdate(UPDATE_ENCODER_SETTINGS);
    EXPECT_EQ(centre.errors().size(), 1u);
}

TEST_F(StreamingMonitorTest, ErrorQueuedWhileTheWorkerPausesIsDelivered) {
    // Only the first pause queues error 77. Queuing on every pause would wake the worker again and
    // again without end.
    std::atomic<int> pauses{0};
    monitor->setWorkerPausedHookForTest([&] {
        // Right after the worker found the queue empty and paused itself.
        if (pauses.fetch_add(1) == 0)
            monitor->onError(ERROR_SENDER_LIVE, 77);
    });
    monitor->onError(ERROR_SENDER_LIVE, 76);
    ASSERT_TRUE(waitFor([&] { return centre.errors().size() == 2; }));
    EXPECT_EQ(centre.errors()[1], std::make_pair(1, 77));
    // A second pause shows that the worker emptied the queue again after 77.
    ASSERT_TRUE(waitFor([&] { return pauses.load() >= 2; }));
    // The hook refers to the local pauses, so it is removed before the test returns.
    monitor->setWorkerPausedHookForTest(nullptr);
}

TEST_F(StreamingMonitorTest, Relays) {
    PinDouble video, audio;
    monitor->registerSpeedMonitor(&video, nullptr);
    monitor->setNetRendererAudioPin(&audio);
    monitor->onUpdate(UPDATE_RESTART_VIDEO_ENCODER);
    // A video encoder restart leaves the queued samples alone; only the settings update below
    // clears both pins.
    EXPECT_EQ(video.clears.load(), 0);
    monitor->onUpdate(UPDATE_ENCODER_SETTINGS);
    EXPECT_EQ(video.clears.load(), 1);
    EXPECT_EQ(audio.clears.load(), 1);
    // Both updates still reach the centre, in call order, whether or not they cleared the pins.
    EXPECT_EQ(centre.mUpdates, (std::vector<int>{3, 1}));

    video.bytes = 5000;
    EXPECT_EQ(monitor->getTotalVideoBytes(), 5000u);
    // The pin's counter was reset by the first read, so the same 5000 bytes are not counted twice.
    EXPECT_EQ(monitor->getTotalVideoBytes(), 0u);
    video.used = 100;
    audio.used = 20;
    video.rate = 0.25f;
    // The sizes of both pins are added: 100 + 20.
    EXPECT_EQ(monitor->getNetBufferUsedSize(), 120);
    // 0.25 is exact in binary, so passing from float to double loses nothing.
    EXPECT_DOUBLE_EQ(monitor->getNetBufferUseRate(), 0.25);

    monitor->onThroughputNotify(42);
    EXPECT_EQ(centre.mThroughput, (std::vector<int>{42}));
    monitor->audioBroadcast();
    EXPECT_EQ(centre.mUnlocks.load(), 1);
    monitor->onSystemSignalCaught();
    // A caught system signal switches types 2, 1 and 3 off, in this order.
    EXPECT_EQ(centre.mToggles, (std::vector<std::pair<int, bool>>{{2, false}, {1, false}, {3, false}}));

    monitor->registerSpeedMonitor(nullptr, nullptr);
    // audio.used is still 20, so 0 shows that the audio pin was dropped too, although it was set
    // by a separate call.
    EXPECT_EQ(monitor->getNetBufferUsedSize(), 0);
    EXPECT_EQ(monitor->getTotalVideoBytes(), 0u);
}

// A live stop waiting for the sending threads: a release is never missed, however the wake-up and
// the flag change interleave.
TEST_F(StreamingMonitorTest, SendPacketFlags) {
    EXPECT_FALSE(monitor->isBothSendPacketLock());
    EXPECT_TRUE(monitor->waitSendPacketReleased(std::chrono::seconds(30)));
    monitor->onSendPacketLockChanged(true, true);
    EXPECT_TRUE(monitor->isBothSendPacketLock());
    // A zero timeout only looks at the present state, and both flags are set.
    EXPECT_FALSE(monitor->waitSendPacketReleased(std::chrono::milliseconds(0)));
    // Many rounds, so that the sender's changes fall before, during and after the start of the
    // wait.
    for (int round = 0; round < 200; ++round) {
        monitor->onSendPacketLockChanged(false, true);
        std::thread sender([&] {
            monitor->onSendPacketLockChanged(true, false);
            monitor->onSendPacketLockChanged(false, false);
        });
        EXPECT_TRUE(monitor->waitSendPacketReleased(std::chrono::seconds(30)));
        // Joined before the flags are set again; a late change by the sender would otherwise spoil
        // the next round.
        sender.join();
        monitor->onSendPacketLockChanged(true, true);
    }
    monitor->onSendPacketLockChanged(true, false);
    EXPECT_FALSE(monitor->isBothSendPacketLock());
}

class BaseTimerTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::install(&clock); }
    void TearDown() override { Clock::install(nullptr); }
    // Moves the clock one tick and waits until it was served.
    void oneTick() {
        // The count is static, shared by all timers and tests, so only the difference means
        // anything.
        const long before = BaseTimer::getTickCount();
        clock.advance(std::chrono::milliseconds(500));
        ASSERT_TRUE(waitFor([&] { return BaseTimer::getTickCount() == before + 1; }));
    }
    // The timer passes the registered data pointer back; here it is the counter to raise.
    static void count(void* data) { ++*static_cast<std::atomic<int>*>(data); }
    ManualClock clock;
};

TEST_F(BaseTimerTest, PeriodsAreWholeTicks) {
    BaseTimer timer;
    std::atomic<int> second{0}, never{0}, tick{0};
    unsigned a = 0, b = 0, c = 0;
    EXPECT_EQ(timer.timerRegist(1000, &count, &second, a), 0);
    // 1200 ms is no multiple of the 500 ms tick. The timer accepts it and gives it an id, yet it
    // does not fire in the 4000 ms below.
    EXPECT_EQ(timer.timerRegist(1200, &count, &never, b), 0);
    EXPECT_EQ(timer.timerRegist(500, &count, &tick, c), 0);
    EXPECT_EQ(a, 1000u);
    EXPECT_EQ(b, 1001u);
    for (int i = 1; i <= 8; ++i) {
        oneTick();
        // A 1000 ms period is two ticks, so the integer division gives 2 calls after tick 5 and 3
        // after tick 6.
        EXPECT_EQ(second.load(), i / 2) << i;
        EXPECT_EQ(tick.load(), i) << i;
    }
    EXPECT_EQ(never.load(), 0);
    EXPECT_EQ(timer.timerRelease(a), 0);
    // Releasing also sets the caller's id to 0.
    EXPECT_EQ(a, 0u);
    oneTick();
    oneTick();
    // Two more ticks would have made a fifth call; the 500 ms timer meanwhile goes from 8 to 10.
    EXPECT_EQ(second.load(), 4);
    unsigned unknown = 4242;
    EXPECT_EQ(timer.timerRelease(unknown), 0); // logged, nothing changes
    EXPECT_EQ(tick.load(), 10);
}

TEST_F(BaseTimerTest, LateTicksCarryTheirOvershoot) {
    BaseTimer timer;
    std::atomic<int> ticks{0};
    unsigned id = 0;
    timer.timerRegist(500, &count, &ticks, id);
    long before = BaseTimer::getTickCount();
    // One tick is served and 200 ms remain, so 200 + 300 reaches the next 500 ms.
    clock.advance(std::chrono::milliseconds(700)); // 200 ms late
    ASSERT_TRUE(waitFor([&] { return BaseTimer::getTickCount() == before + 1; }));
    // The next tick is due 300 ms later, not 500.
    before = BaseTimer::getTickCount();
    clock.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(waitFor([&] { return BaseTimer::getTickCount() == before + 1; }));
    EXPECT_EQ(ticks.load(), 2);
}

TEST_F(BaseTimerTest, IdsWrapAndSkipIdsInUse) {
    BaseTimer timer;
    unsigned first = 0, second = 0, third = 0, fourth = 0;
    timer.timerRegist(500, nullptr, nullptr, first); // 1000
    timer.timerRegist(500, nullptr, nullptr, second); // 1001
    EXPECT_EQ(first, 1000u);
    EXPECT_EQ(second, 1001u);
    // Puts the counter one below the last id, so the wrap is reached without using up the whole
    // range.
    timer.setLastTimerIdForTest(BaseTimer::kLastId - 1);
    timer.timerRegist(500, nullptr, nullptr, third);
    EXPECT_EQ(third, BaseTimer::kLastId);
    timer.timerRegist(500, nullptr, nullptr, fourth);
    EXPECT_EQ(fourth, 1002u); // after 99,999,999 comes 1000, then 1001, both in use
    for (unsigned* id : {&first, &second, &third, &fourth})
        timer.timerRelease(*id);
    unsigned again = 0;
    timer.timerRegist(500, nullptr, nullptr, again);
    EXPECT_EQ(again, 1000u); // an empty list starts at 1000
}

} // namespace
