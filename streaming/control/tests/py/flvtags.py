#!/usr/bin/python3
"""An FLV reader written from the FLV file format (version 10): checks the header, walks the tags and
their back pointers and prints one line per tag: "<type> <time ms> <first bytes of the body, hex>
<body size>". Exits 1 on a malformed file (the reason on standard error)."""

import struct
import sys


def main(path):
    data = open(path, "rb").read()
    if len(data) < 13 or data[:3] != b"FLV" or data[3] != 1:
        sys.exit("not an FLV file")
    offset = struct.unpack(">I", data[5:9])[0]
    if struct.unpack(">I", data[offset:offset + 4])[0] != 0:
        sys.exit("the first back pointer is not 0")
    p = offset + 4
    while p + 11 <= len(data):
        tag_type = data[p] & 0x1F
        size = struct.unpack(">I", b"\0" + data[p + 1:p + 4])[0]
        time = struct.unpack(">I", bytes([data[p + 7]]) + data[p + 4:p + 7])[0]
        body = data[p + 11:p + 11 + size]
        if len(body) < size:
            break  # a recording cut short ends with a partial tag
        back = data[p + 11 + size:p + 15 + size]
        if len(back) == 4 and struct.unpack(">I", back)[0] != size + 11:
            sys.exit("back pointer mismatch at %d" % p)
        print(tag_type, time, body[:5].hex(), size)
        p += 15 + size


if __name__ == "__main__":
    main(sys.argv[1])
