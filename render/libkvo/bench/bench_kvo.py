#!/usr/bin/python3
"""Pictures per second of the vision library's hot functions beside OpenCV's, on the same seeded
1920 x 1080 pictures, OpenCV on one thread.

    python3 bench_kvo.py --bench <build>/render/libkvo/bench/kvo_bench [--min-time 0.5] [--rounds 3]

Prints one line per function: "kvo <name> ours=<pictures/s> opencv=<pictures/s> ratio=<ours/opencv>",
then the figure lines of scripts/bench.sh. The goal, a ratio of 0.7 or more, holds for every function
(each has a vectorised routine of its own for grey pictures). In each round every function is timed on
both sides back to back (the side that goes first changes from one to the next), so that a busy spell of
the machine falls on both sides of one ratio; each figure is the median of the rounds' ratios with their
quartiles. Both sides count the time of the thread that does the work, as the benchmark library does for
ours (kvo_bench's rate is per second of its thread's processor time): time the machine spends on other
programs is left out of both sides alike.
"""
import argparse
import json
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


def opencv_rate(fn, min_time):
    """Calls per second of the calling thread's processor time (OpenCV runs on this thread alone)."""
    fn()
    count, start = 0, time.thread_time()
    while True:
        fn()
        count += 1
        elapsed = time.thread_time() - start
        if elapsed >= min_time and count >= 5:
            return count / elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True, help="the kvo_bench program")
    parser.add_argument("--min-time", type=float, default=0.5)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    cv2.setNumThreads(1)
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
        def run_ours(name):
            """Our rate of one function, or None when the benchmark failed."""
            proc = subprocess.run([args.bench, "--grey=" + grey_path, "--uyvy=" + uyvy_path,
                                   "--benchmark_filter=^%s$" % name, "--benchmark_format=json",
                                   "--benchmark_min_time=%g" % args.min_time],
                                  capture_output=True, text=True)
            if proc.returncode != 0:
                sys.stderr.write(proc.stderr)
                return None
            rates = [b["pictures"] for b in json.loads(proc.stdout)["benchmarks"] if b["name"] == name]
            if len(rates) != 1:
                sys.stderr.write("kvo_bench gave no single result for %s:\n%s" % (name, proc.stdout))
                return None
            return rates[0]

        for r in range(max(1, args.rounds)):
            ours = {}
            theirs = {}
            for i, (name, fn) in enumerate(opencv.items()):
                # the side that goes first changes from function to function and from round to round
                if (r + i) % 2 == 0:
                    ours[name] = run_ours(name)
                    theirs[name] = opencv_rate(fn, args.min_time)
                else:
                    theirs[name] = opencv_rate(fn, args.min_time)
                    ours[name] = run_ours(name)
                if ours[name] is None:
                    return 1
            for name in opencv:
                shown[name].add(ours[name], theirs[name])
                print("round %d: kvo %s ours=%.1f opencv=%.1f ratio=%.2f"
                      % (r + 1, name, ours[name], theirs[name], ours[name] / theirs[name]))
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
