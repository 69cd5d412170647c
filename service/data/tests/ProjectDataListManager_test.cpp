// Project list: stored list and migration, ids, and saving, renaming and deleting projects on a
// temporary data root.
#include "MiscProjData.h"
#include "ProjectDataListManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>
#include <j4sys_capture/LogCapture.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <cmnfw/Utf8.h>

using namespace datatest;
namespace fs = std::filesystem;

class ProjectListTest : public ProjectModelRoot {
protected:
    void SetUp() override {
        ProjectModelRoot::SetUp();
        writeFile(resources() + "/InputList.xml", "<root/>");
        writeFile(working() + "/Scenes/SceneListB.xml", "<scenes>\xe3\x82\xb7</scenes>");
        writeFile(working() + "/CameraSnapShot/CameraSsList.xml", "<root/>");
    }
    std::string oldPath() const { return projects() + "/ProjectList.xml"; }
    std::string bPath() const { return projects() + "/ProjectListB.xml"; }
    bool sameTree(const std::string& a, const std::string& b) {
        int status = -1;
        const std::string out = run("diff -r '" + a + "' '" + b + "' 2>&1", &status);
        EXPECT_EQ(out, "");
        return status == 0;
    }
    // Every path under the data root with its size and modification time.
    std::string snapshot() {
        return run("cd '" + tempRoot.data().string() + "' && find . -printf '%p %y %s %T@\\n' | sort");
    }
    static std::string dateOf(const std::string& path) {
        return run("date -r '" + path + "' +%Y%m%d | tr -d '\\n'");
    }
};

TEST_F(ProjectListTest, FreshSystemStartsEmptyWithAListFile) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.getInputSceneTab(), "input");
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "name(/boost_serialization/*[1])"), "ProjectDataListManager");
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/count)"), "0");
}

TEST_F(ProjectListTest, OlderFileMigratesAndRoundTrips) {
    writeFile(oldPath(), R"(<?xml version="1.0" encoding="utf-8"?>
<ProjectList>
  <DefaultProject path="DefaultProject" inputSceneTab="scene"/>
  <CurrentProject ID="2" path="CurrentProject"/>
  <project ID="2" name="Concert.j4pj" path="Concert" createDate="202411" lastdate="2024112" inputSceneTab="input"/>
  <project ID="5" name="&#x5348;&#x5f8c;.j4pj" path="&#x5348;&#x5f8c;" createDate="1" lastdate="2"/>
  <project ID="2" name="Duplicate.j4pj" path="Duplicate"/>
</ProjectList>
)");
    {
        ProjectDataListManager list;
        ASSERT_TRUE(list.initialize(wide(oldPath())));
        ASSERT_EQ(list.getCount(), 2);
        EXPECT_EQ(list.getDefaultProjectPath(), L"DefaultProject");
        EXPECT_EQ(list.getInputSceneTab(), "scene");
        EXPECT_EQ(list.getCurrentProjectID(), "2");
        EXPECT_EQ(list.getCurrentProjectPath(), L"CurrentProject");
        EXPECT_EQ(list.getProjectData(2)->getProjectName(), L"Concert.j4pj");
        EXPECT_EQ(list.getProjectData(2)->getLastDate(), L"2024112");
        EXPECT_EQ(list.getProjectData(5)->getProjectPath(), L"\u5348\u5f8c");
        EXPECT_EQ(list.getProjectData(5)->getInputSceneTab(), "");
    }
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "name(//ProjectDataListManager/*[4])"), "mProjectMap");
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/item[2]/second/mProjectPath)"), "\u5348\u5f8c");
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/item[1]/second/@version)"), "1");
    std::filesystem::remove(oldPath());
    ProjectDataListManager back;
    ASSERT_TRUE(back.initialize(wide(oldPath())));
    EXPECT_EQ(back.getCount(), 2);
    EXPECT_EQ(back.getProjectData(5)->getID(), 5);
    EXPECT_EQ(back.getInputSceneTab(), "scene");
}

