// The input list against a fake input controller: fill, taps, tally, the views handed to the renderer,
// the saved order, added rows, the menu's commands and limits, and the delete refused while in use.
#include <fixtures/qt/ToolkitTestSupport.h>
#include <mainpaneltest/FakeServices.h>
#include <mainpaneltest/XWindowNotices.h>

#include <mainpanellists/InputViewWidget.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>
#include <mainpanelvideo/GLVideoView.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeView.h>

#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SceneCommonDefine::tagInputItem;

class FakeViewManager : public IInputVideoViewManager {
public:
    std::set<GLVideoView*> shown;
    std::set<GLVideoView*> masked;
    int handOvers = 0;
    void addInputVideoView(std::set<GLVideoView*>& v) override {
        shown.insert(v.begin(), v.end());
        ++handOvers;
    }
    void removeInputVideoView(std::set<GLVideoView*>& v) override {
        for (auto* x : v)
            shown.erase(x);
    }
    void removeAllInputVideoView() override { shown.clear(); }
    void getInputThumbnail(GLVideoView*, QImage*) override {}
    void addMaskWidget(std::set<GLVideoView*>& v) override { masked = v; }
    void removeMaskWidget() override { masked.clear(); }
};

class ListTest : public vxtest::ToolkitTest {
protected:
    liststest::FakeServices fakes;
    liststest::FakeInputController controller;
    FakeViewManager manager;
    QFont font;
    std::unique_ptr<QWidget> window;
    InputViewWidget* list = nullptr;

    std::unique_ptr<VXTickSource> ticks;
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        ticks = std::make_unique<VXTickSource>();
        picture = QString::fromStdString(tempRoot.sys("/still.png").string());
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(QColor(90, 90, 90));
        ASSERT_TRUE(img.save(picture));
    }
    void TearDown() override {
        window.reset();
        ticks.reset();
        vxtest::ToolkitTest::TearDown();
    }
    IUIInputController::Input still(int id) {
        auto d = std::make_shared<tagInputItem>();
        d->iInputID = id;
        d->iType = 1;
        d->bIsNonTitle = false;
        d->wstrName = L"Still " + std::to_wstring(id);
        d->wstrThumbnailPath = picture.toStdWString();
        return d;
    }
    IUIInputController::Input live(int id, int port) {
        auto d = std::make_shared<tagInputItem>();
        d->iInputID = id;
        d->iType = 3;
        d->iPortNum = port;
        d->wstrName = L"IN" + std::to_wstring(port + 1);
        return d;
    }
    void make(IUIInputController::InputList items) {
        controller.items = std::move(items);
        window.reset(vxtest::exposedWindow(543, 997));
        list = new InputViewWidget(nullptr, &font, window.get());
        list->show();
        list->setController(&controller);
        list->setVideoViewManger(&manager);
        QApplication::processEvents();
    }
    QList<int> shownOrder() {
        QList<int> ids;
        for (auto* r : list->displayedRows())
            ids << r->getInputID();
        return ids;
    }
    // A tap on the row at this display index as the scroll list reports it (press, then release on it).
    void tap(int index) {
        InputItemWidget* row = list->displayedRows().at(index);
        emit list->widgetItemPressed(row, QPoint(200, 70), list);
        emit list->widgetItemReleased(row, QPoint(200, 70), list);
        QApplication::processEvents();
    }
    // The operator opens the menu on the focus row (on empty space without one) and chooses a command.
    void choose(Input::INPUT_ACTION_TYPE type) {
        InputItemWidget* focus = list->focusRow();
        list->slotItemRightPressed(focus, QPoint(100, focus ? 70 : 900), list);
        // The menu closes as a chosen command closes it.
        list->menu()->hide();
        list->slotSelectMenuItem(list->menu()->action(type));
    }
    QString picture;
};

