// The AUX and effect controllers, the source list client and the titler link's dispatch against the
// fake back-end.
#include "ListControllersTestSupport.h"

#include <mainpanelcontrollers/AuxController.h>
#include <mainpanelcontrollers/EffectController.h>
#include <mainpanelcontrollers/MainSourceManagerCallBack.h>
#include <mainpanelcontrollers/MediaFileManagerCallBack.h>
#include <mainpanelcontrollers/TitlerCallBack.h>

#include <ISubPanelController.h>
#include <TitlerCallBackAdapter.h>
#include <ptc_catalogue.h>
#include <ptc_records_AddSourceDef.h>
#include <ptc_records_SceneCommonDefine.h>
#include <ptc_records_SubCommonDefine.h>

#include <ptc/MsgPack.h>
#include <ptc/PTC.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using ctltest::Sent;

// Builds one list record whose name follows from its id, so aux(2004, 3) is called "AUX 2004". The
// still path defaults to a non-empty value; tests that need an item without a still file pass L"".
SceneCommonDefine::tagAuxItem aux(int id, int type, const std::wstring& still = L"s.png") {
    SceneCommonDefine::tagAuxItem a;
    a.iAuxID = id;
    a.iType = type;
    a.wstrName = L"AUX " + std::to_wstring(id);
    a.wstrThumbnailPath = still;
    return a;
}

// Runs the singleton AUX controller against the recording back-end. The signals connected in SetUp
// write to seen and removes, while outgoing calls are looked up in backEnd by destination number:
// 18 for the AUX manager, 110 for the sub panel, 117 for the titler and 53 for the media file
// manager.
class AuxTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        ctrl = AuxController::getInstance();
        // The recorders are connected before the factory and the sub panel are handed over, so a
        // signal raised during that wiring would be recorded as well. Tests that care only about
        // later signals clear seen first.
        QObject::connect(ctrl, &IAuxController::signalsInitializeAuxCtrl, [this] { seen.push_back("init"); });
        QObject::connect(ctrl, &IAuxController::signalsAddAux, [this] { seen.push_back("add"); });
        QObject::connect(ctrl, &IAuxController::signalsEditTitler, [this] { seen.push_back("edit"); });
        QObject::connect(ctrl, &IAuxController::signalsDeleteTitler, [this] { seen.push_back("delete"); });
        QObject::connect(ctrl, &IAuxController::signalGetTotalOfAuxCallbacked,
                         [this](int n) { seen.push_back("total " + std::to_string(n)); });
        QObject::connect(ctrl, &IAuxController::signalsRemoveAUX, [this](QList<int> ids, int mode) {
            removes.push_back({std::vector<int>(ids.begin(), ids.end()), mode});
        });
        ctrl->setMainPanelFactory(lists.get());
        void* sub = nullptr;
        // The factory returns the sub panel as a bare void pointer. The fixture takes ownership
        // through subPanel and lends the controller a raw pointer, so the object has to outlive
        // the controller's use of it.
        lists->createInstance(110, &sub);
        subPanel.reset(static_cast<ISubPanelController*>(sub));
        ctrl->setISubPanelController(subPanel.get());
    }
    void TearDown() override {
        // The controller goes first because it was given raw pointers to subPanel and lists. The
        // factory follows the objects that were set up with it, and the base fixture with the
        // back-end comes last.
        AuxController::clearInstance();
        MediaFileManagerCallBack::clearInstance();
        subPanel.reset();
        lists.reset();
        ControllerTest::TearDown();
    }
    // Plays the back-end's side of a list load: it announces the total, then answers the batch
    // requests the controller sends until none is left open. The controller must have had
    // getClientID first, since without it a total starts no request and the loop has nothing to
    // answer.
    void load(const std::vector<SceneCommonDefine::tagAuxItem>& all) {
        ctrl->getTotalOfAUXListCallBack(static_cast<int>(all.size()));
        auto r = backEnd.to(18, PtcCatalogue::IAuxManager_getAUXListBatched);
        // Each answer may make the controller ask for the next batch, so the recorded requests are
        // fetched again on every pass. The index answered is a member and is not reset, which lets
        // a second load in the same test skip the requests that the first one already served.
        for (; answered < r.size(); r = backEnd.to(18, PtcCatalogue::IAuxManager_getAUXListBatched)) {
            auto q = ctltest::decode<SceneCommonDefine::tagGetAuxList>(
                r[answered++], ptc_unpack_SceneCommonDefine_tagGetAuxList_wire);
            SceneCommonDefine::tagGetAuxList a;
            a.start = q.start;
            // Cuts the batch at the end of the list. With 5 items and a request for start 0 and
            // count 3, end is 3, three items go out and remaining becomes 2; a following request
            // from 3 gets the last two and remaining 0.
            const int end = std::min<int>(q.start + q.count, static_cast<int>(all.size()));
            for (int i = q.start; i < end; ++i)
                a.items.push_back(all[static_cast<size_t>(i)]);
            a.itemCount = static_cast<int>(a.items.size());
            a.remaining = static_cast<int>(all.size()) - std::max(end, q.start);
            ctrl->getAUXListBatchedCallBack(a);
        }
    }
    // Gives the ids in the controller's own order, so comparing the result checks the position of
    // each item as well as its presence.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const auto& a : *ctrl->loadAuxData())
            out.push_back(a->iAuxID);
        return out;
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    std::unique_ptr<ISubPanelController> subPanel;
    AuxController* ctrl = nullptr;
    // Signals in the order they arrived, with the total written into its entry, for example "total
    // 3". Comparing the whole vector therefore also catches an extra or misplaced signal.
    std::vector<std::string> seen;
    // Arguments of signalsRemoveAUX: the ids and the mode. The tests below expect mode 0 for a
    // delete notice, 1 for a removal asked for here, and 2 for an item that was added or whose
    // media file changed.
    std::vector<std::pair<std::vector<int>, int>> removes;
    size_t answered = 0;
};

