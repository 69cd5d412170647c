"""The titler's IPC side on the wire, read and written independently (struct '<7q' and msgpack
raw=True): Python listeners at the back-end's, the main panel's and the sub panel's identities, a
Python client of the titler's endpoint, and the test host (titler_test_host) journalling what the
controllers ask of the main window."""

import os
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import ptcpeer

HOST = os.environ["TITLER_TEST_HOST"]
CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
GUARD = 30
TITLER_MODULE = 4


def method(iface, name):
    return IFACES[iface]["methods"][name]["id"]


def method_name(iface, mid):
    for name, m in IFACES[iface]["methods"].items():
        if m["id"] == mid:
            return name
    return "?%d" % mid


def default(word):
    if word == "wstring":
        return ""
    if word == "raw" or word.startswith("image:"):
        return b""
    if word.startswith(("array:", "list:")):
        return []
    if word in ("float", "double"):
        return 0.0
    return 0


def payload(iface, name, **values):
    out = b""
    for item, word in IFACES[iface]["methods"][name]["items"]:
        short = item.split(".")[-1]
        out += ptcpeer.pack(word, values.get(short, values.get(item, default(word))), CAT.FORMS)
    return out or ptcpeer.NO_ARGUMENTS


def text(value):
    return value.rstrip(b"\0").decode() if isinstance(value, bytes) else value


class Listener:
    """A process identity played by Python: accepts every connection and keeps every frame."""

    def __init__(self, port):
        self.sock = ptcpeer.listen(port)
        self.frames = []
        self.connections = 0
        self.cond = threading.Condition()
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            with self.cond:
                self.connections += 1
                self.cond.notify_all()
            threading.Thread(target=self._read, args=(conn,), daemon=True).start()

    def _read(self, conn):
        data = bytearray()
        while True:
            try:
                chunk = conn.recv(1 << 16)
            except OSError:
                break
            if not chunk:
                break
            data += chunk
            with self.cond:
                while len(data) >= ptcpeer.FRAME_SIZE:
                    self.frames.append(ptcpeer.Frame(bytes(data[:ptcpeer.FRAME_SIZE])))
                    del data[:ptcpeer.FRAME_SIZE]
                self.cond.notify_all()
            try:
                conn.send(ptcpeer.ACK, socket.MSG_DONTWAIT)
            except OSError:
                pass

    def calls(self, iface):
        oid = IFACES[iface]["id"]
        with self.cond:
            return [(method_name(iface, f.method), [v for _, _, v in f.items()]) for f in self.frames
                    if f.object_id == oid and not f.callback]

    def wait_call(self, iface, name, count=1):
        with self.cond:
            ok = self.cond.wait_for(lambda: sum(1 for n, _ in self._calls_locked(iface) if n == name) >= count, GUARD)
        if not ok:
            raise AssertionError("no %s.%s (x%d); calls %s" % (iface, name, count, self.calls(iface)))
        return [v for n, v in self.calls(iface) if n == name]

    def _calls_locked(self, iface):
        oid = IFACES[iface]["id"]
        return [(method_name(iface, f.method), None) for f in self.frames if f.object_id == oid and not f.callback]

    def wait_frames(self, predicate, what):
        with self.cond:
            if not self.cond.wait_for(lambda: predicate(self.frames), GUARD):
                raise AssertionError("no %s; frames %s" % (what, [(f.object_id, f.method) for f in self.frames]))
            return list(self.frames)

    def close(self):
        self.sock.close()


