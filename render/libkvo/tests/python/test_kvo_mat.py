"""The matrix half of the vision library against numpy and OpenCV, through "kvo-run mat"."""
import math
import subprocess
import unittest

import cv2
import numpy as np

from kvorun import KVO_RUN


def fmt(m):
    m = np.atleast_2d(np.asarray(m, dtype=np.float64))
    return "%d %d %s" % (m.shape[0], m.shape[1], " ".join(repr(float(np.float32(v))) for v in m.flatten()))


class Answer:
    """Reads the tokens of one answer line in order."""

    def __init__(self, line):
        self.tokens = line.split()
        self.at = 0

    def word(self):
        self.at += 1
        return self.tokens[self.at - 1]

    def number(self):
        return float(self.word())

    def integer(self):
        return int(self.word())

    def matrix(self):
        rows, cols = self.integer(), self.integer()
        values = [self.number() for _ in range(rows * cols)]
        return np.array(values, dtype=np.float64).reshape(rows, cols) if rows * cols else np.zeros((rows, cols))


def run(commands, seed=None):
    """Runs the commands in one kvo-run; returns (answers, trace lines before each answer)."""
    text = "".join(c + "\n" for c in ([] if seed is None else ["seed %d" % seed]) + commands)
    proc = subprocess.run([KVO_RUN, "mat"], input=text, capture_output=True, text=True)
    if proc.returncode != 0:
        raise AssertionError("kvo-run mat failed (%d): %s" % (proc.returncode, proc.stderr))
    answers, traces, trace = [], [], []
    for line in proc.stdout.splitlines():
        if line.startswith("= "):
            answers.append(Answer(line[2:]))
            traces.append(trace)
            trace = []
        else:
            trace.append(line)
    if seed is not None:
        answers, traces = answers[1:], traces[1:]
    assert len(answers) == len(commands), (len(answers), len(commands))
    return answers, traces


def relative(a, b):
    return float(np.linalg.norm(np.asarray(a) - np.asarray(b)) / max(np.linalg.norm(b), 1e-30))


def well_conditioned(rng, rows, cols, limit=30.0):
    while True:
        m = rng.uniform(-1, 1, (rows, cols))
        if np.linalg.cond(m) < limit:
            return m.astype(np.float32).astype(np.float64)


def rx(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[1, 0, 0], [0, c, -s], [0, s, c]])


