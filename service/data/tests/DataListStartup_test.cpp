// The registry's start-up on fixture data roots: the default files from the factory data, the loads,
// the one restore per run (from the backup or the factory data) and the backup at shut-down.
#include "ProjectAux.h"
#include "ProjectFixtureFiles.h"
#include "RegistryRoot.h"
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

namespace fs = std::filesystem;

namespace {

const char* const kSetTrees[] = {"data", "resources", "tmp"};

std::string failedFolder(const std::string& tmp) {
    std::error_code ec;
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("failed-", 0) == 0)
            return it->path().string();
    return std::string();
}

// Every B file below dir, each checked by xmllint.
std::vector<std::string> rejectedBFiles(const std::string& dir, size_t& count) {
    std::vector<std::string> bad;
    count = 0;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string p = e.path().string();
        if (e.is_regular_file() && p.size() > 5 && p.compare(p.size() - 5, 5, "B.xml") == 0) {
            ++count;
            if (!datatest::xmllintAccepts(p))
                bad.push_back(p);
        }
    }
    return bad;
}

} // namespace

class Startup : public RegistryRoot {
protected:
    void SetUp() override {
        RegistryRoot::SetUp();
        stageFactory();
    }
    bool defaultFiles() { return registry()->initializeDefaultFile(tempRoot.prefix().string(), dataRoot()); }
    // A user folder as a first start left it, then shut down.
    void firstStart() {
        ASSERT_TRUE(registry()->initialize());
        shutDown();
    }
    void breakVersionFile() {
        datatest::writeFile(resources() + "/SystemSetting/Version.xml", "<root><Version");
    }
};

TEST_F(Startup, EmptyRootGetsTheThreeTreesAndNothingMore) {
    ASSERT_TRUE(defaultFiles());
    for (const char* t : kSetTrees)
        EXPECT_EQ("", diffR(factory() + "/" + t, user() + "/" + t)) << t;
    EXPECT_EQ(datatest::readFile(factory() + "/PathInfo.xml"), datatest::readFile(user() + "/PathInfo.xml"));
    EXPECT_EQ(fs::last_write_time(factory() + "/PathInfo.xml"),
              fs::last_write_time(user() + "/PathInfo.xml"));
    Snapshot all = snapshot(user());
    for (auto it = all.begin(); it != all.end();)
        it = it->first.rfind("PathInfo.xml", 0) == 0 || it->first.rfind("data", 0) == 0 ||
                     it->first.rfind("resources", 0) == 0 || it->first.rfind("tmp", 0) == 0
                 ? all.erase(it)
                 : std::next(it);
    EXPECT_TRUE(all.empty()) << all.begin()->first;
}

