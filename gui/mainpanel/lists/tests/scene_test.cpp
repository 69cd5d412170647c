// The scene list, its rows and its menu against a fake scene controller, and the scene and input pane:
// taps, looks read back from the X screen, the live views handed to the renderer, the stored order,
// warnings, the editing commands with their thumbnails, and the pane's tabs, keys and Move mode.
#include "SceneFakes.h"
#include <fixtures/qt/ToolkitTestSupport.h>
#include <mainpaneltest/FakeServices.h>
#include <mainpaneltest/XWindowNotices.h>

#include <mainpanellists/SceneInputWidget.h>
#include <mainpanellists/SceneThumbnail.h>

#include <mainpanelvideo/GLVideoView.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTickSource.h>

#include <QDir>
#include <QDirIterator>
#include <QGraphicsView>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace {

using SceneCommonDefine::tagSceneItem;
using SceneRef = ISceneController::Scene;

// Fixture for the tests below: a list in a real X window, fed by fakes that note what the list
// asks of them. A test fills the scene list through make or stillsInAList, drives it with tap,
// choose or a signal sent by hand, then reads back the rows, the calls noted by the fakes, the log
// texts or the pixels on the screen. The raw list pointer belongs to the window and dies with it,
// so it is good until the next make or stillsInAList.
class SceneTest : public vxtest::ToolkitTest {
protected:
    liststest::FakeServices fakes;
    liststest::FakeSceneController controller;
    liststest::FakeSceneViews views;
    liststest::FakeAppEvents appEvents;
    QFont font;
    std::unique_ptr<QWidget> window;
    SceneViewWidget* list = nullptr;
    std::unique_ptr<VXTickSource> ticks;
    QString project;

    // The base comes first, since the project folder lies under its temporary root. The services
    // and the project folder are in place before a test makes its first widget, and the folder
    // really exists, so thumbnails can be written to it. The input controller is not among the
    // services: the pane tests hand theirs over by a call.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        mainpanellists::Services s;
        s.messages = &fakes.messages;
        s.sources = &fakes.sources;
        s.mediaFiles = &fakes.mediaFiles;
        s.appEvents = &appEvents;
        mainpanellists::setServices(s);
        ticks = std::make_unique<VXTickSource>();
        project = QString::fromStdString(tempRoot.sys("/project").string());
        QDir().mkpath(project);
        SceneThumbnail::setProjectFolderForTest(project.toStdWString());
    }
    // The reverse of SetUp: the window goes first and takes the list and its rows with it, while
    // the tick source, the fakes and the temporary root are still there. The project folder is
    // reset because it is held outside the fixture and would carry over into the next test.
    void TearDown() override {
        window.reset();
        ticks.reset();
        SceneThumbnail::setProjectFolderForTest(L"");
        vxtest::ToolkitTest::TearDown();
    }
    // A picture file in the project folder.
    QString picture(const QString& name, QColor colour = QColor(90, 90, 90)) {
        // The file takes the place of a scene's thumbnail when the name matches the path that
        // still() builds, as Scene_1.png does for scene 1. It is 320 x 180, larger than the 240 x
        // 135 of a row's picture, so a test can see that it was scaled.
        const QString path = project + "/" + name;
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(colour);
        img.save(path);
        return path;
    }
    // The thumbnail path is filled in but no file is made, so a test that needs the picture calls
    // picture() as well. The scene is held by a shared pointer: a test that keeps it can change
    // its fields later and the row built from it sees the change.
    SceneRef still(int id) {
        auto s = std::make_shared<tagSceneItem>();
        s->iSceneID = id;
        s->iInput = 1001;
        s->wstrName = L"Scene " + std::to_wstring(id);
        s->wstrThumbnail = (project + QString("/Scene_%1.png").arg(id)).toStdWString();
        return s;
    }
    // The animate flag alone does not give the row a live view: with a file at the thumbnail path
    // the row shows the file instead. Tests that want the view therefore leave the file out.
    SceneRef live(int id, int input) {
        SceneRef s = still(id);
        s->bIsAnimate = true;
        s->iInput = input;
        return s;
    }
    // Usable several times in one test: the new window replaces the old one, and pointers to the
    // former list and its rows are then dead. The controller is set before the view manager, and
    // the events run at the end let the list paint and go on building its rows.
    void make(ISceneController::SceneList scenes) {
        controller.scenes = std::move(scenes);
        window.reset(vxtest::exposedWindow(543, 997));
        list = new SceneViewWidget(nullptr, &font, window.get());
        list->show();
        list->setController(&controller);
        list->setVideoViewManager(&views);
        QApplication::processEvents();
    }
    // n still scenes and a list a window high, shown or not, with no event handled yet (the rows it
    // builds before and after the first events are what the start cases count).
    void stillsInAList(int n, bool shown) {
        // The scenes are added to those already in the controller, so a test that calls this in a
        // loop must clear them first, or a second round with 40 would give 80. No view manager is
        // set, which still rows do without.
        for (int id = 1; id <= n; ++id)
            controller.scenes.push_back(still(id));
        window.reset(vxtest::exposedWindow(543, 997));
        list = new SceneViewWidget(nullptr, &font, window.get());
        list->setVisible(shown);
        list->setController(&controller);
    }
    // Reads the rows through displayedRows() and not rows(), which would build the missing ones
    // and so spoil a test that counts them.
    QList<int> shownOrder() {
        QList<int> ids;
        for (auto* r : list->displayedRows())
            ids << r->getSceneID();
        return ids;
    }
    // Once the events have run, the list shows the scenes 1..n in order.
    void expectEveryRowOnceTheEventsHaveRun(int n) {
        // The bound of 100 rounds turns a list that stops building into a failed comparison below
        // instead of a test that hangs. Ids equal positions here because stillsInAList numbers the
        // scenes from 1.
        for (int i = 0; i < 100 && list->count() < n; ++i)
            QApplication::processEvents();
        QList<int> all;
        for (int id = 1; id <= n; ++id)
            all << id;
        EXPECT_EQ(shownOrder(), all);
    }
    // The index counts the displayed rows from 0, so tap(1) hits scene 2 in a list of scenes 1 to
    // 3. The press and the release are sent as the list's own signals, with no mouse event behind
    // them; the events run afterwards so that a screen shot taken next shows the new look.
    void tap(int index) {
        SceneItemWidget* row = list->displayedRows().at(index);
        emit list->widgetItemPressed(row, QPoint(200, 70), list);
        emit list->widgetItemReleased(row, QPoint(200, 70), list);
        QApplication::processEvents();
    }
    // The menu opened on this row (on empty space for -1) and a command chosen.
    void choose(int index, ::Scene::SCENE_ACTION_TYPE type) {
        // The row is looked up before the menu opens, and the menu is hidden before the command
        // runs, as when a user picks an entry. The right press also makes the row the focus row,
        // which is how the commands know their scene. For index -1 the row is null and the point
        // is far down, at y 900.
        SceneItemWidget* row = index >= 0 ? list->displayedRows().at(index) : nullptr;
        list->slotScenetRightPressed(row, QPoint(100, row ? 70 : 900), list);
        list->menu()->hide();
        list->slotSelectMenuItem(list->menu()->action(type));
    }
    // Every file under the temporary root with its size and time, to see that nothing changed (the
    // operation log, which grows with every command, aside).
    QStringList snapshot(const QString& root) {
        // Size and time together show a file that was rewritten with the same length as well as
        // one that was added or removed. Hidden files count too, since the temporary files of a
        // thumbnail write are hidden. Sorting makes two snapshots comparable, as the directory
        // iterator promises no order.
        QStringList out;
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.filePath().contains("/var/log/"))
                continue;
            out << it.filePath() + " " + QString::number(it.fileInfo().size()) + " " +
                       QString::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
        }
        out.sort();
        return out;
    }
};

