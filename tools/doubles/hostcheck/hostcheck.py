#!/usr/bin/python3
"""Watches the host around a test run: nothing under /var/log, /var/lib/snmp, /etc, /orvanta or /media
may be created or changed, and no folder may be left behind in /tmp or in the run's own temporary folder.

    hostcheck.py snapshot STATE [--root R] [--run-tmp DIR]   before the tests: records the host
    hostcheck.py compare STATE                               after the tests: exit 1 and a list when
                                                             the host changed

--root puts the watched folders under R (the self-test uses a fake host); --run-tmp is the folder the
tests get as TMPDIR, which must be empty again at the end (it is emptied by the snapshot).

On a machine where other test runs or daemons write into the same folders at the same time, set
ORVANTA_HOSTCHECK=report: the comparison then lists what changed but does not fail.
"""
import json
import os
import shutil
import stat
import sys

# /var/lib/snmp: the SNMP library's state files (cert_indexes, ...) belong under the test's root too
WATCHED = ("var/log", "var/lib/snmp", "etc", "orvanta", "media")


def entry(path):
    try:
        st = os.lstat(path)
    except OSError:
        return None
    kind = "d" if stat.S_ISDIR(st.st_mode) else "l" if stat.S_ISLNK(st.st_mode) else "f"
    if kind == "l":
        try:
            return [kind, os.readlink(path)]
        except OSError:
            return [kind, ""]
    # a folder's own times change with its entries, which are listed one by one
    if kind == "d":
        return [kind, stat.S_IMODE(st.st_mode)]
    return [kind, st.st_size, st.st_mtime_ns, st.st_ino, stat.S_IMODE(st.st_mode)]


def tree(top):
    found = {}
    if not os.path.lexists(top):
        return found
    found["."] = entry(top)
    for folder, dirs, files in os.walk(top, onerror=lambda e: None):
        for name in dirs + files:
            p = os.path.join(folder, name)
            found[os.path.relpath(p, top)] = entry(p)
    return found


def tmp_folders(tmp):
    try:
        return sorted(n for n in os.listdir(tmp) if os.path.isdir(os.path.join(tmp, n))
                      and not os.path.islink(os.path.join(tmp, n)))
    except OSError:
        return []


def snapshot(state, root, run_tmp):
    if run_tmp:
        shutil.rmtree(run_tmp, ignore_errors=True)
        os.makedirs(run_tmp, exist_ok=True)
    record = {
        "root": root,
        "run_tmp": run_tmp,
        "trees": {w: tree(os.path.join(root, w)) for w in WATCHED},
        "tmp": tmp_folders(os.path.join(root, "tmp")),
    }
    with open(state, "w") as f:
        json.dump(record, f)
    return 0


def compare(state):
    with open(state) as f:
        before = json.load(f)
    root = before["root"]
    problems = []
    for w in WATCHED:
        old, new = before["trees"][w], tree(os.path.join(root, w))
        shown = "/" + w
        for rel in sorted(set(old) | set(new)):
            where = shown if rel == "." else shown + "/" + rel
            if rel not in old:
                problems.append("created: " + where)
            elif rel not in new:
                problems.append("removed: " + where)
            elif old[rel] != new[rel]:
                problems.append("changed: " + where)
    for name in sorted(set(tmp_folders(os.path.join(root, "tmp"))) - set(before["tmp"])):
        problems.append("folder left in /tmp: /tmp/" + name)
    run_tmp = before.get("run_tmp")
    if run_tmp and os.path.isdir(run_tmp):
        for name in sorted(os.listdir(run_tmp)):
            problems.append("left in the run's TMPDIR: " + os.path.join(run_tmp, name))
    if problems:
        print("the test run wrote outside its temporary roots:")
        for p in problems[:200]:
            print("  " + p)
        if len(problems) > 200:
            print("  ... and %d more" % (len(problems) - 200))
        if os.environ.get("ORVANTA_HOSTCHECK") == "report":
            print("(listed only: ORVANTA_HOSTCHECK=report)")
            return 0
        return 1
    print("host folders unchanged; no folder left in /tmp")
    return 0


def main(argv):
    args = argv[1:]
    if len(args) < 2 or args[0] not in ("snapshot", "compare"):
        print(__doc__, file=sys.stderr)
        return 2
    mode, state, rest = args[0], args[1], args[2:]
    root, run_tmp = "/", None
    while rest:
        if rest[0] == "--root" and len(rest) > 1:
            root = rest[1]
        elif rest[0] == "--run-tmp" and len(rest) > 1:
            run_tmp = rest[1]
        else:
            print("unknown argument: " + rest[0], file=sys.stderr)
            return 2
        rest = rest[2:]
    return snapshot(state, root, run_tmp) if mode == "snapshot" else compare(state)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
