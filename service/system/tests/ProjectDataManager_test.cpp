// The project list service on the real registry started from the factory data: save checks, list
// batches read back by Python's msgpack, format refusals that leave the working folder untouched,
// loads of a saved and of the default project, and loads that fail half-way (broken source, copy cut
// short) with the working project kept.
#include <svcsystem/ProjectDataManager.h>

#include "ptc_records_SystemSetupDef.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <device_fakes/InstalledDeviceFakes.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/MsgPack.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/SceneItemReaders.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace SystemSetupDef;

namespace {

// Stands in for a client on both service interfaces. Answers go into vectors in arrival order, so
// a test that compares a whole vector also catches a repeated, missing or extra call, not just a
// wrong value.
class ProjectPanel : public IProjectDataManagerCallBack, public IProjectDataManagerNotify {
public:
    // Stays -1 until registerCallBack answers through getClientID; SetUp then requires a value
    // above 0.
    int clientID = -1;
    std::vector<int> counts;
    std::vector<tagSystemProjectListParam> batches;
    std::vector<int> checks;
    std::vector<int> loads;
    int saves = 0;

    void getClientID(int id) override { clientID = id; }
    void initializeProjectListCallBack(int count) override { counts.push_back(count); }
    void getProjectListCallBack(tagSystemProjectListParam param) override { batches.push_back(param); }
    void saveProjectCheckCallBack(emSaveProjectCheckResult r) override { checks.push_back(r); }
    void loadNotify(emLoadProjectState s) override { loads.push_back(s); }
    void saveProjectNotify() override { ++saves; }
};

// Fixture that rebuilds the registry, device fakes and service for each test. Its members are
// public, which lets the free function decodeBatch call run().
class ProjectRoot : public testing_support::TempRoot {
public:
    // The order matters: the factory folders must be in place before the registry initializes from
    // them, and the service is built on a registry that is already up. The notify registration
    // comes last because it needs the client id handed out by registerCallBack.
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svcsystem_project_tests");
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
        ASSERT_TRUE(registry()->initialize());
        fakes.reset(new device_fakes::InstalledDeviceFakes);
        // The lambda reads diskKb each time the service asks, so a test changes the free space by
        // assigning the field, without building a new service.
        service.reset(new ProjectDataManager(registry(), [this] { return diskKb; }));
        service->registerCallBack(&panel);
        ASSERT_GT(panel.clientID, 0);
        _tagProjectDataManagerNotify n;
        n.notify = &panel;
        n.clientID = panel.clientID;
        service->registerNotifyCallBack(n);
    }
    // Releases things in the reverse of their dependencies: the service goes first, as it holds
    // the registry pointer and the panel's address, then the fakes, then the singletons. Cleaning
    // up the singletons keeps one test's registry and paths from reaching the next.
    void TearDown() override {
        // Disarms the copy fault here as well, so that a test leaving early cannot make copies
        // fail in the test after it.
        CommonFunction::setCopyFaultAfter(-1);
        service.reset();
        fakes.reset();
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IProjectDataListManager* projects() { return registry()->getProjectDataInstance(); }
    static fs::path projectsFolder() {
        return fs::path(
            CommonFunction::wstringToStringType(IPathManagerEx::getInstance()->getProjectsPath()));
    }
    // The live project that loads replace. Its folder name is refused as a project name, otherwise
    // a save could land on it.
    fs::path working() const { return projectsFolder() / "CurrentProject"; }

    // Saves the working folder as a project; its id.
    int save(const std::wstring& name) {
        // Goes straight to the list manager, past the service's name and disk checks and without
        // raising saveProjectNotify. EXPECT is used because ASSERT cannot return from a function
        // that has a return value.
        EXPECT_TRUE(projects()->saveProject(name, ""));
        // The id is the key of the project list, so it is found by comparing each entry's path
        // with the name. A project that was not stored gives -1.
        for (auto& kv : *projects()->getProjectList())
            if (projects()->getProjectPath(kv.first) == name)
                return kv.first;
        return -1;
    }
    // Run after save() and before a save check, since save() bypasses the service. The count
    // callback this causes is dropped so that it does not show up in the test's own results.
    void refreshList() {
        service->initializeProjectList(panel.clientID);
        panel.counts.clear();
    }
    // Carries the panel's own client id; a request with an unregistered id gets no answer.
    tagSystemNewProjectParam named(const std::wstring& name) {
        tagSystemNewProjectParam p;
        p.iClientID = panel.clientID;
        p.wstrProjectName = name;
        return p;
    }
    // With force false a project whose format settings differ is refused; with force true it loads
    // regardless.
    tagSystemSelectedProjectParam selected(int id, bool force) {
        tagSystemSelectedProjectParam p;
        p.iClientID = panel.clientID;
        p.iProjectID = id;
        p.bForce = force;
        return p;
    }

    // Every file below a folder with its content's checksum, and nothing else of the folder.
    static std::map<std::string, std::string> checksums(const fs::path& folder) {
        std::map<std::string, std::string> out;
        // Changing into the folder first makes the names relative, so two snapshots compare by
        // content and position. NUL separators keep unusual file names whole, and -r skips
        // sha256sum when there are no files, which leaves the map empty.
        std::stringstream s(
            run("cd '" + folder.string() + "' && find . -type f -print0 | sort -z | xargs -0 -r sha256sum"));
        // A sha256sum line is 64 hex digits, two separator characters and then the name, hence the
        // cuts at 64 and 66.
        for (std::string line; std::getline(s, line);)
            out[line.substr(66)] = line.substr(0, 64);
        return out;
    }
    // Temporary folders a load or save left in the projects folder.
    static std::vector<std::string> leftovers() {
        // Looks at the top level for names starting with a dot. The directory iterator does not
        // report "." and "..", so these need no exception.
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(projectsFolder()))
            if (e.path().filename().string()[0] == '.')
                out.push_back(e.path().filename().string());
        return out;
    }
    // Returns the command's standard output. The exit status is not looked at, and a pipe that
    // cannot be opened gives an empty string.
    static std::string run(const std::string& cmd) {
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf;
            size_t n;
            // Appending by the byte count that was read keeps NUL bytes and a short last block
            // intact.
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
                out.append(buf.data(), n);
            pclose(p);
        }
        return out;
    }
    std::vector<std::string> journal() const { return fakes->journal.lines(); }

    // Ample by default, so that tests which are not about disk space never meet the disk-full
    // rule.
    long diskKb = 10000000;
    std::unique_ptr<device_fakes::InstalledDeviceFakes> fakes;
    std::unique_ptr<ProjectDataManager> service;
    // The service is given this object's address, so the panel has to outlive it; TearDown drops
    // the service while the panel still exists.
    ProjectPanel panel;
};

