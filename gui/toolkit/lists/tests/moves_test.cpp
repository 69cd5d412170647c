// Moving rows by their handles: the 50 ms delay, the floating copy above the main window, the gap,
// the drop at the end of the list, auto-scrolling beyond the edges, switching moving mode off during
// a move, rows without a copy and a list without a main window.
#include "ListsTestSupport.h"

#include <QGraphicsDropShadowEffect>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using vxlisttest::Row;
using vxlisttest::SignalLog;

namespace {

// Fixture for row moves: an 800 by 1000 window holds a 400 by 200 list at (100, 300) with its
// handles on the left. Touches go to the window, and time passes only through the tick source, so
// a test picks the exact millisecond at which a press becomes a move.
class ListMoves : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        ticks = std::make_unique<VXTickSource>();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 800, 1000);
        // The window owns the list as its child, so the raw pointer is valid only until TearDown
        // resets the window.
        list = new VXScrollViewerWidget(window.get());
        list->move(100, 300);
        list->setSize(400, 200);
        list->setHEffectiveArea(0, 400);
        list->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagLeft);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        VXScrollViewerWidget::s_mainWnd = window.get();
    }
    void TearDown() override {
        // The static pointer outlives the test, so it is cleared before its window is deleted. The
        // tick source goes last, after the list.
        VXScrollViewerWidget::s_mainWnd = nullptr;
        window.reset();
        ticks.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // Each row's number is its starting index, which lets order() tell later where every row went.
    // Moving mode is switched on once all the rows are in.
    void addRows(int n, int height, bool clones) {
        for (int i = 0; i < n; ++i)
            list->addWidgetItem(new Row(height, i, clones));
        list->slotItemsCanDrag(true);
    }
    QList<int> order() {
        QList<int> o;
        // The cast holds because these tests put nothing but Row objects into the list.
        for (int i = 0; i < list->count(); ++i)
            o << static_cast<Row*>(list->getWidgetItem(i))->number;
        return o;
    }
    // Tests speak in list coordinates while touches are sent in window coordinates: list (50, 30)
    // becomes window (150, 330).
    QPoint inWindow(const QPoint& p) const { return list->mapTo(window.get(), p); }
    // The temporary sequence sends its event when it is destroyed at the end of the statement.
    // press, move and release all use touch id 0, so separate calls form one touch.
    void press(const QPoint& p) {
        QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
            .press(0, inWindow(p), window.get());
    }
    void move(const QPoint& p) {
        QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
            .move(0, inWindow(p), window.get());
    }
    void release(const QPoint& p) {
        QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
            .release(0, inWindow(p), window.get());
    }
    std::unique_ptr<VXTickSource> ticks;
    std::unique_ptr<QWidget> window;
    VXScrollViewerWidget* list = nullptr;
};

// Rows of 60 start at x 38; the left handle's area spans item x 0..35, y 9..50: list (50, 30) on row 0.
TEST_F(ListMoves, ReleaseWithinTheDelayMovesNothing) {
    addRows(3, 60, true);
    SignalLog log(list);
    press({50, 30});
    ticks->advance(49);
    release({50, 30});
    // Runs well past the 50 ms mark, to show that the release cancelled the pending move and did
    // not merely come before it.
    ticks->advance(100);
    EXPECT_EQ(log.take(), QStringList({"released 0 12,30", "clicked 0 12,30"}));
    EXPECT_EQ(order(), QList<int>({0, 1, 2}));
    EXPECT_EQ(list->getMoveItem(), nullptr);
}

