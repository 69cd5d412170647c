#!/usr/bin/env python3
"""Damaged copies of an MP4 clip, as a worn disk or an interrupted copy leaves them.

usage: damage_clip.py flip SRC DST BITS SEED   bits flipped at random in the media data (mdat)
       damage_clip.py cut SRC DST PERCENT      only the first PERCENT of the file's bytes
       damage_clip.py header SRC DST           the first track's sample sizes overwritten in its middle
"""
import random
import struct
import sys


def boxes(data, start, end):
    off = start
    while off + 8 <= end:
        size, kind = struct.unpack('>I4s', data[off:off + 8])
        head = 8
        if size == 1:
            size = struct.unpack('>Q', data[off + 8:off + 16])[0]
            head = 16
        elif size == 0:
            size = end - off
        if size < head:
            return
        yield kind, off, off + head, min(off + size, end)
        off += size


def find(data, path, start=0, end=None):
    end = len(data) if end is None else end
    for kind, _, body, stop in boxes(data, start, end):
        if kind == path[0]:
            return (body, stop) if len(path) == 1 else find(data, path[1:], body, stop)
    raise SystemExit('no %s box' % path[0].decode())


def main():
    mode, src, dst = sys.argv[1], sys.argv[2], sys.argv[3]
    data = bytearray(open(src, 'rb').read())
    if mode == 'flip':
        bits, rng = int(sys.argv[4]), random.Random(int(sys.argv[5]))
        body, stop = find(data, [b'mdat'])
        for _ in range(bits):
            bit = rng.randrange((stop - body) * 8)
            data[body + bit // 8] ^= 1 << (bit % 8)
    elif mode == 'cut':
        data = data[:len(data) * int(sys.argv[4]) // 100]
    elif mode == 'header':
        body, _ = find(data, [b'moov', b'trak', b'mdia', b'minf', b'stbl', b'stsz'])
        count = struct.unpack('>I', data[body + 8:body + 12])[0]
        first = body + 12 + 4 * (count // 2)
        for i in range(min(16, count // 4)):
            data[first + 4 * i:first + 4 * i + 4] = struct.pack('>I', 0x00FFFFFF)
    else:
        raise SystemExit(__doc__)
    open(dst, 'wb').write(data)


if __name__ == '__main__':
    main()
