// The titler's tools bar on the private X server: its row of buttons, their looks as the undo stack
// and the scene's selection change, the operation-log lines, the safe area, and the canvas menu it
// paints and drives itself (items, presses, releases, repaints, touches outside).
#include <titlerapp/ToolsBar.h>

#include <vxtoolkit/VXButtons.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QUndoStack>
#include <QWindow>
#include <QtTest/QTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
// The call in this initializer is what counts: it registers the X server and Qt application before
// main runs, and the pointer is never read. GoogleTest takes ownership, brings the environment up
// before the first test and down after the last. window_test.cpp leans on this same registration,
// so it must stay even if the cases here move elsewhere.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// These strings serve three purposes: they are the keys for button() and caption(), the expected
// caption texts before any translation, and the left-to-right order of the bar. The first test
// pairs them by index with its table of positions, so a change of order has to be made in both.
const char* const kNames[] = {"Folder", "New Text", "Delete", "Undo", "Redo", "Safe Area", "Canvas", "Close"};
// How long the X server and the program may take to map and expose a window on a loaded machine.
constexpr int kMapMs = 30000;

// A step that journals its undo and redo.
class Step : public QUndoCommand {
public:
    // The journal is borrowed. QUndoStack::push() calls redo() itself, so a pushed step writes
    // "redo" at once, before anyone has tapped anything. Deleting a step does not touch the
    // journal, which matters because the test's vector is gone by the time TearDown deletes the
    // stack.
    explicit Step(std::vector<std::string>* journal) : mJournal(journal) {}
    void undo() override { mJournal->push_back("undo"); }
    void redo() override { mJournal->push_back("redo"); }

private:
    std::vector<std::string>* mJournal;
};

// Counts the paint events a widget gets (an application filter installed after the bar's, so it
// sees them first).
class PaintCounter : public QObject {
public:
    QObject* target = nullptr;
    int paints = 0;
    // Returning false lets the event go on to the widget, so counting does not change what is
    // painted. While target is null no object matches and nothing is counted.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == target && e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class ToolsBarTest : public ::testing::Test {
protected:
    // The temporary root is a member, so it is already in place when j4sys_init() runs. The exit
    // before the init drops whatever an earlier test left open.
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"VX2Titler");
        // The spy on canvasButtonClicked keeps its QAction* argument in a QVariant, which needs
        // the pointer type registered.
        qRegisterMetaType<QAction*>();
        stack = std::make_unique<QUndoStack>();
        host = std::make_unique<QWidget>();
        host->setGeometry(0, 0, 1363, 75);
        // The host owns the bar and both actions. Actions created by a QUndoStack follow its
        // canUndo and canRedo, so with an empty stack both start disabled.
        bar = new ToolsBar(stack->createUndoAction(host.get(), QString()),
                           stack->createRedoAction(host.get(), QString()), host.get());
        bar->setGeometry(0, 0, 1363, 75);
        host->show();
        // A failed ASSERT here skips the test body but not TearDown, which is why bar is set
        // before the wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), kMapMs))
            << "waited " << kMapMs << " ms for the bar's window to be exposed";
    }
    // The order matters. The popup is closed while the bar still exists, the host then deletes the
    // bar and the undo actions before the stack they were made from, and logging ends only after
    // the widgets that write to it. After host.reset() the bar pointer dangles.
    void TearDown() override {
        bar->hideCanvasMenu();
        host.reset();
        stack.reset();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    // Reads the whole operation log afresh on each call, so tests compare counts before and after
    // a tap. A file that does not exist yet gives an empty list, not an error.
    std::vector<std::string> operations() const {
        std::ifstream in(root.sys("/var/log/j4_ope.log"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Judges the caption by its style sheet text and not by pixels, so the colour must be spelled
    // exactly like this, blanks included.
    static bool bright(QLabel* caption) { return caption->styleSheet().contains("rgb(220, 220, 220)"); }
    // The menu once its window is exposed: a popup is visible as soon as it is asked to show, but the
    // X server maps it later, and the expose brings its first paint (and the pointer's enter or leave);
    // a case that counts the menu's paints or reads its cursor before then has them land in its middle.
    void openMenu() {
        QTest::mouseClick(bar->button("Canvas"), Qt::LeftButton);
        QMenu* menu = bar->canvasMenu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, kMapMs))
            << "waited " << kMapMs
            << " ms for the canvas menu to show after the Canvas tap; it stayed hidden";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kMapMs))
            << "waited " << kMapMs << " ms for the canvas menu's window to be exposed; visible "
            << menu->isVisible() << ", window handle " << (menu->windowHandle() ? "made" : "none")
            << ", exposed " << (menu->windowHandle() && menu->windowHandle()->isExposed());
    }
    // Hands the event straight to the widget, past the X server and any mouse grab, so a release
    // far from the press still reaches the same menu. sendEvent() returns after the handlers have
    // run, and results can be checked on the next line. A move carries no button, as with a
    // hovering pointer.
    static void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, at, to->mapToGlobal(at), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }

    testing_support::TempRootGuard root;
    std::unique_ptr<QUndoStack> stack;
    std::unique_ptr<QWidget> host;
    ToolsBar* bar = nullptr;
};

