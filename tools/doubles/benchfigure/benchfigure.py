"""One figure of scripts/bench.sh from rounds in which ours and its peer were timed next to each other,
as RatioRounds.h makes it for the C++ benchmarks: each round gives a ratio (ours / peer); the figure is
the median ratio with its quartiles, met when the median and the quartile on the far side of the goal
both meet it. turns() times the sides of a round in short slices as Turns.h does, and
hold_on_quiet_processors() holds a run where Processors.h does."""
import os
import sys
import time

LOOK_SECONDS = 0.2  # how long the look at the processors lasts, unless told


def _idle_ticks():
    """Idle ticks (idle and waiting for I/O) of every processor /proc/stat lists."""
    idle = {}
    try:
        with open("/proc/stat") as stat:
            for line in stat:
                words = line.split()
                if len(words) > 5 and words[0].startswith("cpu") and words[0][3:].isdigit():
                    idle[int(words[0][3:])] = int(words[4]) + int(words[5])
    except OSError:
        pass
    return idle


def quiet_processors(n, seconds=LOOK_SECONDS):
    """The n processors, of those this process may use, that were idle longest over a look of
    `seconds` at /proc/stat (fewer when fewer are allowed), least busy first; among equals the lower
    number."""
    allowed = os.sched_getaffinity(0)
    before = _idle_ticks()
    time.sleep(seconds)
    after = _idle_ticks()
    by_idle = sorted((-(ticks - before[cpu]), cpu) for cpu, ticks in after.items()
                     if cpu in allowed and cpu in before)
    return [cpu for _, cpu in by_idle[:n]]


def hold_on_quiet_processors(n):
    """Holds the calling thread, and every process it starts afterwards, on the n quietest processors
    (see quiet_processors): on a shared machine the scheduler would otherwise put the sides of a round
    on processors of different speed (a busy neighbour on the same core, a virtual processor whose
    host is busy), and a round's ratio would measure where each side ran as much as its work. To be
    called before the benchmark starts any thread or process. Returns a line for the log that names
    them, or says why the run goes on unheld."""
    cpus = quiet_processors(n)
    if not cpus:
        return "processors: the machine's list could not be read; the run is not held on any"
    names = ",".join(str(c) for c in cpus)
    try:
        os.sched_setaffinity(0, cpus)
    except OSError:
        return "processors: holding the run on %s was refused; the run is not held on any" % names
    return "processors: every process of the run held on %s (the least busy over %.1f s)" % (names, LOOK_SECONDS)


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


def turns(sides, count):
    """Each side's seconds summed over `count` turns, one slice of every side per turn, the order
    rotating from turn to turn, so that load which comes and goes on a shared machine falls on every
    side of a round alike; None when a slice failed (gave a negative time). A side is a callable that
    runs one slice (the same work every time) and gives its seconds. count must be a multiple of the
    number of sides, so that every side takes every place in the order equally often (a side that goes
    first may meet caches colder than the one after it); any other count raises ValueError before a
    slice runs."""
    n = len(sides)
    if n == 0 or count < 0 or count % n != 0:
        raise ValueError("%d turns do not give each of %d sides each place equally often" % (count, n))
    seconds = [0.0] * n
    for t in range(count):
        for i in range(n):
            side = (t + i) % n
            s = sides[side]()
            if s < 0:
                return None
            seconds[side] += s
    return seconds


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
