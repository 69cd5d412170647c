// touchlines: the line check in process (samples, lifting, jumps, the pace maker) and the program on
// the test's X server, dragged with XTest behind the pace maker.
#include "LineCheck.h"
#include "QtDiagTest.h"

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class TouchLines : public diagtest::QtRoot {};

TEST_F(TouchLines, StartsOnlyInTheTopRightSquare) {
    diagtest::EndRecorder end;
    LineCheck w(diag::Screen::Main, 12);
    w.sample(1800, 10);
    EXPECT_EQ(LineCheck::Start, w.state());
    w.sample(1900, 70);
    EXPECT_EQ(LineCheck::Start, w.state());
    w.sample(1900, 10);
    EXPECT_EQ(LineCheck::Horizon, w.state());
}

TEST_F(TouchLines, JumpOfTheThresholdFailsOneLessPasses) {
    struct Row {
        int threshold, step;
        LineCheck::State after;
    };
    const Row rows[] = {{12, 11, LineCheck::Horizon},
                        {12, 12, LineCheck::TryAgain},
                        {30, 29, LineCheck::Horizon},
                        {30, 30, LineCheck::TryAgain}};
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.threshold) + " " + std::to_string(r.step));
        diagtest::EndRecorder end;
        LineCheck w(diag::Screen::Main, r.threshold);
        w.sample(1900, 10);
        w.sample(1900 - r.step, 10);
        EXPECT_EQ(r.after, w.state());
    }
}

TEST_F(TouchLines, OvertakingOrLiftingFails) {
    diagtest::EndRecorder end;
    LineCheck w(diag::Screen::Main, 12);
    int pm = w.paceMaker().x;
    w.sample(1900, 10);
    for (int x = 1900; x >= pm; x -= 8)
        w.sample(x, 10);
    EXPECT_EQ(LineCheck::Horizon, w.state());
    w.sample(pm - 4, 10); // ahead of the pace maker
    EXPECT_EQ(LineCheck::TryAgain, w.state());
    EXPECT_EQ(1920 - 64, w.paceMaker().x) << "the pace maker starts again";
    w.sample(1900, 10);
    EXPECT_EQ(LineCheck::Horizon, w.state());
    w.sample(1900, 70); // off the top edge
    EXPECT_EQ(LineCheck::TryAgain, w.state());
    w.sample(1900, 10);
    w.lift();
    EXPECT_EQ(LineCheck::TryAgain, w.state());
}

TEST_F(TouchLines, ALateTickTakesEveryStepDueSince) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    LineCheck w(diag::Screen::Main, 12);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    w.repaint(); // the first paint starts the pace maker
    int steps0 = w.paceMaker().steps;
    // The event loop held for a second, as a busy box holds it: one tick comes, five steps late.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    w.timeout_pm();
    EXPECT_GE(w.paceMaker().steps - steps0, 4) << "the pace maker keeps its 320 pixels a second";
    int steps1 = w.paceMaker().steps;
    w.timeout_pm();
    EXPECT_EQ(steps1, w.paceMaker().steps) << "no step before its time";
}

TEST_F(TouchLines, TouchEventsAndTheWholeLine) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    LineCheck w(diag::Screen::Sub, 12);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    auto* dev = xvfb::QtEnvironment::touchDevice();
    // Let the pace maker run ahead: along the top and well down the left edge.
    ASSERT_TRUE(diagtest::qtWaitUntil([&] { return w.paceMaker().y > 800; }));
    QTest::touchEvent(&w, dev).press(0, QPoint(1270, 10), &w);
    EXPECT_EQ(LineCheck::Horizon, w.state());
    for (int x = 1262; x >= 30; x -= 8)
        QTest::touchEvent(&w, dev).move(0, QPoint(x, 10), &w);
    EXPECT_EQ(LineCheck::Vertical, w.state());
    for (int y = 18; y <= 740; y += 8)
        QTest::touchEvent(&w, dev).move(0, QPoint(30, y), &w);
    EXPECT_EQ(LineCheck::Ok, w.state());
    {
        // The paint reaches the X server on its own time: the grabs are taken until they show it.
        int green = 0, trace = 0;
        diagtest::qtWaitUntil([&] {
            QImage shot = xvfb::grabScreen();
            green = trace = 0;
            for (int y = 300; y < 450; y += 2)
                for (int x = 100; x < 400; x += 2)
                    green += shot.pixelColor(x, y) == QColor("green");
            for (int y = 100; y < 700; ++y)
                trace += shot.pixelColor(30, y) == QColor(Qt::red);
            return green > 300 && trace > 400;
        });
        EXPECT_GT(green, 300) << "the green \"OK\"";
        EXPECT_GT(trace, 400) << "the red trace down the left edge";
    }
    QTest::touchEvent(&w, dev).release(0, QPoint(30, 740), &w);
    EXPECT_EQ(LineCheck::Ok, w.state()) << "lifting in OK does not fail";
    ASSERT_TRUE(diagtest::qtWaitUntil([&] { return end.status().has_value(); }));
    EXPECT_EQ(0, *end.status());
}

