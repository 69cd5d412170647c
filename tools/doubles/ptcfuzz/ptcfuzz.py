"""Hostile frames for a program's port, from the generated catalogue: for every method of an interface a
fixed set of payloads, each well-formed MessagePack or deliberately not (extreme integers, wrong types,
text that is not UTF-8, empty and over-long strings and blocks, random bytes, cut payloads), all drawn
from one seed, so that a batch is made again byte for byte from the seed and the method it names.

    gen = Generator(catalogue, seed)                     # catalogue: ptc_catalogue.py loaded as a module
    frames = gen.method_frames(module, "IIME", "switchIM", object_id=39)
    Recorder(folder).keep(frames) / Recorder.load(path)  # the last frames of a batch, for a replay

Run as a program it replays kept frames at a port: ptcfuzz.py replay FILE PORT."""

import json
import os
import random
import socket
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ptcpeer"))
import ptcpeer  # noqa: E402

# The integers every integer item takes in turn: the ends of the 32-bit ranges and the values an index
# or a count is most often wrong with.
EXTREMES = (0, -1, 2**31 - 1, -2**31, 2**32 - 1)
# The floating values that go with each of them (the same case's floats).
FLOATS = (0.0, -1.0, float("inf"), float("nan"), 3.4e38)
INTEGER_WORDS = ("int32", "int", "uint32", "uint8", "uint64", "int64", "bool")
TEXT_WORDS = ("raw", "wstring")
NOT_UTF8 = b"\xff\xfe\xc3\x28\xa0\xa1\xe2\x82\xf0\x28\x8c\xbc\xc0\x80"
# Wrong MessagePack types for an item: a value of another class, a nil, a container header (no listed
# form), bytes of no listed form at all.
WRONG = (b"\xc0", b"\x91\x01", b"\x81\x01\x02", b"\xc1", b"\xd9\x01x", b"\xc4\x01x", b"\xcb" + struct.pack(">d", 1.5),
         b"\xa2x\x00", b"\xc3", b"\xd3" + struct.pack(">q", 2**40))
# The cases each method gets, in order: one frame each (the fixed count per method).
CASES = ["extreme:%d" % i for i in range(len(EXTREMES))] + ["wrong", "not-utf8", "empty", "long", "mixed",
                                                                  "cut", "random"]


def _pack_int(word, value):
    """An integer in its item's own form where it fits, else in the shortest form that holds it (well
    formed; the receiver decides whether its member can take it)."""
    if word == "bool":
        return b"\xc3" if value else b"\xc2"
    ranges = {"int32": (-2**31, 2**31 - 1), "uint32": (0, 2**32 - 1), "uint8": (0, 255), "uint64": (0, 2**64 - 1),
              "int64": (-2**63, 2**63 - 1)}
    low, high = ranges.get(word, (None, None))
    if low is not None and low <= value <= high:
        return ptcpeer.pack(word, value)
    return ptcpeer.msgpack.packb(value)


def _pack_float(word, value):
    return (b"\xca" + struct.pack(">f", value)) if word == "float" else (b"\xcb" + struct.pack(">d", value))


