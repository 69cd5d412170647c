#!/usr/bin/env python3
"""Reads the GPU scene records written by scene_desc_test.cpp with struct, at the offsets of the
renderer's layout, and checks each fixture scene's expected values. Exit status 1 lists the
differences."""
import math
import os
import struct
import sys

DME = [("enabled", "?", 0), ("srcType", "i", 4), ("srcId", "i", 8), ("locX", "f", 12), ("locY", "f", 16),
       ("size", "f", 20), ("rotOn", "?", 24), ("rotAxis", "i", 28), ("rotX", "f", 32), ("rotY", "f", 36),
       ("perspective", "f", 40), ("edgeOn", "?", 44), ("edgeHue", "f", 48), ("edgeSat", "f", 52),
       ("edgeLum", "f", 56), ("edgeWidth", "f", 60), ("softOn", "?", 64), ("softness", "f", 68),
       ("cropOn", "?", 72), ("top", "f", 76), ("bottom", "f", 80), ("left", "f", 84), ("right", "f", 88),
       ("keyType", "i", 92), ("lumClip", "f", 96), ("lumGain", "f", 100), ("lumDensity", "f", 104),
       ("mode", "i", 108), ("keyInvOn", "?", 112), ("colCancelOn", "?", 113), ("ybOn", "?", 114),
       ("hue", "f", 116), ("clip", "f", 120), ("gain", "f", 124), ("density", "f", 128), ("crop", "f", 132),
       ("angle", "f", 136), ("ccClip", "f", 140), ("ccGain", "f", 144), ("ccLum", "f", 148), ("ccSat", "f", 152),
       ("ccHue", "f", 156), ("ybLum", "f", 160), ("ybClip", "f", 164), ("ybGain", "f", 168)]
SIMPLE = [("enabled", "?", 0), ("srcType", "i", 4), ("srcId", "i", 8), ("keyType", "i", 12), ("clip", "f", 16),
          ("gain", "f", 20), ("density", "f", 24)]
LOGO = [("enabled", "?", 0), ("srcId", "i", 4), ("locX", "f", 8), ("locY", "f", 12)]

VIDEO_INPUT, VIDEO_STILL, VIDEO_SG, VIDEO_MOVIE = 0, 1, 2, 3
LAYER_FGA, LAYER_FGB, LAYER_TITLE1, LAYER_TITLE2, LAYER_LOGO1, LAYER_LOGO2 = 2, 3, 4, 5, 6, 7
USUAL_LAYERS = [LAYER_FGB, LAYER_FGA, LAYER_TITLE2, LAYER_TITLE1, LAYER_LOGO2, LAYER_LOGO1, 0, 0]


def fields(buf, base, table):
    return {name: struct.unpack_from("<" + kind, buf, base + off)[0] for name, kind, off in table}


def decode(buf):
    return {
        "size": len(buf),
        "bg": struct.unpack_from("<ii", buf, 0),
        "dme": [fields(buf, 8 + 172 * i, DME) for i in range(4)],
        "simple": [fields(buf, 696 + 28 * i, SIMPLE) for i in range(2)],
        "logo": [fields(buf, 752 + 16 * i, LOGO) for i in range(2)],
        "aux": struct.unpack_from("<iii", buf, 784),
        "layers": list(struct.unpack_from("<8i", buf, 796)),
    }


problems = []


def expect(scene, what, got, want):
    same = (abs(got - want) <= 1e-4 * max(1.0, abs(want))) if isinstance(want, float) else got == want
    if isinstance(got, float) and math.isnan(got):
        same = False
    if not same:
        problems.append(f"{scene}: {what} is {got!r}, expected {want!r}")


def expect_fields(scene, label, got, want):
    for key, value in want.items():
        expect(scene, f"{label}.{key}", got[key], value)


