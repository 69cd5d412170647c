"""imeserver seen from outside: the soft keyboard is played by the Python frame peer at the sub
panel's identity of a moved block; every frame it gets is decoded with struct and msgpack, and the
compositions and candidates are compared with what anthy and libhangul give the C harness."""

import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

import msgpack

import ptcpeer
from test_host import CAT, GUARD, Lines, Panel, free_block, method

PROGRAM = os.environ["IMESERVER"]
HARNESS = os.environ["IME_HARNESS"]
TABLE = os.environ["IME_TABLE"]
CIME_OUT = os.environ["CIME_OUT"]
IIME, IIMECB = "IIME", "IIMECallBack"
KEYBOARD = 2  # the sub panel's identity offset
CB_ADAPTER = 7

ESCAPE, BACKSPACE, DELETE, LEFT, RIGHT, CONTROL = (0x01000000, 0x01000003, 0x01000007, 0x01000012,
                                                   0x01000014, 0x01000021)


def romaji_table():
    table = {}
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if "\t" in line:
                k, v = line.split("\t", 1)
                table.setdefault(k, v)
    return table


class Reply:
    """One resultCallBack payload, checked item by item against the wire rules."""

    def __init__(self, frame):
        items = frame.items()
        assert len(items) == 9, items
        kinds = ["raw", "raw", "int", "int", "raw", "int", "int", "int", "int"]
        for (first, raw, value), kind in zip(items, kinds):
            if kind == "raw":
                assert 0xA0 <= first <= 0xBF or first in (0xDA, 0xDB), hex(first)
            else:
                # Integers in their shortest form: msgpack packs the value back to the same bytes.
                assert isinstance(value, int) and msgpack.packb(value) == raw, (raw, value)
        sel, plist, psize, pcount, clist, csize, ccount, self.result, self.cursor = [v for _, _, v in items]
        assert sel.endswith(b"\x00"), sel
        self.selection = sel[:-1].decode("utf-8")
        self.composition = self._strings(plist, psize, pcount)
        self.candidates = self._strings(clist, csize, ccount)
        self.payload_length = frame.length

    @staticmethod
    def _strings(block, size, count):
        assert size == len(block), (size, len(block))
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(block)
        out = []
        for v in unpacker:
            assert isinstance(v, bytes) and v.endswith(b"\x00"), v
            out.append(v[:-1].decode("utf-8"))
        assert len(out) == count, (len(out), count)
        return out


class Keyboard(Panel):
    """The soft keyboard's endpoint; keeps every frame and notes bytes that are not a whole frame."""

    def __init__(self, offset):
        super().__init__(offset)
        self.partial = {}

    def _read(self, conn):
        data = bytearray()
        while True:
            try:
                chunk = conn.recv(1 << 16)
            except OSError:
                break
            if not chunk:
                break
            try:
                conn.send(ptcpeer.ACK)
            except OSError:
                break
            data += chunk
            while len(data) >= ptcpeer.FRAME_SIZE:
                self.frames.put(ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE])))
                del data[:ptcpeer.FRAME_SIZE]
        conn.close()
        self.partial[id(conn)] = len(data)

    def call(self, method_name, payload):
        if self.sender is None:
            self.sender = ptcpeer.Sender(ptcpeer.identity(4))
        self.sender.send(ptcpeer.make_frame(5, CAT[IIME]["id"], method(IIME, method_name), payload))

    def register(self, port=None, adapter=CB_ADAPTER):
        self.call("registerCallBack", ptcpeer.pack("int32", adapter) + ptcpeer.pack("int32", port or self.port))

    def switch(self, number):
        self.call("switchIM", ptcpeer.pack("int", number))

    def send_key(self, text, key):
        self.call("receiveKeyEvent", ptcpeer.pack("int", text) + ptcpeer.pack("int", key))

    def reply(self, adapter=CB_ADAPTER):
        f = self.next()
        assert (f.destination, f.object_id, f.method, f.callback, f.remote) == (
            ptcpeer.module_of(self.port), adapter, method(IIMECB, "resultCallBack"), 1, 1), (f.destination, f.object_id, f.method)
        assert len(f.data) == ptcpeer.FRAME_SIZE and 0 < f.length <= ptcpeer.MAX_PAYLOAD, f.length
        return Reply(f)

    def wait_closed(self):
        """Once every connection the server made has ended, the bytes each left that were no whole
        frame."""
        end = time.monotonic() + GUARD
        while len(self.partial) < self.connections and time.monotonic() < end:
            threading.Event().wait(0.01)
        return self.partial

    def letter(self, c):
        self.send_key(ord(c), ord(c.upper()) if c.isalpha() else ord(c))
        return self.reply()

    def type(self, letters):
        return [self.letter(c) for c in letters]

    def key(self, code, text=0):
        self.send_key(text, code)
        return self.reply()


