// The option list pane against a fake option controller: construction, scene selection, what a tap on
// each part of each row does, the menus per row and form, protect, lock, removal, the effect row's
// status stepping, the return paths, the keys and the preview set.
#include "OptionTestSupport.h"

#include <mainpaneloptions/OptionListViews.h>

#include <mainpanelshell/EffectDef.h>
#include <mainpanelvideo/GLVideoView.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using namespace OptionDef;
using namespace OptionDef::OptionType;
using namespace optionstest;

// Adds a log of the pane's signals to the pane fixture. Most tests follow one pattern: fill the
// fake controller's record, select the scene, empty the logs, act, then compare the calls and
// signals.
class ViewTest : public PaneTest {
protected:
    void SetUp() override {
        PaneTest::SetUp();
        // Made after the base set-up because it needs the pane created there, so signals sent
        // during construction are not in it.
        log = std::make_unique<SignalLog>(pane);
    }
    // The seeded scene of the back-end tests: title 1, logo 1 and an AUX input, nothing else.
    void titleLogoAux() {
        // Starts from an empty record, so nothing of an earlier scene stays set. Tests that remove
        // a row can call this again to get the full scene back.
        controller.record = OptionRecord();
        controller.record.title1 = stillTitle(101, picture("t1.png"));
        controller.record.logo1 = logo(1, picture("l1.png", QColor(200, 200, 40)));
        controller.record.aux = aux(3, 3, true, 2);
        // Filling the record alone changes nothing on screen; the pane reads it when the scene is
        // selected.
        selectScene();
    }
    // Asks the row now shown for its form, so it reports what the pane did with the record rather
    // than what the record holds.
    bool shownH(int row) { return pane->shownItem(row)->getOptionType() == OPTIONBUTTON_H; }
    std::unique_ptr<SignalLog> log;
};

TEST_F(ViewTest, StartsWithTheEightCompactRowsInOptionOrderAndTheFullOnesHeld) {
    ASSERT_EQ(pane->getScrollList()->count(), 8);
    EXPECT_EQ(pane->size(), QSize(559, 1068));
    for (int t = 0; t < 8; ++t) {
        // Each row owns two neighbouring ids, the compact form at 2 * t and the full one at 2 * t
        // + 1. Row 7 therefore has 14 and 15.
        EXPECT_EQ(pane->getScrollList()->getWidgetItem(t), pane->getItem(static_cast<OPTIONITEM_ID>(2 * t)));
        // A full row is made up front and waits under the holder, outside the list, until its row
        // needs it.
        EXPECT_EQ(pane->getItem(static_cast<OPTIONITEM_ID>(2 * t + 1))->parentWidget(), pane->getHolder());
    }
    EXPECT_EQ(pane->getItem(ITEM_AUX_L)->getTitleNameLabel()->text(), "AUX");
    EXPECT_EQ(pane->getHeaderLabel()->text(), "Option");
}

// The pane's sheet goes on before its rows are made: the pane then draws as it does with the sheet
// put on again over every built row (as it was once set, after them), its full and compact rows both.
TEST_F(ViewTest, ThePaneDrawsTheSameWithItsSheetSetAgainOverItsRows) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "a scene with title 1, logo 1 and AUX" : "the start's compact rows");
        if (full)
            titleLogoAux();
        expectTheSameWithTheSheetSetAgain(pane, window.get());
    }
}

TEST_F(ViewTest, ASceneWithTitle1Logo1AndAuxShowsFullRows057AndCompactOnesElsewhere) {
    // Forgets the views handed over during set-up, so the final comparison sees only what this
    // scene brought.
    views.shown.clear();
    titleLogoAux();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(shownH(t), t == 0 || t == 5 || t == 7) << t;
    // The list and the pane's own record of the shown form must agree after the swaps, or taps and
    // updates would reach a row that is not on screen.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(pane->getScrollList()->getWidgetItem(t), pane->shownItem(t)) << t;
    const QStringList s = log->take();
    EXPECT_TRUE(s.contains("signalAuxSelect"));
    EXPECT_TRUE(s.contains("signalDeleteTitle2"));
    EXPECT_TRUE(s.contains("signalTurnLogo1Off"));
    EXPECT_TRUE(s.contains("signalChangeEffectStatus -1"));
    // The missing effect is reported as status -1 before the current effect is announced, so a
    // listener to the second signal already has the status.
    EXPECT_LT(s.indexOf("signalChangeEffectStatus -1"), s.indexOf("signalCurrentEffect"));
    EXPECT_EQ(s.last(), "signalUpdateMask");
    // The AUX row's live view is the one preview handed to the manager.
    GLVideoView* auxView = pane->getItem(ITEM_AUX_H)->getVideoView();
    ASSERT_NE(auxView, nullptr);
    EXPECT_EQ(auxView->getVideoID(), 6);
    // Comparing whole sets also shows that the still title and the logo added no live view of
    // their own.
    EXPECT_EQ(pane->optionVideoViews(), std::set<GLVideoView*>{auxView});
    EXPECT_EQ(views.shown, std::set<GLVideoView*>{auxView});
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window.get()), "option_pane_title_logo_aux");
}

TEST_F(ViewTest, ALiveTitleReplacedByAStillOneLeavesThePreviewSet) {
    controller.record.title1 = liveTitle(101, 1);
    selectScene();
    // Kept as a key for the lookups below; the test never calls into the view after the title has
    // been replaced.
    GLVideoView* v = pane->getItem(ITEM_TITLE1_H)->getVideoView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(pane->optionVideoViews().count(v), 1u);
    controller.record.title1 = stillTitle(102, picture("t.png"));
    selectScene();
    EXPECT_EQ(pane->optionVideoViews().count(v), 0u);
    // The view has to leave the manager's set as well as the pane's.
    EXPECT_EQ(views.shown.count(v), 0u);
}

TEST_F(ViewTest, ATitleMissingWithAnErrorShowsThePlaceholderOffAndDeletesIt) {
    // Entry 0 flags title 1 and entry 4 flags AUX. Their entries in the record are empty, yet the
    // error keeps both rows in full form.
    controller.error[0] = true;
    controller.error[4] = true;
    selectScene();
    EXPECT_TRUE(shownH(TITLE1));
    EXPECT_FALSE(pane->shownItem(TITLE1)->isSelected());
    EXPECT_EQ(pane->shownItem(TITLE1)->getThumbnail(), QImage(NO_THUMBNAIL));
    EXPECT_TRUE(shownH(AUX));
    const QStringList s = log->take();
    EXPECT_TRUE(s.contains("signalDeleteTitle1"));
    EXPECT_TRUE(s.contains("signalAuxSelect"));
    // The two rows differ here: title 1 is reported as deleted in spite of the error, while AUX is
    // announced as selected and not deleted.
    EXPECT_FALSE(s.contains("signalDeleteAux"));
}

