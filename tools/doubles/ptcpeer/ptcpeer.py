"""A frame peer for tests: builds, sends, receives and decodes the event frames of the call framework.

Frames are 20480 bytes: seven little-endian signed 64-bit header words (destination module id, object
id, method id, reserved, callback flag, payload length, remote flag), then the payload, zero-filled.
Payload items are MessagePack values in the old raw form; decoding uses msgpack (raw=True).
"""

import importlib.util
import os
import random
import socket
import struct

import msgpack


def load_python_file(path, name="ptc_catalogue"):
    """Loads a generated Python file (the catalogue) as a module."""
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module

FRAME_SIZE = 20480
HEADER = struct.Struct("<7q")
HEADER_SIZE = HEADER.size  # 56
MAX_PAYLOAD = FRAME_SIZE - HEADER_SIZE
ACK = b"OK\x00"
NO_ARGUMENTS = b"\x00\x00\x00\x00"


# ---- identities ---------------------------------------------------------------------------

# Tests move the whole identity block (1000 back-end ... 1008 media service) through this variable;
# every program and double of the system reads the same one.
IDENTITY_BASE_VARIABLE = "PTC_TEST_IDENTITY_BASE"
# Module ids of the identities base+0 .. base+8 (base+6 is used by no process).
MODULES = (1, 2, 3, 4, 5, 6, None, 7, 8)


def identity_base():
    text = os.environ.get(IDENTITY_BASE_VARIABLE, "")
    return int(text) if text.isdigit() and 1 <= int(text) <= 65535 - 8 else 1000


def identity(offset):
    """The identity (port) of a process: offset 0 back-end, 2 sub panel, 5 streaming, 7 recording, 8 media."""
    return identity_base() + offset


def module_of(port):
    """The module id frames towards the process at port are addressed to (1 outside the block)."""
    offset = port - identity_base()
    return MODULES[offset] if 0 <= offset <= 8 and MODULES[offset] else 1


# ---- packing by wire word -------------------------------------------------------------------

def pack_raw(data):
    # use_bin_type=False keeps the old raw forms (A0-BF, DA, DB), never str8 or bin.
    return msgpack.packb(bytes(data), use_bin_type=False)


def pack(word, value, forms=None):
    """One item in the form its wire word fixes. Blocks: 'array:int32' packs a list of integers as
    four little-endian bytes each, 'array:image:<record>' a list of image byte strings, and
    'list:record:<record>/<form>' a list of dicts, each packed with the form's items from forms (the
    catalogue's FORMS); all three, and 'image:<record>' (its bytes), travel as one raw."""
    if word.startswith("image:"):
        return pack_raw(value)
    if word == "array:int32":
        return pack_raw(struct.pack("<%di" % len(value), *value))
    if word.startswith("array:image:"):
        return pack_raw(b"".join(value))
    if word.startswith("list:record:"):
        items = forms[word[len("list:record:"):]]
        return pack_raw(b"".join(pack_items(items, v, forms) for v in value))
    if word == "int32":
        return b"\xd2" + struct.pack(">i", value)
    if word == "int":
        return msgpack.packb(int(value))
    if word == "uint32":
        return b"\xce" + struct.pack(">I", value)
    if word == "uint8":
        return b"\xcc" + struct.pack(">B", value)
    if word == "uint64":
        return b"\xcf" + struct.pack(">Q", value)
    if word == "int64":
        return b"\xd3" + struct.pack(">q", value)
    if word == "bool":
        return b"\xc3" if value else b"\xc2"
    if word == "float":
        return b"\xca" + struct.pack(">f", value)
    if word == "double":
        return b"\xcb" + struct.pack(">d", value)
    if word == "raw":
        return pack_raw(value)
    if word == "wstring":
        return pack_raw(value.encode("utf-8") + b"\x00")
    raise ValueError("unknown wire word %r" % word)


def pack_items(items, values, forms=None):
    """Packs values (a dict by item name) in the order of the catalogue's items."""
    return b"".join(pack(word, values[name], forms) for name, word in items)


def unpack_list(block, items):
    """The records of a packed list block, each a dict by item name (values as msgpack gives them)."""
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(block)
    values = list(unpacker)
    n = len(items)
    if n == 0 or len(values) % n:
        raise ValueError("block of %d items is no whole number of %d-item records" % (len(values), n))
    return [dict(zip((name for name, _ in items), values[i:i + n])) for i in range(0, len(values), n)]


# The first bytes each wire word may be sent as.
def form_matches(word, first):
    if word in ("int32",):
        return first == 0xD2
    if word == "int":
        return first <= 0x7F or first >= 0xE0 or first in (0xCC, 0xCD, 0xCE, 0xD0, 0xD1, 0xD2)
    if word == "uint32":
        return first == 0xCE
    if word == "uint8":
        return first == 0xCC
    if word == "uint64":
        return first == 0xCF
    if word == "int64":
        return first == 0xD3
    if word == "bool":
        return first in (0xC2, 0xC3)
    if word == "float":
        return first == 0xCA
    if word == "double":
        return first == 0xCB
    if word in ("raw", "wstring") or word.startswith(("image:", "array:", "list:")):
        return 0xA0 <= first <= 0xBF or first in (0xDA, 0xDB)
    return False