TEST_F(ListTest, ATapSelectsTheInputLogsItAndShowsTheSelectedGradient) {
    make({still(1001), still(1002), still(1003), still(1004)});
    controller.calls.clear();
    newTexts();
    tap(2);
    EXPECT_TRUE(controller.calls.contains("selectInput 1003")) << controller.calls.join(", ").toStdString();
    ASSERT_NE(list->currentRow(), nullptr);
    EXPECT_EQ(list->currentRow()->getInputID(), 1003);
    EXPECT_TRUE(newTexts().contains("Select the 1003 Input"));
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_list_selected");
    QPoint top = list->currentRow()->mapTo(window.get(), QPoint(400, 4));
    QPoint bottom = list->currentRow()->mapTo(window.get(), QPoint(400, 134));
    EXPECT_NEAR(shot.pixelColor(top).blue(), 185, 8);
    EXPECT_NEAR(shot.pixelColor(bottom).blue(), 164, 8);
    // Tapping the selected row again sends nothing.
    controller.calls.clear();
    tap(2);
    EXPECT_FALSE(controller.calls.join(",").contains("selectInput"));
}

TEST_F(ListTest, TallyMarksFollowTheControllersPgmAndNextInputs) {
    make({still(1003), still(1004), still(1005)});
    controller.tally = true;
    controller.pgmBG = 1003;
    controller.nextBG = 1004;
    list->updateGUITally();
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_list_tally");
    auto rows = list->displayedRows();
    for (int x = 505 - 16; x < 505; ++x) {
        EXPECT_EQ(shot.pixelColor(rows[0]->mapTo(window.get(), QPoint(x, 70))), QColor(217, 0, 66));
        EXPECT_EQ(shot.pixelColor(rows[1]->mapTo(window.get(), QPoint(x, 70))), QColor(13, 179, 0));
    }
    EXPECT_EQ(shot.pixelColor(rows[2]->mapTo(window.get(), QPoint(497, 70))), QColor(51, 51, 51));
}

TEST_F(ListTest, AfterAFillTheFirstSevenLiveViewsAreHandedOver) {
    IUIInputController::InputList items;
    for (int i = 0; i < 9; ++i)
        items.push_back(live(2000 + i, i % 6));
    make(items);
    EXPECT_EQ(manager.shown.size(), 7u);
    for (auto* v : manager.shown) {
        bool firstSeven = false;
        for (int i = 0; i < 7; ++i)
            firstSeven |= list->displayedRows()[i]->getGlVideoView() == v;
        EXPECT_TRUE(firstSeven);
    }
}

// A live input's row is made inside the list, where it stays, at the fill and when an input is added:
// its preview's X windows (the preview, its holder, the row) are made once as children of the list's.
// A row made as a top-level window of its own, then taken into the list, cost the X server's round
// trips on the GUI thread for each window and each move, before the panel's first frame. The previews
// stand in their rows' boxes and are drawn there.
TEST_F(ListTest, LiveRowsAreMadeInsideTheListWithTheirPreviewsInPlace) {
    QStringList made;
    {
        mainpaneltest::XWindowNotices notices;
        make({live(2000, 0), live(2001, 1), still(1002)});
        controller.items.push_back(live(2003, 3));
        controller.added = {controller.items.back()};
        emit controller.signalsAddInput();
        QApplication::processEvents();
        made = notices.topLevelsMade;
    }
    EXPECT_FALSE(made.contains("InputItemWidget")) << made.join(", ").toStdString();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_list_live_rows");
    int previews = 0;
    for (InputItemWidget* row : list->displayedRows()) {
        GLVideoView* preview = row->getGlVideoView();
        if (!preview)
            continue;
        ++previews;
        EXPECT_EQ(preview->size(), QSize(240, 135));
        const QPoint at = preview->mapTo(row, QPoint(0, 0));
        EXPECT_EQ(at, QPoint(3, 2)) << row->getInputID();
        // A preview without a renderer picture is cleared black over its box.
        EXPECT_EQ(shot.pixelColor(preview->mapTo(window.get(), QPoint(120, 67))), QColor(0, 0, 0))
            << row->getInputID();
        EXPECT_NE(preview->windowHandle(), nullptr);
    }
    EXPECT_EQ(previews, 3);
}

