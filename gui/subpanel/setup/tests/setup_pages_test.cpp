// The setup menu's frame and pages with the real hub, controllers and message controller on the sub
// panel's endpoint, against the back-end and the message centre played by the Python frame peer: what
// the pages send, which messages they post, and what they write to the operation log. With
// SETUP_PAGES_SNAPSHOTS set to a folder, every page is also saved there as a PNG.
#include "SetupPagesFixture.h"

#include <subpanelsetup/SysDateTimeView.h>

#include <QTranslator>

#include <array>

namespace {

// ---- the top view -------------------------------------------------------------------------------

TEST_F(SetupPages, TheMainSliderDraggedSendsEveryLevelAndABackEndLevelMovesBothSlidersWithoutEcho) {
    SysSetupTopViewPanel* top = mFrame->topView();
    // The drag below starts from this level: its first log line names 10 and the expected sends
    // begin at 11. The test therefore waits until the slider really shows 10 before it presses the
    // handle.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getBackLightInfoCallBack",
                            R"({"iMainLevel": 10, "iSubLevel": 3})"));
    ASSERT_TRUE(setuptest::settle([&] { return top->mainSlider()->value() == 10; }));
    snapshot("top");
    // The barrier lets everything the arrival caused get through before newLog() is called for its
    // side effect. The next newLog() then returns only what the drag wrote.
    barrier();
    newLog();

    VXSLider* s = top->mainSlider();
    const QRect handle = s->handleRect();
    const QPoint start = handle.center();
    // The mark is taken after the set-up, so sent() with it looks only at the frames of this drag
    // and not at those of the level's arrival.
    const size_t from = mark();
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, start);
    // The handle moves one level per 448 / 24 pixels of the groove; each step lands mid-level.
    const double perLevel = static_cast<double>(s->height() - handle.height()) / 24.0;
    // Up is a smaller y, so the offset is subtracted. Level 11 puts the pointer 1.5 levels above
    // the start and level 14 puts it 4.5 above; the half level keeps pixel rounding from tipping a
    // step into its neighbour.
    for (int level = 11; level <= 14; ++level) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start.x(), start.y() - (level - 10 + 0.5) * perLevel),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers each move before it returns, so the four moves cannot be merged
        // into one and each level is seen by the slider. The left button in the event's button
        // state makes it a drag and not a hover.
        QApplication::sendEvent(s, &move);
    }
    // The release is at the height of the last move, 4.5 levels up, so that letting go adds no
    // further level.
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier,
                        start - QPoint(0, static_cast<int>(4.5 * perLevel)));
    EXPECT_EQ(s->value(), 14);
    barrier();
    // One send per level is expected, in order and without repeats, so a slider that sent only its
    // final value or sent 14 again on release would fail here.
    EXPECT_EQ(sent(kSetup, 55, from),
              (std::vector<std::vector<long long>>{{5, 11}, {5, 12}, {5, 13}, {5, 14}}));
    // The log is coarser than the sends: it takes only the level the drag left, 10, and the one it
    // ended on, 14. The levels between are not written.
    EXPECT_EQ(newLog(), (QStringList{"LCD Backlight|Adjust Main Display from10",
                                     "LCD Backlight|Adjust Main Display to14"}));

    // Now the level comes from the back-end. A slider set by the program changes its value just as
    // a dragged one does, so the panel has to tell the two apart or it would send each received
    // level straight back.
    const size_t later = mark();
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getBackLightInfoCallBack",
                            R"({"iMainLevel": 7, "iSubLevel": 9})"));
    ASSERT_TRUE(setuptest::settle([&] { return top->mainSlider()->value() == 7; }));
    // Both levels travel in one callback, so once the main slider shows 7 the sub slider is
    // expected to be at 9 without a wait of its own.
    EXPECT_EQ(top->subSlider()->value(), 9);
    barrier();
    // That nothing was sent can only be checked after a barrier; without it a late echo would
    // simply not have been seen yet. Method 55 carries the main level, and 56 must stay just as
    // quiet.
    EXPECT_TRUE(sent(kSetup, 55, later).empty());
    EXPECT_TRUE(sent(kSetup, 56, later).empty());
    EXPECT_TRUE(newLog().isEmpty());
}

// Walks the frame in both directions: the menu buttons lead to the pages,
// slotSysSetupButtonRelease() leads back, and a page left by hiding the frame is the one shown on
// the next entry.
TEST_F(SetupPages, AMenuButtonOpensItsPageOnlyWhenLiftedInsideAndEveryReturnBringsTheTopViewBack) {
    SysSetupTopViewPanel* top = mFrame->topView();
    // Released after sliding off: nothing opens.
    lift(top->menuButton(6), true);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
    // Indexed by button, so the order here is the order of the buttons on the top view. If
    // kButtonCount grows, an entry must be added by hand: C++ fills the places left over with 0,
    // which would then be taken for a page number.
    const int pageOf[SysSetupTopViewPanel::kButtonCount] = {
        SysSetupMainPanel::Language, SysSetupMainPanel::DateTime, SysSetupMainPanel::Network,
        SysSetupMainPanel::Video,    SysSetupMainPanel::Audio,    SysSetupMainPanel::Project,
        SysSetupMainPanel::Others,   SysSetupMainPanel::Version,  SysSetupMainPanel::Service};
    for (int b = 0; b < SysSetupTopViewPanel::kButtonCount; ++b) {
        lift(top->menuButton(b), false);
        EXPECT_EQ(mFrame->shownPage(), pageOf[b]) << "button " << b;
        // shownPage() tells only what the frame believes. Counting the visible pages also catches
        // a switch that shows the new page and forgets to hide the old one.
        int shown = 0;
        for (int p = 0; p < SysSetupMainPanel::PageCount; ++p)
            shown += mFrame->page(p)->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        // Each round returns to the top view first, because that is where the next menu button is
        // pressed.
        mFrame->slotSysSetupButtonRelease();
        EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
    }
    // Leaving the tab from the project page and entering again shows it again, refreshed.
    mFrame->slotLoadSysLanguagePanel();
    snapshot("language-from-menu");
    mFrame->slotLoadSysProjectPanel();
    snapshot("project-save");
    // The frame is hidden before the return slot runs, and this order matters. While the frame is
    // visible, as in the loop above, the slot leads to the top view; called on the hidden frame it
    // leaves the project page as the one to come back to.
    mFrame->hide();
    mFrame->slotSysSetupButtonRelease();
    mFrame->show();
    // Opening the project page earlier may have asked for its data already. The mark after show()
    // makes sure that the request waited for below belongs to the new entry.
    const size_t from = mark();
    mFrame->showSysMainPanel();
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Project);
    EXPECT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 1, from).empty(); }));
    // Null controllers are ignored.
    mFrame->setSysProjectController(nullptr);
    mFrame->setSysOthersController(nullptr);
    mFrame->setSysBackLightController(nullptr);
    // The others controller is read back through a page: it still holds the shared instance, so
    // the null was neither stored nor handed on to the pages.
    EXPECT_EQ(mFrame->othersView()->page(0)->controller(), ISysOthersController::getInstance());
}

// ---- the others pages ---------------------------------------------------------------------------

TEST_F(SetupPages, GPIOutputsShowTheirFunctionsReloadSilentlyAndAChoiceIsSentAndLogged) {
    SysOthersMainPanel* others = mFrame->othersView();
    // The cast is unchecked, so the index must fit the type. In these tests page 0 is the AUX
    // page, 1 the GPI page, 2 the remote camera, 3 PGM/NEXT and 4 the transition rates.
    auto* gpi = static_cast<SysOthersGPIView*>(others->page(1));
    mFrame->slotLoadSysOthersPanel();
    const size_t from = mark();
    // Code 0 is no function, 1 to 6 are the PGM tallies and 7 to 12 the NEXT tallies of inputs 1
    // to 6, so 12 is NEXT input 6 (12 - 6). The -1 on the last output is shown like 0.
    ASSERT_TRUE(mPeer->send(
        "ISystemSetupManagerCallBack", "getSystemOtherInfoCallBack",
        R"({"iGPIFunctionOut[0]": 0, "iGPIFunctionOut[1]": 3, "iGPIFunctionOut[2]": 12, "iGPIFunctionOut[3]": -1, "iRightRateFront": 1, "iRightRateBack": 5})"));
    // Box 2 is the one to wait for. Boxes 0 and 3 expect Not Assigned, which they may show before
    // the reply, so they could not tell that it has arrived.
    ASSERT_TRUE(setuptest::settle([&] { return gpi->box(2)->currentIndex() == 12; }));
    EXPECT_EQ(gpi->box(0)->currentText(), QStringLiteral("Not Assigned"));
    EXPECT_EQ(gpi->box(1)->currentText(), QStringLiteral("PGM Tally Input3"));
    EXPECT_EQ(gpi->box(2)->currentText(), QStringLiteral("NEXT Tally Input6"));
    EXPECT_EQ(gpi->box(3)->currentText(), QStringLiteral("Not Assigned"));
    barrier();
    // The reload changes the boxes' indexes from code, and so does the choice made further down.
    // The page must keep its own filling apart from a choice, or every reply would be sent back as
    // a new setting.
    EXPECT_TRUE(sent(kSetup, 47, from).empty()) << "a reload sends nothing back";
    EXPECT_TRUE(newLog().isEmpty()) << "a reload logs nothing";
    lift(others->menuButton(1), false);
    snapshot("others-gpi");

    const size_t choice = mark();
    // The entry is found by its text, so the line says which function is chosen. That its place in
    // the list, 7, is also the code sent is then checked by the record and the log.
    gpi->box(1)->setCurrentIndex(gpi->box(1)->findText(QStringLiteral("NEXT Tally Input1")));
    barrier();
    // The last two numbers are the output and the function: output 1, counted from 0 and so the
    // second box, gets function 7. The log line names the same pair.
    EXPECT_EQ(sent(kSetup, 47, choice), (std::vector<std::vector<long long>>{{5, 0, 1, 7}}));
    EXPECT_EQ(newLog(), QStringList{"Others|Change GPIOut no=1 funcId=7"});

    // These pages are only opened for their pictures. Page 1 is left out because it was opened and
    // saved above.
    for (int p : {0, 2, 3, 4}) {
        lift(others->menuButton(p), false);
        snapshot(("others-" + std::to_string(p)).c_str());
    }
}