// ---- rows

// A start builds the rows of one screen, and those the stored status names with a screen below the
// top one; the others come with the events that follow (at 99 scenes the rows were a good part of
// the main panel's work before its first frame). A status that names no scene builds nothing more.
TEST_F(SceneTest, AStartBuildsAScreenOfRowsAndTheRestAfterIt) {
    // The first screen is 8 rows. Scene 30 at the top needs the 7 rows after it as well, so 30 + 7
    // = 37 rows are there right after the status and the last 3 come with the events. The current
    // scene is -1, so nothing but the top row asks for more.
    stillsInAList(40, true);
    EXPECT_EQ(list->count(), 8);
    controller.current = -1;
    controller.top = 30;
    list->slotSetCurrentStatus();
    EXPECT_EQ(list->count(), 37);
    expectEveryRowOnceTheEventsHaveRun(40);
    EXPECT_EQ(list->topRow()->getSceneID(), 30);
}

// The status builds the rows it names and the top one's screen, and no more: a top row already among
// the first screen's builds nothing (another screen below it was built before the window's first
// frame and shown nowhere). Once the events have run, the list holds every row in order, its top and
// focus rows those the status named.
TEST_F(SceneTest, TheStatusBuildsOnlyTheRowsItNamesAndTheTopOnesScreen) {
    // The number built is the largest of three: the 8 of the first screen, the focus scene's
    // place, and the top scene's place plus 7, cut at the 40 scenes there are. Top 5 gives 12;
    // focus 35 with top 1 gives 35, as 1 + 7 is only 8; top 38 would give 45 and stops at 40.
    const struct {
        const char* what;
        int current, top;
        int built; // rows right after the status
    } cases[] = {
        {"no scene named", -1, -1, 8},
        {"the first row at the top and in focus", 1, 1, 8},
        {"a top row within the first screen", 3, 5, 12},
        {"a top row past the first screen", -1, 30, 37},
        {"a focus row far below the top one", 35, 1, 35},
        {"a top row near the end", 20, 38, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // stillsInAList appends, so without this the second case would start from 80 scenes with
        // each id twice.
        controller.scenes.clear();
        stillsInAList(40, true);
        ASSERT_EQ(list->count(), 8);
        controller.current = c.current;
        controller.top = c.top;
        list->slotSetCurrentStatus();
        EXPECT_EQ(list->count(), c.built);
        expectEveryRowOnceTheEventsHaveRun(40);
        // With no top scene named there is no row to compare, so nothing is checked. The focus row
        // is different: without a current scene it must stay null, also after the remaining rows
        // are built.
        if (c.top > 0) {
            ASSERT_NE(list->topRow(), nullptr);
            EXPECT_EQ(list->topRow()->getSceneID(), c.top);
        }
        if (c.current > 0) {
            ASSERT_NE(list->focusRow(), nullptr);
            EXPECT_EQ(list->focusRow()->getSceneID(), c.current);
        } else {
            EXPECT_EQ(list->focusRow(), nullptr);
        }
    }
}

// The rows after the first screen wait for the list's first paint: built from queued calls at once,
// they held the window's first frame back until every row was there.
TEST_F(SceneTest, TheRestOfTheRowsWaitForTheListsFirstPaint) {
    // The window is on the screen but the list in it is hidden, so no paint reaches the list.
    // Twenty rounds of events would be ample for queued calls to build more rows; the count must
    // still be 8 after them.
    stillsInAList(40, false);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(list->count(), 8);
    list->show();
    for (int i = 0; i < 100 && list->count() < 40; ++i)
        QApplication::processEvents();
    EXPECT_EQ(list->count(), 40);
}

// The X windows of the live rows (the row, the picture's holder, the live view) are made once, where
// they stay: those of the first screen, built while the list is hidden and shown with it, as at the
// panel's start, and those built after the list's first paint into the shown list. A window moved or
// resized after it was made cost the GUI thread a round trip to the X server, and a configure notice
// whose answer walks the window's ancestors to the root. The views are drawn in their boxes.
TEST_F(SceneTest, LiveRowsWindowsAreMadeWhereTheyStay) {
    // Ten scenes are more than the first screen holds, so the test covers rows built before the
    // list is shown and rows built after it. The inputs run through 1001, 1002 and 1003, so
    // several rows share an input and yet have a view of their own.
    for (int id = 1; id <= 10; ++id)
        controller.scenes.push_back(live(id, 1001 + id % 3));
    window.reset(vxtest::exposedWindow(543, 997));
    // Stands between the window and the list: the window's own creation is over by now, and the
    // windows of the rows are made while the notices are being taken.
    mainpaneltest::XWindowNotices notices;
    list = new SceneViewWidget(nullptr, &font, window.get());
    list->setController(&controller);
    list->setVideoViewManager(&views);
    // Guards the test itself: if the ten rows were all built at once, the case of rows added to a
    // shown list would no longer be tested.
    ASSERT_LT(list->count(), 10);
    list->show();
    expectEveryRowOnceTheEventsHaveRun(10);
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "scene_list_rows_in_place");
    EXPECT_TRUE(notices.topLevelsMade.isEmpty()) << notices.topLevelsMade.join(", ").toStdString();
    EXPECT_EQ(notices.reparentsInAll(), 0);
    for (SceneItemWidget* row : list->rows()) {
        GLVideoView* view = row->getVideoView();
        ASSERT_NE(view, nullptr) << row->getSceneID();
        for (QWidget* w : {static_cast<QWidget*>(row), view->parentWidget(), static_cast<QWidget*>(view)}) {
            // A widget without an X window of its own would have no configure notices and pass the
            // next check for nothing. internalWinId() is used because winId() would create the
            // missing window and hide the mistake.
            ASSERT_NE(w->internalWinId(), 0u) << row->getSceneID() << " " << w->metaObject()->className();
            EXPECT_EQ(notices.configuresOf(w), 0) << row->getSceneID() << " " << w->metaObject()->className();
        }
        // The point is two pixels inside the lower right corner of the picture box, so black there
        // means the view was drawn over its full size and not just in its upper left part. Rows
        // that lie below the window's edge have no pixel in the shot and are passed over.
        const QPoint far =
            view->mapTo(window.get(), QPoint(SceneDef::kThumbWidth - 2, SceneDef::kThumbHeight - 2));
        if (window->rect().contains(far)) {
            EXPECT_EQ(shot.pixelColor(far), QColor(0, 0, 0)) << row->getSceneID();
        }
    }
}