TEST_F(ListMoves, FirstBelowLastLandsAtTheEnd) {
    struct Case {
        const char* what;
        bool clones;
        bool mainWindow;
    } cases[] = {
        {"floating copy", true, true}, {"row without a copy", false, true}, {"no main window", true, false}};
    for (const Case& c : cases) {
        list->removeAll();
        // Deletes the rows still parented to the board, after removeAll has taken them out of the
        // list. In the first case there are none.
        qDeleteAll(list->getLayoutBoard()->findChildren<Row*>());
        list->slotItemsCanDrag(false);
        VXScrollViewerWidget::s_mainWnd = c.mainWindow ? window.get() : nullptr;
        addRows(3, 60, c.clones);
        VXBaseItemWidget* first = list->getWidgetItem(0);
        SignalLog log(list);
        press({50, 30});
        ticks->advance(50);
        ASSERT_TRUE(list->isGrabbingItem()) << c.what;
        VXBaseItemWidget* floating = list->getMoveItem();
        ASSERT_NE(floating, nullptr);
        // A separate copy floats only when the row can make one and a main window exists;
        // otherwise the row itself is lifted.
        EXPECT_EQ(floating != first, c.clones && c.mainWindow) << c.what;
        EXPECT_EQ(floating->parentWidget(), c.mainWindow ? window.get() : static_cast<QWidget*>(list))
            << c.what;
        EXPECT_TRUE(floating->isPopup());
        EXPECT_TRUE(floating->shadow()->isEnabled());
        // It shows up where the row was, 20 down and 20 away from the handle side.
        EXPECT_EQ(floating->mapToGlobal(QPoint(0, 0)), list->mapToGlobal(QPoint(38 - 20, 20))) << c.what;
        // The gap keeps the lifted row's size: 400 wide less the 38 where rows start gives 362, by
        // 60 high.
        EXPECT_EQ(list->getDropPlaceholder()->size(), QSize(362, 60));
        move({50, 100});
        // The floating top stays 10 above the finger (20 for a press at 30), so a finger at 180
        // puts it at 170, below the last row's top at 128.
        move({50, 180});
        release({50, 180});
        EXPECT_EQ(log.take(), QStringList({"drag 0 0", "drop"})) << c.what;
        EXPECT_EQ(order(), QList<int>({1, 2, 0})) << c.what;
        EXPECT_TRUE(first->isVisible()) << c.what;
        EXPECT_FALSE(first->isPopup());
        EXPECT_EQ(first->parentWidget(), list->getLayoutBoard());
        // Third place: two rows of 60, each followed by a 4-pixel gap, make 2 * 64 = 128.
        EXPECT_EQ(first->y(), 128) << c.what;
        EXPECT_EQ(list->getMoveItem(), nullptr);
        if (c.clones && c.mainWindow) {
            EXPECT_FALSE(floating->isVisible()); // kept hidden until the next move
        }
    }
    EXPECT_TRUE(newTexts().contains("No main window: the row is moved in place"));
}

// The scroll step depends on how far the floating row's top lies above the list: 10 per 40 ms at
// -15, 30 at -40. The value falls from 300 to 280 and then to 220, so the end of the scroll range
// never cuts a step short.
TEST_F(ListMoves, HeldBeyondTheTopScrollsTenOrThirtyPerTick) {
    addRows(10, 100, true);
    list->slotSetScrollBarValue(300);
    // Row 3 spans board 312..411, list 12..111; its handle area list y 41..82.
    press({50, 60});
    ticks->advance(50);
    ASSERT_TRUE(list->isGrabbingItem());
    auto floatingTop = [&] {
        return list->mapFromGlobal(list->getMoveItem()->mapToGlobal(QPoint(0, 0))).y();
    };
    ASSERT_EQ(floatingTop(), 32); // press 60 - 48 in the row + 20
    struct Case {
        int top;
        int perTick;
    } cases[] = {{-15, 10}, {-40, 30}};
    int finger = 60;
    for (const Case& c : cases) {
        // Moves the finger by the distance the floating top still has to go: 60 + (-15 - 32) = 13
        // for the first case, then 13 + (-40 + 15) = -12, which is outside the list.
        finger += c.top - floatingTop();
        move({50, finger});
        ASSERT_EQ(floatingTop(), c.top);
        const int v = list->getVScrollBar()->value();
        ticks->advance(40);
        EXPECT_EQ(list->getVScrollBar()->value(), v - c.perTick) << c.top;
        ticks->advance(40);
        EXPECT_EQ(list->getVScrollBar()->value(), v - 2 * c.perTick) << c.top;
    }
    // Back inside: no more scrolling.
    finger += 100 - floatingTop();
    // With its top at 100 the 100-high row covers 100..199, just inside the list's height of 200,
    // so neither edge asks for scrolling.
    move({50, finger});
    const int v = list->getVScrollBar()->value();
    ticks->advance(400);
    EXPECT_EQ(list->getVScrollBar()->value(), v);
    release({50, finger});
    EXPECT_FALSE(list->isGrabbingItem());
}