TEST_F(SetupPages, EachOthersChoiceSendsItsValueAndLogsItsText) {
    SysOthersMainPanel* others = mFrame->othersView();
    auto* aux = static_cast<SysOthersAUXView*>(others->page(0));
    auto* camera = static_cast<SysOthersRemoteCameraView*>(others->page(2));
    auto* pgm = static_cast<SysOthersPgmNextView*>(others->page(3));
    // The record first: every box at its other item, so that each choice below changes the index.
    ASSERT_TRUE(mPeer->send(
        "ISystemSetupManagerCallBack", "getSystemOtherInfoCallBack",
        R"({"bTitle1AuxClean": 1, "bPowerControlAuto": 0, "bIsUpper": 1, "bIsGUITallyEnable": 0})"));
    // Every box at the record's item: the AUX box's and both PGM boxes' are also where a page starts, so
    // only the camera box tells that the record has come in (the peer has sent it, the panel may not yet
    // have read it).
    ASSERT_TRUE(setuptest::settle([&] {
        // The camera box runs against its stored value: bPowerControlAuto 0 shows item 1. Item 0
        // is therefore a real change for the second case below.
        return aux->box(0)->currentIndex() == 0 && camera->box()->currentIndex() == 1 &&
               pgm->positionBox()->currentIndex() == 0 && pgm->tallyBox()->currentIndex() == 0;
    }));
    barrier();
    newLog();
    // One row per box: the item to choose, the method that must carry it, the value sent and the
    // log line. A new choice on these pages needs a row here and its starting item in the record
    // above.
    struct Case {
        VXCombobox* box;
        int index;
        long long method;
        long long value;
        const char* log;
    };
    // Item and value are not the same thing. In the first three boxes they run opposite ways, so
    // AUX item 1 sends 0 and camera item 0 sends 1; only the tally box sends its item number as it
    // is.
    const Case cases[] = {
        {aux->box(0), 1, 41, 0, "Others|Change Title1Off"},
        {camera->box(), 0, 46, 1, "Others|Change Auto Power ControlEnable"},
        {pgm->positionBox(), 1, 48, 0, "Others|Change PGM Viewer Position: Lower"},
        {pgm->tallyBox(), 1, 49, 1, "Others|Change GUI Tally Enable: On"},
    };
    for (const Case& c : cases) {
        // A fresh mark for each case keeps the earlier choices out of the comparison. As the whole
        // list is compared, a choice that was sent twice fails as well.
        const size_t from = mark();
        c.box->setCurrentIndex(c.index);
        barrier();
        EXPECT_EQ(sent(kSetup, c.method, from), (std::vector<std::vector<long long>>{{5, c.value}})) << c.log;
        EXPECT_EQ(newLog(), QStringList{QLatin1String(c.log)});
    }
    // The reset button: lifted after sliding off sends nothing; lifted inside resets.
    const size_t from = mark();
    lift(camera->resetButton(), true);
    barrier();
    EXPECT_TRUE(sent(kSetup, 53, from).empty());
    lift(camera->resetButton(), false);
    barrier();
    // Only the number of resets is checked here, not what the call carries.
    EXPECT_EQ(sent(kSetup, 53, from).size(), 1u);
    EXPECT_EQ(newLog(), QStringList{"Others|Tap Reset Camera Button"});
    // The main panel's AUX lock is passed on while the AUX page is not shown.
    const size_t lockFrom = mark();
    // Raising the controller's signal stands for the main panel. The lock has to reach the
    // back-end through method 45 although a different page was used last, and true must arrive
    // there as 1.
    emit ISysOthersController::getInstance()->signalSetOtherAuxLockFromMain(true);
    barrier();
    EXPECT_EQ(sent(kSetup, 45, lockFrom), (std::vector<std::vector<long long>>{{5, 1}}));
}

TEST_F(SetupPages, TallyFunctionsCarryTheNameOfTheInputTheyFollow) {
    ISysVideoController* video = ISysVideoController::getInstance();
    mFrame->setSysVideoInputController(video);
    auto* gpi = static_cast<SysOthersGPIView*>(mFrame->othersView()->page(1));
    // The test writes into the map the controller hands out by pointer. The pages do not watch
    // that map; they take up the names when the update signal is raised, so the signal has to
    // follow the insert.
    ISysVideoController::InputMap* inputs = video->getVideoSetupInputData();
    // Emptied first so that exactly one input has a name, whatever the map held before. The check
    // on input 2 depends on that.
    inputs->clear();
    auto first = std::make_shared<SystemSetupDef::tagSystemVideoInputSetting>();
    // Ports count from 0 and the texts from 1, so port 0 is Input1. Its name must appear twice in
    // each list: at item 1 for the PGM tally (0 + 1) and at item 7 for the NEXT tally (0 + 7).
    first->iPortNumber = 0;
    first->wstrName = L"Stage";
    inputs->insert(0, first);
    emit video->signalUpdateVideoSetupInputData();
    EXPECT_EQ(gpi->box(0)->itemText(1), QStringLiteral("PGM Tally Input1(Stage)"));
    // Looked up in the last box and not in the first, to show that the names reach the list of
    // another output too.
    EXPECT_EQ(gpi->box(3)->itemText(7), QStringLiteral("NEXT Tally Input1(Stage)"));
    // An input that is not in the map keeps its plain text without empty brackets, and item 0,
    // which follows no input, is left alone.
    EXPECT_EQ(gpi->box(0)->itemText(2), QStringLiteral("PGM Tally Input2"));
    EXPECT_EQ(gpi->box(0)->itemText(0), QStringLiteral("Not Assigned"));
}

TEST_F(SetupPages, PickingTwoAndFiveForRateThreeShowsTwoPointFiveAndSendsIt) {
    auto* rates = static_cast<SysOthersTransRateView*>(mFrame->othersView()->page(4));
    // A rate is stored as two digits, the whole part and the tenths: 1 and 5 read 1.5. The record
    // names only the right rate, so the first field is expected to read 0.0.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getSystemOtherInfoCallBack",
                            R"({"iRightRateFront": 1, "iRightRateBack": 5})"));
    ASSERT_TRUE(setuptest::settle([&] { return rates->field(2)->text() == QLatin1String("1.5"); }));
    EXPECT_EQ(rates->field(0)->text(), QStringLiteral("0.0"));
    const size_t from = mark();
    newLog();
    // -1 is not a digit the picker can show. If the lambda below gives up early, which an ASSERT
    // inside it does by leaving only the lambda, the two checks after the dialog fail instead of
    // passing by chance.
    int shownValues[2] = {-1, -1};
    // The shot is queued before openPicker() is called, so it runs in the event loop of the open
    // dialog. There it reads the digits, sets new ones and lifts Set, which closes the dialog and
    // lets openPicker() return.
    QTimer::singleShot(0, [&] {
        VXTimeDialog* picker = rates->picker(2);
        ASSERT_NE(picker, nullptr);
        shownValues[0] = picker->picker(0)->getCurrentValue();
        shownValues[1] = picker->picker(1)->getCurrentValue();
        int values[2] = {2, 5};
        picker->setPickersCurrentValue(values, 2);
        lift(picker->setButton(), false);
    });
    rates->openPicker(2);
    EXPECT_EQ(shownValues[0], 1) << "the picker opens on the stored rate";
    EXPECT_EQ(shownValues[1], 5);
    EXPECT_EQ(rates->field(2)->text(), QStringLiteral("2.5"));
    barrier();
    // The rate goes out as it is stored, as the two digits 2 and 5 and not as one number.
    EXPECT_EQ(sent(kSetup, 52, from), (std::vector<std::vector<long long>>{{5, 2, 5}}));
    // The log joins the number of the rate and its value without a blank: field 2 is rate 3, and
    // with 2.5 behind it the line ends in 32.5.
    EXPECT_EQ(newLog(), QStringList{"Others|Change Transtion Rate 32.5"});
}

// ---- the project page ---------------------------------------------------------------------------

TEST_F(SetupPages, AnExistingNameAsksToOverwriteAndNoSendsNothing) {
    SysSetupProjectView* page = mFrame->projectView();
    mFrame->slotLoadSysProjectPanel();
    // The name is set by the program, yet the log must still hold it as input, and before the tap
    // on Save. The order of the two log lines is checked below.
    page->nameField()->setText(QStringLiteral("Concert"));
    const size_t from = mark();
    lift(page->saveButton(), false);
    // Save does not save at once: method 5 asks the back-end about the name first. The answer is
    // sent only after that question has been seen, as in a real exchange, and result 2 is the one
    // that leads to the overwrite question.
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 5, from).empty(); }));
    ASSERT_TRUE(mPeer->send("IProjectDataManagerCallBack", "saveProjectCheckCallBack", R"({"result": 2})"));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !posted(from).empty(); }));
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1015, QStringLiteral("Concert")}}));
    // The filter keeps only the project page's lines, so other entries written meanwhile do not
    // matter.
    EXPECT_EQ(newLog().filter(QRegularExpression(QStringLiteral("^Project\\|"))),
              (QStringList{"Project|Input Project NameConcert", "Project|Tap Save Button"}));
    // Every close names its message and a button code, and the page must compare the message
    // before it looks at the code. Code 2 would start the default load if it came with ID_1025, as
    // a later test shows.
    close(MessageDef::ID_0027, 2); // another message's close is not ours
    // Here 4 is the No. The codes depend on the message: ID_1025 is declined with 4 as well, while
    // ID_1008 and ID_1028 are cancelled with 10.
    close(MessageDef::ID_1015, 4);
    barrier();
    // Method 6 is the save proper. It may follow only an accepted overwrite, so after the barrier
    // there must be none.
    EXPECT_TRUE(sent(kProject, 6, from).empty()) << "No saves nothing";
}

TEST_F(SetupPages, TheNameFieldTakesTwentyCharactersWithoutTheFifteenRefusedOnes) {
    VXLineEdit* field = mFrame->projectView()->nameField();
    const QValidator* v = field->validator();
    ASSERT_NE(v, nullptr);
    // Only Acceptable counts. A validator may also answer Intermediate, which lets the text stand
    // while it is being typed but does not make it a valid name. The position is a variable
    // because validate() takes it by reference.
    auto accepts = [&](QString text) {
        int pos = 0;
        return v->validate(text, pos) == QValidator::Acceptable;
    };
    EXPECT_TRUE(accepts(QStringLiteral("Live 2026-05_a")));
    // Both sides of the limit are tried: 20 characters pass and 21 do not.
    EXPECT_TRUE(accepts(QString(20, QLatin1Char('x'))));
    EXPECT_FALSE(accepts(QString(21, QLatin1Char('x'))));
    // Each character is put behind a text that is valid without it, so a refusal can only come
    // from that character.
    for (QChar c : QStringLiteral("][/:,\\.;*?\"<>|="))
        EXPECT_FALSE(accepts(QStringLiteral("ab") + c)) << QString(c).toStdString();
}

TEST_F(SetupPages, ALoadWhileRecordingIsRefusedWithoutSending) {
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    selectRow(0);
    // -1 is the id when no row is selected. Load needs a selected project, so without this check a
    // disabled button could explain why nothing was sent.
    ASSERT_NE(page->selectedProjectId(), -1);
    EXPECT_TRUE(page->loadButton()->isEnabled());
    // The frame's signal stands for a recording that has just started. It must reach the page
    // before the buttons are lifted.
    emit mFrame->signalRecordingRecIsStart(true, QString());
    const size_t from = mark();
    lift(page->loadButton(), false);
    lift(page->defaultButton(), false);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return posted(from).size() >= 2; }));
    // Both ways of loading are refused with the same message, one for each tap, and the message
    // carries no text.
    EXPECT_EQ(posted(from),
              (std::vector<Posted>{{MessageDef::ID_0021, QString()}, {MessageDef::ID_0021, QString()}}));
    barrier();
    // Method 4 loads a chosen project and method 3 the default one. A refusal has to come before
    // either is sent.
    EXPECT_TRUE(sent(kProject, 4, from).empty());
    EXPECT_TRUE(sent(kProject, 3, from).empty());
    // A load that goes ahead disables the buttons until it ends. A refused one has no end to wait
    // for, so they must stay usable or the page would be stuck.
    EXPECT_TRUE(page->loadButton()->isEnabled());
    EXPECT_TRUE(page->defaultButton()->isEnabled());
}

