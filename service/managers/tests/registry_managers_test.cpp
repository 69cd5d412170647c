// The list managers on the real data registry started from the factory data: what their changes
// write is well-formed XML (read by xmllint), and a scene created from the preview is stored with the
// values its reply gave.
#include <svcmanagers/AuxManager.h>
#include <svcmanagers/InputManager.h>
#include <svcmanagers/LogoManager.h>
#include <svcmanagers/MediaFileManager.h>
#include <svcmanagers/SceneManager.h>
#include <svcmanagers/SourceManager.h>
#include <svcmanagers/TitlerManager.h>
#include <svcmanagers/TransManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/IProjectTransListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ListItemReaders.h>
#include <svcdata/ProjectItemMakers.h>
#include <svcdata/SceneListEditing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the managers on real files in a temporary root. The registry and its helpers are
// process-wide singletons, so each test has to start them anew and clean them up again.
class RegistryManagers : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // Shut down before it is started, so that a state left by earlier code in the same process
        // does not carry over.
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svcmanagers_tests");
        // The factory sets must lie under the prefix before the registry is initialised; the
        // copies are what a test then works on, and the staged originals stay unchanged.
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs on a
        // registry that did not start.
        ASSERT_TRUE(registry()->initialize());
    }
    void TearDown() override { stop(); }
    // Cleans up the singletons and closes j4sys but leaves the files in the temporary root, so a
    // test can also call it midway and start again from what was written. Pointers obtained from
    // the registry before this call must not be used after it.
    void stop() {
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }
    // Asked for on every use instead of being kept, because stop() cleans the instance up and a
    // restart needs the current one.
    static IDataListManager* registry() { return IDataListManager::getInstance(); }

    // Every XML file under the root with its content.
    std::map<fs::path, std::string> xmlFiles() const {
        // Comparing two of these snapshots shows which files were added or rewritten, without
        // knowing in advance which files a manager touches.
        std::map<fs::path, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(tempRoot.root()))
            if (e.is_regular_file() && e.path().extension() == ".xml")
                out[e.path()] = testing_support::TempRootGuard::readFile(e.path());
        return out;
    }
};

// Keeps just the replies to createScene and the client id; the other callbacks are empty because
// the interface demands them.
struct ScenePanel : ISceneManagerCallBack {
    int id = 0;
    std::vector<SceneCommonDefine::tagCreateSceneParam> created;
    void initializeCallBack(bool) override {}
    void CreateSceneCallBack(SceneCommonDefine::tagCreateSceneParam r) override { created.push_back(r); }
    void getSceneListCallBack(SceneCommonDefine::tagSceneList) override {}
    void getSceneSortListCallBack(SceneCommonDefine::tagSceneSortList) override {}
    void getSceneCountCallBack(int) override {}
    void getTopSceneIDPCICallBack(int) override {}
    void getClientID(int clientID) override { id = clientID; }
    void getTotalOfSceneListCallBack(int) override {}
    void getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList) override {}
};

struct NoListPanel : IAuxManagerCallBack, IInputManagerCallBack, ILogoManagerCallBack {
    // Shared by three managers, and each registration overwrites it. The calls to one manager must
    // therefore be finished before the panel is registered with the next.
    int id = 0;
    void getClientID(int clientID) override { id = clientID; }
    void getAUXListCallBack(SceneCommonDefine::tagAUXItemParam) override {}
    void AuxIsUpdateCallBack() override {}
    void getTotalOfAUXListCallBack(int) override {}
    void getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList) override {}
    void initialize() override {}
    void getInputListCallBack(SceneCommonDefine::tagInputDataListParam) override {}
    void InputIsUpdateCallBack() override {}
    void getTotalOfInputListCallBack(int) override {}
    void getInputListBatchedCallBack(SceneCommonDefine::tagGetInputList) override {}
    void getLogo1ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    void getLogo2ListCallBack(SceneCommonDefine::tagLogoItemParam) override {}
    void logoIsUpdateCallBack() override {}
    void getTotalOfLogo1ListCallBack(int) override {}
    void getTotalOfLogo2ListCallBack(int) override {}
    void getLogo1ListBatchedCallBack(SceneCommonDefine::tagGetLogoList) override {}
    void getLogo2ListBatchedCallBack(SceneCommonDefine::tagGetLogoList) override {}
};