class Generator:
    def __init__(self, catalogue, seed):
        self.cat = catalogue
        self.seed = seed

    def rng(self, *key):
        """A generator of its own for every (interface, method, case): a frame does not depend on what was
        made before it."""
        return random.Random("%s|%s" % (self.seed, "|".join(str(k) for k in key)))

    # ---- one item ------------------------------------------------------------------------------

    def item(self, word, case, rng, budget):
        """One item in the case's form; budget bounds the bytes a long item may take."""
        if case == "mixed":
            case = rng.choice([c for c in CASES if c not in ("mixed", "cut", "random")])
        if case == "wrong":
            return rng.choice(WRONG)
        extreme = int(case.split(":")[1]) if case.startswith("extreme:") else rng.randrange(len(EXTREMES))
        if word in INTEGER_WORDS:
            return _pack_int(word, EXTREMES[extreme])
        if word in ("float", "double"):
            return _pack_float(word, FLOATS[extreme])
        if word in TEXT_WORDS:
            return ptcpeer.pack_raw(self.text(word, case, budget))
        if word.startswith("image:"):
            size = self.cat.IMAGES[word[len("image:"):]]
            if case == "empty":
                return ptcpeer.pack_raw(b"")
            if case == "long":
                return ptcpeer.pack_raw(b"\xff" * min(budget, size * 2 + 1))
            return ptcpeer.pack_raw(self.image_bytes(size, extreme, rng))
        if word.startswith("array:"):
            element = word[len("array:"):]
            size = 4 if element == "int32" else self.cat.IMAGES[element[len("image:"):]]
            count = {"empty": 0, "long": max(0, (budget - 5) // size)}.get(case, 3)
            if element == "int32":
                return ptcpeer.pack_raw(struct.pack("<i", _wrap32(EXTREMES[extreme])) * count)
            return ptcpeer.pack_raw(b"".join(self.image_bytes(size, extreme, rng) for _ in range(count)))
        if word.startswith("list:record:"):
            return ptcpeer.pack_raw(self.records(word[len("list:record:"):], case, rng, budget - 5))
        if word == "local":
            return ptcpeer.pack_raw(b"\x00" * 8)
        raise ValueError("unknown wire word %r" % word)

    def text(self, word, case, budget):
        end = b"\x00" if word == "wstring" else b""
        if case == "not-utf8":
            return NOT_UTF8 + end
        if case == "empty":
            return b""
        if case == "long":
            return b"A" * max(0, budget - 6) + end
        return b"x" + end

    def image_bytes(self, size, extreme, rng):
        """A memory image whose every 32-bit word is the case's extreme value (floats read from the same
        bytes come out as their odd patterns)."""
        word = struct.pack("<i", _wrap32(EXTREMES[extreme]))
        return (word * (size // 4 + 1))[:size]

    def records(self, form, case, rng, budget):
        """Records of a list block, each with its form's items in the case's form: two for a plain case,
        none for empty, as many as fit for long."""
        items = self.cat.FORMS[form]
        if case == "empty":
            return b""
        one = lambda: self.items(items, case if case != "long" else "extreme:%d" % rng.randrange(5), rng,
                                 max(64, budget // 8))  # noqa: E731
        if case != "long":
            return b"".join(one() for _ in range(2))
        out = b""
        while True:
            record = one()
            if not record or len(out) + len(record) > budget:
                return out
            out += record

    def items(self, items, case, rng, budget):
        # The items that take their length from the budget share it.
        variable = sum(1 for _, w in items if not (w in INTEGER_WORDS or w in ("float", "double"))) or 1
        share = max(16, budget // variable)
        return b"".join(self.item(w, case, rng, share) for _, w in items)

    # ---- one method ----------------------------------------------------------------------------

    def payloads(self, interface, method):
        """(case, payload) for each case of the method, every payload at most the frame's payload."""
        items = self.cat.INTERFACES[interface]["methods"][method]["items"]
        out = []
        for case in CASES:
            rng = self.rng(interface, method, case)
            if case == "random":
                payload = bytes(rng.randrange(256) for _ in range(rng.randrange(1, 600)))
            elif case == "cut":
                whole = self.items(items, "extreme:%d" % rng.randrange(5), rng, 256) or ptcpeer.NO_ARGUMENTS
                payload = whole[:rng.randrange(len(whole))] or b"\xd2"
            elif case == "wrong" and items:
                at = rng.randrange(len(items))
                payload = b"".join(rng.choice(WRONG) if k == at else self.item(w, "extreme:1", rng, 64)
                                   for k, (_, w) in enumerate(items))
            elif not items:
                # A method without arguments takes four zero bytes; anything else must be let go too.
                payload = ptcpeer.NO_ARGUMENTS if case.startswith("extreme:") else \
                    bytes(rng.randrange(256) for _ in range(rng.randrange(1, 64)))
            else:
                payload = self.items(items, case, rng, ptcpeer.MAX_PAYLOAD - 64)
            out.append((case, payload[:ptcpeer.MAX_PAYLOAD] or ptcpeer.NO_ARGUMENTS))
        return out

    def method_frames(self, module, interface, method, object_id, callback=False):
        """The method's frames with what each is, for the record of a batch."""
        mid = self.cat.INTERFACES[interface]["methods"][method]["id"]
        return [Sent("%s.%s %s" % (interface, method, case),
                     ptcpeer.make_frame(module, object_id, mid, payload, callback=callback))
                for case, payload in self.payloads(interface, method)]

    def header_frames(self, module, count):
        """Frames whose header words are wrong (unknown objects and methods, flags and lengths out of
        their range, frames that are not packed calls)."""
        rng = self.rng("header")
        out = []
        words = (0, -1, 1, 2**31 - 1, -2**31, 2**32 - 1, 2**63 - 1, -2**63, 9999, 10000, 10001)
        for n in range(count):
            object_id, method = rng.choice(words), rng.choice(words)
            callback, remote = rng.choice((0, 1, 2, 0x100, -1)), rng.choice((1, 0, 0x100, -1))
            length = rng.choice((4, 0, -1, 20424, 20425, 2**31 - 1, -2**63))
            head = ptcpeer.HEADER.pack(module if n % 3 else rng.choice(words), object_id, method, 0, callback,
                                       length, remote)
            body = bytes(rng.randrange(256) for _ in range(64))
            out.append(Sent("header %d/%d callback %d remote %d length %d" % (object_id, method, callback, remote,
                                                                               length),
                            head + body + b"\x00" * (ptcpeer.FRAME_SIZE - len(head) - len(body))))
        return out


    # ---- the other protocols of the run ------------------------------------------------------

    def player_batches(self):
        """(name, [Sent]) for the player worker server: commands as their protocol carries them (text in
        32-bit little-endian characters, up to a NUL character) that are no command of it, each batch
        over a worker of its own. A worker may end on them; its server must not."""
        rng = self.rng("player")

        def command(text):
            return b"".join(struct.pack("<I", c) for c in text) + b"\x00\x00\x00\x00"

        def chars(n):
            return [rng.choice((rng.randrange(32, 127), rng.randrange(0x80, 0xD800), 0xD800, 0xDFFF, 0x10FFFF,
                                0x110000, 0xFFFFFFFF)) for _ in range(n)]

        header = [ord(c) for c in "22 serialization::archive 18 "]
        numbers = [" ".join(str(rng.choice(EXTREMES + (0, 1, 2, 3, 25, 26, 99))) for _ in range(rng.randrange(1, 12)))
                   for _ in range(40)]
        return [
            ("random characters", [Sent("random %d" % n, command(chars(rng.randrange(1, 400)))) for n in range(20)]),
            ("archive headers with wrong numbers",
             [Sent("archive %s" % t, command(header + [ord(c) for c in t])) for t in numbers]),
            ("random bytes", [Sent("bytes", bytes(rng.randrange(256) for _ in range(20000)))]),
            ("a long command", [Sent("256K characters", command([ord("1")] * (1 << 18)))]),
        ]

    def daemon_batches(self):
        """(name, [Sent], port offset) for the platform-daemon double: requests of its command port
        (a folder line and a command line each, then words) and lines of its shutdown port that are no
        request of the system, each over a connection of its own (offset 0 the command port, 1 the
        shutdown port)."""
        rng = self.rng("daemons")

        def line(n):
            return bytes(rng.choice(b"abc '\"$();|&\\\x01\x7f\xff -_/") for _ in range(n))

        out = []
        for n in range(20):
            request = line(rng.randrange(0, 60)) + b"\n" + line(rng.randrange(0, 400)) + rng.choice((b"", b" &", b" |")) + b"\n"
            words = rng.choice((b"", b"start\n", b"kill\n", line(50) + b"\n"))
            out.append(("request %d" % n, [Sent("request %r" % request[:60], request + words)], 0))
        out.append(("shutdown lines", [Sent("lines", b"".join(line(rng.randrange(0, 200)) + b"\n" for _ in range(50)))], 1))
        return out

    @staticmethod
    def endless_line(size=80 * 1024):
        """A request line that never ends, longer than any request of the system."""
        return Sent("a line of %d bytes without its end" % size, b"x" * size)


def _wrap32(value):
    return (value + 2**31) % 2**32 - 2**31


class Sent:
    """One frame with what it is."""

    def __init__(self, what, data):
        self.what = what
        self.data = data


class Recorder:
    """Keeps the frames of a batch that ended a program, with an index naming each, so that the batch
    can be sent again (ptcfuzz.py replay)."""

    LAST = 200

    def __init__(self, folder):
        self.folder = folder

    def keep(self, name, frames, note, raw=False):
        """raw: bytes of another protocol than event frames (kept whole, as .bytes)."""
        os.makedirs(self.folder, exist_ok=True)
        last = frames[-self.LAST:]
        path = os.path.join(self.folder, name + (".bytes" if raw else ".frames"))
        with open(path, "wb") as f:
            for s in last:
                f.write(s.data)
        with open(path + ".json", "w") as f:
            json.dump({"note": note, "frames": [s.what for s in last]}, f, indent=1)
        return path

    @staticmethod
    def load(path):
        with open(path, "rb") as f:
            data = f.read()
        size = ptcpeer.FRAME_SIZE
        if len(data) % size:
            raise ValueError("%s: %d bytes are no whole number of frames" % (path, len(data)))
        return [data[i:i + size] for i in range(0, len(data), size)]


def send_frames(sock, frames, guard=60.0):
    """Sends the frames over the connection, taking the acknowledgements as they come; returns once the
    last byte left (or raises when the peer closed). The socket is left as it was found (blocking)."""
    timeout = sock.gettimeout()
    sock.setblocking(False)
    try:
        for data in frames:
            view = memoryview(data)
            while view:
                try:
                    n = sock.send(view)
                    view = view[n:]
                except BlockingIOError:
                    _drain(sock, guard)
            _drain(sock, 0)
    finally:
        sock.settimeout(timeout)


def send_all(port, frames, guard=60.0):
    """The frames over a connection of their own."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=guard)
    try:
        send_frames(sock, frames, guard)
    finally:
        sock.close()


def _drain(sock, wait):
    import select
    readable, writable, _ = select.select([sock], [sock] if wait else [], [], wait)
    if wait and not readable and not writable:
        raise TimeoutError("the peer took nothing for %.0f s" % wait)
    if readable:
        try:
            if not sock.recv(1 << 16):
                raise ConnectionError("the peer closed the connection")
        except BlockingIOError:
            pass


def main(argv):
    if len(argv) != 4 or argv[1] != "replay":
        print("usage: ptcfuzz.py replay FILE PORT  (FILE: a batch kept by a fuzz run, .frames or .bytes)",
              file=sys.stderr)
        return 2
    if argv[2].endswith(".bytes"):
        with open(argv[2], "rb") as f:
            data = f.read()
        with socket.create_connection(("127.0.0.1", int(argv[3])), timeout=60) as sock:
            sock.sendall(data)
        print("sent %d bytes to port %s" % (len(data), argv[3]))
        return 0
    frames = Recorder.load(argv[2])
    send_all(int(argv[3]), frames)
    print("sent %d frames to port %s" % (len(frames), argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
