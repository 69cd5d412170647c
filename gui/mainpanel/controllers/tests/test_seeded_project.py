"""The test project seeder as the back-end sees it: a root seeded with six transitions, both effects,
two logos and two titles per layer and two stills; the back-end, started on it, counts them in its
list services (asked by a panel played by the Python frame peer)."""

import os
import unittest

import ptcpeer
import seeder
import ucsfixture

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"]).INTERFACES


class SeededProjectTest(unittest.TestCase):
    def test_the_back_end_lists_what_was_seeded(self):
        with ucsfixture.RealBackEnd() as ucs:
            seeder.seed(ucs.root, transitions=6, effects=True, logos=2, titles=2, stills=2)
            ucs.start()
            ucs.wait_ready()
            panel = ucsfixture.Panel(ucs.identity(2), ucs.identity(0), CAT)
            try:
                totals = {}
                for service, object_id, adapter, calls in (
                        ("ILogoManager", 48, 51, ("getTotalOfLogo1List", "getTotalOfLogo2List")),
                        ("ITitlerManager", 119, 52, ("getTotalOfTitle1List", "getTotalOfTitle2List")),
                        ("IInputManager", 43, 54, ("getTotalOfInputList",)),
                        ("ITransManager", 122, 55, ("getTotalOfTransList",))):
                    cid = panel.register(service, adapter=adapter)
                    for call in calls:
                        panel.call(object_id, CAT[service]["methods"][call]["id"], ptcpeer.pack("int32", cid))
                        totals[call] = [v for _, _, v in panel.next(adapter).items()][-1]
            finally:
                panel.close()
        self.assertEqual(totals, {"getTotalOfLogo1List": 2, "getTotalOfLogo2List": 2, "getTotalOfTitle1List": 2,
                                  "getTotalOfTitle2List": 2, "getTotalOfInputList": 8, "getTotalOfTransList": 6})

    def test_pictures_are_png_frames_of_the_asked_size(self):
        with ucsfixture.RealBackEnd() as ucs:
            seeder.seed(ucs.root, logos=1)
            for factory_set in seeder._factory_sets(ucs.root):
                path = os.path.join(factory_set, "data/Logos/seed_logo1_1/seed_logo1_1.png")
                with open(path, "rb") as f:
                    head = f.read(24)
                # PNG signature, then the IHDR's width and height (big-endian).
                self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (320, 180))


if __name__ == "__main__":
    unittest.main()
