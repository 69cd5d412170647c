// Power button and shutdown against the sysdaemons double. The SIGUSR2 cases run in a probe child
// started by the double itself (this test program re-executed), so the double is its parent exactly
// as the surrogate parent is the parent of the services.
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_power.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::SysDaemons;
using testing_support::SysDaemonsOptions;
using testing_support::TempRootGuard;

namespace {

int failingKill(pid_t, int, void* ctx) {
    errno = *static_cast<int*>(ctx);
    return -1;
}

// The probe: what a service does at power-off, with the double as its parent.
int runProbe(const std::string& what) {
    static int err;
    j4sys_init();
    if (what == "esrch" || what == "eperm") {
        err = what == "esrch" ? ESRCH : EPERM;
        j4sys_set_kill_hook(&failingKill, &err);
    }
    int r = what == "delayed" ? j4sys_delayed_shutdown(60) : j4sys_shutdown();
    return r == 0 ? 0 : r < 0 ? 100 : (r & 0x7f) + 1;
}

const int probeRan = [] {
    if (const char* p = getenv("J4SYS_POWER_PROBE"))
        _exit(runProbe(p));
    return 0;
}();

struct KillRecorder {
    std::vector<std::pair<pid_t, int>> calls;
    static int hook(pid_t pid, int sig, void* ctx) {
        static_cast<KillRecorder*>(ctx)->calls.emplace_back(pid, sig);
        return 0;
    }
};

class Power : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        j4sys_set_kill_hook(&KillRecorder::hook, &kills);
    }
    void TearDown() override {
        j4sys_set_kill_hook(nullptr, nullptr);
        j4sys_exit();
    }
    TempRootGuard root;
    KillRecorder kills;
};

bool receivedShutdownRequest(const SysDaemons::Journal& j) {
    for (auto& e : j)
        if (e["port"].str() == "shutdown")
            return true;
    return false;
}

std::atomic<int> presses{0};
int countPress() {
    return ++presses;
}

} // namespace

TEST_F(Power, WaitCallsBackOnEveryExactPressLine) {
    struct Case {
        const char* name;
        const char* output; // what the power-button channel carries before it ends
        int want;
    } cases[] = {
        {"two presses", "Power Button Pressed\\nPower Button Pressed\\n", 2},
        {"other lines ignored", "Power Button\\nPower Button Pressed\\nPower Button Pressed \\n", 1},
        {"cut last line does not count", "Power Button Pressed\\nPower Button Pressed", 1},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) {
        SysDaemons d(std::string(R"({"commands": {"|": {"hold": false, "output": ")") + c.output + "\"}}}");
        presses = 0;
        LogCapture log;
        EXPECT_EQ(0, j4sys_powerbutton_wait(&countPress)) << c.name;
        EXPECT_EQ(c.want, presses.load()) << c.name;
        EXPECT_TRUE(log.contains("waiting Power Button"));
        ASSERT_EQ(1u, d.requests().size());
        EXPECT_EQ("stream", d.requests()[0]["mode"].str());
        EXPECT_EQ("|", d.requests()[0]["command"].str());
    }
}

TEST_F(Power, WaitFollowsLivePressesUntilTheChannelEnds) {
    SysDaemons d;
    presses = 0;
    std::atomic<int> result{-99};
    std::thread waiter([&] { result = j4sys_powerbutton_wait(&countPress); });
    ASSERT_TRUE(d.waitForEvent("start"));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(1, d.press());
        EXPECT_TRUE(SysDaemons::waitUntil([&] { return presses.load() == i; }));
    }
    d.stop(); // the surrogate parent goes away: the channel ends
    waiter.join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(2, presses.load());
}

TEST_F(Power, ReadWaitsForOnePressAtATime) {
    SysDaemons d;
    FILE* f = j4sys_powerbutton_open();
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(d.waitForEvent("start"));
    LogCapture log;
    EXPECT_EQ(1, d.press());
    EXPECT_EQ(0, j4sys_powerbutton_read(f));
    EXPECT_TRUE(log.contains("Power Button Pressed"));
    EXPECT_EQ(1, d.press());
    EXPECT_EQ(0, j4sys_powerbutton_read(f));
    d.stop();
    EXPECT_EQ(-1, j4sys_powerbutton_read(f));
    j4sys_powerbutton_close(f);
    EXPECT_EQ(-1, j4sys_powerbutton_read(nullptr));
    j4sys_powerbutton_close(nullptr);
}

TEST_F(Power, WithoutTheSurrogateParentThereIsNoChannel) {
    setenv("J4SYS_SURROGATE_PORT", SysDaemons::closedPort().c_str(), 1);
    LogCapture log;
    EXPECT_EQ(-1, j4sys_powerbutton_wait(&countPress));
    EXPECT_TRUE(log.contains("open(powerbutton): "));
    EXPECT_EQ(nullptr, j4sys_powerbutton_open());
    unsetenv("J4SYS_SURROGATE_PORT");
}

