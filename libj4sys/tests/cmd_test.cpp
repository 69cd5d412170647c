// Shell commands through the surrogate parent (against the sysdaemons double), the quoting
// function, the spawn function and the direct fallbacks.
#include "j4sys.h"
#include "j4sys_cmd.h"
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::SysDaemons;
using testing_support::TempRootGuard;

namespace {

std::string readAll(FILE* f) {
    std::string s;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        s.append(buf, n);
    return s;
}

// Text run through bash as it would run through the surrogate parent's shell: the words bash sees.
std::vector<std::string> bashWords(const std::string& line) {
    std::string script = "for w in " + line + "; do printf '%s\\0' \"$w\"; done";
    std::vector<std::string> words;
    char* argv[] = {(char*)"bash", (char*)"-c", script.data(), nullptr};
    pid_t pid;
    FILE* f = j4sys_spawn_read("/bin/bash", argv, &pid);
    if (!f)
        return words;
    std::string out = readAll(f);
    j4sys_spawn_close(f, pid);
    size_t start = 0, z;
    while ((z = out.find('\0', start)) != std::string::npos) {
        words.push_back(out.substr(start, z - start));
        start = z + 1;
    }
    return words;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override { j4sys_exit(); }
    TempRootGuard tempRoot;
};

} // namespace

TEST(ShellQuote, EveryHostileTextIsOneLiteralWord) {
    const std::vector<std::string> texts = {
        "plain", "",          "with space",  "a'b\"c$(id)", "`$(touch /tmp/p)`",
        "'",     "''",        "a;b|c&d>e<f", "$HOME",       "*",
        "~root", "tab\there", "back\\slash", "--option",    "\xe6\x97\xa5\xe6\x9c\xac"};
    for (const auto& t : texts) {
        char buf[256];
        ssize_t n = j4sys_shell_quote(buf, sizeof buf, t.c_str());
        ASSERT_GT(n, 0) << t;
        EXPECT_EQ(static_cast<size_t>(n), strlen(buf));
        EXPECT_EQ(std::vector<std::string>{t}, bashWords(buf)) << buf;
    }
}

TEST(ShellQuote, ErrorsAndSizes) {
    char buf[8];
    EXPECT_EQ(-EFAULT, j4sys_shell_quote(buf, sizeof buf, nullptr));
    EXPECT_EQ(-EINVAL, j4sys_shell_quote(buf, sizeof buf, "a\nb"));
    EXPECT_EQ(9, j4sys_shell_quote(nullptr, 0, "it's")); // 'it'\''s'
    strcpy(buf, "keep");
    EXPECT_EQ(-ENAMETOOLONG, j4sys_shell_quote(buf, sizeof buf, "abcdef")); // needs 8 + NUL
    EXPECT_STREQ("keep", buf);
    EXPECT_EQ(7, j4sys_shell_quote(buf, sizeof buf, "abcde"));
    EXPECT_STREQ("'abcde'", buf);
    errno = 0;
    EXPECT_EQ(nullptr, j4sys_shell_quote_dup("x\ny"));
    EXPECT_EQ(EINVAL, errno);
}

TEST(ShellQuote, JoinQuotesEveryWord) {
    const char* argv[] = {"mount", "-o", "uid=0", "/dev/sdb1", "/media/usb stick's", nullptr};
    char* line = j4sys_shell_join(argv);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ((std::vector<std::string>{"mount", "-o", "uid=0", "/dev/sdb1", "/media/usb stick's"}),
              bashWords(line));
    free(line);
    const char* empty[] = {nullptr};
    EXPECT_EQ(nullptr, j4sys_shell_join(empty));
    const char* bad[] = {"echo", "a\nb", nullptr};
    EXPECT_EQ(nullptr, j4sys_shell_join(bad));
}

