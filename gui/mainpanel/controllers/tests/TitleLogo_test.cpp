// The title and logo controllers against the fake back-end: both layers' loads, the update merge,
// the notices, removal, order, the sub panel's pages and the titler's requests and results.
#include "FakeNext.h"
#include "ListControllersTestSupport.h"

#include <mainpanelcontrollers/LogoController.h>
#include <mainpanelcontrollers/MediaFileManagerCallBack.h>
#include <mainpanelcontrollers/TitleController.h>
#include <mainpanelcontrollers/TitlerCallBack.h>

#include <ISubPanelController.h>
#include <ptc_catalogue.h>
#include <ptc_records_AddSourceDef.h>
#include <ptc_records_SceneCommonDefine.h>
#include <ptc_records_SubCommonDefine.h>

#include <filesystem>

namespace {

using ctltest::Sent;

// Builds a title in memory with a different value in each numeric field, so a test that follows
// clip, gain and density through a message would notice two of them swapped. The name and XML path
// derive from the ID, for example "Title 3001". Type 2 is the default here; the rename test
// overrides it with 1.
SceneCommonDefine::tagTitleItem title(int id, const std::wstring& thumb = L"t.png") {
    SceneCommonDefine::tagTitleItem t;
    t.iTitleID = id;
    t.wstrName = L"Title " + std::to_wstring(id);
    t.wstrThumbnailAlphaPath = thumb;
    t.wstrXmlPath = L"/titles/" + std::to_wstring(id) + L".xml";
    t.fClip = 1.5f;
    t.fGain = 2.5f;
    t.fDensity = 80.0f;
    t.iType = 2;
    return t;
}

// The two positions differ in size and sign, so the position page test would notice swapped or
// negated coordinates. Both fractions are exact in binary floating point.
SceneCommonDefine::tagLOGOItem logo(int id, const std::wstring& thumb = L"l.png") {
    SceneCommonDefine::tagLOGOItem l;
    l.iLogoID = id;
    l.wstrName = L"Logo " + std::to_wstring(id);
    l.wstrThumbnailPath = thumb;
    l.fPosX = 0.25f;
    l.fPosY = -0.5f;
    return l;
}

// Plays the service's part for one batch request: decodes what the controller sent with the given
// reader, then cuts the asked window out of the full list. Client ID and start are echoed from the
// request. One template serves titles and logos, because both use the same list type with a
// different item.
template <class Item>
SceneCommonDefine::tagGetList<Item> reply(const Sent& s, const std::vector<Item>& all,
                                          bool (*read)(PTC::PayloadReader&,
                                                       SceneCommonDefine::tagGetList<Item>&)) {
    auto r = ctltest::decode<SceneCommonDefine::tagGetList<Item>>(s, read);
    SceneCommonDefine::tagGetList<Item> a;
    a.clientID = r.clientID;
    a.start = r.start;
    const int total = static_cast<int>(all.size());
    // Clamps the window to the list, so a last batch may be short: with start 40, count 20 and 45
    // items the end is 45 and five items are copied.
    const int end = std::min(r.start + r.count, total);
    for (int i = r.start; i < end; ++i)
        a.items.push_back(all[static_cast<size_t>(i)]);
    // The count repeats what was asked for, while itemCount says what is really carried; in the
    // last batch of 45 they are 20 and 5.
    a.count = r.count;
    a.itemCount = static_cast<int>(a.items.size());
    // Tells how many items still follow this batch: for 45 items, 25 after the first twenty, 5
    // after the second and 0 after the third.
    a.remaining = total - std::max(end, r.start);
    return a;
}

// Drives the title controller by calling its callbacks directly, as the service would, and records
// the signals it emits. Tests compare those records with the messages the fake back-end collected.
class TitleTest : public ctltest::ControllerTest {
protected:
    // The signals are connected before any list is loaded, so the first initialise signal is
    // recorded too. The factory and sub panel are handed over last, and the client ID is left to
    // loadBoth.
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        ctrl = TitleController::getInstance();
        QObject::connect(ctrl, &ITitleController::signalsInitializeTitleCtrl,
                         [this] { seen.push_back("init"); });
        QObject::connect(ctrl, &ITitleController::signalsUpdateTitle1, [this] { seen.push_back("update1"); });
        QObject::connect(ctrl, &ITitleController::signalsEditTitle1Files,
                         [this] { seen.push_back("edit1"); });
        QObject::connect(ctrl, &ITitleController::signalDeleteTitle1Files,
                         [this] { seen.push_back("delete1"); });
        // Keeps the IDs together with the mode. In these tests the mode is 0 for a delete notice,
        // 1 for a removal asked of the controller and 2 for titles found new by an update.
        QObject::connect(ctrl, &ITitleController::signalsRemoveTitle1, [this](QList<int> ids, int32_t mode) {
            removes.push_back({std::vector<int>(ids.begin(), ids.end()), mode});
        });
        ctrl->setMainPanelFactory(lists.get());
        // The factory hands the object out as an untyped pointer. The fixture takes ownership of
        // it, while the controller is given only the raw pointer.
        void* sub = nullptr;
        lists->createInstance(110, &sub);
        subPanel.reset(static_cast<ISubPanelController*>(sub));
        ctrl->setISubPanelController(subPanel.get());
    }
    // The controller is a singleton that was given raw pointers to the factory and the sub panel,
    // so it is cleared before either is released. Clearing it also keeps one test's cached titles
    // out of the next.
    void TearDown() override {
        TitleController::clearInstance();
        MediaFileManagerCallBack::clearInstance();
        subPanel.reset();
        lists.reset();
        ControllerTest::TearDown();
    }
    // Serves every outstanding batch request of both layers.
    void serve(const std::vector<SceneCommonDefine::tagTitleItem>& one,
               const std::vector<SceneCommonDefine::tagTitleItem>& two) {
        // Answering one batch can make the controller ask for the next, so the sent messages are
        // read again on each pass. The loop ends after a pass in which neither layer had an
        // unanswered request.
        for (bool more = true; more;) {
            more = false;
            auto r1 = backEnd.to(119, PtcCatalogue::ITitlerManager_getTitle1ListBatched);
            auto r2 = backEnd.to(119, PtcCatalogue::ITitlerManager_getTitle2ListBatched);
            // The back-end's list still holds requests answered earlier, so the counter is the
            // index of the first open one. It lives in the fixture and carries over to later serve
            // calls in the same test.
            if (answered1 < r1.size()) {
                ctrl->getTitle1ListBatchedCallBack(
                    reply(r1[answered1++], one, ptc_unpack_SceneCommonDefine_tagGetTitleList_wire));
                more = true;
            }
            if (answered2 < r2.size()) {
                ctrl->getTitle2ListBatchedCallBack(
                    reply(r2[answered2++], two, ptc_unpack_SceneCommonDefine_tagGetTitleList_wire));
                more = true;
            }
        }
    }
    // Runs a complete first load: client ID, then both totals, then the batches. The ID 5 given
    // here is the one the removal test later finds in its request.
    void loadBoth(const std::vector<SceneCommonDefine::tagTitleItem>& one,
                  const std::vector<SceneCommonDefine::tagTitleItem>& two) {
        ctrl->getClientID(5);
        ctrl->getTotalOfTitle1ListCallBack(static_cast<int>(one.size()));
        ctrl->getTotalOfTitle2ListCallBack(static_cast<int>(two.size()));
        serve(one, two);
    }
    // Returns the IDs in cache order, so comparing them checks the sequence as well as the
    // content.
    std::vector<int> ids1() const {
        std::vector<int> out;
        for (const auto& t : *ctrl->loadTitle1Data())
            out.push_back(t->iTitleID);
        return out;
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    std::unique_ptr<ISubPanelController> subPanel;
    // Points to the singleton and is not owned by the fixture; TearDown ends it through
    // clearInstance.
    TitleController* ctrl = nullptr;
    std::vector<std::string> seen;
    std::vector<std::pair<std::vector<int>, int>> removes;
    // Number of batch requests already answered for each layer. Resetting one within a test would
    // make serve answer old requests again.
    size_t answered1 = 0, answered2 = 0;
};

TEST_F(TitleTest, BothLayersLoadWithOneInitialiseSignal) {
    std::vector<SceneCommonDefine::tagTitleItem> one, two;
    for (int i = 1; i <= 45; ++i)
        one.push_back(title(3000 + i));
    two.push_back(title(3100));
    loadBoth(one, two);
    // Layer 2 is complete after one batch while layer 1 needs three, yet the signal comes once,
    // when both are in.
    EXPECT_EQ(seen, (std::vector<std::string>{"init"}));
    ASSERT_EQ(ctrl->loadTitle1Data()->size(), 45u);
    ASSERT_EQ(ctrl->loadTitle2Data()->size(), 1u);
    std::vector<int> starts;
    // Reads the start of each request sent to show the paging: 45 titles are fetched in steps of
    // 20, beginning at 0, 20 and 40.
    for (const Sent& s : backEnd.to(119, PtcCatalogue::ITitlerManager_getTitle1ListBatched))
        starts.push_back(ctltest::decode<SceneCommonDefine::tagGetTitleList>(
                             s, ptc_unpack_SceneCommonDefine_tagGetTitleList_wire)
                             .start);
    EXPECT_EQ(starts, (std::vector<int>{0, 20, 40}));
    // A project load repeats it once both lists are in again; an empty layer counts as loaded.
    seen.clear();
    ctrl->slotProjectLoadTitleData();
    ctrl->getTotalOfTitle1ListCallBack(0);
    ctrl->getTotalOfTitle2ListCallBack(1);
    serve({}, two);
    EXPECT_EQ(seen, (std::vector<std::string>{"init"}));
    EXPECT_TRUE(ctrl->loadTitle1Data()->empty());
}

TEST_F(TitleTest, UpdateMergesAnItemChangedInPlaceAndReportsOnlyTheNewOnes) {
    loadBoth({title(3001), title(3002), title(3003)}, {});
    // Holds the cached record across the update, as a pane would, so the test can tell a refreshed
    // record from a replaced one.
    auto held = ctrl->getTitle1(3002);
    seen.clear();
    ctrl->onUpdateTitle1();
    // Same ID with a new name, and served after the new title 3009, so one update covers a changed
    // item, an added one and a shifted position.
    auto changed = title(3002);
    changed.wstrName = L"Renamed";
    ctrl->getTotalOfTitle1ListCallBack(4);
    serve({title(3001), title(3009), changed, title(3003)}, {});
    // The merged list takes the service's order, so the new title sits between the old ones and is
    // not appended.
    EXPECT_EQ(ids1(), (std::vector<int>{3001, 3009, 3002, 3003}));
    // The record a pane held is the one refreshed.
    EXPECT_EQ(held->wstrName, L"Renamed");
    EXPECT_EQ(ctrl->getTitle1(3002), held);
    EXPECT_EQ(seen, (std::vector<std::string>{"update1"}));
    ASSERT_EQ(removes.size(), 1u);
    // Only 3009 is reported, with mode 2. The renamed 3002 was already cached, so it is refreshed
    // without being listed as new.
    EXPECT_EQ(removes[0], (std::pair<std::vector<int>, int>{{3009}, 2}));
}

TEST_F(TitleTest, EditNoticeReportsAnEditAndNoUpdate) {
    loadBoth({title(3001)}, {});
    seen.clear();
    // The arguments are the IDs, their count and their size in bytes: one ID is 4 bytes, two in
    // the delete test are 8. The notice leads to a fresh fetch by itself, which is why a total is
    // answered next without a call to onUpdateTitle1.
    ctrl->updateTitle1EditNotify(ctltest::ids({3001}), 1, 4);
    EXPECT_EQ(ctrl->getEditTitle1IdInfo(), QList<int>{3001});
    ctrl->getTotalOfTitle1ListCallBack(1);
    serve({title(3001)}, {});
    EXPECT_EQ(seen, (std::vector<std::string>{"edit1"}));
    EXPECT_TRUE(removes.empty());
}

TEST_F(TitleTest, AnEditNoticeDuringAnAddsFetchKeepsTheAddedTitle) {
    // A title is added; before its fetch is answered the titler reports that title's pictures saved.
    loadBoth({title(3001)}, {});
    seen.clear();
    ctrl->onUpdateTitle1();
    ctrl->updateTitle1EditNotify(ctltest::ids({3005}), 1, 4);
    // Two totals are answered because both the update and the edit notice led to a fetch. The edit
    // must not swallow the pending update: 3005 still has to be reported as new once the list is
    // in.
    ctrl->getTotalOfTitle1ListCallBack(2);
    ctrl->getTotalOfTitle1ListCallBack(2);
    serve({title(3001), title(3005)}, {});
    EXPECT_EQ(ids1(), (std::vector<int>{3001, 3005}));
    EXPECT_EQ(seen, (std::vector<std::string>{"edit1", "update1"}));
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(removes[0], (std::pair<std::vector<int>, int>{{3005}, 2}));
}

TEST_F(TitleTest, DeleteNoticesAndRenames) {
    loadBoth({title(3001)}, {});
    ctrl->updateTitle1DeleteNotify(ctltest::ids({3001, 3002}), 2, 8);
    EXPECT_EQ(seen.back(), "delete1");
    ASSERT_EQ(removes.size(), 1u);
    // Both IDs are passed on with mode 0, although 3002 was never loaded: the notice's IDs are not
    // filtered against the cache.
    EXPECT_EQ(removes[0], (std::pair<std::vector<int>, int>{{3001, 3002}, 0}));
    // A notice with count 0 empties the delete list and says nothing.
    seen.clear();
    ctrl->updateTitle1DeleteNotify({}, 0, 0);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(ctrl->getDeleteTitle1IdInfo().isEmpty());
    EXPECT_EQ(removes.size(), 1u);
    // The cached items are the panes' to remove.
    EXPECT_NE(ctrl->getTitle1(3001), nullptr);

    // A live input on port 2, unlike the plain title 3001 that the builder makes. It is the record
    // the rename notice below should find.
    auto live = title(3004);
    live.iType = 1;
    live.iPortNum = 2;
    live.bIsInput = true;
    ctrl->onUpdateTitle1();
    ctrl->getTotalOfTitle1ListCallBack(2);
    serve({title(3001), live}, {});
    int renamed = 0;
    QObject::connect(ctrl, &ITitleController::signalSetInputNameInTitle1,
                     [&](SceneCommonDefine::tagSystemModifyInputName) { ++renamed; });
    SceneCommonDefine::tagSystemModifyInputName n;
    n.portNo = 2;
    n.name = L"Camera 2";
    n.listType = 4; // title 2's kind: not this layer's
    ctrl->updateInputNameInTitle1Notify(n);
    EXPECT_EQ(renamed, 0);
    // With the layer's own list type the same notice is accepted: the signal fires once and the
    // name is written into the cached record on port 2, while 3001 keeps its name.
    n.listType = 3;
    ctrl->updateInputNameInTitle1Notify(n);
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(ctrl->getTitle1(3004)->wstrName, L"Camera 2");
    EXPECT_EQ(ctrl->getTitle1(3001)->wstrName, L"Title 3001");
}

TEST_F(TitleTest, RemovalAndOrderReachTheService) {
    loadBoth({title(3001), title(3002), title(3003)}, {});
    ctrl->removeTitle1(3002);
    EXPECT_EQ(ids1(), (std::vector<int>{3001, 3003}));
    auto sent = backEnd.to(119, PtcCatalogue::ITitlerManager_removeTitle);
    ASSERT_EQ(sent.size(), 1u);
    auto opt = ctltest::decode<SceneCommonDefine::tagRemoveOption>(
        sent[0], ptc_unpack_SceneCommonDefine_tagRemoveOption_wire);
    // The removal carries the client ID from loadBoth, and the list number counts from one, so
    // layer 1 is 1.
    EXPECT_EQ(opt.clientID, 5);
    EXPECT_EQ(opt.itemID, 3002);
    EXPECT_EQ(opt.listNo, 1);
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, int>{{3002}, 1}));

    // 3999 is not in the cache. The local list skips it and becomes 3003, 3001, while the service
    // still receives all three IDs as given.
    int order[] = {3003, 3999, 3001};
    ctrl->setTitle1Sort(order, 3);
    EXPECT_EQ(ids1(), (std::vector<int>{3003, 3001}));
    auto sorts = backEnd.to(119, PtcCatalogue::ITitlerManager_setTitle1Order);
    ASSERT_EQ(sorts.size(), 1u);
    auto s = ctltest::decode<SceneCommonDefine::tagOptionSortList>(
        sorts[0], ptc_unpack_SceneCommonDefine_tagOptionSortList_wire);
    EXPECT_EQ(s.itemIDs, (std::vector<int>{3003, 3999, 3001}));
    // The size is in bytes: three IDs of four bytes each make 12.
    EXPECT_EQ(s.dataSize, 12);
    // An empty order sends nothing and keeps the list.
    ctrl->setTitle1Sort(order, 0);
    ctrl->setTitle1Sort(nullptr, 2);
    EXPECT_EQ(backEnd.count(119, PtcCatalogue::ITitlerManager_setTitle1Order), 1);
    EXPECT_EQ(ids1(), (std::vector<int>{3003, 3001}));
}

