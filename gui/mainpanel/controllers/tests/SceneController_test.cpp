// The scene controller on the fake back-end: the batched list with the file check of every received
// scene, create, save, rename, remove, order and select, and the update slots' table.
#include "FakeNext.h"
#include "TrackingTestSupport.h"

#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelcontrollers/SceneController.h>

#include <ptc_catalogue.h>
#include <ptc_records_SceneCommonDefine.h>

#include <QSignalSpy>

namespace {

using ctltest::Sent;
using SceneCommonDefine::tagSceneItem;

// The name is built from the id, so scene(2, 1002) is "Scene 2"; tests compare against that text
// to tell a kept name from a changed one. Fields not set here keep the record's defaults.
tagSceneItem scene(int id, int input) {
    tagSceneItem s;
    s.iSceneID = id;
    s.wstrName = L"Scene " + std::to_wstring(id);
    s.iInput = input;
    return s;
}

// A test calls the callbacks the back-end would call and reads what the controller asked of
// service 90 from the recorded requests. The lists of missing ids in FakeNext decide which inputs,
// titles and logos count as gone, and its loadedScene and savedScene show what was handed over.
class SceneControllerTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        wide = std::make_unique<ctltest::WideFactory>(backEnd);
        ctl = SceneController::getInstance();
        ctl->setNextController(&next);
        ctl->setMainPanelFactory(wide.get());
    }
    // The controller was given plain pointers to wide and next, so it has to go while both still
    // exist. Both singletons are cleared so that the next test starts with no list, client id or
    // current scene left over.
    void TearDown() override {
        SceneController::clearInstance();
        MainCurrentStatusManagerCallBack::clearInstance();
        wide.reset();
        ControllerTest::TearDown();
    }
    // Decodes anew on each call what was sent since the last clear, oldest first, so a caller must
    // call it again after answering a request.
    std::vector<SceneCommonDefine::tagGetSceneList> batchRequests() const {
        std::vector<SceneCommonDefine::tagGetSceneList> out;
        for (const Sent& s : backEnd.to(90, PtcCatalogue::ISceneManager_getSceneListBatch))
            out.push_back(ctltest::decode<SceneCommonDefine::tagGetSceneList>(
                s, ptc_unpack_SceneCommonDefine_tagGetSceneList_wire));
        return out;
    }
    // Plays the back-end for one whole read: it announces the total, then answers batch requests
    // until a reply brings no further one. before is the index of the next unanswered request,
    // counted from those already recorded, so serve can be called several times in a test. Without
    // a client id the controller ignores the total, and the loop ends at once with nothing served.
    void serve(const std::vector<tagSceneItem>& items) {
        size_t before = batchRequests().size();
        ctl->getTotalOfSceneListCallBack(static_cast<int>(items.size()));
        while (batchRequests().size() > before) {
            auto r = batchRequests()[before++];
            SceneCommonDefine::tagGetSceneList a;
            a.clientID = r.clientID;
            a.start = r.start;
            for (int i = r.start; i < std::min<int>(items.size(), r.start + r.count); ++i)
                a.items.push_back(items[i]);
            a.itemCount = static_cast<int>(a.items.size());
            // What is left after this batch: with 45 items, the batch from 40 with 5 items gives
            // 45 - (40 + 5) = 0, which ends the read.
            a.remaining = static_cast<int>(items.size()) - (a.start + a.itemCount);
            ctl->getSceneListBatchCallBack(a);
        }
    }
    // The warning requests since the last clear: "+" set, "-" reset, with their scene ids.
    std::vector<std::pair<char, std::vector<int>>> warnings() const {
        std::vector<std::pair<char, std::vector<int>>> out;
        // Goes through all requests to the service rather than asking by method, which would lose
        // the order in which set and reset requests alternate.
        for (const Sent& s : backEnd.to(90)) {
            if (s.method != PtcCatalogue::ISceneManager_setSceneFileWarning &&
                s.method != PtcCatalogue::ISceneManager_resetSceneFileWarning)
                continue;
            auto w = ctltest::decode<SceneCommonDefine::tagSceneFileWarning>(
                s, ptc_unpack_SceneCommonDefine_tagSceneFileWarning_wire);
            // The record carries its length twice, as a number of ids and as bytes at 4 per id;
            // one scene gives count 1 and dataSize 4. Each test that reads warnings checks this
            // along the way.
            EXPECT_EQ(w.count, static_cast<int>(w.sceneIDs.size()));
            EXPECT_EQ(w.dataSize, 4 * w.count);
            out.push_back(
                {s.method == PtcCatalogue::ISceneManager_setSceneFileWarning ? '+' : '-', w.sceneIDs});
        }
        return out;
    }
    std::unique_ptr<ctltest::WideFactory> wide;
    ctltest::FakeNext next;
    SceneController* ctl = nullptr;
};

