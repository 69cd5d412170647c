// System clock and time zone: the local-time link and clock file under the test root, zone names
// checked against the zone database, offsets compared with tzdata's own `date`.
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_time.h"
#include <fixtures/PreciseClock.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <sysdaemons/SysDaemons.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TempRootGuard;

namespace {

// Output of a program run with an argument vector and an extra environment entry.
std::string run(std::vector<std::string> args, const std::string& envEntry = "") {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    if (!envEntry.empty())
        env.push_back(envEntry);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int p[2];
    if (pipe(p) != 0)
        return "";
    struct j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
    opts.stdout_fd = p[1];
    opts.envp = envp.data();
    pid_t pid = j4sys_spawn(argv[0], argv.data(), &opts);
    close(p[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(p[0], buf, sizeof buf)) > 0)
        out.append(buf, n);
    close(p[0]);
    if (pid > 0)
        j4sys_spawn_wait(pid);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
        fs::create_directories(root.sys("/etc/sysconfig"));
    }
    void TearDown() override {
        j4sys_fault_write_after(-1);
        j4sys_exit();
        savedTz_ ? setenv("TZ", savedTz_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    fs::path clockFile() const { return root.sys("/etc/sysconfig/clock"); }
    fs::path localtime() const { return root.sys("/etc/localtime"); }
    void writeClock(const std::string& s) { TempRootGuard::writeFile(clockFile(), s); }
    std::string linkTarget() const {
        std::error_code ec;
        auto t = fs::read_symlink(localtime(), ec);
        return ec ? "" : t.string();
    }
    // Every file under the root with its content (link targets for links).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> m;
        for (auto& e : fs::recursive_directory_iterator(root.root())) {
            if (e.is_symlink())
                m[e.path().string()] = "-> " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file())
                m[e.path().string()] = TempRootGuard::readFile(e.path());
        }
        return m;
    }

    TempRootGuard root;
    std::optional<std::string> savedTz_;
};

} // namespace

TEST_F(TimeZone, SetTimezoneAgreesWithTzdataDate) {
    const char* zones[] = {
        "Asia/Tokyo", "America/New_York", "Australia/Adelaide", "Asia/Kolkata",     "Europe/London",
        "UTC",        "Etc/GMT+5",        "Pacific/Chatham",    "America/St_Johns", "Japan"};
    for (const char* zone : zones) {
        writeClock("ZONE=\"UTC\"\nUTC=true\n");
        ASSERT_EQ(0, j4sys_set_timezone(zone)) << zone;
        EXPECT_EQ(std::string("/usr/share/zoneinfo/") + zone, linkTarget());
        EXPECT_STREQ(zone, getenv("TZ"));
        // the written clock file as the distribution's shell scripts read it
        EXPECT_EQ(
            std::string(zone) + "|true",
            run({"/bin/bash", "-c", ". \"$0\"; printf '%s|%s' \"$ZONE\" \"$UTC\"", clockFile().string()}));
        char offset[16];
        ASSERT_EQ(5, j4sys_get_current_timezone_offset(offset, sizeof offset)) << zone;
        EXPECT_EQ(run({"date", "+%z"}, std::string("TZ=") + zone), offset) << zone;
        char name[64];
        EXPECT_EQ(static_cast<ssize_t>(strlen(zone)), j4sys_get_current_timezone(name, sizeof name));
        EXPECT_STREQ(zone, name);
        struct stat st;
        ASSERT_EQ(0, stat(clockFile().c_str(), &st));
        EXPECT_EQ(0644u, st.st_mode & 0777);
    }
}

TEST_F(TimeZone, ClockFileLinesAreReplacedOrAppended) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"replaces the zone line", "ZONE=\"UTC\"\nUTC=true\n", "ZONE=\"Asia/Tokyo\"\nUTC=true\n"},
        {"appends when missing", "UTC=true\n", "UTC=true\nZONE=\"Asia/Tokyo\"\n"},
        {"appends after a cut last line", "UTC=true", "UTC=true\nZONE=\"Asia/Tokyo\"\n"},
        {"empty file", "", "ZONE=\"Asia/Tokyo\"\n"},
        {"replaces every zone line", "ZONE=\"UTC\"\nARC=false\nZONE=\"GMT\"\n",
         "ZONE=\"Asia/Tokyo\"\nARC=false\nZONE=\"Asia/Tokyo\"\n"},
        {"keeps long lines", "# " + std::string(120, 'c') + "\nZONE=\"UTC\"\n",
         "# " + std::string(120, 'c') + "\nZONE=\"Asia/Tokyo\"\n"},
    };
    for (const auto& c : cases) {
        writeClock(c.before);
        EXPECT_EQ(0, j4sys_set_timezone("Asia/Tokyo")) << c.name;
        EXPECT_EQ(c.after, TempRootGuard::readFile(clockFile())) << c.name;
    }
}

