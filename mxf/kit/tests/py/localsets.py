#!/usr/bin/python3
"""Lists the KLV packets of a file whose values are local sets with 2-byte tags and 2-byte lengths
(SMPTE ST 336, key byte 5 = 0x53), written from the standard alone.

  S <key> <length>          every packet: key as dotted upper-case hexadecimal, value length
  I <tag> <length> <hex>    each item of its value: tag as four hexadecimal digits, length, value
Exit status 1 when the packets or the items do not fill the file exactly."""
import sys


def ber(data, at):
    first = data[at]
    if first < 0x80:
        return first, at + 1
    n = first & 0x7F
    if n == 0 or at + 1 + n > len(data):
        raise ValueError("bad length at %d" % at)
    return int.from_bytes(data[at + 1:at + 1 + n], "big"), at + 1 + n


def main(path):
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        if at + 17 > len(data):
            raise ValueError("cut key at %d" % at)
        key = data[at:at + 16]
        length, at = ber(data, at + 16)
        value = data[at:at + length]
        if len(value) != length:
            raise ValueError("cut value")
        print("S %s %d" % (".".join("%02X" % b for b in key), length))
        i = 0
        while i < length:
            if i + 4 > length:
                raise ValueError("cut item")
            tag = int.from_bytes(value[i:i + 2], "big")
            n = int.from_bytes(value[i + 2:i + 4], "big")
            item = value[i + 4:i + 4 + n]
            if len(item) != n:
                raise ValueError("cut item value")
            print("I %04X %d %s" % (tag, n, item.hex().upper()))
            i += 4 + n
        at += length


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except ValueError as e:
        print("error: %s" % e, file=sys.stderr)
        sys.exit(1)