TEST_F(SceneControllerTest, TheListComesInBatchesAndEveryReceivedSceneIsCheckedOnce) {
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_registerCallBack), 1);
    ctl->getTotalOfSceneListCallBack(3); // before the client id
    EXPECT_TRUE(batchRequests().empty());
    // This hands the id to the controller, which now asks for the total itself; the total it was
    // given too early is not used.
    ctl->getClientID(6);
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_getTotalOfSceneList), 1);
    QSignalSpy done(ctl, SIGNAL(signalsInitializeSceneCtrl()));
    next.missingInputs = {1003};
    std::vector<tagSceneItem> items;
    for (int i = 0; i < 45; ++i)
        items.push_back(scene(100 + i, i == 7 ? 1003 : 1001));
    serve(items);
    auto r = batchRequests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2].start, 40);
    EXPECT_EQ(r[2].count, 5);
    EXPECT_EQ(done.count(), 1);
    ASSERT_EQ(ctl->getSceneData().size(), 45u);
    EXPECT_EQ(ctl->getSceneData()[44]->iSceneID, 144);
    auto w = warnings();
    // An unmarked scene is reported too, with a reset, so there are as many requests as scenes.
    ASSERT_EQ(w.size(), 45u);
    EXPECT_EQ(w[7], (std::pair<char, std::vector<int>>{'+', {107}}));
    EXPECT_EQ(w[8], (std::pair<char, std::vector<int>>{'-', {108}}));
    EXPECT_TRUE(ctl->getSceneDataItem(107)->bIsFileWarningExist);

    // An empty list is still read with one request of count 0; its reply finishes the read,
    // empties the old list and raises the signal again.
    serve({});
    EXPECT_EQ(batchRequests().back().count, 0);
    EXPECT_EQ(done.count(), 2);
    EXPECT_TRUE(ctl->getSceneData().empty());
}

// The mark over a row tells of a scene's input: none (-1), gone (-2), its file missing (the negative
// id) or not in the input list; only a scene on an input that is there goes unmarked.
TEST_F(SceneControllerTest, AnInputNoneGoneOrMissingMarksAScene) {
    ctl->getClientID(6);
    next.missingInputs = {1003};
    // Scene 5 already holds the negated id, the form a field takes once its file is known to be
    // missing, and is marked although the list of missing inputs has 1003, not -1003.
    serve({scene(1, -1), scene(2, -2), scene(3, 1003), scene(4, 1001), scene(5, -1003)});
    EXPECT_EQ(warnings(), (std::vector<std::pair<char, std::vector<int>>>{
                              {'+', {1}}, {'+', {2}}, {'+', {3}}, {'-', {4}}, {'+', {5}}}));
    EXPECT_TRUE(ctl->getSceneDataItem(1)->bIsFileWarningExist);
    EXPECT_FALSE(ctl->getSceneDataItem(4)->bIsFileWarningExist);
}

