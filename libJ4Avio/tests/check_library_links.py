#!/usr/bin/python3
"""The shared card library as hosts load it: libstdc++ is a needed library, the system utility library
is not, and j4sys_syslog is left to the host (undefined, weak)."""
import subprocess
import sys

library = sys.argv[1]
needed = subprocess.run(["readelf", "-d", library], capture_output=True, text=True, check=True).stdout
symbols = subprocess.run(["nm", "-D", library], capture_output=True, text=True, check=True).stdout
errors = []
if "libstdc++" not in needed:
    errors.append("libstdc++ is not a needed library")
if "libj4sys" in needed:
    errors.append("the library names libj4sys instead of taking j4sys_syslog from its host")
syslog = [line.split() for line in symbols.splitlines() if line.endswith(" j4sys_syslog")]
if not syslog or syslog[0][-2] not in ("w", "U"):
    errors.append("j4sys_syslog is not left to the host: %r" % syslog)
for e in errors:
    print(e)
sys.exit(1 if errors else 0)