TEST_F(SetupPages, TheFinishedMessageComesOnlyAfterBothReportsInEitherOrder) {
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    lift(page->loadMenuButton(), false);
    snapshot("project-load");
    // Running both orders on the same page also shows that the first round leaves nothing behind:
    // a report still remembered from it would finish the second round after a single one, and the
    // size check below would fail.
    for (bool mainFirst : {false, true}) {
        selectRow(1);
        const size_t from = mark();
        lift(page->loadButton(), false);
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 4, from).empty(); }));
        // Position 1 of the load is the id of the project, which must be that of the selected row.
        EXPECT_EQ(sent(kProject, 4, from).at(0).at(1), page->selectedProjectId());
        EXPECT_FALSE(page->defaultButton()->isEnabled());
        // State 0 reports that the load has begun. The page answers with ID_0035 and the text 1,
        // which puts the progress message up; the same message with the text 0 takes it down.
        ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 0})"));
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !posted(from).empty(); }));
        EXPECT_EQ(posted(from).at(0), (Posted{MessageDef::ID_0035, QStringLiteral("1")}));
        // The first report posts no message, so there is nothing at the peer to wait for. This spy
        // tells when the back-end's report has been handled, and it is made before the report goes
        // out so that it cannot miss it.
        QSignalSpy subDone(ISysProjectController::getInstance(), SIGNAL(signalLoadProjectFinished()));
        if (mainFirst)
            ISysProjectController::getInstance()->projectLoadFinish();
        else {
            // State 1 is the back-end's own end of the load. The main panel's end comes
            // separately, as a direct call of projectLoadFinish().
            ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 1})"));
            ASSERT_TRUE(setuptest::settle([&] { return subDone.count() == 1; }));
        }
        barrier();
        // After one report only the progress message may be there. The finished message now would
        // invite the user to work on while the other side is still loading.
        EXPECT_EQ(posted(from).size(), 1u) << "one report is not the end";
        EXPECT_TRUE(page->defaultButton()->isEnabled()) << "the first report enables Default";
        // The report that has not come yet is delivered now, so that each round has exactly one
        // from each side.
        if (mainFirst) {
            ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 1})"));
            ASSERT_TRUE(setuptest::settle([&] { return subDone.count() == 1; }));
        } else {
            ISysProjectController::getInstance()->projectLoadFinish();
        }
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return posted(from).size() >= 3; }));
        // The order counts: the progress message is taken down before the finished message is put
        // up.
        EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0035, QStringLiteral("1")},
                                                     {MessageDef::ID_0035, QStringLiteral("0")},
                                                     {MessageDef::ID_0027, QString()}}))
            << (mainFirst ? "main panel first" : "back-end first");
        // The spy is made only now, so it counts what the closing of the finished message causes.
        // The network side is told at that point and not at the end of the load.
        QSignalSpy network(page, SIGNAL(signalLoadProjectFinishForNetWork()));
        close(MessageDef::ID_0027, 1);
        EXPECT_EQ(network.count(), 1);
    }
}

TEST_F(SetupPages, AFailedLoadTakesTheProgressDownAndEnablesLoadAndDefault) {
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    lift(page->loadMenuButton(), false);
    selectRow(0);
    const size_t from = mark();
    lift(page->loadButton(), false);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 4, from).empty(); }));
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 0})"));
    // State 3 ends the load as failed. No report from the main panel is awaited after it, so the
    // progress message has to go and the buttons have to come back on this state alone.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 3})"));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return posted(from).size() >= 2; }));
    // The full comparison also shows that no finished message follows a failed load.
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0035, QStringLiteral("1")},
                                                 {MessageDef::ID_0035, QStringLiteral("0")}}));
    EXPECT_TRUE(page->loadButton()->isEnabled());
    EXPECT_TRUE(page->defaultButton()->isEnabled());
}

TEST_F(SetupPages, ALoadInAnotherFormatAsksFirstAndEndsInPowerOffWithoutTheFinishedMessage) {
    // The power controller gets its factory before anything that ends in a power-off. Each of the
    // three tests that reach one does this first.
    ISubPowerController::getInstance()->setSubPanelFactory(mFactory);
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    lift(page->loadMenuButton(), false);
    selectRow(0);
    const size_t from = mark();
    lift(page->loadButton(), false);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 4, from).empty(); }));
    // Position 2 is the flag that accepts another format. It must be 0 on the first try, so that
    // the back-end can object.
    EXPECT_EQ(sent(kProject, 4, from).at(0).at(2), 0) << "the first load is not forced";
    // State 6 is the back-end's objection to the format. It is answered with a question to the
    // user and not with a failure.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 6})"));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !posted(from).empty(); }));
    EXPECT_EQ(posted(from).at(0), (Posted{MessageDef::ID_1028, QString()}));
    close(MessageDef::ID_1028, 1);
    // The second load is sent by the page itself once the question is accepted with 1; nobody taps
    // Load again.
    ASSERT_TRUE(
        mPeer->waitFor([&](const std::vector<Frame>&) { return sent(kProject, 4, from).size() == 2; }));
    EXPECT_EQ(sent(kProject, 4, from).at(1).at(2), 1) << "the repeated load accepts the format change";
    // The back-end goes through the same states as in a plain load, but the page shows the
    // progress with ID_0039 this time and not with ID_0035.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 0})"));
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 1})"));
    // The end still needs both reports, the back-end's state 1 and this one. What follows them is
    // the power-off, method 5 on object 71; the constant kPower for that object is defined only
    // further down.
    ISysProjectController::getInstance()->projectLoadFinish();
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(71, 5, from).empty(); }))
        << "no power-off";
    barrier();
    // Compared after a barrier, so that a finished message sent alongside the power-off would have
    // arrived and would show up in this list.
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1028, QString()},
                                                 {MessageDef::ID_0039, QStringLiteral("1")},
                                                 {MessageDef::ID_0039, QStringLiteral("0")}}));
}

TEST_F(SetupPages, ACancelledFormatChangeEnablesLoadAndDefaultAgain) {
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    selectRow(0);
    const size_t from = mark();
    lift(page->loadButton(), false);
    // State 7 leads to the same question as state 6 in the test above.
    ASSERT_TRUE(mPeer->send("IProjectDataManagerNotify", "loadNotify", R"({"state": 7})"));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !posted(from).empty(); }));
    close(MessageDef::ID_1028, 10);
    barrier();
    // Only the first load may be there: a cancelled question must not repeat it.
    EXPECT_EQ(sent(kProject, 4, from).size(), 1u);
    EXPECT_TRUE(page->loadButton()->isEnabled());
    EXPECT_TRUE(page->defaultButton()->isEnabled());
}

TEST_F(SetupPages, DefaultAsksFirstAndNoEnablesDefaultAndLoadOnlyWithARowSelected) {
    listTwoProjects();
    SysSetupProjectView* page = mFrame->projectView();
    // The order of the two values matters. Once a row has been selected it stays selected, so the
    // round without a selection has to come first.
    for (bool rowSelected : {false, true}) {
        if (rowSelected)
            selectRow(1);
        const size_t from = mark();
        lift(page->defaultButton(), false);
        // Both buttons go off with the tap itself, before the question is answered, so a second
        // tap cannot start another load meanwhile.
        EXPECT_FALSE(page->defaultButton()->isEnabled());
        EXPECT_FALSE(page->loadButton()->isEnabled());
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !posted(from).empty(); }));
        EXPECT_EQ(posted(from).at(0), (Posted{MessageDef::ID_1025, QString()}));
        close(MessageDef::ID_1025, 4);
        EXPECT_TRUE(page->defaultButton()->isEnabled());
        // Default can be used again whatever is selected, but Load only with a row to load.
        // Enabling both without a look at the selection would fail in the first round.
        EXPECT_EQ(page->loadButton()->isEnabled(), rowSelected);
        barrier();
        EXPECT_TRUE(sent(kProject, 3, from).empty());
    }
    // The row from the second round is still selected here. The question is now answered with 2,
    // its Yes, and only then may method 3 be sent.
    const size_t from = mark();
    lift(page->defaultButton(), false);
    close(MessageDef::ID_1025, 2);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 3, from).empty(); }));
    EXPECT_FALSE(page->defaultButton()->isEnabled()) << "disabled until the load ends";
}

// The English catalogue writes the two system formats with a blank where their source texts have a slash.
TEST(SystemFormatTexts, TheEnglishCatalogueShowsTheFormatsAs1080Space50iAnd60i) {
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translations/subpanel_setup_en.qm")));
    // The catalogue is installed only around the constructor, because that is where the box takes
    // its texts. It is removed before the checks, which must still find the English texts in the
    // finished page.
    QCoreApplication::installTranslator(&english);
    // The page gets the font by pointer, so the font is declared first and is destroyed after the
    // page.
    QFont font;
    SysVideoSystemFormatView page(&font, nullptr);
    QCoreApplication::removeTranslator(&english);
    ASSERT_EQ(page.formatBox()->count(), 2);
    EXPECT_EQ(page.formatBox()->itemText(0), QStringLiteral("1080 50i"));
    EXPECT_EQ(page.formatBox()->itemText(1), QStringLiteral("1080 60i"));
}

// Sizes are in thousands of bytes, divided by 1000 and not by 1024, and shown with one decimal:
// 1500 gives 1.5MB and 2500000 gives 2.5GB. 999 is 0.999 and is rounded to 1.0MB, and 0 still
// shows a number.
TEST(ProjectRows, CellsShowTheNameTheDateAndTheSizeInMegaOrGigabytes) {
    struct Case {
        int size;
        const char* text;
    };
    const Case cases[] = {{1500, "1.5MB"}, {2500000, "2.5GB"}, {999, "1.0MB"}, {0, "0.0MB"}};
    for (const Case& c : cases) {
        // The factory gets the address of these rows and the model gets that of the factory.
        // Declared in this order, they are destroyed the other way round, so neither points at
        // something already gone.
        FileManagerDefine::_tagFileParam rows;
        FileManagerDefine::_tagFileInfo r;
        r.iID = 4;
        r.wstrName = L"Gig";
        r.iSize = c.size;
        r.iYear = 2026;
        r.iMonth = 7;
        r.iDay = 9;
        rows.fileList.push_back(r);
        // The count is kept beside the list, so it has to be set by hand to match the one row just
        // added.
        rows.num = rows.size = 1;
        QFont font;
        VXModelDataProjectFactory factory(&font, nullptr);
        factory.importFileExplorerSourceData(&rows, FileManagerDefine::INFO_TYPE_PROJECT);
        // The type given to a column decides which part of the record its cells show. The three
        // types are set before the factory is handed to the model.
        factory.setMinColumnCount(3);
        factory.setColumnDataType(0, VXModelDataFactory::VXDataType_Name);
        factory.setColumnDataType(1, VXModelDataFactory::VXDataType_DateTime);
        factory.setColumnDataType(2, VXModelDataFactory::VXDataType_Size);
        VXTreeModel model;
        model.setFactory(&factory);
        model.setItemType(VXModelItem::VXModelItemType_TreeData);
        // Read through the general Qt interface, which is how a view asks for the texts.
        QAbstractItemModel& m = model;
        EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("Gig"));
        // Month and day are padded to two digits: 7 and 9 read 07 and 09.
        EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("2026-07-09"));
        EXPECT_EQ(m.index(0, 2).data().toString(), QLatin1String(c.text)) << c.size;
    }
}

// ---- the rate picker dialog ---------------------------------------------------------------------