TEST_F(Commands, SystemReturnsTheRepliedStatus) {
    struct Case {
        const char* name;
        const char* entry; // script entry for the command "probe"
        int want;
    } cases[] = {
        {"zero", R"({"status": 0})", 0},
        {"exit code 1", R"({"status": 256})", 256},
        {"killed", R"({"status": 9})", 9},
        {"blank before number", R"({"reply": "  42\n"})", 42},
        {"number without line feed", R"({"reply": "7"})", 7},
        {"huge clamps", R"({"reply": "99999999999\n"})", 2147483647},
        {"junk", R"({"reply": "junk\n"})", -1},
        {"number then junk", R"({"reply": "12x\n"})", -1},
        {"closed without reply", R"({"reply": ""})", -1},
    };
    for (const auto& c : cases) {
        SysDaemons d(std::string(R"({"commands": {"probe": )") + c.entry + "}}");
        EXPECT_EQ(c.want, j4sys_system("probe")) << c.name;
        auto reqs = d.requests();
        ASSERT_EQ(1u, reqs.size()) << c.name;
        EXPECT_EQ("wait", reqs[0]["mode"].str());
        EXPECT_EQ(fs::current_path().string(), reqs[0]["cwd"].str());
    }
}

TEST_F(Commands, StatusDecodesWithStrExitStatus) {
    SysDaemons d(R"({"commands": {"fc-cache": {"status": 256}}})");
    char text[128];
    EXPECT_EQ(1, str_exit_status(text, sizeof text, 0, "fc-cache", j4sys_system("fc-cache")));
    EXPECT_STREQ("exited (fc-cache), status: 1", text);
}

TEST(StrExitStatus, Texts) {
    struct Case {
        pid_t pid;
        const char* name;
        int status;
        const char* text;
        int ret;
    } cases[] = {
        {0, nullptr, 9, "exited (?), abnormally, signaled: 9", 256},
        {42, "mount", 9, "exited pid: 42 (mount), abnormally, signaled: 9", 256},
        {0, "fc-cache", 0x100, "exited (fc-cache), status: 1", 1},
        {7, "yum", 0, "exited pid: 7 (yum), status: 0", 0},
        {0, "x", 0x137f, "exited (x), abnormally", 256}, // stopped: not a signal exit
    };
    for (const auto& c : cases) {
        char text[128];
        EXPECT_EQ(c.ret, str_exit_status(text, sizeof text, c.pid, c.name, c.status));
        EXPECT_STREQ(c.text, text);
    }
    char small[8];
    EXPECT_EQ(256, str_exit_status(small, sizeof small, 0, nullptr, 9));
    EXPECT_STREQ("exited ", small);
}

TEST_F(Commands, SystemRefusesALineFeedInTheCommand) {
    SysDaemons d;
    EXPECT_EQ(-EINVAL, j4sys_system("true\nreboot"));
    EXPECT_EQ(-1, j4sys_system_bg("true\nreboot"));
    EXPECT_EQ(nullptr, j4sys_popen("true\nreboot", "r"));
    EXPECT_EQ(-EFAULT, j4sys_system(nullptr));
    EXPECT_TRUE(d.requests().empty());
}

TEST_F(Commands, BackgroundReturnsThePid) {
    struct Case {
        const char* entry;
        int want;
    } cases[] = {{R"({"pid": 4321})", 4321}, {R"({"reply": "oops\n"})", -1}, {R"({"reply": ""})", -1}};
    for (const auto& c : cases) {
        SysDaemons d(std::string(R"({"commands": {"sleep 5": )") + c.entry + "}}");
        EXPECT_EQ(c.want, j4sys_system_bg("sleep 5"));
        auto reqs = d.requests();
        ASSERT_EQ(1u, reqs.size());
        EXPECT_EQ("background", reqs[0]["mode"].str());
        EXPECT_EQ("sleep 5", reqs[0]["command"].str());
    }
}

TEST_F(Commands, PopenStartsTheStreamAndEndsWithTheStatus) {
    SysDaemons d(R"({"commands": {"ls /media": {"pid": 77, "status": 256, "output": ["usb1", "usb 2"]}}})");
    LogCapture log;
    FILE* f = j4sys_popen("ls /media", "r");
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(log.contains("pid: 77"));
    EXPECT_EQ("usb1\nusb 2\n256\n", readAll(f));
    EXPECT_EQ(0, j4sys_pclose(f));
    auto j = d.journal();
    auto reqs = d.requests();
    ASSERT_EQ(1u, reqs.size());
    EXPECT_EQ("stream", reqs[0]["mode"].str());
    EXPECT_EQ(1u, d.events("start").size());
}

