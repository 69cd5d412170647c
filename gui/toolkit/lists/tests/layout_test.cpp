// The list's structure: rows and boards, the scroll range and page step, the scroll bar's side and
// visibility, item management, visible rows, the hit test's gaps and the rows' handle geometry.
#include "ListsTestSupport.h"

#include <QGraphicsDropShadowEffect>
#include <QMap>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using vxlisttest::Row;

namespace {

class ListLayout : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 800, 1000);
        list = new VXScrollViewerWidget(window.get());
        list->setSize(400, 200);
        list->setHEffectiveArea(0, 400);
        window->show();
    }
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    QList<Row*> addRows(int n, int height) {
        QList<Row*> rows;
        for (int i = 0; i < n; ++i) {
            rows << new Row(height, i);
            list->addWidgetItem(rows.last());
        }
        return rows;
    }
    std::unique_ptr<QWidget> window;
    VXScrollViewerWidget* list = nullptr;
};

TEST_F(ListLayout, ThreeRowsGiveBoardsRangeAndPageStep) {
    addRows(3, 100);
    EXPECT_EQ(list->getLayoutBoard()->height(), 308);
    EXPECT_EQ(list->getPanelBoard()->height(), 308);
    EXPECT_EQ(list->getVScrollBar()->minimum(), 0);
    EXPECT_EQ(list->getVScrollBar()->maximum(), 108);
    EXPECT_EQ(list->getVScrollBar()->pageStep(), 204);
    EXPECT_TRUE(list->getVScrollBar()->isVisible());
    EXPECT_EQ(list->getWidgetItem(1)->y(), 104);
    EXPECT_EQ(list->getWidgetItem(2)->y(), 208);
}

TEST_F(ListLayout, EmptyListHasNoRangeAndNoBar) {
    EXPECT_EQ(list->getVScrollBar()->maximum(), 0);
    EXPECT_FALSE(list->getVScrollBar()->isVisible());
    auto rows = addRows(3, 100);
    EXPECT_TRUE(list->getVScrollBar()->isVisible());
    list->removeAll();
    EXPECT_EQ(list->getVScrollBar()->maximum(), 0);
    EXPECT_FALSE(list->getVScrollBar()->isVisible());
    // The rows outlive removeAll as children of the board until their owner deletes them.
    for (Row* r : rows)
        EXPECT_EQ(r->parentWidget(), list->getLayoutBoard());
    qDeleteAll(rows);
}

TEST_F(ListLayout, SwapAndRemoveCases) {
    auto rows = addRows(4, 50);
    struct Case {
        const char* what;
        std::function<void()> act;
        QList<int> order;
    } cases[] = {
        {"swap(0, count) does nothing", [&] { list->swap(0, list->count()); }, {0, 1, 2, 3}},
        {"swap(0, count - 1) exchanges first and last",
         [&] { list->swap(0, list->count() - 1); },
         {3, 1, 2, 0}},
        {"removeWidgetItems(2, 3) with two left removes nothing",
         [&] { list->removeWidgetItems(2, 3); },
         {3, 1, 2, 0}},
        {"removeWidgetItems(1, 2) removes two", [&] { list->removeWidgetItems(1, 2); }, {3, 0}},
        {"removing a row not in the list is ignored", [&] { list->removeWidgetItem(rows[1]); }, {3, 0}},
        {"an invalid index is ignored", [&] { list->removeWidgetItem(7); }, {3, 0}},
    };
    for (const Case& c : cases) {
        c.act();
        QList<int> order;
        for (int i = 0; i < list->count(); ++i)
            order << static_cast<Row*>(list->getWidgetItem(i))->number;
        EXPECT_EQ(order, c.order) << c.what;
    }
    // Removed rows are the caller's: unparented, not deleted.
    EXPECT_EQ(rows[1]->parentWidget(), nullptr);
    EXPECT_EQ(rows[2]->parentWidget(), nullptr);
    EXPECT_EQ(list->getWidgetItem(1)->y(), 54);
    delete rows[1];
    delete rows[2];
}

TEST_F(ListLayout, ScrollBarSideOnlyExactlyLeftOrRight) {
    addRows(3, 100);
    struct Case {
        Qt::Alignment a;
        int barX;
        int boardX;
    } cases[] = {{Qt::AlignRight, 400 - 32, 0},
                 {Qt::AlignLeft | Qt::AlignTop, 400 - 32, 0},
                 {Qt::AlignLeft, 0, 38},
                 {Qt::AlignHCenter, 0, 38}};
    for (const Case& c : cases) {
        list->setVScrollBarAlignment(c.a);
        EXPECT_EQ(list->getVScrollBar()->x(), c.barX) << int(c.a);
        EXPECT_EQ(list->getLayoutBoard()->x(), c.boardX) << int(c.a);
    }
}