// A change of the system language builds no row: the rows built later take the language's font and
// their names as those built before take them at the change (the back-end's language answer at every
// start built all 99 rows before the window's first frame).
TEST_F(SceneTest, ALanguageChangeBuildsNoRowAndLaterRowsTakeItsFont) {
    // The test needs a list with rows still to come: 8 rows meet the language change already
    // built, the other 32 are built after it, and both groups must end up alike.
    stillsInAList(40, true);
    ASSERT_EQ(list->count(), 8);
    font.setFamily(QStringLiteral("DFHeiW5-A")); // what the window does to the panel's font first
    font.setPixelSize(12);
    list->changeSystemLanguage();
    EXPECT_EQ(list->count(), 8);
    for (int i = 0; i < 100 && list->count() < 40; ++i)
        QApplication::processEvents();
    ASSERT_EQ(list->count(), 40);
    // rows() builds whatever is missing, so it is called after the count has shown that the events
    // alone brought the list to 40.
    for (SceneItemWidget* r : list->rows()) {
        SCOPED_TRACE(r->getSceneID());
        const QFont shown = r->label()->getNameLabel()->font();
        EXPECT_EQ(shown.family(), font.family());
        // The label takes the family of the panel's font but keeps a size of its own: the font was
        // set to 12 pixels above and the name is still drawn at 28.
        EXPECT_EQ(shown.pixelSize(), 28);
        EXPECT_EQ(r->label()->getName(), QString("Scene %1").arg(r->getSceneID()));
    }
}

// The two scenes share the plain input 1003, but the second is an effect scene, for which the
// background and the two foreground inputs count instead. The first half checks the step from port
// to video id, the second half the warning mark.
TEST_F(SceneTest, VideoIdsFromThePortAndWarningMarksByInput) {
    SceneRef plain = live(1, 1003);
    SceneRef effect = live(2, 1003);
    effect->bIsEffectExist = true;
    effect->iBGInput = 1004;
    effect->iFGInput1 = 1005;
    effect->iFGInput2 = 1006;
    make({plain, effect});
    SceneItemWidget* row = list->rows().at(0);
    ASSERT_NE(row->getVideoView(), nullptr);
    // In these rows the video id is the port plus 4, so 0 gives 4, 5 gives 9 and 7 gives 11. Port
    // 8 is the exception: it gives 3 and not 12.
    const struct { int port, id; } ports[] = {{8, 3}, {0, 4}, {7, 11}, {5, 9}};
    for (auto p : ports) {
        row->setVideoID(p.port);
        EXPECT_EQ(row->getVideoView()->getVideoID(), p.id) << p.port;
    }
    // A still row has no view and the call does nothing.
    SceneItemWidget stillRow(nullptr, still(3), &font, nullptr);
    EXPECT_EQ(stillRow.getVideoView(), nullptr);
    stillRow.setVideoID(2);

    SceneItemWidget* fx = list->rows().at(1);
    // An effect scene answers with its background input, 1004, and not with its plain one, 1003.
    EXPECT_EQ(fx->getInputID(), 1004);
    const struct {
        int input;
        bool show, fileWarning, expected;
    } marks[] = {
        {1006, true, false, true},   // not responding FG2
        {1006, false, false, false}, // responds again
        {1006, false, true, true},   // a missing file keeps the mark
        {1005, true, true, true},    // both
        {1003, true, false, false},  // the plain input id of an effect scene is none of its inputs
    };
    for (auto m : marks) {
        // The mark is cleared before each case so that the result comes from this case alone. The
        // file flag is set in the scene object the row shares, and the row reads it when the
        // input's state arrives: the mark is on if one of the scene's inputs fails to respond or a
        // file is missing.
        fx->updateWarningInfo(false);
        effect->bIsFileWarningExist = m.fileWarning;
        fx->setNoResposeInfo(m.input, m.show);
        EXPECT_EQ(fx->warningShown(), m.expected) << m.input << " " << m.show << " " << m.fileWarning;
    }
}

TEST_F(SceneTest, ALiveSceneWithAThumbnailFileShowsTheFileUntilItIsGone) {
    SceneRef s = live(1, 1001);
    // Written before make, as a row decides between the file and the live view when it is built.
    // The green picture of 320 x 180 is scaled by 0.75 to the 240 x 135 checked below.
    picture(QString("Scene_1.png"), QColor(0, 200, 0));
    make({s});
    SceneItemWidget* row = list->rows().at(0);
    EXPECT_EQ(row->getVideoView(), nullptr);
    EXPECT_FALSE(row->thumbnailImage().isNull());
    EXPECT_EQ(row->thumbnailImage().size(), QSize(240, 135));
    EXPECT_TRUE(list->shownViews().empty());
    // Deleting the file does not by itself change the row to a live view. The scene data is set
    // again and the widget reset, and with no file found the view is made and the picture hidden.
    row->deleteThumbnail();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(s->wstrThumbnail)));
    row->setSceneData(s);
    row->resetWidget();
    ASSERT_NE(row->getVideoView(), nullptr);
    EXPECT_FALSE(row->getVideoView()->isHidden());
    EXPECT_TRUE(row->thumbnailView()->isHidden());
}

TEST_F(SceneTest, ACloneOfASelectedFocusedRowHasTheGradientAndTheFrame) {
    make({still(1)});
    SceneItemWidget* row = list->rows().at(0);
    row->setSelected(true);
    row->setFocusState(true);
    // The clone has no parent to delete it, so the test owns it. Its look is taken over with the
    // states set on the row, while the scene data is the same object and not a copy.
    std::unique_ptr<VXBaseItemWidget> copy(row->clone());
    EXPECT_EQ(copy->styleSheet(), QString(SceneDef::SELECTED_FOCUS));
    EXPECT_EQ(static_cast<SceneItemWidget*>(copy.get())->getSceneData(), row->getSceneData());
}

// Needs no window and no fixture, since the style sheet is a plain function of the two states. The
// first two looks are compared whole, the selected ones by the border that tells them apart: none
// without focus, two blue pixels with it.
TEST(SceneLooks, FourStyleSheetsBySelectionAndFocus) {
    EXPECT_STREQ(SceneDef::itemStyleSheet(false, false), SceneDef::DEFAULT_NO_FOCUS);
    EXPECT_STREQ(SceneDef::itemStyleSheet(false, true), SceneDef::DEFAULT_FOCUS);
    EXPECT_TRUE(QString(SceneDef::itemStyleSheet(true, false)).contains("border: 0px;"));
    EXPECT_TRUE(QString(SceneDef::itemStyleSheet(true, true)).contains("2px solid rgb(0,186,230)"));
}

// ---- the list

TEST_F(SceneTest, ATapSelectsTheSceneLogsItAndTurnsTheRowBlue) {
    make({still(1), still(2), still(3)});
    controller.calls.clear();
    // The result is dropped on purpose: the call takes up the texts logged so far, and the next
    // one returns what the tap has added.
    newTexts();
    tap(1);
    EXPECT_TRUE(controller.calls.contains("selectScene 2")) << controller.calls.join(", ").toStdString();
    EXPECT_TRUE(controller.calls.contains("saveSelectSceneID 2"));
    ASSERT_EQ(list->selectedRow(), list->rows().at(1));
    EXPECT_TRUE(newTexts().contains("Select the 2 Scene"));
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "scene_list_selected");
    // Both points are at x 400, to the right of the 240 pixel wide picture, near the upper and the
    // lower edge of the row. The blue of 185 and 164 with a tolerance of 8 gives the ranges 177 to
    // 193 and 156 to 172, which do not meet, so a row in one flat colour would fail. The
    // unselected row has 51.
    QPoint top = list->selectedRow()->mapTo(window.get(), QPoint(400, 4));
    QPoint bottom = list->selectedRow()->mapTo(window.get(), QPoint(400, 134));
    EXPECT_NEAR(shot.pixelColor(top).blue(), 185, 8);
    EXPECT_NEAR(shot.pixelColor(bottom).blue(), 164, 8);
    QPoint other = list->rows().at(0)->mapTo(window.get(), QPoint(400, 70));
    EXPECT_NEAR(shot.pixelColor(other).blue(), 51, 8);
}