TEST_F(TitleTest, KeyPageOnlyForATitleWithItsFile) {
    loadBoth({title(3001), title(3002, L"")}, {});
    ctrl->showTitle1SubTab(); // no current title
    ctrl->selectTitle1(3002); // no thumbnail
    ctrl->showTitle1SubTab();
    // One check covers both earlier attempts: showing the page with no title selected, and with
    // one selected that lacks its thumbnail.
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_selectTitle), 0);
    ctrl->selectTitle1(3001);
    ctrl->showTitle1SubTab();
    auto sent = backEnd.to(110, PtcCatalogue::ISubPanelController_selectTitle);
    ASSERT_EQ(sent.size(), 1u);
    auto d = ctltest::decode<SubCommonDefine::_tagTitleData>(sent[0],
                                                             ptc_unpack_SubCommonDefine__tagTitleData_wire);
    // This is 2 and not the 5 given in loadBoth, so the page data does not carry the title
    // controller's own client ID.
    EXPECT_EQ(d.iClientID, 2);
    EXPECT_EQ(d.iTitleID, 3001);
    // The layer counts from zero here, so title layer 1 is sent as 0, whereas the removal request
    // calls the same layer 1.
    EXPECT_EQ(d.iLayer, 0);
    // The message has no fields named for keying: clip travels in fPosX, gain in fPosY and density
    // in fSize.
    EXPECT_FLOAT_EQ(d.fPosX, 1.5f);
    EXPECT_FLOAT_EQ(d.fPosY, 2.5f);
    EXPECT_FLOAT_EQ(d.fSize, 80.0f);
}