TEST_F(SetupPages, TheRatePickerEmitsFourAndNineAndCancelNothing) {
    // The spy looks up argument types by the names written in the signal. int32_t must therefore
    // be registered before the spy is made, or the values could not be recorded.
    qRegisterMetaType<int32_t>("int32_t");
    SysTransRatePickerDialog dialog(nullptr);
    QSignalSpy values(&dialog, SIGNAL(signalSendValue(int32_t, int32_t)));
    dialog.show();
    dialog.setCurrentValue(4, 9);
    if (!qgetenv("SETUP_PAGES_SNAPSHOTS").isEmpty()) {
        QTest::qWait(50); // a picture only, no check
        dialog.grab().save(QString::fromLocal8Bit(qgetenv("SETUP_PAGES_SNAPSHOTS")) + "/rate-picker.png");
    }
    // The button signals are raised directly, so the check does not depend on where the button
    // lies in the dialog. Pressed comes before released, as with a real tap.
    emit static_cast<QAbstractButton*>(dialog.setButton())->pressed();
    emit static_cast<QAbstractButton*>(dialog.setButton())->released();
    // An ASSERT and not an EXPECT, because the next lines read the first record and would go out
    // of range if there were none.
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), 4);
    EXPECT_EQ(values.at(0).at(1).toInt(), 9);
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.setCurrentValue(7, 12); // outside the columns: the highest pickable rate stays 4.9
    // The checks set a bound and not an exact digit: how a column treats a value it does not have
    // is left open, as long as it never shows one beyond its range.
    EXPECT_LE(dialog.wholePicker()->getCurrentValue(), 4);
    EXPECT_LE(dialog.tenthsPicker()->getCurrentValue(), 9);
    emit static_cast<QAbstractButton*>(dialog.cancelButton())->pressed();
    emit static_cast<QAbstractButton*>(dialog.cancelButton())->released();
    // The one record is still that of the Set above, so Cancel has added none.
    EXPECT_EQ(values.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
}

// ---- the video setup pages ----------------------------------------------------------------------

constexpr long long kPower = 71;

// Opens the video page with the real controller and offers helpers that play the back-end's stored
// settings. Each of those sends one callback and returns after the controller has announced its
// data, so a test can go on from a known state. inputsSent() and outputsSent() reduce the sent
// records to the fields the tests compare.
class VideoPages : public SetupPages {
protected:
    void SetUp() override {
        SetupPages::SetUp();
        // An ASSERT in the base set-up leaves only that function. Without this check the lines
        // below would go on with a frame that may not exist.
        if (HasFatalFailure())
            return;
        ISysVideoController* video = ISysVideoController::getInstance();
        // One controller serves all four parts of the video setup. It is handed over before the
        // page is opened, so the page finds its data source when it is shown.
        mFrame->setSysVideoInputController(video);
        mFrame->setSysVideoFormatController(video);
        mFrame->setSysVideoOutputController(video);
        mFrame->setSysVideoTimeCodeController(video);
        mFrame->slotLoadSysVideoPanel();
        mVideo = mFrame->videoView();
    }
    // The card's status file: every board alive, the HDCP board with or without its capability bit.
    void cardStatus(bool hdcp) {
        std::string text = "J4Avio driver status\n";
        // The two variants differ only in the third board, whose value has the bit 0x40 added when
        // the card can do HDCP. The other three are the same in both.
        const char* alive[4] = {"00000013", "01", hdcp ? "00000041" : "00000001", "1"};
        const char* ids[4] = {"7500", "7501", "7502", "7503"};
        for (int i = 0; i < 4; ++i)
            text += std::string("VendorID=1d6f DeviceID=") + ids[i] +
                    "\nConfig : 00000000\nAlive  : " + alive[i] + "\n";
        // Written to the place the temporary root gives for this path, so the machine's own /proc
        // is not touched.
        testing_support::TempRootGuard::writeFile(tempRoot.sys("/proc/driver/J4Avio/status"), text);
        // Wipes the status held in this global. A test that calls the helper twice would otherwise
        // risk being answered with the card state of the first call.
        memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
    }
    // The stored format as the back-end answers it (with the asking client's id).
    void storedFormat(int format, int hdcp) {
        SysVideoSystemFormatView* page = mVideo->systemFormatView();
        const QByteArray json = QStringLiteral(R"({"iClientID": 5, "emFormat": %1, "emHdcp": %2})")
                                    .arg(format)
                                    .arg(hdcp)
                                    .toUtf8();
        // The spy is made before the callback is sent and so cannot miss the update. A count of
        // exactly one also shows that one answer is announced once. An ASSERT that fails here
        // leaves only the helper, and the calling test goes on.
        QSignalSpy loaded(ISysVideoController::getInstance(), SIGNAL(signalUpdateVideoSysFormatData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getVideoSetupSystemFormatCallBack", json));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
        EXPECT_EQ(mVideo->outputView()->systemFormat(), format);
        // HDCP is checked on the output page, which keeps the stored value. The box on the system
        // page may show Off instead when the card cannot do it, so it would be the wrong place to
        // look.
        EXPECT_EQ(mVideo->outputView()->systemHdcp(), hdcp);
        // The format code is also the item number: 0 is the 50i entry and 1 the 60i entry.
        EXPECT_EQ(page->formatBox()->currentIndex(), format);
    }
    void storedTimeCode(bool local, int h, int m, int sec) {
        const QByteArray json =
            QStringLiteral(
                R"({"bLocalTime": %1, "iFreeRunHour": %2, "iFreeRunMinute": %3, "iFreeRunSecond": %4})")
                .arg(local ? 1 : 0)
                .arg(h)
                .arg(m)
                .arg(sec)
                .toUtf8();
        // As with the format, the spy comes first and the helper returns only when the controller
        // has announced the time code.
        QSignalSpy loaded(ISysVideoController::getInstance(), SIGNAL(signalUpdateVideoTimeCodeData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getVideoSetupSystemTimeCodeCallBack", json));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    }
    // The six inputs as the back-end lists them: IN1 SDI with remote VISCA 1 and tracking on, IN2 HDMI,
    // IN3 SDI with VISCA 3, IN4 HDMI, IN5 and IN6 SDI.
    void storedInputs(std::array<int, 6> remotes = {1, 0, 3, 0, 0, 0}) {
        QStringList items;
        // Connector codes by input: 0 is SDI and 3 is HDMI. The tests below also meet 1 for
        // Composite and 2 for RGB.
        const int connectors[6] = {0, 3, 0, 3, 0, 0};
        // Port, id and name are all derived from the index: the third input has port 2, id 102 and
        // the name IN3. Only the first input has tracking on, whatever remotes says.
        for (int i = 0; i < 6; ++i)
            items << QStringLiteral(
                         R"({"iPortNumber": %1, "iCamUuid": %2, "wstrName": "IN%3", "emConnnector": %4,)"
                         R"( "emVideoFormat": 0, "emBeddedAudio": 0, "emRemoteControl": %5,)"
                         R"( "emCameraType": 0, "emSDInputAspect": 0, "emAutoTracking": %6})")
                         .arg(i)
                         .arg(100 + i)
                         .arg(i + 1)
                         .arg(connectors[i])
                         .arg(remotes[i])
                         .arg(i == 0 ? 1 : 0);
        const QByteArray json =
            (QStringLiteral(R"({"iClientID": 5, "iCount": 6, "items": [)") + items.join(", ") + "]}")
                .toUtf8();
        QSignalSpy loaded(ISysVideoController::getInstance(), SIGNAL(signalUpdateVideoSetupInputData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getVideoSetupInputCallBack", json));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
        // After the list has arrived the first input is the one shown. Tests that change a box
        // without choosing an input first rely on this.
        ASSERT_EQ(mVideo->inputView()->nameField()->text(), QStringLiteral("IN1"));
    }
    // The input records sent since from: (port, connector, format, embedded audio, remote, tracking).
    std::vector<std::vector<long long>> inputsSent(size_t from) {
        // Position 0 is left out, and so are 2, 3, 8 and 9, which these tests do not compare. at()
        // throws on a record that is too short, so a changed layout is noticed and not misread.
        std::vector<std::vector<long long>> out;
        for (const auto& v : sent(kSetup, 35, from))
            out.push_back({v.at(1), v.at(4), v.at(5), v.at(6), v.at(7), v.at(10)});
        return out;
    }
    // The four outputs as stored: RGB PGM/Auto, SDI PGM HD 1080i, HDMI AUX/PGM audio/1280 x 768p, SDI
    // PGM/PGM.
    void storedOutputs() {
        // The output type in each item is what the pages select by. Format codes are read per
        // type: 10 is HD(1080i) on the SDI outputs and 6 is 1280 x 768p on HDMI. Only type 1 has
        // aspect 1, so its row can be told from the others.
        const QByteArray json =
            R"({"iClientID": 5, "iCount": 4, "items": [)"
            R"({"outputType": 0, "videoSourceType": 0, "audioSourceType": 0, "videoFormat": 0, "sdOutputAspect": 0},)"
            R"({"outputType": 1, "videoSourceType": 0, "audioSourceType": 0, "videoFormat": 10, "sdOutputAspect": 1},)"
            R"({"outputType": 2, "videoSourceType": 1, "audioSourceType": 0, "videoFormat": 6, "sdOutputAspect": 0},)"
            R"({"outputType": 3, "videoSourceType": 0, "audioSourceType": 0, "videoFormat": 10, "sdOutputAspect": 0}]})";
        QSignalSpy loaded(ISysVideoController::getInstance(), SIGNAL(signalUpdateVideoSysOutputData()));
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getVideoSetupOutputCallBack", json));
        ASSERT_TRUE(setuptest::settle([&] { return loaded.count() == 1; }));
    }
    // The output records sent since from: (type, video source, audio source, format, aspect).
    std::vector<std::vector<long long>> outputsSent(size_t from) {
        // Only position 0 is dropped. What is left is in the same order as the fields of the
        // stored items, so the two can be compared by eye.
        std::vector<std::vector<long long>> out;
        for (const auto& v : sent(kSetup, 38, from))
            out.push_back({v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)});
        return out;
    }
    // Taken from the frame in SetUp() and used only while the frame lives; it stays null if the
    // base set-up failed.
    SysVideoView* mVideo = nullptr;
};

TEST_F(VideoPages, TabsShowOnePageAndReleasedAgainReloadInputSystemAndTimeCodeButNeverOutput) {
    ASSERT_EQ(mFrame->shownPage(), SysSetupMainPanel::Video);
    EXPECT_EQ(mVideo->shownTab(), SysVideoView::InputTab);
    // The stored values are the opposite of what the cases set, format 0 against item 1 and local
    // time against free run, so a reload is visible.
    storedFormat(0, 0);
    storedTimeCode(true, 1, 2, 3);
    SysVideoSystemFormatView* format = mVideo->systemFormatView();
    SysVideoTimeCodeView* timeCode = mVideo->timeCodeView();
    barrier();
    const size_t from = mark();
    newLog();

    // Released after sliding off: the Input page stays.
    lift(mVideo->tab(SysVideoView::SystemTab), true);
    EXPECT_EQ(mVideo->shownTab(), SysVideoView::InputTab);
    struct Case {
        int tab;
        std::function<void()> spoil;    // the page's controls put off the stored data
        std::function<bool()> reloaded; // they show the stored data again
    };
    const Case cases[] = {
        {SysVideoView::SystemTab,
         [&] {
             // The change must not look like a choice. Unblocked, it would bring up the
             // confirmation for a new format and spoil the message and log checks.
             const QSignalBlocker quiet(format->formatBox());
             format->formatBox()->setCurrentIndex(1);
         },
         [&] { return format->formatBox()->currentIndex() == 0; }},
        {SysVideoView::TimeCodeTab, [&] { timeCode->freeRunButton()->setChecked(true); },
         [&] { return timeCode->localButton()->isChecked(); }},
    };
    for (const Case& c : cases) {
        lift(mVideo->tab(c.tab), false);
        EXPECT_EQ(mVideo->shownTab(), c.tab);
        snapshot(("video-" + std::to_string(c.tab)).c_str());
        // The first lift opens the tab, then its control is put off, and the second lift on the
        // tab already shown has to bring the stored value back.
        c.spoil();
        lift(mVideo->tab(c.tab), false);
        // Checked without a wait: the page reloads from what the controller already holds and does
        // not ask the back-end again.
        EXPECT_TRUE(c.reloaded()) << "tab " << c.tab;
    }
    lift(mVideo->tab(SysVideoView::OutputTab), false);
    EXPECT_EQ(mVideo->shownTab(), SysVideoView::OutputTab);
    snapshot("video-output");
    barrier();
    // Method 37 carries the system format and 40 the time code source. Neither may go out, since
    // filling a page from stored data is not a choice.
    EXPECT_TRUE(sent(kSetup, 37, from).empty());
    EXPECT_TRUE(sent(kSetup, 40, from).empty());
    EXPECT_TRUE(newLog().isEmpty()) << "tabs and reloads log nothing";

    // The return: outside keeps the frame, inside brings the top view back; the tab survives.
    emit mVideo->returnArea()->signalReleased(true);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Video);
    emit mVideo->returnArea()->signalReleased(false);
    EXPECT_EQ(mFrame->shownPage(), SysSetupMainPanel::Top);
    mFrame->slotLoadSysVideoPanel();
    // The frame reopens the video page on the tab it was left with, not on the Input tab it starts
    // with.
    EXPECT_EQ(mVideo->shownTab(), SysVideoView::OutputTab);
}

TEST_F(VideoPages, TheFormatArrivesSilentlyAndACancelledChangeRestoresItWith0019) {
    storedFormat(1, 0);
    barrier();
    EXPECT_TRUE(newLog().isEmpty()) << "the arrival logs nothing";
    SysVideoSystemFormatView* page = mVideo->systemFormatView();
    const size_t from = mark();
    // A new format is not sent when it is picked. The page asks with ID_1008 first, because an
    // accepted change ends in a power-off.
    page->formatBox()->setCurrentIndex(0);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1008, QString()}}));
    close(MessageDef::ID_1008, 10);
    barrier();
    // Putting the box back is a change of its index too, and it has to be silent. A page that took
    // it for a new choice would post ID_1008 a second time, which the exact list below would show.
    EXPECT_EQ(page->formatBox()->currentIndex(), 1);
    EXPECT_EQ(posted(from),
              (std::vector<Posted>{{MessageDef::ID_1008, QString()}, {MessageDef::ID_0019, QString()}}));
    EXPECT_TRUE(sent(kSetup, 37, from).empty());
    EXPECT_TRUE(sent(kPower, 5, from).empty());
    // The output page keeps its own copy of the format, which must not have followed the abandoned
    // choice.
    EXPECT_EQ(mVideo->outputView()->systemFormat(), 1);

    // Locked while anything runs, free again only when all three have stopped.
    auto locked = [&] { return !page->formatBox()->isEnabled() && !page->hdcpBox()->isEnabled(); };
    // The three activities overlap on purpose. When the recording stops the live stream still
    // runs, and when that stops the streaming recording does. Each has to be remembered by itself;
    // one shared flag would unlock the boxes at the first stop.
    emit mFrame->signalRecordingRecIsStart(true, QStringLiteral("A"));
    EXPECT_TRUE(locked());
    emit mFrame->signalStreamingLiveIsStart(true);
    emit mFrame->signalRecordingRecIsStart(false, QStringLiteral("A"));
    EXPECT_TRUE(locked());
    emit mFrame->signalStreamingRecIsStart(true, QStringLiteral("B"));
    emit mFrame->signalStreamingLiveIsStart(false);
    EXPECT_TRUE(locked());
    emit mFrame->signalStreamingRecIsStart(false, QStringLiteral("B"));
    EXPECT_TRUE(page->formatBox()->isEnabled());
    EXPECT_TRUE(page->hdcpBox()->isEnabled());
}

TEST_F(VideoPages, HdcpOnNeedsTheCardsCapabilityAndOnceConfirmedIsSentBeforeThePowerOff) {
    ISubPowerController::getInstance()->setSubPanelFactory(mFactory);
    storedFormat(0, 0);
    SysVideoSystemFormatView* page = mVideo->systemFormatView();

    // The card's status is set before the box is touched, because choosing On is what makes the
    // page look at it.
    cardStatus(false);
    size_t from = mark();
    page->hdcpBox()->setCurrentIndex(1);
    barrier();
    // On a card without the capability the choice is undone at once and explained with ID_0049.
    // The question ID_1031 is not asked, as there would be nothing to confirm.
    EXPECT_EQ(page->hdcpBox()->currentIndex(), 0) << "back to Off";
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0049, QString()}}));
    EXPECT_TRUE(sent(kSetup, 37, from).empty());

    cardStatus(true);
    from = mark();
    page->hdcpBox()->setCurrentIndex(1);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1031, QString()}}));
    EXPECT_TRUE(sent(kSetup, 37, from).empty()) << "nothing before the confirmation";
    // Code 9 accepts this question, as it does for ID_1008 in the output tests.
    close(MessageDef::ID_1031, 9);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kPower, 5, from).empty(); }))
        << "no power-off";
    // The record holds format and HDCP together: the format goes out unchanged as 0 and HDCP as 1.
    EXPECT_EQ(sent(kSetup, 37, from), (std::vector<std::vector<long long>>{{5, 0, 1}}));
    EXPECT_EQ(mVideo->outputView()->systemHdcp(), 1);
    // The loop keeps the last frame with the format and the first with the power-off, the
    // strictest pair to compare. Sent the other way round, the panel could go down before the
    // setting is stored.
    size_t format = 0, power = 0;
    const std::vector<Frame>& all = mPeer->frames();
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].object == kSetup && all[i].method == 37)
            format = i;
        if (all[i].object == kPower && all[i].method == 5 && !power)
            power = i;
    }
    EXPECT_LT(format, power) << "the format is sent before the power-off";
}

