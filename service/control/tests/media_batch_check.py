#!/usr/bin/python3
"""Decodes one packed media-play batch (the seven int32 items and the raw block of entries, each
entry 15 items) with Python's msgpack and prints it as JSON: the batch fields and per entry its id,
parent, name, path, thumbnail path and folder flag."""

import json
import sys

import msgpack


def main(path):
    data = open(path, "rb").read()
    u = msgpack.Unpacker(raw=True)
    u.feed(data)
    head = [next(u) for _ in range(7)]
    block = next(u)
    assert len(block) == head[6], "dataSize differs from the block"
    e = msgpack.Unpacker(raw=True)
    e.feed(block)
    items = list(e)
    assert len(items) % 15 == 0, "entries are 15 items each"
    entries = []
    for i in range(0, len(items), 15):
        it = items[i:i + 15]
        text = lambda b: b.rstrip(b"\0").decode()
        entries.append({"id": it[0], "parent": it[1], "name": text(it[2]), "path": text(it[3]),
                        "thumb": text(it[4]), "folder": it[6]})
    assert len(entries) == head[4], "transNum differs from the entries"
    print(json.dumps({"clientID": head[0], "transPos": head[3], "transNum": head[4], "remainNum": head[5],
                      "entries": entries}, sort_keys=True))


if __name__ == "__main__":
    main(sys.argv[1])