// The X windows of the live rows (the row and its preview, which stands in the row's own window) are
// made once, where they stay: when the list fills while hidden and is then shown, as at the panel's
// start, and when an input is added to the shown list. A window moved or resized after it was made
// cost the GUI thread a round trip to the X server, and a configure notice whose answer walks the
// window's ancestors to the root; a holder's window between the row's and the preview's was one more
// window to make and map and one more level to walk. The previews are drawn in their boxes.
TEST_F(ListTest, LiveRowsWindowsAreMadeWhereTheyStay) {
    controller.items = {live(2000, 0), still(1001), live(2002, 1), live(2003, 2)};
    window.reset(vxtest::exposedWindow(543, 997));
    mainpaneltest::XWindowNotices notices;
    list = new InputViewWidget(nullptr, &font, window.get());
    list->setController(&controller);
    list->setVideoViewManger(&manager);
    list->show();
    QApplication::processEvents();
    controller.items.push_back(live(2004, 3));
    controller.added = {controller.items.back()};
    emit controller.signalsAddInput();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_list_rows_in_place");
    EXPECT_TRUE(notices.topLevelsMade.isEmpty()) << notices.topLevelsMade.join(", ").toStdString();
    EXPECT_EQ(notices.reparentsInAll(), 0);
    int previews = 0;
    for (InputItemWidget* row : list->displayedRows()) {
        GLVideoView* preview = row->getGlVideoView();
        if (!preview)
            continue;
        ++previews;
        for (QWidget* w : {static_cast<QWidget*>(row), static_cast<QWidget*>(preview)}) {
            ASSERT_NE(w->internalWinId(), 0u) << row->getInputID() << " " << w->metaObject()->className();
            EXPECT_EQ(notices.configuresOf(w), 0) << row->getInputID() << " " << w->metaObject()->className();
        }
        EXPECT_EQ(preview->nativeParentWidget(), row) << row->getInputID();
        EXPECT_EQ(preview->mapTo(row, QPoint(0, 0)), QPoint(3, 2)) << row->getInputID();
        for (QPoint at : {QPoint(1, 1), QPoint(238, 133)})
            EXPECT_EQ(shot.pixelColor(preview->mapTo(window.get(), at)), QColor(0, 0, 0))
                << row->getInputID();
    }
    EXPECT_EQ(previews, 4);
}

TEST_F(ListTest, ASecondHandOverOfTheControllerLeavesOneConnection) {
    make({still(1)});
    list->setController(&controller);
    emit controller.signalInputMaxNumberError();
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 144);
    EXPECT_EQ(fakes.messages.posts[0].text, "98");
}

// Message 144 asks whether the titler's new title may still go in: Yes resumes the stopped addition,
// No drops it, and the box's closing ends the list's listening either way.
TEST_F(ListTest, OnlyAYesTo144ResumesTheStoppedAddition) {
    make({still(1)});
    for (int closeType : {int(MessageDefine::CLOSE_NO), int(MessageDefine::CLOSE_YES)}) {
        controller.calls.clear();
        emit controller.signalInputMaxNumberError();
        fakes.messages.close(144, closeType);
        fakes.messages.close(144, MessageDefine::CLOSE_YES);
        EXPECT_EQ(controller.calls.count("updateAddNumber"), closeType == MessageDefine::CLOSE_YES ? 1 : 0)
            << closeType;
    }
}

// The finished list starts the controller's camera status (its camera notify registration), once per
// finished list even after a second hand-over.
TEST_F(ListTest, AFinishedListStartsTheCameraStatusOnce) {
    make({still(1)});
    EXPECT_EQ(controller.calls.count("slotStartUpdateCamStatus"), 1);
    controller.calls.clear();
    list->setController(&controller);
    EXPECT_EQ(controller.calls.count("slotStartUpdateCamStatus"), 1);
}

TEST_F(ListTest, ADropStoresTheOrderAsShown) {
    make({still(1), still(2), still(3)});
    controller.calls.clear();
    list->swap(0, 2);
    emit list->signalItemDrop();
    EXPECT_TRUE(controller.calls.contains("setInputSort 3 2 1")) << controller.calls.join(", ").toStdString();
    EXPECT_TRUE(controller.calls.contains("setFirstInputID 3"));
}