TEST_F(ToolsBarTest, EightButtonsInOneRowWithTheirCaptionsAndStartLooks) {
    struct Row {
        int x;
        bool enabled;
        bool bright;
    };
    // The steps between buttons are 167 or 166 pixels, so the positions are listed and not
    // computed. The last button ends at 1215 + 120 = 1335 of the 1363 pixels. The three dark rows
    // are Delete, Undo and Redo: nothing is selected and the stack is empty.
    const Row rows[] = {{48, true, true},    {215, true, true}, {382, false, false}, {549, false, false},
                        {715, false, false}, {882, true, true}, {1048, true, true},  {1215, true, true}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(kNames[i]);
        VXPushbutton* b = bar->button(kNames[i]);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(QRect(rows[i].x, 5, 120, 67), b->geometry());
        EXPECT_EQ(rows[i].enabled, b->isEnabled());
        // Even the disabled buttons report the rest state at the start, so isEnabled() and
        // getButtonState() are two separate facts here.
        EXPECT_EQ(BUTTON_STATE_REST, b->getButtonState());
        EXPECT_EQ(Qt::NoFocus, b->focusPolicy());
        QLabel* caption = bar->caption(kNames[i]);
        ASSERT_NE(nullptr, caption);
        EXPECT_EQ(QSize(120, 67), caption->size());
        EXPECT_EQ(rows[i].bright, bright(caption));
        // The caption is as large as its button; if it took mouse events, taps would end on the
        // label.
        EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(QString::fromLatin1(kNames[i]), caption->text());
    }
    EXPECT_EQ(75, bar->sizeHint().height());
    // Every skin image the buttons name is in the program's resources.
    for (const QString& name : bar->button("Folder")->imageNames().mid(1)) {
        // The first entry of imageNames() is skipped by mid(1), and an empty entry names no image.
        // The others must load, since QPixmap gives a null pixmap for a missing resource without
        // failing.
        if (!name.isEmpty()) {
            EXPECT_FALSE(QPixmap(":/./" + name).isNull()) << name.toStdString();
        }
    }
}

