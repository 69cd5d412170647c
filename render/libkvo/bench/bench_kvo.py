#!/usr/bin/python3
"""Pictures per second of the vision library's hot functions beside OpenCV's, on the same seeded
1920 x 1080 pictures, OpenCV on one thread.

    python3 bench_kvo.py --bench <build>/render/libkvo/bench/kvo_bench [--min-time 0.5] [--rounds 5]
                         [--slice 0.02]

Prints one line per function and round: "round <n>: kvo <name> ours=<pictures/s> opencv=<pictures/s>
ratio=<ours/opencv>", then the figure lines of scripts/bench.sh. The goal, a ratio of 0.7 or more,
holds for every function (each has a vectorised routine of its own for grey pictures); each figure is
the median of the rounds' ratios with their quartiles.

In a round each function is timed on both sides in turns (benchfigure.turns), one slice of about
--slice seconds of each side per turn, until each side has about --min-time seconds (the side that
goes first changes from turn to turn, function to function and round to round). Our side runs in one
kvo_bench --serve process, which times each slice of calls itself; it and this process are held on
the machine's quietest processor (benchfigure.hold_on_quiet_processors), where they take turns. Both
sides count the processor time of the thread that does the work (OpenCV runs on the calling thread,
setNumThreads(1)), so time the machine spends on other programs is left out of both sides alike.

Why slices on one processor: the functions that do little work per byte (Threshold moves 4 MB a call
in 0.05 ms) run at the speed of the shared cache and of memory, and what the machine's other programs
leave of those changes over tenths of a second to seconds and from one processor to another, halving
such a function's speed. Timed as one window per side, a round's two sides fell into different spells
often enough that the ratios of one build ran from 0.6 to 1.9; in slices on two processors a round
still gave 1.8.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

import cv2
import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../tools/doubles/benchfigure"))
import benchfigure  # noqa: E402

W, H = 1920, 1080
GOAL = 0.70
VECTORISED = ("Gaussian7x7", "Laplacian", "SobelMagnitude", "UyvyToRgba", "ContrastStretch", "Threshold",
              "HalfResize", "Median3")


def opencv_slice(fn, calls):
    """Seconds of the calling thread's processor time for that many calls."""
    start = time.thread_time()
    for _ in range(calls):
        fn()
    return time.thread_time() - start


