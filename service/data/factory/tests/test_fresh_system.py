"""A fresh system: the back-end started from the staged factory data set (as ./run.sh starts it, on the
emulated card) answers the recording and streaming panels with a valid first choice in every box, the
choices being what it stores (its archives read by ElementTree), and its title library holds a folder
in which the first title can be made."""
import glob
import os
import unittest
import xml.etree.ElementTree as ET

import ptcpeer
from ucsfixture import Panel, RealBackEnd

CAT = ptcpeer.load_python_file(os.environ["PTC_CATALOGUE"])
IFACES = CAT.INTERFACES
USER = os.path.join("orvanta", "defaultuser")
PROJECT = os.path.join(USER, "resources", "Projects", "CurrentProject", "ProjectResource")


def method(interface, name):
    return IFACES[interface]["methods"][name]["id"]


def element(path, name):
    """The text of the archive member of that name (the first one in the document)."""
    found = ET.parse(path).getroot().find(".//" + name)
    if found is None:
        raise AssertionError("%s has no %s" % (path, name))
    return found.text


class FreshSystem(unittest.TestCase):
    RECORDING, STREAMING = 21, 22

    def test_every_box_shows_a_stored_first_choice_and_the_library_a_folder(self):
        with RealBackEnd(workers=(5, 7, 8)) as ucs:
            ucs.start()
            ucs.wait_ready()
            panel = Panel(ucs.identity(2), ucs.identity(0), IFACES)
            try:
                self.check_recording(ucs, panel)
                self.check_streaming(ucs, panel)
                self.check_title_library(ucs)
            finally:
                panel.close()

    def check_recording(self, ucs, panel):
        client = panel.register("IRecordingController", self.RECORDING)
        panel.call(IFACES["IRecordingController"]["id"], method("IRecordingController", "getRecordingParam"),
                   ptcpeer.pack("int32", client))
        want = method("IRecordingControllerCallBack", "getRecordingParamCallBack")
        while True:
            f = panel.next(self.RECORDING)
            if f.method == want:
                break
        audio, video = [v for _, _, v in f.items()][:2]
        # The boxes show the source by its number: 0 PGM, 1 AUX (MIX for sound); -1 would show nothing.
        self.assertIn(video, (0, 1), "video source")
        self.assertIn(audio, (0, 1), "audio source")
        # The recording output (the third) holds them in the stored system setup.
        setup = glob.glob(os.path.join(ucs.root, PROJECT, "SystemSetupB.xml"))
        self.assertEqual(len(setup), 1)
        outputs = [e for e in ET.parse(setup[0]).getroot().iter() if e.find("videoSourceType") is not None]
        self.assertGreaterEqual(len(outputs), 3, "the outputs of the stored system setup")
        self.assertEqual(int(outputs[2].find("videoSourceType").text), video)
        self.assertEqual(int(outputs[2].find("audioSourceType").text), audio)

    def check_streaming(self, ucs, panel):
        client = panel.register("IStreamingManager", self.STREAMING)
        panel.call(IFACES["IStreamingManager"]["id"], method("IStreamingManager", "getStreamingParam"),
                   ptcpeer.pack("int32", client))
        want = method("IStreamingManagerCallBack", "getStreamingParamCallBack")
        while True:
            f = panel.next(self.STREAMING)
            if f.method == want:
                break
        values = [v for _, _, v in f.items()]
        preset, video, audio = values[3], values[4], values[5]
        # The page shows preset id i at index i - 1 and the sources 1 PGM, 2 AUX (MIX) at index value - 1.
        presets = [int(e.get("encodeID")) for e in
                   ET.parse(glob.glob(os.path.join(ucs.root, USER, "resources", "SystemSetting",
                                                   "encodePreset*.xml"))[0]).getroot().iter("encodeData")]
        self.assertIn(preset, presets[:3], "encode preset")
        self.assertIn(video, (1, 2), "video source")
        self.assertIn(audio, (1, 2), "audio source")
        stored = os.path.join(ucs.root, PROJECT, "StreamingSettingB.xml")
        self.assertEqual([int(element(stored, n)) for n in ("mEncodePresets", "mVideoSource", "mAudioSource")],
                         [preset, video, audio])

    def check_title_library(self, ucs):
        library = os.path.join(ucs.root, USER, "data", "TitleResources")
        folders = [n for n in os.listdir(library) if not n.startswith(".") and os.path.isdir(os.path.join(library, n))]
        self.assertEqual(len(folders), 1, os.listdir(library))
        order = ET.parse(os.path.join(library, folders[0], ".order.xml")).getroot()
        self.assertEqual((order.tag, order.get("type")), ("manifest", "order"))


if __name__ == "__main__":
    unittest.main()
