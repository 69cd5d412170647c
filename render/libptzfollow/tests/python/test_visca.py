"""The camera control's relative moves and drives for every camera type, 500 seeded points each,
against the transcription in visca_reference.py, through ptzfollow-run."""
import os
import subprocess
import unittest

import numpy as np

import visca_reference as ref

RUN = os.environ['PTZFOLLOW_RUN']


def f32text(v):
    return repr(float(np.float32(v)))


class Conversions(unittest.TestCase):
    def test_every_camera_type(self):
        rng = np.random.default_rng(19110)
        lines, cases = [], []
        for camera_type in range(8):
            for _ in range(500):
                w, h = 320, 180
                case = (camera_type, int(rng.integers(0, w)), int(rng.integers(0, h)), w, h,
                        int(rng.choice([0, 1, 16384, int(rng.integers(0, 17000))])),
                        np.float32(rng.uniform(-8, 8)), np.float32(rng.uniform(-4, 4)),
                        np.float32(rng.choice([0, rng.uniform(0, 3)])), np.float32(rng.choice([0, rng.uniform(0, 3)])),
                        int(rng.integers(0, 400)), int(rng.integers(0, 400)), np.float32(rng.uniform(1, 100)),
                        np.float32(rng.uniform(5, 120)), np.float32(rng.uniform(5, 120)),
                        np.float32(rng.choice([0, rng.uniform(0, 3)])), np.float32(rng.choice([0, rng.uniform(0, 3)])))
                cases.append(case)
                lines.append(' '.join(f32text(v) if isinstance(v, np.float32) else str(v) for v in case))
        out = subprocess.run([RUN, 'convert'], input='\n'.join(lines) + '\n', capture_output=True, text=True,
                             check=True).stdout.splitlines()
        self.assertEqual(len(out), len(cases))
        mismatches = []
        for case, got in zip(cases, out):
            want = ref.convert(*case)
            if tuple(int(v) for v in got.split()) != tuple(int(v) for v in want):
                mismatches.append((case, got, want))
        self.assertEqual(mismatches[:5], [], f'{len(mismatches)} of {len(cases)} differ')

    def test_the_point_at_the_framing_position_moves_nothing(self):
        # Centre of 320 x 180 with no offset: angles 0 in both directions, reduced to 0.
        out = subprocess.run([RUN, 'convert'], input='4 160 90 320 180 0 0 0 0 0 150 150 50 40 20 0 0\n',
                             capture_output=True, text=True, check=True).stdout.split()
        self.assertEqual(out[:2], ['0', '0'])
        self.assertEqual(tuple(int(v) for v in out), tuple(int(v) for v in ref.convert(4, 160, 90, 320, 180, 0, 0, 0, 0, 0, 150, 150, 50, 40, 20, 0, 0)))


if __name__ == '__main__':
    unittest.main()