TEST_F(Commands, PopenSkipsEmptyLinesBeforeThePid) {
    SysDaemons d(R"({"commands": {"df": {"reply": "\n\n314\n"}}})");
    LogCapture log;
    FILE* f = j4sys_popen("df", "r");
    // the double closes after its reply, so the stream is empty but the pid was read
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(log.contains("pid: 314"));
    EXPECT_EQ("", readAll(f));
    fclose(f);
}

TEST_F(Commands, PopenOfAClosedConnectionFails) {
    SysDaemons d(R"({"commands": {"df": {"reply": ""}}})");
    errno = 0;
    EXPECT_EQ(nullptr, j4sys_popen("df", "r"));
    EXPECT_EQ(ECONNRESET, errno);
}

TEST_F(Commands, PopenRefusesARequestTooLongForItsBuffer) {
    SysDaemons d;
    std::string cmd = "echo " + std::string(1100, 'x');
    errno = 0;
    EXPECT_EQ(nullptr, j4sys_popen(cmd.c_str(), "r"));
    EXPECT_EQ(ENAMETOOLONG, errno);
    EXPECT_TRUE(d.requests().empty());
}

TEST_F(Commands, PcloseSendsKillToAHeldStream) {
    SysDaemons d(R"({"commands": {"tail -f log": {"hold": true, "output": ["first"]}}})");
    FILE* f = j4sys_popen("tail -f log", "r");
    ASSERT_NE(nullptr, f);
    char line[64];
    ASSERT_NE(nullptr, fgets(line, sizeof line, f));
    EXPECT_STREQ("first\n", line);
    EXPECT_EQ(0, j4sys_pclose(f));
    EXPECT_TRUE(d.waitForEvent("kill"));
    EXPECT_EQ(-1, j4sys_pclose(nullptr));
}

TEST_F(Commands, OutsideTextArrivesVerbatimAndRunsNothing) {
    // The double journals and never runs; what the shell at the real surrogate parent would see is
    // checked by running the journalled line through bash's word splitting only.
    fs::remove("/tmp/p");
    SysDaemons d;
    const std::vector<std::string> hostile = {"a'b\"c$(id)", "my file's \"name\".mxf",
                                              "/dev/`$(touch /tmp/p)`"};
    const char* argv[] = {"snmpset", hostile[0].c_str(), hostile[1].c_str(), hostile[2].c_str(), nullptr};
    EXPECT_EQ(0, j4sys_system_argv(argv));
    EXPECT_GT(j4sys_system_bg_argv(argv), 0);
    FILE* f = j4sys_popen_argv(argv);
    ASSERT_NE(nullptr, f);
    readAll(f);
    fclose(f);
    auto cmds = d.commands();
    ASSERT_EQ(3u, cmds.size());
    std::vector<std::string> want = {"snmpset", hostile[0], hostile[1], hostile[2]};
    for (const auto& c : cmds)
        EXPECT_EQ(want, bashWords(c)) << c;
    EXPECT_FALSE(fs::exists("/tmp/p"));
}

TEST_F(Commands, SecretWordsRunButAreNeverLogged) {
    SysDaemons d;
    LogCapture log;
    const char* argv[] = {"snmpset",   "-v",           "1", "-c", "COMMSECRET",
                          "127.0.0.1", "sysContact.0", "s", "x",  nullptr};
    EXPECT_EQ(0, j4sys_system_argv_secret(argv, 1UL << 4));
    auto cmds = d.commands();
    ASSERT_EQ(1u, cmds.size());
    EXPECT_EQ(std::vector<std::string>(argv, argv + 9), bashWords(cmds[0]));
    EXPECT_TRUE(log.contains("CMD: "));
    EXPECT_TRUE(log.contains("'***'"));
    EXPECT_FALSE(log.contains("COMMSECRET"));
}

