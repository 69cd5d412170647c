#!/usr/bin/python3
"""One program built against the card library's headers, run on the card library (no card here) and
then with the emulation behind the same library name; and the card library's exported symbols."""
import os
import subprocess
import sys
import tempfile

client, card_library, emulation = sys.argv[1:4]
errors = []


def run(env_extra):
    env = dict(os.environ)
    env.update(env_extra)
    done = subprocess.run([client], capture_output=True, text=True, timeout=120, env=env)
    if done.returncode != 0:
        errors.append("client failed (%d): %s" % (done.returncode, done.stderr))
    return done.stdout.splitlines()


if os.path.exists("/dev/J4Avio"):
    print("a card driver node is present; the no-card run is not meaningful here")
else:
    out = run({})
    if not any(line.startswith("library ") and "libJ4Avio.so" in line for line in out):
        errors.append("not run on the card library: %r" % out[:1])
    if "result c0000002 rows 0" not in out:
        errors.append("no-card result missing: %r" % out)
    first = "syslog 6 AVIO 001:Version=01.24 Revision=12603"
    last = "syslog 6 AVIO 999:Version=01.24 Revision=12603"
    if not out or out[0] != first:
        errors.append("load line missing or not first: %r" % out[:2])
    if not out or out[-1] != last:
        errors.append("exit line missing or not last: %r" % out[-3:])

with tempfile.TemporaryDirectory() as d:
    os.symlink(os.path.realpath(emulation), os.path.join(d, "libJ4Avio.so.1"))
    out = run({"LD_LIBRARY_PATH": d})
    if not any(line.startswith("library ") and line.startswith("library " + d) for line in out):
        errors.append("the emulation was not loaded under the card library's name: %r" % out[:2])
    if "result 00000000 rows 32" not in out:
        errors.append("emulation rows missing: %r" % out)
    if not any(line.startswith("version ") and "EMULATION" in line for line in out):
        errors.append("no EMULATION version line: %r" % out)

symbols = subprocess.run(["nm", "-D", "-C", card_library], capture_output=True, text=True, check=True).stdout
defined = [line for line in symbols.splitlines() if " T " in line]
for name in ("CreateJ4AvioLib(int)", "J4Avio::J4IncErrorCount(unsigned int)",
             "J4Avio::J4GetErrorCount(unsigned int)", "J4Avio::J4GetErrorCountPtr()"):
    if not any(line.endswith(" " + name) for line in defined):
        errors.append("%s is not exported" % name)
if not any(line.split()[-2:] in (["w", "j4sys_syslog"], ["U", "j4sys_syslog"]) for line in symbols.splitlines()):
    errors.append("j4sys_syslog is not left undefined")

for e in errors:
    print(e)
sys.exit(1 if errors else 0)
