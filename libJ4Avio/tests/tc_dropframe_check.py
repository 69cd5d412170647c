#!/usr/bin/python3
"""Drop-frame time code of the card library against SMPTE ST 12-1 drop-frame counting at 30 frames
(29.97 Hz): frame numbers 0 and 1 are omitted at the start of each minute except minutes 00, 10, 20,
30, 40 and 50. 1000 seeded random cases each of calc (count forward or back) and num_of_dropframe."""
import random
import subprocess
import sys

FPS = 30
DAY = FPS * 86400 - 2 * (1440 - 144)


def label_to_count(h, m, s, f):
    minutes = 60 * h + m
    return FPS * (3600 * h + 60 * m + s) + f - 2 * (minutes - minutes // 10)


def count_to_label(n):
    n %= DAY
    ten_minutes, rest = divmod(n, 10 * 60 * FPS - 18)
    if rest < 60 * FPS:  # the first minute of each ten keeps every number
        minute_in_block, frame_in_minute = 0, rest
    else:
        minute_in_block = 1 + (rest - 60 * FPS) // (60 * FPS - 2)
        frame_in_minute = (rest - 60 * FPS) % (60 * FPS - 2) + 2
    minutes = 10 * ten_minutes + minute_in_block
    return minutes // 60, minutes % 60, frame_in_minute // FPS, frame_in_minute % FPS


def dropped_between(h1, m1, h2, m2):
    a, b = 60 * h1 + m1, 60 * h2 + m2
    if b < a:
        b += 1440
    return sum(2 for minute in range(a + 1, b + 1) if minute % 10 != 0)


def main():
    rng = random.Random(20240612)
    lines, expected = [], []
    for _ in range(1000):
        start = count_to_label(rng.randrange(DAY))
        n = rng.randrange(-300000, 300000)
        lines.append("calc %d %d %d %d %d" % (*start, n))
        expected.append("%d %d %d %d" % count_to_label(label_to_count(*start) + n))
    for _ in range(1000):
        h1, m1, h2, m2 = rng.randrange(24), rng.randrange(60), rng.randrange(24), rng.randrange(60)
        lines.append("drop %d %d %d %d" % (h1, m1, h2, m2))
        expected.append(str(dropped_between(h1, m1, h2, m2)))
    out = subprocess.run([sys.argv[1]], input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    got = out.stdout.split("\n")
    bad = [(lines[i], expected[i], got[i]) for i in range(len(lines)) if got[i] != expected[i]]
    for case in bad[:10]:
        print("case %s: expected %s, got %s" % case)
    if bad:
        print("%d of %d cases differ" % (len(bad), len(lines)))
        return 1
    print("%d cases agree" % len(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
