// The disk monitor on an injected free-space query: no folder, just above and below the reserve, the
// warning once per folder, and the six-hour limit; the reserve arithmetic on a real file system.
#include <streaming_common/DiskMonitor.h>
#include <streaming_common/StreamingConfig.h>

#include <j4sys_fs.h>

#include <boost/date_time/posix_time/posix_time.hpp>
#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

class DiskMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiskMonitor::setRemainSizeFunctionForTest([this](const std::wstring&) { return remainKB.load(); });
        monitor = DiskMonitor::getInstance();
        ASSERT_NE(monitor, nullptr);
    }
    void TearDown() override {
        DiskMonitor::setRemainSizeFunctionForTest(nullptr);
        DiskMonitor::cleanUp();
        StreamingConfig::cleanUp();
    }
    std::atomic<long> remainKB{100000000};
    DiskMonitor* monitor = nullptr;
};

TEST_F(DiskMonitorTest, DefaultRatesGiveTheThreshold) {
    // 96 + 800 kbit/s: 112 KB/s, so ten minutes are 67,200 KB above the reserve.
    EXPECT_FLOAT_EQ(monitor->getRecSpeedInKBps(), 112.0f);
    remainKB = 67200;
    EXPECT_FLOAT_EQ(monitor->getRecTimeInSec(), 600.0f);
}

TEST_F(DiskMonitorTest, Statuses) {
    struct Step {
        long remainKB;
        int status;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"plenty of space", {{100000000, 0}, {100000000, 0}}},
        {"just above the reserve, under ten minutes", {{67199, 0x40002009}, {67199, 0}, {1, 0}}},
        {"exactly ten minutes", {{67200, 0}, {67199, 0x40002009}}},
        {"below the reserve", {{-1, 0x40002009}, {-1, 0x40000025}, {-5000, 0x40000025}}},
        {"failed query", {{-200002, 0x40002009}, {-200002, 0x40000025}}},
    };
    for (const auto& k : cases) {
        monitor->setPath(L"/recordings"); // the warning is pending again
        for (const auto& s : k.steps) {
            remainKB = s.remainKB;
            EXPECT_EQ(monitor->monitor(), s.status) << k.what << " at " << s.remainKB;
        }
    }
    // No folder: nothing is reported whatever the disk.
    monitor->setPath(L"");
    remainKB = -1;
    EXPECT_EQ(monitor->monitor(), 0);
}

TEST_F(DiskMonitorTest, SixHourLimit) {
    monitor->setPath(L"/recordings");
    EXPECT_EQ(monitor->monitor(), 0); // no start time: never reported
    const auto now = boost::posix_time::microsec_clock::universal_time();
    monitor->setVodStartTime(now - boost::posix_time::hours(6) - boost::posix_time::seconds(1));
    EXPECT_EQ(monitor->monitor(), 0x40000029);
    EXPECT_EQ(monitor->monitor(), 0x40000029); // on every call
    monitor->setVodStartTime(now - boost::posix_time::hours(5) - boost::posix_time::minutes(59));
    EXPECT_EQ(monitor->monitor(), 0);
    monitor->setVodStartTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));
    EXPECT_EQ(monitor->monitor(), 0);
    // The disk check comes first.
    monitor->setVodStartTime(now - boost::posix_time::hours(7));
    remainKB = -1;
    EXPECT_EQ(monitor->monitor(), 0x40002009);
    EXPECT_EQ(monitor->monitor(), 0x40000025);
}

// In a root of its own: the failed query is logged through the system library.
class SystemStatusTest : public testing_support::TempRoot {};

TEST_F(SystemStatusTest, ReserveIsKeptBack) {
    const std::filesystem::path here = tempRoot.root();
    const int64_t free = j4sys_fs_remain(here.c_str());
    ASSERT_GE(free, 0);
    const long remain = SystemStatus::getDiskRemainSize(here.wstring());
    // The free space may move between the two reads; the reserve and the kB unit must show.
    EXPECT_NEAR(static_cast<double>(remain), static_cast<double>(free / 1000 - 200000), 100000.0);
    EXPECT_LT(SystemStatus::getDiskRemainSize(L"/no/such/folder/anywhere"), -199000);
    EXPECT_GE(SystemStatus::getDiskSize(here.wstring()), remain);
}

} // namespace