// The back-end sends the stored order when another client changed the scenes or their order: a list
// that does not stand in it is read again and the panes rebuild their rows, without the start-up's
// or a project load's cascade; an order the list already stands in asks for nothing.
TEST_F(SceneControllerTest, AnotherClientsOrderReadsTheListAgain) {
    auto order = [](std::vector<int> ids) {
        SceneCommonDefine::tagSceneSortList o;
        o.sceneIDs = ids;
        return o;
    };
    ctl->getClientID(6);
    QSignalSpy loaded(ctl, SIGNAL(signalsInitializeSceneCtrl()));
    QSignalSpy changed(ctl, SIGNAL(signalSceneListChanged()));
    serve({scene(1, 1001), scene(2, 1002), scene(3, 1003)});
    ASSERT_EQ(loaded.count(), 1);
    backEnd.clear();
    ctl->getSceneSortListCallBack(order({1, 2, 3}));
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_getTotalOfSceneList), 0);
    ctl->getSceneSortListCallBack(order({3, 1, 2, 4}));
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_getTotalOfSceneList), 1);
    serve({scene(3, 1003), scene(1, 1001), scene(2, 1002), scene(4, 1004)});
    // The start-up signal stays at 1; a re-read that a notice set off raises
    // signalSceneListChanged in its place.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(ctl->getSceneData().size(), 4u);
    EXPECT_EQ(ctl->getSceneData()[0]->iSceneID, 3);

    // A notice during a read is taken once that read is in.
    backEnd.clear();
    // The batch is answered by hand here, because serve would complete the read in one call and
    // leave no gap in which the second notice could arrive.
    ctl->getSceneSortListCallBack(order({4}));
    ctl->getTotalOfSceneListCallBack(1);
    // The read is under way, so this notice has to wait. When the batch is in, the list holds only
    // scene 4, which does not match {2}, and a second total is asked for: two requests in all.
    ctl->getSceneSortListCallBack(order({2}));
    SceneCommonDefine::tagGetSceneList batch;
    batch.items = {scene(4, 1004)};
    batch.itemCount = 1;
    ctl->getSceneListBatchCallBack(batch);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_getTotalOfSceneList), 2);
}

TEST_F(SceneControllerTest, APanesSceneSurvivesARefresh) {
    ctl->getClientID(6);
    serve({scene(1, 1001), scene(2, 1002)});
    // This copies the list, not the scenes. The refresh has to make new entries; reusing the old
    // ones would change a scene that a holder still reads.
    auto held = ctl->getSceneData();
    serve({scene(3, 1001)});
    EXPECT_EQ(held[1]->wstrName, L"Scene 2");
    EXPECT_EQ(ctl->getSceneData().size(), 1u);
}

TEST_F(SceneControllerTest, CreateCopiesTheReplyClearsTheKeyModeAndAFullDiskAddsNothing) {
    ctl->getClientID(6);
    serve({scene(1, 1001)});
    QSignalSpy finished(ctl, SIGNAL(signalCreateSceneFinish(bool)));
    ctl->slotCreateScene();
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_createScene), 1);
    SceneCommonDefine::tagCreateSceneParam full;
    full.isDiskFull = 1;
    full.item = scene(9, 1001);
    ctl->CreateSceneCallBack(full);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_EQ(ctl->getSceneData().size(), 1u);
    EXPECT_EQ(ctl->getCurrentSceneID(), -1);

    SceneCommonDefine::tagCreateSceneParam ok;
    // These values differ from what the new scene must hold, which shows the fields that are taken
    // over: title 3005 is copied, while the logo position 0.5, the AUX display flag, snapshot 4
    // and the chroma key's mode are not.
    ok.item = scene(9, 1002);
    ok.item.iTitle1 = 3005;
    ok.item.bIsTitle1Exist = true;
    ok.item.fLogo1PosX = 0.5f;
    ok.item.bIsAuxDisplay = false;
    ok.item.iLastSnapShotID = 4;
    ok.item.sceneItemEffect.fg1.chromakey.eMode =
        static_cast<decltype(ok.item.sceneItemEffect.fg1.chromakey.eMode)>(1);
    ok.item.sceneItemEffect.fg1.chromakey.bDisableOthers = true;
    backEnd.clear();
    ctl->CreateSceneCallBack(ok);
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    auto made = ctl->getCreateSceneItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->iSceneID, 9);
    EXPECT_EQ(made->iTitle1, 3005);
    EXPECT_FLOAT_EQ(made->fLogo1PosX, 0.0f); // key positions keep their defaults
    EXPECT_TRUE(made->bIsAuxDisplay);
    EXPECT_EQ(made->iLastSnapShotID, -1);
    EXPECT_EQ(static_cast<int>(made->sceneItemEffect.fg1.chromakey.eMode), 0);
    EXPECT_FALSE(made->sceneItemEffect.fg1.chromakey.bDisableOthers);
    EXPECT_EQ(ctl->getCurrentSceneID(), 9);
    ASSERT_NE(next.savedScene, nullptr);
    EXPECT_EQ(warnings(), (std::vector<std::pair<char, std::vector<int>>>{{'-', {9}}}));
}