// The services and panels start beside the back-end and read their files as soon as the folder map
// resolves their folders: on a fresh root the map comes after the trees it names are filled (the last
// of them is tmp), as the user folder's own events tell in their order.
TEST_F(Startup, TheFolderMapOfAFreshRootComesOnceItsTreesAreFilled) {
    fs::create_directories(user());
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(inotify_add_watch(fd, user().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    ASSERT_TRUE(defaultFiles());
    std::vector<std::string> made;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
        for (char* at = buf; at < buf + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            if (e->len > 0)
                made.push_back(e->name);
            at += sizeof(inotify_event) + e->len;
        }
    close(fd);
    const auto first = [&](const std::string& name) {
        return std::find(made.begin(), made.end(), name) - made.begin();
    };
    std::string order;
    for (const std::string& m : made)
        order += m + " ";
    ASSERT_LT(first("tmp"), static_cast<long>(made.size())) << order;
    ASSERT_LT(first("PathInfo.xml"), static_cast<long>(made.size())) << order;
    EXPECT_GT(first("PathInfo.xml"), first("data")) << order;
    EXPECT_GT(first("PathInfo.xml"), first("tmp")) << order;
    EXPECT_TRUE(fs::exists(resources() + "/SystemSetting/StreamControlCenterSetting.xml"));
}

// A panel started beside the service makes the folders of the map it is asked for once the map is
// there: a resources folder holding such folders alone is filled from the factory data all the same,
// and the first start restores nothing.
TEST_F(Startup, ResourcesOfFoldersAloneGetTheFactoryTrees) {
    ASSERT_TRUE(defaultFiles());
    fs::remove_all(resources());
    fs::create_directories(project() + "/ProjectResource/EffectPatterns");
    fs::create_directories(resources() + "/Templates");
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(
        datatest::readFile(factory() + "/resources/Projects/CurrentProject/ProjectResource/AuxList.xml"),
        datatest::readFile(project() + "/ProjectResource/AuxList.xml"));
    EXPECT_EQ("", failedFolder(user() + "/tmp"));
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_NONE, LastError::getInstance()->getLastError());
}

TEST_F(Startup, FirstStartLoadsEverythingAndARestartReadsWhatItWrote) {
    ASSERT_TRUE(registry()->initialize());
    DataListStartReport report = getDataListStartReport();
    ASSERT_EQ(1u, report.passes.size());
    EXPECT_EQ(DataListStartPass::Loaded, report.passes[0].currentStatus);
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_NONE, LastError::getInstance()->getLastError());
    ASSERT_NE(nullptr, registry()->getProjectInputSerializerInstance());
    EXPECT_EQ(SystemSetupDef::SYSTEM_ENGLISH, registry()->getSystemSetupInstance()->getSystemLanguage());
    registry()->getSystemSetupInstance()->setHostName(L"studio-b");
    ASSERT_TRUE(registry()->getSystemSetupInstance()->save());
    size_t count = 0;
    EXPECT_EQ(std::vector<std::string>{}, rejectedBFiles(user(), count));
    EXPECT_GE(count, 20u);
    // A second initialize of the same run touches nothing.
    const Snapshot afterFirst = snapshot(user());
    EXPECT_TRUE(registry()->initialize());
    EXPECT_TRUE(afterFirst == snapshot(user()));
    shutDown();

    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(L"studio-b", registry()->getSystemSetupInstance()->getHostName());
    EXPECT_EQ(1u, getDataListStartReport().passes.size()) << "no restore";
    EXPECT_EQ(std::vector<std::string>{}, rejectedBFiles(user(), count));
}