TEST_F(AuxTest, ATotalBeforeRegistrationIsSignalledAndStartsNothing) {
    // getClientID has not been called, so the total is passed on to listeners but no batch request
    // may follow.
    ctrl->getTotalOfAUXListCallBack(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"total 3"}));
    EXPECT_EQ(backEnd.count(18, PtcCatalogue::IAuxManager_getAUXListBatched), 0);
}

TEST_F(AuxTest, LoadThenAnUpdateAddsAndTheScenesGetTheFilesBack) {
    ctrl->getClientID(3);
    EXPECT_EQ(backEnd.count(18, PtcCatalogue::IAuxManager_registerNotifyCallBack), 1);
    load({aux(2001, 3), aux(2002, 2)});
    EXPECT_EQ(seen, (std::vector<std::string>{"total 2", "init"}));
    seen.clear();
    // Marks the next load as an update. The same total and batch exchange then ends in "add" where
    // the first load ended in "init".
    ctrl->onUpdateAux();
    auto renamed = aux(2002, 2);
    renamed.wstrName = L"Still";
    // The new item stands between the two known ones and 2002 has a new name. The controller must
    // take over the back-end's order and the changed record, not just append 2005 at the end.
    load({aux(2001, 3), aux(2005, 2), renamed});
    EXPECT_EQ(ids(), (std::vector<int>{2001, 2005, 2002}));
    EXPECT_EQ(ctrl->getAuxDataItem(2002)->wstrName, L"Still");
    EXPECT_EQ(seen, (std::vector<std::string>{"total 3", "add"}));
    // Only the new id is reported with mode 2; the renamed 2002 is not in the list.
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, int>{{2005}, 2}));
}

