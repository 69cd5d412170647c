// Logging: system-log messages, operation-log lines, time stamps, literal caller text and cuts.
#include "FrameworkRoot.h"
#include <cmnfw/LogManager.h>
#include <fixtures/PreciseClock.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sys/wait.h>
#include <syslog.h>
#include <thread>
#include <unistd.h>

namespace {

class LoggingTest : public FrameworkRoot {
protected:
    void SetUp() override {
        FrameworkRoot::SetUp();
        capture.clear();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        FrameworkRoot::TearDown();
    }
    void setTz(const std::string& tz) {
        if (!tzSaved_) {
            const char* old = getenv("TZ");
            hadTz_ = old != nullptr;
            savedTz_ = old ? old : "";
            tzSaved_ = true;
        }
        setenv("TZ", tz.c_str(), 1);
        tzset();
    }
    std::string opeLog() const { return tempRoot.readFile(tempRoot.sys("/var/log/j4_ope.log")); }
    std::string debugLog() const { return tempRoot.readFile(tempRoot.sys("/var/log/j4_ope_debug.log")); }
    static std::string pid() { return std::to_string(getpid()); }

    // Seconds since the epoch of a time stamp, as date(1) reads it.
    static long long epochByDate(const std::string& stamp) {
        return std::atoll(run("date -d " + quote(stamp) + " +%s").c_str());
    }

    LogCapture capture;
    bool tzSaved_ = false, hadTz_ = false;
    std::string savedTz_;
};

const std::regex kLine(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)\.(\d{6})([+-]\d\d:\d\d) localhost (.*)\n$)");

// The log's stamp is read from the precise clock.
using fixtures::preciseNow;

TEST_F(LoggingTest, OperationLogLineHasTheExactLayoutAndAnAccurateTimeStamp) {
    INIT_LOGGING(L"Common");
    time_t before = preciseNow();
    LOG_USER_OPERATE(L"FileManager", 7, L"Tap OK");
    time_t after = preciseNow();

    std::string log = opeLog();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(log, m, kLine)) << log;
    EXPECT_EQ(m[4].str(), "Common[" + pid() + "]: [FileManager] 007: Tap OK");
    // date(1) reads the stamp, offset included, back to the moment of the call.
    std::string stamp = m[1].str() + m[3].str();
    long long t = epochByDate(stamp);
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
}

TEST_F(LoggingTest, TimeStampOffsetFollowsTheTimeZone) {
    struct Case {
        const char* tz;
        const char* offset; // empty: ask date(1)
    } cases[] = {
        {"JST-9", "+09:00"}, {"UTC0", "+00:00"},       {"XST3:30", "-03:30"}, {"YST0:30", "-00:30"},
        {"Asia/Tokyo", ""},  {"America/New_York", ""}, {"Asia/Kolkata", ""},
    };
    INIT_LOGGING(L"Common");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        setTz(c.tz);
        std::string expected = *c.offset ? c.offset : run(std::string("TZ=") + c.tz + " date +%:z");
        if (!expected.empty() && expected.back() == '\n')
            expected.pop_back();
        std::string stamp = LogManager::getCurrentTime();
        ASSERT_GE(stamp.size(), 6u);
        EXPECT_EQ(stamp.substr(stamp.size() - 6), expected) << stamp;

        // The line written under this zone reads back to now.
        std::filesystem::remove(tempRoot.sys("/var/log/j4_ope.log"));
        UNINIT_LOGGING();
        INIT_LOGGING(L"Common");
        // The log stamps with the precise clock; time() may read the kernel's coarse clock, a tick
        // behind, so the bounds come from the precise clock too.
        time_t before = preciseNow();
        LOG_USER_OPERATE(L"Zone", 1, L"x");
        time_t after = preciseNow();
        std::string log = opeLog();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(log, m, kLine)) << log;
        long long t = epochByDate(m[1].str() + m[3].str());
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
    }
}

TEST_F(LoggingTest, CodesPrintWithAtLeastThreeDigits) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {{7, "007"}, {101, "101"}, {1234, "1234"}, {-5, "-05"}, {0, "000"}};
    INIT_LOGGING(L"Common");
    for (const auto& c : cases) {
        capture.clear();
        LOG_EVENT(L"HwCnt", c.code, L"t", 6);
        ASSERT_EQ(capture.size(), 1u);
        EXPECT_EQ(capture.lines()[0].text, std::string("HwCnt ") + c.text + ": t");
        EXPECT_EQ(capture.lines()[0].priority, 6);
    }
}

