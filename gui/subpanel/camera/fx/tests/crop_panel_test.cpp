// The crop panel on the private X server: handle places and the values read back from them, the drag
// with its clamps and signals, the held handle that ignores the page, and the disabled panel.
#include <subpanelfx/EffectCropPanel.h>

#include <xvfb/QtEnvironment.h>

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a fresh panel without a parent. The tests place the handles through setHandle,
// whose values are percentages in the order bottom, top, left, right, while a handle's own
// setValue and GetVlaue count in tenths: 100 there is 1000 here.
class CropPanel : public ::testing::Test {
protected:
    void SetUp() override {
        panel.reset(new EffEctConrtrolPanl(nullptr));
        panel->show();
        // Waits up to 30 seconds for the window to be on screen, since the tests read painted
        // results and global positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), 30000));
    }
    // A handle is named after the side it sits on, not the edge it sets. The one on the right side
    // slides vertically and sets the top edge, the left one the bottom edge, the top one the left
    // edge and the bottom one the right edge.
    EffectControlHundle* h(int i) { return panel->handle(i); }
    std::unique_ptr<EffEctConrtrolPanl> panel;
};

TEST_F(CropPanel, NoCropPutsHandlesAndLinesOnTheFrame) {
    EXPECT_EQ(panel->size(), QSize(671, 421));
    // These are places before the first setHandle; the same call with no crop then gives x 634 and
    // y 369 instead.
    EXPECT_EQ(h(0)->pos(), QPoint(644, 11));
    EXPECT_EQ(h(3)->pos(), QPoint(625, 366));
    panel->setHandle({-100, 100, -100, 100});
    EXPECT_EQ(h(HUNDLE_RIGHT)->pos(), QPoint(634, 11));
    EXPECT_EQ(h(HUNDLE_LEFT)->pos(), QPoint(0, 357));
    EXPECT_EQ(h(HUNDLE_TOP)->pos(), QPoint(12, 0));
    EXPECT_EQ(h(HUNDLE_BOTTOM)->pos(), QPoint(625, 369));
    // repaint() paints at once instead of through the event loop, so the lines are read after a
    // paint with the new places. They lie at a fixed distance from the handles: 11 + 12 = 23 and
    // 357 + 12 = 369 downwards, 12 + 17 = 29 and 625 + 17 = 642 across.
    panel->repaint();
    EXPECT_EQ(panel->topY(), 23);
    EXPECT_EQ(panel->bottomY(), 369);
    EXPECT_EQ(panel->leftX(), 29);
    EXPECT_EQ(panel->rightX(), 642);
    EXPECT_EQ(h(HUNDLE_RIGHT)->GetVlaue(), 1000);
    EXPECT_EQ(h(HUNDLE_LEFT)->GetVlaue(), -1000);
    EXPECT_EQ(h(HUNDLE_TOP)->GetVlaue(), -1000);
    EXPECT_EQ(h(HUNDLE_BOTTOM)->GetVlaue(), 1000);
}

// A value is stored as a whole pixel, so it may come back changed. The vertical handles run from y
// 11 to 357, 346 pixels for 2000 tenths, almost 6 tenths a pixel: -500 lands on y 271, which is
// 260 pixels down and reads back as -502.
TEST_F(CropPanel, ValuesReadBackFromPlaces) {
    struct Case {
        int type;
        int tenths;
        QPoint place;
        int readBack;
    } const cases[] = {
        {HUNDLE_TOP, 749, {548, 0}, 750},    {HUNDLE_TOP, -749, {89, 0}, -750},
        {HUNDLE_BOTTOM, 0, {319, 369}, 2},   {HUNDLE_RIGHT, 0, {634, 184}, 0},
        {HUNDLE_LEFT, -500, {0, 271}, -502}, {HUNDLE_RIGHT, 1000, {634, 11}, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h(c.type)->setValue(c.tenths), c.place) << c.type << " " << c.tenths;
        EXPECT_EQ(h(c.type)->GetVlaue(), c.readBack) << c.type << " " << c.tenths;
    }
    // The 4:3 edges of 74.9 come back as 75.0 on the panel's signal.
    QSignalSpy moved(panel.get(), &EffEctConrtrolPanl::signalMove);
    panel->setHandle({-100, 100, -74.9f, 74.9f});
    panel->slotMoveTop();
    panel->slotMoveDown();
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved[0][0].value<emCropDirection>(), CROP_LEFT);
    EXPECT_FLOAT_EQ(moved[0][1].toFloat(), -75.0f);
    EXPECT_EQ(moved[1][0].value<emCropDirection>(), CROP_RIGHT);
    EXPECT_FLOAT_EQ(moved[1][1].toFloat(), 75.0f);
}

