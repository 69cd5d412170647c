"""What the recording tests read of a clip with the independent readers: its whole content packages
(st377.py, written from SMPTE ST 377-1 alone) and the hash of every packet of one stream as ffmpeg's
demuxer hands them out."""

import os
import subprocess
import sys

ST377 = os.environ.get("ST377_PY", "")


def whole_content_packages(path):
    """The content packages of a recording cut short, as the independent ST 377 reader finds them (up to
    the element the cut ran into; the writer adds a mebibyte at a time and a kill stops it anywhere): the body's elements (fill items left out) split at the system item
    (the key each package starts with); a package is whole when it holds the same elements as the
    first one."""
    out = subprocess.run([sys.executable, ST377, "structure", "--cut-short", path], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout
    fill_ul = "06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00".split(".")

    def fill(key):  # the KLV fill item, whatever its version byte
        b = key.split(".")
        return b[:7] + b[8:] == fill_ul[:7] + fill_ul[8:]

    keys = [line.split()[3] for line in out.splitlines() if line.startswith("G ") and not fill(line.split()[3])]
    if not keys:
        return 0
    packages, current = [], []
    for key in keys:
        if key == keys[0] and current:
            packages.append(current)
            current = []
        current.append(key)
    packages.append(current)
    # The first package is known whole once a second has begun.
    if len(packages) < 2:
        return 0
    return sum(1 for p in packages if p == packages[0])


def packet_md5s(path, stream):
    """The hash of every packet of one stream as ffmpeg's demuxer hands them out (no decoding)."""
    text = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:%d" % stream, "-c", "copy", "-f",
                           "framemd5", "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return [line.split(",")[-1].strip() for line in text.splitlines() if line and not line.startswith("#")]


def clip_facts(path):
    """What the readers find in a clip: the packets of each stream and the pictures decoded (ffprobe),
    the frame count and the duration in milliseconds (mediainfo), and whether st377.py's check of the
    partitions, the index and the random index passes."""
    import json
    probe = json.loads(subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-count_packets", "-show_streams",
                                       "-of", "json", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                      text=True).stdout or "{}")
    streams = probe.get("streams", [])

    def mediainfo(form):
        return subprocess.run(["mediainfo", "--Inform=" + form, path], stdout=subprocess.PIPE, text=True).stdout.strip()

    return {
        "packets": [int(s.get("nb_read_packets", -1)) for s in streams],
        "pictures": int(streams[0].get("nb_read_frames", -1)) if streams else -1,
        "frame_count": int(mediainfo("Video;%FrameCount%") or -1),
        "duration_ms": float(mediainfo("General;%Duration%") or -1),
        "st377_check": subprocess.run([sys.executable, ST377, "check", path], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL).returncode == 0,
    }