TEST_F(AuxTest, RemovalSendsThirdFieldZeroAndADefaultRecordToTheSubPanel) {
    ctrl->getClientID(3);
    load({aux(2001, 3), aux(2003, 2)});
    ctrl->removeAux(2003);
    // The item has left the local list as soon as removeAux returns; no answer from the back-end
    // is played in between.
    EXPECT_EQ(ids(), (std::vector<int>{2001}));
    auto sent = backEnd.to(18, PtcCatalogue::IAuxManager_removeAux);
    ASSERT_EQ(sent.size(), 1u);
    auto opt = ctltest::decode<SceneCommonDefine::tagRemoveOption>(
        sent[0], ptc_unpack_SceneCommonDefine_tagRemoveOption_wire);
    EXPECT_EQ(opt.clientID, 3);
    EXPECT_EQ(opt.itemID, 2003);
    EXPECT_EQ(opt.listNo, 0);
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, int>{{2003}, 1}));
    auto pgm = backEnd.to(110, PtcCatalogue::ISubPanelController_updatePGM);
    ASSERT_EQ(pgm.size(), 1u);
    // This record is read with the pgm unpacker, not the wire one used for the other messages. The
    // removal is expected to send the sub panel an untouched default record, hence the comparison
    // with a freshly constructed tagInputItem.
    auto item = ctltest::decode<SceneCommonDefine::tagInputItem>(
        pgm[0], ptc_unpack_SceneCommonDefine_tagInputItem_pgm);
    EXPECT_EQ(item.iInputID, SceneCommonDefine::tagInputItem().iInputID);
    EXPECT_EQ(item.iPortNum, -1);
}

TEST_F(AuxTest, NoticesDeleteEditAndNames) {
    ctrl->getClientID(3);
    // Both items sit on input 2 and differ in type, 3 against 2. The rename further down must
    // reach only the type 3 item, so the shared input number is what makes that check meaningful.
    auto live = aux(2004, 3);
    live.iInputID = 2;
    auto still = aux(2006, 2);
    still.iInputID = 2;
    load({live, still});
    seen.clear();
    // Neither id is in the loaded list. The notice is still signalled with both ids in their given
    // order, so the controller does not filter them against its own data.
    ctrl->updateAuxDeleteNotify(ctltest::ids({2005, 2009}), 2, 8);
    EXPECT_EQ(seen, (std::vector<std::string>{"delete"}));
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, int>{{2005, 2009}, 0}));
    seen.clear();
    // Notices without ids must be ignored completely: no signal, and removes still holds just the
    // one entry from the notice above.
    ctrl->updateAuxDeleteNotify({}, 0, 0);
    ctrl->updateAuxEditNotify({}, 0, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(removes.size(), 1u);

    int names = 0;
    QObject::connect(ctrl, &IAuxController::signalSetInputName,
                     [&](SceneCommonDefine::tagSystemModifyInputName) { ++names; });
    SceneCommonDefine::tagSystemModifyInputName n;
    n.portNo = 2;
    n.name = L"Stage";
    // A name notice with list type 1 leaves the AUX list alone even though port 2 matches. The
    // same notice with type 2 is applied and signalled once.
    n.listType = 1;
    ctrl->updateInputNameNotify(n);
    EXPECT_EQ(names, 0);
    EXPECT_EQ(ctrl->getAuxDataItem(2004)->wstrName, L"AUX 2004");
    n.listType = 2;
    ctrl->updateInputNameNotify(n);
    EXPECT_EQ(names, 1);
    EXPECT_EQ(ctrl->getAuxDataItem(2004)->wstrName, L"Stage");
    EXPECT_EQ(ctrl->getAuxDataItem(2006)->wstrName, L"AUX 2006");

    ctrl->updateAuxEditNotify(ctltest::ids({2004}), 1, 4);
    // An edit notice is followed by a reload. "edit" has to be the last entry, after the "total 2"
    // that this load produces, so listeners hear of the edit once the new data is in.
    load({live, still});
    EXPECT_EQ(seen.back(), "edit");
}