TEST_F(CropPanel, DragClampsReportsAndHoldsOffThePage) {
    panel->setHandle({-100, 100, -100, 100});
    QSignalSpy moved(panel.get(), &EffEctConrtrolPanl::signalMove);
    QSignalSpy released(panel.get(), &EffEctConrtrolPanl::signalRelease);
    // The right-hand handle, called top here for the edge it moves.
    EffectControlHundle* top = h(HUNDLE_RIGHT);
    QTest::mousePress(top, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_TRUE(panel->isPressed());
    ASSERT_NE(top->tip(), nullptr);
    EXPECT_EQ(top->tip()->text(), "+100.0");
    EXPECT_EQ(top->labelState(), LABEL_PRESSED);
    QPoint global = top->mapToGlobal(QPoint(15, 15));
    // Builds the move by hand, with the left button held and both positions filled in. The local
    // position is worked out anew each time because the handle itself has moved since the last
    // event.
    auto moveBy = [&](int dy) {
        global += QPoint(0, dy);
        QMouseEvent m(QEvent::MouseMove, top->mapFromGlobal(global), global, Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(top, &m);
    };
    // 11 + 173 = 184, the middle of the travel, which is reported as 0.
    moveBy(173);
    EXPECT_EQ(top->pos().y(), 184);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].value<emCropDirection>(), CROP_TOP);
    EXPECT_FLOAT_EQ(moved[0][1].toFloat(), 0.0f);
    // The page's value does not move the held handle.
    panel->setHandle({-100, 100, -100, 100});
    EXPECT_EQ(top->pos().y(), 184);
    // 184 + 400 = 584 is past the end, so the handle stops at 357 and reports -100.
    moveBy(400);
    EXPECT_EQ(top->pos().y(), 357);
    EXPECT_FLOAT_EQ(moved.last()[1].toFloat(), -100.0f);
    // The step counts from the clamped place: 357 - 100 = 257. Measured from the start of the drag
    // the handle would belong at 484 and would still be stuck at the end.
    moveBy(-100);
    EXPECT_EQ(top->pos().y(), 257) << "follows again at once";
    QTest::mouseRelease(top, Qt::LeftButton, Qt::NoModifier, top->mapFromGlobal(global));
    EXPECT_FALSE(panel->isPressed());
    EXPECT_EQ(released.count(), 1);
    EXPECT_FALSE(top->tip()->isVisible());
    // The same call that was ignored during the drag takes effect once the handle is released.
    panel->setHandle({-100, 100, -100, 100});
    EXPECT_EQ(top->pos().y(), 11);

    // A press without a move reports no edge, the release still comes.
    moved.clear();
    QTest::mousePress(h(HUNDLE_TOP), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(h(HUNDLE_TOP), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(released.count(), 2);
}

TEST_F(CropPanel, CrossedEdgesDrawNoFill) {
    // Left at 60 and right at -60, bottom at 50 and top at -50: both pairs are crossed.
    panel->setHandle({50, -50, 60, -60});
    panel->repaint();
    EXPECT_GT(panel->leftX(), panel->rightX());
    QImage shot = panel->grab().toImage();
    // The middle of the frame shows no fill colour.
    QColor mid = shot.pixelColor(335, 196);
    EXPECT_FALSE(mid.blue() > 150 && mid.red() < 120) << mid.name().toStdString();
    panel->setHandle({-50, 50, -60, 60});
    shot = panel->grab().toImage();
    // The same pixel with the edges in order, to show that the first check looks at a place where
    // the fill does appear.
    mid = shot.pixelColor(335, 196);
    EXPECT_GT(mid.blue(), mid.red()) << mid.name().toStdString();
}

TEST_F(CropPanel, DisabledTwiceChangesNothingAndCutsTheHandles) {
    panel->setHandle({-100, 100, -100, 100});
    QSignalSpy released(panel.get(), &EffEctConrtrolPanl::signalRelease);
    panel->setDisabled(true);
    panel->setDisabled(true);
    // The panel keeps its own enabled flag, and only the handles are switched off.
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(h(0)->isEnabled());
    EXPECT_EQ(h(0)->labelState(), LABEL_DISABLED);
    h(0)->setEnabled(true); // even a handle that gets through reaches nobody
    QTest::mousePress(h(0), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(h(0), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_FALSE(panel->isPressed());
    EXPECT_EQ(released.count(), 0);
    // One call undoes two disables, and the release below is reported exactly once, so repeated
    // switching must neither nest nor double the signal connections.
    panel->setDisabled(false);
    EXPECT_TRUE(h(1)->isEnabled());
    EXPECT_EQ(h(1)->labelState(), LABEL_NORMAL);
    QTest::mousePress(h(1), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(h(1), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_EQ(released.count(), 1);
}

} // namespace
