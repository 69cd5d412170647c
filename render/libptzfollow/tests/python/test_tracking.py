"""The tracker's integral image and its Q23 logarithm against numpy transcriptions, through ptzfollow-run."""
import os
import subprocess
import tempfile
import unittest

import numpy as np

RUN = os.environ['PTZFOLLOW_RUN']

SUB_VALUE = [732632063] + [(17 - k) * 5814540 for k in range(1, 16)] + [0]
COMPARE_VALUE = [0] + [1 << k for k in range(16, 31)]


def log_q23(v):
    """ln(v / 2^30) in Q23, interpolated between powers of two, in exact integers."""
    if v <= 0:
        return -732632063
    for j in range(15):
        if v < COMPARE_VALUE[j + 1]:
            t = (v + (1 << j)) >> (j + 1)
            return ((t * 22713 + 32) >> 6) - SUB_VALUE[j + 1]
    return 0


class Logarithm(unittest.TestCase):
    def values(self, vs):
        out = subprocess.run([RUN, 'log'], input=''.join(f'{v}\n' for v in vs), capture_output=True, text=True,
                             check=True).stdout.split()
        return [int(x) for x in out]

    def test_powers_of_two_and_seeded_values(self):
        rng = np.random.default_rng(19106)
        vs = [0, -5, 1, 2**31 - 1] + [1 << k for k in range(31)] + [(1 << k) - 1 for k in range(1, 31)]
        vs += [int(v) for v in rng.integers(1, 2**31 - 1, 500)]
        vs += [int(v) for v in (2.0 ** rng.uniform(0, 31, 500)).astype(np.int64) if v < 2**31]
        self.assertEqual(self.values(vs), [log_q23(v) for v in vs])

    def test_close_to_the_natural_logarithm_at_powers_of_two(self):
        for k in range(16, 31):
            got = self.values([1 << k])[0] / 2**23
            self.assertAlmostEqual(got, np.log(2.0 ** (k - 30)), places=4)


class IntegralImage(unittest.TestCase):
    def test_equals_numpy_cumulative_sums(self):
        rng = np.random.default_rng(19107)
        for w, h in ((320, 180), (17, 5), (1, 1), (1920, 1080)):
            img = rng.integers(0, 256, (h, w, 4), dtype=np.uint8)
            with tempfile.TemporaryDirectory() as d:
                src, dst = os.path.join(d, 'in.rgba'), os.path.join(d, 'out.i32')
                img.tofile(src)
                subprocess.run([RUN, 'integral', src, str(w), str(h), dst], check=True)
                got = np.fromfile(dst, dtype='<i4').reshape(h, w, 4)
            want = img[..., :3].astype(np.float64).cumsum(axis=0).cumsum(axis=1)
            np.testing.assert_array_equal(got[..., :3].astype(np.float64), want, err_msg=f'{w}x{h}')


if __name__ == '__main__':
    unittest.main()
