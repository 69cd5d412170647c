// display_check on the test's Xvfb: the colour bars seen in the X server's dump at the main and sub
// panel positions, the end after the display time with little processor time spent waiting, the
// flag file, and the command line.
#include "DiagTest.h"

#include <fixtures/TempRoot.h>
#include <xvfb/XvfbServer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace {

::testing::Environment* const kXvfb = ::testing::AddGlobalTestEnvironment(new xvfb::XvfbEnvironment);

// The colours at the points in an xwd dump of the whole screen, "r g b" per point.
std::map<std::string, std::string> probe(const std::filesystem::path& dir,
                                         const std::vector<std::string>& points) {
    auto dump = dir / "screen.xwd";
    std::string ignored;
    int st = diagtest::run({"sh", "-c", "exec xwd -root -silent > \"$1\"", "sh", dump.string()}, &ignored);
    std::map<std::string, std::string> out;
    if (st != 0)
        return out;
    std::vector<std::string> argv = {PYTHON3, XWD_PROBE, dump.string()};
    argv.insert(argv.end(), points.begin(), points.end());
    std::string text;
    if (diagtest::run(argv, &text) != 0)
        return out;
    std::istringstream in(text);
    for (std::string pt, r, g, b; in >> pt >> r >> g >> b;)
        out[pt] = r + " " + g + " " + b;
    return out;
}

class DisplayCheck : public testing_support::TempRoot {};

TEST_F(DisplayCheck, ColourBarsOnBothPanels) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({DISPLAY_CHECK_EXE, "-p", "cb", "-t", "2"}));
    const std::vector<std::string> points = {"120,540",  "360,540",  "600,540",   "400,1500",
                                             "560,1500", "720,1500", "1520,1500", "200,1500"};
    std::map<std::string, std::string> seen;
    ASSERT_TRUE(diagtest::waitUntil([&] {
        seen = probe(tempRoot.root(), points);
        return seen["600,540"] == "0 255 255" && seen["1520,1500"] == "0 0 0" &&
               seen["720,1500"] == "0 255 255";
    })) << "the bars never showed";
    EXPECT_EQ("255 255 255", seen["120,540"]);
    EXPECT_EQ("255 255 0", seen["360,540"]);
    EXPECT_EQ("0 255 255", seen["600,540"]);
    // The sub panel's bars are 160 wide from x 320.
    EXPECT_EQ("255 255 255", seen["400,1500"]);
    EXPECT_EQ("255 255 0", seen["560,1500"]);
    EXPECT_EQ("0 255 255", seen["720,1500"]);
    EXPECT_EQ("0 0 0", seen["200,1500"]) << "left of the sub panel nothing is drawn";
    double cpu = 0;
    auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(0, c.wait(nullptr, &cpu));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The display time is counted on the wall clock and waiting sleeps: the whole run costs a
    // small part of the time the picture stood (the drawing included).
    EXPECT_LT(cpu, 1.0) << "processor time " << cpu << " s over at least " << wall << " s of waiting";
}

TEST_F(DisplayCheck, FlagFileEndsItWithOne) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    ASSERT_TRUE(c.start({DISPLAY_CHECK_EXE, "-p", "white", "-t", "60"}));
    ASSERT_TRUE(
        diagtest::waitUntil([&] { return probe(tempRoot.root(), {"10,10"})["10,10"] == "255 255 255"; }));
    testing_support::TempRootGuard::writeFile(tempRoot.sys("/var/tmp/power_event"), "");
    EXPECT_EQ(1, c.wait());
}