TEST_F(TitleTest, TitlerCreationGoesToTheMediaLibraryOnlyForAnExistingFolder) {
    auto* titler = TitlerCallBack::getInstance();
    titler->initialize(lists.get());
    ctrl->setTitlerCallBack(titler);
    ctrl->setTitlerCallBack(titler); // connected once
    auto* media = MediaFileManagerCallBack::getInstance();
    media->initialize(lists.get());
    // Differs from the title controller's 5, so the 8 found in the creation request shows that the
    // media library's client ID was used.
    media->getClientID(8);
    loadBoth({title(3001)}, {});

    ctrl->createNewTitlerOfTitle1(0);
    auto opened = backEnd.to(117, PtcCatalogue::ITitler_showTitlerCreate);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(ctltest::decodeInt(opened[0]), 0);

    // The folder has to exist on disk before the callback runs, because the result is only
    // forwarded for a folder that is found.
    const std::filesystem::path folder = tempRoot.root() / "titler-out";
    std::filesystem::create_directories(folder);
    _CALLBACK_TITLER_PARAMTER p;
    p.target = 0;
    p.folderPath = folder.wstring();
    p.pathList.paths.resize(2);
    p.pathList.paths[0].name = L"a.vtt";
    p.pathList.paths[1].name = L"b.vtt";
    p.pathList.count = 2;
    titler->finishTitlerCreateCallback(p);
    // A folder that is not there is dropped.
    p.folderPath = (tempRoot.root() / "missing").wstring();
    titler->finishTitlerCreateCallback(p);
    auto made = backEnd.to(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInTitle1);
    // One request from two finished callbacks shows that the missing folder was dropped. It also
    // shows that setting the titler callback twice did not connect it twice, which would have
    // doubled the first request.
    ASSERT_EQ(made.size(), 1u);
    auto c = ctltest::decode<AddSourceDef::_tagCreateNewTitlerParam>(
        made[0], ptc_unpack_AddSourceDef__tagCreateNewTitlerParam_wire);
    EXPECT_EQ(c.clientID, 8);
    EXPECT_EQ(c.afterID, 0);
    EXPECT_EQ(c.folder, folder.wstring());
    EXPECT_FALSE(c.isSkipCountCheck);
    ASSERT_EQ(c.titlers.size(), 2u);
    EXPECT_EQ(c.titlers[1].name, L"b.vtt");
    // Adding again past the limit sends the kept copy with the flag.
    ctrl->updateAddTitle1Number();
    made = backEnd.to(53, PtcCatalogue::IMediaFileManager_creatNewTitlerInTitle1);
    ASSERT_EQ(made.size(), 2u);
    c = ctltest::decode<AddSourceDef::_tagCreateNewTitlerParam>(
        made[1], ptc_unpack_AddSourceDef__tagCreateNewTitlerParam_wire);
    EXPECT_TRUE(c.isSkipCountCheck);
    EXPECT_EQ(c.titlers.size(), 2u);

    // Title 3001 was loaded into layer 1 only, so of these two calls just the second reaches the
    // titler.
    ctrl->editTitlerOfTitle2(3001); // not in layer 2
    ctrl->editTitlerOfTitle1(3001);
    auto edits = backEnd.to(117, PtcCatalogue::ITitler_showTitlerEdit);
    ASSERT_EQ(edits.size(), 1u);
}

