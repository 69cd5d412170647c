"""A system root filled as years of work fill it, made the way the system makes it, for the start-up
benchmark and the cases of a full box.

    system = runsh.RunSh(source, build, folder)     # namespaces entered (runsh.enter())
    filledroot.fill(system, filledroot.SIZES["maximum"])

fill() starts ./run.sh on the RunSh's root with the back-end, the recording service and the platform
double (RUN_ONLY; the worker double stands in for the other services), plays a panel at the main
panel's identity, which that run leaves free, and ends the run as Ctrl-C does. What it makes:

- clips: one recording through the back-end's recording controller (REC, a second, STOP), then
  copies of its clip folder under new names, each with its own description (its name in it) and its
  own thumbnail; the recording itself is hard-linked into each copy (the start reads none of it);
- titles: folders of titles in the title library written as the titler writes them (a title file, its
  four pictures and the folder's order file);
- scenes: createScene as the main panel's Create New asks it, the first from NEXT as a fresh box has it
  (no input), each later one after NEXT was given one of the live inputs; each thumbnail written where
  the reply names it (as the panel's capture does) and the order of every scene stored with
  setSceneOrder, as the panel stores it after each creation;
- projects: the current project saved under a new name (saveProject), as the sub panel saves one.

Sizes are the issue's: SIZES["medium"], SIZES["large"], SIZES["maximum"] (the lists' maxima: 99
scenes, 99 projects, 99 titles a folder in 10 folders, with 1,000 clips)."""

import collections
import glob
import os
import re
import shutil
import threading
import time

import ptcpeer
import seeder
import ucsfixture

Sizes = collections.namedtuple("Sizes", "clips titles_per_folder title_folders scenes projects")

SIZES = {
    "empty": Sizes(0, 0, 0, 0, 0),
    "medium": Sizes(10, 20, 1, 10, 10),
    "large": Sizes(100, 100, 1, 50, 50),
    "maximum": Sizes(1000, 99, 10, 99, 99),
}

# The programs of the filling run: the back-end with what its recording needs.
RUN_ONLY = "sysdaemons PlayerHostServer VX2MediaService VX2RecordingService VX2StreamingService UnitControlService"
ANSWER = 60.0
READY = "UCS is initialized success"
PANEL = 1  # the main panel's identity offset: the filling run starts no main panel
RC, SM, PDM, NV = "IRecordingController", "ISceneManager", "IProjectDataManager", "INextVideoController"
# Our adapters (object ids) for each interface's callback and notify side.
ADAPTERS = {RC: (41, 42), SM: (43, 44), PDM: (45, 46), NV: (47, 48)}
# The live inputs of the factory data (card ports 0 to 5).
LIVE_INPUTS = (1001, 1002, 1003, 1004, 1005, 1006)


class Peer:
    """A panel at an identity of the box: registers at the back-end's services and keeps every frame it
    is sent, in order."""

    def __init__(self, catalogue, port, backend):
        self.cat = catalogue
        self.panel = ucsfixture.Panel(port, backend, catalogue)
        self.port = port
        self.seen = []
        self.cond = threading.Condition()
        self.clients = {}
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        while True:
            f = self.panel.frames.get()
            with self.cond:
                self.seen.append(f)
                self.cond.notify_all()

    def method(self, interface, name):
        return self.cat[interface]["methods"][name]["id"]

    def count(self):
        with self.cond:
            return len(self.seen)

    def wait(self, adapter, interface, name, after=0, guard=ANSWER):
        want = self.method(interface, name)
        with self.cond:
            found = self.cond.wait_for(lambda: next((f for f in self.seen[after:]
                                                     if (f.object_id, f.method) == (adapter, want)), None), guard)
        if not found:
            with self.cond:
                seen = ["%d.%d" % (f.object_id, f.method) for f in self.seen[after:]]
            raise AssertionError("no %s from the back-end within %.0f s (adapter.method seen since: %s)"
                                 % (name, guard, " ".join(seen) or "none"))
        return found

    def call(self, interface, name, *values):
        """A request with its wire items' values in order (records flattened, as the catalogue lists them)."""
        items = self.cat[interface]["methods"][name]["items"]
        if len(items) != len(values):
            raise ValueError("%s.%s takes %d values" % (interface, name, len(items)))
        payload = b"".join(ptcpeer.pack(word, v) for (_, word), v in zip(items, values))
        self.panel.call(self.cat[interface]["id"], self.method(interface, name), payload)

    def side(self, interface, role):
        """The name of an interface's callback or notify interface."""
        offset = 1 if role == "callback" else 2
        return next(n for n, e in self.cat.items() if e["role"] == role and e["id"] == self.cat[interface]["id"] + offset)

    def register(self, interface, guard=ANSWER):
        cb, notify = ADAPTERS[interface]
        service = self.cat[interface]
        callback = self.side(interface, "callback")
        after = self.count()
        self.call(interface, next(n for n, m in service["methods"].items() if m["kind"] == "register_callback"),
                  cb, self.port)
        cid = self.wait(cb, callback, self.cat[callback]["client_id_method"], after, guard).items()[0][2]
        notifies = [n for n, m in service["methods"].items() if m["kind"] == "register_notify"]
        if notifies:
            self.call(interface, notifies[0], notify, self.port, cid)
        self.clients[interface] = cid
        return cid

    def notice(self, interface, name, after):
        return self.wait(ADAPTERS[interface][1], self.side(interface, "notify"), name, after)

    def reply(self, interface, name, after, guard=ANSWER):
        return self.wait(ADAPTERS[interface][0], self.side(interface, "callback"), name, after, guard)

    def close(self):
        self.panel.close()


