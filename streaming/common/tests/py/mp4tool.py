#!/usr/bin/python3
"""MP4 box tool of the buffered-stream tests, independent of the code under test.

prepare IN OUTDIR: split an MP4 written without faststart (ftyp, [free], mdat, moov) into what a
  muxer would stream: ftyp, mdat, then a moov whose chunk offsets (stco/co64) already point where
  mdat lies once moov sits right after ftyp. Writes OUTDIR/stream.bin and OUTDIR/atoms.txt
  ("first_offset first_size moved_offset moved_size data_offset data_size").
walk FILE: prints the top-level box types in file order.
"""
import struct
import sys

CONTAINERS = {b"moov", b"trak", b"mdia", b"minf", b"stbl", b"edts", b"dinf", b"udta"}


def boxes(data, start, end):
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        header = 8
        if size == 1:
            size = struct.unpack(">Q", data[at + 8:at + 16])[0]
            header = 16
        elif size == 0:
            size = end - at
        if size < header or at + size > end:
            raise ValueError("broken box at %d" % at)
        yield kind, at, size, header
        at += size


def shift_offsets(moov, delta):
    out = bytearray(moov)

    def visit(start, end):
        for kind, at, size, header in boxes(out, start, end):
            if kind in CONTAINERS:
                visit(at + header, at + size)
            elif kind in (b"stco", b"co64"):
                count = struct.unpack(">I", out[at + header + 4:at + header + 8])[0]
                pos = at + header + 8
                for _ in range(count):
                    if kind == b"stco":
                        value = struct.unpack(">I", out[pos:pos + 4])[0]
                        struct.pack_into(">I", out, pos, value + delta)
                        pos += 4
                    else:
                        value = struct.unpack(">Q", out[pos:pos + 8])[0]
                        struct.pack_into(">Q", out, pos, value + delta)
                        pos += 8

    _, _, size, header = next(boxes(out, 0, len(out)))
    visit(header, size)
    return bytes(out)


def prepare(src, outdir):
    data = open(src, "rb").read()
    top = {kind: (at, size) for kind, at, size, _ in boxes(data, 0, len(data))}
    ftyp = data[top[b"ftyp"][0]:top[b"ftyp"][0] + top[b"ftyp"][1]]
    mdat_at, mdat_size = top[b"mdat"]
    mdat = data[mdat_at:mdat_at + mdat_size]
    moov_raw = data[top[b"moov"][0]:top[b"moov"][0] + top[b"moov"][1]]
    if top[b"moov"][0] < mdat_at:
        raise ValueError("the source already has moov before mdat")
    delta = (len(ftyp) + len(moov_raw)) - mdat_at
    moov = shift_offsets(moov_raw, delta)
    with open(outdir + "/stream.bin", "wb") as f:
        f.write(ftyp + mdat + moov)
    with open(outdir + "/atoms.txt", "w") as f:
        f.write("%d %d %d %d %d %d\n" % (0, len(ftyp), len(ftyp) + len(mdat), len(moov), len(ftyp), len(mdat)))


def walk(path):
    data = open(path, "rb").read()
    print(" ".join(kind.decode("latin-1") for kind, _, _, _ in boxes(data, 0, len(data))))


if __name__ == "__main__":
    if sys.argv[1] == "prepare":
        prepare(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "walk":
        walk(sys.argv[2])
    else:
        sys.exit("usage: mp4tool.py prepare IN OUTDIR | walk FILE")
