"""Reads a packed system-setup reply with msgpack alone, as a panel does.

usage: decode_setup_reply.py <file> [<block item index> <items per record>]
Prints one JSON object: "hex" (the whole payload), "items" (the top-level items: integers as numbers,
raw items as hex) and, when a block is named, "records": the block unpacked item after item and cut
into records of the given number of items."""
import json
import sys

import msgpack


def show(value):
    if isinstance(value, bytes):
        return {"hex": value.hex()}
    return value


def main():
    data = open(sys.argv[1], "rb").read()
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(data)
    items = list(unpacker)
    out = {"hex": data.hex(), "items": [show(v) for v in items]}
    if len(sys.argv) > 3:
        block = items[int(sys.argv[2])]
        per = int(sys.argv[3])
        inner = msgpack.Unpacker(raw=True)
        inner.feed(block)
        flat = [show(v) for v in inner]
        out["records"] = [flat[i:i + per] for i in range(0, len(flat), per)]
    print(json.dumps(out))


main()
