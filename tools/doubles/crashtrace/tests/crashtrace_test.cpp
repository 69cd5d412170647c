// A test program's crash as CTest's output shows it: the signal, the case, and a call stack that
// binutils' addr2line (not our code) turns back into the function and the file where the fault was.
#include <fixtures/ShellRead.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {
int* volatile gNowhere = nullptr;

volatile bool gAbort = true;

[[gnu::noinline]] void writeThroughNowhere() {
    *gNowhere = 7;
}

[[gnu::noinline]] void abortHere() {
    if (gAbort)
        std::abort();
    gNowhere = nullptr;
}

// The crashing cases, run only by the cases below in a program of their own.
TEST(DISABLED_CrashTraceChild, WritesThroughANullPointer) {
    writeThroughNowhere();
}
TEST(DISABLED_CrashTraceChild, Aborts) {
    abortHere();
}

struct CrashCase {
    const char* name;
    const char* child;
    int signal;
    const char* signalName;
    const char* function; // the innermost function of ours on the stack
};
void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashTrace : public ::testing::TestWithParam<CrashCase> {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "a sanitizer's own report takes these signals in its build";
#endif
    }
};

std::string self() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

TEST_P(CrashTrace, NamesTheSignalTheCaseAndTheStackAndEndsByTheSignal) {
    const CrashCase& c = GetParam();
    int status = 0;
    const std::string out = fixtures::run({self(), "--gtest_also_run_disabled_tests",
                                           std::string("--gtest_filter=DISABLED_CrashTraceChild.") + c.child},
                                          &status, true);
    ASSERT_TRUE(WIFSIGNALED(status)) << out;
    EXPECT_EQ(WTERMSIG(status), c.signal) << out;
    const std::string head =
        std::string("*** ") + c.signalName + " in DISABLED_CrashTraceChild." + c.child + " (pid ";
    ASSERT_NE(out.find(head), std::string::npos) << out;
    const size_t begin = out.find('\n', out.find(head)), end = out.find("*** end of the call stack");
    ASSERT_NE(end, std::string::npos) << out;

    // Each frame of this program is "<program>(+0x<offset>)[0x<address>]" (its functions are not
    // exported); addr2line reads the program's line tables at each offset less one (a frame's address
    // is where its call returns to, which can be the first byte of the next function).
    std::istringstream stack(out.substr(begin, end - begin));
    const std::regex frame(R"(^(.*)\(\+(0x[0-9a-f]+)\)\[0x[0-9a-f]+\]$)");
    std::vector<std::string> args = {"addr2line", "-f", "-C", "-e", self()};
    std::smatch m;
    for (std::string line; std::getline(stack, line);)
        if (std::regex_match(line, m, frame) && m[1] == self()) {
            std::ostringstream before;
            before << "0x" << std::hex << std::stoul(m[2], nullptr, 16) - 1;
            args.push_back(before.str());
        }
    ASSERT_GT(args.size(), 5u) << out;
    const std::string named = fixtures::run(args);
    EXPECT_NE(named.find("crashtrace_test.cpp"), std::string::npos) << named;
    EXPECT_NE(named.find(c.function), std::string::npos) << named;
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashTrace,
                         ::testing::Values(CrashCase{"Fault", "WritesThroughANullPointer", SIGSEGV, "SIGSEGV",
                                                     "writeThroughNowhere()"},
                                           CrashCase{"Abort", "Aborts", SIGABRT, "SIGABRT", "abortHere()"}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             return std::string(info.param.name);
                         });
} // namespace
