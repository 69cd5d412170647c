// One figure of scripts/bench.sh from rounds in which ours and its peer were timed next to each other:
// each round gives a ratio (ours / peer), so that a slow spell of the shared machine falls on both
// sides of one ratio; the figure is the median of those ratios with their quartiles.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace benchfigure {

// A goal on the ratio ours / peer: at least its value (rates) or at most (times).
struct Goal {
    enum class Kind { AtLeast, AtMost };
    Kind kind;
    double value;

    static Goal atLeast(double value) { return {Kind::AtLeast, value}; }
    static Goal atMost(double value) { return {Kind::AtMost, value}; }
    bool metBy(double ratio) const;
    // ">= 1.20", "<= 1.10"
    std::string text() const;
};

// Median and quartiles of some values (between order statistics, linearly).
struct Spread {
    double median = 0;
    double lower = 0;
    double upper = 0;
    size_t count = 0;

    static Spread of(std::vector<double> values);
};

class RatioRounds {
public:
    // What the goal is set on: the ratio, or our own values (a time with a bound of its own, the peer
    // shown beside it).
    enum class Judged { Ratio, Ours };

    explicit RatioRounds(Goal goal, Judged judged = Judged::Ratio) : mGoal(goal), mJudged(judged) {}

    // One round's values of the two sides, in the figure's unit (a rate or a time).
    void add(double ours, double peer);
    size_t rounds() const { return mRatios.size(); }
    Spread ratio() const { return Spread::of(mRatios); }
    double ours() const { return Spread::of(mOurs).median; }
    double peer() const { return Spread::of(mPeer).median; }
    // The median (of the ratios, or of our values) meets the goal, and so does the quartile on the
    // far side of it: three rounds in four at least as good as the goal, so that the spread is small
    // beside the margin.
    bool met() const;
    // "1.52 [1.48-1.60]": the median of our values and their quartiles.
    std::string oursText(int decimals) const;
    // "1.05 [1.02-1.09]": the median ratio and its quartiles.
    std::string ratioText() const;
    // The table's line: figure, what, ours, peer (each side's median, with the given decimals; ours
    // with its quartiles when the goal is on it), ratio, goal, verdict.
    std::string line(const std::string& what, int decimals) const;
    // Prints the line (each benchmark logs its rounds itself).
    void print(const std::string& what, int decimals) const;

private:
    Goal mGoal;
    Judged mJudged;
    std::vector<double> mOurs, mPeer, mRatios;
};

} // namespace benchfigure
