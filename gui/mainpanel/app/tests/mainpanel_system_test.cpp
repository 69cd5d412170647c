// The main panel program on the real back-end, on a private X server: the Python checks
// (test_mainpanel_system.py) run as a child with this program's display and the fixture's settings.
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
    setenv("VX2MAINPANEL", MAINPANEL_PROGRAM, 1);
    setenv("ORVANTA_SOURCE", MAINPANEL_SOURCE, 1);
    setenv("ORVANTA_BUILD", MAINPANEL_BUILD, 1);
    setenv("UCS_PROGRAM", MAINPANEL_UCS, 1);
    setenv("SYSDAEMONS", MAINPANEL_SYSDAEMONS, 1);
    setenv("PTC_WORKERS", MAINPANEL_WORKERS, 1);
    setenv("PTC_CATALOGUE", MAINPANEL_CATALOGUE, 1);
    setenv("PYTHONPATH", MAINPANEL_PYTHONPATH, 1);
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

TEST(MainPanelOnTheBackEnd, ScreenMessageAndSignal) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_system"), 0);
}

// The main panel's input list starts the cameras' initialisation with the sub panel's.
TEST(MainPanelOnTheBackEnd, CamerasStart) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_cameras"), 0);
}

// The show: touches on the panel run the show on the real back-end; a power-off ends the run.
TEST(MainPanelShow, TouchesRunTheShowAndAPowerOffEndsTheRun) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_show"), 0);
}

// The option panes hidden at the start, first opened after a scene recalled while they were hidden,
// each show the scene's choice.
TEST(MainPanelPanes, FirstOpenedAfterASceneRecallTheyShowTheScene) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_panes"), 0);
}

// The operator's road: takes run their length, scenes recall, layers go where they are placed, the
// first video input joins the AUX list.
TEST(MainPanelRoad, TakesScenesAndLayersFollowTheTaps) {
    XVFB_REQUIRE_DISPLAY();
    EXPECT_EQ(runPython("test_mainpanel_road"), 0);
}