// The folder map is only ever the factory's copy: one that does not read, or names another folder for
// a key, is damage and the factory map takes its place (the damaged one kept aside whole, one line
// naming it); one without a key of the factory map is an older release's and is replaced too; one with
// keys more, or another layout of the same folders, is kept. Its size decides nothing, and the
// templates the operator keeps (a file of his own, a preset he changed) stay whatever happens to it.
TEST_F(Startup, FolderMapIsReplacedOnlyWhenItIsDamagedOrOldAndTheTemplatesStay) {
    const std::string factoryMap = datatest::readFile(factory() + "/PathInfo.xml");
    auto without = [&](const std::string& key) {
        const size_t at = factoryMap.find("<" + key + " ");
        return std::string(factoryMap).erase(at, factoryMap.find('\n', at) + 1 - at);
    };
    auto replacing = [&](const std::string& what, const std::string& with) {
        return std::string(factoryMap).replace(factoryMap.find(what), what.size(), with);
    };
    enum Outcome { Kept, Replaced, KeptAside };
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
        Outcome outcome;
        const char* line;
    };
    auto text = [](std::string t) { return [t](const std::string& path) { datatest::writeFile(path, t); }; };
    const std::vector<Case> cases = {
        {"the factory copy", text(factoryMap), Kept, nullptr},
        {"shorter, by its comment",
         text(replacing(
             factoryMap.substr(factoryMap.find("<!--"), factoryMap.find("-->") + 3 - factoryMap.find("<!--")),
             "")),
         Kept, nullptr},
        {"a key more", text(replacing("</PathInfo>", "  <Later path=\"data/Later\"/>\n</PathInfo>")), Kept,
         "PathInfo is newer than src."},
        {"a key less", text(without("StreamKey")), Replaced, "PathInfo is old."},
        {"empty", text(""), KeptAside, "could not be read"},
        {"cut", text(factoryMap.substr(0, factoryMap.size() / 2)), KeptAside, "could not be read"},
        {"bytes", text(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), KeptAside, "could not be read"},
        {"a folder named otherwise", text(replacing("resources/Projects\"", "resources/Prnjects\"")),
         KeptAside, "names another folder for Projects than the factory map"},
        {"a folder outside", text(replacing("\"data/Logos\"", "\"../../etc\"")), KeptAside,
         "could not be read"},
        {"a folder", [](const std::string& path) { fs::create_directories(path); }, KeptAside,
         "could not be read (it is a folder)"},
        {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
         KeptAside, "could not be read (it is not a regular file)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(user());
        fs::create_directories(user());
        fs::copy(factory() + "/resources", resources(), fs::copy_options::recursive);
        const std::string map = user() + "/PathInfo.xml";
        c.make(map);
        const fs::file_type madeType = fs::symlink_status(map).type();
        const std::string made = madeType == fs::file_type::regular ? datatest::readFile(map) : std::string();
        const std::string mine = resources() + "/Templates/templates_en/Mine.xml";
        datatest::writeFile(mine, "<manifest/>");
        const std::string last = resources() + "/Templates/templates_en/TitlerLastPathSetting.xml";
        datatest::writeFile(last, "<root/>");
        datatest::writeFile(resources() + "/Templates/templates_en/Caption.xml", "<manifest changed=\"1\"/>");
        LogCapture log;
        ASSERT_TRUE(defaultFiles());
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(user()))
            if (e.path().filename().string().rfind("PathInfo.xml.failed-", 0) == 0)
                aside.push_back(e.path());
        if (c.outcome == Kept) {
            EXPECT_EQ(made, datatest::readFile(map));
        } else {
            EXPECT_EQ(factoryMap, datatest::readFile(map));
        }
        ASSERT_EQ(c.outcome == KeptAside ? 1u : 0u, aside.size());
        if (c.outcome == KeptAside) {
            EXPECT_EQ(madeType, fs::symlink_status(aside[0]).type());
            if (madeType == fs::file_type::regular) {
                EXPECT_EQ(made, datatest::readFile(aside[0].string()));
            }
            EXPECT_TRUE(log.contains(map + " " + c.line));
            EXPECT_TRUE(log.contains("the damaged one is kept as " + aside[0].filename().string()));
        } else if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
        EXPECT_TRUE(datatest::exists(mine));
        EXPECT_TRUE(datatest::exists(last));
        EXPECT_EQ("<manifest changed=\"1\"/>",
                  datatest::readFile(resources() + "/Templates/templates_en/Caption.xml"));
        EXPECT_FALSE(log.contains("delete Titler Temlates"));
        if (HasFailure())
            return;
    }
}

TEST_F(Startup, MissingFilesAreFilledOnlyWhereTheirFolderExistsOrUnderTemplates) {
    fs::create_directories(user());
    fs::copy(factory() + "/resources", resources(), fs::copy_options::recursive);
    fs::copy_file(factory() + "/PathInfo.xml", user() + "/PathInfo.xml");
    fs::remove_all(resources() + "/SystemSetting");
    fs::remove_all(resources() + "/Templates/templates_chs");
    fs::remove(project() + "/ProjectResource/Trans.xml");
    const std::string changed = project() + "/ProjectResource/AuxList.xml";
    datatest::writeFile(changed, "<root><aux ID=\"101\" name=\"MINE\" type=\"PGM\"/></root>");
    ASSERT_TRUE(defaultFiles());
    EXPECT_FALSE(fs::exists(resources() + "/SystemSetting")) << "no folder is made outside the templates";
    EXPECT_EQ("", diffR(factory() + "/resources/Templates", resources() + "/Templates"));
    EXPECT_TRUE(datatest::exists(project() + "/ProjectResource/Trans.xml"));
    EXPECT_EQ("<root><aux ID=\"101\" name=\"MINE\" type=\"PGM\"/></root>", datatest::readFile(changed));
}

