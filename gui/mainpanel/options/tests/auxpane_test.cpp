// The AUX pane against a fake AUX controller and the lists' fake services: the rows and the live views
// handed over, a tap's selection and its refusal while locked, the menu's Delete rules, deleting and
// adding rows with the order sent on, the free-places question, the media player row after a load,
// and a pane first shown after all that reached it hidden drawn as one made whole at the start.
#include <mainpaneltest/FakeServices.h>
#include "OptionTestSupport.h"

#include <mainpaneloptions/AuxOptionView.h>

#include <mainpanelvideo/GLVideoView.h>
#include <vxtoolkit/VXButtons.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using optionstest::aux;

// Runs the event loop until done() returns true, or gives up and returns false once guardMs has
// passed. done() is asked before the clock, so a condition that already holds returns at once.
// Callers wrap it in ASSERT_TRUE so that a timeout ends the test.
template <class F> bool waitFor(F done, int guardMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > guardMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The short sleep keeps the loop from spinning at full load while no events are pending.
        QThread::usleep(500);
    }
    return true;
}

// Answers the pane from plain members that a test fills, and writes selected calls to a text log.
// Plain state setters such as setCurrentAuxID and setMonitorState change their member without
// logging, so a test that compares the whole log does not see them.
class FakeAux : public IAuxController {
    Q_OBJECT
public:
    // loadAuxData hands out the address of this list, and its entries are shared pointers, so the
    // pane and the test look at the same objects.
    AuxList items;
    // What updateAuxData reports as new. It is not merged into items, so a test puts a new entry
    // into both lists if getAuxDataItem is to find it.
    AuxList added;
    // The log in call order. Tests compare it whole, so they clear it before the step they want to
    // judge.
    QStringList calls;
    int current = 0;
    bool monitor = false;
    QList<int> editInfo;
    // Ids handed out by getDeleteInfo. They must be set before emitDeleted, because the signal
    // itself carries no ids.
    QList<int> deleteInfo;

    bool initialize() override { return true; }
    void setISubPanelController(ISubPanelController*) override {}
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setTitlerCallBack(TitlerCallBack*) override {}
    AuxList* loadAuxData() override { return &items; }
    AuxList* updateAuxData() override { return &added; }
    // The comma joins both effects: the id becomes the current one and the call is logged, so
    // getCurrentAuxID agrees with the last selection.
    void selectAux(int id) override { current = id, calls << QString("selectAux %1").arg(id); }
    int getCurrentAuxID() override { return current; }
    void setCurrentAuxID(int id) override { current = id; }
    // Stays at -1 even after setMonitorAuxID, which just logs its argument.
    int getMonitorAuxID() override { return -1; }
    bool IsMonitorState() override { return monitor; }
    void setMonitorAuxID(int id) override { calls << QString("setMonitorAuxID %1").arg(id); }
    void setMonitorState(bool on) override { monitor = on; }
    // Returns the first entry in items with this id, or null if there is none. The added list is
    // not searched.
    std::shared_ptr<SceneCommonDefine::tagAuxItem> getAuxDataItem(int id) override {
        for (auto& e : items)
            if (e->iAuxID == id)
                return e;
        return nullptr;
    }
    // Logs and leaves items as it is, so the disappearance of a row after a delete is the pane's
    // own work and not an effect of this fake.
    void removeAux(int id) override { calls << QString("removeAux %1").arg(id); }
    bool isAuxItemExitByAuxId(int) override { return true; }
    // Says that the file exists for any id, so a still refused for a missing file cannot have been
    // refused on this answer.
    bool isStillAuxFileExitByAuxId(int) override { return true; }
    void createTitler(int) override {}
    void editAndDeleteTitler(std::wstring) override {}
    // Turns the array into one log entry, for example order {2001, 2002} with count 2 gives "sort
    // 2001,2002". The array is read during the call and not kept, and items is not reordered.
    void sort(int* order, int count) override {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids << QString::number(order[i]);
        calls << "sort " + ids.join(',');
    }
    QList<int> getEditInfo() override { return editInfo; }
    QList<int> getDeleteInfo() override { return deleteInfo; }
    void updateAddNumber() override { calls << "updateAddNumber"; }
    bool checkAuxExporting(bool, void*) override { return false; }
    bool isSelectedMediaPlayer() override { return false; }
    bool isMonitoredMediaPlayer() override { return false; }
    void slotMediaFileOpenedAtSubPanel(std::wstring, std::wstring) override {}

