"""A build with nothing changed runs nothing, also right after a reconfigure. Read from the generated
build.ninja: no glob is re-checked at every build (file(GLOB ... CONFIGURE_DEPENDS) adds that step;
orvanta_glob() is used instead), and the default target reaches no custom target with a command of its
own (such a step has no output file, so it runs at every build: a generated file is an
add_custom_command output with its true inputs), and a reconfigure reads no file of the build folder
that the configure step itself writes (such a file is new after every reconfigure, and every step that
depends on the configure's inputs, such as AUTOMOC, then runs again)."""

import os
import re
import unittest

BUILD = os.environ["ORVANTA_BUILD"]


def tokens(text):
    """The paths of one side of a build line, with ninja's escapes ("$ ", "$:", "$$") undone."""
    out, cur, i = [], "", 0
    while i < len(text):
        c = text[i]
        if c == "$" and i + 1 < len(text):
            cur += text[i + 1]
            i += 2
            continue
        if c == " ":
            if cur:
                out.append(cur)
            cur = ""
        else:
            cur += c
        i += 1
    if cur:
        out.append(cur)
    return out


def edges(path):
    """(outputs, rule, inputs) of every build statement; inputs take in implicit and order-only ones."""
    workdir = os.path.realpath(os.path.dirname(path)) + "/"
    with open(path) as f:
        text = f.read().replace("$\n", "").replace("${cmake_ninja_workdir}", workdir)
    out = []
    for line in text.splitlines():
        if not line.startswith("build "):
            continue
        # The first ":" that is not escaped ends the outputs.
        m = re.match(r"build ((?:[^:$]|\$.)*):\s*(\S+)\s*(.*)$", line)
        if not m:
            continue
        outs = [o for o in tokens(m.group(1)) if o != "|"]
        ins = [i for i in tokens(m.group(3)) if i not in ("|", "||")]
        out.append((outs, m.group(2), ins))
    return out


class NothingRunsAtEveryBuild(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.edges = edges(os.path.join(BUILD, "build.ninja"))
        cls.producer = {}
        for e in cls.edges:
            for o in e[0]:
                cls.producer[o] = e

    def reached_from(self, target):
        seen, todo, reached = set(), [target], []
        while todo:
            node = todo.pop()
            if node in seen:
                continue
            seen.add(node)
            e = self.producer.get(node)
            if e is None:
                continue
            reached.append(e)
            todo.extend(e[2])
        return reached

    def test_no_glob_is_checked_at_every_build(self):
        self.assertTrue(self.edges)
        checks = [e[0][0] for e in self.edges if e[1] == "VERIFY_GLOBS" or any("VerifyGlobs" in o for o in e[0])]
        self.assertEqual(checks, [], "file(GLOB ... CONFIGURE_DEPENDS) in a CMakeLists.txt: use orvanta_glob()")

    def test_the_default_target_reaches_no_custom_target_with_a_command(self):
        symbolic = re.compile(r"(^|/)CMakeFiles/[^/.]+$")
        always = sorted({o for outs, rule, _ in self.reached_from("all") if rule == "CUSTOM_COMMAND"
                         for o in outs if symbolic.search(o)})
        self.assertEqual(always, [], "add_custom_target(... COMMAND ...) runs at every build: make its file an "
                                     "add_custom_command output with its inputs")

    def test_a_reconfigure_reads_no_file_it_wrote_itself(self):
        rerun = [e for e in self.edges if e[1] == "RERUN_CMAKE"]
        self.assertTrue(rerun)
        build = os.path.realpath(BUILD)
        own = []
        for _, _, ins in rerun:
            for i in ins:
                path = os.path.realpath(i if os.path.isabs(i) else os.path.join(build, i))
                rel = os.path.relpath(path, build)
                if rel.startswith("..") or rel == "CMakeCache.txt" or rel.startswith("CMakeFiles" + os.sep):
                    continue
                own.append(rel)
        self.assertEqual(own, [], "file(WRITE x.in) + configure_file(x.in x): write x with file(CONFIGURE OUTPUT x "
                                  "CONTENT ...), which leaves an unchanged file alone")


if __name__ == "__main__":
    unittest.main()