// A title pane asks before it deletes: the next controller answers for the asked layer alone, and
// without one no title counts as on air.
TEST_F(TitleTest, OnAirIsAskedOfTheNextControllerForItsLayer) {
    // This title is never loaded into the controller; the answer depends on its ID and the asked
    // layer, not on the cache.
    SceneCommonDefine::tagTitleItem t;
    t.iTitleID = 101;
    EXPECT_FALSE(ctrl->getTitle1IsExporting(&t));
    ctltest::FakeNext next;
    ctrl->setNextController(&next);
    // The ID is first put on air in layer 2 alone and then in layer 1 alone, so an answer taken
    // from the wrong layer fails either way.
    next.exportingTitles2 = {101};
    EXPECT_FALSE(ctrl->getTitle1IsExporting(&t));
    EXPECT_TRUE(ctrl->getTitle2IsExporting(&t));
    next.exportingTitles2.clear();
    next.exportingTitles1 = {101};
    EXPECT_TRUE(ctrl->getTitle1IsExporting(&t));
    EXPECT_FALSE(ctrl->getTitle2IsExporting(&t));
    // A null title counts as not on air, even with a next controller set.
    EXPECT_FALSE(ctrl->getTitle1IsExporting(nullptr));
    // The fake is local to this test while the controller lives until TearDown, so the pointer is
    // taken back before the fake goes out of scope.
    ctrl->setNextController(nullptr);
}