TEST_F(AuxTest, FileQueriesAndTheMediaPlayer) {
    ctrl->getClientID(3);
    auto player = aux(2009, 10, L"");
    player.wstrPath = L"/clips/a.mxf";
    auto live = aux(2001, 3, L"");
    live.bIsAnimate = true;
    load({live, aux(2002, 2, L""), player});
    // All three items have an empty still path, yet only the type 2 item counts as lacking its
    // file. The animated type 3 item, the type 10 item with a clip path and the unknown id 2999
    // all give true.
    EXPECT_TRUE(ctrl->isStillAuxFileExitByAuxId(2001));
    EXPECT_FALSE(ctrl->isStillAuxFileExitByAuxId(2002));
    EXPECT_TRUE(ctrl->isStillAuxFileExitByAuxId(2009));
    EXPECT_TRUE(ctrl->isStillAuxFileExitByAuxId(2999));
    // Selection and monitoring are separate states: the type 10 item is selected while a type 3
    // item is monitored, so the two queries must differ. The file opened next is then reported for
    // the selected 2009.
    ctrl->selectAux(2009);
    ctrl->setMonitorAuxID(2001);
    EXPECT_TRUE(ctrl->isSelectedMediaPlayer());
    EXPECT_FALSE(ctrl->isMonitoredMediaPlayer());
    ctrl->slotMediaFileOpenedAtSubPanel(L"/clips/b.mxf", L"b");
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, int>{{2009}, 2}));
    // Both go to the operation log under the test's root.
    int lines = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(tempRoot.root())) {
        if (!f.is_regular_file())
            continue;
        std::ifstream in(f.path());
        // Each matching line adds one, since the two searches are joined by a logical or. The path
        // entry cannot match the second pattern, because a slash follows the bracket and space
        // there instead of "b". One entry for the path and one for the name make 2.
        for (std::string l; std::getline(in, l);)
            lines += l.find("[slotUpdateMediaFileName] /clips/b.mxf") != std::string::npos ||
                     l.find("[slotUpdateMediaFileName] b") != std::string::npos;
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(AuxTest, TitlerForTheAuxList) {
    auto* titler = TitlerCallBack::getInstance();
    titler->initialize(lists.get());
    ctrl->setTitlerCallBack(titler);
    // The id given here has to be kept until the titler reports back: it returns as afterID in the
    // request checked at the end, although the titler's result itself carries only a target and a
    // folder.
    ctrl->createTitler(2001);
    auto opened = backEnd.to(117, PtcCatalogue::ITitler_showTitlerCreate);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(opened[0]), 2);
    // Without a registered media library the result is dropped.
    _CALLBACK_TITLER_PARAMTER p;
    // Target 2 stands for the AUX list, the same number that was sent when the titler was opened.
    // It routes the result to this controller.
    p.target = 2;
    p.folderPath = L"/titles/new";
    titler->finishTitlerCreateCallback(p);
    EXPECT_EQ(backEnd.count(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInAux), 0);
    auto* media = MediaFileManagerCallBack::getInstance();
    media->initialize(lists.get());
    // Registering the client id is what opens the way. The identical result, dropped a moment ago,
    // now leads to one request, and the dropped attempt has not used up the remembered id 2001.
    media->getClientID(9);
    titler->finishTitlerCreateCallback(p);
    auto made = backEnd.to(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInAux);
    ASSERT_EQ(made.size(), 1u);
    auto c = ctltest::decode<AddSourceDef::_tagCreateNewTitlerParam>(
        made[0], ptc_unpack_AddSourceDef__tagCreateNewTitlerParam_wire);
    EXPECT_EQ(c.afterID, 2001);
    EXPECT_EQ(c.folder, L"/titles/new");
}

