"""Runs the header-only client against the emulation and checks what it lists."""
import re
import subprocess
import sys

out = subprocess.run([sys.argv[1]], capture_output=True, text=True, timeout=60, check=True).stdout
rows = [l for l in out.splitlines() if l.startswith("row ")]
slots = sorted({int(re.search(r"slot=(\d+)", l).group(1)) for l in rows})
versions = [l for l in out.splitlines() if l.startswith("version ")]
errors = []
if len(rows) != 32:
    errors.append(f"{len(rows)} rows, expected 32")
if slots != [0, 1, 2, 3]:
    errors.append(f"slots {slots}, expected 0-3")
if not any("EMULATION" in v for v in versions):
    errors.append(f"no EMULATION in {versions}")
if errors:
    print("\n".join(errors))
    print(out)
    sys.exit(1)
print("ok:", len(rows), "rows, slots", slots)