def ry(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def rz(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return np.array([[c, -s, 0], [s, c, 0], [0, 0, 1]])


class Decompositions(unittest.TestCase):
    def test_seeded_matrices_agree_with_numpy(self):
        rng = np.random.default_rng(500)
        cases = []
        for i in range(500):
            n = 2 + i % 7
            a = well_conditioned(rng, n, n)
            tall = well_conditioned(rng, n + 1 + i % 3, n)
            sym = a + a.T
            m = rng.uniform(-1, 1, (n, n))
            b = (m @ m.T + n * np.eye(n)).astype(np.float32).astype(np.float64)
            cases.append((a, tall, sym, b))
        commands = []
        for a, tall, sym, b in cases:
            commands += ["inv " + fmt(a), "det " + fmt(a), "pinv " + fmt(tall), "eig " + fmt(sym),
                         "geig " + fmt(sym) + " " + fmt(b), "svd " + fmt(tall), "lu " + fmt(a)]
        answers, _ = run(commands)
        for i, (a, tall, sym, b) in enumerate(cases):
            inv, det, pinv, eig, geig, svd, lu = answers[7 * i:7 * i + 7]
            label = "matrix %d (%dx%d)" % (i, a.shape[0], a.shape[1])
            self.assertEqual(inv.integer(), 1, label)
            self.assertLess(relative(inv.matrix(), np.linalg.inv(a)), 1e-3, label)
            self.assertLess(abs(det.number() - np.linalg.det(a)) / abs(np.linalg.det(a)), 1e-3, label)
            self.assertEqual(pinv.integer(), 1, label)
            self.assertLess(relative(pinv.matrix(), np.linalg.pinv(tall)), 1e-3, label)
            self.assertEqual(eig.integer(), 1, label)
            values, vectors = eig.matrix(), eig.matrix()
            expected = np.linalg.eigh(sym)[0]
            scale = max(np.abs(expected).max(), 1e-6)
            self.assertLess(np.abs(np.sort(values[:, 0]) - expected).max() / scale, 1e-3, label)
            self.assertLess(np.abs(sym @ vectors - vectors * values[:, 0]).max() / scale, 1e-3, label)
            self.assertEqual(geig.integer(), 1, label)
            gvalues, gvectors = geig.matrix(), geig.matrix()
            lower = np.linalg.cholesky(b)
            li = np.linalg.inv(lower)
            expected = np.linalg.eigh(li @ sym @ li.T)[0]
            scale = max(np.abs(expected).max(), 1e-6)
            self.assertLess(np.abs(np.sort(gvalues[:, 0]) - expected).max() / scale, 1e-3, label)
            for k in range(gvectors.shape[1]):
                x = gvectors[:, k]
                self.assertAlmostEqual(x @ b @ x, 1.0, delta=1e-3, msg=label)
            self.assertEqual(svd.integer(), 1, label)
            u, w, v = svd.matrix(), svd.matrix(), svd.matrix()
            expected = np.linalg.svd(tall, compute_uv=False)
            self.assertLess(np.abs(np.sort(np.diag(w))[::-1] - expected).max() / expected.max(), 1e-3, label)
            self.assertLess(relative(u @ w @ v.T, tall), 1e-3, label)
            self.assertEqual(lu.integer(), 1, label)
            lower, upper = lu.matrix(), lu.matrix()
            self.assertTrue(np.allclose(np.tril(lower, -1) + np.eye(len(a)), lower))
            self.assertTrue(np.allclose(np.triu(upper), upper))
            product = lower @ upper
            # every row of L x U is a distinct row of the matrix
            order = [int(np.argmin(np.abs(a - row).sum(1))) for row in product]
            self.assertEqual(sorted(order), list(range(len(a))), label)
            self.assertLess(np.abs(product - a[order]).max(), 1e-4 * max(1.0, np.abs(a).max()) * len(a), label)

    def test_the_values_of_the_parts(self):
        rotation = rz(30) @ ry(-20) @ rx(10)
        k = np.array([[800, 2, 320], [0, 780, 240], [0, 0, 1.0]])
        t = np.array([[0.5], [-0.3], [4.0]])
        p = 2.5 * k @ np.hstack([rotation, t])
        k7 = np.diag([700.0, 700.0, 1.0])
        plane_t = np.array([0.1, 0.2, 2.0])
        h = 0.7 * k7 @ np.column_stack([rotation[:, 0], rotation[:, 1], plane_t])
        singular = np.array([[1, 2, 3, 4], [2, 1, 0, 1], [3, 3, 3, 5], [0, 1, 1, 2.0]])  # row 2 = row 0 + row 1
        rows = [
            ("lu [[4, 3], [6, 3]]", "lu 2 2 4 3 6 3",
             lambda r: (r.integer(), r.matrix(), r.matrix()), (1, [[1, 0], [0.6666667, 1]], [[6, 3], [0, 1]])),
            ("lu [[0, 1], [1, 0]]", "lu 2 2 0 1 1 0",
             lambda r: (r.integer(), r.matrix(), r.matrix()), (1, [[1, 0], [0, 1]], [[1, 0], [0, 1]])),
            ("lu [[0, 0], [1, 2]] fails", "lu 2 2 0 0 1 2", lambda r: (r.integer(),), (0,)),
            ("choldc [[4, 2], [2, 3]]", "chol 2 2 4 2 2 3",
             lambda r: (r.integer(), r.matrix()), (1, [[2, 0], [1, math.sqrt(2)]])),
            ("choldc [[1, 2], [2, 1]] fails", "chol 2 2 1 2 2 1", lambda r: (r.integer(),), (0,)),
            ("inverse [[4, 7], [2, 6]]", "inv 2 2 4 7 2 6",
             lambda r: (r.integer(), r.matrix()), (1, [[0.6, -0.7], [-0.2, 0.4]])),
            ("inverse [[1, 2], [2, 4]] fails untouched", "inv 2 2 1 2 2 4",
             lambda r: (r.integer(), r.matrix()), (0, [[-7]])),
            ("eigenvalues of [[2, 1], [1, 3]]", "eig 2 2 2 1 1 3",
             lambda r: (r.integer(), sorted(r.matrix()[:, 0])), (1, [1.381966, 3.618034])),
            ("generalised of [[2, 1], [1, 3]], diag(2, 1)", "geig 2 2 2 1 1 3 2 2 2 0 0 1",
             lambda r: (r.integer(), sorted(r.matrix()[:, 0])), (1, [0.7752551, 3.2247448])),
            ("ART 3x4 of 2.5 K[R|t]", "art4 " + fmt(p),
             lambda r: (r.integer(), r.matrix(), r.matrix(), r.matrix()), (1, k, rotation, t)),
            ("ART 3x4 of -2.5 K[R|t]", "art4 " + fmt(-p),
             lambda r: (r.integer(), r.matrix(), r.matrix(), r.matrix()), (1, k, rotation, t)),
            ("ART 3x3 of 0.7 K[r1 r2 t]", "art3 " + fmt(h),
             lambda r: (r.integer(), r.matrix(), r.matrix()[:, :2], r.matrix()[:, 0]),
             (1, k7, rotation[:, :2] / 0.7, plane_t / 0.7)),
            ("singular 4x4 without a zero row: no inverse", "inv " + fmt(singular),
             lambda r: (r.integer(), r.matrix()), (0, [[-7]])),
            ("its determinant comes out near 0", "det " + fmt(singular), lambda r: (abs(r.number()) < 1e-3,), (True,)),
            ("ludcmp [[1, 2], [2, 4]]: second pivot 1.0e-40", "ludcmp 2 2 1 2 2 4",
             lambda r: (r.integer(), r.number(), r.matrix()[1, 1]), (1, -1, float(np.float32(1e-40)))),
        ]
        answers, _ = run([command for _, command, _, _ in rows])
        for (name, _, read, expected), answer in zip(rows, answers):
            got = read(answer)
            self.assertEqual(len(got), len(expected), name)
            for g, e in zip(got, expected):
                e = np.asarray(e, dtype=np.float64)
                g = np.asarray(g, dtype=np.float64).reshape(e.shape)
                self.assertTrue(np.allclose(g, e, rtol=2e-5, atol=2e-5 * max(1.0, float(np.abs(e).max())), equal_nan=True),
                                "%s: %s != %s" % (name, g.tolist(), e.tolist()))

    def test_decompose_projection_matrix_agrees_with_opencv(self):
        rng = np.random.default_rng(7)
        commands, cases = [], []
        for _ in range(50):
            rotation = rz(rng.uniform(-180, 180)) @ ry(rng.uniform(-60, 60)) @ rx(rng.uniform(-180, 180))
            k = np.array([[rng.uniform(500, 1500), rng.uniform(-3, 3), rng.uniform(200, 400)],
                          [0, rng.uniform(500, 1500), rng.uniform(150, 300)], [0, 0, 1]])
            t = rng.uniform(-1, 1, (3, 1)) + np.array([[0], [0], [5]])
            p = rng.uniform(0.5, 3) * k @ np.hstack([rotation, t])
            cases.append(p)
            commands.append("art4 " + fmt(p))
        answers, _ = run(commands)
        for p, answer in zip(cases, answers):
            self.assertEqual(answer.integer(), 1)
            a, r, t = answer.matrix(), answer.matrix(), answer.matrix()
            k, rotation, centre = cv2.decomposeProjectionMatrix(p)[:3]
            self.assertTrue(np.allclose(a, k / k[2, 2], rtol=1e-4, atol=1e-2), (a, k))
            self.assertTrue(np.allclose(r, rotation, atol=1e-4))
            self.assertTrue(np.allclose((-r.T @ t)[:, 0], centre[:3, 0] / centre[3, 0], atol=1e-3))


class Rotations(unittest.TestCase):
    SETTERS = {
        "XYZ": lambda a, b, c: rz(c) @ ry(b) @ rx(a),
        "ZYX": lambda a, b, c: rx(a) @ ry(b) @ rz(c),
        "ZYZ": lambda a, b, c: rz(c) @ ry(a) @ rz(b),
        "ZZYZ": lambda a, b, c: rz(b) @ ry(a) @ rz(c - b),
    }
    READERS = {"XYZ": "XYZ", "ZYX": "ZYX", "ZZYZ": "ZZYX"}

    def test_seeded_angles_equal_numpy_and_read_back(self):
        rng = np.random.default_rng(1000)
        for conv, product in self.SETTERS.items():
            angles = []
            for _ in range(1000):
                if conv == "ZZYZ":
                    angles.append((rng.uniform(5, 175), rng.uniform(-175, 175), rng.uniform(-175, 175)))
                else:
                    angles.append((rng.uniform(-175, 175), rng.uniform(-85, 85), rng.uniform(-175, 175)))
            commands = ["rot %s %r %r %r" % ((conv,) + tuple(float(np.float32(v)) for v in a)) for a in angles]
            answers, _ = run(commands)
            matrices = [answer.matrix() for answer in answers]
            for a, m in zip(angles, matrices):
                a32 = tuple(float(np.float32(v)) for v in a)
                self.assertLess(np.abs(m - product(*a32)).max(), 1e-5, "%s %s" % (conv, a))
            if conv in self.READERS:
                back, _ = run(["ang %s %s" % (self.READERS[conv], fmt(m)) for m in matrices])
                for a, answer in zip(angles, back):
                    self.assertEqual(answer.integer(), 1)
                    got = [answer.number() for _ in range(3)]
                    diff = [(g - e + 180) % 360 - 180 for g, e in zip(got, a)]
                    self.assertLess(max(abs(d) for d in diff), 5e-3, "%s %s -> %s" % (conv, a, got))
        for axis, product in (("X", rx), ("Y", ry), ("Z", rz)):
            answers, _ = run(["rot %s 37" % axis])
            self.assertLess(np.abs(answers[0].matrix() - product(37)).max(), 1e-6)

    def test_rows_of_the_part(self):
        nan = float("nan")
        flip = "3 3 1 0 0 0 -1 0 0 0 -1"
        rows = [
            ("XYZ (10, 20, 30)", "rot XYZ 10 20 30", "XYZ", (10, 20, 30)),
            ("ZYX (10, 20, 30)", "rot ZYX 10 20 30", "ZYX", (10, 20, 30)),
            ("ZZYZ (10, 20, 30)", "rot ZZYZ 10 20 30", "ZZYX", (10, 20, 30)),
            ("XYZ gimbal (20, 90, 40)", "rot XYZ 20 90 40", "XYZ", (-20, 90, 0)),
            ("ZYX gimbal (20, 90, 40)", "rot ZYX 20 90 40", "ZYX", (60, 90, 0)),
            ("XYZ (200, 30, 10)", "rot XYZ 200 30 10", "XYZ", (-160, 30, 10)),
            ("ZZYZ (-5, 0, -7)", "rot ZZYZ -5 0 -7", "ZZYX", (5, 180, -7)),
            ("identity XYZ", None, "XYZ", (0, 0, 0)),
            ("identity ZYX", None, "ZYX", (0, 0, 0)),
            ("identity ZZYX", None, "ZZYX", (0, 0, 0)),
            ("diag(1, -1, -1) ZZYX", flip, "ZZYX", (180, 90, nan)),
            ("ZYZ writes nothing", None, "ZYZ", (111, 222, 333)),
        ]
        setters = [r[1] for r in rows if r[1] and r[1].startswith("rot")]
        made, _ = run(setters)
        made = iter(made)
        commands = []
        for name, setter, reader, _ in rows:
            if setter is None:
                m = "3 3 1 0 0 0 1 0 0 0 1"
            elif setter.startswith("rot"):
                m = fmt(next(made).matrix())
            else:
                m = setter
            commands.append("ang %s %s" % (reader, m))
        answers, _ = run(commands)
        for (name, _, _, expected), answer in zip(rows, answers):
            self.assertEqual(answer.integer(), 1, name)
            got = [answer.number() for _ in range(3)]
            for g, e in zip(got, expected):
                if math.isnan(e):
                    self.assertTrue(math.isnan(g), "%s: %s" % (name, got))
                else:
                    self.assertAlmostEqual(g, e, delta=2e-3, msg="%s: %s" % (name, got))
        answers, _ = run(["cvti 3 3 1 0 0 0 1 0 0 0 1 3 2", "cvti 3 3 1 0 -1.7 0 1 2.5 0 0 1 0 0",
                          "cvt 3 3 2 0 0 0 2 0 0 0 4 3 -2", "cvti3 3 4 1 0 0 -1.7 0 1 0 2.5 0 0 0 1 0 0 0",
                          "rot ZYZ 0 0 0"])
        self.assertEqual(answers[0].tokens, ["3", "2"])
        self.assertEqual(answers[1].tokens, ["-1", "3"])
        self.assertEqual([float(v) for v in answers[2].tokens], [1.5, -1.0])
        self.assertEqual(answers[3].tokens, ["-1", "3"])
        self.assertTrue(np.allclose(answers[4].matrix(), np.eye(3)))


def homography_pairs(h, points):
    mapped = cv2.perspectiveTransform(points.reshape(-1, 1, 2).astype(np.float64), h).reshape(-1, 2)
    return mapped


def pairs_text(src, dst):
    return "%d %s" % (len(src), " ".join("%r %r %r %r" % (float(np.float32(a[0])), float(np.float32(a[1])),
                                                          float(np.float32(b[0])), float(np.float32(b[1])))
                                         for a, b in zip(src, dst)))


def numpy_dlt(src, dst, normalise=True):
    """DLT in double precision (with or without Hartley normalisation), scaled to H22 = 1."""
    def normaliser(p):
        if not normalise:
            return np.eye(3)
        mean = p.mean(0)
        scale = math.sqrt(2) / np.sqrt(((p - mean) ** 2).sum(1)).mean()
        return np.array([[scale, 0, -scale * mean[0]], [0, scale, -scale * mean[1]], [0, 0, 1]])
    t1, t2 = normaliser(src), normaliser(dst)
    s = (t1 @ np.column_stack([src, np.ones(len(src))]).T).T
    d = (t2 @ np.column_stack([dst, np.ones(len(dst))]).T).T
    rows = []
    for (x, y, _), (u, v, _) in zip(s, d):
        rows.append([0, 0, 0, -x, -y, -1, v * x, v * y, v])
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y, -u])
    h = np.linalg.svd(np.array(rows))[2][-1].reshape(3, 3)
    h = np.linalg.inv(t2) @ h @ t1
    return h / h[2, 2]


