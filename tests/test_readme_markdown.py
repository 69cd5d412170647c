"""The READMEs and docs read as CommonMark (markdown-it, Debian's python3-markdown-it): every fenced code
block ends at its own closing fence (a closing fence may be followed by spaces only, so one with text after
it leaves its block open and the rest of the file shows as code), and no line inside a block begins as a
closing fence of it would. They say what is, not how it came to be: no words of a history ("so far", "did
once", ...)."""

import os
import re
import subprocess
import unittest

from markdown_it import MarkdownIt

SOURCE = os.environ["ORVANTA_SOURCE"]
# Words that tell how a thing came to be, or that it will change, rather than what it is.
HISTORY = re.compile(r"\b(so far|did once|no longer|any ?more|formerly|until now|for now|used to be|was once|once found)\b",
                     re.I)


def readmes(source):
    """The READMEs and docs in the order a newcomer meets them: the top README, docs/, then the folder
    READMEs by path."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "--cached", "--others", "--exclude-standard"],
                            capture_output=True, text=True, check=True, timeout=60).stdout.split("\n")
    docs = sorted(p for p in listed if p.startswith("docs/") and p.endswith(".md"))
    folders = sorted(p for p in listed if p.endswith("/README.md") and "/" in p)
    return ["README.md"] + docs + folders


def code_blocks(text):
    """The fenced code blocks of the text as a CommonMark parser reads them: (info string, content,
    first line, line after the last, fence)."""
    return [(t.info.strip(), t.content, t.map[0], t.map[1], t.markup)
            for t in MarkdownIt("commonmark").parse(text) if t.type == "fence"]


def block_faults(text):
    """Where a fenced block does not end at a closing fence of its own, or holds a line that begins as
    one: each as "line N: ..."."""
    lines = text.splitlines()
    faults = []
    for info, content, first, end, fence in code_blocks(text):
        # The raw line: inside a list item or a quote it is indented, or quoted, as its block is.
        closing = re.compile(r"^[ \t>]*%s%s*[ \t]*$" % (re.escape(fence), re.escape(fence[0])))
        if end - 1 <= first or not closing.match(lines[end - 1]):
            faults.append("line %d: the block opened here runs to the end of the file" % (first + 1))
        opening_like = re.compile(r"^ {0,3}%s" % re.escape(fence))
        for n, line in enumerate(content.splitlines(), start=first + 2):
            if opening_like.match(line):
                faults.append("line %d: %r closes no block (a closing fence takes spaces only after it)"
                              % (n, line.strip()))
    return faults


class RendersAsWritten(unittest.TestCase):
    def test_every_code_block_ends_at_its_closing_fence(self):
        faults = []
        for readme in readmes(SOURCE):
            with open(os.path.join(SOURCE, readme), encoding="utf-8") as f:
                faults += ["%s %s" % (readme, fault) for fault in block_faults(f.read())]
        self.assertEqual(faults, [])

    def test_no_words_of_a_history(self):
        found = []
        for readme in readmes(SOURCE):
            with open(os.path.join(SOURCE, readme), encoding="utf-8") as f:
                for n, line in enumerate(f, start=1):
                    m = HISTORY.search(line)
                    if m:
                        found.append("%s:%d: %r" % (readme, n, m.group(0)))
        self.assertEqual(found, [])


if __name__ == "__main__":
    unittest.main()