// Name rules come before the disk rule: an empty name with 0 free still gives
// SAVE_PROJECT_NAME_EMPTY. That same result also covers names that cannot serve as a project
// folder, such as a path, the parent folder or one with a control character.
TEST_F(ProjectRoot, SaveChecksTakeTheFirstRuleThatApplies) {
    // Gives the two "stored name" rows something to collide with; "show" against "Show" proves
    // that letter case is ignored.
    save(L"Show");
    refreshList();
    struct Case {
        const char* name;
        std::wstring project;
        long diskKb;
        int result;
    } cases[] = {
        {"empty name", L"", 10000000, SAVE_PROJECT_NAME_EMPTY},
        {"empty name whatever the disk", L"", 0, SAVE_PROJECT_NAME_EMPTY},
        {"stored name in other letter case", L"show", 10000000, SAVE_PROJECT_NAME_EXISTS},
        {"stored name exactly", L"Show", 10000000, SAVE_PROJECT_NAME_EXISTS},
        {"a new name", L"Concert", 10000000, SAVE_PROJECT_OK},
        {"too little room left after the save", L"Concert", 200000, SAVE_PROJECT_DISK_FULL},
        {"no room at all", L"Concert", 0, SAVE_PROJECT_DISK_FULL},
        {"a path, not a name", L"a/b", 10000000, SAVE_PROJECT_NAME_EMPTY},
        {"the parent folder", L"..", 10000000, SAVE_PROJECT_NAME_EMPTY},
        {"the working folder's name", L"CurrentProject", 10000000, SAVE_PROJECT_NAME_EMPTY},
        {"a control character", L"x\n", 10000000, SAVE_PROJECT_NAME_EMPTY},
    };
    for (auto& c : cases) {
        diskKb = c.diskKb;
        panel.checks.clear();
        service->saveProjectCheck(named(c.project));
        // Comparing with a one-element vector demands exactly one answer per check.
        EXPECT_EQ(panel.checks, std::vector<int>{c.result}) << c.name;
    }
}