TEST_F(ListTest, AddedInputsComeRightAfterTheFocusRowOrAfterTheLastRowShown) {
    make({still(1), still(2), still(3)});
    tap(0);
    controller.items.push_back(still(10));
    controller.added = {controller.items.back()};
    controller.calls.clear();
    emit controller.signalsAddInput();
    EXPECT_EQ(shownOrder(), (QList<int>{1, 10, 2, 3}));
    EXPECT_EQ(list->focusRow()->getInputID(), 10);
    EXPECT_TRUE(controller.calls.contains("setInputSort 1 10 2 3"));

    // Without a focus row, after the last row as shown (the last one made is elsewhere after a drag).
    list->swap(0, 3);
    list->slotItemRightPressed(nullptr, QPoint(10, 900), list);
    list->menu()->hide();
    ASSERT_EQ(list->focusRow(), nullptr);
    controller.items.push_back(still(11));
    controller.added = {controller.items.back()};
    emit controller.signalsAddInput();
    EXPECT_EQ(shownOrder(), (QList<int>{3, 10, 2, 1, 11}));
    list->slotItemRightPressed(nullptr, QPoint(10, 900), list);
    list->menu()->hide();
    choose(Input::ACTION_ADD_MEDIA_PLAYER);
    EXPECT_TRUE(fakes.sources.calls.contains("addMediaPlayerToInput 7 11"))
        << fakes.sources.calls.join(", ").toStdString();
}

TEST_F(ListTest, At99InputsEveryAddCommandPostsItsMessageAndRequestsNothing) {
    IUIInputController::InputList items;
    for (int i = 0; i < 99; ++i)
        items.push_back(still(100 + i));
    make(items);
    struct Case {
        Input::INPUT_ACTION_TYPE type;
        int message;
    } cases[] = {{Input::ACTION_ADD_SOURCE, 26},
                 {Input::ACTION_ADD_STILL, 25},
                 {Input::ACTION_CREATE_NEW, 124},
                 {Input::ACTION_ADD_MEDIA_PLAYER, 105}};
    for (const Case& c : cases) {
        fakes.messages.posts.clear();
        choose(c.type);
        ASSERT_EQ(fakes.messages.posts.size(), 1u) << c.type;
        EXPECT_EQ(fakes.messages.posts[0].id, c.message);
        EXPECT_EQ(fakes.messages.posts[0].text, "99");
    }
    EXPECT_EQ(fakes.sources.listRequests, 0);
    EXPECT_TRUE(fakes.sources.calls.isEmpty());
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());
}

TEST_F(ListTest, At98InputsTheAddCommandsRun) {
    IUIInputController::InputList items;
    for (int i = 0; i < 98; ++i)
        items.push_back(still(100 + i));
    make(items);
    choose(Input::ACTION_ADD_SOURCE);
    choose(Input::ACTION_ADD_STILL);
    choose(Input::ACTION_CREATE_NEW);
    EXPECT_TRUE(fakes.messages.posts.empty());
    EXPECT_EQ(fakes.sources.listRequests, 1);
    EXPECT_TRUE(fakes.mediaFiles.calls.contains("getInputResource"));
}

TEST_F(ListTest, AHoldOnEmptySpaceEnablesOnlyTheAddAndCreateCommands) {
    make({still(1)});
    list->slotItemLongHold(nullptr, QPoint(100, 900), list);
    ASSERT_NE(list->menu(), nullptr);
    QStringList enabled;
    for (QAction* a : list->menu()->inputActions())
        if (a->isEnabled())
            enabled << a->text();
    EXPECT_EQ(enabled.join(",").toStdString(), "Add Source,Add Still Picture,Add Media Player,Create New");
    list->menu()->hide();
}

TEST_F(ListTest, DeletingAnInputInUseRaises24AndKeepsIt) {
    make({still(1), still(2)});
    tap(1);
    controller.exporting = true;
    list->slotItemRightPressed(list->displayedRows()[1], QPoint(100, 70), list);
    choose(Input::ACTION_DELETE);
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 24);
    EXPECT_EQ(shownOrder(), (QList<int>{1, 2}));
    fakes.messages.close(24, MessageDefine::CLOSE_OK);
    EXPECT_TRUE(list->focusRow()->getFocusState());
    controller.exporting = false;
    choose(Input::ACTION_DELETE);
    EXPECT_EQ(shownOrder(), QList<int>{1});
    EXPECT_TRUE(controller.calls.contains("removeInput 2"));
    EXPECT_TRUE(controller.calls.contains("setInputSort 1"));
}

