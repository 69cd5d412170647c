// The titler window on the private X server, without its process factory: where the layout puts the
// tools bar, the canvas view and the views still to be plugged in; the undo stack; the catalogues and
// fonts by system language; the font list by product model; which edit paths open; move mode and its
// swallowed presses; the masks; and the bounded wait for the picture thread. The operator's side runs
// on the real widgets with QTest; time on the toolkit's tick source.
#include <titlerapp/TitlerViews.h>
#include <titlerapp/TitlerWindow.h>
#include <titlerapp/ToolsBar.h>

#include <titler/ArchiveController.h>
#include <titler/ArchiveItem.h>
#include <titler/ArchiveList.h>
#include <titler/CanvasScene.h>
#include <titler/FolderPicker.h>
#include <titler/GraphicsView.h>
#include <titler/PictureThread.h>
#include <titler/TemplatePicker.h>
#include <titler/TextToolsPanel.h>
#include <titler/ThumbnailRender.h>

#include <titlemodel/Archive.h>
#include <titlemodel/ArchiveOrder.h>
#include <titlemodel/IArchiveManager.h>
#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathManagerEx.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QTouchEvent>
#include <QUndoCommand>
#include <QUndoStack>
#include <QtTest/QTest>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
// (The test program's X server and application are toolsbar_test.cpp's environment.)

std::mutex gLogLock;
// Guarded by gLogLock, as log lines may come from the picture thread as well as from the test.
// SetUp empties it, so counts cover one test.
std::vector<std::string> gLog;
void keepLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gLogLock);
    gLog.push_back(line);
}
// Counts the lines that contain the text, so callers can tell one report from a repeated one. It
// takes the lock itself and must not be called with it held.
int logLinesWith(const std::string& text) {
    std::lock_guard<std::mutex> lock(gLogLock);
    int n = 0;
    for (const std::string& l : gLog)
        n += l.find(text) != std::string::npos;
    return n;
}

// A command that notes its deletion; id as given.
class Noted : public QUndoCommand {
public:
    // The counter is borrowed and is written by the destructor, so the command has to die before
    // it. The undo test sees to that by clearing the stack before its counter leaves scope.
    Noted(int id, int* deleted) : mId(id), mDeleted(deleted) {}
    ~Noted() override { ++*mDeleted; }
    int id() const override { return mId; }

private:
    int mId;
    int* mDeleted;
};

// A text tools panel as the window reaches it: by name, with the edge slider shown or not.
class FakeTextTools : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The test sets these two flags to choose the answers the window gets; touched and models
    // record what the window sent.
    bool sliderShown = false;
    bool tipShown = false;
    int touched = 0;
    QList<int> models;
    // Q_INVOKABLE puts the method into the meta-object, where a call by name looks it up. A plain
    // member function would not be found, and neither would one with another argument type.
    Q_INVOKABLE bool edgeToolBoxSliderIsShown() const { return sliderShown; }
    Q_INVOKABLE bool getEdgeSliderTipState() const { return tipShown; }
    Q_INVOKABLE void setModuleInfo(int model) { models << model; }
public slots:
    void slotCanvasSceneMouseTouched() { ++touched; }
};

// A folder dialog as the window reaches it: its calls journalled; run, it cancels at once.
class FakeFolderPicker : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    // One list for all calls, since the tests check their order and not only that they happened.
    QStringList calls;
    bool backdropUpWhileRunning = false;
    // Left null unless a test sets it, in which case exec() looks at it; without it
    // backdropUpWhileRunning stays false.
    QWidget* backdrop = nullptr;
public slots:
    // No event loop runs. The cancel signal is emitted from inside exec(), so the window handles
    // the cancel before its own call to exec() returns, and whatever it calls on the picker then
    // is listed after "exec".
    int exec() override {
        calls << "exec";
        backdropUpWhileRunning = backdrop && backdrop->isVisible();
        emit signalCancelClicked();
        return 0;
    }
    void updateTreeView() { calls << "updateTreeView"; }
    void showSoftKeyboard() { calls << "showSoftKeyboard"; }
    // QString::arg() writes a bool as a number, so the journal reads "duplicate 0" or "duplicate
    // 1".
    void setDuplicateButtonEnabled(bool on) { calls << QStringLiteral("duplicate %1").arg(on); }
    void setCreateFolderButtonEnabled(bool on) { calls << QStringLiteral("create %1").arg(on); }
    void setCancelButtonEnabled(bool on) { calls << QStringLiteral("cancel %1").arg(on); }
    void setCurrentFolderName(QString name) { calls << "name " + name; }
signals:
    void signalCancelClicked();
};

// The window with its input filter reachable.
class ProbeWindow : public TitlerWindow {
public:
    using TitlerWindow::eventFilter;
    using TitlerWindow::TitlerWindow;
};