// Creates, orders, renames and removes through four managers, checks each changed file with an
// outside parser, then restarts the registry and compares the stored scene with the reply.
TEST_F(RegistryManagers, ChangedListFilesAreWellFormedAndANewSceneIsStoredAsReplied) {
    // The three items are made directly in the project lists, so that the managers have something
    // of known id to order, rename and remove.
    int aux = ProjectItemMakers::addAux(registry()->getProjectAuxSerializerInstance(), 6, -1);
    int input = ProjectItemMakers::addInput(registry()->getProjectInputSerializerInstance(), 4, -1, L"Bars");
    int logo = ProjectItemMakers::addLogo(registry()->getProjectLogo2ListInstance(), 3.0f, 4.0f, L"");
    ASSERT_GT(aux, 0);
    ASSERT_GT(input, 0);
    ASSERT_GT(logo, 0);
    // Taken before the first manager exists; later differences are measured against this state.
    const auto before = xmlFiles();

    SceneManager scenes;
    ScenePanel panel;
    scenes.registerCallBack(&panel);
    scenes.createScene(panel.id);
    // The reply is expected to have arrived by the time createScene returns; without it there is
    // no scene id to go on with.
    ASSERT_EQ(panel.created.size(), 1u);
    // A copy, because it is compared with the stored scene after the restart.
    const SceneCommonDefine::tagCreateSceneParam reply = panel.created[0];
    ASSERT_EQ(reply.isDiskFull, 0);
    SceneCommonDefine::tagSceneSortList order;
    order.sceneIDs = {reply.item.iSceneID};
    scenes.setSceneOrder(order);

    NoListPanel lists;
    AuxManager auxes;
    auxes.registerCallBack(&lists);
    SceneCommonDefine::tagOptionSortList ids;
    ids.itemIDs = {aux};
    // Ordering has to come before the removal, while the item is still in the list.
    auxes.setAuxOrder(ids);
    auxes.removeAux({lists.id, aux, 0});
    InputManager inputs;
    inputs.registerCallBack(&lists);
    ids.itemIDs = {input};
    inputs.setInputOrder(ids);
    inputs.removeInput({lists.id, input, 0});
    LogoManager logos;
    logos.registerCallBack(&lists);
    // The two requests place the list number differently: rename takes the list, 2, before the
    // item, and removeLogo takes it after. Both are plain integers, so swapping them would compile
    // without complaint.
    logos.rename({lists.id, 2, logo, L"Renamed"});
    logos.removeLogo({lists.id, logo, 2});

    // Collects files that are new or whose text differs. A file that disappeared would not be
    // listed, since the loop walks the later snapshot.
    std::vector<fs::path> changed;
    for (const auto& [path, text] : xmlFiles()) {
        auto old = before.find(path);
        if (old == before.end() || old->second != text)
            changed.push_back(path);
    }
    // Joined into one text so that the check below can look for a part of a file name and a
    // failure can print everything that was written.
    std::string names;
    for (const auto& path : changed)
        names += path.filename().string() + " ";
    for (const char* list : {"SceneList", "AuxList", "InputList", "Logo2List"})
        EXPECT_NE(names.find(list), std::string::npos) << list << " not written; written: " << names;
    for (const auto& path : changed) {
        // With --noout the parser prints errors alone, and its exit status is 0 for well-formed
        // input. The quotes keep a path with spaces together in the shell.
        std::string cmd = "xmllint --noout '" + path.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
    }

    // Started again from what was written, the project holds the scene with the reply's values.
    stop();
    // stop() closed j4sys as well, so it must be started before the registry. The factory data is
    // not copied again, which means the registry now reads the files the managers left.
    j4sys_init();
    ASSERT_TRUE(registry()->initialize());
    SceneCommonDefine::tagSceneItem stored;
    // Reads through a newly fetched serializer, so the values come from the restarted registry and
    // not from objects of the first run.
    ASSERT_TRUE(SceneListEditing::readScene(registry()->getProjectSceneSerializerInstance(),
                                            reply.item.iSceneID, stored));
    EXPECT_EQ(stored.wstrName, reply.item.wstrName);
    EXPECT_EQ(stored.wstrThumbnail, reply.item.wstrThumbnail);
    EXPECT_EQ(stored.bIsAnimate, reply.item.bIsAnimate);
    EXPECT_EQ(stored.iLastSnapShotID, reply.item.iLastSnapShotID);
    EXPECT_EQ(stored.wstrEffectCurrentSelect, reply.item.wstrEffectCurrentSelect);
    EXPECT_EQ(stored.iInput, reply.item.iInput);
    // The stored order is each id followed by a comma and a closing #, so a single scene with id 1
    // would give "1,#".
    EXPECT_EQ(registry()->getProjectSceneSerializerInstance()->getSceneOrder(),
              std::to_string(reply.item.iSceneID) + ",#");
}