// Every saved project gets the factory project's files it lacks, in each of its folders that is there;
// a folder it does not have is not made, and a file it has (its own) stays as it is.
TEST_F(Startup, SavedProjectsGetTheFactoryProjectFilesTheyLackWhereTheirFoldersAre) {
    struct Case {
        const char* project;
        std::vector<std::string> removed;       // files of the factory project taken out of the copy
        std::vector<std::string> removedFolder; // folders taken out whole
    };
    const Case cases[] = {
        {"Whole", {}, {}},
        {"OneOfEachFolder",
         {"/Scenes/SceneList.xml", "/CameraSnapShot/CameraSsList.xml", "/ProjectResource/Trans.xml",
          "/ProjectResource/pinp_a.png", "/ProjectResource/Trans/Trans_3.png"},
         {}},
        {"NoTransFolder",
         {"/ProjectResource/pinp_b.png", "/ProjectResource/Trans.xml"},
         {"/ProjectResource/Trans"}},
    };
    ASSERT_TRUE(defaultFiles());
    const std::string factoryProject = factory() + "/resources/Projects/CurrentProject";
    std::string list = "<r>";
    int id = 3;
    for (const Case& c : cases) {
        const std::string folder = resources() + "/Projects/" + c.project;
        fs::copy(factoryProject, folder, fs::copy_options::recursive);
        for (const std::string& f : c.removed)
            ASSERT_TRUE(fs::remove(folder + f)) << f;
        for (const std::string& f : c.removedFolder)
            ASSERT_GT(fs::remove_all(folder + f), 0u) << f;
        list += "<project ID=\"" + std::to_string(id++) + "\" path=\"" + c.project + "\"/>";
    }
    datatest::writeFile(resources() + "/Projects/ProjectList.xml", list + "</r>");
    // The operator's own version of a file the factory project has too.
    const std::string mine = resources() + "/Projects/OneOfEachFolder/ProjectResource/AuxList.xml";
    datatest::writeFile(mine, "<root><aux ID=\"101\" name=\"MINE\" type=\"PGM\"/></root>");
    ASSERT_TRUE(registry()->initialize());
    registry()->awaitOtherProjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        const std::string folder = resources() + "/Projects/" + c.project;
        for (const std::string& f : c.removedFolder)
            EXPECT_FALSE(fs::exists(folder + f)) << "a folder was made: " << f;
        for (const std::string& f : c.removed)
            EXPECT_EQ("", diffR(factoryProject + f, folder + f)) << f;
    }
    // What the loads wrote beside the files (their B files) aside, the whole copy is the factory's again.
    EXPECT_EQ("", diffRMissingOrChanged(factoryProject, resources() + "/Projects/Whole"));
    EXPECT_EQ("<root><aux ID=\"101\" name=\"MINE\" type=\"PGM\"/></root>", datatest::readFile(mine));
}

TEST_F(Startup, BrokenProjectListRestoresTheFactoryDataAndKeepsTheOldFolder) {
    ASSERT_TRUE(defaultFiles());
    datatest::writeFile(resources() + "/Projects/ProjectList.xml", "<root><project ID=");
    const std::string before = tempRoot.root().string() + "/before";
    fs::copy(resources(), before, fs::copy_options::recursive);

    LogCapture log;
    ASSERT_TRUE(registry()->initialize());
    // Said which file it was and what stands in its place now.
    EXPECT_TRUE(log.contains(resources() +
                             "/Projects/ProjectList.xml could not be read: the stored data were "
                             "restored from the factory data"));
    const DataListStartReport report = getDataListStartReport();
    ASSERT_EQ(2u, report.passes.size());
    EXPECT_EQ(DataListStartPass::Failed, report.passes[0].currentProject);
    EXPECT_EQ(DataListStartPass::NotRun, report.passes[0].otherProjects);
    EXPECT_EQ(DataListStartPass::Loaded, report.passes[1].currentStatus);
    EXPECT_EQ(factory() + "/resources", report.restoreSource);
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP, LastError::getInstance()->getLastError());
    const std::string aside = failedFolder(user() + "/tmp");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside, report.movedAside);
    // Kept whole: the failed pass only added the B files of the lists it could read.
    EXPECT_EQ("", diffRMissingOrChanged(before, aside));
    EXPECT_TRUE(datatest::exists(aside + "/Projects/CurrentProject/ProjectResource/InputListB.xml"));
    EXPECT_TRUE(registry()->initialize());
}