TEST_F(ListLayout, VisibleRowsNeedTwoPixelRows) {
    addRows(3, 100);
    QSignalSpy changes(list, &VXScrollViewerWidget::signalVisibleItemsChange);
    // Rows span 0..99, 104..203 and 208..307; the viewport is 200 rows high.
    struct Case {
        int value;
        int first;
        int last;
    } cases[] = {
        {0, 0, 1},  {9, 0, 1}, // one row of row 2 shows: not visible
        {10, 0, 2},            // two rows of row 2
        {98, 0, 2},            // two rows of row 0
        {99, 1, 2},            // one row of row 0
    };
    for (const Case& c : cases) {
        list->slotSetScrollBarValue(c.value);
        EXPECT_EQ(list->firstVisible(), c.first) << c.value;
        EXPECT_EQ(list->lastVisible(), c.last) << c.value;
    }
    // Each change of the first or last row was reported once: none known -> 0..1, 9 -> 10, 98 -> 99.
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(ListLayout, WheelScrollsByWholeRows) {
    addRows(5, 100); // boards 516, range 0..316
    QSignalSpy changes(list, &VXScrollViewerWidget::signalVisibleItemsChange);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), QPointF(list->mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &e);
    };
    wheel(120); // at the top: only the report
    EXPECT_EQ(list->getVScrollBar()->value(), 0);
    EXPECT_EQ(changes.count(), 1);
    wheel(-120);
    EXPECT_EQ(list->getVScrollBar()->value(), 104);
    wheel(-120);
    EXPECT_EQ(list->getVScrollBar()->value(), 208);
    wheel(-120);
    EXPECT_EQ(list->getVScrollBar()->value(), 312);
    wheel(-120); // cut at the end of the range
    EXPECT_EQ(list->getVScrollBar()->value(), 316);
    wheel(120); // the cut first row is brought in fully
    EXPECT_EQ(list->getVScrollBar()->value(), 312);
    list->slotSetScrollBarValue(1);
    changes.clear();
    wheel(120); // at value 1 nothing at all
    EXPECT_EQ(list->getVScrollBar()->value(), 1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ListLayout, ScrollPositionSurvivesRelayout) {
    auto rows = addRows(5, 100);
    list->slotSetScrollBarValue(150);
    list->addWidgetItem(new Row(100, 9), 0);
    EXPECT_EQ(list->getVScrollBar()->value(), 150);
    list->removeWidgetItems(0, 4);
    // The range shrank to 2 rows (204 - 200 = 4): the value is cut.
    EXPECT_EQ(list->getVScrollBar()->maximum(), 4);
    EXPECT_EQ(list->getVScrollBar()->value(), 4);
    for (Row* r : rows)
        if (!r->parentWidget())
            delete r;
}

// Where each watched row stood when its X window was made.
class MadeAt : public QObject {
public:
    QMap<QWidget*, QRect> at;
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::WinIdChange && w->internalWinId() && !at.contains(w))
            at.insert(w, w->geometry());
        return false;
    }
};

// A row added to a shown list (at the end, in between, several at once) is placed before it is shown,
// so that the X windows of a row holding a native one (a live picture's, its holder's and the row's own)
// are made where the list puts the row. Shown first and placed after, the row's windows were made
// where it was made and then moved: each move a round trip to the X server on the GUI thread, and a
// configure notice whose answer walks the window's ancestors to the root.
TEST_F(ListLayout, RowsAddedToAShownListHaveTheirWindowsMadeWhereTheListPlacesThem) {
    addRows(2, 100);
    QApplication::processEvents();
    MadeAt made;
    auto withWindow = [&](Row* r) {
        auto* picture = new QWidget(r);
        picture->setGeometry(3, 2, 40, 30);
        picture->setAttribute(Qt::WA_NativeWindow);
        r->installEventFilter(&made);
        return r;
    };
    struct Case {
        const char* what;
        std::function<QList<VXBaseItemWidget*>()> add;
    } cases[] = {
        {"one at the end",
         [&] {
             Row* r = withWindow(new Row(100, 2));
             list->addWidgetItem(r);
             return QList<VXBaseItemWidget*>{r};
         }},
        {"one in between",
         [&] {
             Row* r = withWindow(new Row(60, 3));
             list->addWidgetItem(r, 1);
             return QList<VXBaseItemWidget*>{r};
         }},
        {"two at once at the top",
         [&] {
             QList<VXBaseItemWidget*> two{withWindow(new Row(50, 4)), withWindow(new Row(50, 5))};
             list->addWidgetItems(&two, 0);
             return two;
         }},
    };
    for (const Case& c : cases) {
        for (VXBaseItemWidget* r : c.add()) {
            EXPECT_TRUE(r->isVisible()) << c.what;
            ASSERT_TRUE(made.at.contains(r)) << c.what;
            EXPECT_EQ(made.at.value(r), r->geometry()) << c.what;
        }
    }
    QApplication::processEvents();
    QList<int> ys;
    for (int i = 0; i < list->count(); ++i)
        ys << list->getWidgetItem(i)->y();
    EXPECT_EQ(ys, (QList<int>{0, 54, 108, 212, 276, 380}));
}