    // Sets the name, replacing any the entry had, and appends to items. The order of these calls
    // is the order in which the tests expect the rows.
    void add(std::shared_ptr<SceneCommonDefine::tagAuxItem> e, const std::wstring& name) {
        e->wstrName = name;
        items.push_back(std::move(e));
    }
    // These wrappers let a test raise the controller's signals. A directly connected slot has
    // finished when the wrapper returns, and most tests check its effect right after.
    void emitAdded() { emit signalsAddAux(); }
    void emitMaxError() { emit signalAuxMaxNumberError(); }
    void emitClear() { emit signalClearMediaFilename(); }
    void emitTotal(int n) { emit signalGetTotalOfAuxCallbacked(n); }
    void emitDeleted() { emit signalsDeleteTitler(); }
};

// Keeps the set of live views the pane has handed over, so that a test can compare it with what
// the pane itself reports.
class FakeAuxViews : public IAUXVideoViewManager {
public:
    std::set<GLVideoView*> shown;
    // Counts calls to addMaskWidget, not the views passed in them.
    int masks = 0;
    void addAuxVideoView(std::set<GLVideoView*>& views) override { shown.insert(views.begin(), views.end()); }
    void removeAuxVideoView(std::set<GLVideoView*>& views) override {
        // Erasing a view that is not in the set does nothing, so a repeated removal is harmless
        // here.
        for (auto* v : views)
            shown.erase(v);
    }
    void removeAllAuxVideoView() override { shown.clear(); }
    void addMaskWidget(std::set<GLVideoView*>&) override { ++masks; }
    void removeMaskWidget() override {}
};

// Holds one pane in an exposed window with fake services around it. A test fills the controller,
// calls build() and then drives the pane through its slots and its list's signals.
class AuxPaneTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        services = std::make_unique<liststest::FakeServices>();
        window.reset(vxtest::exposedWindow(559, 1068));
        // A skip in SetUp leaves out the test body, but TearDown still runs, so it has to cope
        // with an empty window and a null pane.
        if (!window)
            GTEST_SKIP() << "needs the private X server";
    }
    void TearDown() override {
        // The pane is a child of the window, so it goes first: its destructor takes it off the
        // window's child list, and the window then does not delete it again. The services and the
        // controller are still alive at that point.
        delete pane;
        pane = nullptr;
        window.reset();
        services.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // PGM, Clean, inputs 0..2 and a black source, then what a test adds.
    void seed() {
        controller.add(aux(2001, 1, true), L"PGM");
        controller.add(aux(2002, 2, true), L"Clean");
        // Input i gets id 2003 + i, port i and the label "Input i + 1". With i = 1 that is row
        // 2004 on port 1, named "Input 2", which the format and rename tests rely on.
        for (int i = 0; i < 3; ++i)
            controller.add(aux(2003 + i, 3, true, i), L"Input " + std::to_wstring(i + 1));
        controller.add(aux(2006, 7, true), L"Black");
    }
    // Call this after filling controller.items and controller.current, since the rows and the
    // first selection the tests expect come from them.
    void build() {
        pane = new AuxOptionView(nullptr, &font, window.get());
        pane->show();
        pane->setAuxOptionController(&controller);
        pane->setVideoViewManger(&views);
        // Lets pending show, layout and queued work finish before a test looks at the pane.
        QApplication::processEvents();
    }
    // Emits the list's own press and release signals instead of sending mouse events, so no hit
    // testing is involved.
    void tap(int auxId) {
        VXAuxOptionItemWidget* row = pane->getRow(auxId);
        // A failed ASSERT in a helper leaves the helper and not the calling test, so the test goes
        // on without the tap having happened.
        ASSERT_NE(row, nullptr) << auxId;
        emit pane->getList()->widgetItemPressed(row, QPoint(100, 70), pane->getList());
        emit pane->getList()->widgetItemReleased(row, QPoint(100, 70), pane->getList());
    }
    // Opens the menu for a row, or for the empty part of the list when auxId is negative, which
    // passes a null row. Call it before choose(), as the chosen action applies to the row the menu
    // was opened on.
    AUXMenu* openMenuOn(int auxId) {
        VXAuxOptionItemWidget* row = auxId < 0 ? nullptr : pane->getRow(auxId);
        pane->slotItemRightPressed(row, QPoint(100, 70), pane->getList());
        // The popup is taken off the screen at once. Its actions can still be read and chosen
        // afterwards.
        pane->getMenu()->hide();
        return pane->getMenu();
    }
    // Hands the action straight to the slot, so nothing here stops a disabled one. Whether an
    // action is enabled has to be checked separately.
    void choose(Aux::AUX_ACTION_TYPE type) { pane->slotSelectMenuItem(pane->getMenu()->action(type)); }
    // Writes a plain 320 x 180 image below the test's temporary root and returns its path. QImage
    // picks the format from the suffix, so name needs one such as ".png".
    std::wstring picture(const QString& name) {
        const QString path = QString::fromStdString(tempRoot.sys(("/" + name).toStdString()).string());
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(QColor(70, 130, 180));
        img.save(path);
        return path.toStdWString();
    }
    // The ids of the rows in the order they are displayed, which is what the order checks compare.
    QStringList ids() {
        QStringList out;
        for (VXAuxOptionItemWidget* r : pane->displayedRows())
            out << QString::number(r->getAuxId());
        return out;
    }

    std::unique_ptr<liststest::FakeServices> services;
    std::unique_ptr<QWidget> window;
    FakeAux controller;
    FakeAuxViews views;
    // Panes get the address of this font, not a copy, so it must outlive them. The deferred build
    // test changes its family in place.
    QFont font;
    AuxOptionView* pane = nullptr;
};