// The saved projects are read after the start: one that cannot be read is told and left out, and the
// other stored data stay as they are (no restore of the whole resources folder over the current
// project for a project nobody has open).
TEST_F(Startup, OneBrokenSavedProjectIsToldAndLeftOut) {
    firstStart();
    ASSERT_TRUE(fs::exists(backup() + "/.complete"));
    writeProjectFiles(resources() + "/Projects/Saved", "saved");
    writeProjectFiles(resources() + "/Projects/Good", "good");
    const std::string broken = resources() + "/Projects/Saved/ProjectResource/AuxList.xml";
    datatest::writeFile(broken, "<root><aux ID=");
    fs::remove(resources() + "/Projects/ProjectListB.xml");
    datatest::writeFile(resources() + "/Projects/ProjectList.xml",
                        "<r><project ID=\"4\" path=\"Saved\"/><project ID=\"6\" path=\"Good\"/></r>");
    LogCapture log;
    ASSERT_TRUE(registry()->initialize());
    const DataListStartReport report = getDataListStartReport();
    ASSERT_EQ(1u, report.passes.size());
    EXPECT_EQ(DataListStartPass::Failed, report.passes[0].otherProjects);
    EXPECT_EQ(DataListStartPass::Loaded, report.passes[0].currentStatus);
    EXPECT_EQ("", report.restoreSource);
    EXPECT_TRUE(log.contains("project 4 (" + resources() + "/Projects/Saved) could not be loaded"));
    EXPECT_EQ(1u, registry()->getOtherProjectAuxList()->size());
    EXPECT_EQ(1u, registry()->getOtherProjectAuxList()->count(6));
    EXPECT_EQ("<root><aux ID=", datatest::readFile(broken)) << "the broken file is left for a person to see";
}

TEST_F(Startup, BrokenFileWithAUsableBackup) {
    firstStart();
    const Snapshot saved = snapshot(backup());
    breakVersionFile();
    const std::string before = tempRoot.root().string() + "/before";
    fs::copy(resources(), before, fs::copy_options::recursive);

    LogCapture log;
    ASSERT_TRUE(registry()->initialize());
    EXPECT_TRUE(log.contains(resources() +
                             "/SystemSetting/Version.xml could not be read: the stored data were "
                             "restored from the backup of the last power-off"));
    EXPECT_EQ(backup(), getDataListStartReport().restoreSource);
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP, LastError::getInstance()->getLastError());
    EXPECT_EQ("", diffR(before, failedFolder(user() + "/tmp")));
    EXPECT_TRUE(saved == snapshot(backup())) << "the restore leaves the backup as it was";
    EXPECT_EQ("1.0.0", xp(resources() + "/SystemSetting/Version.xml", "string(/root/Version/@version)"));
    EXPECT_FALSE(fs::exists(resources() + "/.complete"));
}

TEST_F(Startup, BackupWithoutItsMarkerIsNotUsed) {
    firstStart();
    fs::remove(backup() + "/.complete");
    breakVersionFile();
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(factory() + "/resources", getDataListStartReport().restoreSource);
}

TEST_F(Startup, SecondFailureAfterTheRestoreStillStarts) {
    // The factory set itself cannot be read: the restore cannot help, but the start-up goes on.
    datatest::writeFile(factory() + "/resources/SystemSetting/Version.xml", "<root><Version");
    ASSERT_TRUE(registry()->initialize());
    const DataListStartReport report = getDataListStartReport();
    ASSERT_EQ(2u, report.passes.size());
    EXPECT_EQ(DataListStartPass::Failed, report.passes[1].systemSettings);
    EXPECT_TRUE(registry()->initialize());
}

TEST_F(Startup, OnlyThreeMovedAsideFoldersAreKept) {
    for (const char* stamp : {"20200101T000000", "20210101T000000", "20220101T000000", "20230101T000000"})
        fs::create_directories(user() + "/tmp/failed-" + stamp);
    ASSERT_TRUE(defaultFiles());
    breakVersionFile();
    ASSERT_TRUE(registry()->initialize());
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(user() + "/tmp"))
        if (e.path().filename().string().rfind("failed-", 0) == 0)
            kept.push_back(e.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(3u, kept.size());
    EXPECT_EQ("failed-20220101T000000", kept[0]);
    EXPECT_EQ("failed-20230101T000000", kept[1]);
}

