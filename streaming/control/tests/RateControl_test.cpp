// The adaptive rate control with scripted renderer figures: the ladders' rungs and neighbours, steps
// driven by the throughput and by the buffer, the modes that only report, the throughput figure's
// clamps, a frame rate on no rung, and the periods on a hand-moved clock.
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_control/SpeedController.h>

#include <cmnfw/Clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The renderer's video pin as the monitor reads it: a scripted figure per call.
class ScriptedPin : public IMonitoredRendererPin {
public:
    // Hands back the scripted value on every read without adding it up or resetting it, so all ten
    // periods of a decision see the same throughput until a test stores another one.
    int getTotalVideoBytes(uint64_t* out) override {
        *out = bytesPerPeriod.load();
        return 0;
    }
    int getNetBufferUsedSize() override { return used.load(); }
    float getNetBufferUseRate() override { return 0.25f; }
    void clearSampleList() override { ++clears; }
    std::atomic<uint64_t> bytesPerPeriod{0};
    std::atomic<int> used{0};
    std::atomic<int> clears{0};
};

class CentreDouble : public IMonitoredControlCenter {
public:
    int onError(int, int) override { return 0; }
    int onUpdate(int type) override {
        // The comparison adds 1 for type 1 and 0 for other types, so the tests count one kind of
        // update.
        updates += type == 1;
        return 0;
    }
    int onThroughputNotify(int percent) override {
        // Pairs with the lock in figures(), because the clock test polls the list while a started
        // controller may be appending to it.
        std::lock_guard<std::mutex> lock(mutex);
        percents.push_back(percent);
        return 0;
    }
    void conditionUnlock() override {}
    int toggle(int, bool) override { return 0; }
    // Returns a copy taken under the lock, so a caller can index it after more figures have
    // arrived.
    std::vector<int> figures() {
        std::lock_guard<std::mutex> lock(mutex);
        return percents;
    }
    std::atomic<int> updates{0};
    std::mutex mutex;
    std::vector<int> percents;
};

class RateControl : public ::testing::Test {
protected:
    // Starts each test from the same point: 665 of at most 800 kbit/s, one rung below the top, so
    // a step either way is visible. The config and the monitor are singletons, so tests that need
    // other values overwrite these before the controller runs.
    void SetUp() override {
        SpeedController::resetCountersForTest();
        config = StreamingConfig::getInstance();
        config->setMaxVideoBitRate(800);
        config->setVideoBitRate(665);
        config->setMaxVideoFrameRate(30);
        config->setVideoFrameRate(30);
        config->setBufferThreshold(50);
        monitor = StreamingMonitor::getInstance();
        monitor->initMonitor(&centre);
        monitor->registerSpeedMonitor(&pin, nullptr);
    }
    // The pin and the centre are members of the fixture, so the monitor must let go of both
    // pointers before they are destroyed.
    void TearDown() override {
        monitor->registerSpeedMonitor(nullptr, nullptr);
        monitor->initMonitor(nullptr);
        StreamingMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    // Ten periods of throughput kbps (one decision).
    void decide(SpeedController& s, unsigned kbps, int used = 0) {
        // 128 bytes are 1024 bits, so 300 kbit/s becomes 38400 bytes for a one-second period.
        pin.bytesPerPeriod = static_cast<uint64_t>(kbps) * 128;
        pin.used = used;
        for (int i = 0; i < 10; ++i)
            s.function();
    }

    ScriptedPin pin;
    CentreDouble centre;
    StreamingConfig* config = nullptr;
    StreamingMonitor* monitor = nullptr;
};

TEST_F(RateControl, BitRateLadderAndNeighbours) {
    // With a maximum of 800 the lower rungs expected here are multiples of 133, which is 800 / 6
    // in whole numbers, and the top rung is 800 itself. Since 700 counts as 665, its neighbours
    // are 532 and 800.
    const auto n = SpeedController::bitRateNeighbours(700, 800);
    EXPECT_EQ(n.lowerBR, 532) << "700 snaps to 665 (below the midpoint 732)";
    EXPECT_EQ(n.upperBR, 800);
    // A rate under the lowest rung is treated as that rung. With nothing below it, the lower
    // neighbour is 133 itself and the upper one is the next rung, 266.
    const auto bottom = SpeedController::bitRateNeighbours(50, 800);
    EXPECT_EQ(bottom.lowerBR, 133);
    EXPECT_EQ(bottom.upperBR, 266);
    const auto top = SpeedController::bitRateNeighbours(800, 800);
    EXPECT_EQ(top.lowerBR, 665);
    EXPECT_EQ(top.upperBR, 800);
    const auto above = SpeedController::bitRateNeighbours(900, 800);
    EXPECT_EQ(above.lowerBR, 900) << "a rate above the maximum keeps its value";
    EXPECT_EQ(above.upperBR, 900);
}

// One decision: the mode, the measured throughput and the starting rates go in, and the wanted
// rates and the number of encoder updates come out.
struct StepCase {
    const char* name;
    int mode;
    unsigned kbps;
    int bitRate;
    double frameRate;
    int wantBitRate;
    double wantFrameRate;
    int updates;
};

// At 665 kbit/s the half mark is about 332, so 300 steps down to 532, while 700 exceeds the
// current rate and steps up to 800. In mode 3 one decision lowers both rates. 29.97 counts as 30
// and drops to 25, but 12 matches no rung, so nothing changes and no update goes out.
const StepCase kStepCases[] = {
    {"ThroughputBelowHalfStepsDown", 1, 300, 665, 30, 532, 30, 1},
    {"ThroughputAboveStepsUp", 1, 700, 665, 30, 800, 30, 1},
    {"ModeZeroOnlyReports", 0, 300, 665, 30, 665, 30, 0},
    {"ModeFourOnlyReports", 4, 300, 665, 30, 665, 30, 0},
    {"ModeTwoStepsTheFrameRateDown", 2, 100, 665, 30, 665, 25, 1},
    {"ModeTwoNeverStepsUp", 2, 5000, 665, 25, 665, 25, 0},
    {"AlmostThirtyIsTheTopRung", 3, 100, 665, 29.97, 532, 25, 1},
    {"AFrameRateOnNoRungStays", 2, 100, 665, 12, 665, 12, 0},
};

class RateSteps : public RateControl, public ::testing::WithParamInterface<StepCase> {};

TEST_P(RateSteps, OneDecision) {
    const StepCase& c = GetParam();
    // These values replace the fixture's defaults and must be in place before decide() runs the
    // ten periods.
    config->setVVideoRate(c.mode);
    config->setVideoBitRate(c.bitRate);
    config->setVideoFrameRate(c.frameRate);
    SpeedController s;
    decide(s, c.kbps);
    EXPECT_EQ(config->getVideoBitRate(), c.wantBitRate);
    EXPECT_NEAR(config->getVideoFrameRate(), c.wantFrameRate, 0.001);
    EXPECT_EQ(centre.updates.load(), c.updates);
    EXPECT_EQ(centre.figures().size(), 10u) << "the figure goes out every period";
    EXPECT_EQ(pin.clears.load(), c.updates) << "an encoder update clears the renderer's buffers";
}

INSTANTIATE_TEST_SUITE_P(Cases, RateSteps, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& i) {
                             return std::string(i.param.name);
                         });

