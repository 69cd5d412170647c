// Titler titles whose file is gone, through the next-video service: the clean-up of the current and
// a saved project (made with the project list on the temp data root), and the refusal that touches
// nothing when the file is present but cannot be read.
#include "EditsRoot.h"

#include <j4sys_capture/LogCapture.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ReferenceMarks.h>
#include <svcdata/SceneItemReaders.h>

#include <map>
#include <sys/wait.h>

using namespace controltest;
using namespace KeyDefine;

namespace {

// Gives each test a title file that is shared by one input, two titles of layer 1 and one title of
// layer 2, with scenes that refer to them. A test then removes or damages the "_m" picture, sends
// a request through the controller, and compares the fake journal, the NEXT selection, the
// registry's lists and the files on disk with what SetUp left.
class TitlerCleanup : public EditsRoot {
public:
    // Relative to titlerRoot(). The lists hold it as a wide string, so comparisons go through
    // wide(library).
    std::string library; // the titler title's library path
    int input = -1;      // an input that shows it
    // first and second carry the same path in the same layer, which lets a test tell marking one
    // match from marking all of them.
    int first = -1, second = -1, onLayer2 = -1;
    int sceneWithBoth = -1, sceneWithSecond = -1, sceneWithLayer2 = -1, sceneWithCamera = -1;

    void SetUp() override {
        EditsRoot::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the set-up would go on with a half-made root.
        if (HasFatalFailure())
            return;
        library = addTitlerTitle("Folder1", "t1");
        input = addInput(SceneCommonDefine::COMMON_INPUT_TITLE_RESOURCE, -1, L"t1", wide(library));
        first = addResourceTitle(TITLE1);
        second = addResourceTitle(TITLE1);
        onLayer2 = addResourceTitle(TITLE2);
        IProjectSceneListManager* scenes = registry()->getProjectSceneSerializerInstance();
        ProjectItemMakers::SceneParts parts;
        parts.input = input;
        parts.title1 = first;
        sceneWithBoth = ProjectItemMakers::addScene(scenes, parts);
        parts = {};
        parts.input = 1001;
        parts.title1 = second;
        sceneWithSecond = ProjectItemMakers::addScene(scenes, parts);
        // Without the reset title1 would still hold second, and the layer 2 scene would refer to a
        // layer 1 title as well.
        parts = {};
        parts.input = 1002;
        parts.title2 = onLayer2;
        sceneWithLayer2 = ProjectItemMakers::addScene(scenes, parts);
        ASSERT_GE(sceneWithLayer2, 0);
        // Everything is on disk before a test takes its snapshot, so these additions never show up
        // as a later difference.
        ASSERT_TRUE(registry()->getProjectInputSerializerInstance()->save());
        ASSERT_TRUE(registry()->getProjectTitleListInstance(TITLE1)->save());
        ASSERT_TRUE(registry()->getProjectTitleListInstance(TITLE2)->save());
        ASSERT_TRUE(scenes->saveScene());
        // 1003 is the known selection that refused requests must leave in place. The journal is
        // cleared after it, so calls made by this selection are not counted against a test.
        next()->selectInput(1003);
        fakes->journal.clear();
    }
    int addResourceTitle(TITLE_NO_t layer) {
        return ProjectItemMakers::addTitle(registry()->getProjectTitleListInstance(layer),
                                           SceneCommonDefine::TitleType_resource, -1, wide(library),
                                           {0, 0, 100});
    }
    // A saved copy of the working project, loaded as the registry's other project.
    int saveOtherProject() {
        EXPECT_TRUE(registry()->getProjectDataInstance()->saveProject(L"Other", ""));
        EXPECT_TRUE(registry()->initializeOtherProject());
        auto* inputs = registry()->getOtherProjectInputList();
        EXPECT_TRUE(inputs && !inputs->empty());
        // The key found here also indexes the other project's title and scene maps. On failure -1
        // comes back and the test runs on, with the failure already recorded.
        return inputs && !inputs->empty() ? inputs->begin()->first : -1;
    }
    SceneCommonDefine::tagInputID request(int id) {
        SceneCommonDefine::tagInputID in;
        in.clientID = p->clientID;
        in.inputID = id;
        return in;
    }
    static std::wstring inputPath(IProjectInputListManager* list, int id) {
        SceneItemReaders::InputInfo info;
        return SceneItemReaders::readInput(list, id, info) ? info.path : L"<none>";
    }
    static std::wstring titlePath(IProjectTitleListManager* list, int id) {
        SceneItemReaders::TitleInfo info;
        return SceneItemReaders::readTitle(list, id, info) ? info.path : L"<none>";
    }
    static SceneCommonDefine::tagSceneItem scene(IProjectSceneListManager* list, int id) {
        SceneCommonDefine::tagSceneItem item;
        // A failed read records a failure but still returns the item, so the caller's own
        // comparison may fail as well.
        EXPECT_TRUE(SceneItemReaders::readStoredScene(list, id, item));
        return item;
    }
    // Every file below the root with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        // Keyed by full path, so an added, removed or altered file makes two snapshots unequal.
        // Folders count through "<dir>", even empty ones. A file rewritten with identical bytes
        // does not show.
        for (const auto& e : std::filesystem::recursive_directory_iterator(tempRoot.root()))
            out[e.path().string()] =
                e.is_regular_file() ? testing_support::TempRootGuard::readFile(e.path().string()) : "<dir>";
        return out;
    }
    // Every XML file below the data root that xmllint refuses.
    std::vector<std::string> refusedXml() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(tempRoot.data())) {
            if (!e.is_regular_file() || e.path().extension() != ".xml")
                continue;
            const std::string cmd =
                std::string(XMLLINT) + " --noout '" + e.path().string() + "' >/dev/null 2>&1";
            const int st = std::system(cmd.c_str());
            // system() returns a wait status, not the exit code: exit 1 arrives as 256.
            // WEXITSTATUS has meaning only after a normal exit, hence the order. If xmllint cannot
            // be found the shell exits with 127, so the files are listed as refused instead of
            // passing unnoticed.
            if (!WIFEXITED(st) || WEXITSTATUS(st) != 0)
                out.push_back(e.path().string());
        }
        return out;
    }
};

