#!/usr/bin/python3
"""j4data on fresh roots: with the factory data it fills the user folder, reports every group loaded
and exits 0; without any factory data the start-up fails and it exits 1."""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

j4data, stage = sys.argv[1:3]


def run(with_sets):
    root = tempfile.mkdtemp(prefix="j4data.")
    try:
        for d in ("usr", "orvanta", "etc", "var/log", "tmp"):
            os.makedirs(os.path.join(root, d))
        if with_sets:
            for d in ("DefaultData_ZJ", "DefaultData_CN"):
                shutil.copytree(os.path.join(stage, d), os.path.join(root, "usr/share/orvanta/root", d))
        env = dict(os.environ, QV_ROOT=root, QV_PREFIX="/usr", QV_DATA="/orvanta", J4SYS_NO_FALLBACK="1")
        p = subprocess.run([j4data], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        user = os.path.join(root, "orvanta/defaultuser")
        written = []
        for base, _, files in os.walk(user):
            written += [os.path.join(base, f) for f in files if f.endswith("B.xml")]
        for f in written:
            ET.parse(f)  # every B file is well-formed XML
        backup = os.path.exists(os.path.join(user, "tmp/ProjectsBackup/.complete"))
        return p.returncode, p.stdout, len(written), backup
    finally:
        shutil.rmtree(root)


code, out, written, backup = run(True)
assert code == 0, out
assert "start-up ok" in out and "FAILED" not in out, out
assert out.count("loaded") == 6, out
assert written > 20 and backup, (written, backup)

code, out, written, backup = run(False)
assert code == 1, out
assert "start-up FAILED" in out, out
assert not backup
print("ok")