TEST_F(VideoPages, AStoredHdcpOnThatTheCardCannotHandleShowsOffWith0049) {
    // The card's status must be in place before the stored format arrives, since the page checks
    // the card when it shows the value.
    cardStatus(false);
    const size_t from = mark();
    storedFormat(1, 1);
    barrier();
    // Only the box falls back to Off. The output page still holds the stored 1, which
    // storedFormat() has checked, and the fallback is not sent to the back-end.
    EXPECT_EQ(mVideo->systemFormatView()->hdcpBox()->currentIndex(), 0);
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0049, QString()}}));
    EXPECT_TRUE(sent(kSetup, 37, from).empty());
}

TEST_F(VideoPages, FreeRunCountsOverMidnightTakesPickedStartTimesRefusesTypingAndFollowsTheRecording) {
    SysVideoTimeCodeView* page = mVideo->timeCodeView();
    // The counter's ticks are the case's own: the page's one-second timer would add ticks of its own
    // whenever a step of the case (a barrier, a grab) takes a second on a loaded machine.
    page->ticker()->blockSignals(true);
    // So are the local clock's: the date-time page's clock (once a second) tells the page the time,
    // and in local mode each tick is another local-time notice.
    const QSignalBlocker quietClock(mFrame->dateTimeView());
    // The start times the recording tab is given, as text.
    QStringList freeRun;
    QObject::connect(mFrame.get(), &SysSetupMainPanel::signalSysFreeRunTime, mFrame.get(),
                     [&](SystemSetupDef::tagSystemSystemSetupTime* t) {
                         // A null start time is noted as text, so an unexpected one shows up in
                         // the list comparison and is not read through.
                         freeRun << (t ? SysVideoTimeCodeView::timeText(t->iHours, t->iMinutes, t->iSeconds)
                                       : QStringLiteral("null"));
                     });
    QSignalSpy local(mFrame.get(), SIGNAL(signalSysLocalTime()));
    // The start time is one second before midnight, so a single tick has to carry through seconds,
    // minutes and hours. Local mode is stored so that the click on free run is a real change.
    storedTimeCode(true, 23, 59, 59);
    barrier();
    EXPECT_TRUE(newLog().isEmpty()) << "the arrival logs nothing";
    // The arrival in local mode gives exactly one local-time notice. A running clock would add
    // more, which is why it is silenced above.
    EXPECT_EQ(local.count(), 1);
    // The start time can be edited only while free run is the source.
    EXPECT_FALSE(page->freeRunField()->isEnabled());
    lift(mVideo->tab(SysVideoView::TimeCodeTab), false);

    size_t from = mark();
    page->freeRunButton()->click();
    // The counter starts from the stored start time and not from the current clock, and the
    // recording tab is told the same time.
    EXPECT_EQ(page->display()->text(), QStringLiteral("23:59:59"));
    EXPECT_TRUE(page->freeRunField()->isEnabled());
    EXPECT_EQ(freeRun, QStringList{"23:59:59"});
    // The injected tick: one second later the counter has wrapped.
    page->slotFreeRunTimeTimerOut();
    EXPECT_EQ(page->display()->text(), QStringLiteral("00:00:00"));
    barrier();
    // The number after the first is the source: 0 is free run and 1, seen at the end of this test,
    // is local time. The start time goes along with it.
    EXPECT_EQ(sent(kSetup, 40, from), (std::vector<std::vector<long long>>{{5, 0, 23, 59, 59}}));
    EXPECT_EQ(newLog(), QStringList{"Video Setup|Change System Time Code Mode to Run Time Code"});
    snapshot("video-timecode");

    // Typed characters are taken back at once.
    page->freeRunField()->setFocus();
    // The field looks like a normal text field, but its value comes from the time picker. Typing
    // must leave it as it was, or the text and the stored start time would differ.
    QTest::keyClicks(page->freeRunField(), "12");
    EXPECT_EQ(page->freeRunField()->text(), QStringLiteral("23:59:59"));

    from = mark();
    int picked[3] = {10, 20, 30};
    // Called directly with hours, minutes and seconds, as the picker would do. A new start time
    // goes out by method 39 alone, because the source has not changed.
    page->slotRunTimeChange(picked, 3);
    EXPECT_EQ(page->freeRunField()->text(), QStringLiteral("10:20:30"));
    EXPECT_EQ(freeRun, (QStringList{"23:59:59", "10:20:30"}));
    barrier();
    EXPECT_EQ(sent(kSetup, 39, from), (std::vector<std::vector<long long>>{{5, 10, 20, 30}}));
    EXPECT_TRUE(sent(kSetup, 40, from).empty()) << "the selection is not sent again";
    EXPECT_EQ(newLog(), QStringList{"Video Setup|Set Free Run Time 10:20:30"});
    // One tick after the pick shows 10:20:31, so the counter was started again from the new time
    // and did not go on from 00:00:00.
    page->slotFreeRunTimeTimerOut();
    EXPECT_EQ(page->display()->text(), QStringLiteral("10:20:31"));

    // A running recording keeps the time code source as it is.
    emit mFrame->signalRecordingRecIsStart(true, QStringLiteral("REC"));
    EXPECT_FALSE(page->localButton()->isEnabled());
    EXPECT_FALSE(page->freeRunButton()->isEnabled());
    EXPECT_FALSE(page->freeRunField()->isEnabled());
    emit mFrame->signalRecordingRecIsStart(false, QStringLiteral("REC"));
    EXPECT_TRUE(page->localButton()->isEnabled());
    // Free run is still the chosen source, so the start field comes back together with the
    // buttons.
    EXPECT_TRUE(page->freeRunField()->isEnabled());

    // Back to the local clock: the clock tick shows in the display.
    from = mark();
    page->localButton()->click();
    QTime clock(7, 5, 0);
    // The signal stands for the clock of the date-time page. The time is passed by pointer to a
    // local, so it has to be used while the signal is handled.
    emit mFrame->videoView()->signalDataTimeChanged(&clock);
    EXPECT_EQ(page->display()->text(), QStringLiteral("07:05:00"));
    EXPECT_FALSE(page->freeRunField()->isEnabled());
    barrier();
    EXPECT_EQ(sent(kSetup, 40, from).size(), 1u);
    EXPECT_EQ(sent(kSetup, 40, from).at(0).at(1), 1) << "local time selected";
}