TEST_F(SceneTest, AnEffectSceneTellsTheInputListItsLayerBeforeItIsSelected) {
    SceneRef fx = still(4);
    fx->bIsEffectExist = true;
    fx->iBGInput = 1002;
    fx->iFGInput1 = 1003;
    fx->iFGInput2 = 1004;
    // Names the layer that was last chosen in this scene. FG2 stands for the second foreground
    // input, so 1004 is the input sent first in the signal, followed by the background 1002 and
    // the layer's name.
    fx->wstrEffectCurrentSelect = L"FG2";
    make({still(1), fx});
    controller.calls.clear();
    // The signal is written into the controller's own list of calls, so one list holds both and
    // the positions 0 and 1 show which came first.
    QObject::connect(list, &SceneViewWidget::signalSelectScene, [this](int32_t a, int32_t b, QString s) {
        controller.calls << QString("signalSelectScene %1 %2 %3").arg(a).arg(b).arg(s);
    });
    tap(1);
    ASSERT_GE(controller.calls.size(), 2);
    EXPECT_EQ(controller.calls[0], "signalSelectScene 1004 1002 FG2");
    EXPECT_EQ(controller.calls[1], "selectScene 4");
}

TEST_F(SceneTest, OnlyLiveRowsOnScreenAreHandedToTheRenderer) {
    ISceneController::SceneList scenes;
    // The live scenes sit at index 3 and 9 of 12. A screen takes about 8 rows, so index 3 is
    // visible at the start and index 9 is not; at the bottom of the list it is the other way
    // round.
    for (int i = 0; i < 12; ++i)
        scenes.push_back(i == 3 || i == 9 ? live(i + 1, 1001 + i) : still(i + 1));
    make(scenes);
    GLVideoView* v3 = list->rows().at(3)->getVideoView();
    GLVideoView* v9 = list->rows().at(9)->getVideoView();
    ASSERT_TRUE(v3 && v9);
    // Checked on both sides: the list's own record of shown views and what the manager was really
    // given. A view that left the screen must be gone from both.
    EXPECT_EQ(list->shownViews(), (std::set<GLVideoView*>{v3}));
    EXPECT_EQ(views.shown, (std::set<GLVideoView*>{v3}));
    list->getVScrollBar()->setValue(list->getVScrollBar()->maximum());
    QApplication::processEvents();
    // The scroll bar was moved by code and no finger, so the signal for the end of a scroll is
    // sent by hand to make the list work out its visible views again.
    emit list->minitrimStop();
    EXPECT_EQ(list->shownViews(), (std::set<GLVideoView*>{v9}));
    EXPECT_EQ(views.shown, (std::set<GLVideoView*>{v9}));
}

TEST_F(SceneTest, ADropStoresTheOrderAsShownAndTheTopScene) {
    make({still(1), still(2), still(3)});
    // Changes the shown order from 1 2 3 to 3 2 1. The calls are cleared after it, so the order
    // found below was stored by the drop signal and not by the swap.
    list->swap(0, 2);
    controller.calls.clear();
    emit list->signalItemDrop();
    EXPECT_TRUE(controller.calls.contains("sort 3 2 1")) << controller.calls.join(", ").toStdString();
    EXPECT_TRUE(controller.calls.contains("setTopSceneID 3"));
}

TEST_F(SceneTest, TheStoredStatusSelectsAndScrolls) {
    ISceneController::SceneList scenes;
    for (int i = 1; i <= 12; ++i)
        scenes.push_back(still(i));
    make(scenes);
    // Set after make and announced by statusKnown(), so the list already has its rows when the
    // status arrives. Scene 4 is to be selected and scene 9 to be at the top, and the panel switch
    // is asked for once although two scenes are named.
    controller.current = 4;
    controller.top = 9;
    QSignalSpy switched(list, &SceneViewWidget::signalSwitchScenePanel);
    controller.statusKnown();
    ASSERT_NE(list->selectedRow(), nullptr);
    EXPECT_EQ(list->selectedRow()->getSceneID(), 4);
    ASSERT_NE(list->topRow(), nullptr);
    EXPECT_EQ(list->topRow()->getSceneID(), 9);
    EXPECT_EQ(switched.count(), 1);
}

TEST_F(SceneTest, WarningsOfTheControllerAndThePortAfterTheyClear) {
    // The back-end gave 1005 to port 2, not to port 4.
    controller.ports = {{1005, 2}, {1009, 8}};
    make({live(1, 1005), live(2, 1009), still(3)});
    SceneItemWidget* a = list->rows().at(0);
    SceneItemWidget* b = list->rows().at(1);
    EXPECT_EQ(a->getVideoView()->getVideoID(), 6);
    // A warning puts the live view on port 6, video id 6 + 4 = 10. When it clears, the view must
    // return to the port of its own input, 6 for the first row and 3 for the second, so the second
    // pair catches a list that falls back to one fixed id.
    const struct {
        SceneItemWidget* row;
        int id;
        bool show;
        bool mark;
        int videoId;
    } cases[] = {
        {a, 1, true, true, 10}, // port 6: the warning picture
        {a, 1, false, false, 6},
        {b, 2, true, true, 10},
        {b, 2, false, false, 3},
    };
    for (auto c : cases) {
        controller.warning(c.id, c.show);
        EXPECT_EQ(c.row->warningShown(), c.mark) << c.id << " " << c.show;
        EXPECT_EQ(c.row->getVideoView()->getVideoID(), c.videoId) << c.id << " " << c.show;
    }
    // Only the AUX source missing: the mark shows, the picture stays.
    a->getSceneData()->iAux = -2;
    controller.warning(1, true);
    EXPECT_TRUE(a->warningShown());
    EXPECT_EQ(a->getVideoView()->getVideoID(), 6);
    // A scene without a row changes nothing.
    controller.warning(77, true);
    // Inputs that do not respond, through the list.
    list->slotInputNoRespose(1009, true);
    // The input id is matched to the row that shows it, and the list also remembers the input
    // until it responds again. The mark and the remembered id must both go when it does.
    EXPECT_TRUE(b->warningShown());
    EXPECT_EQ(list->noResponseInputs(), QList<int>{1009});
    list->slotInputNoRespose(1009, false);
    EXPECT_FALSE(b->warningShown());
    EXPECT_TRUE(list->noResponseInputs().isEmpty());
}

TEST_F(SceneTest, FKeysPickTheRowsOnScreen) {
    ISceneController::SceneList scenes;
    for (int i = 1; i <= 5; ++i)
        scenes.push_back(still(i));
    make(scenes);
    controller.calls.clear();
    // The argument counts from 0, so 6 points past the five rows and must be ignored, while 2
    // picks the third row, scene 3. filter() looks for a part of the text and minds the case, so a
    // saveSelectSceneID call is not taken for a selectScene.
    list->selectFnScene(6);
    EXPECT_TRUE(controller.calls.filter("selectScene").isEmpty());
    list->selectFnScene(2);
    EXPECT_TRUE(controller.calls.contains("selectScene 3"));
}

TEST_F(SceneTest, DuringATakeTapsReachNothing) {
    make({still(1), still(2)});
    // The same tap is sent twice, with the lock on and then off. The second one shows that the
    // first was dropped because of the lock and not because the tap itself had no effect.
    list->disableOperation(true);
    tap(1);
    EXPECT_EQ(list->selectedRow(), nullptr);
    list->disableOperation(false);
    tap(1);
    EXPECT_NE(list->selectedRow(), nullptr);
}

