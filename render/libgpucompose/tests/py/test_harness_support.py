"""What the checks through gpucompose-harness share: scene records packed with struct in the 828-byte
layout the back-end sends, a staged root, a harness run with its trace, read-back pictures and the
checks. The harness, the programs folder and the test images folder come from sys.argv[1:4]."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading

import cv2
import numpy as np

# OpenCV's parallel loops run on a TBB worker pool (one thread a core) that stays up until the process
# exits, and the pool is taken down from libtbb's exit handler while the interpreter's exit goes on: the
# workers wake and end beside the other libraries' exit handlers. The checks' few resizes and dilations
# of small pictures need no pool; with one thread OpenCV runs them on the calling thread and starts none,
# so nothing but the interpreter's own thread is left running at exit (finish() checks it).
cv2.setNumThreads(1)

harness, programs, images = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []
LOG = []  # the log lines of the last run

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
        raise RuntimeError("harness failed (%d): %s %s" % (r.returncode, r.stdout[-1500:], r.stderr[-1500:]))
    with open(os.path.join(work, "log.txt")) as f:
        LOG[:] = f.read().splitlines()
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




def threads_left():
    """The threads of this process that Python did not start (a library's own pool), by id and name;
    Python's own (the interpreter's, a fixture's readers) end with the interpreter."""
    known = {str(t.native_id) for t in threading.enumerate() if t.native_id is not None}
    names = []
    for tid in os.listdir("/proc/self/task"):
        if tid not in known:
            try:
                with open("/proc/self/task/%s/comm" % tid) as f:
                    names.append(tid + ":" + f.read().strip())
            except OSError:
                pass  # ended between the listing and the read
    return names


def finish():
    # A library's thread left running here would run on beside the interpreter's exit.
    left = threads_left()
    check("no thread left running at exit", not left, "still running: " + " ".join(left) if left else "")
    if failures:
        print("%d check(s) failed" % len(failures))
        sys.exit(1)
    print("all checks passed")


STATE_NAMES = {"IDLE": 0, "START": 1, "IN_TRANS": 2, "END": 3}