// One panel registered with three managers in turn. A single getClientID serves all three
// interfaces, so id holds the client of the latest registration and each request must take it
// after its own manager's registration.
struct AddPanel : ISourceManagerCallBack, IMediaFileManagerCallBack, ITitlerManagerCallBack {
    int id = 0;
    std::vector<std::string> log;
    std::vector<AddSourceDef::_tagMediaFileInfoParam> pages;
    void getClientID(int clientID) override { id = clientID; }
    void getSourceListCallBack(AddSourceDef::_tagSourceParam) override {}
    // The replies go into one log with a label for each kind, so the test can compare the whole
    // course of both managers in a single check.
    void addTitlesCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("titles " + std::to_string(s));
    }
    void addInputsCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("inputs " + std::to_string(s));
    }
    void addAUXsCallBack(AddSourceDef::ADDSOURCESTATE s) override {
        log.push_back("auxs " + std::to_string(s));
    }
    void onUpdateProgressCallBack(float) override {}
    void getTitleResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getLogoResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getInputResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void getAUXResourceCallBack(AddSourceDef::_tagAddParam) override {}
    void addLogosCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void initializeAuxListCallBack(int) override {}
    void getAUXResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam) override {}
    void initializeLogoListCallBack(int) override {}
    void getLogoResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam) override {}
    void initializeTitleListCallBack(int n) override { log.push_back("offered " + std::to_string(n)); }
    void getTitleResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam p) override { pages.push_back(p); }
    void initializeInputListCallBack(int) override {}
    void getInputResourcesCallBack(AddSourceDef::_tagMediaFileInfoParam) override {}
    void addToAUXsCallBack(AddSourceDef::_tagAddMediaFileStatusParam) override {}
    void addToLogo1CallBack(AddSourceDef::_tagAddMediaFileStatusParam) override {}
    void addToLogo2CallBack(AddSourceDef::_tagAddMediaFileStatusParam) override {}
    void addToTitle1CallBack(AddSourceDef::_tagAddMediaFileStatusParam) override {}
    // Labelled differently from the source manager's "titles", so the log tells which manager
    // answered.
    void addToTitle2CallBack(AddSourceDef::_tagAddMediaFileStatusParam s) override {
        log.push_back("media title2 " + std::to_string(s.state));
    }
    void addToInputCallBack(AddSourceDef::_tagAddMediaFileStatusParam) override {}
    void createNewInTitle1CallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void createNewInTitle2CallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void createNewInInputCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void createNewInAuxCallBack(AddSourceDef::ADDSOURCESTATE) override {}
    void getTitle1ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    void getTitle2ListCallBack(SceneCommonDefine::tagTitleItemParam) override {}
    void titleIsUpdateCallback() override {}
    void getTitlerPathCallBack(std::wstring) override {}
    void getTotalOfTitle1ListCallBack(int) override {}
    void getTotalOfTitle2ListCallBack(int) override {}
    void getTitle1ListBatchedCallBack(SceneCommonDefine::tagGetTitleList) override {}
    void getTitle2ListBatchedCallBack(SceneCommonDefine::tagGetTitleList) override {}
};