TEST_F(SceneControllerTest, RenameRemoveOrderAndSelectGoToTheServiceAndTheList) {
    ctl->getClientID(6);
    serve({scene(1, 1001), scene(2, 1002), scene(3, 1003)});
    backEnd.clear();
    ctl->renameScene(2, L"Opening");
    EXPECT_EQ(ctl->getSceneDataItem(2)->wstrName, L"Opening");
    auto rn = ctltest::decode<SceneCommonDefine::tagRenameSceneStruct>(
        backEnd.to(90, PtcCatalogue::ISceneManager_renameScene).at(0),
        ptc_unpack_SceneCommonDefine_tagRenameSceneStruct_wire);
    EXPECT_EQ(rn.clientID, 6);
    EXPECT_EQ(rn.name, L"Opening");
    ctl->removeScene(1);
    EXPECT_EQ(ctl->getSceneDataItem(1), nullptr);
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_removeScene), 1);
    int order[] = {3, 2};
    ctl->sort(order, 2);
    auto so = ctltest::decode<SceneCommonDefine::tagSceneSortList>(
        backEnd.to(90, PtcCatalogue::ISceneManager_setSceneOrder).at(0),
        ptc_unpack_SceneCommonDefine_tagSceneSortList_wire);
    EXPECT_EQ(so.sceneIDs, (std::vector<int>{3, 2}));
    EXPECT_EQ(so.dataSize, 8);
    ctl->selectScene(3);
    ASSERT_NE(next.loadedScene, nullptr);
    EXPECT_EQ(next.loadedScene->iSceneID, 3);
    EXPECT_EQ(ctl->getCurrentSceneID(), 3);
    next.loadedScene = nullptr;
    // An id that is not in the list becomes the current id all the same, but no scene is handed to
    // the next controller.
    ctl->selectScene(77);
    EXPECT_EQ(next.loadedScene, nullptr);
    EXPECT_EQ(ctl->getCurrentSceneID(), 77);
}

TEST_F(SceneControllerTest, SavingDropsAGoneTitleAndOnlyAMissingInputWarns) {
    ctl->getClientID(6);
    serve({scene(1, 1001)});
    // saveScene takes the contents from this scene. Its name is "Scene -1", so the checks can tell
    // that the listed scene takes over the input but keeps its own name.
    next.nextScene = scene(-1, 1002);
    next.nextScene.iTitle1 = 3005;
    next.nextScene.bIsTitle1Exist = true;
    next.nextScene.bIsTitle1Display = false;
    next.missingTitles1 = {3005};
    backEnd.clear();
    ctl->saveScene(1);
    auto s = ctl->getSceneDataItem(1);
    // A title whose file is gone is removed: id -1, not existing, and the display flag back to
    // true, though the source had false.
    EXPECT_EQ(s->iTitle1, -1);
    EXPECT_FALSE(s->bIsTitle1Exist);
    EXPECT_TRUE(s->bIsTitle1Display);
    EXPECT_EQ(s->iInput, 1002);
    EXPECT_EQ(s->wstrName, L"Scene 1");
    EXPECT_FALSE(s->bIsFileWarningExist);
    EXPECT_TRUE(s->bIsAnimate); // a live input without keys
    EXPECT_EQ(warnings(), (std::vector<std::pair<char, std::vector<int>>>{{'-', {1}}}));
    EXPECT_EQ(next.savedScene, s.get());
    EXPECT_EQ(backEnd.count(90, PtcCatalogue::ISceneManager_saveScene), 1);
}

// One row: which slot, the listed id, the mode, the scene's field before, and what must follow.
struct Row {
    const char* slot;
    int id;
    int mode;
    int before;
    int after;
    bool warned; // the scene's mark afterwards
    int reports; // scenes in the set request (+) or the reset request (-); 0 none
};