TEST_F(TitlerCleanup, AMissingTitleFileMarksTheCurrentAndTheOtherProjects) {
    // Copied while the title is still whole, so the other project starts with unmarked paths.
    const int other = saveOtherProject();
    std::filesystem::remove(titlerPicture(library, "_m"));
    // Taken after the removal, so the test's own deletion is not part of the difference checked at
    // the end.
    const auto before = snapshot();
    controller->selectInput(request(input));

    // Refused: NEXT and the board and the panel see nothing.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(1003, next()->getSelectedInputID());

    // The remaining files of the title are gone; the folder's order file was written again.
    for (const char* k : {"_g", "_s", "_k"})
        EXPECT_FALSE(std::filesystem::exists(titlerPicture(library, k))) << k;
    EXPECT_FALSE(std::filesystem::exists(titlerRoot() + "/" + library));

    // Current project: the input and the first title of each layer are marked; the second title of
    // layer 1, with the same path, is not.
    EXPECT_EQ(L".FileNotFound", inputPath(registry()->getProjectInputSerializerInstance(), input));
    EXPECT_EQ(L".FileNotFound", titlePath(registry()->getProjectTitleListInstance(TITLE1), first));
    EXPECT_EQ(wide(library), titlePath(registry()->getProjectTitleListInstance(TITLE1), second));
    EXPECT_EQ(L".FileNotFound", titlePath(registry()->getProjectTitleListInstance(TITLE2), onLayer2));
    IProjectSceneListManager* scenes = registry()->getProjectSceneSerializerInstance();
    // A scene that used a marked title gets -2 in place of its id, while the scene using second
    // keeps it because that title was not marked.
    EXPECT_EQ(-2, scene(scenes, sceneWithBoth).iTitle1);
    EXPECT_EQ(second, scene(scenes, sceneWithSecond).iTitle1);
    EXPECT_EQ(-2, scene(scenes, sceneWithLayer2).iTitle2);
    // Scene input ids above 1000 name no input of the list: kept.
    ASSERT_LE(input, 1000); // list inputs of library items have ids up to 1000
    EXPECT_EQ(-2, scene(scenes, sceneWithBoth).iInput);

    // The other project: the same marks, in its own lists.
    EXPECT_EQ(L".FileNotFound", inputPath((*registry()->getOtherProjectInputList())[other], input));
    EXPECT_EQ(L".FileNotFound", titlePath((*registry()->getOtherProjectTitleList(TITLE1))[other], first));
    EXPECT_EQ(wide(library), titlePath((*registry()->getOtherProjectTitleList(TITLE1))[other], second));
    EXPECT_EQ(L".FileNotFound", titlePath((*registry()->getOtherProjectTitleList(TITLE2))[other], onLayer2));
    IProjectSceneListManager* otherScenes = (*registry()->getOtherProjectSceneList())[other];
    EXPECT_EQ(-2, scene(otherScenes, sceneWithBoth).iTitle1);
    EXPECT_EQ(-2, scene(otherScenes, sceneWithLayer2).iTitle2);

    // Lists were written (the data root changed) and every XML file of it is well-formed.
    EXPECT_NE(before, snapshot());
    // Comparing with an empty list, not just its size, prints the paths of the refused files on
    // failure.
    EXPECT_EQ(std::vector<std::string>{}, refusedXml());
}