class Ours:
    """Our side: one kvo_bench --serve process timing slices of calls of one function."""

    def __init__(self, bench, grey_path, uyvy_path):
        self.proc = subprocess.Popen([bench, "--serve", "--grey=" + grey_path, "--uyvy=" + uyvy_path],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.failure = None

    def slice(self, name, calls):
        """Seconds of kvo_bench's thread for that many calls, or -1 (with self.failure) when it failed."""
        try:
            self.proc.stdin.write("%s %d\n" % (name, calls))
            self.proc.stdin.flush()
            answer = self.proc.stdout.readline().strip()
            return float(answer)
        except (BrokenPipeError, ValueError):
            self.failure = "kvo_bench --serve gave no time for %d calls of %s" % (calls, name)
            return -1.0

    def close(self):
        """The process's exit status, once it has read the end of its input."""
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        return self.proc.wait()


def calls_for(timed, seconds):
    """The number of calls that takes about `seconds` on one side (its first calls also warm it), or
    None when the side failed."""
    calls = 1
    while True:
        took = timed(calls)
        if took < 0:
            return None
        if took >= seconds / 4 or calls >= 1 << 20:
            return max(1, round(calls * seconds / max(took, 1e-9)))
        calls *= 4


def time_rounds(ours, opencv, shown, args):
    """Adds each round's rates of every function to `shown`; False when our side failed."""
    # each side's slices add up to --min-time in a round, in an even number of turns
    count = 2 * max(1, round(args.min_time / args.slice / 2))
    counts = {}  # calls of one slice, ours and OpenCV's, for each function
    for r in range(max(1, args.rounds)):
        for i, (name, fn) in enumerate(opencv.items()):
            if name not in counts:
                counts[name] = (calls_for(lambda n: ours.slice(name, n), args.slice),
                                calls_for(lambda n: opencv_slice(fn, n), args.slice))
                if None in counts[name]:
                    return False
            mine, theirs = counts[name]
            sides = [lambda: ours.slice(name, mine), lambda: opencv_slice(fn, theirs)]
            # the side that goes first changes from function to function and from round to round
            flip = (r + i) % 2 == 1
            seconds = benchfigure.turns(sides[::-1] if flip else sides, count)
            if seconds is None:
                return False
            if flip:
                seconds.reverse()
            rate_ours, rate_theirs = mine * count / seconds[0], theirs * count / seconds[1]
            shown[name].add(rate_ours, rate_theirs)
            print("round %d: kvo %s ours=%.1f opencv=%.1f ratio=%.2f"
                  % (r + 1, name, rate_ours, rate_theirs, rate_ours / rate_theirs), flush=True)
    return True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True, help="the kvo_bench program")
    parser.add_argument("--min-time", type=float, default=0.5)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--slice", type=float, default=0.02, help="seconds of one side's slice")
    args = parser.parse_args()

    cv2.setNumThreads(1)
    print(benchfigure.hold_on_quiet_processors(1), flush=True)
    rng = np.random.default_rng(2024)
    # a natural-looking grey picture: smoothed noise with edges, and a UYVY picture
    grey = np.clip(cv2.GaussianBlur(rng.integers(0, 256, (H, W), dtype=np.uint8), (0, 0), 2).astype(np.int32) * 3 - 256,
                   0, 255).astype(np.uint8)
    uyvy = rng.integers(16, 236, (H, W, 2), dtype=np.uint8)

    gauss = np.array([2, 7, 14, 18, 14, 7, 2], np.float32) / 64
    lap = np.zeros((11, 11), np.float32)
    lap[5, 0] = lap[5, 10] = lap[0, 5] = lap[10, 5] = 1
    lap[5, 5] = -4

    def sobel():
        gx = cv2.Sobel(grey, cv2.CV_32F, 1, 0)
        gy = cv2.Sobel(grey, cv2.CV_32F, 0, 1)
        return cv2.magnitude(gx, gy)

    opencv = {
        "Gaussian7x7": lambda: cv2.sepFilter2D(grey, -1, gauss, gauss),
        "Laplacian": lambda: cv2.filter2D(grey, cv2.CV_16S, lap),
        "SobelMagnitude": sobel,
        "UyvyToRgba": lambda: cv2.cvtColor(uyvy, cv2.COLOR_YUV2RGBA_UYVY),
        "ContrastStretch": lambda: cv2.normalize(grey, None, 0, 255, cv2.NORM_MINMAX),
        "Threshold": lambda: cv2.threshold(grey, 127, 255, cv2.THRESH_BINARY),
        "HalfResize": lambda: cv2.resize(grey, (W // 2, H // 2), interpolation=cv2.INTER_NEAREST),
        "Median3": lambda: cv2.medianBlur(grey, 3),
    }

    shown = {name: benchfigure.RatioRounds(at_least=GOAL) for name in opencv}
    with tempfile.TemporaryDirectory(prefix="kvobench") as folder:
        grey_path = os.path.join(folder, "grey.raw")
        uyvy_path = os.path.join(folder, "uyvy.raw")
        grey.tofile(grey_path)
        uyvy.tofile(uyvy_path)
        ours = Ours(args.bench, grey_path, uyvy_path)
        timed = time_rounds(ours, opencv, shown, args)
        status = ours.close()
        if not timed or status != 0:
            sys.stderr.write("%s (exit status %d)\n" % (ours.failure or "kvo_bench --serve failed", status))
            return 1
    # The lines scripts/bench.sh gathers into its table, each with the goal.
    for name in opencv:
        what = "vision library %s, pictures/s (peer: OpenCV, one thread)" % name
        if name not in VECTORISED:
            # no goal of its own: the line with "-" for the goal and the verdict
            fields = shown[name].line(what, 1).split("\t")
            print("\t".join(fields[:5] + ["-", "-"]))
        else:
            shown[name].print(what, 1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
