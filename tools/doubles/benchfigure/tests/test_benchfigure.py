"""The Python benchmarks' figure: the same verdicts as RatioRounds_test.cpp's, the same turns and
processors as its Turns case and Processors_test.cpp."""
import os
import unittest

import benchfigure


class Verdict(unittest.TestCase):
    CASES = [
        ("AtLeastMet", dict(at_least=1.2), [1.3, 1.25, 1.4, 1.21, 1.5], True, "1.30 [1.25-1.40]"),
        ("AtLeastShownAsTheGoalMeetsIt", dict(at_least=1.2), [1.199, 1.2, 1.3], True, "1.20 [1.20-1.25]"),
        ("AtLeastMedianMetButSpreadWide", dict(at_least=1.2), [0.9, 1.0, 1.3, 1.4, 1.5], False, "1.30 [1.00-1.40]"),
        ("AtMostMet", dict(at_most=1.1), [1.0, 1.05, 0.98, 1.02], True, "1.01 [0.99-1.03]"),
        ("AtMostUpperQuartileOver", dict(at_most=1.1), [1.0, 1.05, 1.3, 1.4, 1.02], False, "1.05 [1.02-1.30]"),
        ("NoRounds", dict(at_most=1.1), [], False, "0.00 [0.00-0.00]"),
    ]

    def test_median_and_the_far_quartile_meet_the_goal(self):
        for name, goal, ratios, met, text in self.CASES:
            with self.subTest(name):
                rounds = benchfigure.RatioRounds(**goal)
                for r in ratios:
                    rounds.add(r, 1.0)
                self.assertEqual(rounds.met(), met)
                self.assertEqual(rounds.ratio_text(), text)
                self.assertEqual(rounds.line("a figure", 1).split("\t")[-1], "met" if met else "MISSED")

    def test_a_difference_is_met_when_its_median_and_upper_quartile_are_within_the_bound(self):
        cases = [("Within", [(1.1, 1.0), (1.25, 1.0), (1.2, 1.0)], True, "+0.20 [+0.15-+0.22]"),
                 ("UpperQuartileOver", [(1.1, 1.0), (1.2, 1.0), (1.9, 1.0), (2.0, 1.0)], False,
                  "+0.55 [+0.17-+0.92]"),
                 ("NoRounds", [], False, "+0.00 [+0.00-+0.00]")]
        for name, pairs, met, text in cases:
            with self.subTest(name):
                rounds = benchfigure.DifferenceRounds(at_most=0.3)
                for ours, peer in pairs:
                    rounds.add(ours, peer)
                self.assertEqual(rounds.met(), met)
                self.assertEqual(rounds.difference_text(), text)
                self.assertEqual(rounds.line("a start", 2).split("\t")[-2:], ["diff <= +0.30", "met" if met else "MISSED"])

    def test_quartiles_lie_between_the_order_statistics(self):
        self.assertEqual(benchfigure.spread([5, 1, 4, 2, 3]), (2, 3, 4))
        self.assertEqual(benchfigure.spread([4, 1, 3, 2]), (1.75, 2.5, 3.25))


class Turns(unittest.TestCase):
    """As RatioRounds_test.cpp's Turns case."""

    def test_each_side_takes_each_place_equally_often_or_the_round_is_refused(self):
        order = []
        sides = [lambda s=s: order.append(s) or float(s + 1) for s in range(3)]
        self.assertEqual(benchfigure.turns(sides, 9), [9.0, 18.0, 27.0])
        firsts = [order[t * 3] for t in range(9)]
        self.assertEqual([firsts.count(s) for s in range(3)], [3, 3, 3])
        self.assertEqual(sorted(order[:3]), [0, 1, 2])  # every side once in every turn
        order.clear()
        with self.assertRaises(ValueError):
            benchfigure.turns(sides, 8)
        self.assertEqual(order, [])

    def test_a_failed_slice_fails_the_round(self):
        self.assertIsNone(benchfigure.turns([lambda: 1.0, lambda: -1.0], 4))


class Processors(unittest.TestCase):
    def setUp(self):
        self.allowed = os.sched_getaffinity(0)
        self.addCleanup(os.sched_setaffinity, 0, self.allowed)

    def test_only_those_the_process_may_use_are_chosen_and_held(self):
        two = sorted(self.allowed)[:2]
        os.sched_setaffinity(0, two)
        self.assertEqual(sorted(benchfigure.quiet_processors(8, 0.05)), two)
        line = benchfigure.hold_on_quiet_processors(1)
        held = os.sched_getaffinity(0)
        self.assertEqual(len(held), 1, line)
        self.assertIn(next(iter(held)), two)
        self.assertIn("held on %d " % next(iter(held)), line)

    def test_the_quietest_comes_first_and_ties_go_to_the_lower_number(self):
        if len(self.allowed) < 4:
            self.skipTest("fewer than four processors")
        a, b, c, d = sorted(self.allowed)[:4]
        # /proc/stat as the look sees it: d idle longest, then b, then a and c alike
        looks = iter([{a: 100, b: 100, c: 100, d: 100}, {a: 110, b: 130, c: 110, d: 150}])
        real = benchfigure._idle_ticks
        benchfigure._idle_ticks = lambda: next(looks)
        self.addCleanup(setattr, benchfigure, "_idle_ticks", real)
        self.assertEqual(benchfigure.quiet_processors(3, 0), [d, b, a])

if __name__ == "__main__":
    unittest.main()
