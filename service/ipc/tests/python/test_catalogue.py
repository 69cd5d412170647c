"""The generated interface catalogue (ptc_catalogue.py, built from the interface tables) against the
system's id table typed out here: every interface with its callback and notify ids and the port of the
process that serves it, ids 1 to 126 each used once."""
import os
import runpy
import unittest

PROCESSES = {1000: "UnitControlService", 1002: "VX2SubPanel", 1003: "VX2Titler", 1004: "imeserver",
             1005: "StreamingService", 1007: "RecordingService", 1008: "MediaService"}

# Service interface, id, callback id, notify id (None: the interface has none), port of its server.
SYSTEM_TABLE = [
    ("IAPPEventFilter", 1, 2, 3, 1000),
    ("IAudioAccessController", 4, 5, 6, 1000),
    ("IAudioInputListController", 7, 8, None, 1000),
    ("IAudioInstantStartController", 9, 10, None, 1000),
    ("IAudioManager", 11, 12, None, 1000),
    ("IAudioMixerController", 13, 14, 15, 1000),
    ("IAudioSetupController", 16, 17, None, 1000),
    ("IAuxManager", 18, 19, 20, 1000),
    ("IUCSIPCResponder", 21, 22, 23, 1000),
    ("ICameraController", 24, 25, 26, 1000),
    ("ICameraSsManager", 27, 28, None, 1000),
    ("ICurrentStatusManager", 29, 30, None, 1000),
    ("IEffectManager", 31, 32, None, 1000),
    ("IEncodeParamManager", 33, 34, 35, 1000),
    ("IFileManagerController", 36, 37, 38, 1000),
    ("IIME", 39, 40, None, 1004),
    ("IInputController", 41, 42, None, 1000),
    ("IInputManager", 43, 44, 45, 1000),
    ("ILogSender", 46, None, 47, 1000),
    ("ILogoManager", 48, 49, 50, 1000),
    ("IMediaDiscovererService", 51, 52, None, 1008),
    ("IMediaFileManager", 53, 54, 55, 1000),
    ("IMediaImporterService", 56, 57, 58, 1008),
    ("IMediaPlayController", 59, 60, 61, 1000),
    ("IMediaPlayerService", 62, 63, 64, 1008),
    ("IMessageCenter", 65, 66, 67, 1000),
    ("INextVideoController", 68, 69, 70, 1000),
    ("IPowerManager", 71, 72, 73, 1000),
    ("IProjectController", 74, 75, None, 1000),
    ("IProjectDataManager", 76, 77, 78, 1000),
    ("IProjectManager", 79, 80, None, 1000),
    ("IRecordingController", 81, 82, 83, 1000),
    ("IRecordingService", 84, 85, 86, 1007),
    ("IRemoteDeviceController", 87, 88, 89, 1000),
    ("ISceneManager", 90, 91, None, 1000),
    ("IShowTitlerController", 92, 93, None, 1002),
    ("ISnapShotController", 94, None, None, 1000),
    ("ISoftKeyBoardController", 95, 96, None, 1002),
    ("ISourceManager", 97, 98, None, 1000),
    ("IStreamingController", 99, 100, 101, 1000),
    ("IStreamingIPCResponder", 102, 103, 104, 1005),
    ("IStreamingManager", 105, 106, None, 1000),
    ("IStreamingService", 107, 108, 109, 1005),
    ("ISubPanelController", 110, None, 111, 1002),
    ("ISystemSettingManager", 112, 113, None, 1000),
    ("ISystemSetupManager", 114, 115, 116, 1000),
    ("ITitler", 117, 118, None, 1003),
    ("ITitlerManager", 119, 120, 121, 1000),
    ("ITransManager", 122, 123, None, 1000),
    ("IUpdateManager", 124, 125, 126, 1000),
]

# The in-process command receivers of the back-end: object ids outside the wire numbering.
IN_PROCESS = {"IAudioCommandReceiver": 9999, "ICameraCommandReceiver": 10000, "ISwitchCommandReceiver": 10001}

# Interfaces served by other processes whose tables are not written yet (ids and names only): none now.
PENDING = []

# Service ids whose tables are not written yet; whoever writes one takes its id off this list.
NOT_TABLED = []


def load_catalogue():
    path = os.environ.get("PTC_CATALOGUE")
    if not path:
        raise unittest.SkipTest("PTC_CATALOGUE names no generated catalogue")
    return runpy.run_path(path)["INTERFACES"]


def rows_of(entry):
    """The interfaces of one row of the system table: (name, id, role)."""
    name, sid, cb, nt, _ = entry
    rows = [(name, sid, "service")]
    if cb is not None:
        rows.append((name + "CallBack", cb, "callback"))
    if nt is not None:
        rows.append((name + "Notify", nt, "notify"))
    return rows


class Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cat = load_catalogue()

    def test_system_table_numbers_every_id_from_1_to_126_once(self):
        # The typed table itself: 50 service interfaces, ids following each service id, no gap.
        self.assertEqual(len(SYSTEM_TABLE), 50)
        ids = [i for entry in SYSTEM_TABLE for _, i, _ in rows_of(entry)]
        self.assertEqual(sorted(ids), list(range(1, 127)))
        for name, sid, cb, nt, _ in SYSTEM_TABLE:
            follow = [i for i in (cb, nt) if i is not None]
            self.assertEqual(follow, list(range(sid + 1, sid + 1 + len(follow))), name)

    def test_tabled_interfaces_match_the_system_table(self):
        missing = []
        for entry in SYSTEM_TABLE:
            name, sid, _, _, port = entry
            if name not in self.cat:
                missing.append(sid)
                continue
            stub = self.cat[name]["stub"]
            for iname, iid, role in rows_of(entry):
                with self.subTest(iname):
                    self.assertIn(iname, self.cat)
                    got = self.cat[iname]
                    self.assertEqual((got["id"], got["role"], got["stub"]), (iid, role, stub))
                    self.assertEqual((got["port"], got["served_by"]), (port, PROCESSES[port]))
                    self.assertFalse(got["local"])
            # No callback or notify interface beyond the system table's.
            for role, suffix in (("callback", "CallBack"), ("notify", "Notify")):
                if all(r != role for _, _, r in rows_of(entry)):
                    self.assertNotIn(name + suffix, self.cat, name)
        self.assertEqual(missing, NOT_TABLED)

    def test_catalogue_holds_nothing_outside_the_system_table(self):
        known = {iname: iid for entry in SYSTEM_TABLE for iname, iid, _ in rows_of(entry)}
        for iname, got in self.cat.items():
            with self.subTest(iname):
                if got["local"]:
                    self.assertEqual(IN_PROCESS.get(iname), got["id"])
                    self.assertEqual(got["port"], 1000)
                else:
                    self.assertEqual(known.get(iname), got["id"])
        self.assertTrue(set(IN_PROCESS) <= set(self.cat))

    def test_interfaces_of_other_processes_are_pending_with_no_methods(self):
        pending = sorted(got["id"] for got in self.cat.values() if got["pending"] and got["role"] == "service")
        self.assertEqual(pending, PENDING)
        for entry in SYSTEM_TABLE:
            if entry[1] in PENDING:
                for iname, _, _ in rows_of(entry):
                    with self.subTest(iname):
                        self.assertTrue(self.cat[iname]["pending"])
                        self.assertEqual(self.cat[iname]["methods"], {})


if __name__ == "__main__":
    unittest.main()