TEST_F(TimeZone, ZonesOutsideTheDatabaseChangeNothing) {
    writeClock("ZONE=\"UTC\"\n");
    ASSERT_EQ(0, j4sys_set_timezone("UTC"));
    struct Case {
        const char* zone;
        int want;
    } cases[] = {
        {"/etc/passwd", -2},
        {"/usr/share/zoneinfo/Asia/Tokyo", -2},
        {"../../../etc/passwd", -2},
        {"Asia/../../../../etc/passwd", -2},
        {"Asia/..", -2},
        {"Asia/./Tokyo", -2},
        {"Asia//Tokyo", -2},
        {"Asia/Tokyo\n", -2},
        {"Asia/Tokyo\nZONE=x", -2},
        {"", -2},
        {"Mars/Olympus", -ENOENT},
        {"zone.tab", -2},  // not a zone file
        {"localtime", -2}, // a link out of the database, back to /etc/localtime
        {"Asia", -EISDIR}, // a folder of the database
    };
    auto before = snapshot();
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, j4sys_set_timezone(c.zone)) << c.zone;
        EXPECT_EQ(before, snapshot()) << c.zone;
        EXPECT_STREQ("UTC", getenv("TZ"));
    }
    EXPECT_EQ(-EFAULT, j4sys_set_timezone(nullptr));
    EXPECT_EQ(-EFAULT, tz_link(nullptr));
    EXPECT_EQ(-EFAULT, tz_write(nullptr));
    EXPECT_EQ(-2, tz_write("a\nb"));
}

TEST_F(TimeZone, FailedClockWriteIsReportedAndChangesNothing) {
    const std::string old = "ZONE=\"UTC\"\nUTC=true\n";
    writeClock(old);
    ASSERT_EQ(0, j4sys_set_timezone("UTC"));
    const long newLen = static_cast<long>(std::string("ZONE=\"Asia/Tokyo\"\nUTC=true\n").size());
    for (long k : {0L, 1L, newLen / 2, newLen - 1, newLen}) {
        j4sys_fault_write_after(k);
        EXPECT_GT(0, j4sys_set_timezone("Asia/Tokyo")) << k;
        j4sys_fault_write_after(-1);
        EXPECT_EQ(old, TempRootGuard::readFile(clockFile())) << k;
        EXPECT_EQ("/usr/share/zoneinfo/UTC", linkTarget()) << k;
        EXPECT_STREQ("UTC", getenv("TZ"));
        for (auto& e : fs::directory_iterator(root.sys("/etc/sysconfig")))
            EXPECT_EQ("clock", e.path().filename().string()) << k;
    }
}

TEST_F(TimeZone, MissingClockFileFailsAndLeavesNoLink) {
    EXPECT_EQ(-ENOENT, j4sys_set_timezone("Asia/Tokyo"));
    EXPECT_FALSE(fs::exists(clockFile()));
    EXPECT_FALSE(fs::is_symlink(localtime()));
}

TEST_F(TimeZone, CurrentTimezoneReadsTheClockFile) {
    writeClock("# clock\nZONE=\"Asia/Tokyo\"\nZONE=\"Europe/Paris\"\n");
    char small[6];
    EXPECT_EQ(10, j4sys_get_current_timezone(small, sizeof small));
    EXPECT_STREQ("Asia/", small);
    EXPECT_EQ(0, j4sys_get_current_timezone(nullptr, 10));
    writeClock("UTC=true\n");
    char buf[64] = "unchanged";
    EXPECT_EQ(0, j4sys_get_current_timezone(buf, sizeof buf));
    fs::remove(clockFile());
    LogCapture log;
    EXPECT_EQ(0, j4sys_get_current_timezone(buf, sizeof buf));
    EXPECT_TRUE(log.contains("read(\"" + clockFile().string() + "\"): No such file or directory"));
}

