"""The media player tab end to end on the emulated card with the real media service and its player
worker: a movie imported by the file manager (the main panel's place asks importMovies of an ffmpeg-made
clip) is chosen in the open dialog, whose thumbnail and resolution the media service gave, and OK tapped;
the tab then shows the clip with the streams the media service's discoverer read and a usable transport,
and MediaPlayerB.xml (read with xmllint) holds the clip. The paused seek slider's handle dragged to 3 s
seeks there (the stored position) and stays; played to its end, the clip stands paused and the button
offers play again."""

import glob
import json
import os
import re
import subprocess
import threading
import time
import unittest

import msgpack
import numpy

import ptcpeer
from ucsfixture import GUARD, Panel

import seeder
import systemrun as s

CAT = s.IFACES
# The tab's places (page coordinates) and the dialog's on the screen (the dialog stands at (407, 1127)
# with its content 10 pixels in; the movie list's first row below the 52-pixel header).
OPEN = (1100 + 75, 61 + 24)
PLAY = (238 + 75, 138 + 24)
SEEK = (232, 242, 1027, 54)
FADER = (26 + 72, 38, 456)
DIALOG = (407 + 10, 1127 + 10)
FIRST_MOVIE = (DIALOG[0] + 281 + 200, DIALOG[1] + 71 + 52 + 32)
OK = (DIALOG[0] + 746 + 79, DIALOG[1] + 600 + 24)
CANCEL = (DIALOG[0] + 916 + 79, DIALOG[1] + 600 + 24)
MEDIA_PLAYER_TAB = (724 + 40, 8 + 26)
# The tab's button (window coordinates; 80 x 52) and the page's Open button (page coordinates), which no
# other page shows there.
TAB_FACE = (724 + 6, 8 + 6, 68, 40)
OPEN_FACE = (1100 + 6, 61 + 6, 138, 36)
# The sub panel's operation-log line once it shows the tab's button: "slotButtonShow <input> 9".
TAB_BUTTON_SHOWN = re.compile(r"\[SubMainWindow\] 200: slotButtonShow -?\d+ 9$")
CLIP = "Trip"
SECONDS = 8


def method(interface, name):
    return CAT[interface]["methods"][name]["id"]


def values(payload):
    unpacker = msgpack.Unpacker(raw=True)
    unpacker.feed(payload)
    return list(unpacker)


def xmllint(path, xpath):
    return subprocess.run(["xmllint", "--xpath", xpath, path], capture_output=True, text=True,
                          timeout=GUARD).stdout.strip()


class PlaybackListener:
    """A client of the media service's player at identity 3 (the titler's place): every new state it is
    told, in order. Where the worker double stands at that place (a run with the real streaming service)
    the frames are read from the double's journal."""

    def __init__(self, ucs):
        self.ucs = ucs
        self.journalled = 3 in ucs.workers
        port = ucs.identity(3)
        self.panel = None if self.journalled else Panel(port, ucs.identity(8), CAT)
        self.sender = ptcpeer.Sender(ucs.identity(8))
        self.states = []
        self.cond = threading.Condition()
        player = "IMediaPlayerService"
        seen = len(self.frames())
        self.sender.send(ptcpeer.make_frame(8, CAT[player]["id"], method(player, "registerCallBack"),
                                            ptcpeer.pack("int32", 7) + ptcpeer.pack("int32", port)))
        if self.journalled:
            cid = s.wait_until(lambda: [f for f in self.frames()[seen:] if f["object"] == 7],
                               "the player's client id")[0]["items"][0]
        else:
            cid = values(self.panel.next(7).payload)[0]
        self.sender.send(ptcpeer.make_frame(8, CAT[player]["id"], method(player, "registerNotify"),
                                            ptcpeer.pack("int32", 9) + ptcpeer.pack("int32", port) +
                                            ptcpeer.pack("int32", cid)))
        if not self.journalled:
            threading.Thread(target=self._read, daemon=True).start()

    def frames(self):
        """The frames the worker double took at the titler's place."""
        if not self.journalled or not os.path.exists(self.ucs.workers_journal):
            return []
        with open(self.ucs.workers_journal) as f:
            lines = [json.loads(line) for line in f if line.strip()]
        return [e for e in lines if e.get("event") == "frame" and e.get("identity") == self.ucs.identity(3)]

    def _read(self):
        notify = method("IMediaPlayerServiceNotify", "mediaPlayerNotify")
        while True:
            try:
                f = self.panel.frames.get(timeout=0.2)
            except Exception:  # noqa: BLE001 - the queue is empty
                if self.panel.listener.fileno() < 0:
                    return
                continue
            v = values(f.payload) if (f.object_id, f.method) == (9, notify) else []
            if v and v[0] == 64:
                with self.cond:
                    self.states.append(v[4])
                    self.cond.notify_all()

    def journalled_states(self):
        notify = method("IMediaPlayerServiceNotify", "mediaPlayerNotify")
        return [f["items"][4] for f in self.frames()
                if (f["object"], f["method"]) == (9, notify) and f["items"] and f["items"][0] == 64]

    def wait_state(self, state):
        if self.journalled:
            try:
                s.wait_until(lambda: state in self.journalled_states(), "state %d" % state, guard=60)
            except AssertionError:
                raise AssertionError("no state %d; seen %s" % (state, self.journalled_states()))
            return
        with self.cond:
            if not self.cond.wait_for(lambda: state in self.states, 60):
                raise AssertionError("no state %d; seen %s" % (state, self.states))

    def count(self, state):
        """How often the player has been told to be in that state so far."""
        if self.journalled:
            return self.journalled_states().count(state)
        with self.cond:
            return self.states.count(state)

    def close(self):
        if self.panel:
            self.panel.close()
        self.sender.close()