# The renderer's default DME key (every build starts from it) and the stored record's start.
BUILT_DME = {"enabled": False, "srcType": VIDEO_INPUT, "srcId": 0, "locX": 0.0, "locY": 0.0, "size": 1.0,
             "rotOn": False, "rotAxis": 0, "rotX": 0.0, "rotY": 0.0, "perspective": 1.0, "edgeOn": False,
             "edgeHue": 0.0, "edgeSat": 0.0, "edgeLum": 100.0, "edgeWidth": 0.5, "softOn": False, "softness": 0.0,
             "cropOn": False, "top": 100.0, "bottom": -100.0, "left": -100.0, "right": 100.0, "keyType": 0,
             "lumClip": 0.0, "lumGain": 0.0, "lumDensity": 100.0, "mode": 0, "keyInvOn": False,
             "colCancelOn": False, "ybOn": False, "hue": 0.0, "clip": 0.0, "gain": 0.0, "density": 100.0,
             "crop": 20.35, "angle": 97.55, "ccClip": 0.0, "ccGain": 0.0, "ccLum": 0.0, "ccSat": 0.0, "ccHue": 0.0,
             "ybLum": 0.0, "ybClip": 0.0, "ybGain": 0.0}
INITIAL_DME = dict(BUILT_DME, size=100.0, edgeLum=1.0, edgeWidth=0.0)
DEFAULT_SIMPLE = {"enabled": False, "srcType": VIDEO_STILL, "srcId": 0, "keyType": 1, "clip": 0.0, "gain": 0.0,
                  "density": 100.0}
DEFAULT_LOGO = {"enabled": False, "srcId": 0, "locX": 0.0, "locY": 0.0}


def check_plain(scene, d, bg, dme=BUILT_DME):
    expect(scene, "size", d["size"], 828)
    expect(scene, "bg", d["bg"], bg)
    for i in range(4):
        expect_fields(scene, f"dme{i}", d["dme"][i], dme)
    for i in range(2):
        expect_fields(scene, f"simple{i}", d["simple"][i], DEFAULT_SIMPLE)
        expect_fields(scene, f"logo{i}", d["logo"][i], DEFAULT_LOGO)
    expect(scene, "aux", d["aux"], (0, VIDEO_INPUT, 0))
    expect(scene, "layers", d["layers"], USUAL_LAYERS)