class UpdateSlots : public SceneControllerTest {
protected:
    // Returns a reference, so the same lookup sets the field before the call and reads it
    // afterwards. Any name other than the first five means logo 2, here and in call(), so a
    // misspelt slot would test that one.
    int32_t& field(tagSceneItem& s, const std::string& slot) {
        if (slot == "input")
            return s.iInput;
        if (slot == "aux")
            return s.iAux;
        if (slot == "title1")
            return s.iTitle1;
        if (slot == "title2")
            return s.iTitle2;
        if (slot == "logo1")
            return s.iLogo1;
        return s.iLogo2;
    }
    void call(const std::string& slot, QList<int> ids, int mode) {
        if (slot == "input")
            ctl->slotUpdateSceneDataByInput(ids, mode);
        else if (slot == "aux")
            ctl->slotUpdateSceneDataByAux(ids, mode);
        else if (slot == "title1")
            ctl->slotUpdateSceneDataByTitle1(ids, mode);
        else if (slot == "title2")
            ctl->slotUpdateSceneDataByTitle2(ids, mode);
        else if (slot == "logo1")
            ctl->slotUpdateSceneDataByLogo1(ids, mode);
        else
            ctl->slotUpdateSceneDataByLogo2(ids, mode);
    }
};

TEST_F(UpdateSlots, EachModeGivesItsFieldWarningSignalAndOneReport) {
    // In the first row scene 10 uses input 1003, the slot is told of 1003 in mode 0, and the field
    // must become -1003 with one set request. Mode 2 turns -1003 back. Input 5, AUX 2000, title 12
    // and logo 4 become -2, gone, instead of being negated. 1009 and 2009 keep their id in mode 0
    // but are marked, and are negated in mode 1. Mode 3 changes nothing.
    const std::vector<Row> table = {
        {"input", 1003, 0, 1003, -1003, true, +1},
        {"input", 1003, 1, 1003, -1003, true, +1},
        {"input", 1003, 2, -1003, 1003, false, -1},
        {"input", 1009, 0, 1009, 1009, true, +1},
        {"input", 1009, 1, 1009, -1009, true, +1},
        {"input", 1009, 2, -1009, 1009, false, -1},
        {"input", 5, 1, 5, -2, true, +1},
        {"aux", 2003, 0, 2003, -2003, true, +1},
        {"aux", 2003, 1, 2003, -2003, true, +1},
        {"aux", 2003, 2, -2003, 2003, false, -1},
        {"aux", 2009, 0, 2009, 2009, true, +1},
        {"aux", 2009, 1, 2009, -2009, true, +1},
        {"aux", 2000, 0, 2000, -2, true, +1},
        {"aux", 7, 2, -7, -7, true, 0},
        {"title1", 3005, 0, 3005, -3005, true, +1},
        {"title1", 3005, 1, 3005, -3005, true, +1},
        {"title1", 3005, 2, -3005, 3005, false, -1},
        {"title2", 3005, 1, 3005, -3005, true, +1},
        {"title2", 3005, 2, -3005, 3005, false, -1},
        {"title2", 12, 0, 12, -2, true, +1},
        {"logo1", 4, 0, 4, -2, true, +1},
        {"logo2", 4, 1, 4, -2, true, +1},
        {"logo1", 4, 0, -4, -4, false, 0},
        {"input", 1003, 3, 1003, 1003, false, 0},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.slot) + " " + std::to_string(row.id) + " mode " +
                     std::to_string(row.mode));
        tagSceneItem s = scene(10, 1001);
        // Every field that a row does not test holds an id that no row lists, so a change or
        // report can only come from the field under test.
        s.bIsTitle1Exist = s.bIsTitle2Exist = s.bIsLogo1Exist = s.bIsLogo2Exist = s.bIsAuxExist = true;
        s.iTitle1 = s.iTitle2 = 3001;
        s.iLogo1 = s.iLogo2 = 1;
        s.iAux = 2001;
        field(s, row.slot) = row.before;
        tagSceneItem other = scene(11, 1001); // refers to nothing listed
        other.iTitle1 = other.iTitle2 = -1;
        // The files of the listed items: gone in modes 0 and 1, back in mode 2; the media player's
        // input and AUX source lost their clip.
        next.missingInputs.clear();
        next.missingAux.clear();
        next.missingTitles1.clear();
        next.missingTitles2.clear();
        next.missingLogos1.clear();
        next.missingLogos2.clear();
        if (row.mode != 2) {
            next.missingInputs = {1009};
            next.missingAux = {2009};
        }
        ctl->getClientID(6);
        serve({s, other});
        auto held = ctl->getSceneDataItem(10);
        // The read above sent its own marks and resets; they are dropped so that only the slot's
        // reports count.
        backEnd.clear();
        QSignalSpy shown(ctl, SIGNAL(signalShowWarningInfo(int, bool)));
        call(row.slot, {row.id}, row.mode);
        EXPECT_EQ(field(*held, row.slot), row.after);
        EXPECT_EQ(held->bIsFileWarningExist, row.warned);
        auto w = warnings();
        if (row.reports == 0) {
            // No report does not mean no mark: AUX -7 in mode 2 stays marked from the read, and
            // nothing is sent.
            EXPECT_TRUE(w.empty());
            EXPECT_EQ(shown.count(), 0);
        } else {
            ASSERT_EQ(w.size(), 1u);
            EXPECT_EQ(w[0], (std::pair<char, std::vector<int>>{row.reports > 0 ? '+' : '-', {10}}));
            ASSERT_EQ(shown.count(), 1);
            EXPECT_EQ(shown.at(0).at(0).toInt(), 10);
            EXPECT_EQ(shown.at(0).at(1).toBool(), row.warned);
        }
    }
}