TEST_F(AuxPaneTest, BuildsOneRowPerEntryAndHandsOverTheFirstSevenLiveViews) {
    seed();
    for (int i = 0; i < 3; ++i)
        controller.add(aux(2010 + i, 6, true), L"Colour Bar");
    // Set before build(), so that row 2004 is already selected when the rows first appear, without
    // a tap.
    controller.current = 2004;
    build();
    EXPECT_EQ(pane->size(), QSize(559, 1068));
    EXPECT_EQ(ids().join(','), "2001,2002,2003,2004,2005,2006,2010,2011,2012");
    // Nine rows exist, but seven views are handed over. The manager must hold the very same
    // pointers the pane reports, not merely as many.
    EXPECT_EQ(pane->visibleVideoViews().size(), 7u);
    EXPECT_EQ(views.shown, pane->visibleVideoViews());
    EXPECT_EQ(pane->getSelectedItem(), pane->getRow(2004));
    EXPECT_TRUE(pane->getRow(2004)->isSelected());
    EXPECT_EQ(pane->getMoveButton()->text(), "Move");
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "aux_pane");
    // The selected row is blue, the others grey.
    const QPoint blue = pane->getRow(2004)->mapTo(window.get(), QPoint(100, 4));
    // The tolerance accepts blue values from 177 to 193, leaving room for small drawing
    // differences.
    EXPECT_NEAR(shot.pixelColor(blue).blue(), 185, 8);
    const QPoint grey = pane->getRow(2003)->mapTo(window.get(), QPoint(100, 4));
    EXPECT_LT(shot.pixelColor(grey).blue(), 100);
}

TEST_F(AuxPaneTest, ATapSelectsOnceLogsAndWhileLockedPosts96AndChangesNothing) {
    seed();
    build();
    // Read and dropped, so that the later check sees just the text logged by the tap.
    newTexts();
    QList<uint32_t> sel;
    QObject::connect(pane, &AuxOptionView::signalSelectAux, [&](uint32_t id) { sel << id; });
    tap(2004);
    // Comparing the whole log also shows that the first tap outside monitor state sends no
    // setMonitorAuxID.
    EXPECT_EQ(controller.calls, QStringList{"selectAux 2004"});
    EXPECT_EQ(sel, (QList<uint32_t>{2004}));
    EXPECT_EQ(pane->getSelectedItem(), pane->getRow(2004));
    EXPECT_TRUE(newTexts().contains("Select the 2004AUX"));
    // The selected row again: no new selection, but the monitor follows in monitor state.
    controller.calls.clear();
    controller.monitor = true;
    tap(2004);
    EXPECT_EQ(controller.calls, QStringList{"setMonitorAuxID 2004"});
    EXPECT_EQ(sel.count(), 1);

    // Emptied so that the isEmpty check below speaks for the locked tap alone.
    controller.calls.clear();
    pane->slotAuxLock(true);
    EXPECT_TRUE(pane->getLockIcon()->isVisible());
    tap(2005);
    ASSERT_EQ(services->messages.posts.size(), 1u);
    EXPECT_EQ(services->messages.posts[0].id, 96);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_EQ(pane->getSelectedItem(), pane->getRow(2004));
    pane->slotAuxLock(false);
    EXPECT_FALSE(pane->getLockIcon()->isVisible());
}

TEST_F(AuxPaneTest, AStillWhoseFileIsMissingIsNotSelectedButTheTapIsLogged) {
    seed();
    // The thumbnail file exists and the fake controller reports the still as present, so the title
    // path that does not exist is what makes this row unselectable.
    controller.add(aux(2020, 4, false, -1, L"/nowhere/title.xml", picture("t.png")), L"Title");
    build();
    newTexts();
    tap(2020);
    // Filters for selectAux instead of asking for an empty log, because other calls are allowed
    // here.
    EXPECT_TRUE(controller.calls.filter("selectAux").isEmpty());
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    EXPECT_TRUE(newTexts().contains("Select the 2020AUX"));
}

// One case for the Delete rule: the row's type and label, whether the pane is locked and whether
// this row is the selected one, then the expected state of Delete.
struct DeleteRow {
    const char* name;
    int type;
    const wchar_t* label;
    bool locked;
    bool selected;
    bool enabled;
};