TEST_F(ProjectRoot, SaveCheckRefusesTheHundredthProjectWhateverTheDisk) {
    // Stores P0 to P98, which is 99 projects, so the next one would be the hundredth.
    for (int i = 0; i < 99; ++i)
        save(L"P" + std::to_wstring(i));
    ASSERT_EQ(projects()->getCount(), 99);
    refreshList();
    // With no room the check would otherwise answer SAVE_PROJECT_DISK_FULL, so the expected result
    // proves that the project limit is tested first.
    diskKb = 0;
    service->saveProjectCheck(named(L"Another"));
    EXPECT_EQ(panel.checks, std::vector<int>{SAVE_PROJECT_TOO_MANY});
}

TEST_F(ProjectRoot, SaveStoresTheProjectAndAnnouncesIt) {
    service->saveProject(named(L"Evening"));
    EXPECT_EQ(panel.saves, 1);
    EXPECT_TRUE(fs::is_directory(projectsFolder() / "Evening"));
    // Asks the service for its count after its own save, which has to agree with the list
    // manager's.
    service->initializeProjectList(panel.clientID);
    EXPECT_EQ(panel.counts, std::vector<int>{projects()->getCount()});
}

TEST_F(ProjectRoot, RefusedSaveNamesTouchNothingAndAnnounceNothing) {
    // The snapshot starts one level above the projects folder because "../Escape" would land
    // beside that folder, out of sight of a snapshot of the folder itself.
    const auto before = checksums(projectsFolder().parent_path());
    for (const std::wstring& name : {std::wstring(L"../Escape"), std::wstring(L"a/b"), std::wstring(L".."),
                                     std::wstring(L"CurrentProject"), std::wstring(L"")})
        service->saveProject(named(name));
    EXPECT_EQ(panel.saves, 0);
    EXPECT_EQ(checksums(projectsFolder().parent_path()), before);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProjectRoot, UnregisteredClientsGetNothing) {
    ProjectPanel other;
    tagSystemProjectParam window;
    // An id that was never handed out. The window asks for a positive count, so silence is not
    // owed to the refusal of negative counts.
    window.iClientID = panel.clientID + 7;
    window.iTransNum = 10;
    service->initializeProjectList(window.iClientID);
    service->getProjectList(window);
    service->saveProjectCheck({window.iClientID, L"x"});
    service->loadDefaultProject({window.iClientID, 0, true});
    // The registered panel must stay empty too: an answer for an unknown id may not be sent to
    // another client instead.
    EXPECT_TRUE(panel.counts.empty() && panel.batches.empty() && panel.checks.empty() && panel.loads.empty());
}

// A batch as the panel reads it: the record packed in its wire form and decoded by Python's msgpack.
std::string decodeBatch(const tagSystemProjectListParam& batch, const fs::path& file) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_SystemSetupDef_tagSystemProjectListParam_wire(&b, batch);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the decoder opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return ProjectRoot::run(std::string(PYTHON3) + " " + DECODER + " '" + file.string() + "' 4 5");
}

