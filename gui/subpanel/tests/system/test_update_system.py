"""The software update page end to end, as root, from the case's own USB stick, in one run that ends in
the power-off (so it runs alone). The run's root holds what the back-end's update check expects: the
product's public key (a key made for the case), the package repository's setting and the installed
version 1.39. The package VTX-310_1.40_update_package.zip on the stick's root, chosen on the page:
without its signature beside it, Update gives 3022 and the platform-daemon double is asked nothing but
the repository's preparation; with a signature made by the case's key, Update runs every step (1021
answered Yes), the double's journal holds the unpacking, the rc-update and yum requests in order, 0022
follows, and OK on it ends the run with "poweroff" journalled and the back-end ending its run."""

import io
import json
import os
import re
import subprocess
import unittest
import zipfile

import stickroot
import systemrun as s

# The setup top page's About button; the about window's Update entry; the update page's places, in the
# window's right area (its origin at 310, 6 of the page).
ABOUT_BUTTON = (372 + 120, 481 + 70)
UPDATE_ENTRY = (14 + 142, 63 + 58 + 24)
RIGHT = (310, 6)
COMBO = (103 + 416, 21 + 24)
FIRST_FILE_ROW = (12 + 340, 85 + 52 + 32)
UPDATE = (696 + 120, 619 + 24)
PAGE_RETURN = (8 + 150, 8 + 21)
# Message ids as they travel, and the close types.
ID_0022, ID_0023, ID_1021, ID_0032, ID_3022, ID_0038 = 91, 92, 93, 151, 152, 160
OK, YES = 1, 2

INSTALLED = "1.39"
PACKAGE = "VTX-310_1.40_update_package.zip"
REPOSITORY = "/var/j4repo"


def on_right(x, y):
    return s.on_page(RIGHT[0] + x, RIGHT[1] + y)


def whole_page():
    return s.region((0, 0, 1264, 702))


def openssl(*args):
    subprocess.run(["openssl"] + [str(a) for a in args], check=True, capture_output=True, timeout=s.GUARD)


def key_folder(run):
    """Where the case keeps its key pair: the run's own folder, outside its root."""
    return os.path.join(run.ucs.tmp.name, "update-keys")


def prepare_root(run):
    """What the update check reads in the run's root, before the back-end starts: the public key of a key
    pair made in key_folder(run), the repository setting, the installed version and the firmware's
    version header."""
    root, keys = run.root, key_folder(run)
    os.makedirs(keys, 0o700, exist_ok=True)
    openssl("genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", os.path.join(keys, "k.key"))
    share = os.path.join(root, "usr/share/orvanta")
    os.makedirs(os.path.join(share, "keys"), exist_ok=True)
    openssl("pkey", "-in", os.path.join(keys, "k.key"), "-pubout", "-out", os.path.join(share, "keys/update.pem"))
    os.makedirs(os.path.join(root, "etc/yum.repos.d"), exist_ok=True)
    with open(os.path.join(root, "etc/yum.repos.d/j4.repo"), "w") as f:
        f.write("[j4-package]\nname=j4\nbaseurl=file://%s\nenabled=0\n" % REPOSITORY)
    with open(os.path.join(root, "etc/orvanta-version"), "w") as f:
        f.write(INSTALLED + "_20261218\n")
    os.makedirs(os.path.join(share, "firmware"), exist_ok=True)
    with open(os.path.join(share, "firmware/j4_version.h"), "w") as f:
        f.write("#define NORMAL_MAJOR_VERSION (0x01)\n#define NORMAL_MINOR_VERSION (0x00)\n"
                "#define NORMAL_BUILD_NUMBER 0x00\n")


def package_bytes():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("j4-base-1.40-1.x86_64.rpm", b"rpm")
        z.writestr("pre.d/10-stop", b"#!/bin/sh\n")
        z.writestr("post.d/90-start", b"#!/bin/sh\n")
    return out.getvalue()


def signature(keys, data):
    path = os.path.join(keys, PACKAGE)
    with open(path, "wb") as f:
        f.write(data)
    openssl("dgst", "-sha256", "-sign", os.path.join(keys, "k.key"), "-out", path + ".sig", path)
    with open(path + ".sig", "rb") as f:
        return f.read()


def commands(events):
    return [e["command"] for e in events if "command" in e]


def open_update_page(run):
    top = s.enter_setup_tab(run)
    s.tap(s.on_page(*ABOUT_BUTTON))
    s.wait_until(lambda: abs(whole_page() - top).sum() > 100000, "the about window")
    about = s.settled((0, 0, 1264, 702), "the about window")
    s.grab("update_about")
    s.tap(s.on_page(*UPDATE_ENTRY))
    s.wait_until(lambda: abs(whole_page() - about).sum() > 100000, "the update page")
    s.settled((0, 0, 1264, 702), "the update page")
    s.grab("update_page")