class AuxDeleteRules : public AuxPaneTest, public ::testing::WithParamInterface<DeleteRow> {};

TEST_P(AuxDeleteRules, DeleteIsEnabledByTheRowsTypeAndTheLock) {
    const DeleteRow& p = GetParam();
    // Type 3 rows, the inputs, get port 1 here and the other types get -1.
    controller.add(aux(2001, p.type, true, p.type == 3 ? 1 : -1), p.label);
    controller.add(aux(2002, 7, true), L"Black");
    // When the tested row is not to be selected, the Black row takes the selection, so that
    // something is selected in both cases.
    controller.current = p.selected ? 2001 : 2002;
    build();
    pane->slotAuxLock(p.locked);
    AUXMenu* menu = openMenuOn(2001);
    QStringList texts;
    for (QAction* a : menu->auxActions())
        texts << a->text();
    // The menu has the same three entries in each case. Delete is greyed out where it is not
    // allowed, not left out.
    EXPECT_EQ(texts, (QStringList{"Add Source", "Add Media Player", "Delete"}));
    EXPECT_TRUE(menu->action(Aux::ACTION_ADD_SOURCE)->isEnabled());
    EXPECT_TRUE(menu->action(Aux::ACTION_ADD_MEDIA_PLAYER)->isEnabled());
    EXPECT_EQ(menu->action(Aux::ACTION_DELETE)->isEnabled(), p.enabled);
}

// PgmRenamed and InputNamedPgm swap label and type to show that the type decides, not the name.
// The two Locked cases show that the lock protects just the selected row: another input can still
// be deleted.
INSTANTIATE_TEST_SUITE_P(Rows, AuxDeleteRules,
                         ::testing::Values(DeleteRow{"Pgm", 1, L"PGM", false, false, false},
                                           DeleteRow{"Clean", 2, L"Clean", false, false, false},
                                           DeleteRow{"PgmRenamed", 1, L"Programme", false, false, false},
                                           DeleteRow{"InputNamedPgm", 3, L"PGM", false, false, true},
                                           DeleteRow{"Input", 3, L"Camera", false, false, true},
                                           DeleteRow{"LockedSelected", 3, L"Camera", true, true, false},
                                           DeleteRow{"LockedOther", 3, L"Camera", true, false, true},
                                           DeleteRow{"UnlockedSelected", 3, L"Camera", false, true, true}),
                         [](const ::testing::TestParamInfo<DeleteRow>& i) {
                             // GoogleTest builds the test's name from this, so the names must be
                             // unique and made of letters, digits or underscores.
                             return std::string(i.param.name);
                         });

TEST_F(AuxPaneTest, AHoldOnTheEmptyPartOffersNoDeleteAndAddSourceAsksTheSourceList) {
    seed();
    build();
    newTexts();
    // The null row stands for a hold below the last row. The log text further down then carries -1
    // in place of an id.
    pane->slotItemLongHold(nullptr, QPoint(100, 900), pane->getList());
    pane->getMenu()->hide();
    EXPECT_FALSE(pane->getMenu()->action(Aux::ACTION_DELETE)->isEnabled());
    choose(Aux::ACTION_ADD_SOURCE);
    EXPECT_EQ(services->sources.listRequests, 1);
    EXPECT_TRUE(newTexts().contains("Select Add Source in the -1 AUX"));
    // The lift that ends the hold selects nothing.
    emit pane->getList()->widgetItemReleased(nullptr, QPoint(100, 900), pane->getList());
    EXPECT_TRUE(controller.calls.filter("selectAux").isEmpty());
    // The media player goes after the last row; already there: message 104.
    openMenuOn(-1);
    choose(Aux::ACTION_ADD_MEDIA_PLAYER);
    EXPECT_EQ(services->sources.calls.filter("addMediaPlayerToAux"),
              QStringList{"addMediaPlayerToAux 7 2006"});
    emit services->sources.signalsAddAUXResourceResult(AddSourceDef::ADDSOURCE_EXISTS);
    ASSERT_EQ(services->messages.posts.size(), 1u);
    EXPECT_EQ(services->messages.posts[0].id, 104);
}

