"""The USB stick of the root cases: a disk image with a DOS partition table and one ext4 partition (or,
with kind="exfat", one exFAT partition, which the harness itself mounts with the built exfatmount named
by $EXFATMOUNT, as the kernel here has no exFAT), as two loop devices (the whole disk and the partition), with their /dev/disk/by-id/usb-... links on a tmpfs
of this process's own mount namespace, so the back-end lists, mounts and unmounts it as it does a real
stick (ext4 is mounted by the library itself, with no platform daemon in between). Stick cases run side
by side: the by-id folder and every mount are the namespace's own, and losetup gives each caller loop
devices of its own.

enter() first, before any thread of the process starts (a process with threads cannot leave its mount
namespace): it makes the process's own namespace, whose mounts no other process sees. Then Stick(folder,
files) makes the stick in folder with the files on it; stick.env() goes into the run's environment
before the back-end starts; stick.close() removes everything (also after a failure)."""

import ctypes
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
from contextlib import contextmanager

BY_ID = "/dev/disk/by-id"
NAME = "usb-Orvanta_TestStick_0089-0:0"
SIZE_MIB = 128
PART_START = 2048  # sectors of 512 bytes
GUARD = 30

_CLONE_NEWNS = 0x00020000
_MS_REC = 0x4000
_MS_PRIVATE = 1 << 18


def _run(*argv, check=True):
    r = subprocess.run([str(a) for a in argv], capture_output=True, text=True, timeout=GUARD)
    if check and r.returncode != 0:
        raise AssertionError("%s: %s" % (" ".join(map(str, argv)), (r.stderr or r.stdout).strip()))
    return r.stdout.strip()


def _own_namespace():
    try:
        return os.readlink("/proc/self/ns/mnt") != os.readlink("/proc/1/ns/mnt")
    except OSError:
        return False


_entered = False


def enter():
    """Makes this process's private mount namespace (once), or skips the case where the machine does not
    allow it: not root, no loop devices, or threads already running."""
    global _entered
    if _entered:
        return
    if os.geteuid() != 0:
        raise unittest.SkipTest("requires root: loop devices and mount namespaces")
    if not os.path.exists("/dev/loop-control"):
        raise unittest.SkipTest("requires root: /dev/loop-control")
    for tool in ("losetup", "sfdisk", "mkfs.ext4", "findmnt"):
        if not shutil.which(tool):
            raise unittest.SkipTest("requires %s" % tool)
    if threading.active_count() > 1:
        raise AssertionError("the stick's mount namespace is made before any thread starts")
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(_CLONE_NEWNS) != 0:
        raise unittest.SkipTest("requires root: unshare: %s" % os.strerror(ctypes.get_errno()))
    # Nothing mounted here from now on reaches the host's namespace.
    if libc.mount(None, b"/", None, _MS_REC | _MS_PRIVATE, None) != 0:
        raise AssertionError("mount --make-rprivate /: %s" % os.strerror(ctypes.get_errno()))
    _entered = True


_MS_BIND = 4096
_MNT_DETACH = 2


def private_tmp(folder):
    """Puts folder (made here) in the place of /tmp for this process's namespace, and so for every program
    it starts from now on: what the run leaves in /tmp is then its own alone, whatever other test runs and
    programs of the machine do in the host's /tmp meanwhile. The X server is reached on its abstract
    socket, not through /tmp. Returns the function that gives /tmp back (before folder is removed)."""
    if not _entered:
        raise AssertionError("stickroot.enter() first")
    os.makedirs(folder, mode=0o1777)
    os.chmod(folder, 0o1777)
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.mount(folder.encode(), b"/tmp", None, _MS_BIND, None) != 0:
        raise AssertionError("mount --bind %s /tmp: %s" % (folder, os.strerror(ctypes.get_errno())))

    def give_back():
        if libc.umount2(b"/tmp", _MNT_DETACH) != 0:
            raise AssertionError("umount /tmp: %s" % os.strerror(ctypes.get_errno()))

    return give_back


def mounts_below(folder):
    """The mount points at or below folder, by findmnt."""
    folder = os.path.realpath(folder)
    out = _run("findmnt", "-rn", "-o", "TARGET", check=False)
    return [t for t in out.splitlines() if t == folder or t.startswith(folder + "/")]