TEST_F(ToolsBarTest, UndoTapLogsSignalsBeforeTheUndoAndGreysOutWhenNothingIsLeft) {
    std::vector<std::string> journal;
    QObject::connect(bar, &ToolsBar::undoButtonClicked,
                     [&journal] { journal.push_back("undoButtonClicked"); });
    // The stack takes ownership of the step and runs its redo() here, which accounts for the first
    // journal entry and enables Undo.
    stack->push(new Step(&journal));
    VXPushbutton* undo = bar->button("Undo");
    ASSERT_TRUE(undo->isEnabled());
    EXPECT_TRUE(bright(bar->caption("Undo")));
    QTest::mouseClick(undo, Qt::LeftButton);
    // The signal comes before the undo, so a listener still sees the stack as it was when the
    // button was tapped.
    EXPECT_EQ((std::vector<std::string>{"redo", "undoButtonClicked", "undo"}), journal);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(bright(bar->caption("Undo")));
    EXPECT_TRUE(bar->button("Redo")->isEnabled());
    // The tap's line (the filter's unlock, as the button greys out, may follow it).
    int taps = 0;
    for (const std::string& line : operations())
        taps += line.find("[Tool Area] 200: Tap Undo Button") != std::string::npos;
    EXPECT_EQ(1, taps);
}

TEST_F(ToolsBarTest, TapsWriteOneLineEachAndSignalTheWindow) {
    struct Row {
        const char* button;
        const char* line;
        const char* signal;
    };
    // Delete starts disabled and a click on a disabled button does nothing, so the bar is first
    // told that something is selected.
    QMetaObject::invokeMethod(bar, "changeBtnStatus", Q_ARG(bool, true));
    // The signals are kept as SIGNAL() text so that one table can hold them. A misspelled one
    // would compile and show up only as a spy that counts nothing.
    const Row rows[] = {{"Folder", "Tap Folder Button", SIGNAL(folderButtonClick())},
                        {"New Text", "Tap New Text Button", SIGNAL(newTextButtonClick())},
                        {"Delete", "Tap Delete Button", SIGNAL(deleteButtonClick())},
                        {"Close", "Tap Close Button", SIGNAL(closeButtonClick())},
                        {"Safe Area", "Tap Safe Area Button", SIGNAL(SafeAreaButtonClicked())}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        QSignalSpy spy(bar, r.signal);
        const size_t before = operations().size();
        QTest::mouseClick(bar->button(r.button), Qt::LeftButton);
        EXPECT_EQ(1, spy.count());
        const std::vector<std::string> lines = operations();
        // Exactly one new line per tap: both a missing line and a doubled one fail. The ASSERT
        // also guards lines.back() below.
        ASSERT_EQ(before + 1, lines.size());
        EXPECT_NE(std::string::npos, lines.back().find(std::string("[Tool Area] 200: ") + r.line))
            << lines.back();
    }
    // The folder stays selected until the window puts it back after its dialog.
    EXPECT_EQ(BUTTON_STATE_SELECTED, bar->button("Folder")->getButtonState());
    bar->setFolderButtonRest();
    EXPECT_EQ(BUTTON_STATE_REST, bar->button("Folder")->getButtonState());
}

TEST_F(ToolsBarTest, SafeAreaTogglesAndResetTellsTheSceneItIsOff) {
    QSignalSpy draw(bar, &ToolsBar::SafeAreaButtonClickedForDrawRect);
    VXPushbutton* safe = bar->button("Safe Area");
    QTest::mouseClick(safe, Qt::LeftButton);
    EXPECT_TRUE(bar->safeAreaOn());
    EXPECT_TRUE(safe->isSelected());
    EXPECT_EQ(BUTTON_STATE_SELECTED, safe->getButtonState());
    // Press and release are sent apart to see the state between them: the button is still on while
    // held, and the switch to off comes with the release.
    QTest::mousePress(safe, Qt::LeftButton);
    EXPECT_EQ(BUTTON_STATE_SELECTED_PRESSED, safe->getButtonState());
    QTest::mouseRelease(safe, Qt::LeftButton);
    EXPECT_FALSE(bar->safeAreaOn());
    QTest::mouseClick(safe, Qt::LeftButton);
    bar->resetToDefaultState();
    EXPECT_FALSE(bar->safeAreaOn());
    EXPECT_FALSE(safe->isSelected());
    // The four values are click on, release off, click on, reset off. The reset has to signal too,
    // or the scene would keep its rectangle while the button shows off.
    ASSERT_EQ(4, draw.count());
    EXPECT_EQ(
        (QList<bool>{true, false, true, false}),
        (QList<bool>{draw[0][0].toBool(), draw[1][0].toBool(), draw[2][0].toBool(), draw[3][0].toBool()}));
    for (const char* name : {"Delete", "Undo", "Redo"}) {
        EXPECT_FALSE(bar->button(name)->isEnabled()) << name;
        EXPECT_FALSE(bright(bar->caption(name))) << name;
    }
}