// Building the window is left to each test, because view makers, files and folders have to be in
// place before its constructor runs.
class TitlerWindowTest : public ::testing::Test {
protected:
    // The path manager and j4sys are taken down before they are set up, so they start anew on this
    // test's temporary root. The default data is copied before any window exists to read it.
    void SetUp() override {
        IPathManagerEx::clearUp();
        j4sys_exit();
        j4sys_init();
        fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", root.data() / "defaultuser",
                 fs::copy_options::recursive);
        j4sys_set_log_hook(&keepLog, nullptr);
        {
            // Emptied after the hook is installed, so lines written during the setup above are not
            // counted by a test.
            std::lock_guard<std::mutex> lock(gLogLock);
            gLog.clear();
        }
        qRegisterMetaType<titler_paramter>();
        TitlerWindow::setMakeFactory(false);
        // Makers are shared by the whole process and the tests' makers capture locals by
        // reference. One left from an earlier test would write into a stack frame that is gone.
        TitlerViews::clearMakers();
    }
    // The window goes first, while the managers it used still exist. The log hook stays until
    // then, so lines written while closing are still taken.
    void TearDown() override {
        window.reset();
        // No event loop runs between tests, so objects given to deleteLater() would outlive the
        // managers below unless their events are sent here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        j4sys_set_log_hook(nullptr, nullptr);
        ILogManager::clearUp();
        IArchiveManager::cleanUp();
        IPathManagerEx::clearUp();
        j4sys_exit();
    }
    void build() {
        window = std::make_unique<ProbeWindow>(true);
        window->setRealClose(false);
    }
    // Sends the request by name, as a slot call on the same thread, so it has been handled on
    // return, including a folder dialog that ran and closed within it.
    void show(int type, const QString& path = QString()) {
        titler_paramter p;
        p.type = type;
        p.path = path.toStdWString();
        QMetaObject::invokeMethod(window.get(), "showTitlerWindow", Q_ARG(titler_paramter, p));
        // Some requests leave the window hidden, refused or cancelled. Waiting for an expose would
        // then run into the full 30 s and fail the test.
        if (window->isVisible()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        }
    }
    // Calls a window slot by name and fails when no slot has that name and those argument types.
    // Q_ARG only points at its value, so it must be written in the call itself and not stored for
    // later.
    template <class... Args> void slot(const char* name, Args... args) {
        ASSERT_TRUE(QMetaObject::invokeMethod(window.get(), name, args...)) << name;
    }
    // Position in window coordinates, however deeply the widget is nested.
    QPoint at(QWidget* w) const { return w->mapTo(window.get(), QPoint(0, 0)); }
    fs::path titles() const { return fs::path(PathManagerEx::getInstance()->getTitleResourcesPath()); }

    // Declared before the window so that it is destroyed after it, even when a test ends early.
    testing_support::TempRootGuard root;
    std::unique_ptr<ProbeWindow> window;
};

TEST_F(TitlerWindowTest, LayoutPutsTheBarTheCanvasAndTheViewsStillToComeAtTheirPlaces) {
    build();
    show(2);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(QRect(0, 0, 1920, 1080), window->geometry());
    // The bar ends at the window's right edge: 557 + 1363 = 1920. The list below is 549 wide, so
    // it stays left of the bar.
    EXPECT_EQ(QRect(557, 8, 1363, 75), QRect(at(window->toolsBar()), window->toolsBar()->size()));
    EXPECT_EQ(QRect(609, 105, 1280, 720), QRect(at(window->canvasView()), window->canvasView()->size()));
    EXPECT_EQ(QRectF(0, 0, 1280, 720), window->canvasScene()->sceneRect());
    struct Row {
        QWidget* view;
        const char* name;
        QSize size;
    };
    for (const Row& r : {Row{window->archiveList(), "ArchiveList", QSize(549, 997)},
                         Row{window->folderPicker(), "FolderPicker", QSize(1088, 742)},
                         Row{window->templatePicker(), "TemplatePicker", QSize(1371, 833)}}) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(TitlerViews::isPlaceholder(r.view));
        EXPECT_EQ(QStringLiteral("TitlerViews::") + r.name, r.view->objectName());
        EXPECT_EQ(r.size, r.view->size());
    }
    EXPECT_TRUE(TitlerViews::isPlaceholder(window->textToolsPanel()));
    // The panel starts 43 pixels below the canvas: 105 + 720 + 43 = 868.
    EXPECT_EQ(at(window->textToolsPanel()).y(), 105 + 720 + 43);
    EXPECT_EQ(QSize(70, 38), window->moveButton()->size());
    EXPECT_EQ(QStringLiteral("Move"), window->moveButton()->text());
    EXPECT_FALSE(window->dialogBackdrop()->isVisible());
    // The backdrop has the window's full size even while hidden, so showing it needs no further
    // layout.
    EXPECT_EQ(window->rect(), window->dialogBackdrop()->geometry());
}

TEST_F(TitlerWindowTest, AViewWithAMakerIsBuiltAtItsPlaceWithTheFolderLabel) {
    QLabel* given = nullptr;
    // Starts as true so that the false checked at the end can only have come from the window's
    // call.
    bool load = true;
    TitlerViews::setMaker(TitlerViews::ArchiveList, [&](QLabel* label, bool loadNow, QWidget* parent) {
        given = label;
        load = loadNow;
        auto* w = new QWidget(parent);
        w->setObjectName("list");
        return w;
    });
    build();
    EXPECT_EQ(QStringLiteral("list"), window->archiveList()->objectName());
    EXPECT_FALSE(TitlerViews::isPlaceholder(window->archiveList()));
    ASSERT_NE(nullptr, given);
    // The program defers the list's loading.
    EXPECT_FALSE(load);
}