TEST_F(ViewTest, SwappingARowToTheFormItHasLeavesTheListAlone) {
    titleLogoAux();
    // The same widget must still be in place after the second selection, which shows that the row
    // was neither taken out nor put in again.
    VXBaseItemWidget* before = pane->getScrollList()->getWidgetItem(TITLE1);
    selectScene();
    EXPECT_EQ(pane->getScrollList()->getWidgetItem(TITLE1), before);
    EXPECT_EQ(pane->getScrollList()->count(), 8);
}

// ---- taps --------------------------------------------------------------------------------------------

struct TapRow {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // Position in the list from the top, 0 for title 1 down to 7 for AUX.
    int row;
    bool full;    // the row shows its full form
    bool onArrow; // the tap lands on the arrow (full form) instead of the body
    bool camera;  // a connected camera is known
    // The complete list of controller calls in order. An empty one means that the tap must not
    // reach the controller.
    QStringList calls;
    // The complete list of signals in order, without the begin and end of a preview update.
    QStringList signalsSeen;
};

class TapTable : public ViewTest, public ::testing::WithParamInterface<TapRow> {};

TEST_P(TapTable, ATapOnAPartOfARowDoesItsAction) {
    const TapRow& p = GetParam();
    // For the compact cases the record stays empty, which leaves every row in its compact form.
    controller.record = OptionRecord();
    if (p.full) {
        controller.record.title1 = stillTitle(101, picture("t1.png"));
        controller.record.title2 = liveTitle(102, 0);
        controller.record.cameraSs = snapshot(1, picture("s.png"));
        controller.record.trans = trans(2, picture("tr.png"));
        controller.record.effect = effect(3);
        controller.record.logo1 = logo(1, picture("l1.png"));
        controller.record.logo2 = logo(2, picture("l2.png"));
        controller.record.aux = aux(1, 1, true);
    }
    selectScene();
    // The connection is reported after the scene is selected but before the logs are emptied, so
    // what it triggers is not counted as part of the tap.
    if (p.camera)
        pane->slotInputChanged(1, true);
    // The tap points below are chosen for one form of the row, so a row in the other form would be
    // hit in the wrong place.
    ASSERT_EQ(shownH(p.row), p.full);
    controller.calls.clear();
    log->take();
    // A compact row is lower than a full one, so it is tapped at y 24 instead of 70. The table
    // uses onArrow with full rows only.
    if (p.onArrow)
        tapArrow(p.row);
    else
        tap(p.row, p.full ? QPoint(100, 70) : QPoint(100, 24));
    EXPECT_EQ(controller.calls, p.calls);
    QStringList s = log->take();
    // A preview update is framed by these two signals. They are dropped because the table is about
    // what the tap itself asks for.
    s.removeAll("signalOnOptionViewUpdateBegin");
    s.removeAll("signalOnOptionViewUpdateEnd");
    EXPECT_EQ(s, p.signalsSeen);
}

// Title and logo bodies switch their layer, while the bodies of camera, transition, effect and AUX
// call nothing. An arrow or a compact row opens the list and stores its name as the current
// status. Without a known camera the camera list still opens, but no status is stored.
INSTANTIATE_TEST_SUITE_P(
    Parts, TapTable,
    ::testing::Values(
        TapRow{"Title1BodySwitchesItOn", 0, true, false, false, {"setOnTitle1 1"}, {"signalTurnTitle1On"}},
        TapRow{
            "LiveTitle2BodySwitchesItOn", 1, true, false, false, {"setOnTitle2 1"}, {"signalTurnTitle2On"}},
        TapRow{"Title1ArrowOpensItsList",
               0,
               true,
               true,
               false,
               {"setCurrentStatus Title1"},
               {"signalShowTitle1OptionView"}},
        TapRow{"CompactTitle1OpensItsList",
               0,
               false,
               false,
               false,
               {"setCurrentStatus Title1"},
               {"signalShowTitle1OptionView"}},
        TapRow{"CameraBodySelectsOnly", 2, true, false, true, {}, {}},
        TapRow{"CameraArrowWithoutCameraOpensThePaneAsNoState",
               2,
               true,
               true,
               false,
               {},
               {"signalShowCameraOptionView"}},
        TapRow{"CameraArrowWithConnectedCamera",
               2,
               true,
               true,
               true,
               {"setCurrentStatus Camera"},
               {"signalShowCameraOptionView"}},
        TapRow{"CompactCameraWithoutCameraOpensThePaneAsNoState",
               2,
               false,
               false,
               false,
               {},
               {"signalShowCameraOptionView"}},
        TapRow{"TransitionBodyDoesNothing", 3, true, false, false, {}, {}},
        TapRow{"TransitionArrow",
               3,
               true,
               true,
               false,
               {"setCurrentStatus Transition"},
               {"signalShowTransOptionView"}},
        TapRow{"EffectBodyDoesNothing", 4, true, false, false, {}, {}},
        TapRow{"EffectArrowTellsTheStatusFirst",
               4,
               true,
               true,
               false,
               {"setCurrentStatus Effect"},
               {"signalChangeInput 0", "signalShowEffectOptionView"}},
        TapRow{"Logo1BodySwitchesItOn", 5, true, false, false, {"setOnLogo1 1"}, {"signalTurnLogo1On"}},
        TapRow{"CompactLogo2",
               6,
               false,
               false,
               false,
               {"setCurrentStatus Logo2"},
               {"signalShowLogo2OptionView"}},
        TapRow{"AuxBodySelectsOnly", 7, true, false, false, {}, {}},
        TapRow{"AuxArrow", 7, true, true, false, {"setCurrentStatus AUX"}, {"signalShowAuxOptionView"}},
        TapRow{"CompactAux", 7, false, false, false, {"setCurrentStatus AUX"}, {"signalShowAuxOptionView"}}),
    [](const ::testing::TestParamInfo<TapRow>& i) { return std::string(i.param.name); });

TEST_F(ViewTest, ThePressLookComesOnlyAfter200Ms) {
    titleLogoAux();
    VXOptionItemWidget* logo1 = pane->shownItem(LOGO1);
    // The look before the press is kept as the reference for both sides of the time limit.
    const QString rest = logo1->getLeftButton()->styleSheet();
    emit pane->getScrollList()->widgetItemPressed(logo1, QPoint(100, 70), pane->getScrollList());
    EXPECT_EQ(pane->getPressPart(), 1);
    // Checks the limit from both sides: after 199 ms the look is unchanged, and one more
    // millisecond brings the press look.
    ticks->advance(199);
    EXPECT_EQ(logo1->getLeftButton()->styleSheet(), rest);
    ticks->advance(1);
    EXPECT_NE(logo1->getLeftButton()->styleSheet(), rest);
    EXPECT_TRUE(newTexts().join("\n").contains("[OptionView][slotPressColorChange] 200: Begin"));
    // A quick tap acts without the press look ever showing.
    emit pane->getScrollList()->widgetItemReleased(logo1, QPoint(100, 70), pane->getScrollList());
    // The first press and release have already switched logo 1 on, so the quick tap that follows
    // switches it off and the expected call ends in 0.
    controller.calls.clear();
    emit pane->getScrollList()->widgetItemPressed(logo1, QPoint(100, 70), pane->getScrollList());
    emit pane->getScrollList()->widgetItemReleased(logo1, QPoint(100, 70), pane->getScrollList());
    // Goes well past the 200 ms, so a press timer still running after the release would have
    // changed the look by now.
    ticks->advance(500);
    EXPECT_FALSE(logo1->getLeftButton()->styleSheet().contains("199, 209, 230"));
    EXPECT_EQ(controller.calls, QStringList{"setOnLogo1 0"});
}

