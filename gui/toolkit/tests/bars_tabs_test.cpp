// Progress bars read back from their painted pixels, the tab widget's frame and the touch tab bar.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXStyles.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

constexpr QRgb kGauge = 0x20c060; // the gauge tile's colour in the skin table

// First and last x of the gauge tiles on row 4 (-1, -1 when none).
std::pair<int, int> gaugeSpan(QWidget* bar) {
    // Renders the bar into an image without showing it, so the bar tests need no exposed window.
    // Only the outermost matching pixels are reported; a hole between them would go unnoticed.
    const QImage image = bar->grab().toImage();
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        // The mask drops the alpha byte that pixel() returns, since kGauge holds colour alone.
        if ((image.pixel(x, 4) & 0xffffff) == kGauge) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

class ToolkitBars : public vxtest::ToolkitTest {};

// Expected spans are in pixels of a 398-wide bar. A full gauge runs from 2 to 395, which leaves
// two pixels free at either end, and half of the range ends at 197. Value 0 paints no gauge, and
// neither do ranges whose ends are equal (0..0 and 5..5), where there is no proportion to compute.
TEST_F(ToolkitBars, GaugeTilesOfTheSmallProgressBar) {
    struct Row {
        int minimum, maximum, value, first, last;
    } rows[] = {{0, 100, 0, -1, -1}, {0, 100, 1, 2, 2}, {0, 100, 100, 2, 395}, {0, 100, 50, 2, 197},
                {0, 0, 10, -1, -1}, {5, 5, 5, -1, -1}};
    for (const Row& r : rows) {
        VXProgressBar bar(nullptr, VXProgressBar::BAR_SMALL);
        EXPECT_EQ(bar.size(), QSize(398, 12));
        bar.setRange(r.minimum, r.maximum);
        bar.setValue(r.value);
        EXPECT_EQ(gaugeSpan(&bar), std::make_pair(r.first, r.last)) << r.minimum << ".." << r.maximum << " @" << r.value;
    }
    EXPECT_EQ(VXProgressBar(nullptr, VXProgressBar::BAR_MIDDLE).size(), QSize(654, 12));
    // Casts a number to the enum to cover a type other than the two named above; it has a width of
    // its own, 661.
    EXPECT_EQ(VXProgressBar(nullptr, static_cast<VXProgressBar::BarType>(7)).size(), QSize(661, 12));
}

// Checks that the gauge arithmetic survives ranges close to the limit of int: 2000000000
// multiplied by a pixel width would not fit in 32 bits. The full gauge must still run from 2 to
// 125 in the 128-wide bar. INT_MAX is odd, so INT_MAX / 2 lies just under half, and its gauge ends
// at 61, one pixel before that of 50 in 100.
TEST_F(ToolkitBars, CapacityBarCarriesDiskSizes) {
    struct Row {
        int minimum, maximum, value, first, last;
    } rows[] = {{0, 100, 50, 2, 62},
                {0, 0, 0, -1, -1},
                {0, 2000000000, 2000000000, 2, 125},
                {0, INT_MAX, INT_MAX / 2, 2, 61},
                {0, 100, 0, -1, -1}};
    for (const Row& r : rows) {
        VXRemainProgressBar bar(nullptr);
        EXPECT_EQ(bar.size(), QSize(128, 12));
        bar.setRange(r.minimum, r.maximum);
        bar.setValue(r.value);
        EXPECT_EQ(gaugeSpan(&bar), std::make_pair(r.first, r.last)) << r.maximum << " @" << r.value;
    }
}

class ToolkitTabs : public vxtest::ToolkitTest {};

TEST_F(ToolkitTabs, SizesOfTheTabBar) {
    VXTabBar bar;
    bar.addTab("One");
    bar.addTab("Two");
    bar.addTab("Three");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar.tabSizeHint(i), QSize(184, 53));
    const QSize strut = QApplication::globalStrut();
    // Three tabs of 184 make 552. The application's global strut is a lower bound for widget
    // sizes, so the expectation takes the larger value on each axis.
    EXPECT_EQ(bar.sizeHint(), QSize(qMax(552, strut.width()), qMax(53, strut.height())));
    bar.setTabSizeHint(0, QSize(100, 40));
    bar.insertTab(0, "Zero"); // the default size replaces the one stored for position 0
    EXPECT_EQ(bar.tabSizeHint(0), QSize(184, 53));
    bar.setTabBarLayout(VXTabBar::Vertical);
    // A vertical layout swaps the two sides of the default tab size.
    EXPECT_EQ(bar.tabSizeHint(1), QSize(53, 184));
}

