#!/usr/bin/env python3
"""Writes the open-source notices of the installed system (OSS.html): one entry per Debian package that
the product carries into the box, with the package's name, its version and its licence as the package's
own /usr/share/doc/<package>/copyright states it.

    make_oss.py --out OSS.html [--own DIR]... [--elf FILE]... [--module FILE]... [--gst-element NAME]...
                [--data FILE]... [--scratch DIR] [@ARGUMENT-FILE]

--elf: a program or library that is installed; the libraries it needs (readelf -d, followed through
every library found) count. --module: a plug-in a program loads at run time (Qt and GStreamer plug-ins,
the GL driver), counted with the libraries it needs. --gst-element: a GStreamer element of the system
that a pipeline uses, counted as the plug-in that holds it (gst-inspect-1.0, with a registry of its own
in --scratch, so nothing is written into the caller's home). --data: a file of a package that the build turns
into installed data (the fonts, the icon theme the skins are drawn from, the input method's sources).
--own: a folder whose libraries are the project's own (the build), which name no package.

A library that no package owns ends the run with an error: the product would carry a part whose
licence nobody can state."""

import argparse
import html
import os
import re
import subprocess
import sys

# A DEP-5 licence name, or a phrase of a free-form copyright file, and how the notice names it.
PHRASES = [
    (r"GNU LESSER GENERAL PUBLIC LICENSE|GNU Lesser General Public License|/usr/share/common-licenses/LGPL", "LGPL"),
    (r"GNU LIBRARY GENERAL PUBLIC LICENSE|GNU Library General Public License", "LGPL"),
    (r"GNU GENERAL PUBLIC LICENSE|GNU General Public License|/usr/share/common-licenses/GPL", "GPL"),
    (r"Mozilla Public License", "MPL"),
    (r"Apache License|/usr/share/common-licenses/Apache", "Apache"),
    (r"/usr/share/common-licenses/BSD|Redistribution and use in source and binary forms", "BSD"),
    (r"Permission is hereby granted, free of charge, to any person obtaining", "MIT"),
    (r"Permission to use, copy, modify, (?:and/or )?distribute", "ISC/MIT-style"),
    (r"This software is provided 'as-is'", "zlib"),
    (r"SIL OPEN FONT LICENSE|SIL Open Font License", "OFL"),
    (r"Bitstream Vera Fonts Copyright", "Bitstream Vera"),
    (r"Public Domain|public domain", "public domain"),
]


def run(argv, check=True):
    r = subprocess.run(argv, capture_output=True, text=True)
    if check and r.returncode != 0:
        raise SystemExit("make_oss: %s failed: %s" % (" ".join(argv[:2]), r.stderr.strip()))
    return r.stdout


def library_cache():
    """soname -> path of the 64-bit libraries the dynamic loader knows."""
    cache = {}
    for line in run(["/sbin/ldconfig", "-p"]).splitlines():
        m = re.match(r"\s*(\S+) \((?:[^)]*x86-64[^)]*)\) => (\S+)", line)
        if m and m.group(1) not in cache:
            cache[m.group(1)] = m.group(2)
    return cache


def dynamic(path):
    """The needed sonames and the run path folders of an ELF file."""
    out = run(["readelf", "-d", "-W", path])
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", out)
    paths = []
    for found in re.findall(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]", out):
        for p in found.split(":"):
            paths.append(p.replace("$ORIGIN", os.path.dirname(os.path.realpath(path))))
    return needed, paths


# The loader's default folders, searched after the cache (a library may be needed under a file name
# that is not its soname).
DEFAULT_FOLDERS = ["/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib", "/usr/lib"]


def resolve(soname, runpaths, cache):
    for d in runpaths:
        p = os.path.join(d, soname)
        if os.path.exists(p):
            return p
    if soname in cache:
        return cache[soname]
    for d in DEFAULT_FOLDERS:
        p = os.path.join(d, soname)
        if os.path.exists(p):
            return p
    return None


def within(path, folders):
    real = os.path.realpath(path)
    return any(real == f or real.startswith(f + os.sep) for f in folders)


def system_files(elves, modules, own, cache):
    """Every file outside the project's own folders that the ELF files and modules need, themselves
    included for the modules."""
    seen, found = set(), set()
    todo = [(p, True) for p in elves] + [(p, False) for p in modules]
    while todo:
        path, ours = todo.pop()
        real = os.path.realpath(path)
        if real in seen:
            continue
        seen.add(real)
        if not ours and not within(real, own):
            found.add(path)
        needed, runpaths = dynamic(path)
        for soname in needed:
            lib = resolve(soname, runpaths, cache)
            if lib is None:
                raise SystemExit("make_oss: %s needs %s, which the dynamic loader does not know" % (path, soname))
            todo.append((lib, within(lib, own)))
    return found


def variants(path):
    """The names under which dpkg may list a file on a system whose /lib is /usr/lib."""
    names = [path, os.path.realpath(path)]
    for p in list(names):
        if p.startswith("/usr/lib/") or p.startswith("/usr/bin/") or p.startswith("/usr/sbin/"):
            names.append(p[4:])
        elif p.startswith("/lib/") or p.startswith("/bin/") or p.startswith("/sbin/"):
            names.append("/usr" + p)
    return list(dict.fromkeys(names))