// The titler's callback frame through the generated adapter reaches the one controller of its
// target; an unknown target reaches nobody.
TEST(TitlerDispatch, TargetsReachTheirControllersOnly) {
    auto* titler = TitlerCallBack::getInstance();
    std::vector<std::string> reached;
    QObject::connect(titler, &TitlerCallBack::signalTitle1CreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING l) {
                         // The number of paths goes into the entry, so "title1 2" also shows that
                         // both packed paths were unpacked from the frame.
                         reached.push_back("title1 " + std::to_string(l.paths.size()));
                     });
    QObject::connect(titler, &TitlerCallBack::signalTitle2CreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("title2"); });
    QObject::connect(titler, &TitlerCallBack::signalAuxCreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("aux"); });
    QObject::connect(titler, &TitlerCallBack::signalInputCreateNewCallBack,
                     [&](std::wstring, VECTOR_STRING) { reached.push_back("input"); });
    TitlerCallBackAdapter adapter(0);
    // The cast picks the ITitlerCallBack part of the object before the pointer is handed over,
    // which matters when a class has several bases.
    adapter.setTarget(static_cast<ITitlerCallBack*>(titler));
    // Expected routes are 0 to title1, 2 to aux and 3 to input, while 7 matches none. The title2
    // slot is connected to show that it stays silent.
    for (int target : {0, 2, 3, 7}) {
        simplebuffer paths;
        CSimpleBuffer::simplebuffer_init(&paths, nullptr, 0);
        CPack_Simplebuffer::pack_simplebuffer_wstring(&paths, L"/titles/out/a.vtt");
        CPack_Simplebuffer::pack_simplebuffer_wstring(&paths, L"/titles/out/b.vtt");
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        // The order of the fields is the frame's format and must match what the adapter reads:
        // target, folder, the packed paths as raw bytes, their size in bytes, and last the number
        // of paths.
        CPack_Simplebuffer::pack_simplebuffer_int(&b, target);
        CPack_Simplebuffer::pack_simplebuffer_wstring(&b, L"/titles/out");
        CPack_Simplebuffer::pack_simplebuffer_raw(&b, paths.data, static_cast<uint32_t>(paths.size));
        CPack_Simplebuffer::pack_simplebuffer_int(&b, static_cast<int32_t>(paths.size));
        CPack_Simplebuffer::pack_simplebuffer_int(&b, 2);
        PTC::Event e(0, PtcCatalogue::ITitlerCallBack_finishTitlerCreateCallback, b.data,
                     static_cast<long>(b.size), true, true);
        adapter.receive(&e);
        // The event was built on b.data, so the buffers are released only after receive has
        // returned. Each round packs into fresh ones.
        CSimpleBuffer::simplebuffer_destroy(&b);
        CSimpleBuffer::simplebuffer_destroy(&paths);
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"title1 2", "aux", "input"}));
    // The connected lambdas refer to the local vector reached, so the singleton is cleared before
    // that vector goes out of scope.
    TitlerCallBack::clearInstance();
}

