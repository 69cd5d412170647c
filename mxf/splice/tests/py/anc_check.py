#!/usr/bin/python3
"""Lists the SMPTE ST 436 ANC packets of every ANC data element of an MXF file, decoded from the
bytes alone with the kit's independent ST 377 reader for the KLV walk.

Printed lines:
  U <edit unit> <packet count>                   one per ANC data element, in file order
  K <line> <wrapping> <coding> <samples> <payload hex, first 4 bytes>
  S <set key> <tag>=<hex> ...                    the local sets the packets' data carries, joined
                                                 over the packets of one edit unit (DID 43, SDID 05)
"""
import struct
import sys

sys.path.insert(0, sys.argv[1])
import st377  # noqa: E402

ANC_ELEMENT = bytes.fromhex("060E2B34010201010D01030117010201")


def packets(value):
    count = struct.unpack(">H", value[:2])[0]
    pos = 2
    for _ in range(count):
        line, wrapping, coding, samples, array_count, array_size = struct.unpack(">HBBHII", value[pos:pos + 14])
        pos += 14
        payload = value[pos:pos + array_count * array_size]
        pos += array_count * array_size
        yield line, wrapping, coding, samples, payload


def main():
    data = open(sys.argv[2], "rb").read()
    unit = 0
    for _, key, _, length, at in st377.walk(data):
        if not st377.same_ul(key, ANC_ELEMENT):
            continue
        value = data[at:at + length]
        found = list(packets(value)) if value else []
        print("U %d %d" % (unit, len(found)))
        carried = b""
        for line, wrapping, coding, samples, payload in found:
            print("K %d %d %d %d %s" % (line, wrapping, coding, samples, payload[:4].hex().upper()))
            if payload[0] == 0x43 and payload[1] == 0x05:
                carried += payload[4:4 + payload[2] - 1]
        pos = 0
        while pos < len(carried):
            set_key = carried[pos:pos + 16]
            set_length, _, set_at = st377.read_ber(carried, pos + 16)
            items = st377.local_items(set_key, carried[set_at:set_at + set_length])
            print("S %s %s" % (st377.key_text(set_key),
                               " ".join("%04X=%s" % (tag, b.hex().upper()) for tag, _, b, _ in items)))
            pos = set_at + set_length
        unit += 1


if __name__ == "__main__":
    main()