TEST_F(AuxPaneTest, DeletingRowsSendsTheRemainingOrderAndMovesTheFocus) {
    seed();
    controller.current = 2004;
    build();
    // Spied on to tell the two deletions apart: it must stay silent for a row that is not selected
    // and fire once for the selected one.
    QSignalSpy removed(pane, &AuxOptionView::signalRemoveAuxForOption);
    newTexts();
    openMenuOn(2005);
    choose(Aux::ACTION_DELETE);
    // The removal is sent first, then the order, which no longer holds 2005.
    EXPECT_EQ(controller.calls, (QStringList{"removeAux 2005", "sort 2001,2002,2003,2004,2006"}));
    EXPECT_TRUE(newTexts().contains("Delete the 2005AUX"));
    EXPECT_EQ(pane->getRow(2005), nullptr);
    EXPECT_EQ(removed.count(), 0);
    // Deleting a row other than the selected one leaves both the focus and the selection on 2004.
    EXPECT_EQ(pane->getFocusedItem(), pane->getRow(2004));
    EXPECT_EQ(pane->getSelectedItem(), pane->getRow(2004));

    controller.calls.clear();
    openMenuOn(2004);
    choose(Aux::ACTION_DELETE);
    EXPECT_EQ(controller.calls, (QStringList{"removeAux 2004", "sort 2001,2002,2003,2006"}));
    EXPECT_EQ(removed.count(), 1);
    // Deleting the selected row passes neither focus nor selection to a neighbour; both end up
    // null.
    EXPECT_EQ(pane->getFocusedItem(), nullptr);
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    EXPECT_EQ(ids().join(','), "2001,2002,2003,2006");
}

TEST_F(AuxPaneTest, AddedEntriesGoAfterTheFocusedRowWhichTheFirstOfThemTakes) {
    for (int i = 0; i < 10; ++i)
        controller.add(aux(2001 + i, 6, true), L"Colour Bar");
    build();
    // The tap puts the focus on 2004, which is where the new rows are expected to go in.
    tap(2004);
    controller.calls.clear();
    controller.added = {aux(2101, 7, true), aux(2102, 3, true, 1)};
    // The same shared entries go into items as well, since the fake does not merge them itself.
    for (auto& e : controller.added)
        controller.items.push_back(e);
    QSignalSpy masks(pane, &AuxOptionView::signalUpdateMask);
    controller.emitAdded();
    // The new rows keep their reported order, so 2004 is followed by 2101 and 2102, and 2005 moves
    // down behind them.
    EXPECT_EQ(ids().join(','), "2001,2002,2003,2004,2101,2102,2005,2006,2007,2008,2009,2010");
    EXPECT_EQ(pane->getFocusedItem(), pane->getRow(2101));
    EXPECT_TRUE(pane->getRow(2101)->getFocusState());
    // Two rows were added, yet the order is sent once, after both are in place.
    EXPECT_EQ(controller.calls,
              QStringList{"sort 2001,2002,2003,2004,2101,2102,2005,2006,2007,2008,2009,2010"});
    EXPECT_EQ(masks.count(), 1);
    EXPECT_EQ(views.masks, 1);
    // None reported: nothing changes.
    controller.added.clear();
    controller.calls.clear();
    controller.emitAdded();
    // Ten rows from the start and the two added above make 12.
    EXPECT_EQ(pane->getList()->count(), 12);
    EXPECT_TRUE(controller.calls.isEmpty());
}

TEST_F(AuxPaneTest, TheFreePlacesQuestionCarries59At40RowsAndYesResendsTheTitle) {
    for (int i = 0; i < 40; ++i)
        controller.add(aux(2001 + i, 7, true), L"Black");
    build();
    controller.emitMaxError();
    ASSERT_EQ(services->messages.posts.size(), 1u);
    EXPECT_EQ(services->messages.posts[0].id, 144);
    EXPECT_EQ(services->messages.posts[0].text, "59");
    // Closing with 1 must not resend the title; closing with 2 below does.
    services->messages.close(144, 1);
    EXPECT_TRUE(controller.calls.filter("updateAddNumber").isEmpty());
    // The question is raised again because the close above has already answered the first one.
    controller.emitMaxError();
    services->messages.close(12, 2); // another box's close changes nothing
    services->messages.close(144, 2);
    EXPECT_EQ(controller.calls.filter("updateAddNumber").size(), 1);
    // The connection ended with the close.
    services->messages.close(144, 2);
    EXPECT_EQ(controller.calls.filter("updateAddNumber").size(), 1);
}