// Starts each test with the singleton effect controller registered as client 2 and a complete list
// of 13 effects loaded, but with no effect selected. Destination 31 is the effect manager and 110
// the sub panel.
class EffectTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        ctrl = EffectController::getInstance();
        QObject::connect(ctrl, &IEffectController::signalsInitializeEffectCtrl, [this] { ++loads; });
        ctrl->setMainPanelFactory(lists.get());
        void* sub = nullptr;
        lists->createInstance(110, &sub);
        subPanel.reset(static_cast<ISubPanelController*>(sub));
        ctrl->setISubPanelController(subPanel.get());
        ctrl->getClientID(2);
        // Effect 1 keys its first foreground, effect 2 both, effect 3 only the second.
        std::vector<SceneCommonDefine::tagEffectItem> all(13);
        // Ids count from 1 while the index counts from 0, so all[12] is effect 13. Its horizontal
        // position is 0.1 * 12 = 1.2 and its size 0.5, the two values the sub panel test expects
        // back.
        for (int i = 0; i < 13; ++i) {
            all[static_cast<size_t>(i)].effect.iID = i + 1;
            all[static_cast<size_t>(i)].effect.fg1.tform.posParam.fPosX = 0.1f * static_cast<float>(i);
            all[static_cast<size_t>(i)].effect.fg1.tform.fSize = 0.5f;
        }
        all[0].effect.fg1.bIsKeyOn = true;
        all[1].effect.fg1.bIsKeyOn = all[1].effect.fg2.bIsKeyOn = true;
        all[2].effect.fg2.bIsKeyOn = true;
        ctrl->getTotalOfEffectListCallBack(13);
        // The count is read again on every pass because an answer can trigger another request. If
        // batches of 10 were asked for, the first answer would carry 10 items with 3 remaining and
        // the second 3 items with 0 remaining.
        for (size_t n = 0; n < backEnd.to(31, PtcCatalogue::IEffectManager_getEffectListBatched).size();
             ++n) {
            auto q = ctltest::decode<SceneCommonDefine::tagGetEffectList>(
                backEnd.to(31, PtcCatalogue::IEffectManager_getEffectListBatched)[n],
                ptc_unpack_SceneCommonDefine_tagGetEffectList_wire);
            SceneCommonDefine::tagGetEffectList a;
            a.start = q.start;
            for (int i = q.start; i < std::min(13, q.start + q.count); ++i)
                a.items.push_back(all[static_cast<size_t>(i)]);
            a.itemCount = static_cast<int>(a.items.size());
            a.remaining = 13 - q.start - a.itemCount;
            ctrl->getEffectListBatchedCallBack(a);
        }
    }
    void TearDown() override {
        // As with the AUX fixture, the controller has to go before the sub panel and the factory
        // it points to.
        EffectController::clearInstance();
        subPanel.reset();
        lists.reset();
        ControllerTest::TearDown();
    }
    // The foreground number counts from 0: 0 addresses fg1 and 1 addresses fg2. Which of fValue
    // and bValue matters depends on the property code.
    static SceneCommonDefine::tagFGProp prop(int fg, int32_t code, float f, bool b = false) {
        SceneCommonDefine::tagFGProp p;
        p.eFGNo = static_cast<KeyDefine::FG_NO_t>(fg);
        p.ePropID = static_cast<KeyDefine::FG_PROP_ID_t>(code);
        p.fValue = f;
        p.bValue = b;
        return p;
    }
    // Reads a float at a byte offset inside the foreground record, so a test can check where a
    // code writes without naming the field. memcpy avoids an aliased or misaligned read. The
    // offsets depend on the record's layout and must be adapted if its fields move.
    static float at(const SceneCommonDefine::tagSceneItemFG_t& fg, size_t offset) {
        float v;
        std::memcpy(&v, reinterpret_cast<const unsigned char*>(&fg) + offset, 4);
        return v;
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    std::unique_ptr<ISubPanelController> subPanel;
    EffectController* ctrl = nullptr;
    int loads = 0;
};

TEST_F(EffectTest, LoadAndEffectTypes) {
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(ctrl->loadEffectData()->size(), 13u);
    struct Case {
        // The first foreground decides: keyed alone it gives 1, together with the second 2. Effect
        // 3 keys only the second and gives 0, like effect 4 without any key and the unknown id 14.
        int id, type;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 0}, {14, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ctrl->getEffectTypeByEffectId(c.id), c.type) << "effect " << c.id;
}

TEST_F(EffectTest, ForegroundWritesByCode) {
    ctrl->selectEffect(4);
    // Selector 1 with this code must land at byte 84 of fg2. The same offset in fg1 is checked
    // too, to show that the write did not go to the wrong foreground.
    ctrl->setFGProp(prop(1, 0x02000803, 12.5f));
    const auto& e = ctrl->getEffectDataItem(4)->effect;
    EXPECT_FLOAT_EQ(at(e.fg2, 84), 12.5f);
    EXPECT_FLOAT_EQ(at(ctrl->getEffectDataItem(4)->effect.fg1, 84), 0.0f);
    // This code changes a flag of the whole effect, so the foreground selector must not matter.
    // Selector 0 sets it and selector 1 clears it again, which shows that both reach the same
    // flag.
    for (int fg : {0, 1}) {
        ctrl->setFGProp(prop(fg, 0x04000401, 0.0f, fg == 0));
        EXPECT_EQ(ctrl->getEffectDataItem(4)->effect.bIsFGRevPriority, fg == 0) << "selector " << fg;
    }
    // Without a current effect nothing changes.
    ctrl->selectEffect(-1);
    ctrl->setFGProp(prop(1, 0x02000803, 99.0f));
    EXPECT_FLOAT_EQ(at(ctrl->getEffectDataItem(4)->effect.fg2, 84), 12.5f);
}

