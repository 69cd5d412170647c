"""The project list and update services seen from a panel: a Python panel on the frame peer registers
with the back-end's factory (the real registry started from the factory data) and decodes every reply
and notice with msgpack, as the panels read them."""

import os
import unittest

import msgpack

import ptcpeer
from test_host import CAT, method
import test_next_video

PROJECTS = "IProjectDataManager"
UPDATE = "IUpdateManager"


def values(frame):
    return [v for _, _, v in frame.items()]


class ProjectAndUpdatePanel(test_next_video.NextVideoPanels):
    # The next-video host's own cases are not repeated here.
    test_register_take_finish_and_a_later_panel = None
    test_an_unregistered_client_gets_nothing = None

    def call(self, panel, interface, name, payload):
        panel.call(CAT[interface]["id"], method(interface, name), payload)

    def expect(self, panel, adapter, interface, name):
        f = panel.next()
        panel.assert_frame(f, adapter, CAT[interface]["methods"][name]["id"])
        return f

    def test_a_saved_project_is_announced_listed_and_checked(self):
        sub = self.panel(2)
        cid = sub.register(PROJECTS)
        sub.register_notify(PROJECTS, cid)
        self.call(sub, PROJECTS, "initializeProjectList", ptcpeer.pack("int32", cid))
        self.assertEqual(values(self.expect(sub, 7, PROJECTS + "CallBack", "initializeProjectListCallBack")), [0])

        self.call(sub, PROJECTS, "saveProject", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", "Show"))
        f = self.expect(sub, 9, PROJECTS + "Notify", "saveProjectNotify")
        self.assertEqual((f.length, f.payload), (4, ptcpeer.NO_ARGUMENTS))

        self.call(sub, PROJECTS, "initializeProjectList", ptcpeer.pack("int32", cid))
        self.assertEqual(values(self.expect(sub, 7, PROJECTS + "CallBack", "initializeProjectListCallBack")), [1])

        # One batch: position, count, byte length, remaining (each int32), then the block of items.
        self.call(sub, PROJECTS, "getProjectList",
                  ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 0) + ptcpeer.pack("int32", 10))
        f = self.expect(sub, 7, PROJECTS + "CallBack", "getProjectListCallBack")
        unpacker = msgpack.Unpacker(raw=True)
        unpacker.feed(f.payload)
        items = list(unpacker)
        self.assertEqual(len(items), 5)
        pos, num, length, remain, block = items
        self.assertEqual((pos, num, remain), (0, 1, 0))
        self.assertEqual(length, len(block))
        self.assertEqual([f.payload[i * 5] for i in range(4)], [0xD2] * 4)
        inner = msgpack.Unpacker(raw=True)
        inner.feed(block)
        record = list(inner)
        self.assertEqual(len(record), 5)
        self.assertEqual(record[1], b"Show.j4pj\x00")
        self.assertGreater(record[2], 2000)
        self.assertIn(record[3], range(1, 13))

        # Past the end: an empty batch, still answered.
        self.call(sub, PROJECTS, "getProjectList",
                  ptcpeer.pack("int32", cid) + ptcpeer.pack("int32", 1) + ptcpeer.pack("int32", 10))
        self.assertEqual(values(self.expect(sub, 7, PROJECTS + "CallBack", "getProjectListCallBack")),
                         [1, 0, 0, 0, b""])

        # Names that are not one folder name are refused: no notice, nothing made anywhere in the root.
        before = sorted(os.path.relpath(os.path.join(d, n), self.tmp.name)
                        for d, dirs, files in os.walk(self.tmp.name) for n in dirs)
        for name in ("../Escape", "a/b", "..", "CurrentProject", "x\n"):
            self.call(sub, PROJECTS, "saveProject", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", name))
        sub.barrier()
        self.assertTrue(sub.frames.empty())
        after = sorted(os.path.relpath(os.path.join(d, n), self.tmp.name)
                       for d, dirs, files in os.walk(self.tmp.name) for n in dirs)
        self.assertEqual([d for d in after if "Escape" in d or d.endswith("/a")], [])
        self.assertEqual(len(after), len(before))

        # The name in another letter case exists; an empty name is refused first.
        for name, result in (("show", 2), ("", 1), ("../x", 1)):
            self.call(sub, PROJECTS, "saveProjectCheck", ptcpeer.pack("int32", cid) + ptcpeer.pack("wstring", name))
            self.assertEqual(values(self.expect(sub, 7, PROJECTS + "CallBack", "saveProjectCheckCallBack")),
                             [result], name)

    def test_a_failed_prepare_is_announced_first_and_the_end_replies_nothing(self):
        sub = self.panel(2)
        cid = sub.register(UPDATE)
        sub.register_notify(UPDATE, cid)
        # No package repository is configured under the test root: the preparation fails.
        self.call(sub, UPDATE, "prepareUpdate", ptcpeer.pack("int32", cid))
        self.assertEqual(values(self.expect(sub, 9, UPDATE + "Notify", "updateNotify")), [0])
        self.assertEqual(values(self.expect(sub, 7, UPDATE + "CallBack", "prepareUpdateCallBack")), [2])
        # A step out of turn: its failure value.
        self.call(sub, UPDATE, "updateStep1", ptcpeer.pack("int32", cid))
        self.assertEqual(values(self.expect(sub, 7, UPDATE + "CallBack", "updateStep1CallBack")), [7])
        # endUpdate: the notice only, no callback (the barrier's own answer comes after anything it sent).
        self.call(sub, UPDATE, "endUpdate", ptcpeer.pack("int32", cid))
        self.assertEqual(values(self.expect(sub, 9, UPDATE + "Notify", "updateNotify")), [18])
        sub.barrier()
        self.assertTrue(sub.frames.empty())


if __name__ == "__main__":
    unittest.main()