TEST_F(TitlerWindowTest, UndoStackKeeps25AndDropsAFocusChangeOnACleanStack) {
    build();
    QUndoStack* stack = window->undoStack();
    EXPECT_EQ(25, stack->undoLimit());
    int deleted = 0;
    // The stack is clean and the id is 1, so the command is deleted and not pushed. The caller has
    // given it up either way: pushUndoStack owns it from here.
    slot("pushUndoStack", Q_ARG(QUndoCommand*, new Noted(1, &deleted)));
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(0, stack->count());
    // Id -1 is an ordinary command and goes in. The stack is no longer clean then, so the next
    // command with id 1 is kept as well.
    slot("pushUndoStack", Q_ARG(QUndoCommand*, new Noted(-1, &deleted)));
    slot("pushUndoStack", Q_ARG(QUndoCommand*, new Noted(1, &deleted)));
    EXPECT_EQ(2, stack->count());
    for (int i = 0; i < 30; ++i)
        slot("pushUndoStack", Q_ARG(QUndoCommand*, new Noted(-1, &deleted)));
    // 2 + 30 = 32 commands were pushed; the limit drops the seven oldest.
    EXPECT_EQ(25, stack->count());
    slot("clearUndoStack");
    EXPECT_EQ(0, stack->count());
}