TEST_F(EffectTest, SubPanelEffectPageOnlyForEffectsOneToThirteen) {
    // 14 lies just above the valid range and 0 just below it, while -1 means no selection. None of
    // them may send anything; 13, the upper limit, is then expected to send exactly one message.
    for (int id : {14, -1, 0}) {
        ctrl->selectEffect(id);
        ctrl->showEffectSubTab(0);
    }
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_selectEffect), 0);
    ctrl->selectEffect(13);
    ctrl->showEffectSubTab(0);
    auto sent = backEnd.to(110, PtcCatalogue::ISubPanelController_selectEffect);
    ASSERT_EQ(sent.size(), 1u);
    auto d = ctltest::decode<SubCommonDefine::_tagEffectData>(sent[0],
                                                              ptc_unpack_SubCommonDefine__tagEffectData_wire);
    EXPECT_EQ(d.iClientID, 2);
    EXPECT_EQ(d.iEffectID, 13);
    // For this page the clip field carries the horizontal position of the first foreground and the
    // density field its size, 1.2 and 0.5 for effect 13.
    EXPECT_FLOAT_EQ(d.fClip, 1.2f);
    EXPECT_FLOAT_EQ(d.fDensity, 0.5f);
    // The getter reloads the size from the item.
    ctrl->setEffectOneFGSize(0.25f);
    EXPECT_FLOAT_EQ(ctrl->gettagEffectData().fDensity, 0.5f);
}

TEST_F(EffectTest, ChromaAutoInfoAndEffectStatus) {
    // Nothing is selected yet, so the sub panel gets pattern 0 but no status message. Once effect
    // 2 is selected, the same call sends both.
    ctrl->slotChangeEffectStatus(0);
    auto patterns = backEnd.to(110, PtcCatalogue::ISubPanelController_setEffectPattern);
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(patterns[0]), 0);
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_sendEffectStatus), 0);

    ctrl->selectEffect(2);
    SceneCommonDefine::tagChromakeyAutoInfo info;
    // Only the ccParam part of the automatic result is taken over. The outer clip of 5 must not
    // reach the effect, whose own fClip stays 0, whereas the gain of 8 must.
    info.fClip = 5.0f;
    info.ccParam.fccClip = 1.0f;
    info.ccParam.fybGain = 8.0f;
    ctrl->setChromakeyFRGD1AutoInfo(info);
    EXPECT_FLOAT_EQ(ctrl->getEffectDataItem(2)->effect.fg1.chromakey.ccParam.fybGain, 8.0f);
    EXPECT_FLOAT_EQ(ctrl->getEffectDataItem(2)->effect.fg1.chromakey.fClip, 0.0f);
    ctrl->setEffectSelect(SystemSetupDef::EFFECT_SELECT_FG1);
    ctrl->slotChangeEffectStatus(0);
    auto status = backEnd.to(110, PtcCatalogue::ISubPanelController_sendEffectStatus);
    ASSERT_EQ(status.size(), 1u);
    auto s = ctltest::decode<SceneCommonDefine::tagEffectStatus>(
        status[0], ptc_unpack_SceneCommonDefine_tagEffectStatus_wire);
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.kind, 1);
    // The status message carries the effect's data along, including the gain that was stored just
    // before.
    EXPECT_FLOAT_EQ(s.effect.fg1.chromakey.ccParam.fybGain, 8.0f);
    patterns = backEnd.to(110, PtcCatalogue::ISubPanelController_setEffectPattern);
    // The recorder keeps earlier messages, so the pattern sent without a selection is still at
    // index 0 and the new one is at index 1.
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(ctltest::decodeInt(patterns[1]), 2);

    std::vector<std::pair<int32_t, bool>> next;
    ctrl->setNextFGPropReceiver([&](const SceneCommonDefine::tagFGProp& p) {
        next.push_back({p.ePropID, p.bIsSave});
    });
    ctrl->resetAutoChromakey();
    // The reset announces two properties, in this order, and both must be flagged for saving.
    EXPECT_EQ(next, (std::vector<std::pair<int32_t, bool>>{{0x08000203, true}, {0x04000202, true}}));
}