def harness(*args, env):
    out = subprocess.run([HARNESS, *args], stdout=subprocess.PIPE, check=True, env=env).stdout.decode()
    return [line for line in out.split("\n") if line]


def unhex(h):
    return "" if h == "-" else bytes.fromhex(h).decode("utf-8")


class ServerCase(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "root")
        self.home = os.path.join(self.root, "home/user")
        for d in ("usr/share/orvanta/anthyengine", "orvanta", "etc", "var/log", "tmp", "home/user"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        shutil.copy(TABLE, os.path.join(self.root, "usr/share/orvanta/anthyengine/input.txt"))
        self.cime = os.path.join(self.root, "usr/share/orvanta/cimeengine")
        os.makedirs(self.cime)
        for f in ("clist.txt", "plist.txt", "plib.txt", "cangjiepinyin.txt"):
            shutil.copy(os.path.join(CIME_OUT, f), self.cime)
        base = free_block()
        os.environ["PTC_TEST_IDENTITY_BASE"] = str(base)
        self.env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root, QV_PREFIX="/usr",
                        QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1", IME_HOST_LOG="1", HOME=self.home,
                        TMPDIR=os.path.join(self.root, "tmp"))
        self.keyboards = []
        self.proc = None

    def start(self, wait=True):
        self.proc = subprocess.Popen([PROGRAM], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     env=self.env)
        self.out = Lines(self.proc)
        if wait:
            self.out.wait_for("IME 300: imeserver listens at %d" % ptcpeer.identity(4))

    def keyboard(self, offset=KEYBOARD):
        k = Keyboard(offset)
        self.keyboards.append(k)
        return k

    def tearDown(self):
        if self.proc:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.wait(GUARD)
            self.proc.stdout.close()
        for k in self.keyboards:
            k.close()
        self.tmp.cleanup()