TEST_F(TitlerCleanup, AMissingTitleOfATitleLayerIsRefusedAndCleanedUp) {
    std::filesystem::remove(titlerPicture(library, "_m"));
    SceneCommonDefine::tagTitleItem item;
    item.iClientID = p->clientID;
    item.eTitleNo = TITLE2;
    item.iTitleID = onLayer2;
    controller->selectTitle(item);
    EXPECT_TRUE(journal().empty());
    EXPECT_NE(onLayer2, next()->getTitleID(TITLE2));
    EXPECT_EQ(L".FileNotFound", titlePath(registry()->getProjectTitleListInstance(TITLE2), onLayer2));
    // The request named only a layer 2 title, yet the input with the same path is marked too: the
    // clean-up goes by path, not by the kind of request.
    EXPECT_EQ(L".FileNotFound", inputPath(registry()->getProjectInputSerializerInstance(), input));
}

TEST_F(TitlerCleanup, AnUnreadableButPresentFileRefusesAndChangesNothingOnDisk) {
    // Only the saved copy on disk matters here, so the key is dropped. It is made before the
    // snapshot, which therefore covers its files too.
    saveOtherProject();
    // The file exists but holds no picture. Presence alone must keep the clean-up from starting.
    writeText(titlerPicture(library, "_m"), "half-copied picture");
    const auto before = snapshot();
    LogCapture log;
    controller->selectInput(request(input));
    SceneCommonDefine::tagTitleItem item;
    item.iClientID = p->clientID;
    item.eTitleNo = TITLE1;
    item.iTitleID = first;
    controller->selectTitle(item);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(1003, next()->getSelectedInputID());
    EXPECT_EQ(before, snapshot());
    EXPECT_EQ(wide(library), inputPath(registry()->getProjectInputSerializerInstance(), input));
    EXPECT_EQ(wide(library), titlePath(registry()->getProjectTitleListInstance(TITLE1), first));
    EXPECT_TRUE(log.contains("cannot be read; request refused"));
}

TEST_F(TitlerCleanup, AnAvailableTitleGoesOnNext) {
    controller->selectInput(request(input));
    EXPECT_EQ(input, next()->getSelectedInputID());
    const int bank = FrameMemoryManager::GetInstance()->getBank(FrameMemoryManager::BANK_BKGD);
    const Lines got = journal();
    // Fatal, because the next lines index the first two entries.
    ASSERT_GE(got.size(), 2u);
    // Order matters: the panel's callback is set for the background bank before the picture is
    // loaded into that same bank.
    EXPECT_EQ("panel1.setStillImageCallBack " + std::to_string(bank) + " 5", got[0]);
    EXPECT_EQ("framememory.selectBGFM " + titlerPicture(library, "_g") + " " + std::to_string(bank), got[1]);
}

TEST_F(TitlerCleanup, AFailedListSaveIsReportedAndTheRequestStaysRefused) {
    std::filesystem::remove(titlerPicture(library, "_m"));
    LogCapture log;
    // Writes fail from the first one on, so the clean-up runs but cannot store its marks.
    j4sys_fault_write_after(0);
    controller->selectInput(request(input));
    // Switched off straight after the request so that later writes are not hit.
    j4sys_fault_write_after(-1);
    EXPECT_TRUE(log.contains("input list not saved"));
    // Both messages are expected from one request: a failed input save must not keep the title
    // lists from being tried.
    EXPECT_TRUE(log.contains("title list not saved"));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(1003, next()->getSelectedInputID());
}

TEST_F(TitlerCleanup, AMarkedInputAbove1000KeepsItsScenes) {
    IProjectInputListManager* inputs = registry()->getProjectInputSerializerInstance();
    IProjectSceneListManager* scenes = registry()->getProjectSceneSerializerInstance();
    const int camera = addInput(SceneCommonDefine::COMMON_INPUT_INPUT, 6, L"cam", L"same/path");
    ASSERT_GT(camera, 1000);
    ProjectItemMakers::SceneParts parts;
    parts.input = camera;
    const int s = ProjectItemMakers::addScene(scenes, parts);
    // Called directly, without a request. The result is the id of the input that was marked.
    EXPECT_EQ(camera, ReferenceMarks::markInput(inputs, scenes, L"same/path"));
    EXPECT_EQ(L".FileNotFound", inputPath(inputs, camera));
    EXPECT_EQ(camera, scene(scenes, s).iInput);
    // The first call replaced the path with ".FileNotFound", so nothing matches any more and -1 is
    // returned.
    EXPECT_EQ(-1, ReferenceMarks::markInput(inputs, scenes, L"same/path"));
}

} // namespace