TEST_F(ToolsBarTest, NewTextAndDeleteFollowTheScene) {
    VXPushbutton* text = bar->button("New Text");
    // The pressed state is a marker: if the slot reset a button that is already enabled, it would
    // fall back to rest and the check below would fail.
    text->changeButtonState(BUTTON_STATE_PRESSED);
    QMetaObject::invokeMethod(bar, "slotDisableNewTextButton", Q_ARG(bool, false));
    // An enabled New Text button is left as it is.
    EXPECT_EQ(BUTTON_STATE_PRESSED, text->getButtonState());
    QMetaObject::invokeMethod(bar, "slotDisableNewTextButton", Q_ARG(bool, true));
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(BUTTON_STATE_DISABLED, text->getButtonState());
    EXPECT_FALSE(bright(bar->caption("New Text")));
    QMetaObject::invokeMethod(bar, "slotDisableNewTextButton", Q_ARG(bool, false));
    EXPECT_TRUE(text->isEnabled());
    EXPECT_EQ(BUTTON_STATE_REST, text->getButtonState());
    QMetaObject::invokeMethod(bar, "changeBtnStatus", Q_ARG(bool, true));
    EXPECT_TRUE(bar->button("Delete")->isEnabled());
    EXPECT_TRUE(bright(bar->caption("Delete")));
    QMetaObject::invokeMethod(bar, "changeBtnStatus", Q_ARG(bool, false));
    EXPECT_FALSE(bar->button("Delete")->isEnabled());
}