TEST_F(UpdateSlots, NoneAndGoneAreNeverMatchedAndOnlyTheFirstReferringIdApplies) {
    ctl->getClientID(6);
    tagSceneItem gone = scene(1, -2);
    tagSceneItem none = scene(2, -1);
    tagSceneItem both = scene(3, 1004);
    serve({gone, none, both});
    backEnd.clear();
    QSignalSpy shown(ctl, SIGNAL(signalShowWarningInfo(int, bool)));
    // 2 and 1 are the gone and none values without their sign, so a match by magnitude would hit
    // scenes 1 and 2. 1004 turns scene 3 to -1004, and the -1004 after it must not count as a
    // second hit: one signal, one report.
    ctl->slotUpdateSceneDataByInput({2, 1, 1004, -1004}, 1);
    EXPECT_EQ(ctl->getSceneDataItem(1)->iInput, -2);
    EXPECT_EQ(ctl->getSceneDataItem(2)->iInput, -1);
    EXPECT_EQ(ctl->getSceneDataItem(3)->iInput, -1004);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(warnings(), (std::vector<std::pair<char, std::vector<int>>>{{'+', {3}}}));
}

TEST_F(UpdateSlots, EffectScenesTestEveryInputFieldAndSignalOncePerScene) {
    next.doubleEffects = {9};
    next.missingInputs = {1009};
    ctl->getClientID(6);
    // With a double effect the background and both foreground inputs count besides iInput. Three
    // fields share 1003 and FG 1 has 1009, so one call concerns several fields of one scene.
    tagSceneItem s = scene(20, 1003);
    s.bIsEffectExist = true;
    s.iEffect = 9;
    s.iBGInput = 1003;
    s.iFGInput1 = 1009;
    s.iFGInput2 = 1003;
    serve({s});
    auto held = ctl->getSceneDataItem(20);
    ASSERT_TRUE(held->bIsFileWarningExist); // FG 1 is the media player without its clip
    backEnd.clear();
    QSignalSpy shown(ctl, SIGNAL(signalShowWarningInfo(int, bool)));
    // 1003 is negated in all three of its fields, while 1009 keeps its id in mode 0, as in the
    // table above.
    ctl->slotUpdateSceneDataByInput({1003, 1009}, 0);
    EXPECT_EQ(held->iInput, -1003);
    EXPECT_EQ(held->iBGInput, -1003);
    EXPECT_EQ(held->iFGInput1, 1009);
    EXPECT_EQ(held->iFGInput2, -1003);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(warnings().empty()); // the mark was already set: nothing changed to report
    // The clip has to be back first: 1009 in FG 1 was enough to mark the scene during the read,
    // and restoring 1003 alone would leave that cause standing.
    next.missingInputs.clear();
    ctl->slotUpdateSceneDataByInput({1003}, 2);
    EXPECT_EQ(held->iBGInput, 1003);
    EXPECT_EQ(held->iFGInput2, 1003);
    EXPECT_FALSE(held->bIsFileWarningExist);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_FALSE(shown.at(1).at(1).toBool());
    EXPECT_EQ(warnings(), (std::vector<std::pair<char, std::vector<int>>>{{'-', {20}}}));
}

} // namespace
