"""The VISCA and coordinate conversions of auto tracking, transcribed from their description in single
precision (numpy float32, in the same order of operations), arc tangents in double precision; with the
dead zone applied to the pan error alone, a speed of 0 kept at 0, and relative positions reduced to their
digits."""
import math

import numpy as np

f32 = np.float32

ZOOM = {
    'A': [0, 5850, 8465, 10049, 11153, 11993, 12669, 13235, 13726, 14158, 14546, 14897, 15217, 15507, 15767, 16000, 16192, 16384],
    'B': [0, 6530, 9442, 11209, 12441, 13373, 14116, 14728, 15243, 15683, 16059, 16384],
    'C': [0, 5370, 8721, 10279, 11305, 12072, 12684, 13193, 13630, 14012, 14351, 14656, 14934, 15188, 15423, 15641, 15844, 16035, 16214, 16384],
    'D': [0, 4416, 6784, 8576, 10048, 11200, 12128, 12960, 13728, 14400, 15008, 15552, 16064, 16384],
    'E': [0, 5638, 8529, 10336, 11445, 12384, 13011, 13637, 14119, 14505, 14914, 15179, 15493, 15733, 15950, 16119, 16288, 16384],
    'F': [0, 5793, 8291, 9768, 10781, 11539, 12141, 12641, 13069, 13446, 13783, 14089, 14368, 14624, 14858, 15069, 15260, 15430, 15580, 15712, 15828, 15929, 16016, 16092, 16158, 16215, 16266, 16310, 16348, 16384],
}
PAN_A = [0, 0.3, 0.7, 1, 1.3, 1.7, 2, 2.3, 2.7, 3, 3.3, 3.7, 4.3, 5.4, 6.7, 8.7, 11.6, 15, 18.6, 24.1, 28.8, 36, 43.4, 49.7, 59.9]
TILT_A = [0, 0.3, 0.7, 1, 1.4, 1.7, 2, 2.4, 2.7, 3.1, 3.4, 3.7, 4.4, 5.4, 6.8, 8.8, 11.5, 14.9, 18.6, 23.7, 29.5, 35.9, 43.4, 49.8, 60]
PAN_B = [0, 0.4, 0.6, 0.8, 1, 1.1, 1.3, 1.6, 1.8, 2.1, 2.5, 3.1, 3.8, 5.3, 6.9, 8.9, 11.4, 14.7, 18.8, 23.7, 29.5, 36.1, 43.6, 51.4, 61.5]
TILT_B = PAN_B[:2] + [1.1] + PAN_B[3:]
PT_C = [0, 0.3, 0.5, 0.7, 0.9, 1.1, 1.2, 1.4, 1.7, 2.1, 2.5, 3.1, 3.8, 5.2, 6.9, 9, 11.4, 14.8, 18.8, 23.7, 29.5, 35.8, 43.7, 50.8, 60.7]
PAN_E = [0, 1.3, 1.65, 2.2, 3.2, 5.4, 11, 16, 21, 27, 31, 35, 40, 47, 49, 54, 56, 62, 64, 69, 72, 79, 84, 90, 100]
PAN_F = [0, 1.1, 1.3, 1.6, 2.2, 2.9, 6.7, 11, 23, 24, 27, 41, 43, 47, 49, 54, 57, 62, 64, 69, 72, 80, 84, 91, 101]
TILT_F = [0, 1.1, 1.3, 1.6, 2.2, 2.9, 6.7, 11, 16, 26, 29, 31, 34, 50, 52, 54, 57, 62, 64, 69, 72, 80, 84, 91]

# type: (focus, imager h, imager v, step, zoom, pan, tilt, pan digits, tilt digits)
CAMERAS = {
    0: (4.6, 4.7994256, 2.699677, 0.06944445, 'A', PAN_A, TILT_A, 5, 4),
    1: (4.5, 5.4599543, 2.866582, 0.004800768, 'B', PAN_B, TILT_B, 5, 4),
    2: (3.9, 4.0777416, 2.166797, 0.004237288, 'C', PT_C, PT_C, 5, 4),
    3: (4.6, 4.7994256, 2.699677, 0.06944445, 'A', PAN_A, TILT_A, 5, 4),
    4: (5.8, 6.6433825, 3.7369027, 0.004237288, 'D', PT_C, PT_C, 5, 4),
    5: (4.7, 4.93511, 2.621212, 0.022057869, 'E', PAN_E, PAN_E[:24], 4, 4),
    6: (4.7, 4.93511, 2.621212, 0.022057869, 'E', PAN_E, PAN_E[:24], 4, 4),
    7: (4.3, 5.478804, 2.8410563, 0.01953125, 'F', PAN_F, TILT_F, 4, 4),
}