TEST_F(ProjectRoot, ListBatchesCountFromTheWindowWithTheByteLengthThird) {
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E"})
        save(name);
    service->initializeProjectList(panel.clientID);
    ASSERT_EQ(panel.counts, std::vector<int>{5});

    tagSystemProjectParam window;
    window.iClientID = panel.clientID;
    // Positions count from 0: starting at 2 in a list of five leaves C, D and E. The window asks
    // for 10 but gets 3, with 0 remaining.
    window.iTransPos = 2;
    window.iTransNum = 10;
    service->getProjectList(window);
    ASSERT_EQ(panel.batches.size(), 1u);
    const auto& batch = panel.batches[0];
    EXPECT_EQ(batch.iTransPos, 2);
    EXPECT_EQ(batch.iSendNum, 3);
    EXPECT_EQ(batch.iRemainNum, 0);
    ASSERT_EQ(batch.items.size(), 3u);
    // The list reports names with the .j4pj ending although they were saved without it.
    EXPECT_EQ(batch.items[0].wstrProjectName, L"C.j4pj");
    EXPECT_EQ(batch.items[2].wstrProjectName, L"E.j4pj");

    const std::string json = decodeBatch(batch, tempRoot.root() / "batch.bin");
    // Items: position, count, byte length, remaining, block; the block holds three records of five.
    const std::string items = json.substr(json.find("\"items\""));
    // Checks the order on the wire, where the byte length stands third, between the count and the
    // remaining number. The text is built from the batch's own iByteLength, so the packed value
    // has to match the one the callback delivered.
    EXPECT_NE(items.find("[2, 3, " + std::to_string(batch.iByteLength) + ", 0, {\"hex\""), std::string::npos)
        << json;
    EXPECT_GT(batch.iByteLength, 0);
    EXPECT_NE(json.find("\"records\": [[" + std::to_string(batch.items[0].iProjectID) + ", {\"hex\": \"" +
                        std::string("432e6a34706a00") + "\"}"),
              std::string::npos)
        << json;

    // At or past the end: an empty batch, still answered.
    panel.batches.clear();
    // The list has five entries, 0 to 4, so 5 is the first position past the end.
    window.iTransPos = 5;
    service->getProjectList(window);
    ASSERT_EQ(panel.batches.size(), 1u);
    EXPECT_EQ(panel.batches[0].iSendNum, 0);
    EXPECT_EQ(panel.batches[0].iByteLength, 0);
    EXPECT_EQ(panel.batches[0].iRemainNum, 0);
    EXPECT_TRUE(panel.batches[0].items.empty());

    // A window from outside with a negative start or count is not answered.
    panel.batches.clear();
    window.iTransPos = -1;
    service->getProjectList(window);
    // The start is valid again here, so this second request is refused for its negative count
    // alone.
    window.iTransPos = 0;
    window.iTransNum = -3;
    service->getProjectList(window);
    EXPECT_TRUE(panel.batches.empty());
}

TEST_F(ProjectRoot, AProjectOfAnotherFormatIsRefusedWithoutTouchingTheWorkingFolder) {
    ISystemSetup* setup = registry()->getSystemSetupInstance();
    const SystemSetupDef::emSystemFormat running = setup->getSystemFormat();
    const auto other = running == SYSTEM_FORMAT_50 ? SYSTEM_FORMAT_60 : SYSTEM_FORMAT_50;
    setup->setSystemFormat(other);
    // A project is stored from the working folder on disk, so the changed format must be written
    // out before save() can pick it up. The running format is then restored and saved the same
    // way, leaving just the stored project different.
    ASSERT_TRUE(setup->save());
    const int id = save(L"OtherFormat");
    setup->setSystemFormat(running);
    ASSERT_TRUE(setup->save());

    const auto before = checksums(working());
    // Forgets device calls made so far, so that any entry found later comes from the refused load.
    fakes->journal.clear();
    service->loadProject(selected(id, false));
    // A refusal is the sole report: LOAD_PROJECT_START does not come before it.
    EXPECT_EQ(panel.loads, std::vector<int>{LOAD_PROJECT_SYSTEM_FORMAT_DIFFERS});
    EXPECT_EQ(checksums(working()), before);
    // The message is evaluated only when the check fails, that is when the journal has a first
    // entry to show.
    EXPECT_TRUE(journal().empty()) << journal()[0];
    EXPECT_EQ(setup->getSystemFormat(), running);
}

