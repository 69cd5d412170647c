#!/usr/bin/env python3
"""Reads one SMPTE ST 436 ANC frame element payload (a file of its bytes) and prints one line per
packet: line number, wrapping type, sample coding, sample count, the payload array's element count and
size, the payload bytes in hex and the fill after them. Exits 1 on a malformed frame."""
import struct
import sys


def main(path):
    data = open(path, 'rb').read()
    if len(data) < 2:
        print('short frame')
        return 1
    (count,) = struct.unpack_from('>H', data, 0)
    pos = 2
    print('packets %d' % count)
    for _ in range(count):
        if pos + 14 > len(data):
            print('truncated packet header')
            return 1
        line, wrap, coding, samples, elements, size = struct.unpack_from('>HBBHII', data, pos)
        pos += 14
        total = elements * size
        if pos + total > len(data):
            print('truncated payload')
            return 1
        payload = data[pos:pos + total]
        pos += total
        print('line %d wrap %d coding %d samples %d elements %d size %d payload %s fill %d' % (
            line, wrap, coding, samples, elements, size, payload[:samples].hex(),
            len(payload) - samples))
    if pos != len(data):
        print('trailing %d' % (len(data) - pos))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