// ---- the menu and editing

TEST_F(SceneTest, MenuEnablesOnARowOnEmptySpaceAndWithoutRows) {
    // Reads the list through the fixture on each call, so it still works after the second make has
    // put another list in its place. The texts come in the menu's order, so the comparisons check
    // the order as well.
    const auto enabled = [this] {
        QStringList on;
        for (QAction* a : list->menu()->sceneActions())
            if (a->isEnabled())
                on << a->text();
        return on.join(",");
    };
    make({});
    list->slotItemLongHold(nullptr, QPoint(100, 500), list);
    EXPECT_EQ(enabled(), "Create New");
    list->menu()->hide();
    make({still(1), still(2)});
    list->slotItemLongHold(nullptr, QPoint(100, 500), list);
    EXPECT_EQ(enabled(), "Create New,Delete All");
    // A hold on empty space leaves no row in focus, which is why the commands that need a scene
    // are off. Delete All needs rows but no focus row, Create New needs neither.
    EXPECT_EQ(list->focusRow(), nullptr);
    list->menu()->hide();
    list->slotItemLongHold(list->rows().at(1), QPoint(100, 70), list);
    EXPECT_EQ(enabled(), "Create New,Save,Rename,Delete,Delete All,Replace Thumbnail");
    EXPECT_EQ(list->focusRow(), list->rows().at(1));
    // Opening the menu takes the application's lock and hiding it gives it back, as the last call
    // at the end of the test shows.
    EXPECT_TRUE(appEvents.calls.contains("sendAPPEvent 2 1"));
    // The release that ends the hold selects nothing.
    emit list->widgetItemReleased(list->rows().at(1), QPoint(100, 70), list);
    EXPECT_EQ(list->selectedRow(), nullptr);
    list->menu()->hide();
    EXPECT_EQ(appEvents.calls.last(), "sendAPPEvent 2 0");
}

TEST_F(SceneTest, CreateNewPutsTheNewSceneAfterTheFocusRowAndSelectsIt) {
    make({still(1), still(2), still(3)});
    views.next = QColor(10, 20, 200);
    newTexts();
    // Index 1 is scene 2, and the menu makes it the focus row. The command itself adds no row: it
    // only asks the controller, and the row appears when the controller reports the end of the
    // creation.
    choose(1, ::Scene::ACTION_CREATE_NEW);
    EXPECT_TRUE(controller.calls.contains("slotCreateScene"));
    EXPECT_TRUE(newTexts().contains("Select Create New in the 2 Scene"));
    controller.created = still(9);
    // The new scene stands last in the controller's list, as 1 2 3 9. That the list shows 1 2 9 3,
    // and stores that order, proves the row was moved behind the focus row and not just appended.
    controller.scenes.push_back(controller.created);
    controller.calls.clear();
    controller.finishCreate(true);
    EXPECT_EQ(shownOrder(), (QList<int>{1, 2, 9, 3}));
    EXPECT_TRUE(controller.calls.contains("sort 1 2 9 3")) << controller.calls.join(", ").toStdString();
    EXPECT_TRUE(controller.calls.contains("saveSelectSceneID 9"));
    ASSERT_NE(list->selectedRow(), nullptr);
    EXPECT_EQ(list->selectedRow()->getSceneID(), 9);
    EXPECT_EQ(list->focusRow(), list->selectedRow());
    // A still scene's thumbnail is the preview at 240 x 135.
    QImage written(QString::fromStdWString(controller.created->wstrThumbnail));
    EXPECT_EQ(written.size(), QSize(240, 135));
    // A failed create raises 112 with "File".
    controller.finishCreate(false);
    ASSERT_FALSE(fakes.messages.posts.empty());
    EXPECT_EQ(fakes.messages.posts.back().id, 112);
    EXPECT_EQ(fakes.messages.posts.back().text, "File");
}

TEST_F(SceneTest, At99ScenesCreateNewPosts124With99AndLogsNothing) {
    ISceneController::SceneList scenes;
    // 99 is the largest number of scenes the list takes. At that point Create New stops before the
    // controller is asked and before the command is logged, and the limit itself is the text of
    // the message.
    for (int i = 1; i <= 99; ++i)
        scenes.push_back(still(i));
    make(scenes);
    newTexts();
    controller.calls.clear();
    choose(0, ::Scene::ACTION_CREATE_NEW);
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 124);
    EXPECT_EQ(fakes.messages.posts[0].text, "99");
    EXPECT_FALSE(controller.calls.contains("slotCreateScene"));
    EXPECT_TRUE(newTexts().filter("Create New").isEmpty());
}

TEST_F(SceneTest, SaveWritesAStillThumbnailAndRemovesALiveOne) {
    controller.ports = {{1003, 2}};
    SceneRef s = still(1);
    SceneRef l = live(2, 1003);
    // The file is there when the row is built, so the live scene starts with a still picture and
    // no view. That is what saving it has to undo.
    const QString liveFile = picture("Scene_2.png");
    make({s, l});
    choose(0, ::Scene::ACTION_SAVE);
    EXPECT_TRUE(controller.calls.contains("saveScene 1"));
    const QString stillFile = QString::fromStdWString(s->wstrThumbnail);
    ASSERT_TRUE(QFileInfo::exists(stillFile));
    // A second opinion on the file from a program that shares no code with the writer. Where
    // ffprobe is not installed the check is skipped and the test rests on the file's existence.
    const QString ffprobe = QStandardPaths::findExecutable("ffprobe");
    if (!ffprobe.isEmpty()) {
        QProcess probe;
        probe.start(ffprobe,
                    {"-v", "error", "-show_entries", "stream=width,height", "-of", "csv=p=0", stillFile});
        ASSERT_TRUE(probe.waitForFinished(30000));
        EXPECT_EQ(QString(probe.readAllStandardOutput()).trimmed(), "240,135");
    }
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(project).entryList(QDir::Files | QDir::Hidden).filter(".Scene").size(), 0);
    // For a live scene Save works the other way: the thumbnail file is deleted, the row makes its
    // view, sets it to port 2, id 6, and hands it to the renderer.
    choose(1, ::Scene::ACTION_SAVE);
    EXPECT_FALSE(QFileInfo::exists(liveFile));
    SceneItemWidget* row = list->rows().at(1);
    ASSERT_NE(row->getVideoView(), nullptr);
    EXPECT_EQ(row->getVideoView()->getVideoID(), 6);
    EXPECT_FALSE(row->getVideoView()->isHidden());
    EXPECT_TRUE(views.shown.count(row->getVideoView()));
}

TEST_F(SceneTest, ThumbnailPathsOutsideTheProjectTouchNothing) {
    const QString root = QString::fromStdString(tempRoot.sys("").string());
    const QString outside = root + "/outside.png";
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(outside));
    // The second path starts with the project folder and yet leads to the same outside file, so
    // comparing the beginning of the text would not be enough. The third leads to a file that does
    // not exist, which would show up if created, and the fourth to a folder that does not exist.
    const QString paths[] = {outside, project + "/../outside.png", project + "/../elsewhere.png",
                             root + "/nofolder/x.png"};
    for (const QString& p : paths) {
        SceneRef s = still(1);
        s->wstrThumbnail = p.toStdWString();
        make({s});
        // Taken after make, so that the files are compared around the commands alone.
        const QStringList before = snapshot(root);
        choose(0, ::Scene::ACTION_SAVE);
        choose(0, ::Scene::ACTION_REPLACE_THUMBNAIL);
        // The first two commands would write a file, so the scene is then made live for the two
        // that would remove one: Save of a live scene and Delete. Delete comes last because it
        // takes the row away.
        s->bIsAnimate = true;
        choose(0, ::Scene::ACTION_SAVE);
        choose(0, ::Scene::ACTION_DELETE);
        EXPECT_EQ(snapshot(root).join("\n").toStdString(), before.join("\n").toStdString())
            << p.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside));
    }
}

