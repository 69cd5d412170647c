// A Python suite of the titler program (the program as a process, or the titler on the real
// back-end) run as a child with this program's private X server and the build's settings.
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment);

int runPython(const char* suite) {
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("VX2TITLER", TITLER_PROGRAM, 1);
    setenv("TITLER_QM_DIR", TITLER_QM_DIR, 1);
    setenv("ORVANTA_SOURCE", TITLER_SOURCE, 1);
    setenv("ORVANTA_BUILD", TITLER_BUILD, 1);
    setenv("PTC_CATALOGUE", TITLER_CATALOGUE, 1);
    setenv("PYTHONPATH", TITLER_PYTHONPATH, 1);
#ifdef TITLER_UCS
    setenv("UCS_PROGRAM", TITLER_UCS, 1);
    setenv("SYSDAEMONS", TITLER_SYSDAEMONS, 1);
    setenv("PTC_WORKERS", TITLER_WORKERS, 1);
#endif
#ifdef TITLER_MAINPANEL
    setenv("VX2MAINPANEL", TITLER_MAINPANEL, 1);
#endif
    // TITLER_SUITE_ONLY narrows a run to the suite's cases whose names hold that text (unittest -k); a
    // runner built for one case of its suite (TITLER_SUITE_CASE) runs that one.
    const char* only = getenv("TITLER_SUITE_ONLY");
#ifdef TITLER_SUITE_CASE
    if (!only)
        only = TITLER_SUITE_CASE;
#endif
    const char* argv[] = {TITLER_PYTHON, "-m", "unittest", "-v", suite, only ? "-k" : nullptr, only, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, TITLER_TEST_DIR);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, TITLER_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(TITLER_GTEST_SUITE, TITLER_GTEST_NAME) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython(TITLER_SUITE), 0);
}