TEST_F(ListTest, DuringATakeTapsReachNothingUntilItEnds) {
    make({still(1), still(2)});
    controller.calls.clear();
    list->disableOperation(true);
    EXPECT_TRUE(list->getIsTake());
    tap(1);
    EXPECT_EQ(list->currentRow(), nullptr);
    list->disableOperation(false);
    EXPECT_FALSE(list->getIsTake());
    tap(1);
    ASSERT_NE(list->currentRow(), nullptr);
    EXPECT_EQ(controller.calls.filter("selectInput ").size(), 1);
}

TEST_F(ListTest, AStillCannotBeAnEffectForeground) {
    make({still(1), still(2)});
    list->slotSetEffectFGStatus(true);
    controller.calls.clear();
    tap(1);
    ASSERT_EQ(fakes.messages.posts.size(), 1u) << controller.calls.join(", ").toStdString();
    EXPECT_EQ(fakes.messages.posts[0].id, 46);
    EXPECT_FALSE(controller.calls.join(",").contains("selectInput "));
}

TEST_F(ListTest, FormatReportsReachTheRowOfTheirPort) {
    make({live(1, 1), live(2, 3)});
    list->slotVideoFormatTypeNotify({129, 8}); // IN2 HDMI
    EXPECT_EQ(list->getInputItemWidget(1)->videoFormatTexts(), QVector<QString>{"HDCP"});
    list->slotVideoFormatTypeNotify({251, 10}); // no connector
    EXPECT_EQ(list->getInputItemWidget(1)->videoFormatTexts(), QVector<QString>{"HDCP"});
    list->slotVideoFormatTypeNotify({251, 7}); // IN4 RGB
    EXPECT_EQ(list->getInputItemWidget(2)->videoFormatTexts(), QVector<QString>{"No Signal"});
}

// The controller's own notices reach the list as the running panel sends them (after a second hand-over,
// once each): a port's format report, the camera of the input a selected scene puts in NEXT, and the
// tally reload after a project was loaded.
TEST_F(ListTest, TheControllersFormatCameraAndTallyNoticesReachTheList) {
    make({live(1, 1), still(2)});
    list->setController(&controller);
    emit controller.signalVideoFormatTypeNotify({129, 8}); // IN2 HDMI
    EXPECT_EQ(list->getInputItemWidget(1)->videoFormatTexts(), QVector<QString>{"HDCP"});

    QList<QPair<int, bool>> camera;
    QObject::connect(list, &InputViewWidget::signalCameraIDChanged, [&camera](int32_t id, bool connected) {
        camera.append({id, connected});
    });
    emit controller.signalCameraIDChanged(3, true);
    EXPECT_EQ(camera, (QList<QPair<int, bool>>{{3, true}}));

    controller.tally = true;
    controller.pgmBG = 2;
    emit controller.signalUpdateGUITallyForLoadProject();
    EXPECT_TRUE(list->getInputItemWidget(2)->styleSheet().contains("border-right: 16px solid rgb(217,0,66)"))
        << list->getInputItemWidget(2)->styleSheet().toStdString();
}

TEST_F(ListTest, AddSourceOpensTheDialogOnTheSourceListAndOkOnBlackAddsAfterTheFocusRow) {
    make({still(1), still(2), still(3)});
    tap(0);
    for (int i = 0; i < 6; ++i)
        fakes.sources.list.videoInputs.push_back({i, 0, L"IN" + std::to_wstring(i + 1)});
    fakes.sources.list.internalSources = {{L"Black", 0}, {L"Color Bar", 1}};
    choose(Input::ACTION_ADD_SOURCE);
    EXPECT_EQ(fakes.sources.listRequests, 1);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<VXSourceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        QModelIndex black = dialog->view()->model()->index(6, 0);
        EXPECT_EQ(black.sibling(6, 1).data().toString(), "Black");
        dialog->view()->setCurrentIndex(black);
        emit dialog->view()->clicked(black);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        fakes.sources.replyList();
        // The back-end's result comes to the dialog through the list's connection.
        emit fakes.sources.signalsAddInputResourceResult(AddSourceDef::ADDSOURCE_EXISTS);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    fakes.sources.replyList();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(fakes.sources.calls.contains("addInputs 7 1 size 4 count 1 row 6"))
        << fakes.sources.calls.join(", ").toStdString();
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 99);
    EXPECT_EQ(fakes.messages.posts[0].text, "Black");
    EXPECT_FALSE(VXSourceDialog::DialogIsShow());
}

