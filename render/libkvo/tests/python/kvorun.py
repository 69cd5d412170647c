"""Runs kvo-run on numpy pictures and reads its raw results back (shared by the vision library checks)."""
import os
import subprocess
import tempfile

import numpy as np

KVO_RUN = os.environ.get("KVO_RUN", "kvo-run")

# channels and element type per pixel-format code used by the checks
CHANNELS = {0: 1, 3: 1, 8: 3, 16: 4, 24: 3, 32: 4, 40: 2, 4: 1}
DTYPES = {3: np.int16, 4: np.int32}
FILL = 0xA5  # what a destination holds where an operation did not write


def step(width):
    return (width + 15) // 16 * 16


def dtype(kind):
    return DTYPES.get(kind, np.uint8)


def shaped(array, kind):
    """A picture as (height, width, channels)."""
    array = np.asarray(array, dtype=dtype(kind))
    if array.ndim == 2:
        array = array[:, :, None]
    assert array.shape[2] == CHANNELS[kind], (array.shape, kind)
    return array


class Run:
    """One kvo-run call: sources given as numpy arrays, destinations read back whole (with padding)."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def _name(self):
        self.count += 1
        return os.path.join(self.folder, "img%d.raw" % self.count)

    def __call__(self, op, src=None, dst=None, src2=None, half=None, tmp=None, fill=FILL, check=True, **args):
        argv = [KVO_RUN, op]
        for key, value in (("src", src), ("src2", src2)):
            if value is None:
                continue
            array, kind = value
            array = shaped(array, kind)
            name = self._name()
            array.tofile(name)
            argv.append("%s=%s:%d:%d:%d" % (key, name, array.shape[1], array.shape[0], kind))
        outs = []
        for key, value in (("dst", dst), ("half", half)):
            if value is None:
                continue
            width, height, kind = value
            name = self._name()
            argv.append("%s=%s:%d:%d:%d" % (key, name, width, height, kind))
            outs.append((name, width, height, kind))
        if tmp is not None:
            argv.append("tmp=%d:%d:%d" % tmp)
        argv.append("fill=%d" % fill)
        for key, value in args.items():
            argv.append("%s=%s" % (key, value))
        proc = subprocess.run(argv, capture_output=True, text=True)
        if check and proc.returncode != 0:
            raise AssertionError("kvo-run failed (%d): %s\n%s" % (proc.returncode, " ".join(argv), proc.stderr))
        self.stdout = proc.stdout
        self.returncode = proc.returncode
        results = []
        for name, width, height, kind in outs:
            data = np.fromfile(name, dtype=dtype(kind))
            results.append(data.reshape(height, step(width), CHANNELS[kind]))
        if not results:
            return None
        return results[0] if len(results) == 1 else tuple(results)


def tempfolder():
    return tempfile.TemporaryDirectory(prefix="kvo")