TEST_F(ViewTest, AReleaseOutsideTheRowDoesNothing) {
    titleLogoAux();
    VXOptionItemWidget* logo1 = pane->shownItem(LOGO1);
    emit pane->getScrollList()->widgetItemPressed(logo1, QPoint(100, 70), pane->getScrollList());
    // Emptied between press and release, so that anything found afterwards was caused by the
    // release.
    controller.calls.clear();
    // The release carries y 400, far below a row whose body is pressed at 70, so it must not count
    // as a tap.
    emit pane->getScrollList()->widgetItemReleased(logo1, QPoint(100, 400), pane->getScrollList());
    EXPECT_TRUE(controller.calls.isEmpty());
}

// ---- holds and menus ---------------------------------------------------------------------------------

struct MenuCase {
    const char* name;
    int row;
    bool full;
    // Where the hold lands; the same row can have a menu on its body and none on its arrow.
    QPoint at;
    int menuType; // -1: no menu
    // The expected texts in menu order. A disabled entry is read back with a suffix, so a plain
    // text here also demands that the entry is enabled.
    QStringList entries;
    // Whether the hold turns off the list's flicking. A hold on a body or a compact row does so
    // even where no menu opens, a hold on the arrow does not.
    bool flickOff;
};

class MenuCases : public ViewTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuCases, AHoldOpensTheMenuOfTheRowAndForm) {
    const MenuCase& p = GetParam();
    if (p.full) {
        controller.record.title1 = stillTitle(101, picture("t1.png"));
        controller.record.cameraSs = snapshot(1, picture("s.png"));
        controller.record.trans = trans(2, picture("tr.png"));
        controller.record.effect = effect(3);
        controller.record.logo2 = logo(2, picture("l2.png"));
        controller.record.aux = aux(1, 1, true);
    }
    selectScene();
    ASSERT_EQ(shownH(p.row), p.full);
    // Forgets the events sent up to here, so the exact comparison below sees only the one sent by
    // the opening menu.
    appEvents.sent.clear();
    hold(p.row, p.at);
    OptionMenu* open = openMenu();
    if (p.menuType < 0) {
        EXPECT_EQ(open, nullptr);
    } else {
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->menuType(), p.menuType);
        QStringList texts;
        for (QAction* a : open->actions())
            texts << a->text() + (a->isEnabled() ? "" : " (disabled)");
        EXPECT_EQ(texts, p.entries);
        EXPECT_EQ(appEvents.sent, QStringList{"2 1"}) << "lock type 2 while the menu is open";
        // Hiding the menu must release the lock again, which arrives as the same type with 0. A
        // lock left at 1 would outlive the menu.
        open->hide();
        QApplication::processEvents();
        EXPECT_EQ(appEvents.sent.last(), "2 0");
        // The release that ends the hold taps nothing.
        controller.calls.clear();
        emit pane->getScrollList()->widgetItemReleased(pane->shownItem(p.row), p.at, pane->getScrollList());
        EXPECT_TRUE(controller.calls.isEmpty());
    }
    // Read last, so in the cases with a menu it also shows that closing the menu and ending the
    // hold do not turn flicking back on.
    EXPECT_EQ(!pane->getScrollList()->flickAbility(), p.flickOff);
}

// One point for each part a hold can land on. The arrow's x of 485 lies in the button at the right
// end of a full row.
const QPoint kBody(100, 70), kArrow(485, 70), kCompact(100, 24);
// Titles and logos share menu type 0 in full form. Camera and AUX have separate menus for their
// two forms, the transition row has none, and the effect row has one only while an effect is set.
INSTANTIATE_TEST_SUITE_P(
    Rows, MenuCases,
    ::testing::Values(MenuCase{"HTitle", 0, true, kBody, 0, {"Protect", "Remove"}, true},
                      MenuCase{"LTitle", 0, false, kCompact, 2, {"Protect"}, true},
                      MenuCase{"HCamera", 2, true, kBody, 5, {"Reset Camera", "Remove"}, true},
                      MenuCase{"LCamera", 2, false, kCompact, 6, {"Reset Camera"}, true},
                      MenuCase{"HTransitionNone", 3, true, kBody, -1, {}, true},
                      MenuCase{"LTransitionNone", 3, false, kCompact, -1, {}, true},
                      MenuCase{"HEffect", 4, true, kBody, 1, {"Remove"}, true},
                      MenuCase{"LEffectNone", 4, false, kCompact, -1, {}, true},
                      MenuCase{"HLogo2", 6, true, kBody, 0, {"Protect", "Remove"}, true},
                      MenuCase{"HAux", 7, true, kBody, 3, {"Lock", "Remove"}, true},
                      MenuCase{"LAux", 7, false, kCompact, 4, {"Lock"}, true},
                      MenuCase{"HTitleArrowNone", 0, true, kArrow, -1, {}, false},
                      MenuCase{"HAuxArrowNone", 7, true, kArrow, -1, {}, false}),
    [](const ::testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

TEST_F(ViewTest, LockAsksTheControllerAndTheMenuReadsUnLockOnlyAfterTheConfirmation) {
    titleLogoAux();
    hold(AUX, kBody);
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("setAuxLock 1"));
    // Choosing the entry only asks the controller. The pane's own state must stay unlocked until
    // the confirmation comes, or the menu would claim a lock that may not have been taken.
    EXPECT_FALSE(pane->getAuxLock());
    hold(AUX, kBody);
    OptionMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), "Lock");
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->hide();
    // Plays the confirmation. Only now do the lock mark, the changed wording and the disabled
    // Remove entry appear.
    emit pane->signalAuxLock(true);
    // Asks whether the label would be visible if its row were, so the answer does not depend on
    // the row being on screen.
    EXPECT_TRUE(pane->getItem(ITEM_AUX_H)->getLockLabel()->isVisibleTo(pane->getItem(ITEM_AUX_H)));
    hold(AUX, kBody);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[0]->text(), "UnLock");
    // A locked AUX cannot be removed from the menu until it is unlocked.
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    controller.calls.clear();
    choose(menu, 0);
    EXPECT_EQ(controller.calls, QStringList{"setAuxLock 0"});
}

