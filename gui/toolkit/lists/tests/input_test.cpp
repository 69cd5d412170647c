// Touches and mouse presses turned into the list's signals, in their order: taps, holds, the move
// threshold, the horizontal band, gaps, empty space, stop touches, scrolling presses, right presses;
// and the follow-and-coast motion with its step table, its edge stop and the take freeze.
#include "ListsTestSupport.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using vxlisttest::Row;
using vxlisttest::SignalLog;

namespace {

// One step of a gesture, in list coordinates.
struct Step {
    enum Kind { Press, Move, Release, Wait, MousePress, MouseMove, MouseRelease, RightPress } kind;
    QPoint at;
    int ms = 0;
};

class ListInput : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        ticks = std::make_unique<VXTickSource>();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 800, 1000);
        list = new VXScrollViewerWidget(window.get());
        list->move(0, 0);
        list->setSize(400, 200);
        list->setHEffectiveArea(0, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        window.reset();
        ticks.reset();
        vxtest::ToolkitTest::TearDown();
    }
    void addRows(int n, int height = 100) {
        for (int i = 0; i < n; ++i)
            list->addWidgetItem(new Row(height, i));
    }
    QPoint inWindow(const QPoint& p) const { return list->mapTo(window.get(), p); }
    void run(const QList<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
            case Step::Press:
                QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
                    .press(0, inWindow(s.at), window.get());
                break;
            case Step::Move:
                QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
                    .move(0, inWindow(s.at), window.get());
                break;
            case Step::Release:
                QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice())
                    .release(0, inWindow(s.at), window.get());
                break;
            case Step::Wait:
                ticks->advance(s.ms);
                break;
            case Step::MousePress:
            case Step::RightPress:
                mouseTarget = window->childAt(inWindow(s.at));
                mouse(QEvent::MouseButtonPress, s.kind == Step::RightPress ? Qt::RightButton : Qt::LeftButton,
                      s.at, s.ms);
                break;
            case Step::MouseMove:
                mouse(QEvent::MouseMove, Qt::NoButton, s.at, s.ms);
                break;
            case Step::MouseRelease:
                mouse(QEvent::MouseButtonRelease, Qt::LeftButton, s.at, s.ms);
                break;
            }
        }
    }
    // As the window system does: the widget under the press gets the press and, implicitly grabbed,
    // the moves and the release; what it does not take goes on to its parents.
    // A mouse step's ms is the window system's time stamp of its event (0: none).
    void mouse(QEvent::Type type, Qt::MouseButton button, const QPoint& at, int stamp) {
        if (!mouseTarget)
            return;
        const QPoint global = list->mapToGlobal(at);
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, mouseTarget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        e.setTimestamp(static_cast<ulong>(stamp));
        QApplication::sendEvent(mouseTarget, &e);
    }
    QWidget* mouseTarget = nullptr;
    std::unique_ptr<VXTickSource> ticks;
    std::unique_ptr<QWidget> window;
    VXScrollViewerWidget* list = nullptr;
};

