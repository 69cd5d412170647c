#!/usr/bin/env python3
"""Reads a non-real-time metadata document with ElementTree and checks its duration, time code and
frame-rate texts against values computed here from the record's facts.

usage: nrt_check.py DOC NUM DEN PROGRESSIVE DROP START DURATION [CAPTURE_NUM CAPTURE_DEN]
The capture rate is the edit rate unless given. Prints the title alias, the description, the
acquisition items ("item GROUP NAME=VALUE"), the colour correction numbers as the bits of the
half-precision numbers they name ("cdl NAME XXXX ..."), then OK or one line per difference."""
import struct
import sys
import xml.etree.ElementTree as ET

NRT = "urn:schemas-quellanMedia:nonRealTimeMeta:ver.2.00"
LIB = "urn:schemas-quellanMedia:lib:ver.2.00"
XML = "http://www.w3.org/XML/1998/namespace"
CDL = "urn:ASC:CDL:v1.01"


def bcd(v):
    return (v // 10) * 16 + v % 10


def ltc(num, den, drop, count):
    rounded = int(num / den + 0.5) & 0xFFFF
    high = num / den > 47.0
    base = rounded >> 1 if high else rounded
    per_frame = 2 if high else 1
    day_frames = base * 86400
    if drop:
        day_frames -= 2 * (24 * 60 - 24 * 6)
    count %= day_frames * per_frame
    frame, field = divmod(count, per_frame)
    if drop:
        d, m = divmod(frame, 17982)
        frame += 18 * d + (2 * ((m - 2) // 1798) if m >= 2 else 0)
    f = frame % base
    s = frame // base % 60
    mi = frame // (base * 60) % 60
    h = frame // (base * 3600)
    b = [bcd(f) | (0x40 if drop else 0), bcd(s), bcd(mi), bcd(h)]
    if field:
        b[3 if base == 25 else 1] |= 0x80
    return "".join("%02X" % x for x in b), base


def fps(num, den, progressive):
    x = num * (1 if progressive else 2) / den
    precision = 2 if x < 1 else 3 if x < 10 else 4 if x < 100 else 5
    return "%.*g%s" % (precision, x, "p" if progressive else "i")


def main():
    doc, num, den, progressive, drop, start, duration = sys.argv[1:8]
    num, den, start, duration = int(num), int(den), int(start), int(duration)
    capture = (int(sys.argv[8]), int(sys.argv[9])) if len(sys.argv) > 9 else (num, den)
    progressive, drop = progressive == "1", drop == "1"
    root = ET.parse(doc).getroot()
    problems = []

    def expect(what, got, want):
        if got != want:
            problems.append("%s: %r, expected %r" % (what, got, want))

    expect("root", root.tag, "{%s}NonRealTimeMeta" % NRT)
    expect("Duration", root.find("{%s}Duration" % NRT).get("value"), str(duration))
    table = root.find("{%s}LtcChangeTable" % NRT)
    start_text, base = ltc(num, den, drop, start & 0xFFFFFFFF)
    expect("tcFps", table.get("tcFps"), str(base))
    expect("halfStep", table.get("halfStep"), "true" if num / den > 47.0 else None)
    entries = table.findall("{%s}LtcChange" % NRT)
    want = []
    if duration != 1:
        want.append(("0", start_text, "increment"))
    if duration > 0:
        want.append((str(duration - 1), ltc(num, den, drop, (start + duration - 1) & 0xFFFFFFFF)[0], "end"))
    expect("LtcChange", [(e.get("frameCount"), e.get("value"), e.get("status")) for e in entries], want)
    frame = root.find("{%s}VideoFormat/{%s}VideoFrame" % (NRT, NRT))
    expect("formatFps", frame.get("formatFps"), fps(num, den, progressive))
    want_capture = fps(capture[0], capture[1], progressive) if capture[1] else "variable"
    expect("captureFps", frame.get("captureFps"), want_capture)
    alias = root.find("{%s}Title/{%s}Alias" % (NRT, LIB))
    if alias is not None:
        print("alias", alias.text or "", alias.get("{%s}lang" % XML) or "")
    description = root.find("{%s}Description" % NRT)
    if description is not None:
        print("description", description.text)
    for group in root.findall("{%s}AcquisitionRecord/{%s}Group" % (NRT, NRT)):
        for item in group.findall("{%s}Item" % NRT):
            print("item", group.get("name"), "%s=%s" % (item.get("name"), item.get("value")))
    correction = root.find("{%s}ExtendedContents/{%s}ColorCorrectionCollection/{%s}ColorCorrection"
                           % (NRT, CDL, CDL))
    if correction is not None:
        expect("ColorCorrection id", correction.get("id"), " ")
        for path in ("SOPNode/Slope", "SOPNode/Offset", "SOPNode/Power", "SatNode/Saturation"):
            element = correction.find("/".join("{%s}%s" % (CDL, part) for part in path.split("/")))
            # The nearest half-precision number of each text, as its 16 bits.
            halves = ["%04X" % struct.unpack("<H", struct.pack("<e", float(t)))[0]
                      for t in element.text.split()]
            print("cdl", path.split("/")[1], " ".join(halves))
    print("\n".join(problems) if problems else "OK")


main()