def user_folder(root):
    return os.path.join(root, "orvanta", "defaultuser")


def _picture(path, frame):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(seeder._testsrc_frames(frame + 1)[frame])


# ---- clips ----------------------------------------------------------------------------------------

def record_clip(peer, root, name="Clip"):
    """One recording through the back-end, as the sub panel's REC and STOP ask it; its clip folder."""
    rc = peer.register(RC)
    # The back-end registers at the recording service when a panel registers; a remaining time comes
    # back through that service, so once one is here a REC reaches the service. (A request before the
    # service's answer to that registration goes unanswered: asked again until one comes.)
    end = time.monotonic() + ANSWER
    while True:
        after = peer.count()
        peer.call(RC, "getRemainTimes", rc)
        try:
            peer.reply(RC, "getRemainTimesCallBack", after, guard=2.0)
            break
        except AssertionError:
            if time.monotonic() > end:
                raise
    library = os.path.join(user_folder(root), "data", "MXF")
    before = set(os.listdir(library)) if os.path.isdir(library) else set()
    peer.call(RC, "setFileName", rc, name)
    after = peer.count()
    peer.call(RC, "rec", rc)
    code = peer.notice(RC, "recStartNotify", after).items()[0][2]
    if code != 0:
        raise AssertionError("the recording's start answered %d" % code)
    time.sleep(1.0)  # a second of programme: the clip's length, not a wait for a condition
    after = peer.count()
    peer.call(RC, "recStop", rc)
    peer.notice(RC, "recStopNotify", after)
    # The new folder is the clip's (the thumbnail's raw picture has a temporary of its own beside it
    # until the media service's answer), and the clip is whole once its thumbnail is in it.
    made = runsh_wait(lambda: [e for e in sorted(set(os.listdir(library)) - before)
                               if os.path.isdir(os.path.join(library, e))] if os.path.isdir(library) else None,
                      "the recording's clip folder")
    folder = os.path.join(library, made[0])
    runsh_wait(lambda: os.path.isfile(os.path.join(folder, "thumbnail.bmp")) and
               not any(e.startswith(".thumbnail.bmp.") for e in os.listdir(library)), "the recording's thumbnail")
    return folder


def runsh_wait(cond, what, guard=ANSWER):
    end = time.monotonic() + guard
    while time.monotonic() < end:
        got = cond()
        if got:
            return got
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def copy_clip(folder, name):
    """A copy of a clip folder under a new name: its description names it, its thumbnail is its own, its
    media files are links to the recorded ones."""
    old = os.path.basename(folder)
    target = os.path.join(os.path.dirname(folder), name)
    os.makedirs(target)
    for entry in sorted(os.listdir(folder)):
        source = os.path.join(folder, entry)
        renamed = entry.replace(old, name)
        dest = os.path.join(target, renamed)
        if entry.lower().endswith(".xml"):
            with open(source, encoding="utf-8") as f:
                text = f.read()
            with open(dest, "w", encoding="utf-8") as f:
                f.write(text.replace(old, name))
        elif entry.lower().endswith((".png", ".jpg", ".bmp")):
            shutil.copyfile(source, dest)
        elif os.path.isfile(source):
            os.link(source, dest)
    return target


# ---- titles ----------------------------------------------------------------------------------------

def _title_text(stem, text):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<manifest type="archive" thumbnail-small="%s_240.png" '
            'thumbnail-black="%s_240S.png" thumbnail-big="%s_1920.png" thumbnail-mid="%s_960.png">'
            '<meta-text content-count="1"><content text="%s" id="1" position-X="100" position-Y="100" '
            'position-Z="1" text-align="-1" text-shadow="0" item-count="1"><text-item text="%s" font="KDT" '
            'size="60" color="#FFFFFF" bold="0" text-kerning="100" text-italic="0" text-edge="0" edge-width="0" '
            'edge-color="#000000"/></content></meta-text></manifest>\n' % (stem, stem, stem, stem, text, text))