TEST_F(ProjectListTest, VersionZeroRecordsGetIdsWhenTwoOrMore) {
    writeFile(
        oldPath(),
        "<r><project ID=\"4\" name=\"a.j4pj\" path=\"a\"/><project ID=\"9\" name=\"b.j4pj\" path=\"b\"/>"
        "<project ID=\"12\" name=\"c.j4pj\" path=\"c\"/></r>");
    {
        ProjectDataListManager seed;
        ASSERT_TRUE(seed.initialize(wide(oldPath())));
    }
    // Rewrite the records as version 0 (no id), the form of older B files.
    std::string b = readFile(bPath());
    const std::string::size_type v = b.find("version=\"1\"");
    ASSERT_NE(v, std::string::npos);
    b.replace(v, 11, "version=\"0\"");
    for (std::string::size_type p; (p = b.find("<mID>")) != std::string::npos;)
        b.erase(p, b.find("</mID>", p) + 6 - p);
    writeFile(bPath(), b);
    std::filesystem::remove(oldPath());

    LogCapture log;
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getProjectData(4)->getID(), 1);
    EXPECT_EQ(list.getProjectData(9)->getID(), 2);
    EXPECT_EQ(list.getProjectData(12)->getID(), 3);
    EXPECT_TRUE(log.contains("AutoCorrect mProjectMap Done 4"));
    // A new project must not take a key or an id already in use.
    EXPECT_EQ(list.getNewID(), 5);

    // One version-0 record keeps id 0.
    writeFile(oldPath(), "<r><project ID=\"4\" name=\"a.j4pj\" path=\"a\"/></r>");
    std::filesystem::remove(bPath());
    {
        ProjectDataListManager seed;
        ASSERT_TRUE(seed.initialize(wide(oldPath())));
    }
    b = readFile(bPath());
    b.replace(b.find("version=\"1\""), 11, "version=\"0\"");
    b.erase(b.find("<mID>"), b.find("</mID>") + 6 - b.find("<mID>"));
    writeFile(bPath(), b);
    ProjectDataListManager one;
    ASSERT_TRUE(one.initialize(wide(oldPath())));
    EXPECT_EQ(one.getProjectData(4)->getID(), 0);
}

TEST_F(ProjectListTest, NewIdIsTheLowestFree) {
    writeFile(
        oldPath(),
        "<r><project ID=\"1\" path=\"a\"/><project ID=\"2\" path=\"b\"/><project ID=\"4\" path=\"d\"/></r>");
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    EXPECT_EQ(list.getNewID(), 3);
    ASSERT_TRUE(list.saveProject(L"Evening", "scene"));
    EXPECT_EQ(list.getProjectByName(L"evening")->getID(), 3);
}

TEST_F(ProjectListTest, SaveNewProjectCopiesTheWorkingFolder) {
    ProjectDataListManager list;
    MiscProjData misc;
    misc.setAux(7);
    list.setPMiscProjData(&misc);
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_TRUE(list.saveProject(L"\u6f14\u594f\u4f1a", "scene"));
    const std::string saved = projects() + "/\u6f14\u594f\u4f1a";
    ASSERT_TRUE(fs::is_directory(saved));
    EXPECT_TRUE(exists(working() + "/MiscProjDataB.xml"));
    EXPECT_TRUE(sameTree(working(), saved));
    EXPECT_TRUE(xmllintAccepts(saved + "/MiscProjDataB.xml"));
    EXPECT_EQ(xp(saved + "/MiscProjDataB.xml", "string(//MiscProjData/miAux)"), "7");

    ProjectData* p = list.getProjectData(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getID(), 1);
    EXPECT_EQ(p->getProjectName(), L"\u6f14\u594f\u4f1a.j4pj");
    EXPECT_EQ(p->getProjectPath(), L"\u6f14\u594f\u4f1a");
    EXPECT_EQ(p->getInputSceneTab(), "scene");
    const std::string day = dateOf(saved);
    EXPECT_EQ(p->getCreateDate(), wide(day));
    EXPECT_EQ(p->getLastDate(), wide(day));
    ASSERT_TRUE(xmllintAccepts(bPath()));
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/item[1]/second/mLastDate)"), day);
    // No temporary folder is left beside the projects.
    EXPECT_EQ(run("ls -A '" + projects() + "' | grep '^\\.' | wc -l | tr -d ' \\n'"), "0");

    MiscProjData readBack;
    EXPECT_TRUE(readBack.loadBsxml(saved));
    EXPECT_EQ(readBack.getAux(), 7);
    EXPECT_EQ(readBack.getIsLoaded(), 1);
}

// A working folder whose project was never saved holds no record: it reads as the defaults and logs
// nothing; a record that is there but unreadable still fails with its line.
TEST_F(ProjectListTest, MiscDataNeverSavedReadsAsTheDefaultsWithoutALine) {
    fs::create_directories(working());
    MiscProjData misc;
    LogCapture log;
    EXPECT_FALSE(misc.loadBsxml(working()));
    EXPECT_EQ(misc.getIsLoaded(), 0);
    EXPECT_EQ(misc.getAux(), 0);
    EXPECT_EQ(log.size(), 0u) << (log.size() ? log.lines().front().text : std::string());
    std::ofstream(working() + "/MiscProjDataB.xml") << "not an archive";
    EXPECT_FALSE(misc.loadBsxml(working()));
    EXPECT_GT(log.size(), 0u);
}