TEST_F(ToolkitTabs, WestAndEastMakeTheBarVerticalFirst) {
    VXTabWidget tabs;
    // North and South come after the vertical positions, so the loop also proves that the bar
    // returns to a horizontal layout.
    for (QTabWidget::TabPosition p : {QTabWidget::West, QTabWidget::East, QTabWidget::North, QTabWidget::South}) {
        tabs.setTabPosition(p);
        const bool vertical = p == QTabWidget::West || p == QTabWidget::East;
        EXPECT_EQ(tabs.vxTabBar()->tabBarLayout(), vertical ? VXTabBar::Vertical : VXTabBar::Horizontal);
    }
    EXPECT_EQ(tabs.vxTabBar()->TabOffset(), 4);
    tabs.setTabOffset(6);
    EXPECT_EQ(tabs.vxTabBar()->TabOffset(), 6);
}

TEST_F(ToolkitTabs, TabChangesOnlyWhenLiftedOverThePressedTab) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(800, 300));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    auto* tabs = new VXTabWidget(window.get());
    tabs->setGeometry(0, 0, 800, 300);
    for (const char* name : {"Camera", "Audio", "Files"})
        tabs->addTab(new QLabel(name), name);
    tabs->show();
    QTabBar* bar = tabs->tabBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    // Presses at one point and lifts at another, both in the tab bar's coordinates. The extra move
    // is sent directly with the left button held, so the bar sees a drag between the two.
    auto tap = [&](QPoint down, QPoint up) {
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, down);
        QTest::mouseMove(bar, up);
        QMouseEvent move(QEvent::MouseMove, up, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, up);
    };
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Tabs are 184 wide, so x = 182 still falls within tab 0's share of the bar.
    tap(QPoint(182, 20), QPoint(182, 20)); // the gap after tab 0
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Tab 1 covers 184 to 367 and tab 2 starts at 368, so this press and release hit different
    // tabs and the selection must stay. The next tap, from 250 to 260, stays on tab 1 and selects
    // it.
    tap(QPoint(250, 20), QPoint(400, 20)); // pressed tab 1, slid to tab 2
    EXPECT_EQ(tabs->currentIndex(), 0);
    tap(QPoint(250, 20), QPoint(260, 20));
    EXPECT_EQ(tabs->currentIndex(), 1);
    vxtest::keepPicture(vxtest::screenOf(window.get()), "tabs");
}

TEST_F(ToolkitTabs, WestTabsStandAlongTheLeftEdge) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(600, 640));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    auto* tabs = new VXTabWidget(window.get());
    // Set before the tabs are added, so they are laid out in a bar that is already vertical.
    tabs->setTabPosition(QTabWidget::West);
    tabs->setGeometry(0, 0, 600, 640);
    for (const char* name : {"Camera", "Audio", "Files"})
        tabs->addTab(new QLabel(name), name);
    tabs->show();
    QTabBar* bar = tabs->tabBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    EXPECT_EQ(bar->tabRect(1).size(), QSize(53, 184));
    EXPECT_LT(bar->width(), bar->height());
    // Aims near the middle of tab 1: half of the 53-pixel width, and 90 pixels into the tab that
    // starts at y = 184, below tab 0.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(26, 184 + 90));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(26, 184 + 90));
    EXPECT_EQ(tabs->currentIndex(), 1);
    vxtest::keepPicture(vxtest::screenOf(window.get()), "tabs-west");
}

} // namespace