// Sources and a library title are added through two managers, then a third renames the new title;
// the test follows that rename from the project list back into the library's own file.
TEST_F(RegistryManagers, AddedSourcesAndLibraryTitlesAreStoredInWellFormedLists) {
    // A title image in the library, as an import leaves it.
    const std::string images =
        CommonFunction::wstringToStringType(IPathManagerEx::getInstance()->getTitleImagesPath());
    fs::create_directories(images + "/Sky");
    // The record names its picture relative to the title images folder, so Sky/m.png is the file
    // written next. That file holds plain text, not a real picture.
    testing_support::TempRootGuard::writeFile(
        images + "/Sky/DataTitle.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><property name=\"Sky\" "
        "clip=\"0\" gain=\"0\" density=\"100\"/><images middleImagePath=\"Sky/m.png\"/></root>\n");
    testing_support::TempRootGuard::writeFile(images + "/Sky/m.png", "picture");
    // The registry was initialised in SetUp, before the Sky folder existed, so the image library
    // is initialised again to take it in.
    registry()->getTitleImageInstance()->initialize();
    // Taken after DataTitle.xml was written, so that file counts as changed later only if its text
    // is altered, which is what the rename has to do.
    const auto before = xmlFiles();

    AddPanel panel;
    SourceManager sources;
    sources.registerCallBack(&panel);
    AddSourceDef::_tagAddSourceSelectedParam pick;
    pick.clientID = panel.id;
    // The request object is reused for the three lists with a new selection each time. Two sources
    // in one request still give one reply, "inputs 0".
    pick.sources = {6, 7};
    sources.addInputs(pick);
    pick.sources = {2};
    sources.addTitle1(pick);
    pick.sources = {3};
    sources.addAUXs(pick);

    MediaFileManager media;
    media.registerCallBack(&panel);
    media.initializeTitleList(panel.id);
    // Room for 20 nodes from position 0, while the log below expects one offered title, so a
    // single page covers the whole list.
    media.getTitleResources({panel.id, 0, 20});
    ASSERT_EQ(panel.pages.size(), 1u);
    // The id is given out by the library, so the node is looked up by its name. -1 marks "not
    // found", as 0 is accepted as an id.
    int sky = -1;
    for (const auto& node : panel.pages[0].items)
        if (node.name == L"Sky")
            sky = static_cast<int>(node.id);
    ASSERT_GE(sky, 0);
    AddSourceDef::_tagAddMediaFileSelectedParam add;
    // Set from the panel again, because registering with the media manager has replaced the id the
    // source requests used.
    add.clientID = panel.id;
    add.fileIDs = {sky};
    media.addToTitle2(add);
    EXPECT_EQ(panel.log,
              (std::vector<std::string>{"inputs 0", "titles 0", "auxs 0", "offered 1", "media title2 0"}));

    // The new title 2 item refers to the picture's folder; renamed, its library record follows.
    IProjectTitleListManager* titles2 = registry()->getProjectTitle2ListInstance();
    int skyTitle = -1;
    // The status reply does not say which id the new item got, so the list is searched for the
    // item whose stored path is Sky, the folder relative to the title images.
    for (auto& kv : *titles2->getProjectTitleList()) {
        ListItemReaders::ProjectTitleInfo t;
        if (ListItemReaders::readProjectTitle(titles2, kv.first, t) && t.path == L"Sky")
            skyTitle = t.id;
    }
    ASSERT_GE(skyTitle, 0);
    TitlerManager titler;
    titler.registerCallBack(&panel);
    // Here the item comes before the list number 2, the other way round from the logo rename. The
    // new name is meant for the project item and for the library record it refers to.
    titler.renameTitle({panel.id, skyTitle, 2, L"Evening"});
    SceneCommonDefine::tagOptionSortList order;
    order.itemIDs = {skyTitle};
    titler.setTitle2Order(order);

    std::string names;
    for (const auto& [path, text] : xmlFiles()) {
        // Skips files that were there before with the same text; the rest are new or rewritten and
        // are each parsed.
        auto old = before.find(path);
        if (old != before.end() && old->second == text)
            continue;
        names += path.filename().string() + " ";
        std::string cmd = "xmllint --noout '" + path.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
    }
    // The first, second and fourth names stem from the source manager's additions, Title2List from
    // the library title, and DataTitle from the rename reaching the record in the Sky folder.
    for (const char* list : {"InputList", "Title1List", "Title2List", "AuxList", "DataTitle"})
        EXPECT_NE(names.find(list), std::string::npos) << list << " not written; written: " << names;
    ListItemReaders::LibraryTitleInfo library;
    // The record is still found under its folder name Sky after the rename; what changed is the
    // name kept inside it.
    ASSERT_TRUE(ListItemReaders::readTitleImage(registry()->getTitleImageInstance(), L"Sky", library));
    EXPECT_EQ(library.name, L"Evening");
    EXPECT_EQ(titles2->getOrder(), std::to_string(skyTitle) + ",#");
}

} // namespace