def zoom_rate(position, table):
    n = len(table)
    if position == 0:
        return f32(1)
    if position >= table[-1]:
        return f32(n)
    k = -1
    for i in range(n - 1):
        if position > table[i]:
            k = i
    if k < 0:
        return f32(1)
    return f32(f32(f32(position - table[k]) * f32(f32(k + 2) - f32(k + 1))) / f32(table[k + 1] - table[k])) + f32(k + 1)


def angles(rate, focus, ih, iv):
    f = f32(rate * f32(focus))
    h = f32(f32(f32(0.5) * f32(ih)) / f)
    v = f32(f32(f32(iv) * f32(0.5)) / f)
    to_deg = lambda a: f32(f32(f32(2.0 * math.atan(float(a))) / f32(3.1415927)) * f32(180))
    return to_deg(h), to_deg(v)


def point_angle(d, n, focal, size):
    v = float(d) * float(f32(size)) / float(focal) / float(n)
    return f32(math.atan(v) / 6.2831854820251465 * 360.0)


def unsigned_command(speed, table, threshold):
    s = [f32(v) for v in table]
    speed = f32(speed)
    if not speed > 0:
        return 0
    if speed <= s[0]:
        return 0
    if speed >= s[-1]:
        return len(s) - 1
    if s[1] > 1.0 and speed <= s[1]:
        return 1 if speed > f32(threshold) else 0
    k = -1
    for i in range(len(s) - 1):
        if speed > s[i]:
            k = i
    if k < 0:
        return 0
    return k if abs(f32(speed - s[k + 1])) > abs(f32(speed - s[k])) else k + 1


def signed_command(speed, table, threshold):
    if speed > 0:
        return unsigned_command(speed, table, threshold)
    return -unsigned_command(-speed, table, threshold)


def steps(angle, step, digits):
    modulus = 1 << (4 * digits)
    if angle > 0:
        v = int(f32(f32(angle / f32(step)) + f32(0.5)))
    else:
        v = modulus + int(f32(f32(angle / f32(step)) - f32(0.5)))
    return v % modulus


def gui_to_x(g, w):
    return f32(f32(f32(f32(g) + f32(16)) * f32(0.03125)) * f32(w))


def gui_to_y(g, h):
    return f32(f32(f32(f32(9) - f32(g)) / f32(18)) * f32(h))


def size_x(s, w):
    return f32(f32(f32(s) * f32(0.03125)) * f32(w))


def size_y(s, h):
    return f32(f32(f32(s) / f32(18)) * f32(h))


def convert(camera_type, x, y, w, h, zoom, offx, offy, zonex, zoney, pankp, tiltkp, relspeed, maxpan, maxtilt,
            minpan, mintilt):
    focus, ih, iv, step, ztable, pan, tilt, pd, td = CAMERAS.get(camera_type, CAMERAS[0])
    rate = zoom_rate(zoom, ZOOM[ztable])
    # Relative move with the framing offset.
    offset = int(f32(gui_to_x(offx, w) - f32(w // 2)))
    hang, _ = angles(rate, focus, ih, iv)
    speed = unsigned_command(f32(f32(f32(relspeed) / f32(100)) * hang), pan, 0.25)
    f = f32(rate * f32(focus))
    pan_angle = point_angle(f32(-(f32(x - offset) + f32(f32(w) * f32(-0.5)))), w, f, ih)
    tilt_angle = point_angle(f32(-(f32(y) + f32(f32(h) * f32(-0.5)))), h, f, iv)
    relative = (steps(pan_angle, step, pd), steps(tilt_angle, step, td), speed)
    # Drive, the setting in processing pixels.
    ox = f32(gui_to_x(offx, w) - f32(f32(w) * f32(0.5)))
    zx, zy = int(size_x(zonex, w)), int(size_y(zoney, h))
    dx = f32(f32(x - w // 2) - ox)
    dy = f32(h // 2 - y)
    if abs(dx) < zx and abs(dy) < zy:
        return relative + (0, 0)
    pan_error = f32(0)
    if not abs(dx) < zx:
        pan_error = f32(dx - zx) if dx > 0 else f32(dx + zx)
    kp_pan = f32(f32(pankp) * f32(0.01))
    kp_tilt = f32(f32(tiltkp) * f32(0.0025))
    pan_speed = f32(f32(kp_pan * point_angle(pan_error, w, f, ih)) + f32(0))
    tilt_speed = f32(f32(kp_tilt * point_angle(dy, h, f, iv)) + f32(0))

    def clamp(s, lo, hi):
        if s == 0:
            return f32(0)
        m = abs(s)
        if m < f32(lo):
            m = f32(lo)
        if m > f32(hi):
            m = f32(hi)
        return -m if s < 0 else m

    pan_speed = clamp(pan_speed, minpan, maxpan)
    tilt_speed = clamp(tilt_speed, mintilt, maxtilt)
    return relative + (signed_command(pan_speed, pan, 0.25), signed_command(tilt_speed, tilt, 0.0625))
