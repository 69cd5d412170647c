#include "SvcRoot.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

TEST_F(SvcRoot, UpdateStepOutOfRangeCallsNothing) {
    auto& d = startDaemons();
    SystemUtility* su = SystemUtility::getInstance();
    for (int step : {0, 4, -1})
        EXPECT_FALSE(su->updateStep(step)) << step;
    EXPECT_TRUE(d.commands().empty());
    EXPECT_TRUE(su->cleanUpdateFile());
}

TEST_F(SvcRoot, SoftwareVersionInUtc) {
    write(sys("/etc/orvanta-version"), "2.10_REL\n");
    struct timespec times[2] = {{1709208000 + 3723, 0}, {1709208000 + 3723, 0}}; // 2024-02-29 13:02:03 UTC
    ASSERT_EQ(utimensat(AT_FDCWD, sys("/etc/orvanta-version").c_str(), times, 0), 0);
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    SystemSetupDef::tagSystemSoftwareVersionParam v;
    const bool ok = SystemUtility::getInstance()->getSoftWareVersionInfo(v);
    unsetenv("TZ");
    tzset();
    ASSERT_TRUE(ok);
    EXPECT_EQ(v.softwareVersion, L"2.10_REL");
    EXPECT_EQ(v.releaseYear, 2024);
    EXPECT_EQ(v.releaseMonth, 2);
    EXPECT_EQ(v.releaseDay, 29);
    EXPECT_EQ(v.releaseHour, 13);
    EXPECT_EQ(v.releaseMinute, 2);
    EXPECT_EQ(v.releaseSecond, 3);
}