TEST_F(TitlerWindowTest, SystemLanguageChoosesTheCatalogueAndTheFont) {
    // The folder is made before the window, but its catalogues are only put there row by row, so
    // the slot has to look for them at each change.
    const fs::path folder = root.prefix() / "share/orvanta/translations/titler";
    fs::create_directories(folder);
    build();
    struct Row {
        int language;
        bool files;
        const char* move;
        const char* close;
        const char* family;
    };
    // Each row starts from what the row before left, so the switch back to English is checked as
    // well as the switch away. 9 gets the same result as 1. The last row comes from English with
    // the files gone: the texts stay English while the font still changes.
    const Row rows[] = {{2, true, "移动", "关闭", "DFHeiW5-A"},
                        {1, true, "Move", "Close", "KDT"},
                        {2, true, "移动", "关闭", "DFHeiW5-A"},
                        {9, true, "Move", "Close", "KDT"},
                        // No catalogue to load: the texts stay; the font follows the language.
                        {2, false, "Move", "Close", "DFHeiW5-A"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        for (const char* f : {"en.qm", "cn.qm"}) {
            // The files are copied again in each row; removing one that is not there is no error
            // for fs::remove.
            if (r.files)
                fs::copy_file(fs::path(TITLER_QM_DIR) / f, folder / f, fs::copy_options::overwrite_existing);
            else
                fs::remove(folder / f);
        }
        slot("slotSystemLanguageChanged",
             Q_ARG(SystemSetupDef::emSystemLanguageType, SystemSetupDef::emSystemLanguageType(r.language)));
        EXPECT_EQ(QString::fromUtf8(r.move), window->moveButton()->text());
        EXPECT_EQ(QString::fromUtf8(r.close), window->toolsBar()->caption("Close")->text());
        EXPECT_TRUE(window->styleSheet().contains(QString::fromLatin1(r.family)))
            << window->styleSheet().toStdString();
    }
    // The expected value ends in a slash, which is part of what translationFolder() returns.
    EXPECT_EQ(QString::fromStdString((root.prefix() / "share/orvanta/translations/titler/").string()),
              window->translationFolder());
}

TEST_F(TitlerWindowTest, ProductModelOneLimitsTheFontListWhenShown) {
    build();
    QSignalSpy spy(window.get(), &TitlerWindow::modifyFontComboxItem);
    // Only model 1 gives false; 0 and 5 stand for the values on both sides of it.
    for (auto [model, all] : {std::pair{0, true}, std::pair{1, false}, std::pair{5, true}}) {
        slot("slotGetModuleInfo", Q_ARG(int, model));
        show(2);
        ASSERT_FALSE(spy.isEmpty());
        // takeLast() reads the newest signal and removes it from the spy, so that one cannot
        // answer for the next row.
        EXPECT_EQ(all, spy.takeLast().at(0).toBool()) << model;
        // The list is limited when the window is shown, so each row needs a real change from
        // hidden to shown.
        window->hide();
    }
}

TEST_F(TitlerWindowTest, EditPathsOpenOnlyInsideTheTitleFolder) {
    const fs::path folder = titles() / "F";
    fs::create_directories(folder);
    testing_support::TempRootGuard::writeFile(folder / "T.xml", "<manifest/>");
    // The link's own name lies inside the library and its target does not. A check on the text of
    // the path would let it through, so the target has to be looked at.
    fs::create_symlink(root.root() / "etc", titles() / "out");
    // The titler's own data folder is no part of the library that the folder dialog and the list show.
    const fs::path other = fs::path(PathManagerEx::getInstance()->getTitlerPath()) / "F";
    fs::create_directories(other);
    testing_support::TempRootGuard::writeFile(other / "T.xml", "<manifest/>");
    build();
    struct Row {
        const char* name;
        std::string path;
        bool shown;
        bool refused;
    };
    // Two outcomes leave the window hidden. A title missing inside the library is not refused and
    // adds no refusal line, while a path outside does. The library folder itself counts as
    // outside: only what lies below it opens.
    const Row rows[] = {
        {"a folder of the library", folder.string(), true, false},
        {"a title file", (folder / "T.xml").string(), true, false},
        {"a missing title", (folder / "gone.xml").string(), false, false},
        {"outside", (root.root() / "etc").string(), false, true},
        {"dot-dot out", (titles() / ".." / "..").string(), false, true},
        {"a link out", (titles() / "out").string(), false, true},
        {"the library itself", titles().string(), false, true},
        {"a title of another data folder", (other / "T.xml").string(), false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The log grows over the rows, so each row compares with the count at its own start; a
        // refusal must add exactly one line.
        const int before = logLinesWith("the edit path is outside the title folder");
        show(0, QString::fromStdString(r.path));
        EXPECT_EQ(r.shown, window->isVisible());
        EXPECT_EQ(r.refused ? before + 1 : before, logLinesWith("the edit path is outside the title folder"));
        window->hide();
    }
}

TEST_F(TitlerWindowTest, MoveModeLeavesOnAPressOutsideTheListWhichIsSwallowed) {
    build();
    show(2);
    QSignalSpy moves(window.get(), &TitlerWindow::moveButtonClicked);
    QTest::mouseClick(window->moveButton(), Qt::LeftButton);
    EXPECT_TRUE(window->archiveListIsMoveMode());
    EXPECT_EQ(QStringLiteral("Done"), window->moveButton()->text());
    EXPECT_EQ(BUTTON_STATE_SELECTED, window->moveButton()->getButtonState());
    // A press inside the list passes and keeps the mode.
    QTest::mousePress(window->archiveList(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QTest::mouseRelease(window->archiveList(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(window->archiveListIsMoveMode());
    // A press on a tools-bar button leaves the mode and never reaches the button.
    QSignalSpy newText(window->toolsBar(), &ToolsBar::newTextButtonClick);
    // A full click is sent, press and release, and yet newTextButtonClick must not fire. To act on
    // the button the operator has to tap again once the mode is off.
    QTest::mouseClick(window->toolsBar()->button("New Text"), Qt::LeftButton);
    EXPECT_FALSE(window->archiveListIsMoveMode());
    EXPECT_EQ(QStringLiteral("Move"), window->moveButton()->text());
    EXPECT_EQ(0, newText.count());
    // One signal for entering and one for leaving, so the swallowed press neither leaves twice nor
    // enters again.
    ASSERT_EQ(2, moves.count());
    EXPECT_TRUE(moves[0][0].toBool());
    EXPECT_FALSE(moves[1][0].toBool());
}

TEST_F(TitlerWindowTest, HidingTheMessageMaskUnderTheDialogMaskLeavesTouchOff) {
    build();
    show(2);
    // Both masks switch touch off, but hiding one must not switch it on while the other is up.
    // Here the dialog mask is shown first and hidden last, so touch returns only at its own slot
    // call.
    slot("slotShowDialogMaskWidget", Q_ARG(bool, true));
    slot("slotShowMessageMaskWidget", Q_ARG(bool, true));
    EXPECT_FALSE(window->testAttribute(Qt::WA_AcceptTouchEvents));
    slot("slotShowMessageMaskWidget", Q_ARG(bool, false));
    EXPECT_FALSE(window->testAttribute(Qt::WA_AcceptTouchEvents));
    EXPECT_TRUE(window->dialogMask()->isVisible());
    EXPECT_FALSE(window->messageMask()->isVisible());
    EXPECT_EQ(window->rect(), window->dialogMask()->geometry());
    slot("slotShowDialogMaskWidget", Q_ARG(bool, false));
    EXPECT_TRUE(window->testAttribute(Qt::WA_AcceptTouchEvents));
    // The masks dim: black at alpha 166.
    EXPECT_EQ(QColor(0, 0, 0, 166), window->dialogMask()->palette().color(QPalette::Window));
}

TEST_F(TitlerWindowTest, TheWaitForThePictureThreadIsBoundedAndKeepsTheLoopRunning) {
    // Time on this source moves only through advance(), so a wait of 10 s is passed in an instant
    // and to the exact step.
    VXTickSource ticks;
    build();
    PictureThread* pictures = window->canvasScene()->thumbnailRender()->pictureThread();
    // Atomic because the test writes it and the picture thread reads it.
    std::atomic<bool> open{false};
    // Runs on the picture thread and holds the writer there until the test opens it. The look at
    // stopRequested() lets a stop get through; without it the thread would loop for as long as
    // open stays false.
    pictures->setFaultHook([&open, pictures](const std::string&) {
        while (!open.load() && !pictures->stopRequested())
            QThread::msleep(2);
        return false;
    });
    const fs::path folder = titles() / "W";
    fs::create_directories(folder);
    auto queueTitle = [&] {
        Archive title;
        title.setPath((folder / "P.xml").string());
        title.setThumbnailBig("P_1920.png");
        title.setThumbnailMiddle("P_960.png");
        title.setThumbnailSmall("P_240.png");
        title.setThumbnailBlack("P_240S.png");
        window->canvasScene()->thumbnailRender()->makeThumbnail(&title, true);
        // Returns only once the window reports unfinished pictures. Without this wait,
        // whenPicturesWritten() could find the writer still idle and run its callback at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->dataSaveIsFinished(); }));
    };
    const std::string gaveUp = "still being written after 10 s";

    // Held for good: the close goes on after 10 s with a log line.
    queueTitle();
    int ran = 0;
    window->whenPicturesWritten("close", [&ran] { ++ran; });
    // One step short of the limit nothing may have run yet; the single step after it reaches the
    // limit exactly, and both the callback and the log line follow.
    ticks.advance(TitlerWindow::kPictureWaitLimit - TitlerWindow::kPictureWaitStep);
    EXPECT_EQ(0, ran);
    ticks.advance(TitlerWindow::kPictureWaitStep);
    EXPECT_EQ(1, ran);
    EXPECT_EQ(1, logLinesWith(gaveUp));

    // Released: the next look after the writer is idle runs what waited, and nothing is logged.
    open = true;
    // This wait is in real time: the writer is a thread of its own and does not follow the tick
    // source.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->dataSaveIsFinished(); }, 30000));
    // Closed again before the next title is queued, so that one is held as well.
    open = false;
    queueTitle();
    window->whenPicturesWritten("power-off", [&ran] { ++ran; });
    // One look while the writer is still busy: the callback stays pending and ran keeps its 1.
    ticks.advance(TitlerWindow::kPictureWaitStep);
    EXPECT_EQ(1, ran);
    open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->dataSaveIsFinished(); }, 30000));
    // The writer is idle now, but the callback still waits for the next look. It runs as 2, and
    // the count of give-up lines stays at 1 from the first half.
    ticks.advance(TitlerWindow::kPictureWaitStep);
    EXPECT_EQ(2, ran);
    EXPECT_EQ(1, logLinesWith(gaveUp));
    // Idle: at once.
    window->whenPicturesWritten("close", [&ran] { ++ran; });
    // No tick was advanced since the call, so with an idle writer the callback ran inside
    // whenPicturesWritten() itself.
    EXPECT_EQ(3, ran);
}

TEST_F(TitlerWindowTest, ATouchEndWhileTheEdgeSliderIsShownNeverReachesItsTarget) {
    FakeTextTools* tools = nullptr;
    // Runs inside build() and hands the new panel out through the reference, so tools is null
    // until then. The parent widget owns the panel.
    TitlerViews::setMaker(TitlerViews::TextToolsPanel, [&tools](QLabel*, bool, QWidget* parent) {
        tools = new FakeTextTools(parent);
        tools->setFixedHeight(200);
        return tools;
    });
    build();
    show(2);
    ASSERT_NE(nullptr, tools);
    // The window hands the product model to the panel by name when shown.
    EXPECT_EQ(QList<int>{0}, tools->models);
    QWidget* target = window->canvasView()->viewport();
    // Passes one touch to the window's filter without delivering it; the result tells whether the
    // target would be kept from it. The target is set by hand because Qt's own delivery, which
    // would fill it in, is bypassed.
    auto touch = [&](QEvent::Type type, Qt::TouchPointState state) {
        QTouchEvent::TouchPoint p(1);
        p.setState(state);
        p.setScreenPos(QPointF(target->mapToGlobal(QPoint(50, 50))));
        QTouchEvent e(type, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier, state, {p});
        e.setTarget(target);
        return window->eventFilter(target, &e);
    };
    struct Row {
        bool slider;
        bool tip;
        QEvent::Type type;
        Qt::TouchPointState state;
        bool swallowed;
        int touched;
    };
    // touched is a running total over the rows, not a count for each. The fifth row brings it to
    // 1, and the last must leave it there, since the slider's tip is showing. With the slider
    // hidden even an end passes and tells the panel nothing.
    const Row rows[] = {
        {false, false, QEvent::TouchBegin, Qt::TouchPointPressed, false, 0},
        {false, false, QEvent::TouchEnd, Qt::TouchPointReleased, false, 0},
        {true, false, QEvent::TouchBegin, Qt::TouchPointPressed, true, 0},
        {true, false, QEvent::TouchUpdate, Qt::TouchPointMoved, true, 0},
        // The end tells the panel the canvas was touched, unless the slider's tip shows.
        {true, false, QEvent::TouchEnd, Qt::TouchPointReleased, true, 1},
        {true, true, QEvent::TouchEnd, Qt::TouchPointReleased, true, 1},
    };
    for (const Row& r : rows) {
        tools->sliderShown = r.slider;
        tools->tipShown = r.tip;
        // The pointer difference is the row's index, which names the failing row.
        EXPECT_EQ(r.swallowed, touch(r.type, r.state)) << int(&r - rows);
        EXPECT_EQ(r.touched, tools->touched) << int(&r - rows);
    }
}

TEST_F(TitlerWindowTest, CancelAndTheCloseOfMessage115HideTheWindow) {
    build();
    struct Row {
        const char* name;
        // Stored as a function so the action runs only after the row's own show, on a window that
        // is visible.
        std::function<void()> act;
        bool hidden;
    };
    const Row rows[] = {
        {"cancel of the dialog that came with the window",
         [this] { QMetaObject::invokeMethod(window.get(), "slotCancelClicked"); }, true},
        {"message 115 closed",
         [this] {
             // The braces zero the remaining fields, so the message id alone tells this row from
             // the one with 107.
             MessageDefine::tagCloseParam p{};
             p.messageID = 115;
             QMetaObject::invokeMethod(window.get(), "continueCloseTitler",
                                       Q_ARG(MessageDefine::tagCloseParam, p));
         },
         true},
        {"another message closed",
         [this] {
             MessageDefine::tagCloseParam p{};
             p.messageID = 107;
             QMetaObject::invokeMethod(window.get(), "continueCloseTitler",
                                       Q_ARG(MessageDefine::tagCloseParam, p));
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        show(1);
        // Without this check a window that never appeared would pass the rows that expect it
        // hidden.
        ASSERT_TRUE(window->isVisible());
        r.act();
        EXPECT_EQ(r.hidden, window->isHidden());
        EXPECT_EQ(!r.hidden, window->windowIsVisible());
        window->hide();
    }
}

TEST_F(TitlerWindowTest, TheMainPanelsCreateRunsTheFolderDialogWithNewFolderAndDuplicateOff) {
    FakeFolderPicker* picker = nullptr;
    TitlerViews::setMaker(TitlerViews::FolderPicker, [&picker](QLabel*, bool, QWidget* parent) {
        picker = new FakeFolderPicker(parent);
        return picker;
    });
    build();
    ASSERT_NE(nullptr, picker);
    // The dialog runs and is cancelled inside this call, so the journal is complete when it
    // returns.
    show(0);
    // The tree is read first (it sets the buttons for its selection), then both buttons go off.
    const int exec = picker->calls.indexOf("exec");
    ASSERT_GE(exec, 0) << picker->calls.join(", ").toStdString();
    const QStringList before = picker->calls.mid(0, exec);
    // The last tree update before exec() is the one that counts: the two buttons must be switched
    // off after it, as another update would set them again from the selection.
    const int tree = before.lastIndexOf("updateTreeView");
    ASSERT_GE(tree, 0) << picker->calls.join(", ").toStdString();
    // Nothing but these two calls may stand between the tree update and exec().
    EXPECT_EQ((QStringList{"duplicate 0", "create 0"}), before.mid(tree + 1));
}

TEST_F(TitlerWindowTest, TheSubPanelsRequestRunsTheFolderDialogOverTheBackdropAndItsCancelHides) {
    FakeFolderPicker* picker = nullptr;
    TitlerViews::setMaker(TitlerViews::FolderPicker, [&picker](QLabel*, bool, QWidget* parent) {
        picker = new FakeFolderPicker(parent);
        return picker;
    });
    build();
    ASSERT_NE(nullptr, picker);
    // Set before the window is shown, because exec() reads it during that call.
    picker->backdrop = window->dialogBackdrop();
    show(1);
    // The whole journal is compared, order included. The folder name is cleared only after exec()
    // has begun, as part of handling the cancel. Unlike the main panel's request, this one leaves
    // the create button on.
    EXPECT_EQ((QStringList{"duplicate 0", "create 1", "cancel 1", "showSoftKeyboard", "updateTreeView",
                           "exec", "name "}),
              picker->calls);
    EXPECT_TRUE(picker->backdropUpWhileRunning);
    EXPECT_FALSE(window->dialogBackdrop()->isVisible());
    // The dialog came with the window: its cancel hides the window, and nothing else happens.
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(Qt::WindowModal, picker->windowModality());
}

// --- the views built in this tree, plugged in as the program does -------------------------------------

// Qt's warnings: a connection by signature text or a call by name that found nothing on a view.
std::mutex gQtLock;
QStringList gQtWarnings;
// While installed this replaces Qt's own output, so other messages are dropped and not printed. It
// can be called from several threads, hence the lock, and it must not cause a Qt warning itself
// while holding it.
void keepQtWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    std::lock_guard<std::mutex> lock(gQtLock);
    gQtWarnings << text;
}

class PluggedViewsTest : public TitlerWindowTest {
protected:
    // The built views are registered after the base SetUp, which clears the makers. The message
    // handler goes in last, before the test builds its window, so warnings from the window's
    // connections are caught.
    void SetUp() override {
        TitlerWindowTest::SetUp();
        TitlerViews::registerBuiltViews();
        {
            std::lock_guard<std::mutex> lock(gQtLock);
            gQtWarnings.clear();
        }
        mPrevious = qInstallMessageHandler(keepQtWarning);
    }
    // The old handler is put back before the window is torn down, so warnings from its destruction
    // go where Qt's output normally goes.
    void TearDown() override {
        qInstallMessageHandler(mPrevious);
        TitlerWindowTest::TearDown();
    }
    // Picks out the phrases Qt uses when a connection or a call by name finds no match. Other
    // warnings are left aside, since they say nothing about the names. An empty string means there
    // were none.
    static std::string misses() {
        std::lock_guard<std::mutex> lock(gQtLock);
        std::string out;
        for (const QString& w : gQtWarnings)
            if (w.contains("No such signal") || w.contains("No such slot") || w.contains("No such method"))
                out += w.toStdString() + "\n";
        return out;
    }
    // A folder of titles "Tk.xml" with their small pictures, listed in that order.
    fs::path makeFolder(const std::string& name, int n) {
        const fs::path dir = titles() / name;
        fs::create_directories(dir);
        // The titles are saved through the real controller, so the list reads files in the form
        // the program writes.
        ArchiveController controller;
        QList<ArchiveOrder*> order;
        for (int k = 0; k < n; ++k) {
            const std::string stem = "T" + std::to_string(k);
            Archive a;
            a.setPath((dir / (stem + ".xml")).string());
            a.setName(stem);
            auto* text = new TText;
            text->setTextObjectID(1);
            text->setText("Title " + std::to_string(k));
            auto* run = new TextStyle;
            run->setText("Title " + std::to_string(k));
            text->setTextItems({run});
            a.setText({text});
            // The title names four pictures, but only the small one is written below.
            a.setThumbnailSmall(stem + "_240.png");
            a.setThumbnailBig(stem + "_1920.png");
            a.setThumbnailMiddle(stem + "_960.png");
            a.setThumbnailBlack(stem + "_240S.png");
            EXPECT_TRUE(controller.saveNewArchive(QString::fromStdString(dir.string()), &a));
            QImage small(240, 135, QImage::Format_ARGB32);
            // The red part differs per title: 0, 20 and 40 for three of them. It would pass 255
            // from the fourteenth title on, so n must stay at 13 or below.
            small.fill(QColor(20 * k, 100, 200));
            small.save(QString::fromStdString((dir / (stem + "_240.png")).string()));
            auto* e = new ArchiveOrder;
            e->setArchiveIndex(k);
            // The order holds the bare file name, while the archive itself was given its full
            // path.
            e->setArchivePath(stem + ".xml");
            order.append(e);
        }
        EXPECT_TRUE(controller.saveArchiveListOrder(QString::fromStdString(dir.string()), order));
        // The entries still belong to this function after saving, so they are deleted here.
        qDeleteAll(order);
        return dir;
    }
    // Asks a view a yes-or-no question by name. The connection is direct because a queued call
    // cannot bring back a return value. If the call fails, the test is marked failed and the
    // answer is false.
    bool asks(QWidget* view, const char* method) const {
        bool out = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(view, method, Qt::DirectConnection, Q_RETURN_ARG(bool, out)))
            << method;
        return out;
    }
    int rows() const { return static_cast<ArchiveList*>(window->archiveList())->count(); }

private:
    QtMessageHandler mPrevious = nullptr;
};

// Every method the window reaches on a plugged view by name, as the window calls it: a name or an
// argument type that differs is skipped there without a word, so each is looked up here.
TEST_F(PluggedViewsTest, EveryNameTheWindowCallsIsOnTheViewWithItsArgumentTypes) {
    build();
    struct Row {
        QWidget* view;
        const char* className;
        std::vector<const char*> methods;
    };
    // Each entry is a full signature, since the lookup compares argument types as text.
    // normalizedSignature() brings spacing and similar details into the form the meta-object
    // keeps.
    const Row rows[] = {
        {window->archiveList(),
         "ArchiveList",
         {"cleanArchiveList()", "clearCopyArchive()", "clearOperationItemState(ArchiveItem*)",
          "createArchiveFromTemplate(Archive*)", "getCurrentOperationArchive()", "getCurrentPath()",
          "getMoveState()", "hasItems()", "itemReleasedEvent(VXBaseItemWidget*,QPoint,VXScrollViewerWidget*)",
          "refreshArchiveList(QString)", "refreshArchiveListInFile(QString,QString)",
          "setMainScene(CanvasScene*)", "setSystemLanFont(QString)", "stopTapAndHoldTimer()",
          "synchronizationFolderFile()", "translateText()"}},
        {window->textToolsPanel(),
         "TextToolsPanel",
         {"displayInputLanguage(SystemSetupDef::emInputLanguageType)", "setModuleInfo(int)",
          "translateText()", "initTextToolsPanel()", "setSignalValue(bool)", "hideEdgeSlider()",
          "hideFontFamilyComboxList()", "hideFontSizeComboxList()", "edgeToolBoxSliderIsShown()",
          "getEdgeSliderTipState()", "slotCanvasSceneMouseTouched()", "isColorPaletteShow()",
          "showMessageMaskWidget(bool)", "showDialogMaskWidget(bool)"}},
        {window->folderPicker(),
         "FolderPicker",
         {"exec()", "updateTreeView()", "showSoftKeyboard()", "setDuplicateButtonEnabled(bool)",
          "setCreateFolderButtonEnabled(bool)", "setCancelButtonEnabled(bool)",
          "setCurrentFolderName(QString)", "translateText()", "setSystemLanFont(QFont)",
          "showOpacityWidget(bool)", "setKeepFolderDialog()", "showMessageMaskWidget(bool)",
          "showDialogMaskWidget(bool)"}},
        {window->templatePicker(),
         "TemplatePicker",
         {"exec()", "setModuleInfo(int)", "reloadTemplates(SystemSetupDef::emSystemLanguageType)",
          "setSystemLanFont(QFont)", "translateText()", "showUserTemplateTab()", "setSelectedItem(bool)",
          "isSelectedItem()", "showMessageMaskWidget(bool)", "showDialogMaskWidget(bool)"}},
    };
    for (const Row& r : rows) {
        // Checked first and fatally, so a view that was not plugged in gives one clear message and
        // not one for each of its methods.
        ASSERT_FALSE(TitlerViews::isPlaceholder(r.view)) << r.className;
        EXPECT_STREQ(r.className, r.view->metaObject()->className());
        for (const char* m : r.methods)
            EXPECT_GE(r.view->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(m).constData()), 0)
                << r.className << "::" << m;
    }
    // The window's connections by signature text all found their ends.
    EXPECT_EQ("", misses());
    // The list was given the canvas scene and has nothing loaded (the program defers it).
    EXPECT_FALSE(asks(window->archiveList(), "hasItems"));
}

// An edit request for a folder fills the list from the library; Close writes its state back, empties
// it and hides the window; on the way the window's calls by name all reach the list and the panel.
TEST_F(PluggedViewsTest, AFolderRequestFillsTheListAndCloseEmptiesIt) {
    // The library folder is filled before the window exists, so the request finds complete titles.
    const fs::path folder = makeFolder("F", 3);
    build();
    auto* list = static_cast<ArchiveList*>(window->archiveList());
    show(0, QString::fromStdString(folder.string()));
    ASSERT_TRUE(window->isVisible());
    // The list may still be filling when the request returns, so the rows are waited for with the
    // event loop running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == 3; }, 20000)) << rows();
    EXPECT_TRUE(asks(list, "hasItems"));
    EXPECT_EQ(QString::fromStdString(folder.string()), list->getCurrentPath());
    // The window's moves through the list and the panel by name: the language, the product model, the
    // input language, move mode, the masks, the Folder button (no folder dialog plugged in).
    slot("slotSystemLanguageChanged",
         Q_ARG(SystemSetupDef::emSystemLanguageType, SystemSetupDef::emSystemLanguageType(2)));
    slot("slotGetModuleInfo", Q_ARG(int, 0));
    slot("slotInputLanguageChanged",
         Q_ARG(SystemSetupDef::emInputLanguageType, SystemSetupDef::emInputLanguageType(8)));
    QTest::mouseClick(window->moveButton(), Qt::LeftButton);
    EXPECT_TRUE(window->archiveListIsMoveMode());
    // This press only ends move mode. It is swallowed and creates no title, which is why the list
    // still has three rows further down.
    QTest::mouseClick(window->toolsBar()->button("New Text"), Qt::LeftButton);
    EXPECT_FALSE(window->archiveListIsMoveMode());
    slot("slotShowMessageMaskWidget", Q_ARG(bool, true));
    slot("slotShowMessageMaskWidget", Q_ARG(bool, false));
    slot("slotHideEdgeSlider");
    slot("slotHideFontSizeComboxList");
    slot("slotHideFontFamilyComboxList");
    // The Folder button's dialog may be cancelled while the list holds titles; it is cancelled here.
    auto* picker = static_cast<FolderPicker*>(window->folderPicker());
    bool cancelEnabled = false;
    // openFolderDialog does not return while the dialog is up, so Cancel has to be clicked from
    // inside the dialog's own event loop, and this timer is what gets there.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The timer can fire before the dialog is on screen; it then simply tries again 20 ms
        // later.
        if (!picker->isVisible())
            return;
        // Stopped before the click, so no further tick can press Cancel a second time.
        poll.stop();
        // Noted while the dialog is open and checked after it has closed, when the test has
        // control again.
        cancelEnabled = picker->cancelButton()->isEnabled();
        QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    });
    poll.start(20);
    // (A main panel request greys the Folder button out: its slot is called.)
    slot("openFolderDialog");
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(window->isVisible());
    // Cancelling the dialog leaves both the window and the loaded titles as they were.
    EXPECT_EQ(3, rows());
    // The panel took the input language by name: Korean gives its family.
    auto* tools = static_cast<TextToolsPanel*>(window->textToolsPanel());
    EXPECT_EQ(QStringLiteral("YDGothic 100 Pro"), tools->inputLanguageFont());

    QTest::mouseClick(window->toolsBar()->button("Close"), Qt::LeftButton);
    // Close may finish after the click has returned, so the hidden window is waited for. The list
    // is looked at only then, once it has been emptied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isHidden(); }, 20000));
    EXPECT_EQ(0, rows());
    EXPECT_FALSE(asks(list, "hasItems"));
    EXPECT_TRUE(list->getCurrentPath().isEmpty());
    // Checked last, so it covers the connections made while building as well as the calls by name
    // made on the way through the test.
    EXPECT_EQ("", misses());
}

} // namespace

#include "window_test.moc"