// Each case stores a project that differs in one setting, puts the working settings back, and
// expects a plain load to be refused with the right state and a forced load to go through.
TEST_F(ProjectRoot, EverySettingTheFormatChecksCoverRefusesTheLoad) {
    ISystemSetup* setup = registry()->getSystemSetupInstance();
    struct Case {
        const char* name;
        std::function<void(bool)> change; // true: make the project differ, false: put it back
        int state;
    };
    // The original values are read before anything changes, because the put-back branches below
    // return to them.
    const auto hdcp = setup->getSystemHdcp();
    const auto tracking = setup->getAutoTracking(3);
    const auto sdi = setup->getOutPutVideoFormat(1);
    // Gives a value sure to differ: 0 becomes 1, anything else becomes 0.
    const auto otherOf = [](int v) { return v == 0 ? 1 : 0; };
    const Case cases[] = {
        {"HDCP", [&](bool on) { setup->setSystemHdcp(on ? static_cast<emSystemHdcp>(otherOf(hdcp)) : hdcp); },
         LOAD_PROJECT_SYSTEM_FORMAT_DIFFERS},
        {"auto tracking of input 4",
         [&](bool on) {
             if (on)
                 setup->setAutoTracking(3, static_cast<emSystemAutoTracking>(otherOf(tracking)));
             // Runs just for the put-back, as the condition includes !on. It writes
             // AUTO_TRACKING_OFF rather than the saved value, which is correct because the
             // assertion below requires the original to be off.
             for (int i = 0; i < 6 && !on; ++i)
                 setup->setAutoTracking(i, AUTO_TRACKING_OFF);
         },
         LOAD_PROJECT_SYSTEM_FORMAT_DIFFERS},
        {"SDI programme output format",
         [&](bool on) {
             setup->setOutPutVideoFormat(1, on ? static_cast<emSystemVideoFormat>(sdi + 1) : sdi);
         },
         LOAD_PROJECT_SDI_FORMAT_DIFFERS},
    };
    ASSERT_EQ(tracking, AUTO_TRACKING_OFF) << "the factory data track nothing";
    for (auto& c : cases) {
        c.change(true);
        ASSERT_TRUE(setup->save());
        // Two cases share the same state, so the first four letters of the case name ("HDCP",
        // "auto", "SDI ") keep the project names distinct.
        const int id = save(CommonFunction::stringToWstring(
            std::string("Differs ") + std::to_string(c.state) + std::string(c.name).substr(0, 4)));
        c.change(false);
        ASSERT_TRUE(setup->save());

        const auto before = checksums(working());
        panel.loads.clear();
        service->loadProject(selected(id, false));
        EXPECT_EQ(panel.loads, std::vector<int>{c.state}) << c.name;
        EXPECT_EQ(checksums(working()), before) << c.name;
        // Asked to load regardless, the same project loads.
        panel.loads.clear();
        service->loadProject(selected(id, true));
        // The extra parentheses stop the preprocessor from taking the comma inside the braces as a
        // macro argument separator.
        EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_DONE})) << c.name;
        // Back to the settings every later case starts from.
        c.change(false);
        // The forced load brought the differing setting into the working project, so it must be
        // undone on disk as well before the next case.
        ASSERT_TRUE(setup->save());
    }
}

