#!/usr/bin/python3
"""Independent reader of the switcher-board packets the emulation delivered.

Input: a file of lines "<vsync count> <packet bytes in hex>". Every packet must be one whole frame:
01 02, a big-endian length equal to the size - 6, the ids of its family (audio 02 50 30, camera
04 50 40), 00 00, bytes 2 to the checksum adding up to 0 modulo 256, and 03 at the end. Audio answers
are 41 bytes with 0xE0 as their first body byte.

--meters also checks the false-data meter values the board's behaviour fixes: the left meter at
given counts and the left peak indicator ((count // 150) % 2), including both of its flips.
Prints "CHECK OK <n>" when everything holds, else one line per fault and exit status 1.
"""
import struct
import sys

AUDIO_IDS = (0x02, 0x50, 0x30)
CAMERA_IDS = (0x04, 0x50, 0x40)
LEFT_METER_AT = {0: 0, 90: 6, 120: 7, 240: 11, 300: 16, 1380: 0}


def check_frame(count, frame, faults):
    where = "count %d (%s)" % (count, frame.hex())
    if len(frame) < 11:
        faults.append("%s: shorter than a frame" % where)
        return None
    dle, stx, length, prt, send, recv, req, res = struct.unpack(">BBHBBBBB", frame[:9])
    if (dle, stx) != (1, 2):
        faults.append("%s: start bytes" % where)
    if length != len(frame) - 6:
        faults.append("%s: length field %d for %d bytes" % (where, length, len(frame)))
    if (req, res) != (0, 0):
        faults.append("%s: request bytes" % where)
    if sum(frame[2:-1]) % 256 != 0:
        faults.append("%s: checksum" % where)
    if frame[-1] != 3:
        faults.append("%s: end byte" % where)
    ids = (prt, send, recv)
    if ids == AUDIO_IDS:
        if len(frame) != 41 or frame[9] != 0xE0:
            faults.append("%s: audio answer is not 41 bytes starting E0" % where)
        return "audio"
    if ids == CAMERA_IDS:
        body = frame[9:-2]
        if not body or body[-1] != 0xFF:
            faults.append("%s: camera answer does not end with FF" % where)
        return "camera"
    faults.append("%s: unknown ids %s" % (where, ids))
    return None


def main(argv):
    meters = "--meters" in argv
    paths = [a for a in argv[1:] if not a.startswith("--")]
    faults = []
    audio = {}
    n = 0
    with open(paths[0]) as f:
        for line in f:
            if not line.strip():
                continue
            count_text, hex_text = line.split()
            frame = bytes.fromhex(hex_text)
            n += 1
            if check_frame(int(count_text), frame, faults) == "audio":
                audio[int(count_text)] = frame
    if meters:
        for count, level in LEFT_METER_AT.items():
            if count not in audio:
                faults.append("no audio answer at count %d" % count)
            elif audio[count][10] != level:
                faults.append("left meter %d at count %d, expected %d" % (audio[count][10], count, level))
        for count, frame in audio.items():
            if frame[16] != (count // 150) % 2:
                faults.append("left peak indicator %d at count %d" % (frame[16], count))
        for before, after in ((149, 150), (299, 300)):
            if before in audio and after in audio and audio[before][16] == audio[after][16]:
                faults.append("peak indicator does not flip at %d" % after)
            if before not in audio or after not in audio:
                faults.append("no answers around the flip at %d" % after)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("CHECK OK %d" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