TEST_F(Power, DelayedShutdownSendsOneRequest) {
    struct Case {
        int seconds;
        int want;
        std::vector<std::string> sent;
    } cases[] = {
        {60, 0, {"poweroff 60"}}, {3600, 0, {"poweroff 3600"}}, {0, 0, {"poweroff 0"}}, {3601, -EINVAL, {}},
        {-1, -EINVAL, {}},
    };
    for (const auto& c : cases) {
        SysDaemons d;
        LogCapture log;
        EXPECT_EQ(c.want, j4sys_delayed_shutdown(c.seconds)) << c.seconds;
        if (!c.sent.empty()) {
            EXPECT_TRUE(d.waitFor(receivedShutdownRequest));
        } else {
            EXPECT_TRUE(log.contains("j4sys_delayed_shutdown: Invalid argument"));
        }
        d.stop(); // everything it received is journalled by now
        EXPECT_EQ(c.sent, d.shutdownRequests()) << c.seconds;
        EXPECT_TRUE(d.requests().empty());
        EXPECT_TRUE(kills.calls.empty());
    }
}

TEST_F(Power, ShutdownNeverSignalsAParentThatIsNotTheSurrogate) {
    // This test's parent is the test runner: the request goes to the command service instead.
    struct Case {
        const char* entry;
        int want;
        const char* logLine;
    } cases[] = {
        {R"({"status": 0})", 0, nullptr},
        {R"({"status": 256})", 1, "poweroff: exited 1"},
        {R"({"status": 9})", 9, nullptr},
        {R"({"reply": "junk\n"})", -1, nullptr},
    };
    for (const auto& c : cases) {
        SysDaemons d(std::string(R"({"commands": {"poweroff": )") + c.entry + "}}");
        LogCapture log;
        EXPECT_EQ(c.want, j4sys_shutdown()) << c.entry;
        EXPECT_EQ(std::vector<std::string>{"poweroff"}, d.commands());
        EXPECT_TRUE(log.contains("kill -USR2 " + std::to_string(getppid())));
        EXPECT_TRUE(log.contains("fallback to direct shutdown"));
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
        EXPECT_TRUE(d.events("signal").empty());
    }
    EXPECT_TRUE(kills.calls.empty());
}

TEST_F(Power, DelayedShutdownWithoutItsPortFallsBackAtOnce) {
    SysDaemonsOptions o;
    o.shutdownPort = false;
    SysDaemons d(o);
    LogCapture log;
    EXPECT_EQ(0, j4sys_delayed_shutdown(60));
    EXPECT_TRUE(log.contains("can't connect cmd I/F. fallback to SIGUSR2."));
    EXPECT_EQ(std::vector<std::string>{"poweroff"}, d.commands());
    EXPECT_TRUE(kills.calls.empty());
}

TEST_F(Power, WithNothingToAskTheHostIsNotTouched) {
    setenv("J4SYS_SURROGATE_PORT", SysDaemons::closedPort().c_str(), 1);
    setenv("J4SYS_SHUTDOWN_PORT", SysDaemons::closedPort().c_str(), 1);
    EXPECT_EQ(-ECONNREFUSED, j4sys_shutdown());
    EXPECT_EQ(-ECONNREFUSED, j4sys_delayed_shutdown(60));
    EXPECT_TRUE(kills.calls.empty());
    unsetenv("J4SYS_SURROGATE_PORT");
    unsetenv("J4SYS_SHUTDOWN_PORT");
}

TEST(PowerProbe, TheSurrogateParentGetsSigusr2OnlyWhenItIsTheParent) {
    TempRootGuard root;
    struct Case {
        const char* probe;
        bool shutdownPort;
        bool wantSignal;
        std::vector<std::string> wantCommands;
        std::vector<std::string> wantShutdownRequests;
    } cases[] = {
        {"shutdown", true, true, {}, {}},
        {"delayed", false, true, {}, {}},              // no cmd I/F: SIGUSR2 at once
        {"delayed", true, false, {}, {"poweroff 60"}}, // the cmd I/F takes the delay
        {"esrch", true, false, {"poweroff"}, {}},      // parent gone: direct poweroff
        {"eperm", true, false, {}, {}},                // refused: nothing else
    };
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const auto& c : cases) {
        SysDaemonsOptions o;
        o.shutdownPort = c.shutdownPort;
        o.child = {self};
        setenv("J4SYS_POWER_PROBE", c.probe, 1);
        SysDaemons d(o);
        unsetenv("J4SYS_POWER_PROBE");
        EXPECT_EQ(0, d.waitChildExit()) << c.probe;
        if (!c.wantShutdownRequests.empty()) {
            EXPECT_TRUE(d.waitFor(receivedShutdownRequest));
        }
        auto child = d.events("child-started");
        ASSERT_EQ(1u, child.size());
        auto signals = d.events("signal");
        if (c.wantSignal) {
            ASSERT_EQ(1u, signals.size()) << c.probe;
            EXPECT_EQ("SIGUSR2", signals[0]["signal"].str());
            EXPECT_EQ(child[0]["pid"].integer(), signals[0]["from"].integer());
        } else {
            EXPECT_TRUE(signals.empty()) << c.probe;
        }
        EXPECT_EQ(c.wantCommands, d.commands()) << c.probe;
        EXPECT_EQ(c.wantShutdownRequests, d.shutdownRequests()) << c.probe;
    }
}
