// What writes cut short leave in the user folder, as each start of the back-end finds it: the atomic
// writer's temporaries anywhere below the user folder, and the replacement folders of a project save or
// load beside their target, each state of a save or load cut at one of its steps.
#include "CutShortWrites.h"
#include "DataTestSupport.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CutShortWritesTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
    }
    void TearDown() override { j4sys_exit(); }
    std::string user() const { return (tempRoot.data() / "defaultuser").string(); }
    std::string projects() const { return user() + "/resources/Projects"; }
    // A project folder with one file; its name stands for its content.
    void project(const std::string& name) {
        datatest::writeFile(projects() + "/" + name + "/ProjectResource/SceneListB.xml", name);
    }
};

TEST_F(CutShortWritesTest, TemporariesGoAnywhereBelowTheUserFolderAndNothingElse) {
    const std::string u = user();
    const std::vector<std::string> cut = {
        "/resources/Projects/CurrentProject/ProjectResource/.SystemSetupB.xml.Fum2cM",
        "/resources/Projects/CurrentProject/ProjectResource/.SceneListB.xml.inHIBW",
        "/resources/SystemSetting/.SystemSettingB.xml.Ab12Cd", "/data/MXF/CLIP/.VODinfoB.xml.x0Y1z2",
        "/data/TitleResources/Titles/..order.xml.Qw3rTy"};
    for (const std::string& f : cut)
        datatest::writeFile(u + f, "");
    const std::vector<std::string> kept = {
        "/resources/Projects/CurrentProject/ProjectResource/SystemSetupB.xml",
        "/resources/Projects/CurrentProject/ProjectResource/SystemSetupB.xml.failed-20260101T000000",
        "/data/MXF/CLIP/CLIP.mxf", "/data/TitleResources/Titles/.hidden",
        // The streaming service's write of its last state, in flight while the back-end starts: its own.
        "/tmp/Streaming/.LastData.sav.K2mfbo",
        // The titler's save of its titles' order, in flight (its writer holds it open) as the back-end
        // starts.
        "/data/TitleResources/Titles/..order.xml.Zx9cVb"};
    for (const std::string& f : kept)
        datatest::writeFile(u + f, "data");
    const int writer = open((u + "/data/TitleResources/Titles/..order.xml.Zx9cVb").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    CutShortWrites::removeIn(u, projects());
    close(writer);
    for (const std::string& f : cut)
        EXPECT_FALSE(fs::exists(u + f)) << f;
    for (const std::string& f : kept)
        EXPECT_TRUE(fs::exists(u + f)) << f;
}

// Project saves and loads cut at each of their steps (a save: the copy built as ".saving.", the old
// copy moved aside as ".old.", the new one renamed in, the old one removed; a load: ".loading.", the
// working project aside as ".previous.", the new one in, ".previous." removed; a refused load puts the
// new one aside as ".failed." and the previous back).
TEST_F(CutShortWritesTest, ProjectReplacementsAsEachCutLeavesThem) {
    struct Case {
        const char* name;
        std::vector<std::string> before; // project folders present
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"save cut while copying", {"CurrentProject", "Show", ".saving.Ab12Cd"}, {"CurrentProject", "Show"}},
        {"save cut while removing the old copy",
         {"CurrentProject", "Show", ".old.Ab12Cd"},
         {"CurrentProject", "Show"}},
        {"save cut between its two renames",
         {"CurrentProject", ".old.Ab12Cd", ".saving.Cd34Ef"},
         {".old.Ab12Cd", ".saving.Cd34Ef", "CurrentProject"}},
        {"load cut while copying", {"CurrentProject", ".loading.Ab12Cd"}, {"CurrentProject"}},
        {"load cut between its two renames", {".previous.Ab12Cd", ".loading.Cd34Ef"}, {"CurrentProject"}},
        {"load cut while removing the previous project",
         {"CurrentProject", ".previous.Ab12Cd"},
         {"CurrentProject"}},
        {"refused load cut between its renames", {".failed.Ab12Cd", ".previous.Cd34Ef"}, {"CurrentProject"}},
        {"a folder of another name",
         {"CurrentProject", ".other.Ab12Cd"},
         {".other.Ab12Cd", "CurrentProject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(projects());
        for (const std::string& p : c.before)
            project(p);
        CutShortWrites::removeIn(user(), projects());
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(projects()))
            after.push_back(e.path().filename().string());
        std::sort(after.begin(), after.end());
        std::vector<std::string> want = c.after;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(after, want);
    }
    // The working project put back is the one the load moved aside, whole.
    fs::remove_all(projects());
    project(".previous.Ab12Cd");
    project(".loading.Cd34Ef");
    CutShortWrites::removeIn(user(), projects());
    EXPECT_EQ(datatest::readFile(projects() + "/CurrentProject/ProjectResource/SceneListB.xml"),
              ".previous.Ab12Cd");
}

} // namespace
