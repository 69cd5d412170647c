"""Receives frames from the emulated card with the header-only client, as the streaming capture does,
and checks them with numpy against the card's test files: every frame a new picture (the file's
frames in a loop, none shown twice, none blank), and the sound of exactly that frame in the 59.94i
five-frame cadence (1602, 1601, 1602, 1601, 1602), announced so by the header and continuous with
the file's samples."""
import os
import subprocess
import sys
import tempfile

import numpy as np

client, testdata = sys.argv[1], sys.argv[2]
FRAMES = 70  # more than two rounds of the 30-frame picture file
W, H = 960, 540

with tempfile.TemporaryDirectory() as tmp:
    data = os.path.join(tmp, "root/usr/share/orvanta/TestData")
    os.makedirs(data)
    for name in ("VideoData.yuv", "AudioData.pcm"):
        os.symlink(os.path.join(testdata, name), os.path.join(data, name))
    env = dict(os.environ, QV_ROOT=os.path.join(tmp, "root"), QV_PREFIX="/usr")
    r = subprocess.run([client, "rx", str(FRAMES), tmp], capture_output=True, text=True, timeout=60, env=env,
                       cwd=tmp)
    if r.returncode != 0:
        print(r.stdout, r.stderr)
        sys.exit(1)
    rows = np.fromfile(os.path.join(tmp, "rows.bgra"), dtype=np.uint8).reshape(-1, W, 4).astype(int)
    audio = np.fromfile(os.path.join(tmp, "audio.s16"), dtype="<i2").reshape(-1, 2)
    frames = np.loadtxt(os.path.join(tmp, "frames.txt"), dtype=int).reshape(-1, 2)

yuv = np.fromfile(os.path.join(testdata, "VideoData.yuv"), dtype=np.uint8).reshape(-1, H, W * 2)
pcm = np.fromfile(os.path.join(testdata, "AudioData.pcm"), dtype="<i2").reshape(-1, 2)

# The middle row of every file frame in BGRA, BT.601 video range to full range.
mid = yuv[:, H // 2, :].astype(float).reshape(len(yuv), W // 2, 4)
u, y0, v, y1 = (mid[:, :, k] - d for k, d in ((0, 128), (1, 16), (2, 128), (3, 16)))
luma = np.stack([y0, y1], axis=2).reshape(len(yuv), W) * 1.164383
cb = np.repeat(u, 2, axis=1)
cr = np.repeat(v, 2, axis=1)
ref = np.clip(np.stack([luma + 2.017232 * cb, luma - 0.391762 * cb - 0.812968 * cr, luma + 1.596027 * cr],
                       axis=2), 0, 255)

errors = []
if len(rows) != FRAMES:
    errors.append("%d pictures for %d frames" % (len(rows), FRAMES))
# The file's last and first frames differ in that row, so a stale picture at the loop shows.
assert np.abs(ref[-1] - ref[0]).max() > 16
shown = []
for i, row in enumerate(rows):
    diff = np.abs(ref - row[None, :, :3]).max(axis=(1, 2))
    want_frame = i % len(yuv)
    if diff[want_frame] > 3:
        errors.append("frame %d is not the file's frame %d (off by %d; closest file frame %d)"
                      % (i, want_frame, diff[want_frame], int(diff.argmin())))
    shown.append(int(diff.argmin()))

cadence = [1602, 1601, 1602, 1601, 1602]
want = [cadence[i % 5] for i in range(len(frames))]
if list(frames[:, 0]) != want:
    errors.append("header sample counts %s" % list(frames[:, 0]))
if list(frames[:, 1]) != want:
    errors.append("delivered sample counts %s" % list(frames[:, 1]))
n = len(audio)
if n != sum(want):
    errors.append("%d samples in %d frames, the card gives %d" % (n, len(frames), sum(want)))
idx = np.arange(n) % len(pcm)
bad = np.nonzero((audio != pcm[idx]).any(axis=1))[0]
if len(bad):
    errors.append("sound differs from the file's from sample %d on" % bad[0])
# At 30000/1001 frames a second, sound and pictures stay in step: 48000 samples per 30000/1001 frames.
drift_ms = (n / 48000.0 - len(frames) * 1001 / 30000.0) * 1000
if abs(drift_ms) > 1000 / 48000.0 * 1:
    errors.append("sound %.3f ms off its pictures after %d frames" % (drift_ms, len(frames)))
if errors:
    print("\n".join(errors))
    sys.exit(1)
print("ok: %d frames, %d samples, pictures %s..." % (len(frames), n, shown[:35]))
