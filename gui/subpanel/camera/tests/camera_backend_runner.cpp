// The camera views on the real back-end, on a private X server: test_camera_backend.py runs as a
// child with this program's display.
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

// Qt's runtime files go to a folder of the test's own, removed afterwards.
struct RuntimeDir {
    // mkdtemp fills in the XXXXXX inside path itself. On failure path is emptied, so the
    // destructor has nothing to remove and XDG_RUNTIME_DIR stays as it was.
    RuntimeDir() {
        const char* tmp = getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/subcamera-runtime.XXXXXX";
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
} // namespace

TEST(CameraViewsOnTheRealBackEnd, PadBacklightGainAndPreset) {
    XVFB_REQUIRE_DISPLAY();
    RuntimeDir runtime;
    // Set in this process before the spawn, because the child is given environ as it stands then.
    setenv("PYTHONPATH", CAMERA_PYTHONPATH, 1);
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("CAMERA_HOST", CAMERA_HOST, 1);
    setenv("PTC_CATALOGUE", CAMERA_CATALOGUE, 1);
    setenv("ORVANTA_BUILD", CAMERA_BUILD_DIR, 1);
    setenv("UCS_PROGRAM", CAMERA_UCS_PROGRAM, 1);
    setenv("SYSDAEMONS", CAMERA_SYSDAEMONS, 1);
    setenv("PTC_WORKERS", CAMERA_PTC_WORKERS, 1);
    const char* argv[] = {CAMERA_PYTHON, "-m", "unittest", "-v", "test_camera_backend", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applies to the child alone; unittest finds test_camera_backend there, as python -m puts the
    // working directory on the module path.
    posix_spawn_file_actions_addchdir_np(&actions, CAMERA_TEST_DIR);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, CAMERA_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself; pid is meaningful only when it is 0.
    ASSERT_EQ(rc, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal fails here too, since WEXITSTATUS counts only after a normal exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
