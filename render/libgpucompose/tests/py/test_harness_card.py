"""The renderer on the card emulation through gpucompose-harness --card: with a one-frame
VideoData.yuv in the test root, the NEXT monitor with video input 1 as its background is within 3/255
of OpenCV's resize of ffmpeg's BGRA conversion of that frame.

usage: test_harness_card.py <gpucompose-harness> <programs folder> <test images folder> <ffmpeg>
Exit 0 when the checks hold, 1 otherwise, 77 without a display."""
import os
import shutil
import subprocess
import sys

import cv2
import numpy as np

sys.argv, ffmpeg = sys.argv[:4], sys.argv[4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_harness_support as h  # noqa: E402

root = h.staged()
try:
    data = os.path.join(root, "usr", "share", "orvanta", "TestData")
    os.makedirs(data)
    yuv = os.path.join(data, "VideoData.yuv")
    subprocess.run([ffmpeg, "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=960x540:rate=30", "-frames:v", "1", "-pix_fmt", "uyvy422", "-f", "rawvideo", yuv],
                   check=True)
    bgra = subprocess.run([ffmpeg, "-nostdin", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "uyvy422", "-s",
                           "960x540", "-i", yuv, "-pix_fmt", "bgra", "-f", "rawvideo", "-"], check=True,
                          capture_output=True).stdout
    frame = cv2.cvtColor(np.frombuffer(bgra, np.uint8).reshape(540, 960, 4), cv2.COLOR_BGRA2RGB)
    want = cv2.resize(frame, (640, 360), interpolation=cv2.INTER_LINEAR).astype(np.float64)

    files = {"n.scene": h.scene(bgId=0)}
    work, tr = h.run(root, ["next @n.scene", "frames 8", "dump 1", "frames 1"], files, card=True)
    h.compare("NEXT with input 1 against ffmpeg's frame", h.picture(work, 9, "next"), want, 3)
    thumb = cv2.resize(frame, (214, 120), interpolation=cv2.INTER_AREA).astype(np.float64)
    h.compare("input 1's thumbnail", h.picture(work, 9, "thn_vin1"), thumb, 3)
    h.check("the board composes the programme", tr[-1]["hw"] == 1)
finally:
    shutil.rmtree(root, ignore_errors=True)
h.finish()