TEST_F(LoggingTest, PercentSignsInModuleAndTextArePrintedLiterally) {
    INIT_LOGGING(L"Common");
    const std::string hostile = "100%s%n";
    LOG_EVENT(L"%", 3, L"100%s%n", 3);
    LOG_EVENT(std::string("100%s%n"), 4, std::string("%n%n%n"), 4);
    LOG_EVENT(6, hostile.c_str(), 5, "%s", hostile.c_str());
    LOG_EVENT(6, "Mod", 6, "value %d%%", 50);
    LOG_USER_OPERATE(L"%", 1, L"100%s%n");
    LOG_USER_OPERATE(hostile.c_str(), 2, "%s", hostile.c_str());
    LOG_DEBUG_OPERATE(L"100%s%n", 3, L"%");

    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "% 003: 100%s%n");
    EXPECT_EQ(lines[1].text, "100%s%n 004: %n%n%n");
    EXPECT_EQ(lines[2].text, "100%s%n 005: 100%s%n");
    EXPECT_EQ(lines[3].text, "Mod 006: value 50%");

    std::string ope = opeLog();
    std::string prefix = "Common[" + pid() + "]: ";
    EXPECT_NE(ope.find(prefix + "[%] 001: 100%s%n\n"), std::string::npos) << ope;
    EXPECT_NE(ope.find(prefix + "[100%s%n] 002: 100%s%n\n"), std::string::npos) << ope;
    EXPECT_NE(debugLog().find(prefix + "[100%s%n] 003: %\n"), std::string::npos) << debugLog();
}

TEST_F(LoggingTest, NothingIsLoggedBeforeInitOrAfterUninit) {
    LOG_EVENT(L"HwCnt", 1, L"early", 6);
    LOG_EVENT(6, "HwCnt", 1, "%s", "early");
    LOG_USER_OPERATE(L"Mod", 1, L"early");
    EXPECT_FALSE(capture.contains("early"));
    EXPECT_FALSE(std::filesystem::exists(tempRoot.sys("/var/log/j4_ope.log")));

    INIT_LOGGING(L"Common");
    UNINIT_LOGGING();
    capture.clear();
    LOG_EVENT(L"HwCnt", 1, L"late", 6);
    LOG_USER_OPERATE(L"Mod", 1, L"late");
    EXPECT_FALSE(capture.contains("late"));
    EXPECT_EQ(opeLog(), "");
}

TEST_F(LoggingTest, UnwritableLogFolderDropsFileLinesButNotEvents) {
    std::filesystem::remove_all(tempRoot.sys("/var/log"));
    INIT_LOGGING(L"Common");
    LOG_USER_OPERATE(L"Mod", 1, L"dropped");
    LOG_USER_OPERATE("Mod", 1, "%s", "dropped");
    LOG_DEBUG_OPERATE(L"Mod", 1, L"dropped");
    LOG_EVENT(L"Mod", 1, L"still logged", 3);
    EXPECT_TRUE(capture.contains("Mod 001: still logged"));
    EXPECT_FALSE(std::filesystem::exists(tempRoot.sys("/var/log")));
}

TEST_F(LoggingTest, CameraDebugWritesNothing) {
    INIT_LOGGING(L"Common");
    LOG_DEBUG_CAMERA("Camera", 1, "%s", "never");
    EXPECT_EQ(opeLog(), "");
    EXPECT_EQ(debugLog(), "");
    EXPECT_FALSE(capture.contains("never"));
}

TEST_F(LoggingTest, SecondInitKeepsTheFirstIdentity) {
    INIT_LOGGING(L"Common");
    INIT_LOGGING(L"Other");
    LOG_USER_OPERATE(L"Mod", 1, L"x");
    EXPECT_NE(opeLog().find(" localhost Common[" + pid() + "]: "), std::string::npos) << opeLog();
}

TEST_F(LoggingTest, WideTextIsWrittenAsUtf8) {
    INIT_LOGGING(L"Common");
    LOG_USER_OPERATE(L"ファイル", 101, L"シーン1 を保存");
    LOG_EVENT(L"ファイル", 101, L"素材", 6);
    EXPECT_NE(opeLog().find("[ファイル] 101: シーン1 を保存\n"), std::string::npos) << opeLog();
    EXPECT_TRUE(capture.contains("ファイル 101: 素材"));
}