// The media player row after a project load: cleared once, and a clip the operator opens 300 ms after
// the load (after that clearing) or before it stays shown.
TEST_F(AuxPaneTest, AClipOpenedAfterALoadStaysShown) {
    seed();
    auto player = aux(2009, 12, true);
    player->wstrPath = L"/clips/old.mov";
    controller.add(player, L"old.mov");
    build();
    VXAuxOptionItemWidget* row = pane->getRow(2009);
    ASSERT_NE(row, nullptr);
    // Reads the label anew on each call, so the waits below see changes made while events are
    // processed.
    const auto shown = [&] { return row->getTextLabel()->getDescriptionLabel()->text(); };
    EXPECT_EQ(shown(), "old.mov");
    QElapsedTimer since;
    // Started before the signals, so the 300 ms cannot be counted from a point earlier than the
    // load.
    since.start();
    controller.emitClear();
    controller.emitTotal(7);
    ASSERT_TRUE(waitFor([&] { return shown() == "File not selected"; }));
    // waitFor keeps processing events during this time, so a second clearing that came due would
    // run here, before the new clip is opened.
    ASSERT_TRUE(waitFor([&] { return since.elapsed() >= 300; }));
    pane->slotUpdateMediaFileName(L"/clips/new.mov", L"new.mov");
    EXPECT_EQ(shown(), "new.mov");
    EXPECT_FALSE(pane->refreshTimer().isActive()) << "a later clearing is armed";

    // Opened before the load's clearing comes.
    controller.emitClear();
    controller.emitTotal(7);
    // An active timer means the clearing is still to come, which is the moment this half of the
    // test needs for opening the clip.
    ASSERT_TRUE(waitFor([&] { return pane->refreshTimer().isActive(); }));
    pane->slotUpdateMediaFileName(L"/clips/early.mov", L"early.mov");
    // Waits for the timer to run out. The name is checked after that, so a clearing that wiped the
    // early clip would show.
    ASSERT_TRUE(waitFor([&] { return !pane->refreshTimer().isActive(); }));
    EXPECT_EQ(shown(), "early.mov");
}

TEST_F(AuxPaneTest, MoveModeEndsOnAKeyOnDoneOrOnTheReturnButtonWithoutReturning) {
    seed();
    build();
    QSignalSpy moves(pane, &AuxOptionView::signalMove);
    QSignalSpy back(pane, &AuxOptionView::signalAuxReturnButtonDown);
    pane->slotMovePressed();
    pane->slotMoveRelease(false);
    EXPECT_TRUE(pane->isMoving());
    EXPECT_EQ(pane->getMoveButton()->text(), "Done");
    EXPECT_EQ(services->messages.posts.size(), 0u);
    // The event is passed directly to the filter and not posted. A true result means the pane
    // swallows the key that ended move mode.
    QKeyEvent key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(pane->eventFilter(window.get(), &key));
    EXPECT_FALSE(pane->isMoving());
    // While moving, a tap does not select.
    pane->slotMoveRelease(false);
    tap(2004);
    EXPECT_TRUE(controller.calls.filter("selectAux").isEmpty());
    // The press already ends move mode, so the release that belongs to it must not count as a
    // return. The next full press and release, outside move mode, does.
    pane->slotReturnPressed();
    EXPECT_FALSE(pane->isMoving());
    pane->slotReturnRelease(false);
    EXPECT_EQ(back.count(), 0);
    pane->slotReturnPressed();
    pane->slotReturnRelease(false);
    EXPECT_EQ(back.count(), 1);
    QList<bool> seen;
    for (const QList<QVariant>& m : moves)
        seen << m.at(0).toBool();
    // Traced through the test: Move gives true, the key false, Move again true, and the return
    // button false. The last return press adds nothing, as the pane was no longer moving.
    EXPECT_EQ(seen, (QList<bool>{true, false, true, false}));
}

TEST_F(AuxPaneTest, TitleAndMediaDeleteNoticesClearTheRows) {
    seed();
    controller.add(aux(2020, 4, false, -1, L"", picture("t.png")), L"Title");
    auto player = aux(2009, 12, true);
    player->wstrPath = L"/clips/a.mov";
    controller.add(player, L"a.mov");
    // Makes the title the selected row, so that its deletion has a selection to clear.
    controller.current = 2020;
    build();
    ASSERT_EQ(pane->getSelectedItem(), pane->getRow(2020));
    QSignalSpy current(pane, &AuxOptionView::signalUpdateOptionCurrentData);
    QSignalSpy options(pane, &AuxOptionView::signalUpdateOptions);
    // The pane asks for these ids when the notice arrives, so they are set before it is emitted.
    controller.deleteInfo = {2020, 2009};
    controller.emitDeleted();
    // Two ids are in the notice, but each signal is expected once for the whole of it.
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    // The media player's row stays in the list and merely loses its file name.
    EXPECT_EQ(pane->getRow(2009)->getTextLabel()->getDescriptionLabel()->text(), "File not selected");
}

