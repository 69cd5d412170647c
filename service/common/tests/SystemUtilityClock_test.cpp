#include "SvcRoot.h"

#include <j4sys_time.h>

#include <cstdlib>

namespace {

int acceptClock(const struct timespec* ts, void* ctx) {
    *static_cast<time_t*>(ctx) = ts->tv_sec;
    return 0;
}

class SvcClock : public SvcRoot {
protected:
    void TearDown() override {
        j4sys_set_settime_hook(nullptr, nullptr);
        if (hadTz)
            setenv("TZ", tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SvcRoot::TearDown();
    }
    bool hadTz = getenv("TZ") != nullptr;
    std::string tz = getenv("TZ") ? getenv("TZ") : "";
};

} // namespace

TEST_F(SvcClock, TimeZoneSplitsAtTheFirstSlash) {
    SystemUtility* su = SystemUtility::getInstance();
    std::wstring region, city;
    EXPECT_FALSE(su->getSystemTimeZone(region, city)); // no clock file
    EXPECT_EQ(region, L"Asia");
    EXPECT_EQ(city, L"Tokyo");

    const std::pair<const char*, std::pair<const wchar_t*, const wchar_t*>> cases[] = {
        {"ZONE=\"America/Argentina/Buenos_Aires\"\n", {L"America", L"Argentina/Buenos_Aires"}},
        {"ZONE=\"Europe/Berlin\"\n", {L"Europe", L"Berlin"}},
        {"ZONE=\"UTC\"\n", {L"UTC", L"UTC"}},
    };
    for (const auto& [file, want] : cases) {
        write(sys("/etc/sysconfig/clock"), file);
        ASSERT_TRUE(su->getSystemTimeZone(region, city)) << file;
        EXPECT_EQ(region, want.first);
        EXPECT_EQ(city, want.second);
    }
    write(sys("/etc/sysconfig/clock"), "UTC=true\n");
    EXPECT_FALSE(su->getSystemTimeZone(region, city));
    EXPECT_EQ(region, L"Asia");
}

TEST_F(SvcClock, SetTimeZoneWritesTheClockFile) {
    SystemUtility* su = SystemUtility::getInstance();
    write(sys("/etc/sysconfig/clock"), "ZONE=\"UTC\"\nUTC=true\n");
    ASSERT_TRUE(su->setSystemTimeZone(L"Asia", L"Tokyo"));
    EXPECT_NE(read(sys("/etc/sysconfig/clock")).find("ZONE=\"Asia/Tokyo\""), std::string::npos);
    EXPECT_EQ(su->getCurrentTimeZoneOffset(), L"+0900");
    EXPECT_FALSE(su->setSystemTimeZone(L"..", L"etc/passwd"));
    EXPECT_FALSE(su->setSystemTimeZone(L"Nowhere", L"Atlantis"));
    EXPECT_NE(read(sys("/etc/sysconfig/clock")).find("ZONE=\"Asia/Tokyo\""), std::string::npos);
}

TEST_F(SvcClock, SetAndGetTime) {
    SystemUtility* su = SystemUtility::getInstance();
    time_t set = 0;
    j4sys_set_settime_hook(acceptClock, &set);
    setenv("TZ", "UTC", 1);
    tzset();
    struct tm want = {};
    want.tm_year = 2024 - 1900;
    want.tm_mon = 1;
    want.tm_mday = 29;
    want.tm_hour = 12;
    EXPECT_TRUE(su->setSystemTime(want));
    EXPECT_EQ(set, 1709208000);

    struct tm* now = nullptr;
    ASSERT_TRUE(su->getSystemTime(&now));
    ASSERT_NE(now, nullptr);
    EXPECT_GE(now->tm_year, 124);
    EXPECT_FALSE(su->getSystemTime(nullptr));
}
