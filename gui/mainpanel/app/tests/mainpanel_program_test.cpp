// The main panel program as a process on a private X server: the Python checks run as a child with
// this program's display.
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment);

int runPython(const char* suite) {
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("VX2MAINPANEL", MAINPANEL_PROGRAM, 1);
    const char* argv[] = {MAINPANEL_PYTHON, "-m", "unittest", "-v", suite, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, MAINPANEL_TEST_DIR);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, MAINPANEL_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(MainPanelProgram, WindowAndSignals) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_program"), 0);
}