class Stick:
    def __init__(self, folder, files=None, label="TESTSTICK", kind="ext4"):
        """folder: where the image and the stick's own mount point go. files: {name on the stick: bytes or
        the path of a file to copy}, names may hold folders. kind: "ext4" or "exfat"."""
        if not _entered:
            raise AssertionError("stickroot.enter() first")
        if kind == "exfat":
            for tool in ("mkfs.exfat", "fsck.exfat", "fusermount"):
                if not shutil.which(tool):
                    raise unittest.SkipTest("requires %s" % tool)
            if not os.access(os.environ.get("EXFATMOUNT", ""), os.X_OK) or not os.path.exists("/dev/fuse"):
                raise unittest.SkipTest("requires the built exfatmount ($EXFATMOUNT) and /dev/fuse")
        self.kind = kind
        self.folder = folder
        self.image = os.path.join(folder, "stick.img")
        self.loops = []
        self.byid_mounted = False
        try:
            self._make(files or {}, label)
        except BaseException:
            self.close()
            raise

    def _make(self, files, label):
        with open(self.image, "wb") as f:
            f.truncate(SIZE_MIB << 20)
        subprocess.run(["sfdisk", "-q", self.image],
                       input="label: dos\nstart=%d, type=%s\n" % (PART_START, "7" if self.kind == "exfat" else "83"),
                       text=True, check=True, capture_output=True, timeout=GUARD)
        self.disk = _run("losetup", "--find", "--show", self.image)
        self.loops.append(self.disk)
        offset = PART_START * 512
        self.part = _run("losetup", "--find", "--show", "--offset", offset, "--sizelimit",
                         (SIZE_MIB << 20) - offset, self.image)
        self.loops.append(self.part)
        if self.kind == "exfat":
            _run("mkfs.exfat", "-L", label, self.part)
        else:
            _run("mkfs.ext4", "-q", "-F", "-L", label, "-E", "root_owner=0:0", self.part)
        # A machine without udev may lack the folder the tmpfs goes on: made, and left (an empty folder
        # every udev machine has). Removing it would take the by-id tmpfs of every other namespace that
        # has one there with it (a folder that is a mount point elsewhere is removed, and those mounts
        # detached): another case's stick, or a run's.
        os.makedirs(BY_ID, exist_ok=True)
        # The links live on a tmpfs of this namespace only: the host's by-id folder stays as it is.
        _run("mount", "-t", "tmpfs", "-o", "mode=0755", "byid", BY_ID)
        self.byid_mounted = True
        self.disk_link = os.path.join(BY_ID, NAME)
        self.part_link = self.disk_link + "-part1"
        os.symlink(self.disk, self.disk_link)
        os.symlink(self.part, self.part_link)
        if files:
            self.put(files)

    def env(self):
        """What the run's programs need: libblkid's cache in the run's folder, not the host's /run."""
        return {"BLKID_FILE": os.path.join(self.folder, "blkid.tab")}

    @contextmanager
    def mounted(self, writable=False):
        """The stick mounted by the harness itself at a folder of its own (for reading what the system
        wrote, or putting files on it between steps)."""
        point = tempfile.mkdtemp(prefix="stick.", dir=self.folder)
        if self.kind == "exfat":
            # The daemon goes into the background once the mount is there; fusermount ends it.
            _run(os.environ["EXFATMOUNT"], "exfat", self.part, point, "-o", "batch_sync" if writable else "ro")
        else:
            _run("mount", "-t", "ext4", "-o", "rw" if writable else "ro", self.part, point)
        try:
            yield point
        finally:
            if self.kind == "exfat":
                _run("fusermount", "-u", point)
                # The daemon writes the volume out as it ends: wait until it let go of the device.
                end = time.monotonic() + GUARD
                while time.monotonic() < end and _run("fuser", self.part, check=False):
                    time.sleep(0.05)
            else:
                _run("umount", point)
            os.rmdir(point)

    def put(self, files):
        with self.mounted(writable=True) as point:
            for name, content in files.items():
                target = os.path.join(point, name)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                if isinstance(content, (bytes, bytearray)):
                    with open(target, "wb") as f:
                        f.write(content)
                else:
                    shutil.copyfile(content, target)

    def read(self, name):
        with self.mounted() as point:
            with open(os.path.join(point, name), "rb") as f:
                return f.read()

    def listing(self):
        """Every file on the stick (relative names), lost+found aside."""
        with self.mounted() as point:
            names = []
            for top, dirs, files in os.walk(point):
                dirs[:] = [d for d in dirs if not (top == point and d in ("lost+found", "System Volume Information"))]
                names += [os.path.relpath(os.path.join(top, f), point) for f in files]
            return sorted(names)

    def fsck(self):
        """e2fsck's (or fsck.exfat's) verdict on the partition, read only (0: clean)."""
        command = ["fsck.exfat", "-n"] if self.kind == "exfat" else ["e2fsck", "-fn"]
        return subprocess.run(command + [self.part], capture_output=True, timeout=GUARD).returncode

    def close(self):
        """Everything this stick made goes, whatever state a failed step left: mounts of the partition,
        the by-id tmpfs, the loop devices."""
        for point in reversed(_run("findmnt", "-rn", "-S", self.part, "-o", "TARGET", check=False).splitlines()
                              if getattr(self, "part", None) else []):
            subprocess.run(["umount", "-l", point], capture_output=True, timeout=GUARD)
        if self.byid_mounted:
            subprocess.run(["umount", "-l", BY_ID], capture_output=True, timeout=GUARD)
            self.byid_mounted = False
        end = time.monotonic() + GUARD
        for loop in reversed(self.loops):
            while time.monotonic() < end:
                subprocess.run(["losetup", "-d", loop], capture_output=True, timeout=GUARD)
                if _run("losetup", "-j", self.image, check=False).find(loop + ":") < 0:
                    break
                time.sleep(0.05)
        self.loops = []
