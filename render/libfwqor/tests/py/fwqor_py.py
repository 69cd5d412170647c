"""Shared by the framework's Python checks: runs the dump program and reads what it wrote."""
import os
import subprocess
import sys
import tempfile

import numpy as np


def run_dump(dump, jobs):
    """Runs the dump program on the jobs; exits with 77 (skip) when it has no display."""
    r = subprocess.run([dump] + jobs, capture_output=True, text=True, timeout=600)
    if r.returncode == 77:
        print("skipped:", r.stderr.strip())
        sys.exit(77)
    if r.returncode != 0:
        raise RuntimeError("fwqor_dump failed: " + r.stderr)
    return r.stdout.splitlines()


def read_rgba(path, width, height, bytes_per_colour=1):
    dtype = np.uint8 if bytes_per_colour == 1 else np.uint16
    data = np.fromfile(path, dtype=dtype)
    return data.reshape(height, width, 4)


def work_dir():
    return tempfile.TemporaryDirectory(prefix="fwqor-py-")
