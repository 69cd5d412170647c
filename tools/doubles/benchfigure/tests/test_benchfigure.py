"""The Python benchmarks' figure: the same verdicts as RatioRounds_test.cpp's."""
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


if __name__ == "__main__":
    unittest.main()