TEST_F(Startup, CardOfTheCNEditionChoosesTheCNSet) {
    cardSaysCN();
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ("2", xp(project() + "/ProjectResource/SystemSetupB.xml",
                      "string(/boost_serialization/SystemSetup/mSystemLanguage)"));
    EXPECT_EQ(SystemSetupDef::SYSTEM_CHINESE, registry()->getSystemSetupInstance()->getSystemLanguage());
    EXPECT_EQ("", diffR(factory("CN") + "/resources/Templates", resources() + "/Templates"));
}

// The saved projects are no part of the first screen: the start-up returns while their lists are still
// being read, and whoever asks for them waits until they are in.
TEST_F(Startup, SavedProjectsAreReadAfterTheStartAndWaitedFor) {
    ASSERT_TRUE(defaultFiles());
    for (const char* p : {"Alpha", "Beta"})
        writeProjectFiles(resources() + "/Projects/" + p, p);
    datatest::writeFile(resources() + "/Projects/ProjectList.xml",
                        "<r><project ID=\"3\" path=\"Alpha\"/><project ID=\"5\" path=\"Beta\"/></r>");
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> heldTooLong{false};
    DataListManager::setOtherProjectLoadHookForTest([opened, &heldTooLong] {
        heldTooLong = opened.wait_for(std::chrono::seconds(30)) != std::future_status::ready;
    });
    const bool started = registry()->initialize();
    gate.set_value();
    std::future<size_t> lists =
        std::async(std::launch::async, [] { return registry()->getOtherProjectAuxList()->size(); });
    EXPECT_TRUE(started);
    EXPECT_EQ(2u, lists.get());
    EXPECT_FALSE(heldTooLong) << "the start waited for the saved projects' lists";
    DataListManager::setOtherProjectLoadHookForTest(nullptr);
    EXPECT_EQ(DataListStartPass::Loaded, getDataListStartReport().passes.at(0).otherProjects);
}

TEST_F(Startup, OtherProjectMapsByProjectId) {
    ASSERT_TRUE(defaultFiles());
    for (const char* p : {"Alpha", "Beta", "Gamma"})
        writeProjectFiles(resources() + "/Projects/" + p, p);
    datatest::writeFile(resources() + "/Projects/ProjectList.xml",
                        "<r><project ID=\"3\" path=\"Alpha\"/><project ID=\"5\" path=\"Beta\"/>"
                        "<project ID=\"9\" path=\"Gamma\"/></r>");
    ASSERT_TRUE(registry()->initialize());
    ASSERT_EQ(1u, getDataListStartReport().passes.size());
    DataListManager* r = registry();
    const size_t sizes[] = {
        r->getOtherProjectTitle1List()->size(),     r->getOtherProjectTitle2List()->size(),
        r->getOtherProjectAuxList()->size(),        r->getOtherProjectInputList()->size(),
        r->getOtherProjectLogo1List()->size(),      r->getOtherProjectLogo2List()->size(),
        r->getOtherProjectSceneList()->size(),      r->getOtherProjectMediaPlayerList()->size(),
        r->getOtherProjectSystemSetupInfo()->size()};
    for (size_t s : sizes)
        EXPECT_EQ(3u, s);
    EXPECT_EQ(L"Beta", r->getOtherProjectAuxList()->at(5)->getAux(101)->getName());
    EXPECT_EQ(L"Gamma", r->getOtherProjectSystemSetupInfo()->at(9)->getHostName());
    // The project template fill gave each saved project the factory files it lacked.
    EXPECT_TRUE(datatest::exists(resources() + "/Projects/Alpha/ProjectResource/StreamingSetting.xml"));

    datatest::writeFile(resources() + "/Projects/ProjectList.xml", "<r/>");
    fs::remove(resources() + "/Projects/ProjectListB.xml");
    ASSERT_TRUE(r->initializeProject(false));
    ASSERT_TRUE(r->initializeOtherProject());
    EXPECT_TRUE(r->getOtherProjectAuxList()->empty());
    EXPECT_TRUE(r->getOtherProjectTitleList(KeyDefine::TITLE2)->empty());
}

// ---------------------------------------------------------------------------------------------
// Failures of the restore itself

