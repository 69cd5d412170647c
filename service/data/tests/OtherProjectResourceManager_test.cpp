// Other projects' lists: one set per saved project, broken projects reported and left out.
#include "MediaPlayerManager.h"
#include "OtherProjectResourceManager.h"
#include "ProjectAux.h"
#include "ProjectDataListManager.h"
#include "ProjectFixtureFiles.h"
#include "ProjectModelRoot.h"
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ISystemSetup.h>

#include <gtest/gtest.h>

using namespace datatest;

class OtherProjectsTest : public ProjectModelRoot {
protected:
    // Three saved projects; the middle one's AUX list is damaged and has no B file.
    void writeThreeProjects() {
        writeFile(projects() + "/ProjectList.xml",
                  "<r><project ID=\"1\" path=\"First\"/><project ID=\"2\" path=\"Broken\"/>"
                  "<project ID=\"3\" path=\"Third\"/></r>");
        writeProjectFiles(projects() + "/First", "first");
        writeProjectFiles(projects() + "/Broken", "broken");
        writeProjectFiles(projects() + "/Third", "third");
        writeFile(projects() + "/Broken/ProjectResource/AuxList.xml", "<root><aux ID=");
    }
    template <class M> static size_t count(M* map) { return map->size(); }
};

TEST_F(OtherProjectsTest, OptionPathsFollowTheProjectFolder) {
    _tagOptionPath p;
    OtherProjectResourceManager::setAllOptionPath(L"/x/P", p);
    EXPECT_EQ(p.scenePath, L"/x/P/Scenes/SceneList.xml");
    EXPECT_EQ(p.inputPath, L"/x/P/ProjectResource/InputList.xml");
    EXPECT_EQ(p.cameraSsPath, L"/x/P/CameraSnapShot/CameraSsList.xml");
    EXPECT_EQ(p.auxPath, L"/x/P/ProjectResource/AuxList.xml");
    EXPECT_EQ(p.effectPath, L"/x/P/ProjectResource/EffectList.xml");
    EXPECT_EQ(p.logo1Path, L"/x/P/ProjectResource/Logo1List.xml");
    EXPECT_EQ(p.logo2Path, L"/x/P/ProjectResource/Logo2List.xml");
    EXPECT_EQ(p.title1Path, L"/x/P/ProjectResource/Title1List.xml");
    EXPECT_EQ(p.title2Path, L"/x/P/ProjectResource/Title2List.xml");
    EXPECT_EQ(p.transPath, L"/x/P/ProjectResource/Trans.xml");
    EXPECT_EQ(p.audioPath, L"/x/P/ProjectResource/Audio.xml");
    EXPECT_EQ(p.systemSetupPath, L"/x/P/ProjectResource/SystemSetup.xml");
    EXPECT_EQ(p.streamingSettingPath, L"/x/P/ProjectResource/StreamingSetting.xml");
}

TEST_F(OtherProjectsTest, NoSavedProjectsLeavesEveryMapEmpty) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(projects() + "/ProjectList.xml")));
    OtherProjectResourceManager other;
    EXPECT_TRUE(other.initializeAll(list, wide(projects())).empty());
    EXPECT_EQ(count(other.getOtherProjectAuxList()), 0u);
    EXPECT_EQ(count(other.getOtherProjectSceneList()), 0u);
}