namespace {
// Needed for its client id alone, which removeTrans requests have to carry.
struct TransPanel : ITransManagerCallBack {
    int id = 0;
    void getTransListCallBack(SceneCommonDefine::tagTransItemParam) override {}
    void getTotalOfTransListCallBack(int) override {}
    void getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList) override {}
    void getClientID(int clientID) override { id = clientID; }
};
} // namespace

// Pins down that a remove request for a transition changes nothing, neither in memory nor in the
// files. Whoever makes removal take effect has to change this test too.
TEST_F(RegistryManagers, ARemovedTransitionStaysInTheListAndInItsStoredFile) {
    IProjectTransListManager* trans = registry()->getProjectTransSerializerInstance();
    ASSERT_NE(trans, nullptr);
    const int count = trans->getTransCount();
    std::string ids;
    // Probes the ids 0 to 99 and joins those that exist in rising order, for example "1 2 10", the
    // same form the Python command prints below.
    for (int id = 0; id <= 99; ++id)
        if (trans->getTrans(id))
            ids += (ids.empty() ? "" : " ") + std::to_string(id);
    // Both transitions must exist beforehand, or finding them afterwards would say nothing about
    // the removal.
    ASSERT_NE(trans->getTrans(1), nullptr);
    ASSERT_NE(trans->getTrans(2), nullptr);

    TransManager manager;
    TransPanel panel;
    manager.registerCallBack(&panel);
    for (int id : {1, 2})
        manager.removeTrans({panel.id, id, 1});

    EXPECT_EQ(trans->getTransCount(), count);
    EXPECT_NE(trans->getTrans(1), nullptr);
    EXPECT_NE(trans->getTrans(2), nullptr);
    // Every stored form of the list, read by Python's XML parser, still holds every transition.
    int files = 0;
    for (const auto& entry : xmlFiles()) {
        const fs::path& path = entry.first;
        // rfind with position 0 can match at the very start only, so this keeps the files whose
        // names begin with Trans.
        if (path.filename().string().rfind("Trans", 0) != 0)
            continue;
        ++files;
        // Gathers the ids from either stored form: the ID attribute of trans elements or the text
        // of mTransID elements. Sorting by integer value matters, as text order would put 10
        // before 2 and no longer match the list built above.
        std::string cmd = std::string(PYTHON3) +
                          " -c \"import sys,xml.etree.ElementTree as E; r=E.parse(sys.argv[1]).getroot(); "
                          "v=[t.get('ID') for t in r.iter('trans')]+[t.text for t in r.iter('mTransID')]; "
                          "print(' '.join(sorted(v,key=int)))\" '" +
                          path.string() + "'";
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[512];
            // Output longer than the 512-byte buffer arrives in pieces and is joined again here.
            while (fgets(line, sizeof line, p))
                out += line;
            pclose(p);
        }
        // Python's print adds the line end. A file that does not parse yields no ids, so it fails
        // here as well.
        EXPECT_EQ(out, ids + "\n") << path;
    }
    // Without this the test would pass when no file matched the name, since the loop would then
    // check nothing.
    EXPECT_GT(files, 0);
}