TEST_F(ProjectListTest, SaveOverExistingProjectReplacesItWhole) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_TRUE(list.saveProject(L"Show", "input"));
    const int id = list.getProjectByName(L"Show")->getID();
    list.getProjectByName(L"Show")->setCreateDate(L"20200101");
    writeFile(projects() + "/Show/stale.txt", "only in the old copy");
    writeFile(working() + "/Scenes/new.txt", "new");

    ASSERT_TRUE(list.saveProject(L"SHOW", "scene"));
    EXPECT_FALSE(fs::exists(projects() + "/Show"));
    EXPECT_TRUE(sameTree(working(), projects() + "/SHOW"));
    ASSERT_EQ(list.getCount(), 1);
    ProjectData* p = list.getProjectData(id);
    EXPECT_EQ(p->getProjectPath(), L"SHOW");
    EXPECT_EQ(p->getProjectName(), L"SHOW.j4pj");
    EXPECT_EQ(p->getCreateDate(), L"20200101");
    EXPECT_EQ(p->getInputSceneTab(), "scene");
    EXPECT_EQ(run("ls -A '" + projects() + "' | grep '^\\.' | wc -l | tr -d ' \\n'"), "0");
}

TEST_F(ProjectListTest, FailedCopyKeepsThePreviousCopyAndTheList) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_TRUE(list.saveProject(L"Show", "input"));
    const std::string before = run("cd '" + projects() + "/Show' && find . -type f -exec md5sum {} + | sort");
    const std::string listBefore = readFile(bPath());
    // A folder link back into the working folder cannot be copied: the copy fails part-way.
    ASSERT_EQ(symlink(".", (working() + "/Scenes/loop").c_str()), 0);
    writeFile(working() + "/Scenes/new.txt", "new");

    EXPECT_FALSE(list.saveProject(L"Show", "scene"));
    EXPECT_EQ(run("cd '" + projects() + "/Show' && find . -type f -exec md5sum {} + | sort"), before);
    EXPECT_EQ(readFile(bPath()), listBefore);
    EXPECT_EQ(list.getProjectByName(L"Show")->getInputSceneTab(), "input");
    EXPECT_EQ(run("ls -A '" + projects() + "' | grep '^\\.' | wc -l | tr -d ' \\n'"), "0");

    // A new project whose copy fails leaves no folder and no entry.
    EXPECT_FALSE(list.saveProject(L"Other", "input"));
    EXPECT_FALSE(fs::exists(projects() + "/Other"));
    EXPECT_EQ(list.getCount(), 1);
}

TEST_F(ProjectListTest, UnsafeNamesAreRefusedWithoutTouchingTheDisk) {
    writeFile(oldPath(), "<r><DefaultProject path=\"Factory\"/><CurrentProject ID=\"1\" path=\"Editing\"/>"
                         "<project ID=\"1\" name=\"a.j4pj\" path=\"a\"/></r>");
    ProjectDataListManager list;
    MiscProjData misc;
    list.setPMiscProjData(&misc);
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    writeFile(projects() + "/Factory/keep.txt", "factory");
    writeFile(projects() + "/Editing/keep.txt", "editing");
    const std::string before = snapshot();
    for (const wchar_t* name : {L"..", L"a/../b", L"", L".", L"CurrentProject", L"Editing", L"Factory",
                                L"x/y", L"../Projects", L"a\nb"}) {
        EXPECT_FALSE(list.saveProject(name, "input")) << "name: " << utf8::ws2sOrReplace(name);
        EXPECT_EQ(snapshot(), before) << "name: " << utf8::ws2sOrReplace(name);
    }
    EXPECT_EQ(list.getCount(), 1);
}

// Names up to the file system's 255 bytes are saved like any other (the temporary folder's name
// does not carry the project's); 256 bytes are refused. Every project folder has the working
// folder's mode.
TEST_F(ProjectListTest, NamesUpToTheLongestFolderNameSaveWithTheWorkingFolderMode) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_EQ(chmod(working().c_str(), 0755), 0);
    struct Case {
        size_t bytes;
        bool saved;
    };
    for (const Case& c :
         {Case{240, true}, Case{241, true}, Case{254, true}, Case{255, true}, Case{256, false}}) {
        const std::string name(c.bytes, 'n');
        EXPECT_EQ(c.saved, list.saveProject(wide(name), "input")) << c.bytes;
        const std::string folder = projects() + "/" + name;
        EXPECT_EQ(c.saved, c.saved && fs::is_directory(folder)) << c.bytes;
        if (c.saved) {
            struct stat st;
            ASSERT_EQ(stat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0755u) << c.bytes;
            ASSERT_NE(list.getProjectByName(wide(name)), nullptr) << c.bytes;
        }
    }
    EXPECT_EQ(list.getCount(), 4);
    EXPECT_EQ(run("ls -A '" + projects() + "' | grep '^\\.' | wc -l | tr -d ' \\n'"), "0");
}