TEST_F(DisplayCheck, TouchAfterThreeSecondsEndsIt) {
    XVFB_REQUIRE_DISPLAY();
    diagtest::Child c;
    // The program counts its three seconds from after its start, so its start is the earliest moment
    // they begin: the time seen when the picture shows lags by as long as a screen dump takes on a
    // loaded machine, which would make a sound end look early.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.start({DISPLAY_CHECK_EXE, "-p", "red", "-t", "60"}));
    ASSERT_TRUE(diagtest::waitUntil([&] { return probe(tempRoot.root(), {"10,10"})["10,10"] == "255 0 0"; }));
    // Clicks until one ends it; those before the third second are ignored.
    int clicks = 0;
    std::chrono::steady_clock::duration firstClick{};
    ASSERT_TRUE(diagtest::waitUntil([&] {
        if (++clicks == 1)
            firstClick = std::chrono::steady_clock::now() - started;
        diagtest::run({"xdotool", "mousemove", "500", "500", "click", "1"});
        return !c.running();
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(3))
        << "a touch ended it early";
    // A first click well inside the three seconds must not have ended it (a slow start may leave none
    // there).
    if (firstClick < std::chrono::seconds(2)) {
        EXPECT_GT(clicks, 1) << "the first touch ended it";
    }
}

struct PatternCase {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> colours; // point -> "r g b"
};

TEST_F(DisplayCheck, EveryPatternOnBothPanels) {
    XVFB_REQUIRE_DISPLAY();
    const PatternCase cases[] = {
        {"white", {"-p", "white"}, {{"100,100", "255 255 255"}, {"400,1500", "255 255 255"}}},
        {"black", {"-p", "black"}, {{"100,100", "0 0 0"}, {"400,1500", "0 0 0"}}},
        {"red", {"-p", "red"}, {{"100,100", "255 0 0"}, {"400,1500", "255 0 0"}}},
        {"half green", {"-p", "green"}, {{"100,100", "0 128 0"}, {"400,1500", "0 128 0"}}},
        {"blue", {"-p", "blue"}, {{"100,100", "0 0 255"}, {"400,1500", "0 0 255"}}},
        {"gray", {"-p", "gray"}, {{"100,100", "128 128 128"}, {"1500,1800", "128 128 128"}}},
        {"rgb word", {"-p", "rgb", "-c", "12345600"}, {{"100,100", "86 52 18"}, {"400,1500", "86 52 18"}}},
        {"checkerboard",
         {"-p", "hs"},
         {{"0,0", "0 0 0"}, {"1,0", "255 255 255"}, {"321,1080", "255 255 255"}, {"320,1080", "0 0 0"}}},
        {"lines",
         {"-p", "line"},
         {{"960,100", "0 255 255"},
          {"100,540", "0 255 255"},
          {"100,100", "0 0 0"},
          {"960,1200", "0 255 255"},
          {"320,1200", "0 255 255"}}},
        {"ramp",
         {"-p", "ramp"},
         {{"10,5", "255 255 255"},
          {"960,100", "127 0 0"},
          {"960,400", "0 127 0"},
          {"960,600", "0 0 127"},
          {"960,900", "127 127 127"},
          {"960,1200", "127 0 0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diagtest::Child child;
        std::vector<std::string> argv = {DISPLAY_CHECK_EXE, "-t", "60"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(child.start(argv));
        std::vector<std::string> points;
        for (const auto& [p, rgb] : c.colours)
            points.push_back(p);
        std::map<std::string, std::string> seen;
        bool shown = diagtest::waitUntil([&] {
            seen = probe(tempRoot.root(), points);
            return seen == c.colours;
        });
        for (const auto& [p, rgb] : c.colours)
            EXPECT_EQ(rgb, seen[p]) << p;
        EXPECT_TRUE(shown);
        testing_support::TempRootGuard::writeFile(tempRoot.sys("/var/tmp/power_event"), "");
        EXPECT_EQ(1, child.wait());
        std::filesystem::remove(tempRoot.sys("/var/tmp/power_event"));
    }
}

TEST(DisplayCheckCommandLine, ErrorsBeforeAnyWindow) {
    std::string out;
    EXPECT_EQ(255, diagtest::run({DISPLAY_CHECK_EXE, "-c", "12G4"}, &out));
    EXPECT_EQ("ERROR : illegal string [12G4]\n", out);
    EXPECT_EQ(1, diagtest::run({DISPLAY_CHECK_EXE, "-d", "left"}, &out));
    EXPECT_EQ(0u, out.find("usage: display_check -d [time] -p [pattern] -d [display]\n"));
    EXPECT_NE(std::string::npos, out.find("                      :     aqua  = FFFF0000\n"));
    EXPECT_EQ(1, diagtest::run({DISPLAY_CHECK_EXE, "-p", "plaid"}, &out));
    EXPECT_EQ(1, diagtest::run({DISPLAY_CHECK_EXE, "-q"}, &out));
}

} // namespace