// A format notice lands on the first row of that input, a later row of it and an unknown connector
// are left alone; a language change keeps it; a rename reaches the input's live row only.
TEST_F(AuxPaneTest, FormatNoticesAndRenamesFollowTheInputNumber) {
    seed();
    // A second row on port 1, behind 2004, to show that the notice and the rename stop at the
    // first.
    controller.add(aux(2030, 3, true, 1), L"Input 2 again");
    build();
    // Taken before the notice, so the later comparison proves that the second row did not change.
    const QVector<QString> later = pane->getRow(2030)->getTextLabel()->getDescription();
    SystemSetupDef::tagVideoFormatAutoType notice;
    notice.iType = 8;
    notice.iValue = 129;
    pane->slotVideoFormatTypeNotify(notice);
    EXPECT_EQ(pane->getRow(2004)->getTextLabel()->getDescription(), QVector<QString>{"HDCP"});
    EXPECT_EQ(pane->getRow(2030)->getTextLabel()->getDescription(), later);
    // The same value with a connector that matches no row. The "HDCP" checked after it must be the
    // text left by the first notice.
    notice.iType = 10;
    pane->slotVideoFormatTypeNotify(notice);
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getRow(2004)->getTextLabel()->getDescription(), QVector<QString>{"HDCP"});
    EXPECT_EQ(pane->getMoveButton()->text(), "Move");

    SceneCommonDefine::tagSystemModifyInputName rename;
    rename.portNo = 1;
    rename.name = L"Stage";
    pane->slotSetInputName(rename);
    EXPECT_EQ(pane->getRow(2004)->getTextLabel()->getName(), "Stage");
    EXPECT_EQ(pane->getRow(2030)->getTextLabel()->getName(), "Input 2 again");
}

