// The verdict of a figure: its median ratio and the quartile on the far side of the goal; and the
// turns its rounds are timed in.
#include <benchfigure/RatioRounds.h>
#include <benchfigure/Turns.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using benchfigure::Goal;
using benchfigure::RatioRounds;
using benchfigure::Spread;

TEST(Spread, QuartilesLieBetweenTheOrderStatistics) {
    const Spread five = Spread::of({5, 1, 4, 2, 3});
    EXPECT_DOUBLE_EQ(five.lower, 2);
    EXPECT_DOUBLE_EQ(five.median, 3);
    EXPECT_DOUBLE_EQ(five.upper, 4);
    const Spread four = Spread::of({4, 1, 3, 2});
    EXPECT_DOUBLE_EQ(four.lower, 1.75);
    EXPECT_DOUBLE_EQ(four.median, 2.5);
    EXPECT_DOUBLE_EQ(four.upper, 3.25);
    EXPECT_EQ(Spread::of({}).count, 0u);
}

struct VerdictCase {
    const char* name;
    Goal goal;
    std::vector<double> ratios; // ours per round, the peer 1
    bool met;
    const char* ratioText;
};

class Verdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(Verdict, MedianAndTheFarQuartileMeetTheGoal) {
    const VerdictCase& c = GetParam();
    RatioRounds rounds(c.goal);
    for (double r : c.ratios)
        rounds.add(r, 1);
    EXPECT_EQ(rounds.met(), c.met);
    EXPECT_EQ(rounds.ratioText(), c.ratioText);
    const std::string line = rounds.line("a figure, us (peer: something)", 1);
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), c.met ? "met" : "MISSED");
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Verdict,
    ::testing::Values(
        VerdictCase{"AtLeastMet", Goal::atLeast(1.2), {1.3, 1.25, 1.4, 1.21, 1.5}, true, "1.30 [1.25-1.40]"},
        VerdictCase{
            "AtLeastShownAsTheGoalMeetsIt", Goal::atLeast(1.2), {1.199, 1.2, 1.3}, true, "1.20 [1.20-1.25]"},
        VerdictCase{"AtLeastMedianMetButSpreadWide",
                    Goal::atLeast(1.2),
                    {0.9, 1.0, 1.3, 1.4, 1.5},
                    false,
                    "1.30 [1.00-1.40]"},
        VerdictCase{"AtMostMet", Goal::atMost(1.1), {1.0, 1.05, 0.98, 1.02}, true, "1.01 [0.99-1.03]"},
        VerdictCase{"AtMostUpperQuartileOver",
                    Goal::atMost(1.1),
                    {1.0, 1.05, 1.3, 1.4, 1.02},
                    false,
                    "1.05 [1.02-1.30]"},
        VerdictCase{"NoRounds", Goal::atMost(1.1), {}, false, "0.00 [0.00-0.00]"}),
    [](const ::testing::TestParamInfo<VerdictCase>& i) { return std::string(i.param.name); });

// A time with a bound of its own: our values are judged, the ratio to the peer only shown.
TEST(Verdict, AGoalOnOurValuesJudgesThemAndShowsTheirQuartiles) {
    RatioRounds startup(Goal::atMost(1.5), RatioRounds::Judged::Ours);
    for (double s : {1.2, 1.4, 1.3, 1.45, 1.35})
        startup.add(s, 0.15);
    EXPECT_TRUE(startup.met());
    EXPECT_EQ(startup.line("start, s (peer: a bare program)", 2),
              "figure\tstart, s (peer: a bare program)\t1.35 [1.30-1.40]\t0.15\t9.00 [8.67-9.33]\t<= 1.50\tmet");
    startup.add(1.6, 0.15);
    startup.add(1.7, 0.15);
    EXPECT_FALSE(startup.met()); // the upper quartile is past the bound
}

// Every side takes every place of the order equally often: a count of turns that cannot give that is
// refused before any slice runs.
TEST(Turns, EachSideTakesEachPlaceEquallyOftenOrTheRoundIsRefused) {
    std::vector<int> firsts(3, 0);
    int calls = 0;
    std::vector<benchfigure::Turns::Slice> sides;
    for (int s = 0; s < 3; ++s)
        sides.push_back([&, s] {
            if (calls++ % 3 == 0)
                ++firsts[static_cast<size_t>(s)];
            return 1.0;
        });
    EXPECT_EQ(benchfigure::Turns::run(sides, 9), std::vector<double>(3, 9.0));
    EXPECT_EQ(firsts, std::vector<int>(3, 3));
    calls = 0;
    EXPECT_THROW(benchfigure::Turns::run(sides, 8), std::invalid_argument);
    EXPECT_EQ(calls, 0);
}

} // namespace