// The chosen time code source reads as chosen: its button is drawn unlike the other one over most of
// the indicator (the style's own bare discs differed only by a small dot), whichever is chosen.
TEST_F(VideoPages, TheChosenTimeCodeSourceLooksChosen) {
    SysVideoTimeCodeView* page = mVideo->timeCodeView();
    lift(mVideo->tab(SysVideoView::TimeCodeTab), false);
    // Gives the share of pixels that clearly differ. The largest of the three channel differences
    // must be above 64 of 255, so soft edges do not count. The second image is read at the first
    // one's coordinates and has to be at least as large.
    auto differingShare = [](const QImage& a, const QImage& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                if (qMax(qMax(qAbs(p.red() - q.red()), qAbs(p.green() - q.green())), qAbs(p.blue() - q.blue())) > 64)
                    ++differing;
            }
        return double(differing) / (a.width() * a.height());
    };
    // Each button is chosen once by a click, so the look is tested both ways and does not depend
    // on which source was set before.
    for (VXRadiobutton* chosen : {page->freeRunButton(), page->localButton()}) {
        chosen->click();
        ASSERT_TRUE(chosen->isChecked());
        VXRadiobutton* other = chosen == page->localButton() ? page->freeRunButton() : page->localButton();
        // Only the first 36 by 36 pixels are taken, so the captions, which differ anyway, stay
        // mostly out of the comparison. More than 0.4 of 1296 pixels means at least 519 must
        // differ. Both are brought to one pixel format first.
        const QImage on = chosen->grab(QRect(0, 0, 36, 36)).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage off = other->grab(QRect(0, 0, 36, 36)).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(differingShare(on, off), 0.4) << chosen->objectName().toStdString();
    }
    snapshot("video-timecode-radios");
}

TEST_F(VideoPages, InputsLoadSilentlyAndAConnectorChangeSendsTheWholeRecordWithItsCodes) {
    SysVideoInputView* page = mVideo->inputView();
    // Both spies are made before the inputs arrive, so they would catch a connector notice raised
    // by the loading itself.
    QSignalSpy composite(mFrame.get(), SIGNAL(signalVideoOnComposite(int, bool)));
    QSignalSpy rgb(mFrame.get(), SIGNAL(signalVideoOnRGB(int, bool)));
    storedInputs();
    barrier();
    EXPECT_TRUE(newLog().isEmpty()) << "the arrival logs nothing";
    EXPECT_EQ(composite.count() + rgb.count(), 0)
        << "the arrival's own connector notices are the initial ones";
    snapshot("video-input");

    struct Case {
        int input;
        const char* connector;
        std::vector<long long> record; // port, connector, format, embedded audio, remote, tracking
        const char* signal;            // "composite" or "rgb"
        bool on;
        QStringList formats;
        QStringList audio;
    };
    // The record shows what a connector brings along. Composite has only SD, code 11, and no
    // embedded audio, -1, but IN3 keeps its remote control 3. Back on HDMI the format is 0 and the
    // audio 0, the single entry 1/2CH.
    const Case cases[] = {
        {2, "Composite", {2, 1, 11, -1, 3, 0}, "composite", true, {"SD"}, {}},
        {1,
         "RGB",
         {1, 2, 0, -1, 0, 0},
         "rgb",
         true,
         {"Auto", "640 x 480p (60Hz)", "1024 x 768p (60Hz)", "1024 x 768p (75Hz)", "1600 x 1200p (60Hz)",
          "1280 x 1024p (60Hz)", "1280 x 768p (60Hz)", "1600 x 900p (60Hz)", "1920x1080p (60Hz)"},
         {}},
        {3, "HDMI", {3, 3, 0, 0, 0, 0}, "rgb", false, {"Auto"}, {"1/2CH"}},
    };
    for (const Case& c : cases) {
        page->inputReleased(c.input, false);
        composite.clear();
        rgb.clear();
        // The fourth input is stored with HDMI, and setting a box to the item it already shows is
        // no change and would send nothing.
        if (QLatin1String(c.connector) == QLatin1String("HDMI")) {
            page->connectorBox()->setCurrentIndex(0); // RGB first, so that HDMI is a change
            barrier();
        }
        // The mark and the second clearing come after the detour over RGB, so its record and its
        // notice are not counted as those of HDMI.
        const size_t change = mark();
        composite.clear();
        rgb.clear();
        // Looked up by text because the list depends on the input: Composite is item 1 on an SDI
        // input, while RGB is item 0 on an HDMI one.
        page->connectorBox()->setCurrentIndex(page->connectorBox()->findText(QLatin1String(c.connector)));
        barrier();
        const auto records = inputsSent(change);
        ASSERT_EQ(records.size(), 1u) << c.connector;
        EXPECT_EQ(records.at(0), c.record) << c.connector;
        QSignalSpy& spy = QLatin1String(c.signal) == QLatin1String("rgb") ? rgb : composite;
        // One notice per change, with the input and whether the connector is now in use. Going
        // back to HDMI gives the RGB notice with false, since RGB is what was left.
        ASSERT_EQ(spy.count(), 1) << c.connector;
        EXPECT_EQ(spy.at(0).at(0).toInt(), c.input);
        EXPECT_EQ(spy.at(0).at(1).toBool(), c.on);
        QStringList formats;
        for (int i = 0; i < page->formatBox()->count(); ++i)
            formats << page->formatBox()->itemText(i);
        EXPECT_EQ(formats, c.formats) << c.connector;
        // (A one-entry list is shown disabled by the toolkit's box itself.)
        QStringList audio;
        for (int i = 0; i < page->audioBox()->count(); ++i)
            audio << page->audioBox()->itemText(i);
        EXPECT_EQ(audio, c.audio) << c.connector;
        if (audio.isEmpty()) {
            EXPECT_FALSE(page->audioBox()->isEnabled()) << c.connector;
        }
        // A connector change makes the page wait for the back-end, and ID_0040 with 1 puts the
        // wait message up.
        EXPECT_EQ(posted(change).back(), (Posted{MessageDef::ID_0040, QStringLiteral("1")})) << c.connector;
    }
    EXPECT_TRUE(newLog().contains(QStringLiteral("Video Setup|Select the Connector Composite")));
}

TEST_F(VideoPages, CompositeIsRefusedWhileTheAudioPageUsesTheEmbeddedAudioAndTheCloseRestoresSDI) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    QSignalSpy composite(mFrame.get(), SIGNAL(signalVideoOnComposite(int, bool)));
    // This signal counts inputs from 1, while inputReleased() below counts from 0, so 1 and 0 both
    // mean IN1.
    emit mVideo->signalAudioIncludeCorrectType(1, true); // IN1's embedded audio is on a fader
    page->inputReleased(0, false);
    composite.clear();
    barrier();
    const size_t from = mark();
    page->connectorBox()->setCurrentIndex(1);
    barrier();
    // The message text is the number of the input as the user knows it. Neither the record nor the
    // Composite notice may go out, as the change has been refused.
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_2059, QStringLiteral("1")}}));
    EXPECT_TRUE(inputsSent(from).empty());
    EXPECT_EQ(composite.count(), 0);
    close(MessageDef::ID_2059, 2);
    // The old connector comes back with the closing of the message, not before. The box is set by
    // the page, so this must not be taken for a choice and sent.
    EXPECT_EQ(page->connectorBox()->currentText(), QStringLiteral("SDI"));
    barrier();
    EXPECT_TRUE(inputsSent(from).empty()) << "the return to SDI is not sent";
    // Closes of other messages are not this one's.
    emit mVideo->signalAudioIncludeCorrectType(3, true);
    // Used and then free again, the input must not stay blocked. One record since the mark means
    // that IN3's change went out while nothing was sent for IN1.
    emit mVideo->signalAudioIncludeCorrectType(3, false);
    page->inputReleased(2, false);
    page->connectorBox()->setCurrentIndex(1);
    barrier();
    EXPECT_EQ(inputsSent(from).size(), 1u) << "IN3's embedded audio is free again";
}

TEST_F(VideoPages, DetectedFormatsFillTheAutoEntryAndEndTheBusyWaitLikeTheNineSecondTimer) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    page->inputReleased(1, false); // IN2 on HDMI
    // A report names its source by its own code, while the page keeps its texts under another
    // index: source 8 is text 6 and source 0 is text 0. Both are listed so that the mapping is
    // tested with the text.
    struct Case {
        int source;
        int code;
        int label; // the page's source index
        const char* text;
    };
    // The same code can read differently by source, so the text is looked up per source. A code
    // the source's list does not have, such as 77 on source 8, gives Format Mismatch.
    const Case cases[] = {
        {8, 129, 6, "Auto(HDCP)"},
        {8, 251, 6, "Auto(No Signal)"},
        {8, 77, 6, "Auto(Format Mismatch)"},
        {0, 2, 0, "Auto(HD 1080i)"},
        {6, 32, 4, "Auto(1920 x 1080p 59.94Hz)"},
        {7, 35, 5, "Auto(Format Mismatch)"},
        {9, 3, 7, "Auto(1920 x 1080i 50Hz)"},
    };
    for (const Case& c : cases) {
        const QByteArray json =
            QStringLiteral(R"({"iValue": %1, "iType": %2})").arg(c.code).arg(c.source).toUtf8();
        ASSERT_TRUE(mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", json));
        // Neighbouring cases on the same source have different texts, so each wait really waits
        // for its own report.
        ASSERT_TRUE(setuptest::settle([&] { return page->sourceLabel(c.label) == QLatin1String(c.text); }))
            << c.source << "/" << c.code << ": " << page->sourceLabel(c.label).toStdString();
    }
    // The shown input still has the last text of source 8, from code 77. The reports for other
    // sources that followed have not touched it.
    EXPECT_EQ(page->formatBox()->itemText(0), QStringLiteral("Auto(Format Mismatch)")) << "IN2's HDMI label";
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 129, "iType": 8})"));
    ASSERT_TRUE(
        setuptest::settle([&] { return page->formatBox()->itemText(0) == QLatin1String("Auto(HDCP)"); }));

    // A change waits with 0040; a report ends the wait at once.
    size_t from = mark();
    page->aspectBox()->setCurrentIndex(1);
    page->inputReleased(0, false);
    page->aspectBox()->setCurrentIndex(1);
    ASSERT_TRUE(page->isBusy());
    // The report is for source 4 and not for source 0, which feeds the SDI text of IN1, and it
    // ends the wait all the same.
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 2, "iType": 4})"));
    ASSERT_TRUE(setuptest::settle([&] { return !page->isBusy(); }));
    // The timer must stop along with the wait. Left running, it would cut a later wait short or
    // take the message down a second time.
    EXPECT_FALSE(page->busyTimer()->isActive());
    barrier();
    EXPECT_EQ(posted(from).back(), (Posted{MessageDef::ID_0040, QStringLiteral("0")}));
    // Without a report the timer ends it (its expiry brought forward).
    from = mark();
    page->aspectBox()->setCurrentIndex(0);
    ASSERT_TRUE(page->isBusy());
    // The interval has to be read before start(0), which replaces it.
    EXPECT_EQ(page->busyTimer()->interval(), 9000);
    page->busyTimer()->start(0); // the nine seconds over at once
    EXPECT_TRUE(setuptest::settle([&] { return !page->isBusy(); }));
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0040, QStringLiteral("1")},
                                                 {MessageDef::ID_0040, QStringLiteral("0")}}));
}