def owners(paths):
    """path -> the packages that own it (dpkg -S): the owner of the file itself and, where the path is a
    link another package installs, that package too (both are carried); empty when none does."""
    asked = {}
    for p in paths:
        for v in variants(p):
            asked.setdefault(v, set()).add(p)
    out = run(["dpkg-query", "-S"] + sorted(asked), check=False)
    owner = {}
    for line in out.splitlines():
        m = re.match(r"^([^:,][^:]*?(?::[a-z0-9]+)?(?:, [^:]+)*): (/.*)$", line)
        if not m:
            continue
        package = m.group(1).split(", ")[0]
        for p in asked.get(m.group(2), ()):
            owner.setdefault(p, set()).add(package)
    return {p: owner.get(p, set()) for p in paths}


def gst_plugins(elements, scratch):
    """The plug-in files of the system's GStreamer elements, the project's own plug-ins left out."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("GST_")}
    env["GST_REGISTRY"] = os.path.join(scratch, "gst-registry.bin")
    files = []
    for element in elements:
        r = subprocess.run(["gst-inspect-1.0", element], capture_output=True, text=True, env=env)
        m = re.search(r"^\s*Filename\s+(\S+)", r.stdout, re.M)
        if r.returncode != 0 or not m:
            raise SystemExit("make_oss: no GStreamer plug-in holds the element %s" % element)
        files.append(m.group(1))
    return files


def version(package):
    return run(["dpkg-query", "-W", "-f", "${Version}", package]).strip()


def copyright_file(package):
    name = package.split(":")[0]
    return os.path.join("/usr/share/doc", name, "copyright")


def licences(text):
    """The licences a copyright file states: the DEP-5 "License:" names in the order they first appear,
    else the licences its free text names."""
    names = []
    if re.match(r"\s*Format:\s*\S*copyright-format", text):
        in_files = False
        for line in text.splitlines():
            if re.match(r"Files:", line):
                in_files = True
            elif not line.strip():
                in_files = False
            m = re.match(r"License:\s*(\S.*)$", line)
            if m and in_files:
                name = m.group(1).strip()
                if name not in names:
                    names.append(name)
        if names:
            return names
    flat = re.sub(r"\s+", " ", text)
    for pattern, name in PHRASES:
        if re.search(pattern, flat) and name not in names:
            names.append(name)
    return names


def entry(package):
    path = copyright_file(package)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError as e:
        raise SystemExit("make_oss: %s has no copyright file: %s" % (package, e))
    names = licences(text)
    return {"package": package.split(":")[0], "version": version(package),
            "licence": ", ".join(names) if names else "as stated in " + path}


PAGE = """<html><head><meta charset="utf-8"><title>Open Source</title></head><body>
<h2>Open Source Software</h2>
<p>This product contains the open-source software listed below, as distributed by the Debian project.
Each part is used under its own licence; the full text of each licence and its copyright holders are
in the part's copyright file, /usr/share/doc/&lt;package&gt;/copyright, and its source is available
from the Debian archive under the name and version given.</p>
<table cellpadding="4" cellspacing="0" border="0">
<tr><th align="left">Package</th><th align="left">Version</th></tr>
<tr class="licence"><th align="left" colspan="2">Licence</th></tr>
%s
</table>
</body></html>
"""


# A word joiner after each of these: a line of a notice breaks between words only, never after the
# hyphen or slash inside one ("BSD-3-" above "clause").
JOINED = ("-", "/")


def cell(text):
    """A cell's text, each word of it kept on one line."""
    text = html.escape(text)
    for mark in JOINED:
        text = text.replace(mark, mark + "\u2060")
    return text


def page(entries):
    """One entry in two rows: the package and its version, each on one line, and under them its licences
    across the page's width (in three columns the licence names did not fit between the words)."""
    rows = "\n".join('<tr><td style="white-space:nowrap">%s</td><td style="white-space:nowrap">%s</td></tr>\n'
                     '<tr class="licence"><td colspan="2" style="padding-left:24px">%s</td></tr>' %
                     (html.escape(e["package"]), html.escape(e["version"]), cell(e["licence"]))
                     for e in sorted(entries, key=lambda e: e["package"]))
    return PAGE % rows


def main(argv):
    a = argparse.ArgumentParser(fromfile_prefix_chars="@")
    a.add_argument("--out", required=True)
    a.add_argument("--own", action="append", default=[])
    a.add_argument("--elf", action="append", default=[])
    a.add_argument("--module", action="append", default=[])
    a.add_argument("--gst-element", action="append", default=[])
    a.add_argument("--data", action="append", default=[])
    a.add_argument("--scratch")
    args = a.parse_args(argv)
    args.scratch = args.scratch or os.path.dirname(os.path.abspath(args.out))
    own = [os.path.realpath(d) for d in args.own]
    modules = args.module + gst_plugins(args.gst_element, args.scratch)
    files = system_files(args.elf, modules, own, library_cache()) | set(args.data)
    owner = owners(sorted(files))
    nobody = sorted(p for p, packages in owner.items() if not packages)
    if nobody:
        raise SystemExit("make_oss: no Debian package owns %s" % ", ".join(nobody))
    entries = [entry(p) for p in sorted(set().union(*owner.values()))]
    text = page(entries)
    tmp = args.out + ".new"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