TEST(ItemHandle, RectanglesForBothSides) {
    struct Case {
        VXBaseItemWidget::DragFlagAlignment side;
        int width;
        QPoint handle;
        QRect area;
    } cases[] = {
        {VXBaseItemWidget::DragFlagLeft, 300, QPoint(6, 19), QRect(QPoint(0, 9), QPoint(35, 50))},
        {VXBaseItemWidget::DragFlagRight, 300, QPoint(278, 19), QRect(QPoint(264, 9), QPoint(299, 50))},
        {VXBaseItemWidget::DragFlagNone, 300, QPoint(0, 19), QRect()},
    };
    for (const Case& c : cases) {
        VXBaseItemWidget item;
        item.setFixedSize(c.width, 60);
        item.setDragFlagAlignment(c.side);
        item.setDragFlag(true);
        EXPECT_EQ(item.getHandlePos(), c.handle);
        EXPECT_EQ(item.handle()->pos(), c.handle);
        EXPECT_EQ(item.getDragArea(), c.area);
        EXPECT_EQ(item.handle()->size(), QSize(22, 22));
    }
    // Changing the side moves the area only at the next drag flag or lift.
    VXBaseItemWidget item;
    item.setFixedSize(300, 60);
    item.setDragFlagAlignment(VXBaseItemWidget::DragFlagLeft);
    item.setDragFlag(true);
    item.setDragFlagAlignment(VXBaseItemWidget::DragFlagRight);
    EXPECT_EQ(item.getDragArea(), QRect(QPoint(0, 9), QPoint(35, 50)));
    item.setPopup(true);
    EXPECT_EQ(item.getDragArea(), QRect(QPoint(264, 9), QPoint(299, 50)));
}

TEST(ItemChildren, OnlyChildStandsForBothSides) {
    VXBaseItemWidget item;
    auto* only = new QWidget;
    item.setChild(only, VXBaseItemWidget::ChildPosOnly);
    EXPECT_EQ(item.getRightChild(), only);
    EXPECT_EQ(item.getThirdChild(), only);
    EXPECT_TRUE(only->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto* third = new QWidget;
    item.setChild(third, VXBaseItemWidget::ChildPosThird);
    EXPECT_TRUE(item.haveOnlyOneChild());
    auto* right = new QWidget;
    item.setChild(right, VXBaseItemWidget::ChildPosRight);
    EXPECT_FALSE(item.haveOnlyOneChild());
    EXPECT_EQ(item.getRightChild(), right);
    item.setChild(nullptr, VXBaseItemWidget::ChildPosLeft);
    EXPECT_EQ(item.getLeftChild(), only);
    item.removeRightChild();
    EXPECT_EQ(right->parentWidget(), nullptr);
    EXPECT_EQ(item.getRightChild(), nullptr);
    delete right;
}

TEST(ItemFocus, PressOutsideClearsFocusOnce) {
    QWidget window;
    window.setGeometry(0, 0, 400, 400);
    auto* item = new VXBaseItemWidget(&window);
    item->setGeometry(10, 10, 200, 60);
    auto* other = new QWidget(&window);
    other->setGeometry(10, 200, 100, 100);
    other->setAttribute(Qt::WA_AcceptTouchEvents);
    window.show();
    QSignalSpy lost(item, &VXBaseItemWidget::signalLostFocus);
    item->setFocusState(true);
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // inside: kept
    EXPECT_TRUE(item->getFocusState());
    item->setPopup(true);
    QTest::mousePress(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); // lifted: kept
    EXPECT_TRUE(item->getFocusState());
    item->setPopup(false);
    QTest::mousePress(other, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(item->getFocusState());
    QTest::mousePress(other, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(lost.count(), 1);
    // A touch begin outside does the same.
    item->setFocusState(true);
    std::unique_ptr<QTouchEvent> t(vxtest::touch(QEvent::TouchBegin, other->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(other, t.get());
    EXPECT_FALSE(item->getFocusState());
    EXPECT_EQ(lost.count(), 2);
}

TEST(ItemShadow, LiftTwiceKeepsShadowPutDownRemovesIt) {
    VXBaseItemWidget item;
    EXPECT_FALSE(item.shadow()->isEnabled());
    EXPECT_EQ(item.shadow()->blurRadius(), 15);
    item.setPopup(false);
    EXPECT_FALSE(item.shadow()->isEnabled());
    item.setPopup(true);
    item.setPopup(true);
    EXPECT_TRUE(item.shadow()->isEnabled());
    item.setPopup(false);
    EXPECT_FALSE(item.shadow()->isEnabled());
}

} // namespace