// The logo counterpart of the title fixture, with the same recording of signals and the same batch
// answering. Its signals for removed logos carry a bool where titles have a mode.
class LogoTest : public ctltest::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        lists = std::make_unique<ctltest::ListFactory>(backEnd);
        ctrl = LogoController::getInstance();
        QObject::connect(ctrl, &ILogoController::signalsInitializeLogoCtrl,
                         [this] { seen.push_back("init"); });
        QObject::connect(ctrl, &ILogoController::signalsUpdateLogo2, [this] { seen.push_back("update2"); });
        QObject::connect(ctrl, &ILogoController::signalsEditLogo2, [this] { seen.push_back("edit2"); });
        QObject::connect(ctrl, &ILogoController::signalsDeleteLogo1, [this] { seen.push_back("delete1"); });
        // The flag is true when the controller itself was asked to remove the logo and false when
        // a delete notice reported it gone.
        QObject::connect(ctrl, &ILogoController::signalsRemoveLogo1, [this](QList<int> ids, bool removed) {
            removes.push_back({std::vector<int>(ids.begin(), ids.end()), removed});
        });
        ctrl->setMainPanelFactory(lists.get());
        void* sub = nullptr;
        lists->createInstance(110, &sub);
        subPanel.reset(static_cast<ISubPanelController*>(sub));
        ctrl->setISubPanelController(subPanel.get());
        // Given here and not in a load helper, so each logo test starts with the client ID set and
        // only has to answer totals and batches.
        ctrl->getClientID(6);
    }
    // Same order as for titles: the controller goes before the sub panel and factory it was
    // handed.
    void TearDown() override {
        LogoController::clearInstance();
        subPanel.reset();
        lists.reset();
        ControllerTest::TearDown();
    }
    // Works as the title version does: each pass answers at most one request per layer and looks
    // again, since an answer may bring the next request.
    void serve(const std::vector<SceneCommonDefine::tagLOGOItem>& one,
               const std::vector<SceneCommonDefine::tagLOGOItem>& two) {
        for (bool more = true; more;) {
            more = false;
            auto r1 = backEnd.to(48, PtcCatalogue::ILogoManager_getLogo1ListBatched);
            auto r2 = backEnd.to(48, PtcCatalogue::ILogoManager_getLogo2ListBatched);
            if (answered1 < r1.size()) {
                ctrl->getLogo1ListBatchedCallBack(
                    reply(r1[answered1++], one, ptc_unpack_SceneCommonDefine_tagGetLogoList_wire));
                more = true;
            }
            if (answered2 < r2.size()) {
                ctrl->getLogo2ListBatchedCallBack(
                    reply(r2[answered2++], two, ptc_unpack_SceneCommonDefine_tagGetLogoList_wire));
                more = true;
            }
        }
    }

    std::unique_ptr<ctltest::ListFactory> lists;
    std::unique_ptr<ISubPanelController> subPanel;
    LogoController* ctrl = nullptr;
    std::vector<std::string> seen;
    std::vector<std::pair<std::vector<int>, bool>> removes;
    size_t answered1 = 0, answered2 = 0;
};

