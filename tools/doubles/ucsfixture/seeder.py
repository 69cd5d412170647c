"""The project seeder of the GUI tests: fills a fixture root (ucsfixture.make_root) before the
back-end's first start, in the older layout the factory data uses, so that the back-end's data
library reads and migrates it as it does every factory file.

    seed(root, transitions=6, effects=True, logos=2, titles=2, stills=2)

- transitions 1..n, named "Trans <id>";
- effects 1 (one picture-in-picture window) and 2 (two windows), named "Effect 1" and "Effect 2";
- per layer, logos 1..n ("Logo<layer> <id>", each a logo of the logo library: a folder with its record
  and pictures, which the list names) and titles 101.. ("Title<layer> <id>", pictures of the title-image
  library, kept as the stills are);
- still inputs 101.. ("Still <n>", pictures in the title-image library) after the six video inputs.
Pictures are ffmpeg testsrc frames (320x180 PNG) made into the factory set's libraries."""

import glob
import os
import shutil
import subprocess
import tempfile
from xml.sax.saxutils import quoteattr

HEADER = '<?xml version="1.0" encoding="utf-8"?>\n'


def _factory_sets(root):
    sets = glob.glob(os.path.join(root, "usr/share/orvanta/root", "DefaultData_*"))
    if not sets:
        raise AssertionError("no factory data under %s" % root)
    return sets


def _write(path, text):
    # The factory copies in the root are the fixture's own (copied, not linked), so they may change.
    if os.path.islink(path):
        os.unlink(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def _element(tag, **attributes):
    return "  <%s %s/>" % (tag, " ".join("%s=%s" % (k, quoteattr(str(v))) for k, v in attributes.items()))


def _document(rows):
    return HEADER + "<root>\n%s\n</root>\n" % "\n".join(rows)


# The testsrc frames made so far, as PNG bytes by frame number. One ffmpeg run makes a run of frames: a
# run per picture, each counting up to its own frame, made a seeding of a hundred pictures take minutes on
# a loaded machine (longer than the tests wait for their back-end).
_frames = []


def _testsrc_frames(count):
    """The first count testsrc frames (320x180 PNG), made at once where they are not made yet."""
    if count > len(_frames):
        count = max(count, 2 * len(_frames), 32)
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x180:rate=25",
                            "-frames:v", str(count), "-start_number", "0", os.path.join(folder, "%d.png")],
                           check=True, stdin=subprocess.DEVNULL)
            made = []
            for n in range(count):
                with open(os.path.join(folder, "%d.png" % n), "rb") as f:
                    made.append(f.read())
        _frames[:] = made
    return _frames