TEST_F(SceneTest, AFailedWriteKeepsTheOldThumbnail) {
    SceneRef s = still(1);
    const QString file = picture("Scene_1.png", QColor(0, 0, 250));
    make({s});
    const auto read = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    // Read before the limit is set. The whole content is compared later, so a file cut short or
    // half overwritten is noticed as well as one that is gone.
    const QByteArray old = read();
    // Writes beyond 64 bytes fail (with EFBIG, the signal ignored), for root as for anyone.
    struct rlimit was;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    struct sigaction ignore = {}, before = {};
    // The default action of SIGXFSZ ends the process. With the signal ignored the write returns an
    // error, which is the case the thumbnail code has to handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    struct rlimit small = was;
    // Lowering the soft limit alone lets the process raise it again afterwards; a lowered hard
    // limit could not be raised without privileges.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QImage noisy(240, 135, QImage::Format_RGB32);
    // Varied pixels compress badly, so the file is well beyond 64 bytes. The mask keeps the blue
    // value within a byte: at x 20, y 20 the product 400 becomes 144.
    for (int y = 0; y < 135; ++y)
        for (int x = 0; x < 240; ++x)
            noisy.setPixel(x, y, qRgb(x, y, (x * y) & 255));
    // The failure is tried twice, by a direct write and through the Save command. The result is
    // kept and checked later, because the limit holds for the whole process and a report written
    // to a file now could fail as well.
    const bool written = SceneThumbnail::write(noisy, s->wstrThumbnail);
    choose(0, ::Scene::ACTION_SAVE);
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(read(), old);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(project).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << QDir(project).entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
}

TEST_F(SceneTest, RenameLogsAndRenamesOnConfirm) {
    // The scenes are 1 and 4, so row index 1 does not match its id. The calls and the log text
    // must carry the id 4.
    make({still(1), still(4)});
    newTexts();
    choose(1, ::Scene::ACTION_RENAME);
    VXLineEdit* editor = list->rows().at(1)->label()->getNameLabel()->getTextEdit();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->size(), QSize(253, 48));
    editor->setText("Opening");
    // The soft keyboard's completion confirms the name.
    QEvent closed(VXInputContextFace::keyBoardClosedType());
    QApplication::sendEvent(editor, &closed);
    EXPECT_TRUE(controller.calls.contains("renameScene 4 Opening"))
        << controller.calls.join(", ").toStdString();
    EXPECT_TRUE(newTexts().contains("Rename the 4 Scene to Opening"));
}

TEST_F(SceneTest, DeleteAndDeleteAll) {
    make({still(1), still(2), still(3)});
    const QString file2 = picture("Scene_2.png");
    // Selects scene 1 so that deleting scene 2 through the menu moves the focus away from the
    // selected row and the test can see it return there.
    tap(0);
    choose(1, ::Scene::ACTION_DELETE);
    EXPECT_TRUE(controller.calls.contains("removeScene 2"));
    EXPECT_FALSE(QFileInfo::exists(file2));
    EXPECT_EQ(shownOrder(), (QList<int>{1, 3}));
    EXPECT_TRUE(controller.calls.contains("sort 1 3"));
    // Another row than the selected one: the selected row becomes the focus row.
    EXPECT_EQ(list->focusRow(), list->selectedRow());
    // The selected row: -1 is stored.
    controller.calls.clear();
    choose(0, ::Scene::ACTION_DELETE);
    EXPECT_TRUE(controller.calls.contains("saveSelectSceneID -1"));
    EXPECT_EQ(list->selectedRow(), nullptr);

    // Starts again with three scenes in a new list, since the part above has left one.
    make({still(1), still(2), still(3)});
    choose(1, ::Scene::ACTION_DELETE_ALL);
    ASSERT_FALSE(fakes.messages.posts.empty());
    EXPECT_EQ(fakes.messages.posts.back().id, 182);
    EXPECT_EQ(fakes.messages.posts.back().text, "All Scene Items");
    // The first number is the message's id, the second the button: 3 is No and 2 is Yes. The
    // scenes must survive a No, and the focus row must keep its frame.
    fakes.messages.close(182, 3); // No
    EXPECT_EQ(shownOrder(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(list->focusRow() && list->focusRow()->getFocusState());
    // Another box closing changes nothing; Yes deletes every scene.
    choose(1, ::Scene::ACTION_DELETE_ALL);
    // A Yes, but to message 41. The list has to compare the id, or an unrelated box closing while
    // this question is open would delete the scenes.
    fakes.messages.close(41, 2);
    EXPECT_EQ(shownOrder().size(), 3);
    controller.calls.clear();
    fakes.messages.close(182, 2);
    EXPECT_TRUE(shownOrder().isEmpty());
    EXPECT_EQ(controller.calls.filter("removeScene").size(), 3);
    EXPECT_TRUE(controller.scenes.empty());
    // contains() on a string list compares whole entries, so this finds the sort call without any
    // id: the empty order is stored too.
    EXPECT_TRUE(controller.calls.contains("sort"));
}

TEST_F(SceneTest, ReplaceThumbnailMakesALiveRowStillAndKeepsItAfterARebuild) {
    // Port 1 for the scene's input, set before the row is made. No picture file exists yet, so the
    // row starts with a live view that is already with the renderer.
    controller.ports = {{1002, 1}};
    SceneRef l = live(1, 1002);
    make({l});
    GLVideoView* view = list->rows().at(0)->getVideoView();
    ASSERT_TRUE(view && views.shown.count(view));
    choose(0, ::Scene::ACTION_REPLACE_THUMBNAIL);
    EXPECT_FALSE(views.shown.count(view));
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(list->rows().at(0)->thumbnailView()->isHidden());
    // The scene itself stays live; it is the file at its thumbnail path that makes the row still.
    // This is why the rebuild below gives a row without a view, and why a later Save can bring the
    // live picture back.
    EXPECT_TRUE(l->bIsAnimate);
    // Builds the rows anew, so the view pointer taken above must not be used from here on.
    list->setController(&controller);
    EXPECT_EQ(list->rows().at(0)->getVideoView(), nullptr);
    EXPECT_TRUE(views.shown.empty());
}

// ---- the pane

class PaneTest : public SceneTest {
protected:
    // Unlike the scene controller and the views, which the base fixture holds, the input
    // controller is needed by the pane alone. The pane tests reach their lists through the pane:
    // the fixture's own list stays null, so tap, choose and shownOrder cannot be used here.
    liststest::FakeInputController inputs;
    SceneInputWidget* pane = nullptr;
    // May be called again within a test: the scenes are replaced, the inputs are added to those
    // already there. The window is larger than the list's area by 8 pixels at the left and right
    // and 3 at the top and bottom, so 575 x 1075 leaves the 559 x 1069 used by the paging test.
    void makePane(int scenes, int inputRows) {
        ISceneController::SceneList s;
        for (int i = 1; i <= scenes; ++i)
            s.push_back(still(i));
        controller.scenes = s;
        for (int i = 0; i < inputRows; ++i) {
            auto d = std::make_shared<SceneCommonDefine::tagInputItem>();
            d->iInputID = 1001 + i;
            d->iType = 5;
            d->bIsNonTitle = false;
            d->wstrName = L"Input " + std::to_wstring(i + 1);
            d->wstrThumbnailPath = picture(QString("in%1.png").arg(i)).toStdWString();
            inputs.items.push_back(d);
        }
        window.reset(vxtest::exposedWindow(575, 1075));
        pane = new SceneInputWidget(nullptr, &font, window.get());
        pane->move(8, 3);
        pane->show();
        pane->setSceneController(&controller);
        pane->setInputController(&inputs);
        pane->setSceneVideoViewManager(&views);
        QApplication::processEvents();
    }
};

TEST_F(PaneTest, TabSwitchesListsWithItsSignalsInOrder) {
    makePane(3, 3);
    QStringList order;
    // The names stand in the order in which a switch must send them: begin, new view list, end,
    // first for the scenes and then for the inputs. Each lambda adds its name when its signal
    // comes, so comparing the list checks order and number at once.
    const char* names[] = {"signalSwitchToSceneViewBegin",   "signalUpdateSceneVideoViewList",
                           "signalSwitchToSceneViewEnd",     "signalSwitchToInputViewBegin",
                           "signalUpdateInputVideoViewList", "signalSwitchToInputViewEnd"};
    QObject::connect(pane, &SceneInputWidget::signalSwitchToSceneViewBegin, [&] { order << names[0]; });
    QObject::connect(pane, &SceneInputWidget::signalUpdateSceneVideoViewList, [&] { order << names[1]; });
    QObject::connect(pane, &SceneInputWidget::signalSwitchToSceneViewEnd, [&] { order << names[2]; });
    QObject::connect(pane, &SceneInputWidget::signalSwitchToInputViewBegin, [&] { order << names[3]; });
    QObject::connect(pane, &SceneInputWidget::signalUpdateInputVideoViewList, [&] { order << names[4]; });
    QObject::connect(pane, &SceneInputWidget::signalSwitchToInputViewEnd, [&] { order << names[5]; });
    // Brings the pane to a known side first, and the signals of this step are thrown away. The
    // toggle that follows must then go to the scenes.
    pane->slotShowInputWidget();
    order.clear();
    pane->TabInputORScene();
    EXPECT_EQ(order, (QStringList{names[0], names[1], names[2]}));
    EXPECT_FALSE(pane->sceneList()->isHidden());
    EXPECT_TRUE(pane->inputList()->isHidden());
    EXPECT_TRUE(pane->sceneTab()->isSelected());
    EXPECT_EQ(pane->sceneTab()->styleSheet(), QString(SceneInputDef::SCENE_SELECT_STYLE));
    order.clear();
    pane->slotShowSceneWidget(); // already shown: nothing
    EXPECT_TRUE(order.isEmpty());
    pane->TabInputORScene();
    EXPECT_EQ(order, (QStringList{names[3], names[4], names[5]}));
    EXPECT_TRUE(pane->inputTab()->isSelected());
    EXPECT_FALSE(pane->sceneTab()->isSelected());
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "scene_input_pane_input");
    pane->TabInputORScene();
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window.get()), "scene_input_pane_scene");
}

