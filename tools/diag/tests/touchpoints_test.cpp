// touchpoints with touch events delivered in process: the count of fingers still missing, the discs
// and their colours, the pass on each screen, and "Quit"; the program's command line.
#include "MulitPoint.h"
#include "QtDiagTest.h"

#include <gtest/gtest.h>

namespace {

// Initialised before main, so the environment is registered before the tests run. GoogleTest owns
// and deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// Presses all the fingers in one event, so the widget sees the full count at once. They stand 90
// pixels apart, 19 to a row: finger 18 is at x 1720, and finger 19 starts a second row at (100, y
// + 150).
void touch(QWidget* w, int count, int y = 300) {
    auto seq = QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice());
    for (int i = 0; i < count; ++i)
        seq.press(i, QPoint(100 + 90 * (i % 19), y + 150 * (i / 19)), w);
    seq.commit();
}

// Lifts the fingers that touch() put down. Ids and positions are worked out the same way, so count
// and y must match the earlier call.
void release(QWidget* w, int count, int y = 300) {
    auto seq = QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice());
    for (int i = 0; i < count; ++i)
        seq.release(i, QPoint(100 + 90 * (i % 19), y + 150 * (i / 19)), w);
    seq.commit();
}

class TouchPoints : public diagtest::QtRoot {};

// The cases sit on both sides of each screen's limit: ten against nine on main, six against five
// on sub.
struct PassCase {
    const char* name;
    diag::Screen screen;
    int fingers;
    bool passes;
};

TEST_F(TouchPoints, EnoughFingersPass) {
    XVFB_REQUIRE_DISPLAY();
    const PassCase cases[] = {{"ten on main", diag::Screen::Main, 10, true},
                              {"nine on main", diag::Screen::Main, 9, false},
                              {"six on sub", diag::Screen::Sub, 6, true},
                              {"five on sub", diag::Screen::Sub, 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diagtest::EndRecorder end;
        MulitPoint w(c.screen);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
        touch(&w, c.fingers);
        w.repaint();
        EXPECT_EQ(w.required() - c.fingers, w.missing());
        EXPECT_EQ(c.passes, w.done());
        if (c.passes) {
            // The end comes after the pass, from the event loop, so it has to be waited for.
            ASSERT_TRUE(diagtest::qtWaitUntil([&] { return end.status().has_value(); }));
            EXPECT_EQ(0, *end.status());
        } else {
            // Runs the event loop for a moment, so that a wrongly started end has time to show.
            QTest::qWait(50);
            EXPECT_FALSE(end.status().has_value());
        }
    }
}

TEST_F(TouchPoints, DiscsFollowTheFingersAndLiftingClearsThem) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    MulitPoint w(diag::Screen::Main);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    touch(&w, 3);
    w.repaint();
    QImage shot = w.grab().toImage();
    // Discs reach 70 pixels from their centres and the fingers are 90 apart, so neighbours overlap
    // but no centre is covered by another disc.
    EXPECT_EQ(QColor("green"), shot.pixelColor(100, 300));
    EXPECT_EQ(QColor("purple"), shot.pixelColor(190, 300));
    // 60 pixels right of the third finger is still inside its radius of 70, and 150 from the
    // second finger, so only the third disc can colour it.
    EXPECT_EQ(QColor("red"), shot.pixelColor(280 + 60, 300)) << "140 pixels across";
    EXPECT_EQ(7, w.missing());
    release(&w, 3);
    w.repaint();
    EXPECT_EQ(10, w.missing()) << "the full count again";
    shot = w.grab().toImage();
    EXPECT_NE(QColor("green"), shot.pixelColor(100, 300));
}

TEST_F(TouchPoints, TwentyFingersDoNotCrash) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    MulitPoint w(diag::Screen::Main);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    touch(&w, 20);
    w.repaint();
    EXPECT_EQ(-10, w.missing()) << "more fingers than required count below zero";
    // Exactly ten fingers pass on main, but a count below zero is not a pass.
    EXPECT_FALSE(w.done());
    QImage shot = w.grab().toImage();
    // The 15th point (index 14) takes the list's first colour again.
    QPoint p15(100 + 90 * 14, 300);
    // The list has 14 colours, so index 14 wraps to the first. The next fingers are 90 pixels to
    // either side and the second row is 150 below, so no other disc reaches this point.
    EXPECT_EQ(QColor("green"), shot.pixelColor(p15));
}

TEST_F(TouchPoints, QuitEndsWith255) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    MulitPoint w(diag::Screen::Sub);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    EXPECT_EQ(QStringLiteral("Quit"), w.quitButton()->text());
    EXPECT_EQ(QSize(100, 50), w.quitButton()->size());
    QTest::mouseClick(w.quitButton(), Qt::LeftButton);
    // The click is delivered before mouseClick returns, so the end is expected at once, without a
    // wait.
    ASSERT_TRUE(end.status().has_value());
    EXPECT_EQ(255, *end.status());
}

TEST(TouchPointsProgram, LastScreenOptionCounts) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({TOUCHPOINTS_EXE, "-d", "main", "-d", "sub"}));
    QRect g;
    ASSERT_TRUE(diagtest::qtWaitUntil([&] {
        QString ids = xvfb::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--pid"), QString::number(c.pid)});
        const QStringList list = ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Until the window is up the search lists nothing, and the wait asks again.
        if (list.isEmpty())
            return false;
        g = xvfb::xdotoolWindowGeometry(list.last().toULong());
        return g.isValid();
    }));
    // The size of the sub screen, so the later -d replaced the earlier one.
    EXPECT_EQ(QSize(1280, 768), g.size());
}

TEST(TouchPointsProgram, BadCommandLineEndsWithOne) {
    // In the last row two valid options come before the bad one, which must still end the program
    // with 1.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-d", "left"}, {"-x"}, {"-d", "main", "-d", "sub", "-q"}}) {
        std::vector<std::string> argv = {TOUCHPOINTS_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(1, diagtest::run(argv)) << args[0];
    }
}

} // namespace