# ---- frames ---------------------------------------------------------------------------------

def make_frame(destination, object_id, method, payload, callback=False, remote=True, length=None):
    if length is None:
        length = len(payload)
    head = HEADER.pack(destination, object_id, method, 0, int(callback), length, int(remote))
    body = payload[:MAX_PAYLOAD]
    return head + body + b"\x00" * (FRAME_SIZE - HEADER_SIZE - len(body))


class Frame:
    def __init__(self, data):
        if len(data) != FRAME_SIZE:
            raise ValueError("frame of %d bytes" % len(data))
        self.data = data
        (self.destination, self.object_id, self.method, self.reserved, callback, self.length,
         remote) = HEADER.unpack(data[:HEADER_SIZE])
        self.callback = callback & 0xFF
        self.remote = remote & 0xFF
        self.payload = data[HEADER_SIZE:HEADER_SIZE + max(0, min(self.length, MAX_PAYLOAD))]

    def items(self):
        """The payload's items as (first byte, raw bytes of the item, decoded value)."""
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(self.payload)
        out = []
        start = 0
        for value in unpacker:
            end = unpacker.tell()
            out.append((self.payload[start], self.payload[start:end], value))
            start = end
        if start != len(self.payload):
            raise ValueError("payload has %d undecoded bytes" % (len(self.payload) - start))
        return out


def read_frames(conn):
    """Every frame until the peer closes; raises if the stream does not end on a frame boundary."""
    data = bytearray()
    while True:
        chunk = conn.recv(1 << 16)
        if not chunk:
            break
        data += chunk
    if len(data) % FRAME_SIZE:
        raise ValueError("stream of %d bytes is not whole frames" % len(data))
    return [Frame(bytes(data[i:i + FRAME_SIZE])) for i in range(0, len(data), FRAME_SIZE)]


def listen(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(4)
    return s


def serve_frames(listener, on_frame, connections=None):
    """Takes every connection the listener accepts on a thread of its own, acknowledges every read as
    an endpoint does and hands each whole frame to on_frame (on the connection's thread). Returns at
    once; the threads end with the listener and their connections. Each accepted connection is also
    appended to connections when a list is given (for a peer that ends while its process goes on)."""
    import threading

    def read(conn):
        data = bytearray()
        with conn:
            while True:
                try:
                    chunk = conn.recv(1 << 16)
                except OSError:
                    return
                if not chunk:
                    return
                data += chunk
                # The read's frames are handed over before its acknowledgement, as an endpoint does: a
                # peer that ends right after its last call, acknowledgements unread, ends with a reset,
                # and the acknowledgement that then cannot go must not take that call with it.
                while len(data) >= FRAME_SIZE:
                    on_frame(Frame(bytes(data[:FRAME_SIZE])))
                    del data[:FRAME_SIZE]
                try:
                    conn.send(ACK)
                except OSError:
                    return

    def accept():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            if connections is not None:
                connections.append(conn)
            threading.Thread(target=read, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def ephemeral_low():
    """The lowest port the kernel hands out to outgoing connections: a block at or above it could be
    taken by any test's client socket between the check and the listen."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            return int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768


_claims = []


def claim_block(base):
    """Claims an identity block for this process, against every other test process (C++ fixtures use
    the same names): an abstract socket name is taken by one socket at a time, leaves no file and goes
    with the process. The block's ports are only bound later, by panels and hosts."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.bind("\0orvanta-identity-%d" % base)
    except OSError:
        s.close()
        return False
    _claims.append(s)
    return True


def free_block():
    """A base whose nine identities are all free, below the ephemeral ports, claimed for this process.
    Bases are multiples of 16, so two claimed blocks never overlap."""
    top = max(ephemeral_low() - 16, 10016)
    for _ in range(200):
        base = random.randrange(10000, top) // 16 * 16
        if not claim_block(base):
            continue
        socks = []
        try:
            for i in range(9):
                s = socket.socket()
                s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                socks.append(s)
                s.bind(("127.0.0.1", base + i))
            return base
        except OSError:
            _claims.pop().close()
            continue
        finally:
            for s in socks:
                s.close()
    raise RuntimeError("no free identity block")


class Sender:
    """A connection to an endpoint; reads and drops its acknowledgements."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)

    def send(self, frame):
        self.sock.sendall(frame)
        self.sock.setblocking(False)
        try:
            while self.sock.recv(4096):
                pass
        except BlockingIOError:
            pass
        finally:
            self.sock.setblocking(True)
            self.sock.settimeout(30)

    def close(self):
        self.sock.close()


def signal_if_started_with_root(pid, root, sig):
    """Sends sig to pid only while pid is a program started with QV_ROOT=root: the platform-daemon
    double names its child's PID in its journal, and a child that ended after the double did leaves no
    exit there, while the system hands its PID to the next process it starts (another test's program).
    True when the signal went."""
    try:
        with open("/proc/%d/environ" % pid, "rb") as f:
            names = f.read().split(b"\0")
    except OSError:
        return False
    if ("QV_ROOT=" + root).encode() not in names:
        return False
    try:
        os.kill(pid, sig)
    except ProcessLookupError:
        return False
    return True