TEST_F(OtherProjectsTest, BrokenProjectIsReportedAndTheRestLoad) {
    writeThreeProjects();
    const std::string damaged = readFile(projects() + "/Broken/ProjectResource/AuxList.xml");
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(projects() + "/ProjectList.xml")));
    OtherProjectResourceManager other;
    LogCapture log;
    const std::vector<int> broken = other.initializeAll(list, wide(projects()));
    EXPECT_EQ(broken, std::vector<int>{2});
    EXPECT_TRUE(log.contains("project 2"));
    auto* aux = other.getOtherProjectAuxList();
    ASSERT_EQ(aux->size(), 2u);
    EXPECT_EQ(aux->at(1)->getAux(101)->getName(), L"first");
    EXPECT_EQ(aux->at(3)->getAux(101)->getName(), L"third");
    EXPECT_EQ(other.getOtherProjectInputList()->at(3)->getInputCount(), 1);
    EXPECT_EQ(other.getOtherProjectTitle1List()->at(3)->getCount(), 1);
    EXPECT_EQ(other.getOtherProjectSystemSetupInfo()->at(3)->getHostName(), L"third");
    EXPECT_TRUE(exists(projects() + "/Third/ProjectResource/SystemSetupB.xml"));
    // Nothing of the broken project is held, so nothing can be saved back over its files.
    for (size_t n :
         {other.getOtherProjectAuxList()->count(2), other.getOtherProjectInputList()->count(2),
          other.getOtherProjectTitle1List()->count(2), other.getOtherProjectTitle2List()->count(2),
          other.getOtherProjectLogo1List()->count(2), other.getOtherProjectLogo2List()->count(2),
          other.getOtherProjectSceneList()->count(2), other.getOtherProjectSystemSetupInfo()->count(2)})
        EXPECT_EQ(n, 0u);
    EXPECT_EQ(readFile(projects() + "/Broken/ProjectResource/AuxList.xml"), damaged);
    EXPECT_FALSE(exists(projects() + "/Broken/ProjectResource/AuxListB.xml"));

    // The same id twice keeps the first instances; clean-up empties every map.
    IProjectAuxListManager* first = aux->at(1);
    EXPECT_TRUE(other.initialize(1, wide(projects() + "/Third")));
    EXPECT_EQ(aux->at(1), first);
    EXPECT_EQ(aux->at(1)->getAux(101)->getName(), L"first");
    other.cleanUpAll();
    EXPECT_EQ(aux->size(), 0u);
    EXPECT_EQ(other.getOtherProjectTitle2List()->size(), 0u);
}

TEST_F(OtherProjectsTest, MediaPlayerListsAreLoadedPerProject) {
    writeThreeProjects();
    writeFile(projects() + "/Broken/ProjectResource/AuxList.xml", "<root/>");
    // The third project's list is unreadable and has no B file: that project is left out.
    writeFile(projects() + "/Third/ProjectResource/MediaPlayer.xml", "<root><Movie id=");
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(projects() + "/ProjectList.xml")));
    OtherProjectResourceManager other;
    EXPECT_EQ(other.initializeAll(list, wide(projects())), std::vector<int>{3});
    auto* players = other.getOtherProjectMediaPlayerList();
    ASSERT_EQ(players->size(), 2u);
    EXPECT_EQ(players->at(2)->getMediaPlayerID(L"/m/broken.mxf"), 1);
    EXPECT_EQ(players->at(1)->getMovieList()->at(1)->volume, 194);
    EXPECT_EQ(other.getOtherProjectAuxList()->count(3), 0u);
    EXPECT_EQ(other.getOtherProjectSystemSetupInfo()->size(), 2u);
    EXPECT_TRUE(exists(projects() + "/First/ProjectResource/MediaPlayerB.xml"));
    other.cleanUpMediaPlayerManager();
    EXPECT_TRUE(players->empty());
}

// The audio settings are the container's own class: each project's are read from its own folder, and
// a project whose "Audio.xml" is damaged is left out with the file untouched.
TEST_F(OtherProjectsTest, AudioSettingsLoadFromEachProjectFolder) {
    writeThreeProjects();
    writeFile(projects() + "/Broken/ProjectResource/AuxList.xml", "<root/>");
    const std::string damaged = "<root><fader_number>";
    writeFile(projects() + "/Third/ProjectResource/Audio.xml", damaged);
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(projects() + "/ProjectList.xml")));
    OtherProjectResourceManager other;
    EXPECT_EQ(other.initializeAll(list, wide(projects())), std::vector<int>{3});
    EXPECT_EQ(other.getOtherProjectAuxList()->count(3), 0u);
    EXPECT_EQ(readFile(projects() + "/Third/ProjectResource/Audio.xml"), damaged);
    EXPECT_FALSE(exists(projects() + "/Third/ProjectResource/AudioB.xml"));
    // A project without audio settings gets the default ones, as the current project does.
    for (const char* p : {"/First", "/Broken"}) {
        EXPECT_TRUE(exists(projects() + p + "/ProjectResource/Audio.xml")) << p;
        EXPECT_EQ(xpath(projects() + p + "/ProjectResource/AudioB.xml",
                        "string(//m_SetupData/m_astrFaderName/item[1])"),
                  "MIC1")
            << p;
    }
}
