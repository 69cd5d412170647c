"""One figure of scripts/bench.sh from rounds in which ours and its peer were timed next to each other,
as RatioRounds.h makes it for the C++ benchmarks: each round gives a ratio (ours / peer); the figure is
the median ratio with its quartiles, met when the median and the quartile on the far side of the goal
both meet it."""
import sys


def spread(values):
    """(lower quartile, median, upper quartile), between order statistics, linearly."""
    v = sorted(values)
    if not v:
        return (0.0, 0.0, 0.0)

    def at(p):
        x = p * (len(v) - 1)
        i = int(x)
        return v[i] + (x - i) * (v[i + 1] - v[i]) if i + 1 < len(v) else v[i]

    return (at(0.25), at(0.5), at(0.75))


class RatioRounds:
    def __init__(self, at_least=None, at_most=None):
        assert (at_least is None) != (at_most is None)
        self.at_least = at_least is not None
        self.goal = at_least if self.at_least else at_most
        self.ours, self.peer, self.ratios = [], [], []

    def add(self, ours, peer):
        self.ours.append(ours)
        self.peer.append(peer)
        self.ratios.append(ours / peer if peer else 0.0)

    def _meets(self, ratio):
        # what the table shows is what is judged: a ratio printed as 1.20 meets ">= 1.20"
        r = round(ratio, 2)
        return r >= self.goal if self.at_least else r <= self.goal

    def met(self):
        if not self.ratios:
            return False
        lower, median, upper = spread(self.ratios)
        return self._meets(median) and self._meets(lower if self.at_least else upper)

    def goal_text(self):
        return "%s %.2f" % (">=" if self.at_least else "<=", self.goal)

    def ratio_text(self):
        lower, median, upper = spread(self.ratios)
        return "%.2f [%.2f-%.2f]" % (median, lower, upper)

    def line(self, what, decimals):
        return "figure\t%s\t%.*f\t%.*f\t%s\t%s\t%s" % (
            what, decimals, spread(self.ours)[1], decimals, spread(self.peer)[1], self.ratio_text(),
            self.goal_text(), "met" if self.met() else "MISSED")

    def print(self, what, decimals, out=sys.stdout):
        out.write(self.line(what, decimals) + "\n")
        out.flush()


class DifferenceRounds:
    """A time of ours against the same time on a peer's side (the same program on an empty root beside
    one at the lists' maxima), each round giving the difference ours - peer; the figure is the median
    difference with its quartiles, met when the median and the upper quartile are at most the goal (a
    bound in the figure's unit)."""

    def __init__(self, at_most):
        self.goal = at_most
        self.ours, self.peer, self.differences = [], [], []

    def add(self, ours, peer):
        self.ours.append(ours)
        self.peer.append(peer)
        self.differences.append(ours - peer)

    def met(self):
        if not self.differences:
            return False
        _, median, upper = spread(self.differences)
        # what the table shows is what is judged
        return round(median, 2) <= self.goal and round(upper, 2) <= self.goal

    def goal_text(self):
        return "diff <= %+.2f" % self.goal

    def difference_text(self):
        lower, median, upper = spread(self.differences)
        return "%+.2f [%+.2f-%+.2f]" % (median, lower, upper)

    def line(self, what, decimals):
        return "figure\t%s\t%.*f\t%.*f\t%s\t%s\t%s" % (
            what, decimals, spread(self.ours)[1], decimals, spread(self.peer)[1], self.difference_text(),
            self.goal_text(), "met" if self.met() else "MISSED")

    def print(self, what, decimals, out=sys.stdout):
        out.write(self.line(what, decimals) + "\n")
        out.flush()