def write_titles(root, folders, per_folder):
    """Title folders of the title library as the titler leaves them."""
    library = os.path.join(user_folder(root), "data", "TitleResources")
    frame = 0
    for n in range(1, folders + 1):
        folder = os.path.join(library, "Reel %02d" % n)
        os.makedirs(folder, exist_ok=True)
        order = []
        for t in range(1, per_folder + 1):
            stem = "T%02d_%03d" % (n, t)
            with open(os.path.join(folder, stem + ".xml"), "w", encoding="utf-8") as f:
                f.write(_title_text(stem, "Title %d.%d" % (n, t)))
            for suffix in ("_240", "_240S", "_960", "_1920"):
                _picture(os.path.join(folder, stem + suffix + ".png"), frame % 64)
            frame += 1
            order.append('  <index value="%d" file-path="%s.xml"/>' % (t - 1, stem))
        with open(os.path.join(folder, ".order.xml"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<manifest type="order" index-count="%d">\n%s\n'
                    '</manifest>\n' % (len(order), "\n".join(order)))


# ---- scenes and projects --------------------------------------------------------------------------

def create_scenes(peer, root, count):
    """count scenes made from NEXT as Create New makes them, each with its thumbnail where the back-end
    names it; the order of all of them stored after each, as the panel's list stores it."""
    sm, nv = peer.register(SM), peer.register(NV)
    made = []
    for n in range(count):
        if n:
            peer.call(NV, "selectInput", nv, 0, LIVE_INPUTS[n % len(LIVE_INPUTS)])
        after = peer.count()
        peer.call(SM, "createScene", sm)
        f = peer.reply(SM, "CreateSceneCallBack", after)
        items = [v for _, _, v in f.items()]
        if items[0] != 0:
            raise AssertionError("createScene answered %r" % items[0])
        scene_id, thumbnail = items[2], items[5]
        thumbnail = thumbnail.rstrip(b"\x00").decode("utf-8")
        # Box paths are the root's paths here: the back-end names them under QV_ROOT.
        _picture(thumbnail if thumbnail.startswith(root) else os.path.join(root, thumbnail.lstrip("/")), n % 64)
        made.append(scene_id)
        set_scene_order(peer, made)
    return made


def set_scene_order(peer, ids):
    peer.call(SM, "setSceneOrder", peer.clients.get(SM, 0), list(ids), 4 * len(ids))


def save_projects(peer, count):
    pdm = peer.register(PDM)
    for n in range(1, count + 1):
        after = peer.count()
        peer.call(PDM, "saveProject", pdm, "Project %02d" % n)
        peer.notice(PDM, "saveProjectNotify", after)


# ---- the whole fill ---------------------------------------------------------------------------------

def fill_running(base, root, sizes, catalogue, log=print):
    """What a running back-end at the identity block base (on root) takes without a recording service:
    the titles, scenes and projects of sizes, from a panel at the main panel's identity, which must be
    free. The clips need the recording service of a run (fill)."""
    peer = Peer(catalogue, base + PANEL, base)
    try:
        t0 = time.monotonic()
        if sizes.title_folders and sizes.titles_per_folder:
            write_titles(root, sizes.title_folders, sizes.titles_per_folder)
        if sizes.scenes:
            create_scenes(peer, root, sizes.scenes)
        if sizes.projects:
            save_projects(peer, sizes.projects)
        log("filledroot: %d titles, %d scenes, %d projects (%.1f s)" % (
            sizes.title_folders * sizes.titles_per_folder, sizes.scenes, sizes.projects, time.monotonic() - t0))
    finally:
        peer.close()

def fill(system, sizes, catalogue, log=print):
    """Fills the RunSh's root to sizes on a run of its own (started and stopped here)."""
    system.start(RUN_ONLY=RUN_ONLY)
    try:
        runsh_wait(lambda: READY in system.log("UnitControlService"), "the back-end's start", guard=120)
        base = ptcpeer.identity_base()
        peer = Peer(catalogue, base + PANEL, base)
        try:
            t0 = time.monotonic()
            if sizes.clips:
                clip = record_clip(peer, system.root)
                for n in range(2, sizes.clips + 1):
                    copy_clip(clip, "Clip_%04d" % n)
                log("filledroot: %d clips (%.1f s)" % (sizes.clips, time.monotonic() - t0))
            if sizes.title_folders and sizes.titles_per_folder:
                write_titles(system.root, sizes.title_folders, sizes.titles_per_folder)
                log("filledroot: %d titles (%.1f s)" % (sizes.title_folders * sizes.titles_per_folder,
                                                       time.monotonic() - t0))
            if sizes.scenes:
                create_scenes(peer, system.root, sizes.scenes)
                log("filledroot: %d scenes (%.1f s)" % (sizes.scenes, time.monotonic() - t0))
            if sizes.projects:
                save_projects(peer, sizes.projects)
                log("filledroot: %d projects (%.1f s)" % (sizes.projects, time.monotonic() - t0))
        finally:
            peer.close()
    finally:
        system.stop()