TEST_F(LoggingTest, UnencodableWideCharactersAreReplaced) {
    INIT_LOGGING(L"Common");
    std::wstring bad = L"a";
    bad += static_cast<wchar_t>(0xD800);
    bad += static_cast<wchar_t>(0x110000);
    bad += L"b";
    LOG_USER_OPERATE(L"Mod", 1, bad);
    EXPECT_NE(opeLog().find("001: a\xEF\xBF\xBD\xEF\xBF\xBD"
                            "b\n"),
              std::string::npos);
}

TEST_F(LoggingTest, LongLinesAreCutAt4096BytesOnACharacterBoundary) {
    INIT_LOGGING(L"Common");
    std::wstring longText(3000, L'あ'); // 9000 bytes of UTF-8
    std::string longNarrow;
    for (int i = 0; i < 3000; ++i)
        longNarrow += "あ";
    LOG_USER_OPERATE(L"Mod", 1, longText);
    LOG_USER_OPERATE("Mod", 2, "%s", longNarrow.c_str());
    LOG_USER_OPERATE(L"Mod", 3, L"after");
    LOG_EVENT(L"Mod", 4, longText, 6);
    LOG_EVENT(6, "Mod", 5, "%s", longNarrow.c_str());

    std::string ope = opeLog();
    size_t start = 0;
    int lines = 0;
    while (start < ope.size()) {
        size_t end = ope.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end + 1 - start, LogManager::kMaxLine);
        start = end + 1;
        ++lines;
    }
    EXPECT_EQ(lines, 3); // every cut line kept its end, so "after" stands on its own line
    EXPECT_NE(ope.find("003: after\n"), std::string::npos);
    // An independent UTF-8 decoder accepts the file.
    int status = -1;
    run("/usr/bin/python3 -c " +
            quote("import sys; open(sys.argv[1], encoding='utf-8', errors='strict').read()") + " " +
            quote(tempRoot.sys("/var/log/j4_ope.log").string()),
        &status);
    EXPECT_EQ(status, 0);

    auto events = capture.lines();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events) {
        EXPECT_LE(e.text.size(), LogManager::kMaxLine);
        EXPECT_GT(e.text.size(), LogManager::kMaxLine - 4);
        EXPECT_EQ(e.text.size() % 3, 9u % 3); // "Mod 00N: " is 9 bytes, then whole characters
    }
}

// The shut-down of the log while other threads of the process still log (a back-end at its power-off:
// its receiver still runs the panels' last calls, its timers write their lines) destroys nothing they
// use. In a child process of its own, which would end by a signal where it did.
TEST_F(LoggingTest, TheShutDownWaitsForTheLinesOnTheirWay) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([t, &stop] {
                while (!stop.load()) {
                    LOG_EVENT(LOG_INFO, "Thread", t, "a line of thread %d", t);
                    LOG_USER_OPERATE("Thread", t, "an operation of thread %d", t);
                }
            });
        // 20,000 rounds take under a second; under a sanitizer, ten seconds of rounds (some thousands).
        const auto enough = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int round = 0; round < 20000 && std::chrono::steady_clock::now() < enough; ++round) {
            INIT_LOGGING(L"Common");
            UNINIT_LOGGING();
        }
        stop = true;
        for (auto& th : threads)
            th.join();
        _exit(0);
    }
    // A logger on a destroyed lock may also hang: the wait is bounded.
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the child hung";
    }
    ASSERT_EQ(ended, child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

TEST_F(LoggingTest, LinesOfConcurrentThreadsStayWhole) {
    INIT_LOGGING(L"Common");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                LOG_USER_OPERATE("Thread", t, "line %d of thread %d", i, t);
        });
    for (auto& th : threads)
        th.join();
    std::string ope = opeLog();
    std::regex one(R"(\S+ localhost Common\[\d+\]: \[Thread\] 00(\d): line (\d+) of thread (\d))");
    size_t start = 0, count = 0;
    while (start < ope.size()) {
        size_t end = ope.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        std::smatch m;
        std::string line = ope.substr(start, end - start);
        ASSERT_TRUE(std::regex_match(line, m, one)) << line;
        EXPECT_EQ(m[1].str(), m[3].str());
        start = end + 1;
        ++count;
    }
    EXPECT_EQ(count, 1600u);
}

} // namespace