TEST_F(ViewTest, TheCompactAuxMenusSingleEntryLocksAndNeverRemoves) {
    // No scene has been selected here, so the AUX row is still in the compact form it starts with.
    hold(AUX, kCompact);
    controller.calls.clear();
    // Entry 0 is the only one in this menu, whereas the full row's menu has Lock at 0 and Remove
    // at 1. The entry must be acted on by what it means in its own menu.
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("setAuxLock 1")) << controller.calls.join(",").toStdString();
    EXPECT_FALSE(controller.calls.contains("deleteAux"));
}

TEST_F(ViewTest, ProtectOnLogo1TellsTheControllerShowsTheMarkAndUnprotectsNext) {
    titleLogoAux();
    hold(LOGO1, kBody);
    // Drops the signals of the scene selection and the hold, leaving those of the menu choice.
    log->take();
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("setProtectLogo1 1"));
    EXPECT_TRUE(log->take().contains("signalSceneProtectLogo1 1"));
    // Unlike the AUX lock, protection shows at once, without waiting for a confirmation.
    EXPECT_TRUE(pane->getItem(ITEM_LOGO1_H)->getLockLabel()->isVisibleTo(pane->getItem(ITEM_LOGO1_H)));
    EXPECT_TRUE(pane->getItem(ITEM_LOGO1_H)->getFocusState()) << "the row stays highlighted after Protect";
    // The menu must be opened again to read the new wording, since the choice has closed it. Its
    // first entry is a toggle, so the same position now sends 0.
    hold(LOGO1, kBody);
    EXPECT_EQ(openMenu()->actions()[0]->text(), "Unprotect");
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("setProtectLogo1 0"));
}

TEST_F(ViewTest, ResetCameraAndRemoveCameraReachTheController) {
    controller.record.cameraSs = snapshot(1, picture("s.png"));
    selectScene();
    hold(CAMERA, kBody);
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("resetCamera"));
    hold(CAMERA, kBody);
    log->take();
    choose(openMenu(), 1);
    EXPECT_TRUE(controller.calls.contains("deleteCamera"));
    EXPECT_TRUE(log->take().contains("signalDeleteCamera"));
    // Removal has to bring back the compact row as well as tell the controller.
    EXPECT_FALSE(shownH(CAMERA));
}

TEST_F(ViewTest, RemoveOnTheEffectDeletesItThenReportsNoEffect) {
    controller.record.effect = effect(3);
    selectScene();
    // Makes sure that a button exists beforehand, since finding none after the removal would
    // otherwise prove nothing.
    ASSERT_NE(pane->getEffectButton(), nullptr);
    hold(EFFECT, kBody);
    log->take();
    choose(openMenu(), 0);
    EXPECT_TRUE(controller.calls.contains("deleteEffect"));
    const QStringList s = log->take();
    ASSERT_TRUE(s.contains("signalDeleteEffect"));
    ASSERT_TRUE(s.contains("signalChangeEffectStatus -1"));
    // Listeners learn that the effect is gone before its status drops to -1. Both signals are
    // asserted to be present first, so the two positions are real ones.
    EXPECT_LT(s.indexOf("signalDeleteEffect"), s.indexOf("signalChangeEffectStatus -1"));
    // The button belongs to the effect and goes with it, so code must ask for it again after a
    // removal instead of keeping the pointer.
    EXPECT_EQ(pane->getEffectButton(), nullptr);
    EXPECT_FALSE(shownH(EFFECT));
}

TEST_F(ViewTest, RemovalsByRowEndWithTheCompactRowAndTheirSignals) {
    const struct {
        int row;
        int menu;
        const char* call;
        const char* signal;
    } rows[] = {{TITLE1, OptionMenu::H_TITLE_LOGO, "deleteTitle1", "signalDeleteTitle1"},
                {LOGO1, OptionMenu::H_TITLE_LOGO, "deleteLogo1", "signalDeleteLogo1"},
                {AUX, OptionMenu::H_AUX, "deleteAux", "signalDeleteAux"}};
    for (const auto& r : rows) {
        // Each round removes a row, so the full scene is rebuilt before the next one.
        titleLogoAux();
        hold(r.row, kBody);
        controller.calls.clear();
        log->take();
        // The menu the pane chose for the row (whether the window system shows it at once or not).
        choose(pane->getMenu(r.menu), 1);
        EXPECT_TRUE(controller.calls.contains(r.call)) << r.call;
        EXPECT_TRUE(log->take().contains(r.signal)) << r.signal;
        EXPECT_FALSE(shownH(r.row)) << r.row;
    }
    // The AUX live view left the preview set with its row.
    EXPECT_TRUE(pane->optionVideoViews().empty());
}

TEST_F(ViewTest, RemovalsAskedByOtherPanesRunTheSameSteps) {
    titleLogoAux();
    controller.calls.clear();
    pane->slotDeleteTitle1();
    // Calls the slot by name through the meta-object. A renamed slot would still compile and only
    // be missed at run time, when deleteLogo1 is absent from the calls. On the same thread the
    // call runs at once.
    QMetaObject::invokeMethod(pane, "slotRemoveLogo1ForOption");
    pane->slotRemoveAuxForOption();
    EXPECT_EQ(controller.calls, (QStringList{"deleteTitle1", "deleteLogo1", "deleteAux"}));
    EXPECT_FALSE(shownH(TITLE1));
    EXPECT_FALSE(shownH(LOGO1));
    EXPECT_FALSE(shownH(AUX));
}

// A translation that words "Remove" one way for the menus (context VXMenu) and another for the pane.
TEST_F(ViewTest, RemoveStillRemovesWhenTheTwoContextsTranslateItApart) {
    const QString dir = QString::fromStdString(tempRoot.sys("/tr").string());
    QDir().mkpath(dir);
    QFile ts(dir + "/split.ts");
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    // Makes the words misleading on purpose: Remove reads differently in the two contexts, and the
    // pane's Protect and Lock both read "Sperren". A pane that found the action by comparing texts
    // would miss the removal or confuse the two.
    ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="de">
<context><name>VXMenu</name>
<message><source>Remove</source><translation>Entfernen</translation></message>
<message><source>Protect</source><translation>Schuetzen</translation></message></context>
<context><name>OptionView</name>
<message><source>Remove</source><translation>Loeschen</translation></message>
<message><source>Protect</source><translation>Sperren</translation></message>
<message><source>Lock</source><translation>Sperren</translation></message></context>
</TS>
)");
    // Closing flushes the text to disk before the separate lrelease process reads it.
    ts.close();
    QProcess lrelease;
    lrelease.start(LRELEASE, {dir + "/split.ts", "-qm", dir + "/split.qm"});
    ASSERT_TRUE(lrelease.waitForFinished(30000));
    ASSERT_EQ(lrelease.exitCode(), 0);
    QTranslator translator;
    ASSERT_TRUE(translator.load(dir + "/split.qm"));
    // Installed before the language change, because that is when the pane looks its texts up
    // again.
    QCoreApplication::installTranslator(&translator);
    pane->changeSystemLanguage();

    titleLogoAux();
    // The L AUX menu's entry was built as "Remove" in the menu's words; relabelled it locks.
    controller.record.aux.reset();
    selectScene();
    // With the AUX entry reset the row is compact again, so this hold opens the menu with the
    // single entry.
    hold(AUX, kCompact);
    controller.calls.clear();
    choose(openMenu(), 0);
    EXPECT_EQ(controller.calls, QStringList{"setAuxLock 1"});
    // "Loeschen" in the pane's words, the entry removes; the protect toggle reads "Sperren" like Lock
    // and still protects.
    hold(TITLE1, kBody);
    OptionMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions()[1]->text(), "Loeschen");
    controller.calls.clear();
    choose(menu, 1);
    EXPECT_EQ(controller.calls, QStringList{"deleteTitle1"});
    hold(LOGO1, kBody);
    controller.calls.clear();
    choose(openMenu(), 0);
    EXPECT_EQ(controller.calls, QStringList{"setProtectLogo1 1"});
    // Taken out again so that later tests in this process read the source texts.
    QCoreApplication::removeTranslator(&translator);
}