TEST_F(ToolsBarTest, MenuItemsLieEvery64PixelsAndOnlyEnabledOnesCount) {
    struct Row {
        QPoint at;
        int item;
    };
    // The rows agree with items 60 pixels high whose tops are 11 + 64 * i. Item 2 starts at 11 +
    // 128 = 139 and ends at 198, so 199 is outside. The gap between items 0 and 1 holds y = 72,
    // and x = 8 lies just left of the items. A miss is -1.
    const Row rows[] = {{{100, 11}, 0}, {{100, 70}, 0}, {{100, 72}, -1}, {{100, 75}, 1},   {{199, 134}, 1},
                        {{9, 139}, 2},  {{8, 139}, -1}, {{100, 198}, 2}, {{100, 199}, -1}, {{100, 5}, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(r.item, bar->cursorItem(r.at)) << r.at.x() << "," << r.at.y();
    bar->canvasMenu()->actions()[1]->setEnabled(false);
    // The point lies inside item 1 (75 to 134), so only the disabling can turn the answer into -1.
    EXPECT_EQ(-1, bar->cursorItem({100, 100}));
}

TEST_F(ToolsBarTest, MenuChoosesByPressAndReleaseAndClosesOnItsFrame) {
    QSignalSpy chosen(bar, &ToolsBar::canvasButtonClicked);
    QSignalSpy shown(bar, &ToolsBar::signalShowCanvasMenu);
    openMenu();
    QMenu* menu = bar->canvasMenu();
    EXPECT_EQ(QSize(200, 210), menu->size());
    EXPECT_EQ(BUTTON_STATE_SELECTED, bar->button("Canvas")->getButtonState());
    // A press on an item and a release anywhere choose it.
    send(menu, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    // y = 200 is below the last item, which ends at 198. The press alone decides the choice, so
    // item 1 is still chosen.
    send(menu, QEvent::MouseButtonRelease, {150, 200}, Qt::LeftButton);
    ASSERT_EQ(1, chosen.count());
    EXPECT_EQ(1, chosen[0][0].value<QAction*>()->data().toInt());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(BUTTON_STATE_REST, bar->button("Canvas")->getButtonState());
    // A left press on the frame closes it without a choice; so does a right press.
    for (auto [at, button] :
         {std::pair{QPoint(100, 4), Qt::LeftButton}, std::pair{QPoint(100, 40), Qt::RightButton}}) {
        // Each round needs the menu open again. The first point, y = 4, is above the first item's
        // top at 11; the second, y = 40, is well inside item 0, so there it is the right button
        // that prevents a choice.
        openMenu();
        send(menu, QEvent::MouseButtonPress, at, button);
        send(menu, QEvent::MouseButtonRelease, at, button);
        EXPECT_FALSE(menu->isVisible());
    }
    EXPECT_EQ(1, chosen.count());
    // Three openings with one close each give six signals, shown at even indices and hidden at odd
    // ones.
    ASSERT_EQ(6, shown.count());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i % 2 == 0, shown[i][0].toBool());
}

TEST_F(ToolsBarTest, MovesRepaintOncePerItemChange) {
    openMenu();
    QMenu* menu = bar->canvasMenu();
    PaintCounter counter;
    counter.target = menu;
    qApp->installEventFilter(&counter);
    // Paints still pending from the opening are delivered now and then dropped from the count, so
    // they cannot be taken for a repaint caused by the first move.
    QApplication::processEvents();
    counter.paints = 0;
    struct Row {
        QPoint at;
        int cursor;
        bool repaint;
    };
    // y = 20, 30 and 40 are all in item 0, so only the first of them repaints. 90 enters item 1
    // and repaints, 100 stays there, and 72 is in the gap, which clears the cursor and repaints
    // once more.
    const Row rows[] = {{{50, 20}, 0, true}, {{60, 30}, 0, false},  {{70, 40}, 0, false},
                        {{70, 90}, 1, true}, {{70, 100}, 1, false}, {{70, 72}, -1, true}};
    for (const Row& r : rows) {
        counter.paints = 0;
        send(menu, QEvent::MouseMove, r.at, Qt::NoButton);
        // A widget's update() only queues a paint, so the queue must run before the count is read.
        QApplication::processEvents();
        EXPECT_EQ(r.cursor, bar->menuCursor()) << r.at.y();
        EXPECT_EQ(r.repaint, counter.paints > 0) << r.at.y();
    }
    qApp->removeEventFilter(&counter);
}

TEST_F(ToolsBarTest, TouchElsewhereClosesTheMenuAndIsSwallowedToItsEnd) {
    openMenu();
    QWidget* other = bar->button("Close");
    QList<QTouchEvent::TouchPoint> points;
    QTouchEvent::TouchPoint p(1);
    p.setScreenPos(other->mapToGlobal(QPoint(10, 10)));
    p.setState(Qt::TouchPointPressed);
    points << p;
    QTouchEvent begin(QEvent::TouchBegin, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier,
                      Qt::TouchPointPressed, points);
    // The filter is called directly; its true result means the event is kept from the Close
    // button, which lies outside the menu.
    EXPECT_TRUE(bar->eventFilter(other, &begin));
    EXPECT_FALSE(bar->canvasMenu()->isVisible());
    QTouchEvent update(QEvent::TouchUpdate, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier,
                       Qt::TouchPointMoved, points);
    // The menu is already hidden here, so the bar must remember the touch it swallowed. Otherwise
    // the button would get an update and an end without their begin.
    EXPECT_TRUE(bar->eventFilter(other, &update));
    QTouchEvent end(QEvent::TouchEnd, xvfb::QtEnvironment::touchDevice(), Qt::NoModifier,
                    Qt::TouchPointReleased, points);
    EXPECT_TRUE(bar->eventFilter(other, &end));
    // Once ended, touches pass again.
    EXPECT_FALSE(bar->eventFilter(other, &begin));
}

} // namespace
