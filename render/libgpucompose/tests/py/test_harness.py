"""The renderer end to end through gpucompose-harness: scene records packed here with struct (the
828-byte layout the back-end sends), takes from a script, and the harness's trace and read-back
pictures checked against the take rules and numpy.

usage: test_harness.py <gpucompose-harness> <programs folder> <test images folder>
Exit 0 when every check holds, 1 otherwise, 77 without a display."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import cv2
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gpucompose_py as g  # noqa: E402

harness, programs, images = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []

# ------------------------------------------------------------------------------------------------
# Scene records.

VIDEO_INPUT, VIDEO_STILL, VIDEO_SG, VIDEO_MOVIE = 0, 1, 2, 3


def dme(**k):
    d = dict(enabled=False, srcType=VIDEO_INPUT, srcId=0, locX=0.0, locY=0.0, size=1.0, rotOn=False,
             rotAxis=0, rotX=0.0, rotY=0.0, perspective=1.0, edgeOn=False, hue=0.0, sat=0.0, lum=1.0,
             width=0.0, softOn=False, softness=0.0, cropOn=False, top=100.0, bottom=-100.0, left=-100.0,
             right=100.0, keyType=0, clip=0.0, gain=0.0, density=100.0, crkMode=0, crk=None)
    d.update(k)
    crk = d["crk"] or [0.0, 0.0, 0.0, 100.0, 50.0, 90.0] + [0.0] * 8
    return struct.pack("<?3xiifff?3xifff?3xffff?3xf?3xffffifffi???x14f", d["enabled"], d["srcType"], d["srcId"],
                       d["locX"], d["locY"], d["size"], d["rotOn"], d["rotAxis"], d["rotX"], d["rotY"],
                       d["perspective"], d["edgeOn"], d["hue"], d["sat"], d["lum"], d["width"], d["softOn"],
                       d["softness"], d["cropOn"], d["top"], d["bottom"], d["left"], d["right"], d["keyType"],
                       d["clip"], d["gain"], d["density"], d["crkMode"], False, False, False, *crk)


def title(enabled=False, srcType=VIDEO_STILL, srcId=0, keyType=1, lum=(0.0, 0.0, 100.0)):
    return struct.pack("<?3xiiifff", enabled, srcType, srcId, keyType, *lum)


def logo(enabled=False, srcId=0, locX=0.0, locY=0.0):
    return struct.pack("<?3xiff", enabled, srcId, locX, locY)


def scene(bgType=VIDEO_INPUT, bgId=0, dmes=(), titles=(), logos=(), order=(2, 3, 4, 5, 6, 7, 0, 0)):
    d = list(dmes) + [dme() for _ in range(4 - len(dmes))]
    t = list(titles) + [title() for _ in range(2 - len(titles))]
    lo = list(logos) + [logo() for _ in range(2 - len(logos))]
    rec = struct.pack("<ii", bgType, bgId) + b"".join(d) + b"".join(t) + b"".join(lo) + struct.pack(
        "<iii", 0, 0, 0) + struct.pack("<8i", *order)
    assert len(rec) == 828, len(rec)
    return rec


# ------------------------------------------------------------------------------------------------
# A run of the harness in a staged root.

def staged():
    root = tempfile.mkdtemp(prefix="gpucompose-harness-")
    cg = os.path.join(root, "usr", "lib64", "orvanta", "Cg")
    os.makedirs(cg)
    for name in os.listdir(programs):
        if name.endswith(".cg"):
            shutil.copy(os.path.join(programs, name), cg)
    shutil.copytree(images, os.path.join(root, "usr", "share", "orvanta", "test_images"))
    return root


def run(root, lines, files=None, card=False):
    work = os.path.join(root, "work")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for name, data in (files or {}).items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(line.replace("@", work + "/") for line in lines) + "\n")
    env = dict(os.environ, QV_ROOT=root, QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1")
    args = [harness] + (["--card"] if card else []) + [script, work]
    r = subprocess.run(args, env=env, capture_output=True, text=True, timeout=900)
    if r.returncode == 77:
        print("skipped:", r.stderr.strip())
        sys.exit(77)
    if r.returncode != 0:
        raise RuntimeError("harness failed: " + r.stderr[-2000:])
    trace = []
    with open(os.path.join(work, "trace.txt")) as f:
        for line in f:
            trace.append({k: float(v) for k, v in (item.split("=") for item in line.split())})
    return work, trace


def picture(work, frame, name):
    w, h = (640, 360) if name in ("pgm", "next") else (214, 120)
    raw = np.fromfile(os.path.join(work, "f%04d_%s.rgba" % (frame, name)), dtype=np.uint8)
    return raw.reshape(h, w, 4).astype(np.float64)


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + (": " + detail if detail else ""))
    if not ok:
        failures.append(name)


def compare(name, got, want, tol, skip=None):
    diff = np.abs(got[..., :3] - want[..., :3]).max(axis=-1)
    if skip is not None:
        diff = np.where(skip, 0, diff)
    worst = float(diff.max())
    check(name, worst <= tol, "largest difference %.1f (tolerance %d)" % (worst, tol))


def test_image(n, w=640, h=360):
    img = cv2.cvtColor(cv2.imread(os.path.join(images, "IN_%d_960x540.ppm" % n)), cv2.COLOR_BGR2RGB)
    return cv2.resize(img, (w, h), interpolation=cv2.INTER_LINEAR).astype(np.float64)


root = staged()
try:
    A, B = scene(bgId=0), scene(bgId=2)
    files = {"a.scene": A, "b.scene": B}
    STATE = {"IDLE": 0, "START": 1, "IN_TRANS": 2, "END": 3}

    # A mix of 25: progress 4 ... 96 in frames f to f + 23, the programme switched in f + 24, IDLE in
    # f + 25. The frames of the mix are (1 - p) A + p B.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", "mix 25", "frames 27"], files)
    f = 3
    check("mix progress 4 ... 96", all(abs(tr[f + k]["progress"] - 4 * (k + 1)) < 1e-3 for k in range(24)))
    check("mix states", tr[f]["state"] == STATE["START"] and all(tr[f + k]["state"] == STATE["IN_TRANS"]
                                                                 for k in range(1, 24)))
    check("programme switched in f + 24", tr[f + 24]["state"] == STATE["END"])
    check("IDLE in f + 25", tr[f + 25]["state"] == STATE["IDLE"] and tr[f + 25]["request"] == 0)
    a, b = test_image(1), test_image(3)
    for k in (0, 9, 23):
        p = (k + 1) * 4 / 100.0
        compare("mix frame at %d%%" % round(100 * p), picture(work, f + k, "pgm"), (1 - p) * a + p * b, 2)
    compare("after the mix PGM shows B", picture(work, f + 24, "pgm"), b, 2)
    compare("NEXT shows B throughout", picture(work, f, "next"), b, 2)
    # The programme thumbnail mixes as the programme does (214 x 120 from the thumbnail-sized inputs).
    thumbs = picture(work, f + 9, "thn_pgm")
    check("programme thumbnail mixes", thumbs[5, 5, 0] < a[5, 5, 0] and thumbs[5, 5, 0] > b[5, 5, 0])

    # A cut switches in f + 1 with no mixed frame; a 0-frame mix too.
    for take in ("cut", "mix 0"):
        work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", take, "frames 3"], files)
        f = 3
        compare(take + ": frame f shows A" if take == "cut" else take + ": frame f shows B in full",
                picture(work, f, "pgm"), a if take == "cut" else b, 2)
        compare(take + ": frame f + 1 shows B", picture(work, f + 1, "pgm"), b, 2)
        check(take + ": no mixed frame", not any(0 < t["progress"] < 100 for t in tr))
        check(take + ": IDLE in f + 2", tr[f + 2]["state"] == STATE["IDLE"])

    # A take during a take changes type and length from the next frame.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "mix 10", "frames 2", "wipe 4 1",
                          "frames 4"], files)
    check("take during a take", [round(t["progress"]) for t in tr[3:7]] == [10, 20, 75, 100] and
          tr[5]["type"] == 2 and tr[6]["state"] == STATE["END"] and tr[7]["state"] == STATE["IDLE"])

    # Hardware composition: PGM shows programme-clean input 0 (IN_3) with every key off; a take there
    # completes in the next frame without a transition.
    keyed = scene(bgId=0, dmes=[dme(enabled=True, srcId=4, size=0.5)], titles=[title(enabled=True)])
    files["k.scene"] = keyed
    files["c.scene"] = scene(bgId=4)
    work, tr = run(root, ["pgm @k.scene", "next @c.scene", "hw 1", "frames 2", "dump 1", "mix 20", "frames 1",
                          "hw 0", "frames 3"], files)
    compare("hardware composition shows programme-clean input 0", picture(work, 3, "pgm"), test_image(3), 2)
    check("a take under hardware composition completes at once", tr[3]["request"] == 0 and
          tr[3]["state"] == STATE["IDLE"] and all(t["state"] == STATE["IDLE"] for t in tr[4:]))
    compare("after it, PGM shows the next scene", picture(work, 5, "pgm"), test_image(5), 2)

    # A wipe's edge where the wipe parameters put it: pattern 1 at 50 %.
    work, tr = run(root, ["pgm @a.scene", "next @b.scene", "frames 2", "dump 1", "wipe 10 1", "frames 5"], files)
    gx, gy, off = g.wipe(1, 50, 0, 0)
    w = g.wipe_factor(640, 360, float(gx), float(gy), float(off))[..., None]
    expect = a * (1 - w) + b * w
    edge = (w[..., 0] > 0.001) & (w[..., 0] < 0.999)
    near = cv2.dilate(edge.astype(np.uint8), np.ones((3, 3), np.uint8)).astype(bool)
    compare("wipe at 50% against the wipe factor", picture(work, 7, "pgm"), expect, 3, near)
    got = picture(work, 7, "pgm")
    check("the wipe edge is at the picture's middle", np.abs(got[180, 300, :3] - b[180, 300]).max() <= 3 and
          np.abs(got[180, 340, :3] - a[180, 340]).max() <= 3)

    # The clean mask (renderer bits): title 1 and logo 2 off on the clean thumbnail only.
    still = np.zeros((540, 960, 4), np.uint8)
    still[400:500, 100:860] = (255, 255, 255, 255)  # BGRA: a white lower third, opaque
    logo_px = np.zeros((160, 160, 4), np.uint8)
    logo_px[:, :] = (0, 0, 255, 255)  # red, opaque
    files.update({"t.bgra": still.tobytes(), "l.bgra": logo_px.tobytes()})
    files["m.scene"] = scene(bgId=0, titles=[title(enabled=True, srcId=0)],
                             logos=[logo(), logo(enabled=True, srcId=1, locX=8, locY=4)])
    work, tr = run(root, ["still 0 @t.bgra", "logo 1 @l.bgra", "frames 2", "pgm @m.scene", "next @m.scene",
                          "mask 33", "frames 2", "dump 1", "frames 1"], files)
    pgm_t, clean_t = picture(work, 5, "thn_pgm"), picture(work, 5, "thn_clean")
    check("the title shows on the programme thumbnail", pgm_t[100, 107, :3].min() > 200)
    check("the title is hidden on the clean thumbnail", clean_t[100, 107, :3].min() < 200)
    lx, ly = int((1 + 8 / 16.0) / 2 * 214), int((1 - 4 / 16.0 / 0.5625) / 2 * 120)
    check("logo 2 shows on the programme thumbnail", pgm_t[ly, lx, 0] > 200 and pgm_t[ly, lx, 1] < 60)
    check("logo 2 is hidden on the clean thumbnail", not (clean_t[ly, lx, 0] > 200 and clean_t[ly, lx, 1] < 60))
    full = picture(work, 5, "pgm")
    check("the programme monitor shows both", full[450 * 360 // 540, 320, :3].min() > 200)
finally:
    shutil.rmtree(root, ignore_errors=True)

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("all checks passed")
