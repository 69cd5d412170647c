// diagbutton: the grid of each screen in process, and the program on the test's X server pressed
// with xdotool: the five targets in order, grey buttons, "Quit" and the power-event flag file.
#include "DiagWidget.h"
#include "QtDiagTest.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <QPushButton>

namespace {

// One row per screen: the grid size in buttons, the row of "Quit" in column 0, and the five
// targets as column and row in the order they must be pressed. The targets are the corners
// clockwise from the top left, then the middle, at half of each count: 30 / 2 and 17 / 2 give (15,
// 8), and 20 by 12 gives (10, 6).
struct GridCase {
    const char* name;
    diag::Screen screen;
    int columns, rows, quitRow;
    std::vector<QPoint> targets;
};

class DiagButton : public diagtest::QtRoot {};

TEST_F(DiagButton, GridOfEachScreen) {
    const GridCase cases[] = {
        {"main", diag::Screen::Main, 30, 17, 8, {{0, 0}, {29, 0}, {29, 16}, {0, 16}, {15, 8}}},
        {"sub", diag::Screen::Sub, 20, 12, 6, {{0, 0}, {19, 0}, {19, 11}, {0, 11}, {10, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the widget, so it is destroyed after it and is there for the widget's
        // whole life.
        diagtest::EndRecorder end;
        DiagWidget w(c.screen);
        EXPECT_EQ(c.columns * c.rows, w.findChildren<QPushButton*>().size());
        EXPECT_EQ(c.columns, w.columns());
        EXPECT_EQ(c.rows, w.rows());
        // Buttons are 64 pixels square with no gaps. The last one on main starts at (1856, 1024),
        // so a changed size, gap or margin shows up here.
        EXPECT_EQ(QRect(64 * (c.columns - 1), 64 * (c.rows - 1), 64, 64),
                  w.button(c.columns - 1, c.rows - 1)->geometry());
        EXPECT_EQ(QStringLiteral("Quit"), w.quitButton()->text());
        EXPECT_EQ(w.button(0, c.quitRow), w.quitButton());
        EXPECT_EQ(QVector<QPoint>(c.targets.begin(), c.targets.end()), w.targets());
        EXPECT_EQ(QStringLiteral("Push"), w.button(0, 0)->text());
        // A grey button changes nothing; the targets advance in order; the fifth press ends it.
        w.button(3, 3)->click();
        // The step counts from one and names the target now awaited, so pressing target i, counted
        // from zero, leaves it at i + 2.
        EXPECT_EQ(1, w.step());
        for (int i = 0; i < 5; ++i) {
            QPoint t = c.targets[static_cast<size_t>(i)];
            EXPECT_EQ(QStringLiteral("Push"), w.button(t.x(), t.y())->text()) << i;
            // Asked before each press, so an end that comes one target too early is caught.
            EXPECT_FALSE(end.status().has_value());
            w.button(t.x(), t.y())->click();
            // The fifth press ends the check, so only the first four targets are tried a second
            // time.
            if (i < 4) {
                EXPECT_EQ(QString(), w.button(t.x(), t.y())->text()) << "the pressed target turns grey";
                w.button(t.x(), t.y())->click();
                EXPECT_EQ(i + 2, w.step()) << "a former target no longer advances";
            }
        }
        ASSERT_TRUE(end.status().has_value());
        EXPECT_EQ(0, *end.status());
    }
}

class DiagButtonProgram : public testing_support::TempRoot {
protected:
    // Takes a new grab on each call, so a wait built on it sees the screen change.
    QColor at(int x, int y) { return xvfb::grabScreen().pixelColor(x, y); }
    // The style's shading lightens the red target's face; its hue stays.
    bool isRed(int x, int y) {
        QColor c = at(x, y);
        return c.red() > 200 && c.green() < 160 && c.blue() < 160;
    }
    void click(int x, int y) {
        diagtest::run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    }
};

TEST_F(DiagButtonProgram, FiveTargetsInOrderEndWithZero) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({DIAGBUTTON_EXE}));
    // Ten pixels in from the corner of button (0, 0) is on its face but clear of the label in the
    // middle.
    ASSERT_TRUE(diagtest::qtWaitUntil([&] { return isRed(10, 10); })) << "the first target never showed";
    click(500, 500); // a grey button
    click(20, 20);
    // Centres of the four targets left after the first: column * 64 + 32 and row * 64 + 32, so
    // (29, 16) gives (1888, 1056). Taking 22 off each brings the probe back to ten pixels inside
    // the button.
    const std::vector<QPoint> centres = {{1888, 32}, {1888, 1056}, {32, 1056}, {992, 544}};
    for (const QPoint& p : centres) {
        // The next click has to wait for the red, or it could land while the button is still grey
        // and be lost.
        ASSERT_TRUE(diagtest::qtWaitUntil([&] { return isRed(p.x() - 22, p.y() - 22); }))
            << "target at " << p.x() << "," << p.y();
        click(p.x(), p.y());
    }
    std::string out;
    EXPECT_EQ(0, c.wait(&out));
    EXPECT_EQ(
        "diagbutton.cpp: 0\ndiagbutton.cpp: 1\ndiagbutton.cpp: 2\ndiagbutton.cpp: 3\ndiagbutton.cpp: 4\n"
        "diagbutton.cpp: 5\n",
        out);
}

TEST_F(DiagButtonProgram, QuitEndsWith255) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({DIAGBUTTON_EXE}));
    ASSERT_TRUE(diagtest::qtWaitUntil([&] { return isRed(10, 10); }));
    // Column 0, row 8 of the main grid: 8 * 64 + 32 = 544.
    click(32, 544);
    EXPECT_EQ(255, c.wait());
}

TEST_F(DiagButtonProgram, FlagFileEndsWithOne) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({DIAGBUTTON_EXE, "-d", "sub"}));
    ASSERT_TRUE(diagtest::qtWaitUntil([&] { return isRed(10, 10); }));
    QColor quit = at(10, 6 * 64 + 10);
    EXPECT_GT(quit.lightness(), 220) << "the sub screen's white Quit in row 6";
    // The file is empty, so its presence alone must end the program. It is written once the red
    // target shows, when the program is known to be running.
    testing_support::TempRootGuard::writeFile(tempRoot.sys("/var/tmp/power_event"), "");
    EXPECT_EQ(1, c.wait());
}

TEST(DiagButtonCommandLine, UnknownScreen) {
    EXPECT_EQ(1, diagtest::run({DIAGBUTTON_EXE, "-d", "left"}));
    EXPECT_EQ(1, diagtest::run({DIAGBUTTON_EXE, "-x"}));
}

} // namespace
