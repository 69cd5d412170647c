"""Every file of the checkout that a comment or a README names is there: in the READMEs and docs, and in the
comments and docstrings of the sources, build files, scripts and tables, a name of the form folder/.../name
whose first folder is one of the checkout's (at its top, beside the naming file or in a folder above it) is a
file or folder from one of those places, a program built there (by its target or its source), a file below
the naming file's folder that ends so (a folder README's table names a part's files from that part's
folder), or a header included by that name. Names with a placeholder ("<...>", "*", "$", "%", "{") are forms
and left alone, as are absolute paths and those of a run's or a build's root (var/, build/...), whose first
folder is none of the checkout's."""

import os
import re
import subprocess
import unittest

SOURCE = os.environ.get("ORVANTA_SOURCE", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The comment lines of each kind of file (a README's or a doc's every line).
COMMENT = {
    ".c": r"//|/\*|^\s*\*", ".h": r"//|/\*|^\s*\*", ".cpp": r"//|/\*|^\s*\*", ".hpp": r"//|/\*|^\s*\*",
    ".glsl": r"//|/\*|^\s*\*", ".frag": r"//|/\*|^\s*\*", ".vert": r"//|/\*|^\s*\*",
    ".sh": r"#", ".cmake": r"#", ".txt": r"#", ".table": r"^\s*;",
    ".yml": r"#", ".yaml": r"#", ".conf": r"#",
}
# A name of a path: folders and a last part, each of the characters a name of the checkout uses.
PATH = re.compile(r"(?<![\w./$%{}<>*~-])((?:[\w.+-]+/)+[\w.+-]*)(?![\w<>*${%])")


def tracked():
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True, check=True, timeout=60).stdout.split("\n")
    return sorted(p for p in listed if p and os.path.isfile(os.path.join(SOURCE, p)))


def commented_text(rel, text):
    """The parts of a file's text in which it names things for a reader: a README's or doc's whole text,
    else its comment lines (the whole file of a kind of file this check does not know: none)."""
    if rel.endswith(".md"):
        return text
    name = os.path.basename(rel)
    kind = ".cmake" if name == "CMakeLists.txt" else os.path.splitext(name)[1]
    if kind == ".py":
        # A Python file's comments and its docstrings (the lines between triple quotes).
        out, inside = [], False
        for line in text.splitlines():
            quotes = line.count('"""')
            if inside or quotes or line.lstrip().startswith("#"):
                out.append(line if inside or quotes else line[line.index("#"):])
            if quotes % 2:
                inside = not inside
        return "\n".join(out)
    rx = COMMENT.get(kind)
    if not rx:
        return ""
    mark = re.compile(rx)
    out = []
    for line in text.splitlines():
        m = mark.search(line)
        if m:
            out.append(line[m.start():])
    return "\n".join(out)


def programs(files):
    """Every program and library the build files make, as its folder and target name."""
    out = set()
    for rel in files:
        if os.path.basename(rel) != "CMakeLists.txt":
            continue
        with open(os.path.join(SOURCE, rel), errors="replace") as f:
            for m in re.finditer(r"\b(?:add_executable|add_library|orvanta_tests)\(\s*([\w.+-]+)", f.read()):
                out.add(os.path.join(os.path.dirname(rel), m.group(1)))
    return out


def resolves(name, folder, places, entries, stems):
    """Whether name is a file, folder or program of the checkout: from one of places (a program by the
    folder that builds it or by its source without the source's ending), or below the naming file's folder (a folder README's table names a part's
    files from that part's folder), or as a header included by that name (its library's include/ folder)."""
    if any(os.path.normpath(os.path.join(b, name)) in entries or
           os.path.normpath(os.path.join(b, name)) in stems for b in places):
        return True
    below = folder + "/" if folder else ""
    return any((e.startswith(below) and e.endswith("/" + name)) or e.endswith("/include/" + name) for e in entries)


class NamedPaths(unittest.TestCase):
    maxDiff = None

    def test_every_named_path_exists(self):
        files = tracked()
        entries = set(files)
        for f in files:
            parts = f.split("/")
            entries.update("/".join(parts[:i]) for i in range(1, len(parts)))
        entries |= programs(files)
        stems = {os.path.splitext(f)[0] for f in files}
        missing = []
        named = 0
        for rel in files:
            try:
                with open(os.path.join(SOURCE, rel), encoding="utf-8") as f:
                    text = commented_text(rel, f.read())
            except (UnicodeDecodeError, OSError):
                continue
            folder = os.path.dirname(rel)
            bases = [folder]
            while folder:
                folder = os.path.dirname(folder)
                bases.append(folder)
            for m in PATH.finditer(text):
                name = m.group(1).rstrip(".").lstrip("./")
                if not name or "//" in name or name.startswith("../"):
                    continue
                first = name.split("/")[0]
                # Only names whose first folder is one of the checkout's, seen from a place they could
                # be named from.
                places = [b for b in bases if os.path.join(b, first) in entries or (not b and first in entries)]
                if not places:
                    continue
                if re.fullmatch(r"[\d.]+", name.rsplit("/", 1)[-1]):
                    continue  # a figure after a slash ("audio/1280 x 768"), no file
                named += 1
                if not resolves(name.rstrip("/"), os.path.dirname(rel), places, entries, stems):
                    missing.append("%s names %s" % (rel, name))
        self.assertTrue(named, "no file names a path of the checkout")
        self.assertEqual(sorted(set(missing)), [])


if __name__ == "__main__":
    unittest.main()
