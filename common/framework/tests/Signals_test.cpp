// Fatal and termination signals, in child processes: the callback runs on a normal thread, ignored
// signals leave the process running, fatal signals log the call stack and abort.
#include "ChildProcess.h"
#include "FrameworkRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/socket.h>
#include <sys/un.h>

namespace fs = std::filesystem;

namespace {

// ThreadSanitizer installs its own handlers of the fatal signals in the child, so the framework's
// handler under test never runs there.
#ifdef __SANITIZE_THREAD__
#define SKIP_FATAL_SIGNALS_UNDER_TSAN()                                                                      \
    GTEST_SKIP() << "fatal-signal handling cannot be tested under ThreadSanitizer (it owns those signals)"
#else
#define SKIP_FATAL_SIGNALS_UNDER_TSAN() (void)0
#endif

class SignalsTest : public FrameworkRoot {
protected:
    // A stand-in for the system log socket, reached by the child through J4SYS_LIVE_ROOT.
    int bindFakeSyslog() {
        fs::create_directories(tempRoot.root() / "live/dev");
        std::string path = (tempRoot.root() / "live/dev/log").string();
        int s = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        return s;
    }
    static std::vector<std::string> datagrams(int s) {
        std::vector<std::string> out;
        char buf[65536];
        ssize_t n;
        while ((n = recv(s, buf, sizeof buf, MSG_DONTWAIT)) > 0)
            out.emplace_back(buf, static_cast<size_t>(n));
        return out;
    }
    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"J4SYS_LIVE_ROOT", (tempRoot.root() / "live").string()}};
    }
};

TEST_F(SignalsTest, TerminationRunsTheCallbackOnANormalThreadWhileTheLoggingLockIsHeld) {
    for (int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo);
        ChildProcess child({CMNFW_SIGCHILD, "term"}, env());
        ASSERT_TRUE(child.waitFor("READY ")) << child.out() << child.err();
        kill(child.pid(), signo);
        int status = -1;
        ASSERT_TRUE(child.waitExit(&status)) << child.out();
        ASSERT_TRUE(WIFEXITED(status)) << child.out() << child.err();
        EXPECT_EQ(WEXITSTATUS(status), 0);

        std::smatch ready, cb;
        std::string out = child.out();
        ASSERT_TRUE(std::regex_search(out, ready, std::regex("READY (\\d+)")));
        ASSERT_TRUE(std::regex_search(out, cb, std::regex("CALLBACK tid=(\\d+)"))) << out;
        EXPECT_NE(ready[1].str(), cb[1].str()); // not on the interrupted thread
        EXPECT_NE(out.find("Signal 101: callback on " + cb[1].str()), std::string::npos) << out;
        EXPECT_EQ(out.find("REPLACED"), std::string::npos) << out;
        EXPECT_NE(out.find("EXIT"), std::string::npos);
    }
}

TEST_F(SignalsTest, IgnoredSignalsAndTerminationWithoutCallbackLeaveTheProcessRunning) {
    ChildProcess child({CMNFW_SIGCHILD, "ignored"}, env());
    ASSERT_TRUE(child.waitFor("READY ")) << child.out() << child.err();
    EXPECT_NE(child.out().find("WRITE EPIPE"), std::string::npos) << child.out();
    kill(child.pid(), SIGTERM);
    int status = -1;
    ASSERT_TRUE(child.waitExit(&status));
    ASSERT_TRUE(WIFEXITED(status)) << child.out() << child.err();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(child.out().find("ALIVE"), std::string::npos);
}

TEST_F(SignalsTest, FatalSignalsLogTheCallStackAndAbort) {
    SKIP_FATAL_SIGNALS_UNDER_TSAN();
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{CMNFW_SIGCHILD, "segv"}},
        {{CMNFW_SIGCHILD, "fatal", std::to_string(SIGBUS)}},
        {{CMNFW_SIGCHILD, "fatal", std::to_string(SIGFPE)}},
        {{CMNFW_SIGCHILD, "fatal", std::to_string(SIGQUIT)}},
    };
    int log = bindFakeSyslog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        ChildProcess child(c.args, env());
        int status = -1;
        ASSERT_TRUE(child.waitExit(&status));
        ASSERT_TRUE(WIFSIGNALED(status)) << child.out() << child.err();
        EXPECT_EQ(WTERMSIG(status), SIGABRT);
        EXPECT_EQ(child.out().find("NOT ENDED"), std::string::npos);

        auto lines = datagrams(log);
        ASSERT_FALSE(lines.empty());
        std::string prefix = "<134>sigchild\\[" + std::to_string(child.pid()) + "\\]: \\[\\d+\\]: ";
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(prefix + "BACKTRACE: (\\d+) stack frames:")))
            << lines[0];
        size_t frames = std::stoul(m[1].str());
        ASSERT_EQ(lines.size(), frames + 1);
        bool sawProgram = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(prefix + " #" + std::to_string(i - 1) + " .+")))
                << lines[i];
            sawProgram = sawProgram || lines[i].find("cmnfw_sigchild") != std::string::npos;
        }
        EXPECT_TRUE(sawProgram);
    }
    close(log);
}

TEST_F(SignalsTest, FatalSignalWithoutSystemLogWritesTheCallStackToStandardError) {
    SKIP_FATAL_SIGNALS_UNDER_TSAN();
    ChildProcess child({CMNFW_SIGCHILD, "segv"}, env()); // no socket under the live root
    int status = -1;
    ASSERT_TRUE(child.waitExit(&status));
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_TRUE(std::regex_search(child.err(), std::regex("BACKTRACE: \\d+ stack frames:\n #0 .+\n")))
        << child.err();
}

} // namespace
