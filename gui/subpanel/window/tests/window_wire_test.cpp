// The sub panel window on the wire, on a private X server: the Python peers (back-end, main panel,
// titler, input-method server, media service) run as a child with this program's display and drive
// VX2SubPanel over its endpoint and the X server (xwininfo, xdotool, ffmpeg).
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment);

// Qt programs started by the tests keep their runtime files in a folder of the test's own.
struct RuntimeDir {
    RuntimeDir() {
        const char* tmp = getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/subwindow-runtime.XXXXXX";
        if (mkdtemp(path.data()))
            setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
        else
            path.clear();
    }
    ~RuntimeDir() {
        std::error_code ec;
        if (!path.empty())
            std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

int runPython(const char* suite) {
    RuntimeDir runtime;
    setenv("PYTHONPATH", SUBWINDOW_PYTHONPATH, 1);
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("VX2SUBPANEL", SUBWINDOW_PROGRAM, 1);
    setenv("PTC_CATALOGUE", SUBWINDOW_CATALOGUE, 1);
    std::string module = suite;
    const char* argv[] = {SUBWINDOW_PYTHON, "-m", "unittest", "-v", module.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, SUBWINDOW_TEST_DIR);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, SUBWINDOW_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(SubWindowWire, PythonPeers) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_window_wire"), 0);
}