def prepare(run):
    """The media player's input in the project's input list, as the back-end's media play control keeps
    the clip it last opened only for a project that has one (before the run starts)."""
    for factory_set in seeder._factory_sets(run.root):
        path = os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource/InputList.xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        text = text.replace('  <inputOrder order="', '  <input ID="1007" name="Player" type="MediaplayerMovie" '
                            'path=""/>\n  <inputOrder order="1007,')
        seeder._write(path, text)


class MediaPlayerSteps(s.Steps):

    def import_movie(self):
        """importMovies of an ffmpeg-made clip from the removable-device folder by a file manager client at
        identity 6; returns the clip's path once the library holds it and its thumbnail."""
        ucs = self.run.ucs
        usb = os.path.join(self.run.root, "media/usb")
        os.makedirs(usb, exist_ok=True)
        source = os.path.join(usb, CLIP + ".mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30000/1001",
                        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", str(SECONDS), "-c:v",
                        "libx264", "-preset", "ultrafast", "-g", "3", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac",
                        "2", source], check=True, timeout=GUARD)
        # The main panel's place registers with the file manager too; its journal takes the replies.
        main = self.run.main
        main.NAMES = {**main.NAMES, 7: "IFileManagerControllerCallBack", 9: "IFileManagerControllerNotify"}
        files = "IFileManagerController"
        callback = next(e for e in CAT.values() if e["role"] == "callback" and e["id"] == CAT[files]["id"] + 1)
        main.panel.call(CAT[files]["id"], method(files, "registerCallBack"),
                        ptcpeer.pack("int32", 7) + ptcpeer.pack("int32", main.panel.port))
        cid = main.wait(callback["client_id_method"])[0]
        main.panel.call(CAT[files]["id"], method(files, "registerNotify"),
                        ptcpeer.pack("int32", 9) + ptcpeer.pack("int32", main.panel.port) + ptcpeer.pack("int32", cid))
        with main.cond:
            seen = len(main.journal)  # an earlier case's imports are not this one's
        block = ptcpeer.pack("wstring", source) + ptcpeer.pack("bool", False)
        main.panel.call(CAT[files]["id"], method(files, "importMovies"),
                        ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", len(block)) +
                        ptcpeer.pack_raw(block) + ptcpeer.pack("int", 1) + ptcpeer.pack("int32", 1))
        end = time.monotonic() + 120
        while time.monotonic() < end:
            with main.cond:
                done = any(n == "importNotify" and any(isinstance(v, bytes) and b".j4m" in v for v in vals)
                           for _, n, vals in main.journal[seen:])
            if done:
                break
            time.sleep(0.2)
        else:
            self.fail("no import notice; journal %s" % main.journal[-10:])
        clips = glob.glob(os.path.join(self.run.root, "orvanta", "**", CLIP + ".j4m"), recursive=True)
        self.assertTrue(clips, "the imported clip in the library")
        return clips[0]

    def choose_in_dialog(self):
        """Open tapped, the movie's row tapped, OK tapped once it is enabled; while the library's list does
        not yet hold the clip, the row stays empty and the dialog is cancelled and opened again."""
        def ok_face():
            return s.grab()[OK[1] - 10:OK[1] + 10, OK[0] - 60:OK[0] + 60].astype(int)

        def dialog_face():
            return s.grab()[DIALOG[1] + 20:DIALOG[1] + 40, DIALOG[0] + 20:DIALOG[0] + 200].astype(int)

        for _ in range(10):
            closed = dialog_face()
            s.tap(s.on_page(*OPEN))
            s.wait_until(lambda: abs(dialog_face() - closed).sum() > 2000, "the open dialog")
            disabled = ok_face()
            s.tap(FIRST_MOVIE)
            try:
                s.wait_until(lambda: abs(ok_face() - disabled).sum() > 2000, "OK enabled", guard=5)
            except AssertionError:
                s.tap(CANCEL)
                s.wait_until(lambda: abs(dialog_face() - closed).sum() < 2000, "the dialog closed")
                continue
            s.grab("mediaplayer_dialog")
            s.tap(OK)
            return
        self.fail("the movie never showed in the open dialog")

    def open_tab(self):
        """The main panel's place asks the sub panel to show the Media Player tab's button; once the sub
        panel has logged that it shows it, the button is tapped, and the page is awaited: the button
        selected, the page's Open button where the page before showed something else, and two grabs in a
        row agreeing (the page has drawn)."""
        def shown():
            return [line for line in self.run.operations() if TAB_BUTTON_SHOWN.search(line)]

        lines = len(shown())
        self.run.panel.serve("showMediaPlayerTab")
        try:
            s.wait_until(lambda: len(shown()) > lines, "the sub panel's line 'slotButtonShow <input> 9' (the "
                         "Media Player tab's button shown)")
        except AssertionError as e:
            raise AssertionError("%s; %d such lines before the request, %d now" % (e, lines, len(shown()))) from None
        before = s.grab()
        s.tap(s.at(*MEDIA_PLAYER_TAB))
        seen = {}

        def opened():
            first, second = s.grabs(2, rate=3)
            tab_x, tab_y = s.at(TAB_FACE[0], TAB_FACE[1])
            tab = numpy.s_[tab_y:tab_y + TAB_FACE[3], tab_x:tab_x + TAB_FACE[2]]
            seen["tab"] = float(abs(second[tab].astype(int) - before[tab].astype(int)).mean())
            seen["open"] = float(abs(s.region(OPEN_FACE, second) - s.region(OPEN_FACE, before)).mean())
            seen["unsettled"] = int((s.region((0, 0, 1264, 702), first) !=
                                     s.region((0, 0, 1264, 702), second)).any(axis=2).sum())
            return seen["tab"] > 10 and seen["open"] > 10 and not seen["unsettled"]

        try:
            s.wait_until(opened, "the Media Player page after its tab's tap")
        except AssertionError as e:
            raise AssertionError("%s; the tab's face off its face before by %s, the Open button's place by %s "
                                 "(both want above 10), %s pixels of the page differing between two grabs"
                                 % (e, seen.get("tab"), seen.get("open"), seen.get("unsettled"))) from None

    def handle_width(self):
        """The seek slider handle's width on its middle row."""
        strip = s.region((SEEK[0], SEEK[1] + SEEK[3] // 2, SEEK[2], 1))[0]
        hits = numpy.where(numpy.abs(strip - numpy.array([0x4f, 0x73, 0xa4])).sum(axis=1) < 30)[0]
        return int(hits[-1] - hits[0] + 1) if len(hits) else 0

    def handle_x(self):
        """The seek slider handle's left edge: the first column of the handle's colour on its middle row."""
        strip = s.region((SEEK[0], SEEK[1] + SEEK[3] // 2, SEEK[2], 1))[0]
        hits = numpy.where(numpy.abs(strip - numpy.array([0x4f, 0x73, 0xa4])).sum(axis=1) < 30)[0]
        return int(hits[0]) if len(hits) else -1

    def play(self):
        clip = self.import_movie()
        listener = PlaybackListener(self.run.ucs)
        self.addCleanup(listener.close)
        self.open_tab()
        self.choose_in_dialog()

        # The transport becomes usable once the metadata says the clip is seekable: the play button's
        # icon (a triangle over the button) turns from the disabled grey to the enabled dark one.
        def play_icon():
            icon = s.region((PLAY[0] - 16, PLAY[1] - 16, 32, 32))
            return int((icon.max(axis=2) < 80).sum()) >= 40

        s.wait_until(play_icon, "the play button enabled", guard=60)
        # The play face (the clip is not playing) for the end of the clip.
        play_face = s.settled((PLAY[0] - 16, PLAY[1] - 16, 32, 32), "the play button")
        # The video codec, frame rate and frame size values are written in the info panel (light text on
        # its grey).
        facts = s.settled((489 + 168, 339 + 45, 200, 102), "the video facts")
        self.assertGreater(int((facts.min(axis=2) > 180).sum()), 200, "the video facts are written")
        s.grab("mediaplayer_opened")

        start = self.handle_x()
        self.assertGreaterEqual(start, 0, "the seek slider's handle")
        s.tap(s.on_page(*PLAY))
        listener.wait_state(4)
        # The handle moves while the clip plays; past 1.5 s of the clip it stands 1.5/8 of the way on.
        s.wait_until(lambda: self.handle_x() - start > SEEK[2] * 1.5 / SECONDS, "the handle past 1.5 s",
                     guard=60)
        s.grab("mediaplayer_playing")
        s.tap(s.on_page(*PLAY))
        listener.wait_state(3)

        stored = glob.glob(os.path.join(self.run.root, "orvanta", "**", "MediaPlayerB.xml"), recursive=True)
        self.assertTrue(stored, "MediaPlayerB.xml")

        def number(element):
            text = xmllint(stored[0], "string(//*[path='%s']/%s)" % (clip, element))
            return float(text) if text else -1.0

        self.assertEqual(xmllint(stored[0], "string(//*[path='%s']/name)" % clip), CLIP)
        s.wait_until(lambda: number("position") > 1e9, "a stored position above 1 s")
        self.assertLessEqual(number("position"), number("duration"))

        # The fader dragged from its handle to its top: level 255 stored.
        x, top, height = FADER
        handle = s.on_page(x, top + height * (255 - 194) // 255 + 27)
        s.xdotool("mousemove", handle[0], handle[1], "mousedown", "1")
        for step in range(1, 11):
            s.xdotool("mousemove", handle[0], handle[1] - (handle[1] - s.on_page(x, top)[1] + 20) * step // 10)
        s.xdotool("mouseup", "1")
        s.wait_until(lambda: number("volume") == 255, "level 255 stored")

        # The paused handle dragged to the place of 3 s and let go there: the seek asked for is that place
        # in ms x 10^6 (the back-end stores it as the clip's position), and the handle stays there.
        paused_at = number("position") / 1e9
        here = self.handle_x()
        per_second = (here - start) / paused_at
        width = self.handle_width()
        target = 3.0
        to_x = start + per_second * target
        y = SEEK[1] + SEEK[3] // 2
        s.xdotool("mousemove", *s.on_page(SEEK[0] + here + width // 2, y), "mousedown", "1")
        for step in range(1, 11):
            s.xdotool("mousemove", *s.on_page(int(SEEK[0] + here + (to_x - here) * step / 10) + width // 2, y))
            time.sleep(0.05)
        time.sleep(0.3)
        s.xdotool("mouseup", "1")
        s.wait_until(lambda: abs(number("position") / 1e9 - target) < 0.2, "the position of 3 s stored")
        time.sleep(1.0)  # a few status polls later
        self.assertLess(abs(self.handle_x() - to_x), per_second * 0.3, "the handle where it was let go")
        s.grab("mediaplayer_sought")

        # Played to its end, the clip stands paused and the button offers play again.
        pauses = listener.count(3)
        s.tap(s.on_page(*PLAY))
        s.xdotool("mousemove", *s.on_page(700, 650))  # the pointer off the button it is compared by
        listener.wait_state(4)
        s.wait_until(lambda: listener.count(3) > pauses, "the pause at the clip's end", guard=SECONDS + 30)
        s.wait_until(lambda: abs(s.region((PLAY[0] - 16, PLAY[1] - 16, 32, 32)) - play_face).sum() < 2000,
                     "the play face at the end")
        s.grab("mediaplayer_ended")


def steps(case, run, stick=None):
    """The movie imported, chosen, played and paused; on a run prepared with prepare()."""
    MediaPlayerSteps(case, run, stick).play()


class MediaPlayerTab(unittest.TestCase):
    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        prepare(self.run)
        self.run.start()

    def test_a_movie_chosen_in_the_dialog_plays_pauses_and_keeps_its_place_and_level(self):
        steps(self, self.run)


class MediaPlayerTabWithoutInput(unittest.TestCase):
    """The project as the factory gives it, with no media player input: a movie chosen in the open dialog
    is named, Play stays disabled, and the time row tells the operator why."""

    def setUp(self):
        self.run = s.SystemRun()
        self.addCleanup(self.run.stop)
        self.run.start()

    def test_play_stays_disabled_with_a_word_why(self):
        steps = MediaPlayerSteps(self, self.run)
        steps.import_movie()
        steps.open_tab()
        note_row = (235, 191, 1024, 45)

        def written():
            return int((s.region(note_row).min(axis=2) > 180).sum())

        self.assertLess(written(), 50, "the time row is empty before a clip")
        steps.choose_in_dialog()
        s.wait_until(lambda: written() > 300, "the word why in the time row", guard=30)
        s.grab("mediaplayer_no_input")
        icon = s.region((PLAY[0] - 16, PLAY[1] - 16, 32, 32))
        self.assertGreaterEqual(int(icon.mean()), 100, "the play button disabled")
        name = s.settled((408, 61, 680, 48), "the file name")
        self.assertGreater(int((name.min(axis=2) > 180).sum()), 100, "the clip is named")


if __name__ == "__main__":
    unittest.main()