// A page is seven rows. From row 4 a page up would be -3 and becomes 0. From row 10 a page down
// aims at 17: with 17 rows the last index is 16, so the list stays at 10, while with 18 rows the
// index 17 exists and is taken.
TEST_F(PaneTest, PagingBySevenRows) {
    const struct {
        int rows, first;
        SceneInputWidget::_PAGE_TYPE type;
        int expectedFirst;
    } cases[] = {
        {17, 4, SceneInputWidget::PAGE_UP, 0},     {17, 10, SceneInputWidget::PAGE_DOWN, 10},
        {18, 10, SceneInputWidget::PAGE_DOWN, 17}, {18, 10, SceneInputWidget::PAGE_HOME, 0},
        {12, 0, SceneInputWidget::PAGE_DOWN, 7},
    };
    for (auto c : cases) {
        makePane(c.rows, 0);
        pane->slotShowSceneWidget();
        SceneViewWidget* l = pane->sceneList();
        l->rows(); // every row built, as the events after a start build them
        l->moveToWidgetItem(c.first);
        QApplication::processEvents();
        // Makes sure that the case starts where the table says. Were the list already elsewhere, a
        // wrong page step could end on the right row by chance.
        const int before = l->getIndexOfWidgetItem(l->getWidgetItems(QRect(0, 0, 559, 1069)).first());
        ASSERT_EQ(before, c.first);
        pane->ChangePage(c.type);
        QApplication::processEvents();
        QList<VXBaseItemWidget*> shown = l->getWidgetItems(QRect(0, 0, 559, 1069));
        ASSERT_FALSE(shown.isEmpty());
        // The list cannot scroll a row beyond its end to the top; the target is on screen then.
        const int target = c.expectedFirst;
        // The target can stand at the top only if seven rows from it on exist. Target 10 of 17
        // just fits, 10 + 7 = 17. Target 7 of 12 would need 14 rows, so it is enough that the row
        // is among those shown.
        if (target + 7 <= c.rows) {
            EXPECT_EQ(l->getIndexOfWidgetItem(shown.first()), target) << c.rows << " " << c.first;
        } else {
            EXPECT_TRUE(shown.contains(l->getWidgetItem(target))) << c.rows << " " << c.first;
        }
    }
    makePane(20, 0);
    pane->slotShowSceneWidget();
    pane->ChangePage(SceneInputWidget::PAGE_END);
    EXPECT_EQ(pane->sceneList()->getVScrollBar()->value(), pane->sceneList()->getVScrollBar()->maximum());
    // The last case has no rows at all, so there is no first row to start from; the page command
    // must simply return.
    makePane(0, 0);
    pane->slotShowSceneWidget();
    pane->ChangePage(SceneInputWidget::PAGE_DOWN); // nothing to page
}

TEST_F(PaneTest, EffectStatusSetsTheIconAndTheForegroundMode) {
    makePane(1, 1);
    QSignalSpy fg(pane, &SceneInputWidget::signalSetEffectFGStatus);
    // Status 0 is the background and 1 and 2 are the two foreground sides, each with an icon of
    // its own; foreground mode is on for these two alone. Any value outside them, here 5, hides
    // the icon, and with no style to compare the pointer is null.
    const struct {
        int status;
        bool shown;
        const char* style;
        bool fgMode;
    } cases[] = {{0, true, SceneInputDef::EFFECT_BG_IMAGE, false},
                 {1, true, SceneInputDef::EFFECT_FGL_IMAGE, true},
                 {2, true, SceneInputDef::EFFECT_FGR_IMAGE, true},
                 {5, false, nullptr, false}};
    for (auto c : cases) {
        fg.clear();
        pane->slotEffectStatus(c.status);
        EXPECT_EQ(!pane->effectIcon()->isHidden(), c.shown) << c.status;
        if (c.style) {
            EXPECT_EQ(pane->effectIcon()->styleSheet(), QString(c.style));
        }
        // One signal for each status, also when the mode stays the same, as between 1 and 2.
        ASSERT_EQ(fg.count(), 1);
        EXPECT_EQ(fg[0][0].toBool(), c.fgMode) << c.status;
    }
    EXPECT_TRUE(inputs.calls.contains("setEffectFGStatus 1"));
}