TEST_F(ListMoves, MovingModeOffMidMoveDropsAtTheGap) {
    addRows(3, 60, true);
    SignalLog log(list);
    press({50, 30});
    ticks->advance(50);
    move({50, 100}); // floating top 90: the gap goes before row 2 (top 64 + ... first top at or below 90)
    // Read while the move is still on, because switching the mode off ends it. The index counts
    // the rows without the lifted one, so a gap of 1 would give 1, 0, 2.
    const int gap = list->getDropIndicatorId();
    list->slotItemsCanDrag(false);
    EXPECT_FALSE(list->isGrabbingItem());
    EXPECT_EQ(log.take(), QStringList({"drag 0 0", "drop"}));
    QList<int> expected = {1, 2};
    expected.insert(gap, 0);
    EXPECT_EQ(order(), expected);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_FALSE(list->getWidgetItem(i)->getDragFlag()) << i;
        EXPECT_FALSE(list->getWidgetItem(i)->handle()->isVisible()) << i;
    }
    // The finger's lift afterwards drops nothing more.
    release({50, 100});
    // Only drops matter here, so whatever else the release may log is filtered out.
    EXPECT_EQ(log.take().filter("drop"), QStringList());
}

TEST_F(ListMoves, OtherFingersDoNothingDuringAMove) {
    addRows(3, 60, true);
    SignalLog log(list);
    press({50, 30});
    ticks->advance(50);
    // A second touch sequence on row 2, delivered straight to it.
    std::unique_ptr<QTouchEvent> other(
        vxtest::touch(QEvent::TouchBegin, list->mapToGlobal(QPoint(200, 150))));
    QApplication::sendEvent(list->getWidgetItem(1), other.get());
    EXPECT_EQ(log.take(), QStringList({"drag 0 0"}));
    // Lifts the first finger so that the test does not end in the middle of a move.
    release({50, 30});
}

// By mouse the move starts at the press, follows moves beyond 5 pixels and drops at the release.
TEST_F(ListMoves, MouseMoveStartsAtThePress) {
    addRows(3, 60, true);
    SignalLog log(list);
    // The widget under the press is looked up once and gets the whole sequence, as Qt's implicit
    // mouse grab would arrange. sendEvent bypasses that grab.
    QWidget* target = window->childAt(inWindow({50, 30}));
    ASSERT_NE(target, nullptr);
    auto mouse = [&](QEvent::Type type, const QPoint& at) {
        const QPoint global = list->mapToGlobal(at);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        // Follows Qt's convention: a move names no button but reports the left one as held, while
        // a release names the left button and reports none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, target->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    mouse(QEvent::MouseButtonPress, {50, 30});
    EXPECT_TRUE(list->isGrabbingItem());
    EXPECT_EQ(log.take(), QStringList({"drag 0 0"}));
    mouse(QEvent::MouseMove, {50, 33}); // within 5: the copy stays
    const int top = list->getMoveItem()->y();
    mouse(QEvent::MouseMove, {50, 180});
    // The distance counts from the press at 30, not from the ignored move to 33: 180 - 30 = 150,
    // where counting from 33 would give 147.
    EXPECT_EQ(list->getMoveItem()->y(), top + 150);
    mouse(QEvent::MouseButtonRelease, {50, 180});
    EXPECT_EQ(log.take().filter("drop"), QStringList({"drop"}));
    EXPECT_EQ(order(), QList<int>({1, 2, 0}));
}

} // namespace