def main(folder):
    scenes = {name[:-4]: decode(open(os.path.join(folder, name), "rb").read())
              for name in os.listdir(folder) if name.endswith(".bin")}
    size, rot_v, angle, pos_x, pos_y = open(os.path.join(folder, "effectDefaults.txt")).read().split()
    size, angle, pos_x, pos_y, rot_v = float(size), float(angle), float(pos_x), float(pos_y), rot_v == "1"

    check_plain("initial", scenes["initial"], (VIDEO_INPUT, 0), INITIAL_DME)
    for name, bg in [("black", (VIDEO_SG, 0)), ("video", (VIDEO_INPUT, 2)), ("colourbar", (VIDEO_SG, 1)),
                     ("clip", (VIDEO_MOVIE, 0)), ("still", (VIDEO_STILL, 4)), ("stillFlipped", (VIDEO_STILL, 5)),
                     ("missingInput", (VIDEO_INPUT, 0))]:
        check_plain(name, scenes[name], bg)

    # Foreground 1: chroma key, border 100 (edge width 100/100 x 16 x 64/960), transform from the
    # effect type's defaults; foreground 2 on a still keeps the default source.
    fg1 = {"enabled": True, "srcType": VIDEO_INPUT, "srcId": 1, "keyType": 3, "mode": 1, "colCancelOn": True,
           "keyInvOn": False, "ybOn": False, "clip": 40.0, "gain": 50.0, "hue": 30.0, "density": 80.0,
           "ccClip": 11.0, "ccHue": 30.0, "ybGain": 12.0, "lumDensity": 70.0, "crop": 20.35, "angle": 97.55,
           "rotOn": True, "size": size / 100, "perspective": 1.0, "locX": pos_x, "locY": pos_y,
           "rotAxis": 1 if rot_v else 2, "rotX": angle / 360 if rot_v else 0.0, "rotY": 0.0 if rot_v else angle / 360,
           "edgeOn": True, "edgeHue": 120.0, "edgeSat": 0.4, "edgeLum": 0.5, "edgeWidth": 16 * 64 / 960,
           "softOn": False, "softness": 0.0, "cropOn": True, "top": 30.0, "bottom": -40.0, "left": -10.0,
           "right": 20.0}
    fg2 = {"enabled": True, "srcType": VIDEO_INPUT, "srcId": 0, "keyType": 0, "size": 0.5, "rotOn": True,
           "rotAxis": 1, "rotX": 0.25, "rotY": 0.0, "locX": 0.25, "locY": -0.5, "edgeOn": False, "edgeLum": 100.0,
           "edgeWidth": 0.0, "cropOn": True, "top": 100.0, "bottom": -100.0, "left": -100.0, "right": 100.0}
    for name in ("effect", "autoChroma", "reversed"):
        d = scenes[name]
        expect(name, "bg", d["bg"], (VIDEO_INPUT, 0))
        expect_fields(name, "dme0", d["dme"][0], fg1 if name != "autoChroma" else
                      dict(fg1, ccHue=10.0, ccLum=5.0, ybLum=6.0, ccClip=0.0, ybGain=0.0))
        expect_fields(name, "dme1", d["dme"][1], fg2)
        for i in (2, 3):
            expect_fields(name, f"dme{i}", d["dme"][i], BUILT_DME)
    expect("effect", "layers", scenes["effect"]["layers"], USUAL_LAYERS)
    expect("reversed", "layers", scenes["reversed"]["layers"],
           [LAYER_FGA, LAYER_FGB, LAYER_TITLE2, LAYER_TITLE1, LAYER_LOGO2, LAYER_LOGO1, 0, 0])

    keys = scenes["keys"]
    expect_fields("keys", "simple0", keys["simple"][0],
                  {"enabled": True, "srcType": VIDEO_STILL, "srcId": 0, "keyType": 0, "clip": 0.0, "gain": 0.0,
                   "density": 100.0})
    expect_fields("keys", "simple1", keys["simple"][1],
                  {"enabled": False, "srcType": VIDEO_INPUT, "srcId": 3, "keyType": 2, "clip": 10.0, "gain": 20.0,
                   "density": 30.0})
    expect_fields("keys", "logo0", keys["logo"][0], {"enabled": True, "srcId": 0, "locX": 0.125, "locY": 0.75})
    expect_fields("keys", "logo1", keys["logo"][1], {"enabled": False, "srcId": 3, "locX": 0.0, "locY": 0.0})
    expect("keys", "layers", keys["layers"], USUAL_LAYERS)

    tracked = scenes["autoTrack"]
    expect("autoTrack", "bg", tracked["bg"], (VIDEO_INPUT, 3))
    for label, key in [("dme0", tracked["dme"][0]), ("dme1", tracked["dme"][1]), ("simple0", tracked["simple"][0]),
                       ("simple1", tracked["simple"][1]), ("logo0", tracked["logo"][0]), ("logo1", tracked["logo"][1])]:
        expect("autoTrack", label + ".enabled", key["enabled"], False)
    expect("autoTrack", "dme0.srcId", tracked["dme"][0]["srcId"], 1)

    for name, chosen in (("disableOthers1", 0), ("disableOthers2", 1)):
        d = scenes[name]
        expect(name, "bg", d["bg"], (VIDEO_INPUT, 0))
        expect_fields(name, f"dme{chosen}", d["dme"][chosen],
                      {"enabled": True, "size": 1.0, "locX": 0.0, "locY": 0.0, "rotOn": False, "keyType": 3})
        expect(name, f"dme{1 - chosen}.enabled", d["dme"][1 - chosen]["enabled"], False)
        for label in ("simple", "logo"):
            for i in range(2):
                expect(name, f"{label}{i}.enabled", d[label][i]["enabled"], False)

    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