// The outputs report the format they carry while the back-end answers the output list, before the
// output page has the controller: the page shows those reports once it gets it.
TEST_F(VideoPages, OutputFormatsReportedBeforeThePageHasTheControllerShowInItsAutoEntries) {
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 32, "iType": 11})"));
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 2, "iType": 10})"));
    ISysVideoController* video = ISysVideoController::getInstance();
    // The controller keeps the reports it receives. The test waits for them there, because no page
    // has shown them yet.
    ASSERT_TRUE(setuptest::settle([&] { return video->detectedFormats().size() >= 2; }));
    QFont font;
    // A page of its own is used, since the frame's page already has the controller. Until it gets
    // one it can show only the plain Auto.
    SysVideoOutputView page(&font, nullptr);
    EXPECT_EQ(page.formatBox()->itemText(0), QStringLiteral("Auto"));
    page.loadVideoOutputController(video);
    EXPECT_EQ(page.formatBox()->itemText(0), QStringLiteral("Auto(1920 x 1080p 59.94Hz)"))
        << "RGB, shown first";
    storedOutputs();
    // Arrival of the output list must not wipe the reported texts. Code 2 came for source 10 and
    // reads as an HDMI format here, while on an SDI input the same code reads HD 1080i.
    page.selectOutput(SystemSetupDef::SYSTEM_HDMI, false);
    EXPECT_EQ(page.formatBox()->itemText(0), QStringLiteral("Auto(1920 x 1080i 59.94Hz)"));
}

// The inputs report what their sources carry while the back-end answers the input list, before the
// input page has the controller: the page shows those reports once it gets it.
TEST_F(VideoPages, InputFormatsReportedBeforeThePageHasTheControllerShowInItsAutoEntries) {
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 2, "iType": 0})"));
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 3, "iType": 8})"));
    ISysVideoController* video = ISysVideoController::getInstance();
    ASSERT_TRUE(setuptest::settle([&] { return video->detectedFormats().size() >= 2; }));
    QFont font;
    SysVideoInputView page(&font, nullptr);
    page.loadVideoSetupInputController(video);
    EXPECT_EQ(page.sourceLabel(0), QStringLiteral("Auto(HD 1080i)")) << "IN1 SDI";
    EXPECT_EQ(page.sourceLabel(6), QStringLiteral("Auto(1920 x 1080i 50Hz)")) << "IN2 HDMI";
    // A source without a report keeps the plain Auto when the page takes over the kept reports.
    // Only a language change, in the next test, turns it into Format Mismatch.
    EXPECT_EQ(page.sourceLabel(1), QStringLiteral("Auto")) << "IN3 SDI: no report yet";
}

TEST_F(VideoPages, ALanguageChangeBeforeAnyReportShowsFormatMismatchAndSendsNothing) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    page->inputReleased(0, false);
    EXPECT_EQ(page->formatBox()->itemText(0), QStringLiteral("Auto"));
    barrier();
    const size_t from = mark();
    newLog();
    // All lists are filled again in the new language. The Auto texts are made from the last
    // reported code, and a source that has none gets the text of a code that fits no format.
    mFrame->changeSystemLanguage();
    for (int source = 0; source < SysVideoInputView::kSourceCount; ++source)
        EXPECT_EQ(page->sourceLabel(source), QStringLiteral("Auto(Format Mismatch)")) << source;
    EXPECT_EQ(page->formatBox()->itemText(0), QStringLiteral("Auto(Format Mismatch)"));
    barrier();
    // Refilling moves the boxes' indexes, so this checks that none of it is taken for a choice: no
    // input, system format or output record may go out.
    EXPECT_TRUE(inputsSent(from).empty());
    EXPECT_TRUE(sent(kSetup, 37, from).empty());
    EXPECT_TRUE(sent(kSetup, 38, from).empty());
    EXPECT_TRUE(newLog().isEmpty()) << "a language change logs nothing";
}

TEST_F(VideoPages, NamesAreBoundedAndAValidNameIsSentWithTheRemoteCodeAndAnnounced) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    page->inputReleased(2, false); // IN3, VISCA 3
    VXLineEdit* name = page->nameField();
    const QValidator* v = name->validator();
    ASSERT_NE(v, nullptr);
    auto accepts = [&](QString text) {
        int pos = 0;
        return v->validate(text, pos) == QValidator::Acceptable;
    };
    EXPECT_TRUE(accepts(QStringLiteral("CAM-A 2_(x)")));
    EXPECT_TRUE(accepts(QString(20, QLatin1Char('x'))));
    EXPECT_FALSE(accepts(QString(21, QLatin1Char('x'))));
    for (QChar c : QStringLiteral("][=|/\\:;,.*<>?\""))
        EXPECT_FALSE(accepts(QStringLiteral("ab") + c)) << QString(c).toStdString();
    name->setText(QStringLiteral("CAM-A"));
    // Both argument types are registered by the names used in the signal before the spy is made,
    // so that it can record them.
    qRegisterMetaType<std::wstring>("std::wstring");
    qRegisterMetaType<int32_t>("int32_t");
    QSignalSpy announced(mFrame.get(), SIGNAL(signalInputNameChangedForEmbedded(int32_t, std::wstring)));
    const size_t from = mark();
    // Setting the text alone is not enough: the name is taken over when the field reports that the
    // entry is complete, which the test raises itself.
    emit name->signalEntreComplete();
    barrier();
    // The frames are read directly because the name is text, and sent() gives numbers only.
    const auto infos = mPeer->framesTo(kSetup, from);
    std::vector<Frame> named;
    for (const Frame& f : infos)
        if (f.method == 36)
            named.push_back(f);
    ASSERT_EQ(named.size(), 1u);
    // The call holds the port, the name and the remote control code: port 2 is IN3 and the 3 is
    // its VISCA 3. The announcement to the rest of the panel uses the same port.
    EXPECT_EQ(named[0].number(1), 2);
    EXPECT_EQ(named[0].text(2), QStringLiteral("CAM-A"));
    EXPECT_EQ(named[0].number(3), 3);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(posted(from).empty()) << "a name change does not wait";
}

TEST_F(VideoPages, TrackingIsOneInputsAtATimeAndLockedWhileAutoTrackingRuns) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    QSignalSpy onOff(page, SIGNAL(signalAutoTrackingOnOffChanged(bool)));
    EXPECT_EQ(page->trackingBox()->currentText(), QStringLiteral("On")) << "IN1 tracks";
    page->inputReleased(1, false);
    EXPECT_FALSE(page->trackingBox()->isEnabled()) << "IN2 has no remote camera";
    page->inputReleased(2, false);
    ASSERT_TRUE(page->trackingBox()->isEnabled());
    const size_t from = mark();
    page->trackingBox()->setCurrentIndex(1);
    barrier();
    // The last number is tracking, now 1, and the rest is IN3's record as stored. Turning tracking
    // on sends the whole record and not just the one field.
    EXPECT_EQ(inputsSent(from), (std::vector<std::vector<long long>>{{2, 0, 0, 0, 3, 1}}));
    // The change from IN1 to IN3 is announced once, as on. Giving notice of IN1's end as well
    // could read as tracking having stopped altogether.
    ASSERT_EQ(onOff.count(), 1);
    EXPECT_TRUE(onOff.at(0).at(0).toBool());
    page->inputReleased(0, false);
    EXPECT_EQ(page->trackingBox()->currentText(), QStringLiteral("Off")) << "IN1 no longer tracks";
    EXPECT_EQ(inputsSent(from).size(), 1u) << "IN1's record is not sent";

    // Remote Control Off on a tracking input takes Tracking off with it.
    page->inputReleased(2, false);
    onOff.clear();
    const size_t off = mark();
    page->remoteBox()->setCurrentIndex(0);
    barrier();
    // One record carries both changes, remote control 0 and tracking 0, so the back-end never sees
    // an input that tracks without a remote camera.
    EXPECT_EQ(inputsSent(off), (std::vector<std::vector<long long>>{{2, 0, 0, 0, 0, 0}}));
    ASSERT_EQ(onOff.count(), 1);
    EXPECT_FALSE(onOff.at(0).at(0).toBool());
    EXPECT_FALSE(page->trackingBox()->isEnabled());

    // Auto tracking running locks both lists on every input.
    emit page->signalAutoTrackingStop(false);
    // Switching inputs fills the lists anew, which must not lift the lock. The signal's value is
    // turned round: false means that tracking runs and true that it has stopped.
    for (int i : {0, 2}) {
        page->inputReleased(i, false);
        EXPECT_FALSE(page->remoteBox()->isEnabled()) << i;
        EXPECT_FALSE(page->trackingBox()->isEnabled()) << i;
    }
    emit page->signalAutoTrackingStop(true);
    // The lock is lifted for the input already shown, without choosing it again. Its tracking list
    // is not checked, since its remote control is off by now; IN1 is used for that.
    EXPECT_TRUE(page->remoteBox()->isEnabled());
    page->inputReleased(0, false);
    EXPECT_TRUE(page->trackingBox()->isEnabled()) << "IN1 has VISCA 1";
}

// A fresh system's inputs hold -1 (never set) as their remote control: the box reads Off, the input's
// true setting, and nothing is sent for it.
TEST_F(VideoPages, RemoteControlNeverSetReadsOff) {
    SysVideoInputView* page = mVideo->inputView();
    const size_t from = mark();
    // -1 is no place in the list, so taken as an index it would leave the box empty. The page must
    // show it as Off without writing that back.
    storedInputs({-1, -1, -1, -1, -1, -1});
    // Both kinds of connector are covered: 0 and 4 are SDI inputs and 1 is HDMI.
    for (int i : {0, 1, 4}) {
        page->inputReleased(i, false);
        EXPECT_EQ(page->remoteBox()->currentText(), QStringLiteral("Off")) << i;
        EXPECT_FALSE(page->trackingBox()->isEnabled()) << i;
    }
    barrier();
    EXPECT_TRUE(inputsSent(from).empty());
}