// Connects the source list client to the factory but leaves out getClientID, so each test decides
// whether the client is registered. Destination 97 is the source manager.
class SourceTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        src = MainSourceManagerCallBack::getInstance();
        src->initialize(lists.get());
    }
    void TearDown() override {
        MainSourceManagerCallBack::clearInstance();
        lists.reset();
        ControllerTest::TearDown();
    }
    std::unique_ptr<ctltest::ListFactory> lists;
    MainSourceManagerCallBack* src = nullptr;
};

TEST_F(SourceTest, NothingGoesOutBeforeTheClientId) {
    src->getSourceList();
    // The call brings its own client number 5, yet it must be held back as long as getClientID has
    // not been called.
    src->addMediaPlayerToAux(5, 1);
    EXPECT_EQ(backEnd.count(97, PtcCatalogue::ISourceManager_getSourceList), 0);
    EXPECT_EQ(backEnd.count(97, PtcCatalogue::ISourceManager_addMediaPlayer), 0);
}

TEST_F(SourceTest, SourceListAddsAndResults) {
    src->getClientID(11);
    int ready = 0;
    std::vector<int> titles, inputs;
    QObject::connect(src, &IMainSourceManagerCallBack::signalsGetResourceDataOK, [&] { ++ready; });
    QObject::connect(src, &IMainSourceManagerCallBack::signalsAddTitleResourceResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { titles.push_back(s); });
    QObject::connect(src, &IMainSourceManagerCallBack::signalsAddInputResourceResult,
                     [&](AddSourceDef::ADDSOURCESTATE s) { inputs.push_back(s); });
    src->getSourceList();
    EXPECT_EQ(backEnd.count(97, PtcCatalogue::ISourceManager_getSourceList), 1);
    // An empty answer is still an answer: it raises the ready signal, and the data pointer becomes
    // valid with empty lists.
    src->getSourceListCallBack({});
    EXPECT_EQ(ready, 1);
    ASSERT_NE(src->getSourceData(), nullptr);
    EXPECT_TRUE(src->getSourceData()->videoInputs.empty());
    AddSourceDef::_tagSourceParam list;
    // Only the vector is resized; videoInputCount is not set here. The client is expected to
    // derive the 6 from the vector's size when it stores the answer.
    list.videoInputs.resize(6);
    list.internalSources.resize(2);
    list.internalSources[0].name = L"Black";
    src->getSourceListCallBack(list);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(src->getSourceData()->videoInputCount, 6);
    EXPECT_EQ(src->getSourceData()->internalSources[0].name, L"Black");

    AddSourceDef::_tagAddSourceSelectedParam p;
    p.clientID = 11;
    p.sources = {3};
    src->addTitles1(p);
    src->addTitles2(p);
    src->addInputs(p);
    EXPECT_EQ(backEnd.count(97, PtcCatalogue::ISourceManager_addTitle1), 1);
    EXPECT_EQ(backEnd.count(97, PtcCatalogue::ISourceManager_addTitle2), 1);
    // Titles of both kinds share this one result callback, while inputs have their own. Each state
    // has to arrive at its own signal unchanged: 0 and 2 for titles, 3 for inputs.
    src->addTitlesCallBack(AddSourceDef::ADDSOURCE_OK);
    src->addTitlesCallBack(AddSourceDef::ADDSOURCE_EXISTS);
    src->addInputsCallBack(AddSourceDef::ADDSOURCE_OVERFLOW);
    EXPECT_EQ(titles, (std::vector<int>{0, 2}));
    EXPECT_EQ(inputs, (std::vector<int>{3}));

    src->addMediaPlayerToAux(5, 1);
    auto mp = backEnd.to(97, PtcCatalogue::ISourceManager_addMediaPlayer);
    ASSERT_EQ(mp.size(), 1u);
    auto m = ctltest::decode<AddSourceDef::_tagAddMediaPlayerSelectedParam>(
        mp[0], ptc_unpack_AddSourceDef__tagAddMediaPlayerSelectedParam_wire);
    // The number sent is the argument 5, not the 11 the client was registered with. Registration
    // only decides whether the request goes out.
    EXPECT_EQ(m.clientID, 5);
    EXPECT_EQ(m.afterID, 1);
    EXPECT_EQ(m.target, 1);
}

} // namespace
