// System log lines: thread-id prefix, debug mode on standard output, the logger's socket, hexdump and
// backtrace.
#include "j4sys.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <syslog.h>
#include <thread>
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

// A test's hook is set and reset while other threads of the process log (a background read of the
// back-end logging beside a case): once the reset returns, no line reaches the old hook, whose context
// its owner may then destroy.
TEST(SysLog, NoLineReachesAHookOnceItIsReset) {
    struct Capture {
        std::atomic<bool> alive{true};
        std::atomic<int> late{0}, lines{0};
    };
    std::atomic<bool> stop{false};
    std::thread logger([&stop] {
        while (!stop.load())
            j4sys_syslog(LOG_INFO, "a line beside the hook");
    });
    int late = 0, lines = 0;
    for (int round = 0; round < 2000; ++round) {
        Capture c;
        j4sys_set_log_hook(
            [](int, const char*, void* ctx) {
                auto* c = static_cast<Capture*>(ctx);
                c->lines++;
                // A call that finds the context alive and takes a moment is still running at a reset
                // that does not wait for it.
                if (c->alive.load())
                    std::this_thread::sleep_for(std::chrono::microseconds(20));
                if (!c->alive.load())
                    c->late++;
            },
            &c);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        j4sys_set_log_hook(nullptr, nullptr);
        c.alive = false;
        // Whatever was still on its way through the hook would see the context dead now.
        std::this_thread::sleep_for(std::chrono::microseconds(40));
        late += c.late.load();
        lines += c.lines.load();
    }
    stop = true;
    logger.join();
    EXPECT_GT(lines, 0);
    EXPECT_EQ(late, 0) << "lines through a hook after its reset returned";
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

// The system logger's socket named by J4SYS_LOG_SOCKET receives each line in syslog()'s form, the
// priority with the facility the log was opened with.
class LogSocket : public testing_support::TempRoot {
protected:
    void SetUp() override {
        path = (tempRoot.root() / "log").string();
        fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
        setenv("J4SYS_LOG_SOCKET", path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("J4SYS_LOG_SOCKET");
        j4sys_openlog("libj4sys_tests", LOG_PID, LOG_LOCAL0);
        if (fd >= 0)
            close(fd);
    }
    // The next datagram, waited for (bounded) so a line that never comes fails instead of hanging.
    std::string next() {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 30000) != 1)
            return "(no line within 30 s)";
        char buf[8192];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        return n < 0 ? std::string("(recv failed)") : std::string(buf, static_cast<size_t>(n));
    }
    std::string path;
    int fd = -1;
};

TEST_F(LogSocket, TakesEveryLineInTheSyslogForm) {
    j4sys_openlog("socktest", LOG_PID, LOG_LOCAL0);
    j4sys_syslog(LOG_WARNING, "value %d", 42);
    std::string line = next();
    std::string tail = " socktest[" + std::to_string(getpid()) + "]: [" +
                       std::to_string(syscall(SYS_gettid)) + "]: value 42";
    // "<132>" is local0 (16 * 8) at warning (4), then the time as "Mmm dd hh:mm:ss".
    EXPECT_TRUE(std::regex_match(
        line, std::regex("<132>[A-Z][a-z][a-z] [ 123][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9]" +
                         std::regex_replace(tail, std::regex(R"([\[\]])"), R"(\$&)"))))
        << line;
    j4sys_closelog();
    j4sys_syslog(LOG_ERR, "after %s", "close");
    EXPECT_NE(std::string::npos, next().find("]: after close"))
        << "the socket stays open after j4sys_closelog";
}