TEST_F(RegistryRoot, NoRestoreSourceIsAStartFailureThatStays) {
    // No factory set is installed and the user folder is empty.
    EXPECT_FALSE(registry()->initialize());
    EXPECT_FALSE(registry()->initialize()) << "later calls report the stored failure";
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_NONE, LastError::getInstance()->getLastError());
    shutDown();
    EXPECT_FALSE(fs::exists(backup())) << "a failed start never replaces the backup";
}

TEST_F(RegistryRoot, NoDataRootLoadsAgainWithoutCopying) {
    stageFactory();
    j4sys_exit(); // the roots are no longer known
    const Snapshot before = snapshot(tempRoot.root().string());
    EXPECT_TRUE(registry()->initialize());
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP, LastError::getInstance()->getLastError());
    EXPECT_EQ(2u, getDataListStartReport().passes.size());
    EXPECT_TRUE(before == snapshot(tempRoot.root().string()));
    j4sys_init();
}

// ---------------------------------------------------------------------------------------------
// Backup at shut-down

TEST_F(Startup, ShutDownReplacesTheBackupWithACompleteCopy) {
    firstStart();
    ASSERT_TRUE(registry()->initialize());
    datatest::writeFile(resources() + "/Titler/Titler.xml", "<root/>");
    shutDown();
    EXPECT_TRUE(datatest::exists(backup() + "/.complete"));
    fs::remove(backup() + "/.complete");
    EXPECT_EQ("", diffR(resources(), backup()));
    EXPECT_FALSE(fs::exists(backup() + ".new"));
}

// What writes cut short leave (the atomic writer's temporaries, a half-built project copy) is left out
// of the backup, and the next start removes it before anything is loaded.
TEST_F(Startup, WritesCutShortLeaveNothingInTheBackupOrAfterTheNextStart) {
    firstStart();
    ASSERT_TRUE(registry()->initialize());
    const std::vector<std::string> left = {project() + "/ProjectResource/.SystemSetupB.xml.Fum2cM",
                                           project() + "/ProjectResource/.SceneListB.xml.inHIBW",
                                           resources() +
                                               "/Projects/.saving.Qx3vB1/ProjectResource/SceneListB.xml"};
    for (const std::string& f : left)
        datatest::writeFile(f, "cut short");
    shutDown();
    ASSERT_TRUE(datatest::exists(backup() + "/.complete"));
    for (const char* f :
         {"/Projects/CurrentProject/ProjectResource/.SystemSetupB.xml.Fum2cM",
          "/Projects/CurrentProject/ProjectResource/.SceneListB.xml.inHIBW", "/Projects/.saving.Qx3vB1"})
        EXPECT_FALSE(fs::exists(backup() + f)) << f;
    EXPECT_TRUE(fs::exists(backup() + "/Projects/CurrentProject/ProjectResource/SystemSetupB.xml"));

    ASSERT_TRUE(registry()->initialize());
    for (const std::string& f : left)
        EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(resources() + "/Projects/.saving.Qx3vB1"));
    EXPECT_TRUE(fs::exists(project() + "/ProjectResource/SystemSetupB.xml"));
}

// A torn NEXT scene whose older current-status file stands in for it: the start goes on with the older
// scene, says so and tells the panels; the torn file is kept aside whole.
TEST_F(Startup, TornNextSceneReplacedByTheOlderOneIsTold) {
    firstStart();
    const std::string next = resources() + "/CurrentStatus/NextB.xml";
    datatest::writeFile(next, std::string(7886, '\0'));
    LogCapture log;
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(DataListStartPass::Loaded, getDataListStartReport().passes[0].currentStatus);
    EXPECT_TRUE(log.contains(next + " could not be read: the older CurrentStatus.xml was used in its place"));
    EXPECT_EQ(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP, LastError::getInstance()->getLastError());
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(resources() + "/CurrentStatus"))
        aside += e.path().filename().string().rfind("NextB.xml.failed-", 0) == 0;
    EXPECT_EQ(aside, 1u);
}