TEST_F(ListTest, AddStillPictureOpensTheMediaDialogWithTheLimitAndTheFocusRow) {
    make({still(1), still(2)});
    tap(1);
    AddSourceDef::_tagMediaFileNode n;
    n.id = 31;
    n.name = L"pic.png";
    n.path = picture.toStdWString();
    n.year = 2026;
    n.month = 2;
    n.day = 2;
    fakes.mediaFiles.inputs.items = {n};
    choose(Input::ACTION_ADD_STILL);
    ASSERT_TRUE(fakes.mediaFiles.calls.contains("getInputResource"));
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ran = true;
        dialog->view()->setCheckState(QModelIndexList{dialog->view()->model()->index(0, 0)}, Qt::Checked);
        dialog->slotButtonOK();
        fakes.mediaFiles.status.freeCount = 0;
        emit fakes.mediaFiles.signalsAddInputResult(AddSourceDef::ADDSOURCE_OVERFLOW);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    emit fakes.mediaFiles.signalsGetInputResourceOK();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(fakes.mediaFiles.calls.contains("addInputs 2 0 0 31"))
        << fakes.mediaFiles.calls.join(", ").toStdString();
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 25);
    EXPECT_EQ(fakes.messages.posts[0].text, "99");
}

TEST_F(ListTest, FKeysPickTheRowsOnScreenAndTheControllerPicksByItsId) {
    make({still(1), still(2), still(3)});
    controller.calls.clear();
    list->selectFnInput(2);
    EXPECT_TRUE(controller.calls.contains("selectInput 3"));
    list->selectFnInput(5); // no such row on screen
    EXPECT_EQ(list->currentRow()->getInputID(), 3);
    list->slotSelectInput(1, false, true);
    EXPECT_EQ(list->currentRow()->getInputID(), 1);
    EXPECT_TRUE(controller.calls.contains("selectInputForEffectStatusChanged 1 1"));
    list->slotSelectInput(-1, false, false);
    EXPECT_EQ(list->currentRow(), nullptr);
    controller.current = 2;
    list->slotSetCurrentStatus();
    EXPECT_EQ(list->currentRow()->getInputID(), 2);
}

// Create New hands the titler's new input to the controller with the row it goes after: the focus row,
// else the last row as shown, else 0 in an empty list; Edit hands over the focus row's title input.
TEST_F(ListTest, CreateNewAndEditHandTheRowToTheController) {
    const struct {
        const char* name;
        int rows;
        int tapped; // display index, -1 for no focus row
        Input::INPUT_ACTION_TYPE command;
        const char* call;
    } cases[] = {
        {"create after the focus row", 3, 0, Input::ACTION_CREATE_NEW, "createNewInputItem 1"},
        {"create without a focus row", 3, -1, Input::ACTION_CREATE_NEW, "createNewInputItem 3"},
        {"create in an empty list", 0, -1, Input::ACTION_CREATE_NEW, "createNewInputItem 0"},
        {"edit the focus row", 3, 1, Input::ACTION_EDIT, "editInputItem 2"},
        {"edit without a focus row", 3, -1, Input::ACTION_EDIT, nullptr},
    };
    for (const auto& c : cases) {
        IUIInputController::InputList items;
        for (int i = 1; i <= c.rows; ++i) {
            auto title = still(i);
            title->iType = 2;
            items.push_back(title);
        }
        make(items);
        if (c.tapped >= 0)
            tap(c.tapped);
        controller.calls.clear();
        choose(c.command);
        const QStringList handed =
            controller.calls.filter(QRegularExpression("^(createNewInputItem|editInputItem) "));
        EXPECT_EQ(handed, c.call ? QStringList{c.call} : QStringList{}) << c.name;
    }
}

} // namespace
