// System log lines: thread-id prefix, debug mode on standard output, hexdump and backtrace.
#include "j4sys.h"
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <syslog.h>
#include <unistd.h>

TEST(SysLog, PrefixesTheKernelThreadId) {
    LogCapture log;
    std::string raw;
    j4sys_set_log_hook([](int, const char* line, void* ctx) { *static_cast<std::string*>(ctx) = line; },
                       &raw);
    j4sys_syslog(LOG_ERR, "value %d", 42);
    j4sys_set_log_hook(nullptr, nullptr);
    EXPECT_EQ("[" + std::to_string(syscall(SYS_gettid)) + "]: value 42", raw);
}

TEST(SysLog, MissingFormatIsIgnored) {
    LogCapture log;
    j4sys_syslog(LOG_ERR, nullptr);
    EXPECT_EQ(0u, log.size());
}

struct DebugCase {
    const char* name;
    int priority;
    const char* format;
    const char* level; // nullptr: no prefix
    std::string message;
};
// The case's name stands for it in test names and messages.
void PrintTo(const DebugCase& c, std::ostream* os) {
    *os << c.name;
}

class DebugMode : public ::testing::TestWithParam<DebugCase> {
protected:
    void SetUp() override { j4sys_openlog("dbgtest", LOG_PID, -1); }
    void TearDown() override { j4sys_debug = 0; }
};

TEST_P(DebugMode, WritesStandardOutput) {
    const auto& c = GetParam();
    ::testing::internal::CaptureStdout();
    j4sys_syslog(c.priority, c.format, "x");
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string want = c.message;
    if (c.level)
        want = "dbgtest[" + std::to_string(getpid()) + "]: <" + c.level + ">: [" +
               std::to_string(syscall(SYS_gettid)) + "]: " + want;
    EXPECT_EQ(want, out);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DebugMode,
    ::testing::Values(DebugCase{"DebugWithoutLevel", 7, "plain %s", nullptr, "plain x\n"},
                      DebugCase{"ErrorOfAnotherFacility", 11, "err %s", "ERR", "err x\n"},
                      DebugCase{"InfoEndingInALineFeed", 6, "ends %s\n", "INFO", "ends x\n"},
                      DebugCase{"WarningWithEmptyFormat", 4, "", "WARN", "\n"}),
    [](const ::testing::TestParamInfo<DebugCase>& i) { return std::string(i.param.name); });

TEST(Hexdump, FormatsOneLineOfSixtyEightCharacters) {
    const unsigned char abc[] = {0x41, 0x42, 0x0a};
    char line[69];
    hexdump(line, abc, 3);
    std::string want = "41 42 0a " + std::string(13 * 3 + 1, ' ') + "  " + "AB-" + std::string(5, ' ') + " " +
                       std::string(8, ' ');
    EXPECT_EQ(68u, std::string(line).size());
    EXPECT_EQ(want, std::string(line));

    unsigned char twenty[20];
    for (int i = 0; i < 20; ++i)
        twenty[i] = static_cast<unsigned char>('a' + i);
    hexdump(line, twenty, 20);
    EXPECT_EQ(68u, std::string(line).size());
    EXPECT_EQ("abcdefgh ijklmnop", std::string(line).substr(51));
}

TEST(Backtrace, LogsHeaderAndFrames) {
    LogCapture log;
    j4sys_print_backtrace();
    auto lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(0u, lines[0].text.find("BACKTRACE: "));
    EXPECT_EQ(6, lines[0].priority);
    EXPECT_GT(lines.size(), 1u);
    EXPECT_EQ(0u, lines[1].text.find(" #0 "));
}