// 300 kbit/s is under half of 665 and would step down in mode 1. Mode 5 goes by the buffer
// instead, so 1000 waiting bytes lead to a step up, but not before the third decision in a row.
TEST_F(RateControl, ThreeNearlyEmptyBufferDecisionsStepUp) {
    config->setVVideoRate(5);
    SpeedController s;
    decide(s, 300, 1000);
    decide(s, 300, 1000);
    EXPECT_EQ(config->getVideoBitRate(), 665) << "two decisions: not yet";
    decide(s, 300, 1000);
    EXPECT_EQ(config->getVideoBitRate(), 800);
    // A full buffer lowers it at the next decision (the mean of the window crosses 50 KB).
    for (int i = 0; i < 3; ++i)
        decide(s, 300, 200 * 1024);
    // Checks the direction and not a rung, since three decisions with a full buffer may lower the
    // rate by more than one step.
    EXPECT_LT(config->getVideoBitRate(), 800);
}

TEST_F(RateControl, ThroughputFigureIsClamped) {
    config->setVVideoRate(0);
    SpeedController s;
    pin.bytesPerPeriod = 2000 * 128; // 2000 kbit/s of 800: 250 %
    s.function();
    pin.bytesPerPeriod = 0;
    pin.used = 0;
    // A new controller starts without the figures of the one before, so the 250 % period cannot
    // affect this result.
    SpeedController low;
    low.function();
    monitor->setStoppingLiveStatus(true);
    low.function();
    monitor->setStoppingLiveStatus(false);
    pin.used = 100000;
    SpeedController buffered;
    buffered.function();
    const std::vector<int> figures = centre.figures();
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_EQ(figures[0], 120);
    EXPECT_EQ(figures[1], 100) << "little buffered: at least 100";
    EXPECT_EQ(figures[2], 0) << "while a live stop runs";
    EXPECT_LT(figures[3], 100) << "with data waiting the figure may fall";
    // The config keeps the unclamped measurements of the last period: no throughput and 100000
    // bytes waiting.
    EXPECT_EQ(config->getCurrentThoughPut(), 0);
    EXPECT_EQ(config->getCurrentBufferSize(), 100000);
}

// The controller on its timer: each period on the hand-moved clock is one figure.
TEST_F(RateControl, PeriodsFollowTheClock) {
    // Installed before the controller is built, so that its timer runs on this clock from the
    // start.
    ManualClock clock;
    Clock::install(&clock);
    {
        SpeedController s;
        ASSERT_EQ(s.start(1), 0);
        for (int second = 1; second <= 3; ++second) {
            // The count is read before the clock moves, so the wait below sees the tick caused by
            // the first half second. Moving the full second at once could let two ticks merge into
            // one.
            const long ticks = BaseTimer::getTickCount();
            clock.advance(std::chrono::milliseconds(500));
            // The deadline uses the real clock because the manual one stands still while the loops
            // wait. A lost tick then ends in a failed expectation after 30 seconds and not in a
            // hang.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (BaseTimer::getTickCount() < ticks + 1 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            clock.advance(std::chrono::milliseconds(500));
            while ((centre.figures().size() < static_cast<size_t>(second)) &&
                   std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            EXPECT_EQ(centre.figures().size(), static_cast<size_t>(second));
        }
        // The timer has to stop, and the controller to leave its scope, while the manual clock is
        // still installed.
        s.stop();
    }
    Clock::install(nullptr);
}

} // namespace