def _picture(path, frame):
    """One testsrc frame (a different one per picture) as a PNG."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(_testsrc_frames(frame + 1)[frame])


def _title_image(library, title, name, frame):
    """A picture in the title-image library as the back-end keeps one: a folder holding the picture, its
    prepared pictures and its record (DataTitle.xml, paths relative to the library)."""
    folder = os.path.join(library, title)
    _picture(os.path.join(folder, title + ".png"), frame)
    for prepared in ("Thumbnail.png", "GPURender.png", "ThumbnailA.png"):
        shutil.copyfile(os.path.join(folder, title + ".png"), os.path.join(folder, prepared))
    with open(os.path.join(folder, "DataTitle.xml"), "w", encoding="utf-8") as f:
        f.write(HEADER + '<root>\n  <property name=%s clip="0" gain="0" density="100"/>\n'
                '  <images imagePath="%s/%s.png" thumbnailPath="%s/Thumbnail.png" middleImagePath="%s/GPURender.png"'
                ' thumbnailAlphaPath="%s/ThumbnailA.png"/>\n'
                '</root>\n' % (quoteattr(name), title, title, title, title, title))


def _library_logo(library, logo, name, frame):
    """A logo of the logo library as the back-end keeps one: a folder holding the picture, its prepared
    pictures and its record (DataLogo.xml, paths relative to the library). A project logo whose folder
    the library lacks is a missing logo to the back-end (shown off at a scene recall)."""
    folder = os.path.join(library, logo)
    _picture(os.path.join(folder, logo + ".png"), frame)
    for prepared in ("Thumbnail.png", "GPURender.png"):
        shutil.copyfile(os.path.join(folder, logo + ".png"), os.path.join(folder, prepared))
    with open(os.path.join(folder, "DataLogo.xml"), "w", encoding="utf-8") as f:
        f.write(HEADER + '<root>\n  <property name=%s posX="0" posY="0" width="320" height="180"/>\n'
                '  <images imagePath="%s/%s.png" thumbnailPath="%s/Thumbnail.png" middleImagePath="%s/GPURender.png"/>\n'
                '</root>\n' % (quoteattr(name), logo, logo, logo, logo))


def transitions_xml(count):
    return _document([_element("trans", ID=i, path="ProjectResource/trans%02d.png" % i, name="Trans %d" % i,
                               detail="seeded transition %d" % i) for i in range(1, count + 1)])


def effects_xml():
    rows = []
    for eid, kind in ((1, "single"), (2, "double")):
        rows += ["  <effect>",
                 "  " + _element("effectAttribute", ID=eid, name="Effect %d" % eid, BGPath="", detail="",
                                 thumbnailPath="", size="LARGE"),
                 "  " + _element("style", effectType=kind, enableResize="true", hasEdge="false"),
                 "  " + _element("PIP1", defaultPosX="0.25", defaultPosY="0.25", Path=""),
                 "  " + _element("PIP2", defaultPosX="0.75", defaultPosY="0.75", Path=""),
                 "  </effect>"]
    return _document(rows)


def logos_xml(layer, count):
    rows = [_element("Logo", ID=i, name="Logo%d %d" % (layer, i), path="seed_logo%d_%d" % (layer, i),
                     posX=10 * i, posY=5 * i) for i in range(1, count + 1)]
    rows.append(_element("sort", sort="".join("%d," % i for i in range(1, count + 1)) + "#"))
    return _document(rows)


def titles_xml(layer, count):
    ids = [100 + i for i in range(1, count + 1)]
    rows = [_element("Title", ID=t, Name="Title%d %d" % (layer, t), Path="seed_title%d_%d" % (layer, t),
                     Type="image", Portnum=-1) for t in ids]
    rows.append(_element("TitleOrder", Order="".join("%d," % t for t in ids) + "#"))
    return _document(rows)


def inputs_xml(existing, stills):
    """The factory's input list with the stills added after its inputs, in its order."""
    rows = [l for l in existing.splitlines() if l.strip().startswith("<input ")]
    order = [l for l in existing.splitlines() if "inputOrder" in l]
    ids = [int(l.split('ID="')[1].split('"')[0]) for l in rows]
    for n in range(1, stills + 1):
        rows.append(_element("input", ID=100 + n, name="Still %d" % n, type="TitleImage",
                             path="seed_still_%d" % n))
        ids.append(100 + n)
    if order or stills:
        rows.append(_element("inputOrder", order="".join("%d," % i for i in ids) + "#"))
    return _document(rows)


def seed(root, transitions=0, effects=False, logos=0, titles=0, stills=0):
    _testsrc_frames(2 * (logos + titles) + stills)
    for factory_set in _factory_sets(root):
        folder = os.path.join(factory_set, "resources/Projects/CurrentProject/ProjectResource")
        data = os.path.join(factory_set, "data")
        if transitions:
            _write(os.path.join(folder, "Trans.xml"), transitions_xml(transitions))
        if effects:
            _write(os.path.join(folder, "EffectList.xml"), effects_xml())
        frame = 0
        for layer in (1, 2):
            if logos:
                _write(os.path.join(folder, "Logo%dList.xml" % layer), logos_xml(layer, logos))
                for i in range(1, logos + 1):
                    _library_logo(os.path.join(data, "Logos"), "seed_logo%d_%d" % (layer, i),
                                  "Logo%d %d" % (layer, i), frame)
                    frame += 1
            if titles:
                _write(os.path.join(folder, "Title%dList.xml" % layer), titles_xml(layer, titles))
                for t in range(101, 101 + titles):
                    _title_image(os.path.join(data, "TitleImages"), "seed_title%d_%d" % (layer, t),
                                 "Title%d %d" % (layer, t), frame)
                    frame += 1
        if stills:
            path = os.path.join(folder, "InputList.xml")
            with open(path, encoding="utf-8") as f:
                existing = f.read()
            _write(path, inputs_xml(existing, stills))
            for n in range(1, stills + 1):
                _title_image(os.path.join(data, "TitleImages"), "seed_still_%d" % n, "Still %d" % n, frame)
                frame += 1