def close_homographies(a, b, tolerance):
    a = a / a[2, 2]
    b = b / b[2, 2]
    return np.all(np.abs(a - b) <= tolerance * np.maximum(1.0, np.abs(b)))


class Homography(unittest.TestCase):
    H = np.array([[1.05, 0.08, 12.0], [-0.06, 0.97, -8.0], [2.0e-4, -1.5e-4, 1.0]])

    def test_four_points_equal_get_perspective_transform(self):
        src = np.array([[10, 20], [110, 25], [120, 130], [5, 115]], np.float32)
        dst = np.array([[200, 210], [300, 190], [320, 330], [190, 305]], np.float32)
        answers, _ = run(["h4p " + " ".join("%g %g %g %g" % (a[0], a[1], b[0], b[1]) for a, b in zip(src, dst))])
        self.assertEqual(answers[0].integer(), 1)
        h = answers[0].matrix()
        expected = cv2.getPerspectiveTransform(src, dst)
        self.assertTrue(np.allclose(h / h[2, 2], expected / expected[2, 2], rtol=1e-3, atol=1e-3), (h / h[2, 2], expected))
        mapped = homography_pairs(h, src.astype(np.float64))
        self.assertTrue(np.allclose(mapped, dst, atol=1e-2))

    def test_ransac_agrees_with_find_homography(self):
        rng = np.random.default_rng(31)
        src = rng.uniform(0, 640, (130, 2))
        dst = homography_pairs(self.H, src)
        dst[100:] += rng.uniform(20, 80, (30, 2)) * rng.choice([-1, 1], (30, 2))
        order = rng.permutation(130)
        src, dst = src[order], dst[order]
        src32, dst32 = src.astype(np.float32), dst.astype(np.float32)
        answers, _ = run(["hest ransac 2 " + pairs_text(src32, dst32)], seed=5)
        r = answers[0]
        ok, h, count, inliers, flags = r.integer(), r.matrix(), r.integer(), r.integer(), r.word()
        self.assertEqual(ok, 1)
        expected, mask = cv2.findHomography(src32, dst32, cv2.RANSAC, 2)
        self.assertTrue(close_homographies(h, expected, 1e-2), (h, expected))
        self.assertEqual(count, 100)
        self.assertEqual(flags, "".join("1" if m else "0" for m in mask[:, 0]))
        self.assertEqual(flags, "".join("1" if i < 100 else "0" for i in order))

    def test_least_squares_and_taubin_with_noise(self):
        # A 64 x 48 picture: on raw pixel coordinates the plain least squares works in single precision,
        # which a 640-wide picture's squared coordinates exhaust; the plain form minimises the raw
        # algebraic error, the others the normalised one.
        h = np.array([[1.05, 0.08, 1.2], [-0.06, 0.97, -0.8], [2.0e-3, -1.5e-3, 1.0]])
        for seed in range(3):
            rng = np.random.default_rng(32 + seed)
            src = rng.uniform(0, 64, (60, 2)) * [1, 0.75]
            dst = homography_pairs(h, src) + rng.normal(0, 0.1, (60, 2))
            src32, dst32 = src.astype(np.float32), dst.astype(np.float32)
            plain = numpy_dlt(src32.astype(np.float64), dst32.astype(np.float64), normalise=False)
            normal = numpy_dlt(src32.astype(np.float64), dst32.astype(np.float64))
            answers, _ = run(["hest %s 2 %s" % (m, pairs_text(src32, dst32)) for m in ("lsm", "fine", "taubin")])
            for method, r, expected in zip(("lsm", "fine", "taubin"), answers, (plain, normal, normal)):
                self.assertEqual(r.integer(), 1, method)
                got = r.matrix()
                self.assertAlmostEqual(got[2, 2], 1.0, places=6)
                self.assertTrue(close_homographies(got, expected, 1e-2),
                                "%s: %s != %s" % (method, got.tolist(), expected.tolist()))

    def test_refusals_and_judgements(self):
        four = "4 0 0 1 1 1 0 2 1 1 1 2 2 0 1 1 2"
        answers, _ = run([
            "hest lsm 2 " + four, "hest fine 2 " + four, "hest taubin 2 " + four,
            "hest ransac 2 3 0 0 1 1 1 0 2 1 1 1 2 2",
            "hest ransac 2 " + four,
            "judgeh 3 3 1 0 0 0 1 0 0 0 1", "judgeh 3 3 -1 0 0 0 1 0 0 0 1", "judgeh 3 3 5 0 0 0 5 0 0 0 1",
            "judgeh 3 3 1 0 0 0 1 0 0.003 0 1", "judgeh 3 3 1 0 0 0 1 0 nan 0 1", "judgeh 3 3 1 nan 0 0 1 0 0 0 1",
            "judgeh 3 3 0.1 0 0 0 0.1 0 0 0 1",
            "inliers 3 3 1 0 0 0 1 0 0 0 1 2 3 0 0 2 0 0 0 1.999 0 0 0 0 1.5",
        ], seed=3)
        for r in answers[:4]:
            self.assertEqual(r.integer(), 0)
            self.assertTrue(np.array_equal(r.matrix(), -7 * np.eye(3)))  # untouched
        self.assertEqual(answers[4].integer(), 0)  # four pairs: refinement needs five inliers
        self.assertEqual([a.integer() for a in answers[5:12]], [1, 0, 0, 0, 0, 0, 1])
        self.assertEqual(answers[12].tokens, ["2", "011"])  # distance exactly 2 is an outlier

    def test_random_index(self):
        answers, _ = run(["rand4 4"] * 20 + ["rand6 6"] * 20 + ["rand4 100"] * 20, seed=11)
        for r in answers[:20]:
            self.assertEqual(sorted(map(int, r.tokens)), [0, 1, 2, 3])
        for r in answers[20:40]:
            self.assertEqual(sorted(map(int, r.tokens)), [0, 1, 2, 3, 4, 5])
        for r in answers[40:]:
            values = list(map(int, r.tokens))
            self.assertEqual(len(set(values)), 4)
            self.assertTrue(all(0 <= v < 100 for v in values))
        again, _ = run(["rand4 100"] * 20, seed=11)
        first, _ = run(["rand4 100"] * 20, seed=11)
        self.assertEqual([a.tokens for a in again], [a.tokens for a in first])