// ---- effect row ---------------------------------------------------------------------------------------

TEST_F(ViewTest, AThreeStatusEffectStepsBgFg1Fg2BgWithOneLogLineEach) {
    controller.record.effect = effect(3);
    // Type 2 gives the effect three statuses, background and two foregrounds; the two-status test
    // uses type 1.
    controller.effectType = 2;
    selectScene();
    VXPushbutton* button = pane->getEffectButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), pane->getItem(ITEM_EFFECT_H));
    EXPECT_EQ(button->geometry(), QRect(11, 49, 189, 48));
    // Reads and drops the log lines of the scene selection, so that only those of the four steps
    // remain.
    newTexts();
    controller.calls.clear();
    // Four releases go once round and one step further: BG to FG1, FG2, BG and FG1 again, which
    // shows the wrap as well as the order.
    for (int i = 0; i < 4; ++i)
        emit button->signalReleased(false, -1);
    EXPECT_EQ(controller.calls,
              (QStringList{"selectEffectFG1", "selectEffectFG2", "selectEffectBG", "selectEffectFG1"}));
    QStringList effectLines;
    for (const auto& l : newLines())
        if (l.module == "Effect")
            effectLines << l.text;
    EXPECT_EQ(effectLines,
              (QStringList{"[Effect]Select the FG1 Effect Button", "[Effect]Select the FG2 Effect Button",
                           "[Effect]Select the BG Effect Button", "[Effect]Select the FG1 Effect Button"}));
    // After the fourth release the row stands on FG1, so the icon and the thumbnail are those of
    // the first foreground.
    EXPECT_EQ(pane->getEffectIcon()->styleSheet(), EffectDef::FG_LNAME);
    EXPECT_EQ(pane->getItem(ITEM_EFFECT_H)->getThumbnailPath(), L":/pinp_a_2");
    // A release outside only restores the rest skin.
    controller.calls.clear();
    // The first argument says that the pointer was released outside the button, so the status must
    // not move on.
    emit button->signalReleased(true, -1);
    EXPECT_TRUE(controller.calls.isEmpty());
}

TEST_F(ViewTest, ATwoStatusEffectStepsBetweenBgAndFgOnly) {
    controller.record.effect = effect(1);
    controller.effectType = 1;
    selectScene();
    controller.calls.clear();
    // Three releases from BG end on FG, after passing BG once; no FG2 call may appear between
    // them.
    for (int i = 0; i < 3; ++i)
        emit pane->getEffectButton()->signalReleased(false, -1);
    EXPECT_EQ(controller.calls, (QStringList{"selectEffectFG1", "selectEffectBG", "selectEffectFG1"}));
    EXPECT_EQ(pane->getEffectIcon()->styleSheet(), EffectDef::FG_NAME);
    EXPECT_EQ(pane->getItem(ITEM_EFFECT_H)->getThumbnailPath(), L":/pinp_type_A_2");
    // A pattern without a thumbnail table keeps the foreground picture of the step.
    controller.record.effect = effect(14);
    // Status 0 is the background, so the one release that follows steps to the foreground.
    controller.effectStatus = 0;
    selectScene();
    emit pane->getEffectButton()->signalReleased(false, -1);
    EXPECT_EQ(pane->getItem(ITEM_EFFECT_H)->getThumbnailPath(), EFFECT_FGL_PATH);
    // Chosen while the status is 2, it is brought to 1.
    controller.effectStatus = 2;
    controller.calls.clear();
    pane->slotSelectEffect(1);
    // The pattern is set first and the status corrected after it. The controller hears of the
    // correction as selectEffectFG1, so both sides hold 1.
    EXPECT_EQ(controller.calls, (QStringList{"setEffect 1", "selectEffectFG1"}));
    EXPECT_EQ(pane->getEffectStatusValue(), 1);
}

// Patterns 1 and 12 have two thumbnails: a status of 2 from the controller is brought to 1 first.
TEST_F(ViewTest, ATwoThumbnailPatternWithStatus2ShowsItsForegroundThumbnail) {
    for (int id : {1, 12}) {
        controller.record.effect = effect(id);
        controller.effectStatus = 2;
        controller.calls.clear();
        selectScene();
        // The pane must not only show 1 but also tell the controller, or the two would disagree
        // about the status at the next step.
        EXPECT_EQ(pane->getEffectStatusValue(), 1) << id;
        EXPECT_TRUE(controller.calls.contains("selectEffectFG1")) << id;
        // The lookup's result is dereferenced, so only ids with a thumbnail table may be in this
        // loop; pattern 14 of the test above has none.
        EXPECT_EQ(pane->getItem(ITEM_EFFECT_H)->getThumbnailPath(), *effectThumbnail(id, 1)) << id;
    }
}

TEST_F(ViewTest, ASceneWithoutEffectDeletesTheButtonAndReportsNoEffectBeforeTheCurrentEffect) {
    controller.record.effect = effect(3);
    selectScene();
    ASSERT_NE(pane->getEffectButton(), nullptr);
    controller.record.effect.reset();
    // Drops the signals of the first selection, so the order checked below is that of the scene
    // without an effect.
    log->take();
    selectScene();
    EXPECT_EQ(pane->getEffectButton(), nullptr);
    const QStringList s = log->take();
    EXPECT_LT(s.indexOf("signalChangeEffectStatus -1"), s.indexOf("signalCurrentEffect"));
}

// ---- return paths ---------------------------------------------------------------------------------------