TEST_F(ProjectListTest, DeleteRemovesEntryThenFolder) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_TRUE(list.saveProject(L"One", "input"));
    ASSERT_TRUE(list.saveProject(L"Two", "input"));
    const int one = list.getProjectByName(L"One")->getID();
    EXPECT_FALSE(list.deleteProject(77));
    ASSERT_TRUE(list.deleteProject(one));
    EXPECT_FALSE(fs::exists(projects() + "/One"));
    EXPECT_TRUE(sameTree(working(), projects() + "/Two"));
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/count)"), "1");
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/item/second/mProjectPath)"), "Two");
}

TEST_F(ProjectListTest, DeleteNeverRemovesFoldersOutsideTheProject) {
    writeFile(oldPath(), "<r><CurrentProject path=\"CurrentProject\"/>"
                         "<project ID=\"1\" path=\"..\"/><project ID=\"2\" path=\"CurrentProject\"/>"
                         "<project ID=\"3\" path=\"\"/><project ID=\"4\" path=\"a/../..\"/></r>");
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    const std::string before =
        run("cd '" + tempRoot.data().string() +
            "' && find . -path ./defaultuser/resources/Projects/ProjectListB.xml -prune -o -print | sort");
    for (int id : {1, 2, 3, 4})
        EXPECT_FALSE(list.deleteProject(id)) << id;
    EXPECT_EQ(
        run("cd '" + tempRoot.data().string() +
            "' && find . -path ./defaultuser/resources/Projects/ProjectListB.xml -prune -o -print | sort"),
        before);
    // The bogus entries are gone from the list all the same.
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(xp(bPath(), "string(//mProjectMap/count)"), "0");
}

TEST_F(ProjectListTest, DatesRenameAndLookups) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    const std::string folder = tempRoot.data().string() + "/dated";
    fs::create_directories(folder);
    ASSERT_EQ(run("touch -d '2024-01-05 10:11:12' '" + folder + "'; echo -n ok"), "ok");
    EXPECT_EQ(list.getCurrentDate(wide(folder)), L"20240105");
    EXPECT_EQ(list.getCurrentDate(wide(folder + "/missing")), L"00000000");

    EXPECT_EQ(list.getYear(99), 0);
    ASSERT_TRUE(list.saveProject(L"Dated", "input"));
    const int id = list.getProjectByName(L"DATED")->getID();
    ASSERT_EQ(run("touch -d '2023-11-02 21:22:23' '" + projects() + "/Dated'; echo -n ok"), "ok");
    EXPECT_EQ(list.getYear(id), 2023);
    EXPECT_EQ(list.getMonth(id), 11);
    EXPECT_EQ(list.getDay(id), 2);
    EXPECT_EQ(list.getHour(id), 21);
    EXPECT_EQ(list.getMinute(id), 22);
    EXPECT_EQ(list.getSecond(id), 23);
    EXPECT_EQ(list.getYear(99), 2023); // previous query's values

    list.reName(id, L"Renamed");
    EXPECT_EQ(list.getProjectData(id)->getProjectName(), L"Renamed");
    EXPECT_EQ(list.getProjectData(id)->getProjectPath(), L"Dated");
    list.reName(99, L"x");
    EXPECT_EQ(list.getCount(), 1);
    EXPECT_EQ(list.getProjectByName(L"Dated"), nullptr);
    EXPECT_EQ(list.getProjectByName(L"Renamed"), nullptr); // names are matched with ".j4pj" added
}

TEST_F(ProjectListTest, SavingIntoARenamedProjectsFolderUpdatesThatProject) {
    ProjectDataListManager list;
    ASSERT_TRUE(list.initialize(wide(oldPath())));
    ASSERT_TRUE(list.saveProject(L"Show", "input"));
    const int id = list.getProjectByName(L"Show")->getID();
    list.reName(id, L"Concert");
    writeFile(working() + "/Scenes/new.txt", "new");
    ASSERT_TRUE(list.saveProject(L"Show", "scene"));
    ASSERT_EQ(list.getCount(), 1);
    EXPECT_EQ(list.getProjectData(id)->getProjectPath(), L"Show");
    EXPECT_EQ(list.getProjectData(id)->getInputSceneTab(), "scene");
    EXPECT_TRUE(sameTree(working(), projects() + "/Show"));
}