TEST_F(TouchLines, ReleaseHalfWayShowsTryAgain) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::EndRecorder end;
    LineCheck w(diag::Screen::Main, 12);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 30000));
    auto* dev = xvfb::QtEnvironment::touchDevice();
    QTest::touchEvent(&w, dev).press(0, QPoint(1900, 10), &w);
    for (int x = 1892; x >= 1800; x -= 8)
        QTest::touchEvent(&w, dev).move(0, QPoint(x, 10), &w);
    QTest::touchEvent(&w, dev).release(0, QPoint(1800, 10), &w);
    EXPECT_EQ(LineCheck::TryAgain, w.state());
    w.repaint();
    QImage shot = w.grab().toImage();
    int red = 0;
    for (int y = 440; y < 640; y += 2)
        for (int x = 200; x < 1500; x += 2)
            red += shot.pixelColor(x, y) == QColor("red");
    EXPECT_GT(red, 500) << "the red \"Try Again\"";
}

class TouchLinesProgram : public testing_support::TempRoot {};

// The finger: XTest moves along the top from (1892, 10) and down the left edge to (30, stopAtY), 8
// pixels at a time and at most one every 40 ms (200 pixels a second, slower than the pace maker's 320).
// Each move waits for the program's sample of it: moves sent while the program or the X server is held
// (a busy box) reach the program merged into one, which the check rightly takes for a jump. Empty on
// success, else what was missed.
std::string dragBehind(diagtest::Child& c, int stopAtY) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return "no X display";
    std::vector<std::pair<int, int>> path;
    for (int x = 1892; x >= 30; x -= 8)
        path.emplace_back(x, 10);
    for (int y = 18; y <= stopAtY; y += 8)
        path.emplace_back(30, y);
    XTestFakeMotionEvent(dpy, -1, 1900, 10, 0);
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XFlush(dpy);
    std::string missed;
    size_t from = 0;
    auto sent = std::chrono::steady_clock::now();
    for (const auto& [x, y] : path) {
        std::this_thread::sleep_until(sent + std::chrono::milliseconds(40));
        sent = std::chrono::steady_clock::now();
        XTestFakeMotionEvent(dpy, -1, x, y, 0);
        XFlush(dpy);
        const std::string sample = "(x,y=" + std::to_string(x) + "," + std::to_string(y) + ")\n";
        if (!c.waitForOutput(sample, &from, std::chrono::seconds(10))) {
            missed = "no sample " + sample.substr(0, sample.size() - 1) + " within 10 s";
            break;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XCloseDisplay(dpy);
    return missed;
}

// The drag with the program running, and with it held for a second half-way along the top.
TEST_F(TouchLinesProgram, DragBehindThePaceMakerEndsWithZero) {
    XVFB_REQUIRE_DISPLAY();
    for (int holdMs : {0, 1000}) {
        SCOPED_TRACE("program held for " + std::to_string(holdMs) + " ms");
        diagtest::Child c;
        ASSERT_TRUE(c.start({TOUCHLINES_EXE}));
        // The window is up once the pace maker's blue squares show along the top.
        ASSERT_TRUE(diagtest::qtWaitUntil(
            [] { return xvfb::grabScreen().pixelColor(1800, 30) == QColor(Qt::blue); }));
        std::thread hold;
        if (holdMs > 0)
            hold = std::thread([&c, holdMs] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                kill(c.pid, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
                kill(c.pid, SIGCONT);
            });
        std::string missed = dragBehind(c, 1018); // 1018: the sample that ends the line
        if (hold.joinable())
            hold.join();
        std::string out;
        int status = c.wait(&out);
        const std::string last = out.substr(out.size() > 300 ? out.size() - 300 : 0);
        EXPECT_EQ("", missed) << "the program's last samples:\n" << last;
        EXPECT_EQ(0, status) << "the program's last samples:\n" << last;
        EXPECT_NE(std::string::npos, out.find("diff: 8 (x,y=1884,10)\n"));
        EXPECT_NE(std::string::npos, out.find("(x,y=30,1018)\n"));
    }
}

TEST_F(TouchLinesProgram, FlagFileEndsItWithZero) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({TOUCHLINES_EXE, "-d", "sub", "-t", "30"}));
    ASSERT_TRUE(
        diagtest::qtWaitUntil([] { return xvfb::grabScreen().pixelColor(1160, 30) == QColor(Qt::blue); }));
    testing_support::TempRootGuard::writeFile(tempRoot.sys("/var/tmp/power_event"), "");
    EXPECT_EQ(0, c.wait());
}

TEST(TouchLinesCommandLine, BadOptions) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"-d", "left"}, {"-x"}, {"-t", "abc"}}) {
        std::vector<std::string> argv = {TOUCHLINES_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(1, diagtest::run(argv)) << args[0];
    }
}

} // namespace