TEST_F(ViewTest, ReturningFromTheTitle1ListFollowsTheRecordOrKeepsTheRowOnAnError) {
    titleLogoAux();
    // Title 1 gone with an error: the row stays, only the list is shown again.
    controller.record.title1.reset();
    // An empty record entry alone means that the title was unset. The error flag is what tells a
    // title that could not be had from one that was removed.
    controller.error[0] = true;
    log->take();
    pane->slotUpdateTitle1();
    EXPECT_TRUE(shownH(TITLE1));
    QStringList s = log->take();
    s.removeAll("signalOnOptionViewUpdateBegin");
    s.removeAll("signalOnOptionViewUpdateEnd");
    EXPECT_EQ(s, QStringList{"signalShowOptionList"});
    // The return clears the remembered list name. A name left there would open the title 1 list
    // again at the next initialisation.
    EXPECT_EQ(controller.currentStatus, L"");
    // Without an error the row goes compact and title 1 is deleted.
    controller.error[0] = false;
    // The record is as empty as before; only the error flag differs, and now the row has to follow
    // it.
    pane->slotUpdateTitle1();
    EXPECT_FALSE(shownH(TITLE1));
    EXPECT_TRUE(log->take().contains("signalDeleteTitle1"));
    // Set again: full, with its on/off look.
    controller.record.title1 = stillTitle(103, picture("t3.png"));
    // The on state is set together with the new title, so the return has to restore the look and
    // announce it, not just fill the row.
    controller.onTitle[0] = true;
    pane->slotUpdateTitle1();
    EXPECT_TRUE(shownH(TITLE1));
    EXPECT_TRUE(pane->shownItem(TITLE1)->isSelected());
    EXPECT_TRUE(log->take().contains("signalTurnTitle1On"));
}

TEST_F(ViewTest, TheAuxEmptyGuardIsClearedWheneverAuxIsSet) {
    titleLogoAux();
    controller.record.aux.reset();
    // The first of three rounds: emptied, set, emptied again. A guard still set from this round
    // would make the pane ignore the last one and leave a full row with its preview.
    pane->slotUpdateAux();
    EXPECT_FALSE(shownH(AUX));
    // AUX set from the AUX list, then emptied again: the row follows both times.
    controller.record.aux = aux(4, 3, true, 1);
    pane->slotUpdateAux();
    EXPECT_TRUE(shownH(AUX));
    // The live view comes back into the preview set with the row and must be gone after the next
    // emptying.
    EXPECT_EQ(pane->optionVideoViews().count(pane->getItem(ITEM_AUX_H)->getVideoView()), 1u);
    controller.record.aux.reset();
    pane->slotUpdateAux();
    EXPECT_FALSE(shownH(AUX));
    EXPECT_TRUE(pane->optionVideoViews().empty());
}

TEST_F(ViewTest, UpdatesWhileAListIsOpenFillTheRowWithoutSignals) {
    controller.record.logo2 = logo(2, picture("l2.png"));
    log->take();
    // The variant used while a list is open reads the record like the return path does, but may
    // send nothing besides the begin and end of the preview update.
    pane->slotUpdateLogo2WhenOptionShow();
    EXPECT_TRUE(shownH(LOGO2));
    QStringList s = log->take();
    s.removeAll("signalOnOptionViewUpdateBegin");
    s.removeAll("signalOnOptionViewUpdateEnd");
    EXPECT_TRUE(s.isEmpty()) << s.join(",").toStdString();
}

TEST_F(ViewTest, TheLastStateOpensTheRememberedListOrOnlyUpdatesTheMask) {
    controller.currentStatus = L"Logo1";
    log->take();
    // Makes the controller report its initialisation, on which the pane reads the remembered
    // status and restores the last list.
    controller.emitInitialize();
    EXPECT_EQ(pane->getLastOptionListIndex(), LOGO1);
    QStringList s = log->take();
    EXPECT_TRUE(s.contains("signalRemoveMaskBeforeOpenOptions"));
    EXPECT_TRUE(s.contains("signalShowLogo1OptionView"));
    controller.currentStatus = L"Camera";
    controller.emitInitialize();
    EXPECT_EQ(pane->getLastOptionListIndex(), CAMERA);
    // Camera is taken as the last index, but its list is not opened, unlike that of logo 1 above.
    EXPECT_FALSE(log->take().contains("signalShowCameraOptionView"));
    controller.currentStatus.clear();
    controller.emitInitialize();
    s = log->take();
    s.removeAll("signalOnOptionViewUpdateBegin");
    s.removeAll("signalOnOptionViewUpdateEnd");
    // With no remembered name the option list is already the right pane, so it is not asked for
    // again and only the mask is brought up to date.
    EXPECT_FALSE(s.contains("signalShowOptionList"));
    EXPECT_TRUE(s.contains("signalUpdateMask"));
}

// ---- keys, on/off from the panes ---------------------------------------------------------------------

TEST_F(ViewTest, F9ToF12SwitchTheFullTitleAndLogoRowsAndIgnoreCompactOnes) {
    // The keys count from zero, so F9 arrives as 8 and F12 as 11. No scene is set yet, and a
    // compact row has nothing to switch.
    for (int key : {8, 9, 10, 11}) {
        controller.calls.clear();
        pane->OptionOnOROff(key);
        EXPECT_TRUE(controller.calls.isEmpty()) << key;
    }
    controller.record.title1 = stillTitle(101, picture("t1.png"));
    controller.record.title2 = stillTitle(102, picture("t2.png"));
    controller.record.logo1 = logo(1, picture("l1.png"));
    controller.record.logo2 = logo(2, picture("l2.png"));
    selectScene();
    const char* calls[] = {"setOnTitle1 1", "setOnTitle2 1", "setOnLogo1 1", "setOnLogo2 1"};
    for (int key : {8, 9, 10, 11}) {
        controller.calls.clear();
        pane->OptionOnOROff(key);
        // The key's distance from 8 picks the expected call: key 10 gives index 2, which is logo 1
        // switched on.
        EXPECT_EQ(controller.calls, QStringList{calls[key - 8]}) << key;
    }
    controller.calls.clear();
    // The layer is on from the loop, so the same key now switches it off.
    pane->OptionOnOROff(10);
    EXPECT_EQ(controller.calls, QStringList{"setOnLogo1 0"});
    // The neighbours on both sides of the range, 7 and 12, must add nothing to the one call
    // already logged.
    pane->OptionOnOROff(7);
    pane->OptionOnOROff(12);
    EXPECT_EQ(controller.calls, QStringList{"setOnLogo1 0"});
    // A title with neither a live flag nor a thumbnail only takes the off look.
    controller.record.title1 = stillTitle(105, L"");
    selectScene();
    controller.calls.clear();
    pane->OptionOnOROff(8);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_FALSE(pane->shownItem(TITLE1)->isSelected());
}

TEST_F(ViewTest, SelectionsPassStraightToTheController) {
    controller.calls.clear();
    pane->slotSelectTrans(3);
    pane->slotSelectTitle1(101);
    pane->slotSelectTitle2(102);
    pane->slotSelectLogo1(1);
    pane->slotSelectLogo2(2);
    pane->slotSelectAux(5);
    pane->slotSelectSceneForAux(6);
    pane->slotSelectCameraSs(7, true);
    pane->slotSelectLogo1On(true);
    // One exact list checks the order and the arguments together, with a true written as 1. An
    // extra call from any of the slots would show here too.
    EXPECT_EQ(controller.calls, (QStringList{"setTrans 3", "setTitle1 101", "setTitle2 102", "setLogo1 1",
                                             "setLogo2 2", "setAux 5", "setAuxForSelectScene 6",
                                             "selectCameraSnapShot 7 1", "setOnLogo1 1"}));
}