// Rows start at x 38 of the list (scroll bar 32, spacing 6): list (100, 50) is (62, 50) in row 0.
TEST_F(ListInput, TouchAndMouseGesturesGiveOrderedSignals) {
    using S = Step;
    struct Case {
        const char* what;
        int rows;
        QList<Step> steps;
        QStringList expected;
    } cases[] = {
        {"tap",
         3,
         {{S::Press, {100, 50}}, {S::Release, {100, 50}}},
         {"pressed 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        {"hold: once at 700 ms, then release and click",
         3,
         {{S::Press, {100, 50}},
          {S::Wait, {}, 699},
          {S::Wait, {}, 1},
          {S::Wait, {}, 2000},
          {S::Release, {100, 50}}},
         {"pressed 0 62,50", "hold 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        {"a move of 20 keeps the hold",
         3,
         {{S::Press, {100, 50}}, {S::Move, {110, 60}}, {S::Wait, {}, 700}, {S::Release, {110, 60}}},
         {"pressed 0 62,50", "hold 0 62,50", "released 0 72,60", "clicked 0 62,50"}},
        {"a move of 21 cancels the hold",
         3,
         {{S::Press, {100, 50}}, {S::Move, {111, 60}}, {S::Wait, {}, 700}, {S::Release, {111, 60}}},
         {"pressed 0 62,50", "flick 0", "released 0 73,60", "clicked 0 62,50"}},
        // The release lies outside the pressed row, so neither release nor click follows.
        {"a gap belongs to the row above",
         3,
         {{S::Press, {100, 102}}, {S::Release, {100, 102}}},
         {"pressed 0 62,102"}},
        {"below the last row: empty space",
         1,
         {{S::Press, {100, 150}}, {S::Wait, {}, 700}, {S::Release, {100, 150}}},
         {"pressed - 100,150", "hold - 100,150", "released - 100,150"}},
        {"mouse tap",
         3,
         {{S::MousePress, {100, 50}}, {S::MouseRelease, {100, 50}}},
         {"pressed 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        {"mouse: a move of 5 is no move",
         3,
         {{S::MousePress, {100, 50}},
          {S::MouseMove, {103, 52}},
          {S::Wait, {}, 700},
          {S::MouseRelease, {103, 52}}},
         {"pressed 0 62,50", "hold 0 62,50", "released 0 65,52", "clicked 0 62,50"}},
        // A busy GUI thread takes the press and the release one after the other: the time stamps
        // the window system gave them say whether the finger was held.
        {"mouse: released 700 ms after the press by the events' stamps, the list's clock stood still",
         3,
         {{S::MousePress, {100, 50}, 5000}, {S::MouseRelease, {100, 50}, 5700}},
         {"pressed 0 62,50", "hold 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        {"mouse: released 699 ms after the press by the events' stamps: a tap",
         3,
         {{S::MousePress, {100, 50}, 5000}, {S::MouseRelease, {100, 50}, 5699}},
         {"pressed 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        // A tap that drifts on a row the list cannot scroll (it fits) is no scroll: the next hold opens.
        {"mouse: a move on a list that cannot scroll, then a hold",
         3,
         {{S::MousePress, {100, 50}},
          {S::MouseMove, {106, 50}},
          {S::MouseRelease, {106, 50}},
          {S::MousePress, {100, 50}},
          {S::Wait, {}, 700},
          {S::MouseRelease, {100, 50}}},
         {"pressed 0 62,50", "flick 0", "released 0 68,50", "clicked 0 62,50", "pressed 0 62,50",
          "hold 0 62,50", "released 0 62,50", "clicked 0 62,50"}},
        {"right press: only the right signal",
         3,
         {{S::RightPress, {100, 50}}, {S::Wait, {}, 700}},
         {"right 0 62,50"}},
    };
    for (const Case& c : cases) {
        list->removeAll();
        qDeleteAll(list->getLayoutBoard()->findChildren<Row*>());
        addRows(c.rows);
        SignalLog log(list);
        run(c.steps);
        EXPECT_EQ(log.take(), c.expected) << c.what;
        EXPECT_FALSE(list->holdTimer()->isActive()) << c.what;
    }
}

TEST_F(ListInput, PressOutsideTheBandSelectsNothing) {
    addRows(3);
    struct Case {
        int start;
        int width;
        int x;
        bool selects;
    } cases[] = {{0, 300, 350, false}, {0, 300, 300, true}, {50, 300, 49, false}, {0, 0, 100, false}};
    for (const Case& c : cases) {
        list->setHEffectiveArea(c.start, c.width);
        SignalLog log(list);
        run({{Step::Press, {c.x, 50}}});
        const QStringList lines = log.take();
        EXPECT_EQ(!lines.isEmpty(), c.selects) << c.x;
        EXPECT_EQ(list->getSelectedItem() != nullptr, c.selects) << c.x;
        EXPECT_EQ(list->holdTimer()->isActive(), c.selects) << c.x;
        run({{Step::Release, {c.x, 50}}});
    }
}

TEST_F(ListInput, TouchScrollThenReleaseChangesColourWithoutClick) {
    addRows(5);
    SignalLog log(list);
    run({{Step::Press, {100, 180}},
         {Step::Move, {100, 175}},
         {Step::Move, {100, 150}},
         {Step::Wait, {}, 33 * 3},
         {Step::Move, {100, 149}}});
    const int v = list->getVScrollBar()->value();
    EXPECT_GT(v, 0);
    run({{Step::Release, {100, 149}}});
    const QStringList lines = log.take();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "pressed 1 62,76");
    EXPECT_TRUE(lines.last().startsWith("changeColor 1 ")) << lines.join('|').toStdString();
    EXPECT_FALSE(lines.filter("released").size());
    EXPECT_FALSE(lines.filter("clicked").size());
}

TEST_F(ListInput, MouseScrollThenReleaseChangesColourReleasesAndClicks) {
    addRows(5);
    SignalLog log(list);
    run({{Step::MousePress, {100, 180}}, {Step::MouseMove, {100, 170}}, {Step::MouseMove, {100, 160}}});
    // The content follows the mouse without coasting: the row stays under the pointer.
    EXPECT_EQ(list->getVScrollBar()->value(), 20);
    run({{Step::MouseRelease, {100, 160}}});
    EXPECT_EQ(log.take(), QStringList({"pressed 1 62,76", "flick 1", "flick 1", "changeColor 1 62,76",
                                       "released 1 62,76", "clicked 1 62,76"}));
}

TEST_F(ListInput, TouchOnACoastingListStopsItAndEmitsNothing) {
    addRows(10);
    list->slotSetScrollBarValue(400);
    SignalLog log(list);
    run({{Step::Press, {100, 190}},
         {Step::Move, {100, 185}},
         {Step::Move, {100, 60}},
         {Step::Release, {100, 60}}});
    ASSERT_TRUE(list->isAutoFilck());
    ASSERT_TRUE(list->flickRunning());
    ticks->advance(33);
    log.take();
    const int v = list->getVScrollBar()->value();
    run({{Step::Press, {100, 50}}, {Step::Wait, {}, 1000}, {Step::Release, {100, 50}}});
    EXPECT_EQ(log.take(), QStringList());
    EXPECT_FALSE(list->flickRunning());
    EXPECT_EQ(list->getVScrollBar()->value(), v);
}

// The coasting steps: a 300-pixel distance left at the release scrolls half of it per tick while the
// distance loses a thirtieth (at least one pixel) per tick: 150, 145, 140, 135, 131 ... until it is 5
// or less; 96 moving ticks, 4326 pixels in all (worked out from the rule with halves rounded up).
TEST_F(ListInput, CoastingStepTable) {
    addRows(50); // range 0..4996: room for the whole coast
    list->setAutoFlick(true);
    list->setStartPoint(QPointF(100, 400));
    list->setEndPoint(QPointF(100, 100)); // the content moves up: the value grows
    QList<int> steps;
    int before = list->getVScrollBar()->value();
    for (int i = 0; i < 200 && list->flickRunning(); ++i) {
        ticks->advance(33);
        const int now = list->getVScrollBar()->value();
        if (now != before)
            steps << now - before;
        before = now;
    }
    EXPECT_EQ(steps.mid(0, 5), QList<int>({150, 145, 140, 135, 131}));
    EXPECT_EQ(steps.size(), 96);
    EXPECT_EQ(steps.mid(steps.size() - 4), QList<int>({4, 4, 3, 3}));
    EXPECT_EQ(before, 4326);
    EXPECT_FALSE(list->flickRunning());
    EXPECT_FALSE(list->isAutoFilck());
    // Time goes on: nothing moves any more.
    ticks->advance(1000);
    EXPECT_EQ(list->getVScrollBar()->value(), 4326);

    // At an end of the range the coast stops at once.
    list->slotSetScrollBarValue(list->getVScrollBar()->maximum() - 100);
    list->setAutoFlick(true);
    list->setStartPoint(QPointF(100, 400));
    list->setEndPoint(QPointF(100, 100));
    ticks->advance(33);
    EXPECT_EQ(list->getVScrollBar()->value(), list->getVScrollBar()->maximum());
    EXPECT_FALSE(list->flickRunning());
}

TEST_F(ListInput, FingerOnAPressedRowStopsAtTheEdgeAndDoesNotCoast) {
    addRows(10);
    list->slotSetScrollBarValue(300);
    SignalLog log(list);
    // Row 3 spans board 312..411, list 12..111; the finger drags it down by 150.
    run({{Step::Press, {100, 60}},
         {Step::Move, {100, 62}},
         {Step::Move, {100, 82}},
         {Step::Move, {100, 99}}});
    for (int i = 0; i < 30; ++i) {
        run({{Step::Wait, {}, 33}});
    }
    run({{Step::Move, {100, 190}}});
    for (int i = 0; i < 30; ++i)
        run({{Step::Wait, {}, 33}});
    VXBaseItemWidget* row = list->getWidgetItem(3);
    const int bottomInList = list->getLayoutBoard()->mapTo(list, row->geometry().bottomLeft()).y();
    // Each tick covers half of the distance left to the edge, so the row ends on the last row or,
    // with the halves truncated, one row short of it; it never leaves the list.
    EXPECT_GE(bottomInList, 198);
    EXPECT_LE(bottomInList, 199);
    const int v = list->getVScrollBar()->value();
    EXPECT_LT(v, 300);
    run({{Step::Release, {100, 190}}});
    EXPECT_FALSE(list->isAutoFilck());
    EXPECT_FALSE(list->flickRunning());
    ticks->advance(1000);
    EXPECT_EQ(list->getVScrollBar()->value(), v);
}

TEST_F(ListInput, FollowingNeedsMoreThanFivePixelsAndNoTake) {
    addRows(10);
    list->slotSetScrollBarValue(300);
    struct Case {
        bool take;
        int dy;
        bool scrolls;
    } cases[] = {{false, 5, false}, {false, 6, true}, {true, 60, false}};
    for (const Case& c : cases) {
        list->slotSetScrollBarValue(300);
        list->setIsTake(c.take);
        run({{Step::Press, {100, 100}}, {Step::Move, {100, 101}}, {Step::Move, {100, 101 + c.dy}}});
        ticks->advance(33 * 5);
        run({{Step::Release, {100, 101 + c.dy}}});
        ticks->advance(33 * 50);
        EXPECT_EQ(list->getVScrollBar()->value() != 300, c.scrolls) << c.dy << " take " << c.take;
    }
    list->setIsTake(false);
}

} // namespace
