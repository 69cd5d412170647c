"""No comment in the product's sources says that a behaviour of the product is missing: a comment such as
"the bridge is not built yet" or "not linked into the panel yet" marks a behaviour the running program
does not do, and the behaviour is to be built, not described. Tests, benchmarks and the test doubles are
not the product and are left out."""

import os
import re
import subprocess
import unittest

SOURCE = os.environ.get("ORVANTA_SOURCE", os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

C_LIKE = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".glsl", ".vert", ".frag", ".qml", ".js")
HASH = (".py", ".sh", ".cmake", ".table", ".txt", ".conf", ".in")
NOT_PRODUCT = ("tests", "bench", "doubles")

# "not built yet", "not offered by the input controller yet", "not linked into the sub panel yet",
# "not yet implemented": a missing behaviour, however the words between run.
MISSING = re.compile(
    r"\bnot\s+(?:yet\s+(?:been\s+)?(?:built|offered|linked|implemented|wired)\b"
    r"|(?:been\s+)?(?:built|offered|linked|implemented|wired)\b(?:(?![.;!?]\s).){0,60}?\byet\b)",
    re.I | re.S)


def product_sources():
    listed = subprocess.run(["git", "-C", SOURCE, "ls-files", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True, check=True, timeout=60).stdout.split("\n")
    for path in listed:
        parts = path.split("/")
        if not path or any(p in NOT_PRODUCT for p in parts[:-1]):
            continue
        name = parts[-1]
        if name.endswith(C_LIKE) or name.endswith(HASH) or name == "CMakeLists.txt":
            yield path


def c_comments(text):
    """(line, text) of every comment of a C-like source, strings and character literals skipped; a run of
    line comments on following lines is one comment."""
    out = []
    i, line, n = 0, 1, len(text)
    last_line_comment = None
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            body = text[i + 2:end]
            if last_line_comment is not None and out and out[-1][2] == line - 1:
                start, prev, _ = out[-1]
                out[-1] = (start, prev + " " + body, line)
            else:
                out.append((line, body, line))
            last_line_comment = line
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end
            body = text[i + 2:end]
            out.append((line, body, line + body.count("\n")))
            line += body.count("\n")
            last_line_comment = None
            i = end + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end
            line += text.count("\n", i, end)
            i = end + 1
        else:
            i += 1
    return [(start, body) for start, body, _ in out]


def hash_comments(text):
    """(line, text) of the "#" comments of a script or table, a run of comment lines as one comment."""
    out = []
    prev = None
    for number, row in enumerate(text.split("\n"), 1):
        m = re.search(r"(?:^|\s)#(?![!{])(.*)$", row)
        if not m:
            prev = None
            continue
        if prev is not None and prev == number - 1:
            out[-1] = (out[-1][0], out[-1][1] + " " + m.group(1))
        else:
            out.append((number, m.group(1)))
        prev = number
    return out


def missing_behaviours(path, text):
    comments = hash_comments(text) if path.endswith(HASH) else c_comments(text)
    found = []
    for line, body in comments:
        body = re.sub(r"\s*\n\s*(?:\*\s*)?", " ", body)
        for m in MISSING.finditer(body):
            found.append((line, m.group(0)))
    return found


class NoneSaysABehaviourIsMissing(unittest.TestCase):
    def test_the_reader_finds_the_class(self):
        for text, hits in [
            ("// The auto-tracking and camera bridges are not built yet: what\n// initialize() calls.\n", 1),
            ("x(); // the player library's version is not linked into the sub panel yet\n", 1),
            ("/* Resuming the stopped addition is not offered by the\n * input controller yet. */\n", 1),
            ("// Not yet implemented.\n", 1),
            ('log("fw_split: Not implemented yet!"); // the line the plug-in writes\n', 0),
            ("// The rows still to be made are made when the list scrolls to them.\n", 0),
            ("// Not built here: the card builds it. Yet the panel shows it.\n", 0),
        ]:
            with self.subTest(text=text):
                self.assertEqual(len(missing_behaviours("a.cpp", text)), hits)
        self.assertEqual(len(missing_behaviours("a.sh", "# the step is not wired in yet\necho '#x'\n")), 1)

    def test_no_product_comment_says_a_behaviour_is_missing(self):
        found = []
        for path in product_sources():
            try:
                with open(os.path.join(SOURCE, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except (IsADirectoryError, FileNotFoundError):
                continue
            found += ["%s:%d: %s" % (path, line, words) for line, words in missing_behaviours(path, text)]
        self.assertEqual(found, [], "comments that say a behaviour of the product is missing (build it):\n" +
                         "\n".join(found))


if __name__ == "__main__":
    unittest.main()