TEST_F(ViewTest, TheCameraWarningFollowsTheConnection) {
    controller.record.cameraSs = snapshot(1, picture("s.png"));
    selectScene();
    // A camera reported as lost puts the warning on the full row, and the report of its return
    // takes it away.
    pane->slotInputChanged(2, false);
    VXOptionItemWidget* cam = pane->getItem(ITEM_CAMERA_H);
    EXPECT_TRUE(cam->getWarningLabel()->isVisibleTo(cam));
    pane->slotInputChanged(2, true);
    EXPECT_FALSE(cam->getWarningLabel()->isVisibleTo(cam));
    // The record still holds the snapshot, so the row goes compact because of this call and not
    // because of an empty record.
    pane->slotTurnCameraLow();
    EXPECT_FALSE(shownH(CAMERA));
}

// ---- hand-overs and the disabled state --------------------------------------------------------------

TEST_F(ViewTest, DisabledDuringATakeTheListNeitherTapsNorWheelsAndEnablingTwiceConnectsOnce) {
    titleLogoAux();
    pane->disableOperation(true);
    EXPECT_TRUE(pane->getScrollList()->getIsTake());
    controller.calls.clear();
    tapBody(LOGO1);
    EXPECT_TRUE(controller.calls.isEmpty());
    int wheels = 0;
    // Counts the wheel signal over the whole test, so the total of 1 at the end also covers the
    // disabled phase.
    QObject::connect(pane->getScrollList(), &VXOptionViewWidget::signalWheelStart, [&] { ++wheels; });
    QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport, since that is where a scroll area receives wheel events. The delivery
    // is immediate, so the count can be read in the next line.
    QApplication::sendEvent(pane->getScrollList()->viewport(), &wheel);
    EXPECT_EQ(wheels, 0);
    pane->disableOperation(false);
    // The second call must not connect the list again. With two connections a single tap would be
    // handled twice, and the calls would no longer be just "setOnLogo1 1".
    pane->disableOperation(false);
    EXPECT_FALSE(pane->getScrollList()->getIsTake());
    tapBody(LOGO1);
    EXPECT_EQ(controller.calls, QStringList{"setOnLogo1 1"}) << "one connection, one call";
    // A new event object, because the first one carries the accepted state left by its delivery.
    QWheelEvent again(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->getScrollList()->viewport(), &again);
    EXPECT_EQ(wheels, 1);
}

TEST_F(ViewTest, ASecondControllerHandOverLeavesOneInitialisationConnection) {
    // The fixture has already handed over the same controller. Restoring ends with one mask
    // update, so a second connection would show as a count of 2.
    pane->setOptionController(&controller);
    int restores = 0;
    QObject::connect(pane, &OptionView::signalUpdateMask, [&] { ++restores; });
    controller.emitInitialize();
    EXPECT_EQ(restores, 1);
}

TEST_F(ViewTest, WithoutAManagerThePreviewUpdateStillSignalsBeginAndEnd) {
    pane->setVideoViewManager(nullptr);
    log->take();
    // Goes from no manager to no manager. The pair is still sent, so a listener that waits for the
    // end after a begin is not left hanging.
    pane->setVideoViewManager(nullptr);
    EXPECT_EQ(log->take(), (QStringList{"signalOnOptionViewUpdateBegin", "signalOnOptionViewUpdateEnd"}));
}

TEST_F(ViewTest, ALanguageChangeRenamesTheRowsAndTheMenus) {
    QTranslator t;
    const QString dir = QString::fromStdString(tempRoot.sys("/tr2").string());
    QDir().mkpath(dir);
    QFile ts(dir + "/l.ts");
    ASSERT_TRUE(ts.open(QIODevice::WriteOnly));
    // Only three texts are translated, all in the pane's own context; any other text falls back to
    // its source wording.
    ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS><TS version="2.1" language="de">
<context><name>OptionView</name>
<message><source>Option</source><translation>Optionen</translation></message>
<message><source>Logo1</source><translation>Logo Eins</translation></message>
<message><source>Reset Camera</source><translation>Kamera zuruecksetzen</translation></message></context>
</TS>
)");
    ts.close();
    QProcess lrelease;
    lrelease.start(LRELEASE, {dir + "/l.ts", "-qm", dir + "/l.qm"});
    ASSERT_TRUE(lrelease.waitForFinished(30000));
    ASSERT_TRUE(t.load(dir + "/l.qm"));
    QCoreApplication::installTranslator(&t);
    pane->changeSystemLanguage();
    EXPECT_EQ(pane->getHeaderLabel()->text(), "Optionen");
    EXPECT_EQ(pane->getItem(ITEM_LOGO1_L)->getTitleNameLabel()->text(), "Logo Eins");
    // The full logo row is not on screen here but must be renamed too, since it is swapped in
    // later without being made again.
    EXPECT_EQ(pane->getItem(ITEM_LOGO1_H)->getTextLabelWidget()->getName(), "Logo Eins");
    EXPECT_EQ(pane->getMenu(OptionMenu::L_CAMERA)->actions()[0]->text(), "Kamera zuruecksetzen");
    QCoreApplication::removeTranslator(&t);
}

// ---- how a switched-on and a switched-off title or logo row look on screen ----------------------------

// The mean colour of a part of a row as the row draws itself.
QColor meanOf(const QImage& image, const QRect& part) {
    // Sums in 64 bits and divides once at the end, so rounding happens only in the final step.
    qint64 r = 0, g = 0, b = 0;
    // The last row and column of a QRect are inclusive: a rectangle at 466, 100 of 38 by 35 covers
    // x 466 to 503 and y 100 to 134, which is the 1330 pixels of n.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red(), g += c.green(), b += c.blue();
        }
    const qint64 n = qint64(part.width()) * part.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

// The row's text area below its name and its right-hand button below the skip mark: the parts that carry
// the on or off look (the preview between them shows the entry's own picture).
// The skip mark's corner (outside its glyph) and the button beside the mark at the same height: a mark
// painted on a ground of its own shows as a square on the button's gradient.
struct RowLook {
    QColor body;
    QColor arrow;
    QColor skipCorner;
    QColor besideSkip;
};
// Pending events are handled first so that a style change just made is in the picture. The
// rectangles are in row coordinates, so they fit the grabbed image only while one logical pixel is
// one image pixel.
RowLook lookOf(VXOptionItemWidget* row) {
    QApplication::processEvents();
    const QImage image = row->grab().toImage();
    // The skip mark's corner in row coordinates. Its own ground is sampled one pixel below it, and
    // the button four pixels to the left at the same height, where the gradient should match.
    const QPoint skip = row->getSkipLabel()->mapTo(row, QPoint(0, 0));
    return {meanOf(image, QRect(8, 60, 190, 75)), meanOf(image, QRect(466, 100, 38, 35)),
            image.pixelColor(skip + QPoint(0, 1)), image.pixelColor(skip + QPoint(-4, 1))};
}
// Demands a clear lead of blue over both other channels: 40, 90, 180 passes, since 180 is above
// 120 and 150. No grey can pass.
bool isBlue(const QColor& c) {
    return c.blue() > c.red() + 80 && c.blue() > c.green() + 60;
}
// Channels close together and a red above 150: 200, 205, 210 passes with differences of 10 and 5,
// while a dark grey fails on brightness.
bool isLightGrey(const QColor& c) {
    return std::abs(c.red() - c.blue()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 150;
}
// Allows less than 8 per channel, room for small drawing differences but far too little to take
// blue for grey.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8;
}
std::string named(const QColor& c) {
    return c.name().toStdString();
}

