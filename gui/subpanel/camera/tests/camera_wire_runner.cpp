// The camera controller on the wire: the Python back-end of test_camera_wire.py drives the probe.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

// Runs the Python unittest module as a child process and turns its exit status into one gtest
// result.
extern char** environ;

TEST(CameraControllerWire, PythonBackEnd) {
    setenv("PYTHONPATH", CAMERA_PYTHONPATH, 1);
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("CAMERA_PROBE", CAMERA_PROBE, 1);
    const char* argv[] = {CAMERA_PYTHON, "-m", "unittest", "-v", "test_camera_wire", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, CAMERA_TEST_DIR);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, CAMERA_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Stops here when the spawn failed, since pid would still be -1 and waitpid would then wait
    // for any child.
    ASSERT_EQ(rc, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal fails too, because WEXITSTATUS means something only after
    // WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
