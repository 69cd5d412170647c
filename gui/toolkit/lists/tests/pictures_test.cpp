// What the X server shows: a lifted row casts its shadow below it and a row put down casts none; a
// list with separators and handles and an open menu are kept as pictures for a person to look at.
#include "ListsTestSupport.h"

#include <vxtoolkit/VXMenu.h>

#include <QtTest/QTest>

#include <gtest/gtest.h>

using vxlisttest::Row;

namespace {

class ListPictures : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(900, 700));
        if (!window)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    }
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
};

// The lifted row is the floating copy above the main window; put down, the row is back in the list.
TEST_F(ListPictures, LiftedRowShowsItsShadowBelowIt) {
    VXTickSource ticks;
    VXScrollViewerWidget::s_mainWnd = window.get();
    auto* list = new VXScrollViewerWidget(window.get());
    list->move(50, 50);
    list->setSize(400, 400);
    list->setHEffectiveArea(0, 400);
    list->setHasSeparator(false);
    list->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagLeft);
    for (int i = 0; i < 2; ++i) {
        auto* row = new Row(100, i, true);
        list->addWidgetItem(row);
    }
    list->slotItemsCanDrag(true);
    list->show();
    const QPoint handle = list->mapTo(window.get(), QPoint(50, 50)); // row 0's handle area
    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, handle, window.get());
    ticks.advance(50);
    VXBaseItemWidget* floating = list->getMoveItem();
    ASSERT_NE(floating, nullptr);
    ASSERT_EQ(floating->parentWidget(), window.get());
    const QColor panel(51, 51, 51);
    // 4 pixels below the floating copy's bottom, 6 in from its left: the copy stands 20 left of the
    // list's rows, so this is over the plain panel.
    const QPoint below = floating->mapTo(window.get(), QPoint(6, floating->height() - 1 + 4));
    ASSERT_LT(below.x(), list->mapTo(window.get(), QPoint(38, 0)).x());
    const QImage lifted = vxtest::screenOf(window.get());
    vxtest::keepPicture(lifted, "lists_row_lifted");
    EXPECT_LT(lifted.pixelColor(below).value(), panel.value() - 5)
        << lifted.pixelColor(below).name().toStdString();

    QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, handle, window.get());
    ASSERT_FALSE(list->isGrabbingItem());
    VXBaseItemWidget* row0 = list->getWidgetItem(0);
    EXPECT_FALSE(row0->isPopup());
    const QImage down = vxtest::screenOf(window.get());
    vxtest::keepPicture(down, "lists_row_down");
    // Below the last row: the plain panel, no shadow anywhere under it.
    VXBaseItemWidget* last = list->getWidgetItem(1);
    for (int dy = 1; dy <= 8; ++dy) {
        const QPoint p = last->mapTo(window.get(), QPoint(last->width() / 2, last->height() - 1 + dy));
        EXPECT_EQ(down.pixelColor(p), panel) << dy;
    }
    EXPECT_EQ(down.pixelColor(last->mapTo(window.get(), QPoint(-4, 50))), panel);
    VXScrollViewerWidget::s_mainWnd = nullptr;
}

TEST_F(ListPictures, ListWithHandlesAndAnOpenMenu) {
    auto* list = new VXScrollViewerWidget(window.get());
    list->move(20, 20);
    list->setSize(420, 400);
    list->setHEffectiveArea(0, 420);
    list->setItemsDragFlagAlignment(VXBaseItemWidget::DragFlagRight);
    for (int i = 0; i < 6; ++i)
        list->addWidgetItem(new Row(90, i));
    list->slotItemsCanDrag(true);
    list->show();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "lists_handles");
    // A separator lies in the 4-pixel gap below row 0.
    VXBaseItemWidget* row0 = list->getWidgetItem(0);
    EXPECT_NE(shot.pixelColor(row0->mapTo(window.get(), QPoint(100, 91))), QColor(51, 51, 51));
    // The handle's grip shows on the right.
    const QPoint grip = row0->mapTo(window.get(), row0->getHandlePos() + QPoint(11, 5));
    EXPECT_EQ(shot.pixelColor(grip), QColor(200, 200, 200));

    VXMenu::setMainWindow(window.get());
    QFont font(QStringLiteral("DejaVu Sans"));
    VXMenu menu(nullptr, &font);
    menu.addAction(QStringLiteral("Rename"));
    menu.addAction(QStringLiteral("Copy"))->setEnabled(false);
    menu.addAction(QStringLiteral("Delete"));
    const QPoint at = window->mapToGlobal(QPoint(300, 200));
    menu.setShowPosition(at);
    menu.popup(at);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu, 30000));
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 30), menu.mapToGlobal(QPoint(60, 30)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&menu, &move);
    const QImage withMenu = vxtest::screenOf(window.get());
    vxtest::keepPicture(withMenu, "lists_menu");
    // The pointer's tip colour one pixel right of the touched point, the cursor on row 0.
    const QPoint menuAt = window->mapFromGlobal(menu.pos());
    EXPECT_EQ(withMenu.pixelColor(menuAt + QPoint(60, 20)), QColor(0x17, 0x36, 0x9f));
    EXPECT_NE(withMenu.pixelColor(QPoint(302, 199)), shot.pixelColor(QPoint(302, 199)));
    menu.close();
    VXMenu::setMainWindow(nullptr);
}

// The mouse path as X11 injection reaches it: a click put on the X server by xdotool.
TEST_F(ListPictures, InjectedClickGivesPressReleaseClick) {
    auto* list = new VXScrollViewerWidget(window.get());
    list->move(50, 50);
    list->setSize(400, 300);
    list->setHEffectiveArea(0, 400);
    for (int i = 0; i < 2; ++i)
        list->addWidgetItem(new Row(100, i));
    list->show();
    vxlisttest::SignalLog log(list);
    const QPoint at = list->mapToGlobal(QPoint(100, 150)); // row 1 at (62, 46)
    xvfb::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    QTRY_COMPARE_WITH_TIMEOUT(log.lines.size(), 3, 30000);
    EXPECT_EQ(log.take(), QStringList({"pressed 1 62,46", "released 1 62,46", "clicked 1 62,46"}));
}

} // namespace