TEST_F(PaneTest, MoveModeHoldsTheLockAndATouchOutsideEndsItAndIsConsumed) {
    makePane(3, 0);
    APPEventFilter* filter = APPEventFilter::instance();
    ASSERT_NE(filter, nullptr);
    pane->slotShowSceneWidget();
    // The button is pressed and released through the pane's slots. The release is what starts the
    // mode, and it takes the lock, marks the shown list as moving and turns the button's text to
    // Done.
    pane->slotSceneInputMovePressed();
    pane->slotSceneInputMoveRelease(false);
    EXPECT_TRUE(pane->reordering());
    EXPECT_EQ(pane->moveButton()->text(), "Done");
    EXPECT_TRUE(appEvents.calls.contains("sendAPPEvent 2 1"));
    EXPECT_TRUE(pane->sceneList()->GetIsMoving());
    // A tap on a row does not select it.
    SceneItemWidget* row = pane->sceneList()->rows().at(1);
    emit pane->sceneList()->widgetItemReleased(row, QPoint(10, 10), pane->sceneList());
    EXPECT_EQ(pane->sceneList()->selectedRow(), nullptr);
    // F3 is swallowed, PageDown goes on.
    QKeyEvent f3(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier);
    // The filter is called directly, so its result can be read: true means the event is swallowed
    // and false that it goes on to its receiver. Neither of the two keys may end the mode.
    EXPECT_TRUE(filter->eventFilter(window.get(), &f3));
    QKeyEvent pageDown(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_FALSE(filter->eventFilter(window.get(), &pageDown));
    EXPECT_TRUE(pane->reordering());
    // A press inside the pane goes on; a touch outside ends the mode and is consumed.
    const QPoint inside = pane->mapToGlobal(QPoint(100, 100));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(filter->eventFilter(pane, &press));
    appEvents.calls.clear();
    // 700 pixels to the right of the pane's corner is beyond the whole window, which is 575 wide.
    // The touch point is given a screen position and no local one, so it is the screen position
    // that places it outside.
    const QPoint away = pane->mapToGlobal(QPoint(0, 0)) + QPoint(700, 10);
    QList<QTouchEvent::TouchPoint> points;
    QTouchEvent::TouchPoint tp(0);
    tp.setScreenPos(QPointF(away));
    tp.setState(Qt::TouchPointPressed);
    points << tp;
    QTouchEvent touch(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed, points);
    EXPECT_TRUE(filter->eventFilter(window.get(), &touch));
    EXPECT_FALSE(pane->reordering());
    EXPECT_EQ(pane->moveButton()->text(), "Move");
    // The calls were cleared before the touch, and the whole list is compared: the lock is given
    // back exactly once.
    EXPECT_EQ(appEvents.calls, QStringList{"sendAPPEvent 2 0"});
    EXPECT_FALSE(pane->sceneList()->GetIsMoving());
    // No longer registered: the next touch outside goes on.
    EXPECT_FALSE(filter->eventFilter(window.get(), &touch));
    // Rows react again, through one connection.
    controller.calls.clear();
    emit pane->sceneList()->widgetItemReleased(row, QPoint(10, 10), pane->sceneList());
    // Leaving the mode connects the rows again. A second connection would select the scene twice,
    // which is why the calls are counted and not just looked for.
    EXPECT_EQ(controller.calls.filter("selectScene").size(), 1);
}

TEST_F(PaneTest, ALetterKeyEndsMoveModeAndDoneEndsItToo) {
    makePane(3, 2);
    pane->slotShowInputWidget();
    pane->slotSceneInputMoveRelease(false);
    EXPECT_TRUE(pane->inputList()->GetIsMoving());
    QKeyEvent a(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    // A letter key is treated differently from F3: it too is swallowed, but it ends the mode.
    EXPECT_TRUE(APPEventFilter::instance()->eventFilter(window.get(), &a));
    EXPECT_FALSE(pane->reordering());
    pane->slotSceneInputMoveRelease(false);
    EXPECT_TRUE(pane->reordering());
    // A tab while reordering only ends the mode.
    pane->slotShowSceneWidget();
    EXPECT_FALSE(pane->reordering());
    EXPECT_FALSE(pane->inputList()->isHidden());
}

TEST_F(PaneTest, TheTakeLockIsPassedOnOncePerChange) {
    makePane(2, 2);
    pane->slotShowSceneWidget();
    pane->disableOperation(true);
    // The second call changes nothing, and one release is enough below: the lock is a state and
    // not a count.
    pane->disableOperation(true);
    EXPECT_TRUE(pane->sceneList()->getIsTake());
    EXPECT_TRUE(pane->inputList()->getIsTake());
    QSignalSpy begin(pane, &SceneInputWidget::signalSwitchToInputViewBegin);
    // The pane shows the scenes at this point, so the input tab would switch if it were let
    // through. The same click is repeated after the release, which proves that the lock was the
    // reason.
    emit pane->inputTab()->clicked();
    EXPECT_EQ(begin.count(), 0);
    pane->disableOperation(false);
    EXPECT_FALSE(pane->sceneList()->getIsTake());
    emit pane->inputTab()->clicked();
    EXPECT_EQ(begin.count(), 1);
    // One connection of each button.
    QSignalSpy sceneBegin(pane, &SceneInputWidget::signalSwitchToSceneViewBegin);
    emit pane->sceneTab()->clicked();
    EXPECT_EQ(sceneBegin.count(), 1);
}

TEST_F(PaneTest, LiveViewsFillTheirPictureAreaInBothLists) {
    // Begins empty because the rows made by makePane are still pictures. The live inputs and
    // scenes are added afterwards, and both controllers are set again so that the lists build
    // their rows from them.
    makePane(0, 0);
    for (int i = 0; i < 3; ++i) {
        auto d = std::make_shared<SceneCommonDefine::tagInputItem>();
        d->iInputID = 1001 + i;
        d->iType = 3;
        d->bIsNonTitle = true;
        d->iPortNum = i;
        d->wstrName = L"IN" + std::to_wstring(i + 1);
        inputs.items.push_back(d);
    }
    controller.scenes = {live(1, 1001), live(2, 1002)};
    pane->setInputController(&inputs);
    pane->setSceneController(&controller);
    for (bool inputList : {true, false}) {
        if (inputList)
            pane->slotShowInputWidget();
        else
            pane->slotShowSceneWidget();
        QApplication::processEvents();
        QImage shot = vxtest::screenOf(window.get());
        vxtest::keepPicture(shot, inputList ? "pane_live_inputs" : "pane_live_scenes");
        // Hides the fixture's view manager of the same name inside this loop; here it is the plain
        // list of the widgets to look at.
        QList<QWidget*> views;
        if (inputList) {
            for (InputItemWidget* r : pane->inputList()->rows())
                views << r->getGlVideoView();
        } else {
            for (SceneItemWidget* r : pane->sceneList()->rows())
                views << r->getVideoView();
        }
        for (QWidget* v : views) {
            ASSERT_NE(v, nullptr);
            // The far corner of the 240 x 135 view shows the view, not the row behind it.
            const QPoint far = v->mapTo(window.get(), QPoint(230, 125));
            // The view is drawn in one colour, so two points near opposite corners must match. A
            // view that was made smaller than its box would leave the row's background at (230,
            // 125) while (5, 5) still showed the view.
            EXPECT_EQ(shot.pixelColor(far), shot.pixelColor(v->mapTo(window.get(), QPoint(5, 5))))
                << inputList << " " << shot.pixelColor(far).name().toStdString();
        }
    }
}

} // namespace
