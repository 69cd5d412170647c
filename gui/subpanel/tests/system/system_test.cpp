// The sub panel block's end-to-end cases: each Python module test_*_system.py of this folder runs as a
// child on this program's private X server, with the programs and the folder of the build.
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawn below, so the child sees everything setenv has put in place.
extern char** environ;

namespace {
// Runs during static initialization, since an environment has to be registered before
// RUN_ALL_TESTS. GoogleTest owns the object afterwards, so it must not be deleted here.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment);

// Returns the module's exit status (0 when unittest passes), or -1 when the child could not be
// started, could not be waited for or did not exit by itself. The callers compare with 0, so each
// of these fails the case.
int runPython(const char* module) {
    // The last argument 1 overwrites what the calling shell had set, so the build's own programs
    // and folders win. The values stay in this process, and each run writes the same ones again.
    setenv("PYTHONPATH", SYSTEM_PYTHONPATH, 1);
    setenv("PYTHONDONTWRITEBYTECODE", "1", 1);
    setenv("VX2SUBPANEL", SYSTEM_ENV_VX2SUBPANEL, 1);
    setenv("RECSVC_PROGRAM", SYSTEM_ENV_RECSVC, 1);
    setenv("STREAMING_SERVICE", SYSTEM_ENV_STREAMING, 1);
    setenv("IMESERVER", SYSTEM_ENV_IMESERVER, 1);
    setenv("IME_HARNESS", SYSTEM_ENV_IME_HARNESS, 1);
    setenv("KEYBOARD_CLIENT", SYSTEM_ENV_KEYBOARD_CLIENT, 1);
    setenv("MEDIASERVICE", SYSTEM_ENV_MEDIASERVICE, 1);
    setenv("PLAYER_HOST", SYSTEM_ENV_PLAYER_HOST, 1);
    setenv("MEDIASERVICE_BLACK", SYSTEM_ENV_BLACK, 1);
    setenv("MEDIASERVICE_GST_PLUGINS", SYSTEM_ENV_GST_PLUGINS, 1);
    setenv("IME_TABLE", SYSTEM_ENV_IME_TABLE, 1);
    setenv("CIME_OUT", SYSTEM_ENV_CIME, 1);
    setenv("UCS_PROGRAM", SYSTEM_ENV_UCS, 1);
    setenv("SYSDAEMONS", SYSTEM_ENV_SYSDAEMONS, 1);
    setenv("PTC_WORKERS", SYSTEM_ENV_WORKERS, 1);
    setenv("PTC_CATALOGUE", SYSTEM_ENV_CATALOGUE, 1);
    setenv("EXFATMOUNT", SYSTEM_ENV_EXFATMOUNT, 1);
    setenv("ORVANTA_BUILD", SYSTEM_ENV_BUILD, 1);
    // The list needs the program's name first and a null pointer last. With -m, Python puts the
    // working directory on its module path, so the bare module name is found in the folder chosen
    // below.
    const char* argv[] = {SYSTEM_PYTHON, "-m", "unittest", "-v", module, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of directory happens in the child only; this process keeps its own for the cases
    // that follow.
    posix_spawn_file_actions_addchdir_np(&actions, SYSTEM_TEST_DIR);
    pid_t pid = -1;
    // posix_spawn reports failure through its return value, not errno, and does not search PATH.
    // The const_cast only fits the C signature; the argument strings are not written to.
    int rc = posix_spawn(&pid, SYSTEM_PYTHON, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // Blocks until the child has ended, so cases never overlap on the shared display, and the
    // child is reaped.
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // Exit status 1 comes back as 1; a child killed by signal 9 has no exit status and gives -1,
    // so a crash cannot pass for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
} // namespace

TEST(SubPanelSystem, Recording) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_recording_system"), 0);
}

TEST(SubPanelSystem, CameraFaderAndKeyboard) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_keyboard_system"), 0);
}

TEST(SubPanelSystem, KeyboardText) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_keyboard_text_system"), 0);
}

TEST(SubPanelSystem, Streaming) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_streaming_system"), 0);
}

TEST(SubPanelSystem, MediaPlayer) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mediaplayer_system"), 0);
}

TEST(SubPanelSystem, SetupProject) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_setup_system"), 0);
}

TEST(SubPanelSystem, VideoSetup) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_video_setup_system"), 0);
}

TEST(SubPanelSystem, AudioSetup) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_audio_setup_system"), 0);
}

TEST(SubPanelSystem, Explorer) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_explorer_system"), 0);
}

TEST(SubPanelSystem, DateTime) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_datetime_system"), 0);
}

TEST(SubPanelSystem, Export) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_export_system"), 0);
}

TEST(SubPanelSystem, Import) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_import_system"), 0);
}

TEST(SubPanelSystem, ExfatStick) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_exfatstick_system"), 0);
}

TEST(SubPanelSystem, Texts) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_texts_system"), 0);
}

TEST(SubPanelSystem, ServiceLog) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_servicelog_system"), 0);
}

// Outside the block's single run: it ends in a power-off of its own.
TEST(SubPanelSystem, Update) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_update_system"), 0);
}

// The block's single run: every case above (and the stick cases) one after the other, as root.
TEST(SubPanelSystem, EveryCaseInOneRun) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_every_case_system"), 0);
}
