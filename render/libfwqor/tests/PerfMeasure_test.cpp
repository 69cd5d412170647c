// Timing records: averaging and extremes periods.
#include <fwqor/FwQor.h>
#include <fwqor/PerfMeasure.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks timing records and the pointer to the current FwQor instance. A record is prepared once
// with initProcTimeData; then each sample goes into time and avarageProcTime updates the record in
// place. The average and the extremes have periods of their own, and their update flags are true
// only on the sample that ends a period. Init sets both periods to 1, so longer ones must be set
// after it.
TEST(PerfMeasure, InitSetsCountersAndExtremes) {
    PerfMeasure::ProcTimeData d;
    d.aveFcnt = 7;
    d.minTime = 3.0f;
    d.aveInterval = 9;
    PerfMeasure::initProcTimeData(d);
    EXPECT_EQ(d.aveFcnt, 0);
    EXPECT_EQ(d.aveInterval, 1);
    EXPECT_EQ(d.minMaxInterval, 1);
    EXPECT_FALSE(d.aveUpdate);
    // The minimum starts high and the maximum at 0, so the first sample between them replaces
    // both.
    EXPECT_FLOAT_EQ(d.minTime, 1000000.0f);
    EXPECT_FLOAT_EQ(d.curMinTime, 1000000.0f);
    EXPECT_FLOAT_EQ(d.maxTime, 0.0f);
}

TEST(PerfMeasure, OneSampleWithIntervalsOfOne) {
    PerfMeasure::ProcTimeData d;
    PerfMeasure::initProcTimeData(d);
    d.time = 5.0f;
    PerfMeasure::avarageProcTime(d);
    EXPECT_FLOAT_EQ(d.aveTime, 5.0f);
    EXPECT_TRUE(d.aveUpdate);
    EXPECT_FLOAT_EQ(d.maxTime, 5.0f);
    EXPECT_FLOAT_EQ(d.minTime, 5.0f);
    EXPECT_TRUE(d.minMaxUpdate);
    // The period ended with this sample, so the running extremes are back at their start values
    // while minTime and maxTime keep the result.
    EXPECT_FLOAT_EQ(d.curMinTime, 1000000.0f);
    EXPECT_FLOAT_EQ(d.curMaxTime, 0.0f);
}

TEST(PerfMeasure, ZeroIntervalIsRaisedToOne) {
    PerfMeasure::ProcTimeData d;
    PerfMeasure::initProcTimeData(d);
    // Set after init, which would replace it. The averaging call raises the 0 itself and stores
    // the 1 in the record.
    d.aveInterval = 0;
    d.time = 2.0f;
    PerfMeasure::avarageProcTime(d);
    EXPECT_EQ(d.aveInterval, 1);
    EXPECT_TRUE(d.aveUpdate);
    EXPECT_FLOAT_EQ(d.aveTime, 2.0f);
}

TEST(PerfMeasure, PeriodsOfThreeReportEveryThirdSample) {
    PerfMeasure::ProcTimeData d;
    PerfMeasure::initProcTimeData(d);
    d.aveInterval = 3;
    d.minMaxInterval = 3;
    // The first period averages (4 + 1 + 7) / 3 = 4 with extremes 1 and 7; the fourth sample opens
    // a new period.
    const std::vector<float> samples = {4.0f, 1.0f, 7.0f, 2.0f};
    std::vector<bool> updates;
    for (float s : samples) {
        d.time = s;
        PerfMeasure::avarageProcTime(d);
        updates.push_back(d.aveUpdate);
        if (s == 1.0f) {
            // extremes follow at once during a period
            EXPECT_FLOAT_EQ(d.minTime, 1.0f);
            EXPECT_FLOAT_EQ(d.maxTime, 4.0f);
        }
        if (s == 7.0f) {
            EXPECT_FLOAT_EQ(d.aveTime, 4.0f);
            EXPECT_TRUE(d.minMaxUpdate);
            EXPECT_FLOAT_EQ(d.maxTime, 7.0f);
            EXPECT_FLOAT_EQ(d.minTime, 1.0f);
        }
    }
    EXPECT_EQ(updates, (std::vector<bool>{false, false, true, false}));
    // the new period's first sample is its extreme both ways
    EXPECT_FLOAT_EQ(d.maxTime, 2.0f);
    EXPECT_FLOAT_EQ(d.minTime, 2.0f);
    EXPECT_FALSE(d.minMaxUpdate);
}

TEST(PerfMeasure, ClockIsTheWallClockInSeconds) {
    const double t = PerfMeasure::getCurrentTimeInSec();
    // Seconds since the Unix epoch are beyond this, while a clock counted from the start of the
    // machine would be far below it.
    EXPECT_GT(t, 1.6e9);
}

class App : public FwQor {};

TEST(FwQor, LatestInstanceIsRecordedAndHooksAreEmpty) {
    // Holds only while no other instance is alive in the test process.
    EXPECT_EQ(FwQor::spAvio, nullptr);
    {
        App a;
        EXPECT_EQ(FwQor::spAvio, &a);
        {
            // b takes the pointer over from a. When b ends, the pointer is cleared and not handed
            // back to a, which is still alive.
            App b;
            EXPECT_EQ(FwQor::spAvio, &b);
            EXPECT_TRUE(b.onInit(0, nullptr));
            b.onRender(3);
            b.onResize(1, 1);
            b.onIdle();
            b.onShutdown();
        }
        // the instance that is gone is no longer reachable
        EXPECT_EQ(FwQor::spAvio, nullptr);
    }
}

} // namespace