// The pane makes its return button, list and rows at its first show: what reached it hidden (the
// list, the current source, the option list's removal, format notes, a language change, the media
// player's file, the lock, a take) is drawn and held then as by a pane whose widgets were made at the
// start; a notice that changes rows otherwise (a source added, an input renamed) makes them first.
// A tap on a row of each after it selects the same source. Each pane has a controller of its own
// (the rows share their entries with it).
TEST_F(AuxPaneTest, APaneFirstShownAfterWhatReachedItHiddenIsTheOneMadeAtTheStart) {
    using Step = std::function<void(AuxOptionView*, FakeAux&)>;
    const Step load = [](AuxOptionView* p, FakeAux& c) { p->setAuxOptionController(&c); };
    const auto current = [](int id) -> Step {
        return [id](AuxOptionView* p, FakeAux& c) {
            // slotAuxSelect takes no id, so the controller must hold the new one before the pane
            // is told.
            c.current = id;
            p->slotAuxSelect();
        };
    };
    const Step removal = [](AuxOptionView* p, FakeAux&) { p->slotDeleteAux(); };
    const auto format = [](int connector, int value) -> Step {
        return [connector, value](AuxOptionView* p, FakeAux&) {
            SystemSetupDef::tagVideoFormatAutoType notice;
            notice.iType = connector;
            notice.iValue = value;
            p->slotVideoFormatTypeNotify(notice);
        };
    };
    const Step language = [&](AuxOptionView* p, FakeAux&) {
        // The panes share this font, so the change reaches both, and setting it again for the
        // second pane alters nothing.
        font.setFamily("DejaVu Serif");
        p->changeSystemLanguage();
    };
    const auto media = [](const wchar_t* path, const wchar_t* name) -> Step {
        // The pointers are captured by value. They refer to string literals, which live for the
        // whole program, so running the step later is fine.
        return [path, name](AuxOptionView* p, FakeAux&) { p->slotUpdateMediaFileName(path, name); };
    };
    const auto lock = [](bool on) -> Step {
        return [on](AuxOptionView* p, FakeAux&) { p->slotAuxLock(on); };
    };
    const auto take = [](bool on) -> Step {
        return [on](AuxOptionView* p, FakeAux&) { p->disableOperation(on); };
    };
    const Step added = [](AuxOptionView* p, FakeAux& c) {
        c.added = {aux(2040, 6, true)};
        c.added.back()->wstrName = L"Colour Bar";
        c.items.push_back(c.added.back());
        p->slotUpdateAddedData();
    };
    const Step renamed = [](AuxOptionView* p, FakeAux&) {
        SceneCommonDefine::tagSystemModifyInputName rename;
        rename.portNo = 1;
        rename.name = L"Stage";
        p->slotSetInputName(rename);
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool builtBefore = false; // a notice made the rows before the show
    };
    // Each case is a list of steps run on both panes. Id 2099 in the removal case belongs to no
    // entry, so the current source there points at no row. The last case never sets a controller
    // and so compares two panes without rows.
    const Case cases[] = {
        {"the_current_source", {load, current(2004)}},
        {"a_source_then_the_option_list_s_removal", {load, current(2003), removal, current(2099)}},
        {"format_notes", {load, format(8, 129), format(9, 129), current(2005)}},
        {"a_language_change_after_the_notes", {load, format(8, 129), language}},
        {"a_note_after_the_language_change", {load, language, format(10, 129)}},
        {"a_language_change_before_the_load", {language, load, current(2001)}},
        {"the_media_player_s_file_cleared_and_opened",
         {load, current(2009), media(L"", L""), media(L"/clips/b.mov", L"b.mov")}},
        {"the_lock_and_a_take", {load, lock(true), take(true), take(false), take(true)}},
        {"a_reload_after_a_selection", {load, current(2002), format(8, 129), language, load}},
        {"a_source_added", {load, current(2003), added}, true},
        {"an_input_renamed", {load, current(2004), renamed}, true},
        {"nothing", {}},
    };
    // Puts the state of a pane into text so that two panes can be compared line by line. Fonts are
    // included to catch a language change that missed a label, and views are given as a count
    // because each pane has its own view objects.
    const auto held = [](AuxOptionView* p) {
        QStringList out;
        for (VXAuxOptionItemWidget* r : p->displayedRows()) {
            VXTextLabelWidget* t = r->getTextLabel();
            out << QString("%1 %2 [%3] %4 %5 %6 %7 %8")
                       .arg(r->getAuxId())
                       .arg(t->getName())
                       .arg(QStringList(t->getDescription().toList()).join('|'))
                       .arg(t->getDescriptionLabel()->text())
                       .arg(t->getNameLabel()->font().toString())
                       .arg(t->getDescriptionLabel()->font().toString())
                       .arg(r->isSelected())
                       .arg(r->getFocusState());
        }
        out << QString("selected %1, focused %2, views %3")
                   .arg(p->getSelectedItem() ? p->getSelectedItem()->getAuxId() : -1)
                   .arg(p->getFocusedItem() ? p->getFocusedItem()->getAuxId() : -1)
                   .arg(p->visibleVideoViews().size());
        out << QString("lock %1, held %2, %3")
                   .arg(!p->getLockIcon()->isHidden())
                   .arg(p->getList()->getDisableOpertaion())
                   .arg(p->getMoveButton()->text());
        return out;
    };
    const std::wstring still = picture("still.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case, since the language cases leave the font on another family.
        font.setFamily("DejaVu Sans");
        // Declared before the panes, so they are destroyed after them and a pane never outlives
        // its controller.
        FakeAux controllers[2];
        for (FakeAux& f : controllers) {
            f.add(aux(2001, 1, true), L"PGM");
            f.add(aux(2002, 2, true), L"Clean");
            for (int i = 0; i < 3; ++i)
                f.add(aux(2003 + i, 3, true, i), L"Input " + std::to_wstring(i + 1));
            f.add(aux(2006, 5, false, -1, L"", still), L"Still");
            auto player = aux(2009, 12, true);
            player->wstrPath = L"/clips/a.mov";
            f.add(player, L"a.mov");
        }
        auto [early, late] = optionstest::earlyAndLate<AuxOptionView>(nullptr, &font, window.get());
        AuxOptionView* panes[2] = {early.get(), late.get()};
        for (AuxOptionView* p : panes)
            p->setVideoViewManger(&views);
        // Each step goes to both panes before the next one starts, each with its own controller.
        for (const Step& step : c.steps)
            for (int i = 0; i < 2; ++i)
                step(panes[i], controllers[i]);
        // Makes sure the late pane is still without widgets, as otherwise the comparison would
        // prove nothing. The cases marked builtBefore expect the opposite.
        ASSERT_EQ(late->isBuilt(), c.builtBefore);
        // On a difference the return ends the whole test, so the remaining cases are not run.
        if (!optionstest::expectDrawnAndHeldAlike(early.get(), late.get(), held, window.get(),
                                                  QString("aux_deferred_") + c.name))
            return;
        // The tap needs a third row and a list that accepts input. The case without steps has no
        // rows, and the take case ends with operations disabled.
        if (late->displayedRows().size() < 3 || late->getList()->getDisableOpertaion())
            continue;
        // The panes are shown one at a time for their tap, and hidden again so that neither covers
        // the other.
        for (int i = 0; i < 2; ++i) {
            panes[i]->show();
            // Index 2 is row 2003 in the loaded order 2001, 2002, 2003.
            VXAuxOptionItemWidget* row = panes[i]->displayedRows().at(2);
            emit panes[i]->getList()->widgetItemPressed(row, QPoint(100, 70), panes[i]->getList());
            emit panes[i]->getList()->widgetItemReleased(row, QPoint(100, 70), panes[i]->getList());
            panes[i]->hide();
        }
        // Both panes must have sent their controllers the same calls in the same order over all
        // the steps, not just for the tap.
        EXPECT_EQ(controllers[0].calls, controllers[1].calls);
        EXPECT_EQ(held(early.get()), held(late.get()));
        optionstest::expectSamePicture(optionstest::drawnAlone(early.get(), window.get()),
                                       optionstest::drawnAlone(late.get(), window.get()),
                                       QString("aux_deferred_tapped_") + c.name);
    }
}

} // namespace

#include "auxpane_test.moc"