class Korean(ServerCase):
    def test_composition_commit_backspace_and_escape_as_libhangul(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        kb.switch(3)
        replies = kb.type("rksk")
        replies += [kb.key(BACKSPACE), kb.key(BACKSPACE)]
        expected = harness("hangul", "rksk<<", env=self.env)
        self.assertEqual(len(replies), len(expected))
        for r, line in zip(replies, expected):
            commit, preedit = (unhex(h) for h in line.split())
            self.assertEqual((r.result, r.selection, r.composition), (3, commit, [preedit] if preedit else []))
            self.assertEqual(r.candidates, [])
            self.assertEqual(r.cursor, 1 if preedit else 0)
        # r, k: 가 composing, nothing committed; its bytes on the wire are ea b0 80 00.
        self.assertEqual((replies[1].selection, replies[1].composition), ("", ["가"]))
        self.assertEqual("가".encode() + b"\x00", b"\xea\xb0\x80\x00")
        self.assertEqual(replies[2].composition, ["간"])
        self.assertEqual((replies[3].selection, replies[3].composition), ("가", ["나"]))
        # Nothing composing: Backspace is the keyboard's own.
        idle = kb.key(BACKSPACE)
        self.assertEqual((idle.result, idle.selection, idle.composition, idle.cursor), (6, "", [], 0))
        kb.type("r")
        esc = kb.key(ESCAPE)
        self.assertEqual((esc.result, esc.selection, esc.composition, esc.candidates, esc.cursor),
                         (8, "", [], [], 0))


class Japanese(ServerCase):
    def test_romaji_becomes_kana_and_candidates_are_anthys(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        r = kb.type("ka")[-1]
        self.assertEqual((r.result, r.composition, r.cursor, r.selection), (0, ["か"], 1, ""))
        self.assertEqual(r.candidates, [unhex(h) for h in harness("anthy", "か", env=self.env)])
        self.assertGreater(len(r.candidates), 1)
        kb.key(ESCAPE)
        for letters, kana in (("ssa", "っさ"), ("nka", "んか"), ("nya", "にゃ"), ("kya", "きゃ")):
            r = kb.type(letters)[-1]
            self.assertEqual(("".join(r.composition), r.result), (kana, 0), letters)
            self.assertEqual(r.candidates, [unhex(h) for h in harness("anthy", kana, env=self.env)], letters)
            self.assertEqual(kb.key(ESCAPE).composition, [])

    def test_choice_commits_once_and_other_keys(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        r = kb.type("ka")[-1]
        first = r.candidates[0]
        # An index beyond the list sent changes nothing.
        beyond = kb.key(-1, len(r.candidates))
        self.assertEqual((beyond.result, beyond.selection, beyond.composition), (0, "", ["か"]))
        chosen = kb.key(-1, 0)
        self.assertEqual((chosen.result, chosen.selection, chosen.composition, chosen.candidates, chosen.cursor),
                         (1, first, [], [], 0))
        self.assertEqual(kb.letter("a").selection, "")
        # Digits and space are the keyboard's; Left at the start changes nothing.
        for c in "1 ":
            r = kb.letter(c)
            self.assertEqual((r.result, r.composition), (6, ["あ"]))
        kb.key(LEFT)
        r = kb.key(LEFT)
        self.assertEqual((r.result, r.cursor, r.composition), (0, 0, ["あ"]))
        r = kb.key(RIGHT)
        self.assertEqual((r.result, r.cursor), (0, 1))
        # Backspace of the last entry ends the composition with nothing to commit.
        r = kb.key(BACKSPACE)
        self.assertEqual((r.result, r.selection, r.composition, r.candidates), (1, "", [], []))
        r = kb.key(ESCAPE)
        self.assertEqual((r.result, r.composition, r.candidates), (8, [], []))

    def test_thirty_entries_at_most(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        r = kb.type("a" * 30)[-1]
        self.assertEqual((r.composition, r.cursor), (["あ"] * 30, 30))
        r = kb.letter("a")
        self.assertEqual((r.result, r.composition, r.cursor), (0, ["あ"] * 30, 30))

    def test_without_the_table_keys_are_still_answered(self):
        os.remove(os.path.join(self.root, "usr/share/orvanta/anthyengine/input.txt"))
        self.start()
        self.out.wait_for("IME 300: JapaneseIME read file fail")
        kb = self.keyboard()
        kb.register()
        r = kb.type("ka")[-1]
        self.assertEqual((r.result, r.composition), (0, ["k", "a"]))
        self.assertEqual(r.candidates, [unhex(h) for h in harness("anthy", "ka", env=self.env)])

    def test_every_reply_of_one_and_two_kana_readings_fits_the_frame(self):
        table = romaji_table()
        kana = {}
        for k, v in sorted(table.items(), key=lambda kv: (len(kv[0]), kv[0])):
            if k.isalpha() and len(v) == 1 and "\u3041" <= v <= "\u3096":
                kana.setdefault(v, k)
        self.assertGreater(len(kana), 70)
        self.start()
        kb = self.keyboard()
        kb.register()
        longest = (0, "")
        for a, ka in kana.items():
            r = kb.type(ka)[-1]
            self.assertEqual(r.composition, [a])
            longest = max(longest, (r.payload_length, a))
            for b, kb_keys in kana.items():
                r = kb.type(kb_keys)[-1]
                self.assertEqual(r.composition, [a, b], kb_keys)
                longest = max(longest, (r.payload_length, a + b))
                kb.key(BACKSPACE)
            kb.key(ESCAPE)
        self.assertLessEqual(longest[0], ptcpeer.MAX_PAYLOAD, longest)
        print("longest reply: %d payload bytes for %s" % longest)


def library_character_list():
    """The characters of the engine's library by character number, read from its records by iconv."""
    with open(os.path.join(CIME_OUT, "chn_char_lib.bin"), "rb") as f:
        lib = f.read()
    codes = [lib[i + 8:i + 16].rstrip(b"\0") for i in range(0, len(lib), 16)]
    out = subprocess.run(["iconv", "-f", "GB18030", "-t", "UTF-8"], input=b"\n".join(codes) + b"\n",
                         stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
    chars = out.split("\n")[:-1]
    assert len(chars) == len(codes), (len(chars), len(codes))
    return chars


def library_characters():
    return set(library_character_list())


def library_phrases_beginning_with(first):
    """The built-in phrases whose first character is first, read from the phrase library's groups
    of 16-bit character numbers."""
    chars = library_character_list()
    with open(os.path.join(CIME_OUT, "chn_phrase_lib.bin"), "rb") as f:
        units = f.read()
    units = struct.unpack("<%dH" % (len(units) // 2), units)
    with open(os.path.join(CIME_OUT, "chn_phrase_lib_sep.bin"), "rb") as f:
        sep = f.read()
    offsets = [struct.unpack_from("<HI", sep, 6 * k)[1] for k in range(7)] + [len(units)]
    out = []
    for k in range(7):
        length = k + 2
        for p in range(offsets[k], offsets[k + 1], length):
            text = "".join(chars[n] for n in units[p:p + length])
            if text.startswith(first):
                out.append(text)
    return out


def in_big5(texts):
    """For each text, whether iconv can write its first character in Big5."""
    data = "\n".join(t[0] for t in texts).encode("utf-8") + b"\n"
    out = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", "BIG5"], input=data, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    return [bool(line) for line in out.split(b"\n")[:-1]]


class Chinese(ServerCase):
    def test_pinyin_over_the_wire(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        kb.switch(1)
        r = kb.type("ni")[-1]
        self.assertEqual((r.result, r.composition, r.selection, r.cursor), (0, ["n", "i"], "ni", 2))
        self.assertIn("你", r.candidates[:10])
        # Choosing index 12 commits the thirteenth candidate (a page forward, then "3").
        chosen = r.candidates[12]
        c = kb.key(-1, 12)
        self.assertIn(c.result, (1, 2))
        self.assertEqual(c.selection, chosen)
        kb.key(ESCAPE)
        r = kb.type("zhong")[-1]
        self.assertEqual((r.composition, r.selection, r.candidates[0]), (list("zhong"), "zhong", "中"))
        # Committing 中 gives result 2 and, as candidates, every phrase of the library that
        # continues it, all pages of them; the input bar area shows the committed text.
        c = kb.key(-1, 0)
        self.assertEqual((c.result, c.selection, c.composition), (2, "中", ["中"]))
        continuing = library_phrases_beginning_with("中")
        self.assertGreater(len(continuing), 10)
        self.assertEqual(sorted(c.candidates), sorted(continuing))
        kb.key(ESCAPE)
        r = kb.type("zhongguo")[-1]
        self.assertEqual((r.selection, r.candidates[0]), ("zhong'guo", "中国"))
        self.assertLess(r.candidates.index("中国"), r.candidates.index("中"))
        # Keys the engine does not take: 6, nothing changes.
        for text, key in ((32, 32), (13, 0x01000004)):
            k = kb.key(key, text)
            self.assertEqual((k.result, k.selection), (6, "zhong'guo"))
        # An initial alone lists thousands of characters: the reply is cut to the frame.
        kb.key(ESCAPE)
        r = kb.letter("y")
        self.assertLessEqual(r.payload_length, ptcpeer.MAX_PAYLOAD)
        self.assertGreater(len(r.candidates), 1000)
        self.assertEqual(len(set(r.candidates[:10])), 10)

    def test_cangjie_over_the_wire(self):
        self.start()
        kb = self.keyboard()
        kb.register()
        kb.switch(4)
        r = kb.letter("a")
        self.assertEqual((r.result, r.composition), (0, ["日"]))
        big5 = in_big5(r.candidates)
        self.assertTrue(any(big5) and not all(big5))
        first_other = big5.index(False)
        self.assertTrue(all(big5[:first_other]) and not any(big5[first_other:]))
        # Choosing index 0 commits the first of the reply's list.
        c = kb.key(-1, 0)
        self.assertIn(c.result, (1, 2))
        self.assertEqual(c.selection, r.candidates[0])
        kb.key(ESCAPE)
        # At most 8 letters: the ninth is refused.
        r = kb.type("abcdefgh")[-1]
        self.assertEqual(len(r.composition), 8)
        ninth = kb.letter("i")
        self.assertEqual((ninth.result, ninth.composition), (0, r.composition))
        for text, key in ((32, 32), (13, 0x01000004)):
            k = kb.key(key, text)
            self.assertEqual((k.result, k.composition), (6, r.composition))
        # Control during a composition: 8, cleared, and pinyin again.
        ctl = kb.key(CONTROL)
        self.assertEqual((ctl.result, ctl.composition, ctl.candidates), (8, [], []))
        self.assertEqual(kb.letter("a").composition, ["a"])

    def test_without_the_order_list_candidates_stay_in_the_library(self):
        os.remove(os.path.join(self.cime, "clist.txt"))
        self.start()
        kb = self.keyboard()
        kb.register()
        kb.switch(1)
        self.out.wait_for("IME 300: Chinese read file fail")
        library = library_characters()
        for letters in ("ni", "b", "zhong"):
            r = kb.type(letters)[-1]
            singles = [c for c in r.candidates if len(c) == 1]
            self.assertTrue(singles)
            self.assertTrue(all(c in library for c in singles))
            kb.key(ESCAPE)


class Service(ServerCase):
    def test_switching_and_registration(self):
        self.start()
        kb = self.keyboard()
        # A key before any registration is dropped: the input method never sees it.
        kb.send_key(ord("k"), ord("K"))
        kb.register()
        self.assertEqual(kb.letter("a").composition, ["あ"])
        # Japanese is the input method at start: switching to it keeps the composition.
        kb.letter("k")
        kb.switch(2)
        self.assertEqual(kb.letter("a").composition, ["あ", "か"])
        # 0 and 5 leave none: keys and cursor moves are dropped until a valid switch.
        for number in (0, 5):
            kb.switch(number)
            kb.send_key(ord("r"), ord("R"))
            kb.call("setCursorPos", ptcpeer.pack("int", 0))
            kb.switch(3)
            r = kb.letter("k")
            self.assertEqual((r.result, r.composition), (3, ["ㅏ"]))
        # 1 is pinyin, 4 Cangjie (letters shown as their radicals).
        kb.switch(1)
        r = kb.letter("n")
        self.assertEqual((r.result, r.composition), (0, ["n"]))
        kb.switch(4)
        r = kb.letter("n")
        self.assertEqual((r.result, r.composition), (0, ["弓"]))
        # A second registration takes over: the first keyboard hears nothing more. The switch is a
        # request without an answer, and two connections keep no order between them: the first
        # keyboard's key after it answers once the switch is done, before the second keyboard acts.
        kb.switch(2)
        self.assertEqual(kb.letter("a").composition, ["あ"])
        other = self.keyboard(1)
        other.register()
        self.assertEqual(other.letter("e").composition, ["あ", "え"])
        # A registration from outside the identities is refused and leaves no callback.
        busy = None
        try:
            busy = ptcpeer.listen(2000)
        except OSError:
            pass
        try:
            # One connection keeps the order: refused registration, key, registration, key.
            kb.register(port=2000)
            self.out.wait_for("registration from identity 2000 refused")
            kb.send_key(ord("i"), ord("I"))
            kb.register()
            r = kb.letter("u")
            self.assertEqual(r.composition, ["あ", "え", "う"])
            self.assertTrue(kb.frames.empty() and other.frames.empty())
            if busy:
                busy.settimeout(0.1)
                with self.assertRaises(socket.timeout):
                    busy.accept()
        finally:
            if busy:
                busy.close()
        # Termination: status 0; every byte sent was a whole frame.
        self.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.proc.wait(GUARD), 0)
        for k in (kb, other):
            partial = k.wait_closed()
            self.assertEqual(len(partial), k.connections)
            self.assertTrue(all(n == 0 for n in partial.values()), partial)

    def test_a_taken_identity_ends_the_process(self):
        busy = ptcpeer.listen(ptcpeer.identity(4))
        try:
            self.start(wait=False)
            self.assertNotEqual(self.proc.wait(GUARD), 0)
            self.out.wait_for("imeserver cannot open identity %d" % ptcpeer.identity(4))
        finally:
            busy.close()


if __name__ == "__main__":
    unittest.main()
