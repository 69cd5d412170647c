"""Reads a payload of the file manager's interfaces with msgpack alone, as a panel does, and with the
bytes of every item beside its value.

usage: wire_bytes.py items <file>          every top-level item: its first byte, its bytes, its value
       wire_bytes.py block <file> <n>      the same for the items packed inside raw item n
       wire_bytes.py import-piece <file> <num> <path>...
                                           writes an import piece announcing num entries but holding
                                           one text-and-flag pair per path
Prints one JSON object (items) or nothing (import-piece)."""
import json
import sys

import msgpack


def value(v):
    return v.hex() if isinstance(v, bytes) else v


def items(data):
    unpacker = msgpack.Unpacker(raw=True, strict_map_key=False)
    unpacker.feed(data)
    out, pos = [], 0
    for v in unpacker:
        end = unpacker.tell()
        out.append({"first": "%02x" % data[pos], "bytes": data[pos:end].hex(), "value": value(v)})
        pos = end
    if pos != len(data):
        raise ValueError("%d bytes left over" % (len(data) - pos))
    return out


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "import-piece":
        num, paths = int(sys.argv[3]), sys.argv[4:]
        block = b"".join(msgpack.packb(p.encode() + b"\0", use_bin_type=False) + msgpack.packb(True)
                         for p in paths)
        # clientID and num as int32 (0xd2), size as int32, the block as raw, isSendFinish as int, total
        out = b"\xd2" + (1).to_bytes(4, "big", signed=True)
        out += b"\xd2" + num.to_bytes(4, "big", signed=True)
        out += b"\xd2" + len(block).to_bytes(4, "big", signed=True)
        out += msgpack.packb(block, use_bin_type=False) + msgpack.packb(1) + b"\xd2" + num.to_bytes(4, "big")
        open(path, "wb").write(out)
        return
    data = open(path, "rb").read()
    top = items(data)
    if kind == "block":
        raw = bytes.fromhex(top[int(sys.argv[3])]["value"])
        print(json.dumps({"items": items(raw)}))
    else:
        print(json.dumps({"items": top}))


main()