TEST_F(LogoTest, LoadUpdateEditAndNotices) {
    EXPECT_TRUE(ctrl->getLogo1OnOffStatus());
    EXPECT_TRUE(ctrl->getLogo2OnOffStatus());
    EXPECT_EQ(backEnd.count(48, PtcCatalogue::ILogoManager_registerNotifyCallBack), 1);
    // The totals are answered in reverse layer order; the single initialise signal still waits
    // until both lists are in.
    ctrl->getTotalOfLogo2ListCallBack(1);
    ctrl->getTotalOfLogo1ListCallBack(2);
    serve({logo(1), logo(2)}, {logo(7)});
    EXPECT_EQ(seen, (std::vector<std::string>{"init"}));
    ASSERT_EQ(ctrl->loadLogo1Data()->size(), 2u);

    seen.clear();
    ctrl->onUpdateLogo2();
    // Logo 7 is already cached, so its new position must be merged into the existing entry while 8
    // counts as added.
    auto moved = logo(7);
    moved.fPosX = 0.75f;
    ctrl->getTotalOfLogo2ListCallBack(2);
    serve({}, {moved, logo(8)});
    EXPECT_EQ(seen, (std::vector<std::string>{"update2"}));
    // This list holds only the logos the last update added, so the moved logo 7 is not in it.
    ASSERT_EQ(ctrl->updateLogo2Data()->size(), 1u);
    EXPECT_EQ(ctrl->updateLogo2Data()->front()->iLogoID, 8);
    EXPECT_FLOAT_EQ(ctrl->getLogo2DataItem(7)->fPosX, 0.75f);

    seen.clear();
    ctrl->updateLogo2ReplaceNotify(ctltest::ids({8}), 1, 4);
    ctrl->getTotalOfLogo2ListCallBack(2);
    serve({}, {moved, logo(8)});
    EXPECT_EQ(seen, (std::vector<std::string>{"edit2"}));

    // A replace notice while an add's fetch is under way: both the edit and the added logo are told.
    seen.clear();
    ctrl->onUpdateLogo2();
    ctrl->updateLogo2ReplaceNotify(ctltest::ids({8}), 1, 4);
    // One total for the update and one for the replace notice, as in the title test. Logo 8 was
    // known before, so only 9 remains as added although the notice named 8.
    ctrl->getTotalOfLogo2ListCallBack(3);
    ctrl->getTotalOfLogo2ListCallBack(3);
    serve({}, {moved, logo(8), logo(9)});
    EXPECT_EQ(seen, (std::vector<std::string>{"edit2", "update2"}));
    ASSERT_EQ(ctrl->updateLogo2Data()->size(), 1u);
    EXPECT_EQ(ctrl->updateLogo2Data()->front()->iLogoID, 9);

    seen.clear();
    ctrl->updateLogo1DeleteNotify({}, 0, 0);
    EXPECT_TRUE(seen.empty());
    ctrl->updateLogo1DeleteNotify(ctltest::ids({2}), 1, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"delete1"}));
    // False, because the logo was reported deleted and not removed through this controller.
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, bool>{{2}, false}));
}