TEST_F(VideoPages, RemoteControlEntriesCarryTheCameraModelsAskedAtEveryPopup) {
    SysVideoInputView* page = mVideo->inputView();
    storedInputs();
    EXPECT_EQ(page->baudRate()->text(), QStringLiteral(": 38400bps"));
    size_t from = mark();
    // Opening the list is what sends the request, so a camera connected since the last time gets
    // its name. The signal stands for the popup.
    emit page->remoteBox()->signalPopupShow();
    barrier();
    EXPECT_EQ(sent(kSetup, 13, from).size(), 1u) << "the names are asked for";
    // A type's place in the array is the entry it belongs to: place 1 is for VISCA 1 and place 4
    // for VISCA 4. Type 0 adds no brackets, and 8, which the page has no model for, reads Unknown.
    ASSERT_TRUE(mPeer->send("ISystemSetupManagerCallBack", "getCameraNameCallBack",
                            R"({"types": [0, 1, 0, 8, 6, 0, 0, 0], "iCount": 8})"));
    ASSERT_TRUE(
        setuptest::settle([&] { return page->remoteBox()->itemText(1) == QLatin1String("VISCA 1(KMR-2)"); }));
    EXPECT_EQ(page->remoteBox()->itemText(0), QStringLiteral("Off"));
    EXPECT_EQ(page->remoteBox()->itemText(2), QStringLiteral("VISCA 2"));
    EXPECT_EQ(page->remoteBox()->itemText(3), QStringLiteral("VISCA 3(Unknown)"));
    EXPECT_EQ(page->remoteBox()->itemText(4), QStringLiteral("VISCA 4(LDX-1)"));
    // Choosing an entry with a model stores only the address.
    page->inputReleased(4, false);
    from = mark();
    page->remoteBox()->setCurrentIndex(4);
    barrier();
    // The record holds 4, the VISCA address. The model is only part of the shown text, which the
    // log takes over as it stands.
    EXPECT_EQ(inputsSent(from), (std::vector<std::vector<long long>>{{4, 0, 0, 0, 4, 0}}));
    EXPECT_TRUE(newLog().contains(QStringLiteral("Video Setup|Select the Remote Control VISCA 4(LDX-1)")));
}

TEST_F(VideoPages, OutputChangesAreSentAsTheRecordAndTheWaitEndsWithTheResultOrAfterNineSeconds) {
    SysVideoOutputView* page = mVideo->outputView();
    storedOutputs();
    lift(mVideo->tab(SysVideoView::OutputTab), false);
    barrier();
    newLog();
    page->selectOutput(SystemSetupDef::SYSTEM_HDMI, false);
    EXPECT_EQ(page->videoSourceBox()->currentText(), QStringLiteral("AUX"));
    EXPECT_EQ(page->formatBox()->currentText(), QStringLiteral("1280 x 768p (60Hz)"));
    snapshot("video-output-hdmi");
    size_t from = mark();
    page->audioSourceBox()->setCurrentIndex(1); // MIX
    barrier();
    // Only the audio source has changed, from 0 to 1; the other fields repeat what was stored for
    // HDMI.
    EXPECT_EQ(outputsSent(from), (std::vector<std::vector<long long>>{{2, 1, 1, 6, 0}}));
    EXPECT_TRUE(page->isWaiting());
    // The back-end's result takes the wait down at once.
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerCallBack", "setVideoSetupOutputCallBack", R"({"result": 1})"));
    ASSERT_TRUE(setuptest::settle([&] { return !page->isWaiting(); }));
    // The result must also stop the timer, or it would fire later and end a wait it does not
    // belong to.
    EXPECT_FALSE(page->waitTimer()->isActive());
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_0040, QStringLiteral("1")},
                                                 {MessageDef::ID_0040, QStringLiteral("0")}}));
    EXPECT_EQ(newLog(),
              (QStringList{"Video Setup|Select the Output HDMI", "Video Setup|Select the Audio Source MIX"}));
    // Without a result the nine seconds end it.
    from = mark();
    page->formatBox()->setCurrentIndex(6);
    barrier();
    // Item and code differ in this list, so the page has to translate. The audio source 1 from the
    // change before is still in the record, which shows that the page keeps what it has sent.
    EXPECT_EQ(outputsSent(from), (std::vector<std::vector<long long>>{{2, 1, 1, 8, 0}}))
        << "index 6 is code 8";
    ASSERT_TRUE(page->isWaiting());
    EXPECT_EQ(page->waitTimer()->interval(), 9000);
    page->waitTimer()->start(0);
    ASSERT_TRUE(setuptest::settle([&] { return !page->isWaiting(); }));
    barrier();
    EXPECT_EQ(posted(from).back(), (Posted{MessageDef::ID_0040, QStringLiteral("0")}));

    // A report for the RGB port while HDMI is shown changes only the RGB text.
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 163, "iType": 11})"));
    ASSERT_TRUE(
        mPeer->send("ISystemSetupManagerNotify", "videoFormatTypeNotify", R"({"iValue": 251, "iType": 10})"));
    // The HDMI report is sent second, so once its text is shown the RGB report has been handled
    // too. Code 251 reads Failed on an output but No Signal on an input.
    ASSERT_TRUE(
        setuptest::settle([&] { return page->formatBox()->itemText(0) == QLatin1String("Auto(Failed)"); }));
    page->selectOutput(SystemSetupDef::SYSTEM_RGB, false);
    // The RGB text was kept while HDMI was shown and appears when that output is chosen.
    EXPECT_EQ(page->formatBox()->itemText(0), QStringLiteral("Auto(1024 x 768p 60Hz)"));
    EXPECT_FALSE(page->audioSourceBox()->isEnabled());
}

// A row the shown output does not use (RGB's audio, the aspect of every output but an SD SDI PGM) is
// disabled and shows the output's stored value; no row is ever an empty box.
TEST_F(VideoPages, RowsAnOutputDoesNotUseShowItsStoredValueDisabled) {
    SysVideoOutputView* page = mVideo->outputView();
    storedOutputs();
    lift(mVideo->tab(SysVideoView::OutputTab), false);
    barrier();
    struct Row {
        SystemSetupDef::emSystemOutputType output;
        const char* audio;
        bool audioEnabled;
        const char* aspect;
    };
    // The stored aspect is what tells the rows apart: SDI PGM has 1, Squeeze, and the others 0.
    // Its aspect is disabled like theirs, because its stored format is HD and only SD has a
    // choice.
    const Row rows[] = {{SystemSetupDef::SYSTEM_RGB, "PGM", false, "Letter Box"},
                        {SystemSetupDef::SYSTEM_SDIPGM, "PGM", false, "Squeeze"},
                        {SystemSetupDef::SYSTEM_HDMI, "PGM", true, "Letter Box"},
                        {SystemSetupDef::SYSTEM_SDI, "PGM", true, "Letter Box"}};
    for (const Row& r : rows) {
        page->selectOutput(r.output, false);
        EXPECT_EQ(page->audioSourceBox()->currentText(), QLatin1String(r.audio)) << r.output;
        EXPECT_EQ(page->audioSourceBox()->isEnabled(), r.audioEnabled) << r.output;
        EXPECT_EQ(page->aspectBox()->currentText(), QLatin1String(r.aspect)) << r.output;
        EXPECT_FALSE(page->aspectBox()->isEnabled()) << r.output;
        // An unused row still has to show a value, so none of the four boxes may be without text.
        for (VXCombobox* box :
             {page->videoSourceBox(), page->audioSourceBox(), page->formatBox(), page->aspectBox()})
            EXPECT_FALSE(box->currentText().isEmpty()) << r.output;
    }
}

TEST_F(VideoPages, AnSdiPgmFormatChangeIsConfirmedCancelledRestoresAndAcceptedEndsInThePowerOff) {
    ISubPowerController::getInstance()->setSubPanelFactory(mFactory);
    SysVideoOutputView* page = mVideo->outputView();
    storedOutputs();
    page->selectOutput(SystemSetupDef::SYSTEM_SDIPGM, false);
    EXPECT_EQ(page->formatBox()->currentText(), QStringLiteral("HD(1080i)"));
    EXPECT_FALSE(page->aspectBox()->isEnabled()) << "no SD aspect for an HD output";
    size_t from = mark();
    page->formatBox()->setCurrentIndex(2); // SD
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1008, QString()}}));
    // Code 10 cancels: the stored format returns, ID_0019 tells the user, and no record goes out.
    close(MessageDef::ID_1008, 10);
    barrier();
    EXPECT_EQ(page->formatBox()->currentText(), QStringLiteral("HD(1080i)"));
    EXPECT_EQ(posted(from).back(), (Posted{MessageDef::ID_0019, QString()}));
    EXPECT_TRUE(outputsSent(from).empty());

    // Locked while a recording or a stream runs.
    emit mFrame->signalStreamingLiveIsStart(true);
    EXPECT_FALSE(page->formatBox()->isEnabled());
    emit mFrame->signalStreamingLiveIsStart(false);
    EXPECT_TRUE(page->formatBox()->isEnabled());

    from = mark();
    page->formatBox()->setCurrentIndex(1); // HD 720p
    close(MessageDef::ID_1008, 9);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kPower, 5, from).empty(); }))
        << "no power-off";
    // HD 720p is code 12. The stored aspect 1 is sent along although HD does not use it, so a
    // return to SD finds it again.
    EXPECT_EQ(outputsSent(from), (std::vector<std::vector<long long>>{{1, 0, 0, 12, 1}}));
}

TEST_F(VideoPages, SdiSourcesAreConfirmedAndLockedWhileRecordingAndTheHdcpNoticeFollowsTheSystemPage) {
    SysVideoOutputView* page = mVideo->outputView();
    storedOutputs();
    page->selectOutput(SystemSetupDef::SYSTEM_SDI, false);
    size_t from = mark();
    page->videoSourceBox()->setCurrentIndex(1);
    barrier();
    // The second SDI output has its own question, ID_1018, which is accepted with 1. It holds back
    // the record in the same way but leads to no restart question.
    EXPECT_EQ(posted(from), (std::vector<Posted>{{MessageDef::ID_1018, QString()}}));
    EXPECT_TRUE(outputsSent(from).empty());
    close(MessageDef::ID_1018, 1);
    barrier();
    EXPECT_EQ(outputsSent(from), (std::vector<std::vector<long long>>{{3, 1, 0, 10, 0}}));
    emit mFrame->signalRecordingRecIsStart(true, QStringLiteral("REC"));
    EXPECT_FALSE(page->videoSourceBox()->isEnabled());
    EXPECT_FALSE(page->audioSourceBox()->isEnabled());
    // A language change fills the boxes again, and that must not enable them while the recording
    // still runs.
    page->changeSystemLanguage();
    EXPECT_FALSE(page->videoSourceBox()->isEnabled()) << "a language change keeps the lock";
    emit mFrame->signalRecordingRecIsStart(false, QStringLiteral("REC"));
    EXPECT_TRUE(page->videoSourceBox()->isEnabled());

    // isVisibleTo() asks whether the notice would show if the page did. Plain isVisible() would be
    // false here in any case, since the output tab has not been opened.
    EXPECT_FALSE(page->notice()->isVisibleTo(page));
    storedFormat(1, 1);
    // The notice follows the stored HDCP setting as the system format arrives, without the output
    // page being opened or reloaded.
    EXPECT_TRUE(page->notice()->isVisibleTo(page));
    // A second output list without a refresh request brings RGB back.
    storedOutputs();
    EXPECT_EQ(page->shownOutput(), SystemSetupDef::SYSTEM_RGB);
}

// A plain function of three numbers, so it needs no frame. Single digits get a leading zero, 7 and
// 5 and 0 giving 07:05:00, and two-digit values stay as they are.
TEST(VideoTimeText, HoursMinutesAndSecondsAreTwoDigitsEach) {
    EXPECT_EQ(SysVideoTimeCodeView::timeText(7, 5, 0), QStringLiteral("07:05:00"));
    EXPECT_EQ(SysVideoTimeCodeView::timeText(23, 59, 9), QStringLiteral("23:59:09"));
    EXPECT_EQ(SysVideoTimeCodeView::timeText(10, 10, 10), QStringLiteral("10:10:10"));
}

} // namespace