TEST_F(Commands, ParallelCallsEachGetTheirOwnReply) {
    SysDaemons d(R"({"commands": {"a": {"status": 256}, "b": {"status": 512}}})");
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int k = 0; k < 10; ++k)
                if (j4sys_system(i % 2 ? "a" : "b") != (i % 2 ? 256 : 512))
                    ++wrong;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(80u, d.requests().size());
}

// Without the surrogate parent: the direct fallbacks, and their refusal when the host is off limits.
class NoSurrogate : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = getenv("J4SYS_SURROGATE_PORT") ? getenv("J4SYS_SURROGATE_PORT") : "";
        setenv("J4SYS_SURROGATE_PORT", SysDaemons::closedPort().c_str(), 1);
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("J4SYS_SURROGATE_PORT");
        else
            setenv("J4SYS_SURROGATE_PORT", saved_.c_str(), 1);
    }
    std::string saved_;
};

TEST_F(NoSurrogate, FallbacksAreRefusedUnderATestRoot) {
    TempRootGuard root;
    j4sys_exit();
    ASSERT_EQ(0, j4sys_init());
    auto marker = root.root() / "ran";
    std::string cmd = "touch '" + marker.string() + "'";
    LogCapture log;
    EXPECT_EQ(-ECONNREFUSED, j4sys_system(cmd.c_str()));
    EXPECT_EQ(-1, j4sys_system_bg(cmd.c_str()));
    EXPECT_EQ(nullptr, j4sys_popen(cmd.c_str(), "r"));
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_TRUE(log.contains("direct call disabled"));
    EXPECT_FALSE(log.contains("fallback to direct call"));
    j4sys_exit();
}

// With QV_ROOT and J4SYS_NO_FALLBACK unset the direct calls run; they only touch the folder of a
// temporary root (whose guard restores both variables afterwards).
class DirectFallback : public NoSurrogate {
protected:
    void SetUp() override {
        NoSurrogate::SetUp();
        unsetenv("QV_ROOT");
        unsetenv("J4SYS_NO_FALLBACK");
        dir_ = root_.root();
    }
    TempRootGuard root_;
    fs::path dir_;
};

TEST_F(DirectFallback, SystemRunsDirectlyWithOneWarning) {
    ASSERT_EQ(0, j4sys_no_fallback());
    LogCapture log;
    EXPECT_EQ(3 << 8, j4sys_system("exit 3"));
    size_t warnings = 0;
    for (const auto& l : log.lines())
        if (l.text == "can't connect surrogate parant. fallback to direct call.") {
            ++warnings;
            EXPECT_EQ(4, l.priority);
        }
    EXPECT_EQ(1u, warnings);
}

TEST_F(DirectFallback, PopenGivesADirectPipeAndPcloseItsStatus) {
    FILE* f = j4sys_popen("echo hello; exit 2", "r");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ("hello\n", readAll(f));
    EXPECT_EQ(2 << 8, j4sys_pclose(f));
}

TEST_F(DirectFallback, BackgroundStartsAShell) {
    auto marker = dir_ / "bg";
    std::string cmd = "echo done > '" + marker.string() + "'";
    int pid = j4sys_system_bg(cmd.c_str());
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_EQ(0, status);
    EXPECT_EQ("done\n", TempRootGuard::readFile(marker));
}

TEST(SockInit, ResultsAndErrors) {
    std::string port = SysDaemons::closedPort();
    LogCapture log;
    EXPECT_EQ(-1, sock_init(0, port.c_str()));
    EXPECT_TRUE(log.contains("connect: Connection refused"));
    log.clear();
    EXPECT_EQ(0, sock_init(1, port.c_str()));
    EXPECT_EQ(0u, log.size());
    EXPECT_EQ(-1, sock_init(0, "not-a-port"));
    EXPECT_TRUE(log.contains("getaddrinfo: "));
    SysDaemons d;
    int fd = sock_init(0, std::to_string(d.commandPort()).c_str());
    EXPECT_GT(fd, 0);
    close(fd);
}

