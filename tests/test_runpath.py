"""Every program and shared library of the build folder finds the project's libraries in real folders only:
each entry of its run path (RUNPATH or RPATH, as readelf -d reads it) names a folder that exists, by an
absolute path or one from $ORIGIN. The dynamic loader reads an empty entry (a path ending in ":", or
"::") as the working folder and a relative one from it, so a program started from another folder would
look for its libraries there, and load a library of that name that lies there."""

import os
import re
import subprocess
import unittest

BUILD = os.path.realpath(os.environ["ORVANTA_BUILD"])
# What the tests and the builds' own tools keep in the build folder while they run, not built files.
SKIP = {"test-tmp", "test-home", "build-home", "Testing"}
ET_EXEC, ET_DYN = 2, 3


def elf_kind(path):
    """The ELF file type (2 program, 3 shared object or position-independent program), else None."""
    try:
        with open(path, "rb") as f:
            head = f.read(18)
    except OSError:
        return None
    if len(head) < 18 or head[:4] != b"\x7fELF":
        return None
    return int.from_bytes(head[16:18], "little" if head[5] == 1 else "big")


def linked_files(top):
    for folder, dirs, files in os.walk(top):
        if folder == top:
            dirs[:] = [d for d in dirs if d not in SKIP]
        for name in files:
            path = os.path.join(folder, name)
            if not os.path.islink(path) and elf_kind(path) in (ET_EXEC, ET_DYN):
                yield path


def run_paths(path):
    """The entries of the file's RUNPATH and RPATH, in readelf's words."""
    out = subprocess.run(["readelf", "-d", "-W", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True, check=True).stdout
    entries = []
    for value in re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]", out):
        entries.extend(value.split(":"))
    return entries


def fault(path, entry):
    """What is wrong with one run-path entry of the file, or None."""
    if entry == "":
        return "an empty entry (the working folder)"
    for origin in ("${ORIGIN}", "$ORIGIN"):
        if entry.startswith(origin):
            folder = os.path.dirname(path) + entry[len(origin):]
            break
    else:
        if not entry.startswith("/"):
            return "a relative entry %r (read from the working folder)" % entry
        folder = entry
    if not os.path.isdir(folder):
        return "%r names no folder" % entry
    return None


class RunPathsNameRealFolders(unittest.TestCase):
    def test_every_run_path_entry_is_a_real_folder(self):
        files = list(linked_files(BUILD))
        # The build's programs were found (a wrong folder would pass with nothing read).
        self.assertIn(os.path.join(BUILD, "service/system/UnitControlService"), files)
        faults = []
        for path in files:
            entries = run_paths(path)
            why = sorted({w for w in (fault(path, e) for e in entries) if w})
            if why:
                faults.append("%s [%s]: %s" % (os.path.relpath(path, BUILD), ":".join(entries), "; ".join(why)))
        if faults:
            self.fail("%d of the %d programs and libraries:\n%s" % (len(faults), len(files), "\n".join(faults)))

if __name__ == "__main__":
    unittest.main()