class Host:
    def __init__(self, base):
        self.root = tempfile.TemporaryDirectory()
        env = dict(os.environ, PTC_TEST_IDENTITY_BASE=str(base), QV_ROOT=self.root.name, J4SYS_NO_FALLBACK="1",
                   LC_ALL="C", LANG="C", QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.root.name)
        self.proc = subprocess.Popen([HOST], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=None if os.environ.get("TITLER_HOST_STDERR") else subprocess.DEVNULL, text=True, env=env)
        self.lines = []
        self.cond = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            with self.cond:
                self.lines.append(line.rstrip("\n"))
                self.cond.notify_all()

    def wait_line(self, line, count=1):
        with self.cond:
            if not self.cond.wait_for(lambda: self.lines.count(line) >= count, GUARD):
                raise AssertionError("no line %r (x%d); lines %s" % (line, count, self.lines[-20:]))

    def journal(self):
        with self.cond:
            return [l[2:] for l in self.lines if l.startswith("J ")]

    def do(self, command, reply):
        with self.cond:
            before = self.lines.count(reply)
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        self.wait_line(reply, before + 1)

    def stop(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
            except OSError:
                pass
            try:
                self.proc.wait(GUARD)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.root.cleanup()


class TitlerWire(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.base = ptcpeer.free_block()
        cls.backend = Listener(cls.base)
        cls.subpanel = Listener(cls.base + 2)
        cls.host = Host(cls.base)
        cls.host.wait_line("ready")
        cls.titler = ptcpeer.Sender(cls.base + 3)
        # The main panel registers its callback (adapter 7) before any test asks for a result.
        cls.main = Listener(cls.base + 1)
        # Every frame is acknowledged with "OK" and NUL.
        first = socket.create_connection(("127.0.0.1", cls.base + 3), timeout=GUARD)
        first.sendall(ptcpeer.make_frame(TITLER_MODULE, 117, method("ITitler", "registerCallBack"),
                                         payload("ITitler", "registerCallBack", adapterID=7, port=cls.base + 1)))
        ack = b""
        while len(ack) < 3:
            chunk = first.recv(3 - len(ack))
            if not chunk:
                break
            ack += chunk
        first.close()
        if ack != ptcpeer.ACK:
            raise AssertionError("acknowledgement %r" % ack)
        with cls.main.cond:
            if not cls.main.cond.wait_for(lambda: cls.main.connections >= 1, GUARD):
                raise AssertionError("the titler did not connect to the main panel")

    @classmethod
    def tearDownClass(cls):
        cls.titler.close()
        cls.host.stop()
        cls.backend.close()
        cls.subpanel.close()
        cls.main.close()

    def call(self, name, raw=None, **values):
        body = payload("ITitler", name, **values) if raw is None else raw
        self.titler.send(ptcpeer.make_frame(TITLER_MODULE, 117, method("ITitler", name), body))

    def callback(self, iface, adapter, name, **values):
        self.titler.send(ptcpeer.make_frame(TITLER_MODULE, adapter, method(iface, name), payload(iface, name, **values),
                                            callback=True))

    def wait_journal(self, entry, count=1):
        self.host.wait_line("J " + entry, count)

    def registration(self, listener, iface):
        return listener.wait_call(iface, "registerCallBack")[0]

    # ---- registrations and the clients' callbacks ----------------------------------------------

    def test_clients_register_in_the_window_order_with_the_titler_port(self):
        order = [(self.subpanel, "IShowTitlerController"), (self.backend, "ISystemSetupManager"),
                 (self.backend, "IFileManagerController"), (self.backend, "IMessageCenter"),
                 (self.backend, "IPowerManager"), (self.backend, "IProjectDataManager"),
                 (self.backend, "IAPPEventFilter")]
        ids = []
        for listener, iface in order:
            adapter, port = self.registration(listener, iface)
            self.assertEqual(port, self.base + 3, iface)
            ids.append(adapter)
        self.assertEqual(ids, list(range(7)))

    def test_system_setup_asks_model_then_languages_and_signals_input_language_first(self):
        adapter, _ = self.registration(self.backend, "ISystemSetupManager")
        before = len(self.backend.calls("ISystemSetupManager"))
        self.callback("ISystemSetupManagerCallBack", adapter, "getClientID", iClientID=5)
        self.backend.wait_frames(lambda fs: len(self.backend.calls("ISystemSetupManager")) >= before + 3,
                                 "the system setup's registration and requests")
        after = self.backend.calls("ISystemSetupManager")[before:]
        self.assertEqual([n for n, _ in after], ["registerNotifyCallBack", "getInformation", "getLanguageInfo"])
        self.assertEqual(after[0][1][1:], [self.base + 3, 5])
        self.assertEqual([v for _, v in after[1:]], [[5], [5]])
        self.callback("ISystemSetupManagerCallBack", adapter, "getLanguageInfoCallBack", iClientID=5,
                      emSystemLanguage=1, emInputLanguage=7)
        self.wait_journal("systemlanguage 1")
        journal = self.host.journal()
        self.assertLess(journal.index("inputlanguage 7"), journal.index("systemlanguage 1"))

    def test_sub_panel_opens_the_titler(self):
        adapter, _ = self.registration(self.subpanel, "IShowTitlerController")
        before = self.host.lines.count("J show 1 ")
        self.callback("IShowTitlerControllerCallBack", adapter, "showTitler")
        self.host.wait_line("J show 1 ", before + 1)

    def test_project_loads_ask_for_the_languages_again(self):
        adapter, _ = self.registration(self.backend, "IProjectDataManager")
        self.callback("IProjectDataManagerCallBack", adapter, "getClientID", clientID=6)
        notify = self.backend.wait_call("IProjectDataManager", "registerNotifyCallBack")[0]
        self.assertEqual(notify[1:], [self.base + 3, 6])
        count = lambda: sum(1 for n, _ in self.backend.calls("ISystemSetupManager") if n == "getLanguageInfo")
        before = count()
        # The load start asks nothing; each end asks once. The frames keep their order, so when the
        # last request is seen every earlier one is too.
        for state in (0, 1, 2, 1):
            self.callback("IProjectDataManagerNotify", notify[0], "loadNotify", state=state)
        self.backend.wait_frames(lambda fs: count() >= before + 3, "three language requests")
        self.assertEqual(count(), before + 3)

    def test_zz_power_client_leaves_then_waits_then_unregisters(self):
        adapter, _ = self.registration(self.backend, "IPowerManager")
        self.callback("IPowerManagerCallBack", adapter, "getClientID", clientID=11)
        notify = self.backend.wait_call("IPowerManager", "registerNotify")[0]
        self.callback("IPowerManagerNotify", notify[0], "powerOff")
        self.wait_journal("poweroff")
        self.host.do("powerclose", "closed")
        self.assertIn("wait 5", self.host.journal())
        self.assertEqual(self.backend.wait_call("IPowerManager", "closeClient"), [[11]])
        self.backend.wait_call("IPowerManager", "unregisterNotify")
        names = [n for n, _ in self.backend.calls("IPowerManager")]
        self.assertEqual(names[-3:], ["closeClient", "unregisterCallBack", "unregisterNotify"])
        self.assertTrue(any(" Titler closeClient" in l for l in self.host.lines))

    def test_message_request_record(self):
        self.host.do("post 109", "posted")
        call = self.backend.wait_call("IMessageCenter", "postMessage")[-1]
        self.assertEqual(call[1:], [2, -1, b"\0", b"\0", 109])
        self.host.do("post 107 KDT Japanese Pro", "posted")
        call = self.backend.wait_call("IMessageCenter", "postMessage", 2)[-1]
        self.assertEqual(call[1:], [2, -1, b"\0", b"KDT Japanese Pro\0", 107])

    def test_closing_a_message_names_the_last_one_announced_on_top(self):
        adapter, _ = self.registration(self.backend, "IMessageCenter")
        self.callback("IMessageCenterCallBack", adapter, "setClientID", clientID=12)
        notify = self.backend.wait_call("IMessageCenter", "registerNotify")[0]
        self.assertEqual(notify[1:], [self.base + 3, 12])
        self.host.do("closemessage 1", "closed message")
        self.assertEqual(self.backend.wait_call("IMessageCenter", "closeMessage")[-1], [12, 1, -1])
        send = lambda name, **v: self.callback("IMessageCenterNotify", notify[0], name, **v)
        send("getTopWindowNotify", topWindow=1)
        send("postMessageNotify", messageID=45)
        send("getTopWindowNotify", topWindow=2)
        send("postMessageNotify", messageID=46)
        send("closeMessageNotify", closeType=2, messageID=45)
        self.wait_journal("closemessage 2 45")
        self.host.do("closemessage 4", "closed message")
        self.assertEqual(self.backend.wait_call("IMessageCenter", "closeMessage", 2)[-1], [12, 4, 45])

    def test_lock_events_out_and_in(self):
        adapter, _ = self.registration(self.backend, "IAPPEventFilter")
        self.callback("IAPPEventFilterCallBack", adapter, "setClientID", clientID=9)
        notify_adapter = self.backend.wait_call("IAPPEventFilter", "registerNotify")[0][0]
        self.host.do("appevent 2 0", "sent")
        self.assertEqual(self.backend.wait_call("IAPPEventFilter", "postAPPEventFilter")[-1], [9, 2, 0, 3])
        before = len(self.host.journal())
        self.callback("IAPPEventFilterNotify", notify_adapter, "postAPPEventFilterNotify", iClientID=4, emLockType=1,
                      bIsLock=1, emRevicer=3)
        self.callback("IAPPEventFilterNotify", notify_adapter, "postAPPEventFilterNotify", iClientID=4, emLockType=1,
                      bIsLock=1, emRevicer=1)
        self.wait_journal("appevent 4 1 1 1")
        self.assertEqual([e for e in self.host.journal()[before:] if e.startswith("appevent")], ["appevent 4 1 1 1"])
        self.callback("IAPPEventFilterNotify", notify_adapter, "postRestoreOriginalNotify", emRevicer=3)
        self.callback("IAPPEventFilterNotify", notify_adapter, "postRestoreOriginalNotify", emRevicer=2)
        self.wait_journal("restore")
        self.assertEqual(self.host.journal().count("restore"), 1)
        # A restore request of the titler's own: 0 only posts it, 4 also restores the titler at once.
        self.host.do("restore 0", "sent")
        self.host.do("restore 4", "sent")
        self.assertEqual(self.backend.wait_call("IAPPEventFilter", "postRestoreOriginal", 2)[-2:],
                         [[9, 0, 0, 3], [9, 0, 0, 3]])
        self.assertEqual(self.host.journal().count("restore"), 2)

    def test_file_manager_notices_by_kind(self):
        adapter, _ = self.registration(self.backend, "IFileManagerController")
        self.callback("IFileManagerControllerCallBack", adapter, "getClientID", clientID=3)
        notify = self.backend.wait_call("IFileManagerController", "registerNotify")[0][0]
        send = lambda name, **v: self.callback("IFileManagerControllerNotify", notify, name, **v)
        for kind, name in ((1, "logo"), (2, "image"), (6, "font6"), (7, "movie"), (8, "tmpl8")):
            send("importNotify", fileType=kind, wstrName=name)
        send("deleteNotify", fileType=8, msgType=1, path="/t/skip/Titler.xml")
        send("deleteNotify", fileType=8, msgType=0, path="/t/UserTemplate_004/Titler.xml")
        send("renameTitlerTemplateNotify", fileType=8, wstrOldName="old", wstrOldPath="/op", wstrNewName="new",
             wstrNewPath="/np")
        send("renameTitlerTemplateNotify", fileType=6, wstrOldName="x", wstrNewName="y")
        send("updateTitlerFolderInFileManagerDelete", wstrFolderName="F")
        self.wait_journal("folderdelete F")
        j = [e for e in self.host.journal() if e.split(" ")[0] in
             ("importfont", "importtemplate", "deletetemplate", "renametemplate")]
        self.assertEqual(j, ["importfont font6", "importtemplate tmpl8", "deletetemplate /t/UserTemplate_004/Titler.xml",
                             "renametemplate old|new|/np"])

    def test_worker_thread_reports_arrive_whole(self):
        self.host.do("workerstatus 40 /t/w", "reported")
        # Earlier cases report titles through the same method: only this case's 40 are counted.
        mine = lambda: [c for n, c in self.backend.calls("IFileManagerController")
                        if n == "updateTitlerStatus" and text(c[1]).startswith("/t/w")]
        end = time.monotonic() + GUARD
        while len(mine()) < 40 and time.monotonic() < end:
            time.sleep(0.05)
        saved = sorted(mine())
        self.assertEqual(len(saved), 40)
        for c in saved:
            self.assertEqual(c[2], 1)
        self.assertEqual(sorted(text(c[1]) for c in saved), sorted("/t/w%d" % k for k in range(40)))

    def test_title_pictures_are_reported_saved_only_when_all_four_are_written(self):
        folder = os.path.join(self.host.root.name, "pictures")
        os.makedirs(folder)
        title = os.path.join(folder, "P.xml")
        saved = lambda: [c for c in self.backend.calls("IFileManagerController")
                         if c[0] == "updateTitlerStatus" and text(c[1][1]) == title]
        self.host.do("pictures %s -" % folder, "pictures written")
        self.backend.wait_frames(lambda fs: len(saved()) >= 1, "the saved title's report")
        self.assertEqual(saved()[0][1][2], 1)
        names = ["P_1920.png", "P_960.png", "P_240.png", "P_240S.png"]
        before = {}
        for n in names:
            with open(os.path.join(folder, n), "rb") as f:
                before[n] = f.read()
        # The small picture's write fails: the old four stay, and no report follows (a later worker
        # report arrives alone).
        self.host.do("pictures %s P_240.png" % folder, "pictures written")
        self.host.do("workerstatus 1 /t/after-pictures", "reported")
        self.backend.wait_frames(
            lambda fs: any(c[0] == "updateTitlerStatus" and text(c[1][1]) == "/t/after-pictures0"
                           for c in self.backend.calls("IFileManagerController")), "the later report")
        self.assertEqual(len(saved()), 1)
        self.assertEqual(sorted(os.listdir(folder)), sorted(names))
        for n in names:
            with open(os.path.join(folder, n), "rb") as f:
                self.assertEqual(f.read(), before[n], n)

    # ---- ITitler from the main panel -------------------------------------------------------------

    def create_request(self, target=2):
        before = self.host.lines.count("J show 0 ")
        self.call("showTitlerCreate", target=target)
        self.host.wait_line("J show 0 ", before + 1)

    def test_ititler_requests_table(self):
        main = self.main
        cases = [
            ("create", "showTitlerCreate", dict(target=2), ["show 0 "]),
            ("edit with a path", "showTitlerEdit", dict(layer=3, xmlPath="/t/a.xml"), ["show 0 /t/a.xml"]),
            ("edit without a path", "showTitlerEdit", dict(layer=1, xmlPath=""), []),
        ]
        for name, op, values, expected in cases:
            with self.subTest(name):
                before = len(self.host.journal())
                self.call(op, **values)
                marker = "/t/marker-%d.xml" % before
                self.call("showTitlerEdit", layer=2, xmlPath=marker)
                self.wait_journal("show 0 " + marker)
                got = [e for e in self.host.journal()[before:] if e.startswith("show") and marker not in e]
                self.assertEqual(got, expected)

        # Masks while the stand-in is shown (it is after the requests above), none once it is hidden.
        before = len(self.host.journal())
        for op in ("showDialogMaskWidget", "showMessageMaskWidget"):
            self.call(op, show=1)
            self.call(op, show=0)
        self.wait_journal("messagemask 0")
        self.assertEqual([e for e in self.host.journal()[before:] if "mask" in e],
                         ["dialogmask 1", "dialogmask 0", "messagemask 1", "messagemask 0"])
        self.host.do("hide", "hidden")
        before = len(self.host.journal())
        for op in ("showDialogMaskWidget", "showMessageMaskWidget"):
            self.call(op, show=1)
        self.call("showTitlerEdit", layer=2, xmlPath="/t/after-hide.xml")
        self.wait_journal("show 0 /t/after-hide.xml")
        self.assertEqual([e for e in self.host.journal()[before:] if "mask" in e], [])

        # Results of create requests, as the main panel decodes them.
        folder = os.path.join(self.host.root.name, "titles", "F")
        os.makedirs(folder, exist_ok=True)

        def order(names):
            with open(os.path.join(folder, ".order.xml"), "w") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<manifest type="order" index-count="%d">' % len(names))
                for k, n in enumerate(names):
                    f.write('<index value="%d" file-path="%s"/>' % (k, n))
                f.write("</manifest>\n")

        results = [("order a, b", ["a.xml", "b.xml"], ["b.xml", "a.xml"], ["a.xml", "b.xml"]),
                   ("order lists only a", ["a.xml"], ["b.xml", "a.xml"], ["b.xml", "a.xml"]),
                   ("no names", ["a.xml"], [], [])]
        for name, listed, inserted, expected in results:
            with self.subTest(name):
                order(listed)
                count = len(main.frames)
                self.create_request()
                for n in inserted:
                    self.host.do("insert " + n, "inserted")
                self.host.do("finish " + folder, "finished")
                f = main.wait_frames(lambda fs: len(fs) > count, "result")[count]
                self.assertEqual((f.object_id, f.method, f.callback, f.remote), (7, 1, 1, 1))
                items = [v for _, _, v in f.items()]
                self.assertEqual(items[0], 2)
                self.assertEqual(text(items[1]), folder)
                block = items[2]
                self.assertEqual(items[3], len(block))
                self.assertEqual(items[4], len(expected))
                got = [text(r["name"]) for r in ptcpeer.unpack_list(block, CAT.FORMS["AddSourceDef::_tagName/list"])] \
                    if block else []
                self.assertEqual(got, expected)
                if not expected:
                    self.assertEqual(f.items()[2][1], b"\xa0")

    def test_registration_from_a_closed_port_keeps_the_receiver(self):
        main = self.main
        # Nobody listens at the input-method server's identity; 1006 is no process's.
        self.call("registerCallBack", adapterID=8, port=self.base + 4)
        self.call("registerCallBack", adapterID=9, port=self.base + 6)
        count = len(main.frames)
        self.create_request(1)
        self.host.do("finish /t/none", "finished")
        f = main.wait_frames(lambda fs: len(fs) > count, "result")[count]
        self.assertEqual((f.object_id, [v for _, _, v in f.items()][0]), (7, 1))

    def test_deleting_unlisted_titles_reports_them(self):
        folder = os.path.join(self.host.root.name, "del")
        os.makedirs(folder, exist_ok=True)
        for n in ("A", "B", "C"):
            with open(os.path.join(folder, n + ".xml"), "w") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<manifest type="archive"><meta-bg/><meta-text/></manifest>\n')
        with open(os.path.join(folder, ".order.xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<manifest type="order" index-count="2">'
                    '<index value="0" file-path="A.xml"/><index value="1" file-path="B.xml"/></manifest>\n')
        self.host.do("deleteunused " + folder, "deleted")
        self.assertEqual(sorted(os.listdir(folder)), [".order.xml", "A.xml", "B.xml"])
        path = os.path.join(folder, "C.xml")
        self.backend.wait_frames(lambda fs: any(f.method == method("IFileManagerController", "updateTitlerStatus")
                                                and path.encode() in f.payload for f in fs), "deletion report")
        reports = [v[1:] for n, v in self.backend.calls("IFileManagerController") if n == "updateTitlerStatus"]
        self.assertIn([path.encode() + b"\0", 2], reports)

    def test_folder_picker_reports_reach_the_file_manager(self):
        self.host.do("pickerreports /t/TitleResources", "picker reported")
        started = self.backend.wait_call("IFileManagerController", "renameFolderStart")
        self.assertIn("/t/TitleResources/Alt", [text(v[0]) for v in started])
        renamed = self.backend.wait_call("IFileManagerController", "updateTitlerFolderName")
        self.assertIn(["Alt", "\u6807\u9898"], [[text(x) for x in v[1:]] for v in renamed])
        path = "/t/TitleResources/Neu"
        self.backend.wait_frames(lambda fs: any(f.method == method("IFileManagerController", "updateTitlerStatus")
                                                and path.encode() in f.payload for f in fs), "folder report")
        reports = [v[1:] for n, v in self.backend.calls("IFileManagerController") if n == "updateTitlerStatus"]
        self.assertIn([path.encode() + b"\0", 3], reports)


if __name__ == "__main__":
    unittest.main()