def projection_pairs(p, points):
    h = np.column_stack([points, np.ones(len(points))]) @ p.T
    return h[:, :2] / h[:, 2:]


def pairs_p_text(obj, img):
    return "%d %s" % (len(obj), " ".join(" ".join(repr(float(np.float32(v))) for v in list(o) + list(i))
                                         for o, i in zip(obj, img)))


class Projection(unittest.TestCase):
    def generator_matrix(self, unit=False):
        # unit: a camera of focal length 2 three units from an object of unit size, where the plain
        # least squares keeps its precision; otherwise pixels of a focal length of 800.
        if unit:
            steps = ["gen view 2", "gen camera 5 -10 3 0.02 -0.01 -0.1", "gen object 30 20 -10 0.1 0.2 3"]
        else:
            steps = ["gen view 800", "gen camera 5 -10 3 20 -15 -100", "gen object 30 20 -10 5 8 2500",
                     "gen object-scale 2"]
        answers, _ = run(["gen new"] + steps)
        return answers[-1].matrix()

    def test_exact_pairs_give_the_generator_matrix_back(self):
        rng = np.random.default_rng(41)
        for unit, size, methods in ((True, 1.0, ("lsm", "fine")), (False, 400.0, ("fine", "ransac"))):
            p = self.generator_matrix(unit)
            obj = rng.uniform(-size, size, (12, 3))
            img = projection_pairs(p, obj)
            expected = p / p[2, 3]
            commands = ["pest %s 2 %s" % (m, pairs_p_text(obj[:n], img[:n])) for m in methods for n in (6, 12)
                        if not (m == "ransac" and n == 6)]
            answers, _ = run(commands, seed=9)
            for command, r in zip(commands, answers):
                label = "%s %s pairs%s" % (command.split()[1], command.split()[3], " (unit)" if unit else "")
                self.assertEqual(r.integer(), 1, label)
                got = r.matrix()
                self.assertEqual(got[2, 3], 1.0, label)
                self.assertTrue(np.allclose(got, expected, rtol=1e-3, atol=1e-3 * np.abs(expected).max()),
                                "%s: %s != %s" % (label, got.tolist(), expected.tolist()))
                self.assertLess(np.abs(projection_pairs(got, obj) - img).max(), 1e-3 * size, label)

    def test_taubin_trace(self):
        p = self.generator_matrix()
        rng = np.random.default_rng(42)
        obj = rng.uniform(-400, 400, (6, 3))
        img = projection_pairs(p, obj) + rng.normal(0, 0.5, (6, 2))
        answers, traces = run(["pest taubin 2 " + pairs_p_text(obj, img)])
        trace = traces[0]

        def block(at, rows, cols):
            self.assertEqual(trace[at], "<mat>")
            for r in range(rows):
                line = trace[at + 1 + r]
                self.assertTrue(line.endswith(" "), line)
                cells = line.split()
                self.assertEqual(len(cells), cols, line)
                for cell in cells:
                    self.assertRegex(cell, r"^-?[0-9]+\.[0-9]{3}$")
                    self.assertIn(" " * max(0, 8 - len(cell)) + cell + " ", line)
            self.assertEqual(trace[at + 1 + rows], "</mat>")
            return at + 2 + rows

        self.assertEqual(trace[0], "M")
        at = block(1, 12, 12)
        self.assertEqual(trace[at], "N")
        at = block(at + 1, 12, 12)
        self.assertEqual(trace[at], "eigenvalue")
        at = block(at + 1, 12, 1)
        self.assertEqual(trace[at], "result")
        at = block(at + 1, 3, 4)
        self.assertEqual(at, len(trace))
        self.assertEqual(answers[0].integer(), 1)

    def test_fewer_than_six_pairs_and_the_random_index(self):
        five = "5 " + " ".join("%d %d %d %d %d" % (i, 2 * i, 3 * i + 1, i, -i) for i in range(5))
        answers, traces = run(["pest %s 2 %s" % (m, five) for m in ("lsm", "fine", "taubin", "ransac")], seed=1)
        for r, trace in zip(answers, traces):
            self.assertEqual(r.integer(), 0)
            self.assertTrue(np.array_equal(r.matrix(), -7 * np.eye(3, 4)))
            self.assertEqual(trace, [])