// What lies at the clock file's name may be no clock file: a folder, a link to /dev/zero (read line by
// line for ever), a pipe no one writes, a file past a clock file's size. The zone reads as none and a
// zone change fails, at once (each in a child that an alarm ends) and changing nothing.
TEST_F(TimeZone, AClockFileThatIsNoFileIsRefusedAtOnce) {
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"a folder", [&] { fs::create_directory(clockFile()); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", clockFile()); }},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(clockFile().c_str(), 0644)); }},
        {"a large file", [&] { writeClock("ZONE=\"Asia/Tokyo\"\n" + std::string(5000, '#')); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        fs::remove_all(clockFile());
        make();
        const auto before = snapshot();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            char buf[64] = "";
            const bool none = j4sys_get_current_timezone(buf, sizeof buf) == 0;
            _exit(none && tz_write("Europe/Paris") < 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "the read did not end" : "another result");
        EXPECT_EQ(before, snapshot());
    }
}

TEST(TimeZoneNames, OnlyAZoneOfTheDatabaseIsAZone) {
    for (const char* zone : {"Asia/Tokyo", "UTC", "America/Indiana/Indianapolis"})
        EXPECT_EQ(1, j4sys_is_timezone(zone)) << zone;
    for (const char* zone : {"As\xcc"
                             "a/Tokyo",
                             "Asia/To", "Asia", "", "/etc/passwd", "../../etc/passwd", "Asia/./Tokyo",
                             "zone.tab", "localtime", "Asia/Tokyo\n"})
        EXPECT_EQ(0, j4sys_is_timezone(zone)) << zone;
    EXPECT_EQ(0, j4sys_is_timezone(nullptr));
}

// A process under a system root keeps the local time of that root's zone, whatever zone the host or
// its parent gave it: at j4sys_init, and again whenever the root's link has moved to another zone.
TEST_F(TimeZone, TheProcessFollowsTheZoneOfItsRoot) {
    struct Case {
        const char* name;
        const char* link; // the root's local-time link, nullptr for none
        const char* tzBefore;
        int result;
        const char* tzAfter;
    };
    const Case cases[] = {
        {"a zone the process does not have yet", "/usr/share/zoneinfo/Asia/Tokyo", "UTC", 1, "Asia/Tokyo"},
        {"no TZ at all", "/usr/share/zoneinfo/Europe/Paris", nullptr, 1, "Europe/Paris"},
        {"the zone it has", "/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo", 0, "Asia/Tokyo"},
        {"no link", nullptr, "UTC", 0, "UTC"},
        {"a link out of the database", "/etc/passwd", "UTC", 0, "UTC"},
        {"a name with a parent step", "/usr/share/zoneinfo/../zoneinfo/Asia/Tokyo", "UTC", 0, "UTC"},
    };
    for (const Case& c : cases) {
        fs::remove(localtime());
        if (c.link)
            fs::create_symlink(c.link, localtime());
        c.tzBefore ? setenv("TZ", c.tzBefore, 1) : unsetenv("TZ");
        tzset();
        EXPECT_EQ(c.result, j4sys_follow_timezone()) << c.name;
        ASSERT_NE(getenv("TZ"), nullptr) << c.name;
        EXPECT_STREQ(c.tzAfter, getenv("TZ")) << c.name;
        char offset[16];
        ASSERT_EQ(5, j4sys_get_current_timezone_offset(offset, sizeof offset)) << c.name;
        EXPECT_EQ(run({"date", "+%z"}, std::string("TZ=") + c.tzAfter), offset) << c.name;
    }
    // j4sys_init does the same at the start of a program.
    fs::remove(localtime());
    fs::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", localtime());
    setenv("TZ", "UTC", 1);
    j4sys_exit();
    ASSERT_EQ(0, j4sys_init());
    EXPECT_STREQ("Asia/Tokyo", getenv("TZ"));
}

TEST_F(TimeZone, OffsetNeedsABuffer) {
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    char buf[8];
    EXPECT_EQ(0, j4sys_get_current_timezone_offset(nullptr, 8));
    EXPECT_EQ(0, j4sys_get_current_timezone_offset(buf, 0));
    EXPECT_EQ(0, j4sys_get_current_timezone_offset(buf, 3));
    EXPECT_EQ(5, j4sys_get_current_timezone_offset(buf, sizeof buf));
    EXPECT_STREQ("+0530", buf);
}

namespace {

struct ClockRecorder {
    std::vector<struct timespec> sets;
    int result = 0;
    static int hook(const struct timespec* ts, void* ctx) {
        auto* self = static_cast<ClockRecorder*>(ctx);
        self->sets.push_back(*ts);
        return self->result;
    }
};

class Clock : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = getenv("TZ");
        savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "Asia/Tokyo", 1); // no daylight saving: the current dst flag cannot matter
        tzset();
        j4sys_set_settime_hook(&ClockRecorder::hook, &rec);
    }
    void TearDown() override {
        j4sys_set_settime_hook(nullptr, nullptr);
        savedTz_ ? setenv("TZ", savedTz_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    ClockRecorder rec;
    std::optional<std::string> savedTz_;
};

struct tm makeTm(int y, int mon, int d, int h, int mi, int s) {
    struct tm t {};
    t.tm_year = y - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    t.tm_wday = 6; // ignored: taken from the current time
    t.tm_isdst = 1;
    return t;
}

} // namespace

TEST_F(Clock, SetTmTakesTheFirstSixFieldsAndNormalises) {
    struct Case {
        struct tm in;
        const char* dateText; // the same moment for `date -d`
    } cases[] = {
        {makeTm(2024, 2, 31, 10, 0, 0), "2024-03-02 10:00:00"},
        {makeTm(2030, 12, 31, 23, 59, 59), "2030-12-31 23:59:59"},
        {makeTm(2001, 1, 1, 0, 0, 60), "2001-01-01 00:01:00"},
    };
    for (const auto& c : cases) {
        rec.sets.clear();
        time_t want = std::stoll(run({"date", "-d", c.dateText, "+%s"}, "TZ=Asia/Tokyo"));
        EXPECT_EQ(want, j4sys_set_tm(&c.in)) << c.dateText;
        ASSERT_EQ(1u, rec.sets.size());
        EXPECT_EQ(want, rec.sets[0].tv_sec);
        EXPECT_EQ(0, rec.sets[0].tv_nsec);
    }
}

TEST_F(Clock, SetTmErrors) {
    EXPECT_EQ(-EFAULT, j4sys_set_tm(nullptr));
    struct tm huge = makeTm(2000, 1, 1, 0, 0, 0);
    huge.tm_year = INT_MAX;
    huge.tm_mon = INT_MAX; // carrying the months into the year overflows
    EXPECT_EQ(-EINVAL, j4sys_set_tm(&huge));
    EXPECT_TRUE(rec.sets.empty());
    rec.result = -EPERM;
    struct tm ok = makeTm(2024, 5, 1, 12, 0, 0);
    EXPECT_EQ(-EPERM, j4sys_set_tm(&ok));
}

TEST_F(Clock, SetAndGetTime) {
    time_t t = 1700000000;
    EXPECT_EQ(t, j4sys_set_time(&t));
    ASSERT_EQ(1u, rec.sets.size());
    EXPECT_EQ(t, rec.sets[0].tv_sec);
    EXPECT_EQ(-EFAULT, j4sys_set_time(nullptr));
    rec.result = -EPERM;
    EXPECT_EQ(-EPERM, j4sys_set_time(&t));

    time_t before = fixtures::preciseNow(), got = 0;
    time_t r = j4sys_get_time(&got);
    time_t after = fixtures::preciseNow();
    EXPECT_EQ(r, got);
    EXPECT_LE(before, got);
    EXPECT_GE(after, got);
    EXPECT_LE(before, j4sys_get_time(nullptr));
}

TEST(ClockUnprivileged, TheRealClockRefusesANormalUser) {
    if (geteuid() == 0)
        GTEST_SKIP() << "as root the real clock would be changed";
    time_t t = time(nullptr);
    EXPECT_EQ(-EPERM, j4sys_set_time(&t));
}

// Under a system root the clock is the host's: a setting becomes a request to the command service,
// which the platform-daemon double only records.

TEST(ClockRequest, UnderASystemRootTheSettingGoesToTheCommandService) {
    TempRootGuard root;
    testing_support::SysDaemons daemons;
    time_t t = 1700000000;
    EXPECT_EQ(t, j4sys_set_time(&t));
    struct tm when = makeTm(2030, 12, 31, 23, 59, 59);
    const time_t want = std::stoll(run({"date", "-d", "2030-12-31 23:59:59", "+%s"}));
    EXPECT_EQ(want, j4sys_set_tm(&when));
    EXPECT_EQ((std::vector<std::string>{"date -s @1700000000", "date -s @" + std::to_string(want)}),
              daemons.commands());
}

TEST(ClockRequest, ARefusedOrUnansweredRequestIsAFailure) {
    TempRootGuard root;
    time_t t = 1700000000;
    {
        testing_support::SysDaemons daemons(R"({"commands": {"date -s *": {"status": 256}}})");
        EXPECT_EQ(-EIO, j4sys_set_time(&t));
        EXPECT_EQ(std::vector<std::string>{"date -s @1700000000"}, daemons.commands());
    }
    // Nothing listens: the library does not fall back to the host's clock.
    const char* saved = getenv("J4SYS_SURROGATE_PORT");
    const std::string keep = saved ? saved : "";
    setenv("J4SYS_SURROGATE_PORT", testing_support::SysDaemons::closedPort().c_str(), 1);
    EXPECT_EQ(-ECONNREFUSED, j4sys_set_time(&t));
    saved ? setenv("J4SYS_SURROGATE_PORT", keep.c_str(), 1) : unsetenv("J4SYS_SURROGATE_PORT");
}
