#!/usr/bin/python3
"""Watches the host around a test run: nothing under /var/log, /var/lib/snmp, /etc, /orvanta or /media
may be created or changed, and no folder may be left behind in /tmp or in the run's own temporary folder.

    hostcheck.py snapshot STATE [--root R] [--home H]... [--run-tmp DIR] [--run-home DIR]
                                  before the tests: records the host
    hostcheck.py compare STATE    after the tests: exit 1 and a list when the host changed

--root puts the watched folders under R (the self-test uses a fake host); --run-tmp is the folder the
tests get as TMPDIR, which must be empty again at the end (it is emptied by the snapshot); --run-home is
the home the tests get (HOME, XDG_CACHE_HOME ...), emptied by the snapshot so that every run starts from
a fresh one, holding only the empty XDG folders (Mesa makes its shader cache's own folder, not the
folders above it: without .cache it compiles every shader afresh in every test). The user's home folders
(the account's, and $HOME when it differs; --home names others) are watched too: the programs' caches
(Mesa's shader cache, fontconfig, GStreamer's registry), their settings and the input method's learning
(.anthy) belong under the run's root. The compiler caches (.cache/orvanta-ccache, .cache/ccache), which
builds running beside the tests fill, are not watched.

On a machine where other test runs or daemons write into the same folders at the same time, set
ORVANTA_HOSTCHECK=report: the comparison then lists what changed but does not fail.
"""
import json
import os
import pwd
import shutil
import stat
import sys

# /var/lib/snmp: the SNMP library's state files (cert_indexes, ...) belong under the test's root too
WATCHED = ("var/log", "var/lib/snmp", "etc", "orvanta", "media")
# The folders of a home that programs write without being asked: caches, settings, data, anthy's
# learning, and the older per-program cache folders.
HOME_WATCHED = (".cache", ".config", ".local", ".anthy", ".mesa_shader_cache", ".fontconfig", ".gstreamer-0.10",
                ".pki", ".Xauthority")
# The XDG folders a fresh run's home starts with (XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME).
RUN_HOME_FOLDERS = (".cache", ".config", os.path.join(".local", "share"))
HOME_IGNORED = (os.path.join(".cache", "orvanta-ccache"), os.path.join(".cache", "ccache"))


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


def tree(top, ignored=()):
    found = {}
    if not os.path.lexists(top):
        return found
    found["."] = entry(top)
    for folder, dirs, files in os.walk(top, onerror=lambda e: None):
        dirs[:] = [d for d in dirs if os.path.relpath(os.path.join(folder, d), top) not in ignored]
        for name in dirs + files:
            p = os.path.join(folder, name)
            found[os.path.relpath(p, top)] = entry(p)
    return found


def home_trees(home):
    """The watched folders of one home, keyed by their place in it."""
    out = {}
    for w in HOME_WATCHED:
        below = tuple(os.path.relpath(i, w) for i in HOME_IGNORED if i.startswith(w + os.sep))
        out[w] = tree(os.path.join(home, w), below)
    return out


def user_homes():
    homes = []
    try:
        homes.append(pwd.getpwuid(os.getuid()).pw_dir)
    except KeyError:
        pass
    if os.environ.get("HOME"):
        homes.append(os.environ["HOME"])
    out = []
    for h in homes:
        h = os.path.realpath(h)
        if h not in out and h != "/":
            out.append(h)
    return out


def tmp_folders(tmp):
    try:
        return sorted(n for n in os.listdir(tmp) if os.path.isdir(os.path.join(tmp, n))
                      and not os.path.islink(os.path.join(tmp, n)))
    except OSError:
        return []


def snapshot(state, root, run_tmp, homes, run_home=None):
    for fresh in (run_tmp, run_home):
        if fresh:
            shutil.rmtree(fresh, ignore_errors=True)
            os.makedirs(fresh, exist_ok=True)
    if run_home:
        for xdg in RUN_HOME_FOLDERS:
            os.makedirs(os.path.join(run_home, xdg), exist_ok=True)
    record = {
        "root": root,
        "run_tmp": run_tmp,
        "trees": {w: tree(os.path.join(root, w)) for w in WATCHED},
        "tmp": tmp_folders(os.path.join(root, "tmp")),
        "homes": {h: home_trees(h) for h in homes},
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
    for home, trees in before.get("homes", {}).items():
        now = home_trees(home)
        for w in HOME_WATCHED:
            old, new = trees.get(w, {}), now[w]
            shown = os.path.join(home, w)
            for rel in sorted(set(old) | set(new)):
                where = shown if rel == "." else os.path.join(shown, rel)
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
    root, run_tmp, run_home, homes = "/", None, None, []
    while rest:
        if rest[0] == "--root" and len(rest) > 1:
            root = rest[1]
        elif rest[0] == "--run-tmp" and len(rest) > 1:
            run_tmp = rest[1]
        elif rest[0] == "--run-home" and len(rest) > 1:
            run_home = rest[1]
        elif rest[0] == "--home" and len(rest) > 1:
            homes.append(rest[1])
        else:
            print("unknown argument: " + rest[0], file=sys.stderr)
            return 2
        rest = rest[2:]
    if mode != "snapshot":
        return compare(state)
    # A fake host (the self-test) names its homes; the real one watches the user's.
    if not homes and root == "/":
        homes = user_homes()
    return snapshot(state, root, run_tmp, homes, run_home)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