def choose_package(case, run):
    """The stick from the device combo's list, then the package's row of its listing."""
    s.choose_stick(run, (RIGHT[0] + COMBO[0], RIGHT[1] + COMBO[1]), (RIGHT[0] + 103, RIGHT[1] + 75, 833, 60),
                   "device list", "update_device_list")
    s.wait_until(lambda: s.released(run), "the stick released after its listing")
    s.settled((0, 0, 1264, 702), "the listing")
    s.grab("update_listed")
    # The listing holds lost+found and the package, by name: the package comes first.
    s.tap(on_right(*FIRST_FILE_ROW))
    s.wait_until(lambda: run.logged("Select File " + PACKAGE), "the package chosen")
    s.settled((0, 0, 1264, 702), "the package chosen")
    s.grab("update_chosen")


def steps(case, run, stick=None):
    """From the setup tab: the unsigned package refused, then the signed one installed and OK on 0022; the
    run ends in the power-off. The run's root was prepared with prepare_root before its start."""
    main = run.main
    keys = key_folder(run)
    data = package_bytes()
    stick.put({PACKAGE: data})
    main.choices.update({ID_1021: YES, ID_0022: OK})
    open_update_page(run)
    choose_package(case, run)

    # ---- unsigned: refused before anything of it is unpacked ----
    asked, seen = len(run.ucs.journal()), len(main.journal)
    s.tap(on_right(*UPDATE))
    main.wait("postMessageNotify", lambda v: v[5] == ID_3022, "3022 (the package refused)")
    s.wait_until(lambda: s.released(run), "the stick released after 3022")
    s.grab("update_refused")
    later = [(v[5], s.w.text(v[4])) for _, n, v in main.journal[seen:] if n == "postMessageNotify"]
    case.assertEqual(later, [(ID_0038, "1"), (ID_0038, "0"), (ID_3022, "")])
    # Only the repository's preparation was asked for; nothing of the package reached the double.
    requests = run.ucs.journal()[asked:]
    case.assertEqual([c.split(" --")[0] for c in commands(requests)], ["/usr/bin/yum"], requests)
    case.assertIn("clean all", commands(requests)[0])
    case.assertFalse([e for e in requests if "poweroff" in json.dumps(e)])

    # ---- signed with the case's key: every step, then 0022 and the power-off ----
    stick.put({PACKAGE + ".sig": signature(keys, data)})
    asked, seen = len(run.ucs.journal()), len(main.journal)
    s.tap(on_right(*UPDATE))
    question = main.wait("postMessageNotify", lambda v: v[5] == ID_1021, "1021 (install 1.40 over 1.39?)")
    # The installed version as the text's first argument, the package's as its second (extra text).
    case.assertEqual((s.w.text(question[4]), s.w.text(question[3])), (INSTALLED, "1.40"))
    main.wait("postMessageNotify", lambda v: v[5] == ID_0022, "0022 (the update finished)")
    later = [(v[5], s.w.text(v[4])) for _, n, v in main.journal[seen:] if n == "postMessageNotify"]
    case.assertEqual(later[:3], [(ID_0038, "1"), (ID_0038, "0"), (ID_1021, INSTALLED)])
    case.assertEqual(later[3:], [(ID_0032, "1"), (ID_0032, "0"), (ID_0022, "")])
    case.assertNotIn(ID_0023, [m for m, _ in later])
    s.grab("update_finished")

    def powered_off():
        return [e for e in run.ucs.journal()[asked:] if "poweroff" in json.dumps(e)]

    s.wait_until(powered_off, "poweroff in the journal")
    ended = s.wait_until(lambda: [e for e in run.ucs.journal() if e.get("event") == "child-exit"],
                         "the back-end's end")
    case.assertEqual(ended[0]["status"], 0, "the back-end ended its run with a failure")
    events = run.ucs.journal()[asked:]
    sent = commands(events)
    repo = os.path.join(run.root, REPOSITORY.lstrip("/"))
    # (A command whose output is read is journalled twice, at its request and at its stream's start.)
    steps_wanted = [
        ("/usr/bin/yum --disablerepo=* --enablerepo=j4-package clean all", ""),
        ("/usr/bin/unzip", os.path.join(run.root, "media", PACKAGE)),
        ("/usr/sbin/rc-update", os.path.join(repo, "pre.d")),
        ("/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y update", ""),
        ("/usr/bin/yum --disablerepo=* --enablerepo=j4-package -y groupupdate j4", ""),
        ("/usr/sbin/rc-update", os.path.join(repo, "post.d")),
    ]
    picked = [c for i, c in enumerate(sent) if re.search(r"yum|rc-update|unzip", c) and (i == 0 or sent[i - 1] != c)]
    case.assertEqual(len(picked), len(steps_wanted), sent)
    for got, (command, argument) in zip(picked, steps_wanted):
        case.assertIn(command, got)
        case.assertIn(argument, got)
    last_step = max(i for i, e in enumerate(events) if "rc-update" in json.dumps(e))
    first_off = min(i for i, e in enumerate(events) if "poweroff" in json.dumps(e))
    case.assertLess(last_step, first_off, "poweroff before the last step")
    s.grab("update_powered_off")


def setUpModule():
    stickroot.enter()


class Update(unittest.TestCase):
    def setUp(self):
        self.run, self.stick = s.start_with_stick(self, prepare=prepare_root)

    def test_an_unsigned_package_is_refused_and_a_signed_one_installs_and_powers_off(self):
        steps(self, self.run, self.stick)


if __name__ == "__main__":
    unittest.main()