class Normalisation(unittest.TestCase):
    def test_values_of_the_part(self):
        answers, _ = run(["hnorm 4 0 0 10 10 2 0 10 30 0 2 50 10 2 2 50 30"])
        r = answers[0]
        t, tinv2, count = r.matrix(), r.matrix(), r.integer()
        self.assertTrue(np.allclose(t, [[1, 0, -1], [0, 1, -1], [0, 0, 1]], atol=1e-6))
        self.assertTrue(np.allclose(tinv2, [[15.811387, 0, 30], [0, 15.811387, 20], [0, 0, 1]], atol=1e-5))
        self.assertEqual(count, 4)
        pairs = np.array([r.number() for _ in range(16)]).reshape(4, 4)
        self.assertTrue(np.allclose(pairs[:, :2], [[-1, -1], [1, -1], [-1, 1], [1, 1]], atol=1e-6))
        self.assertTrue(np.allclose(pairs[:, 2:], [[-1.264911, -0.632456], [-1.264911, 0.632456],
                                                   [1.264911, -0.632456], [1.264911, 0.632456]], atol=1e-6))

    def test_projection_normalisation(self):
        rng = np.random.default_rng(3)
        obj = rng.uniform(-100, 100, (20, 3))
        img = rng.uniform(0, 640, (20, 2))
        answers, _ = run(["pnorm " + pairs_p_text(obj, img)])
        r = answers[0]
        t, tinv2, count = r.matrix(), r.matrix(), r.integer()
        out = np.array([r.number() for _ in range(5 * count)]).reshape(count, 5)
        obj32, img32 = obj.astype(np.float32).astype(np.float64), img.astype(np.float32).astype(np.float64)
        mapped = (t @ np.column_stack([obj32, np.ones(20)]).T).T[:, :3]
        self.assertTrue(np.allclose(mapped, out[:, :3], atol=1e-4))
        self.assertAlmostEqual(np.sqrt((out[:, :3] ** 2).sum(1)).mean(), math.sqrt(2), places=4)
        back = (tinv2 @ np.column_stack([out[:, 3:], np.ones(20)]).T).T[:, :2]
        self.assertTrue(np.allclose(back, img32, atol=1e-3))


if __name__ == "__main__":
    unittest.main()