TEST_F(ProjectRoot, BatchesAreCutToOneFrameAndTheRestComesWithTheNextRequest) {
    // Long names: 80 items do not fit one frame.
    const std::wstring longName(248, L'n');
    for (int i = 0; i < 80; ++i)
        save(std::to_wstring(100 + i) + longName);
    service->initializeProjectList(panel.clientID);
    ASSERT_EQ(panel.counts, std::vector<int>{80});

    tagSystemProjectParam window;
    window.iClientID = panel.clientID;
    window.iTransNum = 100;
    int received = 0;
    // Acts as a paging client: each request starts where the last batch ended, until all 80 items
    // have arrived.
    while (received < 80) {
        window.iTransPos = received;
        panel.batches.clear();
        service->getProjectList(window);
        ASSERT_EQ(panel.batches.size(), 1u);
        const auto& b = panel.batches[0];
        // Must be an ASSERT: a batch of 0 items would leave received unchanged and the loop would
        // never end.
        ASSERT_GT(b.iSendNum, 0);
        EXPECT_EQ(b.iTransPos, received);
        EXPECT_LE(b.iByteLength, 20000);
        received += b.iSendNum;
        // The window of 100 reaches past the list, so what remains is counted to the end of the
        // list: after 30 items, for example, it would be 50.
        EXPECT_EQ(b.iRemainNum, 80 - received);
        // The whole reply stays within one frame's payload.
        simplebuffer buf;
        CSimpleBuffer::simplebuffer_init(&buf, nullptr, 0);
        ptc_pack_SystemSetupDef_tagSystemProjectListParam_wire(&buf, b);
        // The block has its own limit of 20000 bytes; this one covers the packed reply, including
        // the fields around the block.
        EXPECT_LE(buf.size, 20424u);
        CSimpleBuffer::simplebuffer_destroy(&buf);
    }
    EXPECT_EQ(received, 80);
    // iTransPos still holds the start of the last request, which is above 0 only if a second
    // request was needed.
    EXPECT_GT(window.iTransPos, 0) << "more than one batch";
}

TEST_F(ProjectRoot, LoadsReportStartThenTheirResult) {
    ISystemSetup* setup = registry()->getSystemSetupInstance();
    const int id = save(L"Saved");
    // A change made after the save: the load brings the saved state back.
    const std::wstring savedName = setup->getName(0);
    // Written to the working folder after the project was stored, so the old name can come back
    // only from the stored copy.
    setup->setName(0, L"Changed");
    ASSERT_TRUE(setup->save());

    fakes->journal.clear();
    service->loadProject(selected(id, false));
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_DONE}));
    // The setup instance is fetched again rather than reused, because a load reads the registry's
    // data anew.
    EXPECT_EQ(registry()->getSystemSetupInstance()->getName(0), savedName);
    EXPECT_EQ(projects()->getCurrentProjectID(), std::to_string(id));
    const auto lines = journal();
    ASSERT_GE(lines.size(), 2u);
    // rfind with position 0 is a prefix test; the rest of the line is left open. The first two
    // journal entries also fix the order: audio channel status first, then the camera tallies off.
    EXPECT_EQ(lines[0].rfind("audio.setChannelStatus 4", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "camera.setAllCameraTallyOFF");
    EXPECT_TRUE(leftovers().empty());

    // The factory list names no default project: nothing to load, and nothing is touched.
    panel.loads.clear();
    const auto before = checksums(working());
    service->loadDefaultProject(selected(0, false));
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_FAILED}));
    EXPECT_EQ(checksums(working()), before);

    save(L"Default");
    // The default is named by its path in the project list, not by an id, and the list is saved
    // before the load is asked for.
    projects()->setDefaultProjectPath(L"Default");
    ASSERT_TRUE(projects()->save());
    panel.loads.clear();
    service->loadDefaultProject(selected(0, false));
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_DEFAULT_DONE}));
    // A default load reports its own final state and leaves "0" as the current id, not the id the
    // list gave to the "Default" project.
    EXPECT_EQ(projects()->getCurrentProjectID(), "0");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProjectRoot, ALoadSelectsTheBlackInputElseTheFirstInput) {
    auto selectedName = [] {
        SceneItemReaders::InputInfo info;
        const int id = registry()->getNextSceneInstance()->getSelectedInputID();
        return SceneItemReaders::readInput(registry()->getProjectInputSerializerInstance(), id, info)
                   ? info.name
                   : std::wstring(L"<none>");
    };
    // The factory inputs have no "Black": the first in display order.
    const int plain = save(L"Plain");
    IProjectInputListManager* inputs = registry()->getProjectInputSerializerInstance();
    ASSERT_GE(ProjectItemMakers::addInput(inputs, SceneCommonDefine::COMMON_INPUT_BLACK, -1, L"Black"), 0);
    // Writes the added input to the working folder, from which the next save() takes its copy.
    // "Plain" was stored earlier and so lacks it.
    ASSERT_TRUE(inputs->save());
    const int withBlack = save(L"WithBlack");

    // Loading "Plain" first also removes the Black input from the working project, so the fallback
    // is tested before the preferred choice.
    service->loadProject(selected(plain, false));
    ASSERT_EQ(panel.loads.back(), LOAD_PROJECT_DONE);
    EXPECT_EQ(selectedName(), L"INPUT 1");
    service->loadProject(selected(withBlack, false));
    ASSERT_EQ(panel.loads.back(), LOAD_PROJECT_DONE);
    EXPECT_EQ(selectedName(), L"Black");
    // The reset lookup must agree with the selection the load has just made.
    EXPECT_EQ(service->selectedInputForReset(), registry()->getNextSceneInstance()->getSelectedInputID());
}