TEST_F(LogoTest, RemovalOfAnUncachedIdStillGoesToTheService) {
    // No list has been loaded, so 99 cannot be cached. The request is sent all the same and the
    // remove signal fires with true, so a removal does not depend on the local list.
    ctrl->removeLogo1Item(99);
    auto sent = backEnd.to(48, PtcCatalogue::ILogoManager_removeLogo);
    ASSERT_EQ(sent.size(), 1u);
    auto opt = ctltest::decode<SceneCommonDefine::tagRemoveOption>(
        sent[0], ptc_unpack_SceneCommonDefine_tagRemoveOption_wire);
    EXPECT_EQ(opt.itemID, 99);
    EXPECT_EQ(opt.listNo, 1);
    EXPECT_EQ(removes.back(), (std::pair<std::vector<int>, bool>{{99}, true}));
}

TEST_F(LogoTest, PositionPageOnlyForALogoWithItsFile) {
    ctrl->getTotalOfLogo1ListCallBack(2);
    // The second layer is answered as empty so that the load completes for both.
    ctrl->getTotalOfLogo2ListCallBack(0);
    serve({logo(1), logo(2, L"")}, {});
    ctrl->selectLogo1(2);
    ctrl->showLogo1SubTab();
    EXPECT_EQ(backEnd.count(110, PtcCatalogue::ISubPanelController_selectLogo), 0);
    ctrl->selectLogo1(1);
    ctrl->showLogo1SubTab();
    auto sent = backEnd.to(110, PtcCatalogue::ISubPanelController_selectLogo);
    ASSERT_EQ(sent.size(), 1u);
    auto d =
        ctltest::decode<SubCommonDefine::_tagLogoData>(sent[0], ptc_unpack_SubCommonDefine__tagLogoData_wire);
    // As on the title page, this is 2 and not the controller's own client ID, which is 6 in this
    // fixture.
    EXPECT_EQ(d.iClientID, 2);
    EXPECT_EQ(d.iLogoID, 1);
    EXPECT_FLOAT_EQ(d.fPosX, 0.25f);
    EXPECT_FLOAT_EQ(d.fPosY, -0.5f);
    EXPECT_EQ(d.iLayer, 0);
}

// As for titles: the next controller answers for the asked layer alone.
TEST_F(LogoTest, OnAirIsAskedOfTheNextControllerForItsLayer) {
    EXPECT_FALSE(ctrl->getLogo1IsExporting(1));
    ctltest::FakeNext next;
    ctrl->setNextController(&next);
    // Each layer gets a different ID, so the four checks cover a hit and a miss for both.
    next.exportingLogos1 = {1};
    next.exportingLogos2 = {2};
    EXPECT_TRUE(ctrl->getLogo1IsExporting(1));
    EXPECT_FALSE(ctrl->getLogo1IsExporting(2));
    EXPECT_TRUE(ctrl->getLogo2IsExporting(2));
    EXPECT_FALSE(ctrl->getLogo2IsExporting(1));
    // Detaches the local fake before it is destroyed, as the controller outlives this test body.
    ctrl->setNextController(nullptr);
}

} // namespace
