#!/usr/bin/python3
"""The audio and metadata packet layouts, written and read with struct from the layouts alone.

Board packet (128 bytes): u8 type (17: 3-byte audio, 18: 16-byte audio, 64/65 metadata), u8 sequence,
u8 group byte (type 17: group, type 18: group * 4), u8 0, s16 line, u16 payload length, payload.
A metadata entry of n bytes is one header and its n bytes, padded to a multiple of 128.
Host audio buffer: u8 groups; descriptor j at 16 + 8j (u8 type, u16 length at +6); type-17 samples at
256 + 6144j, type-18 at 256 + 32768j. Host metadata buffer: u8 entries; descriptor j at 16 + 8j (u8 type,
s16 line at +4, u16 length at +6); bytes at 256 + 320j.
"""
import os
import random
import struct
import subprocess
import sys
import tempfile

CLI = sys.argv[1]
rng = random.Random(25)
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)


def packet(ptype, seq, group_byte, line, payload):
    head = struct.pack("<BBBBhH", ptype, seq, group_byte, 0, line, len(payload))
    body = head + payload
    return body + b"\0" * ((-len(body)) % 128)


def run(*args):
    out = subprocess.run([CLI, *args], check=True, capture_output=True, text=True).stdout
    return dict(kv.split("=") for kv in out.split())


with tempfile.TemporaryDirectory() as tmp:
    path = lambda name: os.path.join(tmp, name)

    # ----- split: two 3-byte groups interleaved, 15 metadata entries (one long), one foreign-free stream
    groups = [bytes(rng.randrange(256) for _ in range(4800)), bytes(rng.randrange(256) for _ in range(4806))]
    entries = [(64 + (i % 2), 9 + i, bytes(rng.randrange(256) for _ in range(200 if i == 3 else 20 + i)))
               for i in range(15)]
    stream = b""
    for ptype, line, data in entries:
        stream += packet(ptype, 0, 0, line, data)
    sent = [0, 0]
    while sent[0] < len(groups[0]) or sent[1] < len(groups[1]):
        for g in (0, 1):
            n = min(120, len(groups[g]) - sent[g])
            if n > 0:
                stream += packet(17, 0, g, 0, groups[g][sent[g]:sent[g] + n])
                sent[g] += n
    with open(path("stream.bin"), "wb") as f:
        f.write(stream)
    out = run("split", path("stream.bin"), path("meta.bin"), path("audio.bin"))
    check(out["foreign"] == "0", "split: foreign packets " + out["foreign"])
    check(out["samples"].split(",")[:2] == ["1600", "1602"], "split: samples " + out["samples"])
    meta = open(path("meta.bin"), "rb").read()
    audio = open(path("audio.bin"), "rb").read()
    check(meta[0] == 12, "split: %d entries kept" % meta[0])
    for j in range(12):
        ptype, _, _, _, line, length = struct.unpack_from("<BBBBhH", meta, 16 + 8 * j)
        want = entries[j]
        check((ptype, line, length) == (want[0], want[1], len(want[2])), "split: descriptor %d" % j)
        check(meta[256 + 320 * j:256 + 320 * j + length] == want[2], "split: entry %d bytes" % j)
    check(audio[0] == 2, "split: %d groups" % audio[0])
    for g in (0, 1):
        ptype = audio[16 + 8 * g]
        (length,) = struct.unpack_from("<H", audio, 16 + 8 * g + 6)
        check((ptype, length) == (17, len(groups[g])), "split: group %d descriptor" % g)
        check(audio[256 + 6144 * g:256 + 6144 * g + length] == groups[g], "split: group %d samples" % g)

    # ----- merge: 1080i (row 2): lines below 562 in field 1, the others in field 2; two 16-byte groups
    meta = bytearray(4096)
    lines = [(64, 9, b"a" * 40), (65, 600, b"b" * 150), (64, 561, b"c" * 8), (64, 562, b"d" * 1)]
    meta[0] = len(lines)
    for j, (ptype, line, data) in enumerate(lines):
        struct.pack_into("<BBBBhH", meta, 16 + 8 * j, ptype, 0, 0, 0, line, len(data))
        meta[256 + 320 * j:256 + 320 * j + len(data)] = data
    audio = bytearray(256 + 2 * 32768)
    wide = [bytes(rng.randrange(256) for _ in range(16 * 1602)), bytes(rng.randrange(256) for _ in range(16 * 1601))]
    audio[0] = 2
    for g in (0, 1):
        struct.pack_into("<B5xH", audio, 16 + 8 * g, 18, len(wide[g]))
        audio[256 + 32768 * g:256 + 32768 * g + len(wide[g])] = wide[g]
    with open(path("hmeta.bin"), "wb") as f:
        f.write(meta)
    with open(path("haudio.bin"), "wb") as f:
        f.write(audio)
    out = run("merge", path("hmeta.bin"), path("haudio.bin"), path("merged.bin"), "2")
    merged = open(path("merged.bin"), "rb").read()
    f1, f2, ab = int(out["f1"]), int(out["f2"]), int(out["audio"])
    check(len(merged) == f1 + f2 + ab, "merge: length")
    check(f1 % 256 == 0 and f2 % 256 == 0 and ab % 512 == 0, "merge: padding")
    check(out["present"] == "3" and out["samples"] == "1602" and out["errors"] == "0", "merge: outputs %r" % out)

    def entries_of(part):
        found, at = [], 0
        while at + 8 <= len(part) and part[at] in (64, 65):
            ptype, seq, _, _, line, length = struct.unpack_from("<BBBBhH", part, at)
            found.append((ptype, line, bytes(part[at + 8:at + 8 + length])))
            at += 8 + length + ((-(8 + length)) % 128)
        return found

    check(entries_of(merged[:f1]) == [l for l in lines if l[1] < 562], "merge: field 1 entries")
    check(entries_of(merged[f1:f1 + f2]) == [l for l in lines if l[1] >= 562], "merge: field 2 entries")
    got, order = [b"", b""], []
    for at in range(f1 + f2, len(merged), 128):
        ptype, seq, gbyte, _, _, length = struct.unpack_from("<BBBBhH", merged, at)
        if ptype == 0:
            continue
        check(ptype == 18 and length <= 112, "merge: audio packet at %d" % at)
        got[gbyte // 4] += merged[at + 8:at + 8 + length]
        order.append(gbyte // 4)
    check(got == wide, "merge: audio samples")
    check(order[:4] == [0, 1, 0, 1], "merge: groups interleaved")

    # ----- a buffer announcing 9 groups carries the first two and reports one error
    audio[0] = 9
    with open(path("haudio.bin"), "wb") as f:
        f.write(audio)
    out = run("merge", path("hmeta.bin"), path("haudio.bin"), path("merged.bin"), "2")
    check(out["errors"] == "1" and out["present"] == "3", "nine groups: %r" % out)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