TEST_F(ProjectRoot, AForcedLoadSetsTheSwitcherToTheLoadedFormat) {
    const int id = save(L"Saved");
    const int format = registry()->getSystemSetupInstance()->getSystemFormat();
    fakes->journal.clear();
    service->loadProject(selected(id, true));
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_DONE}));
    const auto sw = fakes->journal.family("switch");
    // The switcher's number is the reverse of the setup's: setup format 0 expects
    // "switch.setSystemFormat 1", and any other format expects 0. The board format follows the
    // same number.
    const std::string expected = std::to_string(format == 0 ? 1 : 0);
    EXPECT_NE(std::find(sw.begin(), sw.end(), "switch.setSystemFormat " + expected), sw.end());
    EXPECT_NE(std::find(sw.begin(), sw.end(), "switch.setKRBBoardFormat " + expected), sw.end());
}

TEST_F(ProjectRoot, ABrokenSourceFailsWithTheWorkingProjectIntact) {
    const int id = save(L"Broken");
    // Every stored list of the saved project is unreadable.
    for (auto& e : fs::recursive_directory_iterator(projectsFolder() / "Broken"))
        if (e.is_regular_file())
            std::ofstream(e.path(), std::ios::trunc) << "not a project file";
    // Taken after the damage, which is confined to the stored project, and before the load, so it
    // describes the working folder that has to survive.
    const auto before = checksums(working());
    const int inputs = registry()->getProjectInputSerializerInstance()->getInputCount();

    // Forced, so that a format difference cannot refuse the load early; it gets past
    // LOAD_PROJECT_START and then fails on the data.
    service->loadProject(selected(id, true));
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_FAILED}));
    EXPECT_EQ(checksums(working()), before);
    EXPECT_TRUE(leftovers().empty());
    // A failed load must not leave the broken project marked as the current one.
    EXPECT_NE(projects()->getCurrentProjectID(), std::to_string(id));
    // The registry was loaded again from the kept folder.
    ASSERT_NE(registry()->getProjectInputSerializerInstance(), nullptr);
    EXPECT_EQ(registry()->getProjectInputSerializerInstance()->getInputCount(), inputs);
}

TEST_F(ProjectRoot, ACopyCutShortFailsWithTheWorkingProjectIntact) {
    const int id = save(L"Saved");
    const auto before = checksums(working());
    // Armed after save(), which has to copy undisturbed, and disarmed straight after the load so
    // that the fault hits that load's copying alone.
    CommonFunction::setCopyFaultAfter(2);
    service->loadProject(selected(id, false));
    CommonFunction::setCopyFaultAfter(-1);
    EXPECT_EQ(panel.loads, (std::vector<int>{LOAD_PROJECT_START, LOAD_PROJECT_FAILED}));
    EXPECT_EQ(checksums(working()), before);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ProjectRoot, ALoadOfAnUnknownProjectDoesNothing) {
    // No project was saved, so the id is not in the list. Force does not help: it overrides the
    // format checks, not a missing project, and not even LOAD_PROJECT_START is reported.
    service->loadProject(selected(4242, true));
    EXPECT_TRUE(panel.loads.empty());
    // The journal is not cleared first, so this also requires that SetUp itself sent nothing to
    // the devices.
    EXPECT_TRUE(journal().empty());
}

} // namespace