TEST(SockInit, PortsComeFromTheEnvironment) {
    const char* saved = getenv("J4SYS_SURROGATE_PORT");
    std::string keep = saved ? saved : "";
    unsetenv("J4SYS_SURROGATE_PORT");
    EXPECT_STREQ("12865", j4sys_surrogate_port());
    setenv("J4SYS_SURROGATE_PORT", "40001", 1);
    EXPECT_STREQ("40001", j4sys_surrogate_port());
    setenv("J4SYS_SURROGATE_PORT", "12a", 1);
    EXPECT_STREQ("12865", j4sys_surrogate_port());
    saved ? setenv("J4SYS_SURROGATE_PORT", keep.c_str(), 1) : unsetenv("J4SYS_SURROGATE_PORT");
    if (!getenv("J4SYS_SHUTDOWN_PORT")) {
        EXPECT_STREQ("12866", j4sys_shutdown_port());
    }
}

// Programs are looked up in a PATH of the test's own: a folder of the caller's PATH that the user
// cannot enter would turn "not found" into "permission denied".
class Spawn : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("PATH");
        hadPath_ = old != nullptr;
        oldPath_ = old ? old : "";
        setenv("PATH", "/usr/bin:/bin", 1);
    }
    void TearDown() override {
        if (hadPath_)
            setenv("PATH", oldPath_.c_str(), 1);
        else
            unsetenv("PATH");
    }
    bool hadPath_ = false;
    std::string oldPath_;
};

TEST_F(Spawn, RunsWithAnArgumentVectorAndNoShell) {
    TempRootGuard root;
    auto out = root.root() / "argv";
    std::string hostile = "`$(touch " + (root.root() / "p").string() + ")` ; x";
    char* argv[] = {(char*)"printf", (char*)"%s|", hostile.data(), (char*)"two words", nullptr};
    pid_t pid;
    FILE* f = j4sys_spawn_read("printf", argv, &pid);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(hostile + "|two words|", readAll(f));
    EXPECT_EQ(0, j4sys_spawn_close(f, pid));
    EXPECT_FALSE(fs::exists(root.root() / "p"));
}

TEST_F(Spawn, ResultsAndErrors) {
    char* f[] = {(char*)"false", nullptr};
    EXPECT_EQ(1 << 8, j4sys_run("false", f));
    char* t[] = {(char*)"true", nullptr};
    EXPECT_EQ(0, j4sys_run("/bin/true", t));
    char* missing[] = {(char*)"no-such-program-here", nullptr};
    EXPECT_EQ(-ENOENT, j4sys_run("no-such-program-here", missing));
    EXPECT_EQ(-EFAULT, j4sys_spawn(nullptr, t, nullptr));
    j4sys_fault_spawn(EAGAIN);
    EXPECT_EQ(-EAGAIN, j4sys_run("true", t));
    j4sys_fault_spawn(0);
    EXPECT_EQ(0, j4sys_run("true", t));
}

TEST_F(Spawn, OptionsSetDirectoryDescriptorsAndEnvironment) {
    TempRootGuard root;
    int p[2];
    ASSERT_EQ(0, pipe(p));
    struct j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
    std::string cwd = root.root().string();
    char env0[] = "PROBE=42";
    char* envp[] = {env0, nullptr};
    opts.cwd = cwd.c_str();
    opts.stdout_fd = p[1];
    opts.envp = envp;
    char* argv[] = {(char*)"sh", (char*)"-c", (char*)"pwd; echo $PROBE; grep SigBlk /proc/self/status",
                    nullptr};
    // a signal blocked by the caller is not blocked in the child
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    pid_t pid = j4sys_spawn("/bin/sh", argv, &opts);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    close(p[1]);
    ASSERT_GT(pid, 0);
    FILE* in = fdopen(p[0], "r");
    std::string out = readAll(in);
    fclose(in);
    EXPECT_EQ(0, j4sys_spawn_wait(pid));
    EXPECT_EQ(fs::canonical(root.root()).string() + "\n42\nSigBlk:\t0000000000000000\n", out);
}