// The parameter is the row of one of the four switchable layers. The helpers turn it into that
// layer's key, slots and flag, so a single test body serves all four.
class OnOffLooks : public ViewTest, public ::testing::WithParamInterface<int> {
protected:
    // A scene with both titles and both logos set, each with its picture, all four layers off.
    void fourLayers() {
        controller.record = OptionRecord();
        controller.record.title1 = stillTitle(101, picture("t1.png", QColor(200, 200, 40)));
        controller.record.title2 = stillTitle(102, picture("t2.png", QColor(40, 200, 200)));
        controller.record.logo1 = logo(1, picture("l1.png", QColor(200, 40, 200)));
        controller.record.logo2 = logo(2, picture("l2.png", QColor(240, 240, 240)));
        selectScene();
    }
    // Gives the numbers that OptionOnOROff takes, 8 to 11 in the order title 1, title 2, logo 1,
    // logo 2.
    static int key(int row) { return row == TITLE1 ? 8 : row == TITLE2 ? 9 : row == LOGO1 ? 10 : 11; }
    // What the title and logo panes report, and the return from the row's own list pane.
    void paneSwitched(int row, bool on) {
        switch (row) {
        case TITLE1:
            return pane->slotSelectTitle1On(on);
        case TITLE2:
            return pane->slotSelectTitle2On(on);
        case LOGO1:
            return pane->slotSelectLogo1On(on);
        default:
            return pane->slotSelectLogo2On(on);
        }
    }
    void returnFromList(int row) {
        // The default branch stands for logo 2, so another row passed in would silently act on
        // that one.
        switch (row) {
        case TITLE1:
            return pane->slotUpdateTitle1();
        case TITLE2:
            return pane->slotUpdateTitle2();
        case LOGO1:
            return pane->slotUpdateLogo1();
        default:
            return pane->slotUpdateLogo2();
        }
    }
    // Returns a reference, so the test can read the fake's flag and also set it, as the last step
    // does to select a scene with the layer already on.
    bool& layerOn(int row) {
        return row == TITLE1   ? controller.onTitle[0]
               : row == TITLE2 ? controller.onTitle[1]
               : row == LOGO1  ? controller.onLogo[0]
                               : controller.onLogo[1];
    }
};

// Whichever way a layer is switched (its key, a tap on the row's body, its list pane and the return from
// that pane), its row reads on in blue and off in light grey, exactly as the title 1 row does, and its
// skip mark stands on the row's own colour.
TEST_P(OnOffLooks, TheRowIsBlueWhileItsLayerIsOnAndGreyWhileOffLikeTheTitleRow) {
    const int row = GetParam();
    fourLayers();
    // Title 1's own looks are the reference for every layer.
    pane->OptionOnOROff(8);
    const RowLook titleOn = lookOf(pane->shownItem(TITLE1));
    // The second press gives the off look and also leaves title 1 off again, which the first check
    // needs when title 1 is itself the row under test.
    pane->OptionOnOROff(8);
    const RowLook titleOff = lookOf(pane->shownItem(TITLE1));
    // The references are checked on their own first; if title 1 looked wrong, likeness to it would
    // mean nothing.
    ASSERT_TRUE(isBlue(titleOn.body)) << named(titleOn.body);
    ASSERT_TRUE(isLightGrey(titleOff.body)) << named(titleOff.body);

    VXOptionItemWidget* item = pane->shownItem(row);
    ASSERT_EQ(item->getOptionType(), OPTIONBUTTON_H);
    // Checks the controller's flag, the plain colour, the likeness to title 1 and the skip mark's
    // ground together. The row is fetched anew each time, because the widget shown can change with
    // a scene or a return.
    auto expectLook = [&](bool on, const char* how) {
        const RowLook seen = lookOf(pane->shownItem(row));
        const RowLook& want = on ? titleOn : titleOff;
        EXPECT_EQ(layerOn(row), on) << how;
        EXPECT_TRUE(on ? isBlue(seen.body) : isLightGrey(seen.body)) << how << " body " << named(seen.body);
        EXPECT_TRUE(near(seen.body, want.body))
            << how << " body " << named(seen.body) << " title row " << named(want.body);
        EXPECT_TRUE(near(seen.arrow, want.arrow))
            << how << " arrow " << named(seen.arrow) << " title row " << named(want.arrow);
        EXPECT_TRUE(near(seen.skipCorner, seen.besideSkip))
            << how << " skip mark's corner " << named(seen.skipCorner) << " beside it "
            << named(seen.besideSkip);
    };
    expectLook(false, "the scene's layer off");
    pane->OptionOnOROff(key(row));
    expectLook(true, "its key");
    pane->OptionOnOROff(key(row));
    expectLook(false, "its key again");
    tapBody(row);
    expectLook(true, "a tap on the body");
    tapBody(row);
    expectLook(false, "a tap on the body again");
    // On in the layer's list pane, then back to the option list.
    paneSwitched(row, true);
    // The return reads the state from the controller again, and the row must still be on after it.
    returnFromList(row);
    expectLook(true, "on in its pane, then back");
    // Here no return follows, so the row has to change its look from the pane's report alone.
    paneSwitched(row, false);
    expectLook(false, "off in its pane");
    // A scene selected with the layer already on.
    layerOn(row) = true;
    // The flag was written straight into the fake, which the pane cannot notice, so only this
    // selection can turn the row blue.
    selectScene();
    expectLook(true, "a scene with the layer on");
}

// Gives each parameter a distinct name made of letters and digits, as the test framework demands.
// Without it the cases would be listed by bare index.
std::string layerName(const ::testing::TestParamInfo<int>& i) {
    return i.param == TITLE1 ? "Title1" : i.param == TITLE2 ? "Title2" : i.param == LOGO1 ? "Logo1" : "Logo2";
}
// The casts give the parameters the fixture's type, int, instead of the enumeration's.
INSTANTIATE_TEST_SUITE_P(Rows, OnOffLooks,
                         ::testing::Values(int(TITLE1), int(TITLE2), int(LOGO1), int(LOGO2)), layerName);

} // namespace