// NEXT read from its B file at a later start: a save writes both files and says so, and the older
// file's "NEXT" node follows (it stands in when the B file cannot be read).
TEST_F(Startup, NextReadFromItsBFileSavesBothItsFiles) {
    firstStart();
    ASSERT_TRUE(registry()->initialize());
    ASSERT_NE(registry()->getNextSceneInstance(), nullptr);
    registry()->getNextSceneInstance()->save(true);
    shutDown();
    ASSERT_TRUE(fs::exists(resources() + "/CurrentStatus/NextB.xml"));
    ASSERT_TRUE(registry()->initialize());
    INextSceneManager* next = registry()->getNextSceneInstance();
    next->setSelectedInputID(1005);
    EXPECT_TRUE(next->save(true));
    EXPECT_NE(datatest::readFile(resources() + "/CurrentStatus/CurrentStatus.xml").find("id=\"1005\""),
              std::string::npos);
}

// The older file cut short beside a good B file: NEXT's saves keep the scene in the B file and are done,
// the older file is left as it is, and it is said once, naming it.
TEST_F(Startup, AnOlderFileCutShortIsSaidOnceAndLeftAsItIs) {
    firstStart();
    ASSERT_TRUE(registry()->initialize());
    ASSERT_TRUE(registry()->getNextSceneInstance()->save(true));
    shutDown();
    const std::string older = resources() + "/CurrentStatus/CurrentStatus.xml";
    const std::string whole = datatest::readFile(older);
    ASSERT_GT(whole.size(), 100u);
    const std::string cut = whole.substr(0, whole.size() / 2);
    datatest::writeFile(older, cut);
    LogCapture log;
    ASSERT_TRUE(registry()->initialize());
    INextSceneManager* next = registry()->getNextSceneInstance();
    for (int id : {1005, 1003}) {
        next->setSelectedInputID(id);
        EXPECT_TRUE(next->save(true)) << id;
    }
    EXPECT_EQ(datatest::readFile(older), cut);
    int said = 0;
    for (const auto& l : log.lines())
        said += l.text.find(older + " cannot be read") != std::string::npos;
    EXPECT_EQ(said, 1);
    shutDown();
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(registry()->getNextSceneInstance()->getSelectedInputID(), 1003);
}

TEST_F(Startup, SecretFilesKeepTheirModeInBackupAndRestore) {
    firstStart();
    const char* secrets[] = {"/Projects/CurrentProject/ProjectResource/StreamingSettingB.xml",
                             "/Projects/CurrentProject/ProjectResource/SystemSetupB.xml",
                             "/CurrentStatus/CurrentStatusB.xml"};
    for (const char* f : secrets) {
        EXPECT_EQ(0600u, modeOf(resources() + f)) << f;
        EXPECT_EQ(0600u, modeOf(backup() + f)) << f;
    }
    breakVersionFile();
    ASSERT_TRUE(registry()->initialize());
    ASSERT_EQ(backup(), getDataListStartReport().restoreSource);
    for (const char* f : secrets)
        EXPECT_EQ(0600u, modeOf(resources() + f)) << f;
}

class InterruptedBackup : public Startup, public ::testing::WithParamInterface<long> {};

TEST_P(InterruptedBackup, IsNeverUsedByTheNextStart) {
    ASSERT_TRUE(registry()->initialize());
    CommonFunction::setCopyFaultAfter(GetParam());
    shutDown();
    CommonFunction::setCopyFaultAfter(-1);
    EXPECT_FALSE(fs::exists(backup())) << "no backup is made of a cut copy";
    EXPECT_FALSE(fs::exists(backup() + ".new"));
    breakVersionFile();
    ASSERT_TRUE(registry()->initialize());
    EXPECT_EQ(factory() + "/resources", getDataListStartReport().restoreSource);
}

TEST_P(InterruptedBackup, KeepsTheEarlierCompleteBackup) {
    firstStart();
    const Snapshot earlier = snapshot(backup());
    ASSERT_TRUE(registry()->initialize());
    datatest::writeFile(resources() + "/Titler/Titler.xml", "<root/>");
    CommonFunction::setCopyFaultAfter(GetParam());
    shutDown();
    EXPECT_TRUE(earlier == snapshot(backup()));
}

INSTANTIATE_TEST_SUITE_P(AfterFiles, InterruptedBackup, ::testing::Values(0L, 1L, 7L),
                         [](const ::testing::TestParamInfo<long>& info) {
                             return "after" + std::to_string(info.param) + "files";
                         });
