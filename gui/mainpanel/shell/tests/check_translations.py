"""The main panel's en.qm and cn.qm read back by lconvert and Python's xml.etree: context MainWindow
holds the three keys of every message number of the catalogue (bare "ID_0031" and "ID_1026" for the
identifier keys of messages 115 and 144), none for "30XX", and each identifier key translates to its
number. Usage: check_translations.py <qm folder> <catalogue.table> <lconvert>"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def main():
    qm_dir, table, lconvert = sys.argv[1:4]
    numbers = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                _, ident, number, _ = line.split()
                if number != "-":
                    numbers.setdefault(number, int(ident))
    failures = []
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(qm_dir))) as tmp:
        for lang in ("en", "cn"):
            out = os.path.join(tmp, lang + ".ts")
            subprocess.run([lconvert, "-i", os.path.join(qm_dir, lang + ".qm"), "-o", out], check=True)
            root = ET.parse(out).getroot()
            ctx = [c for c in root.iter("context") if c.findtext("name") == "MainWindow"]
            if len(ctx) != 1:
                failures.append("%s: %d MainWindow contexts" % (lang, len(ctx)))
                continue
            tr = {m.findtext("source"): m.findtext("translation") for m in ctx[0].iter("message")}
            for number, ident in numbers.items():
                if number == "30XX":
                    continue
                id_key = {115: "ID_0031", 144: "ID_1026"}.get(ident, "ID_%s_MessageID" % number)
                for key in (id_key, "ID_%s_MessageTitle" % number, "ID_%s_MessageText" % number):
                    if not tr.get(key):
                        failures.append("%s: no %s" % (lang, key))
                if tr.get(id_key) != number:
                    failures.append("%s: %s gives %r" % (lang, id_key, tr.get(id_key)))
            for key in ("ID_0031_MessageID", "ID_1026_MessageID"):
                if key in tr:
                    failures.append("%s: suffixed key %s" % (lang, key))
            for key in tr:
                if key.startswith("ID_30XX"):
                    failures.append("%s: key %s" % (lang, key))
    if failures:
        print("\n".join(failures))
        return 1
    print("ok: %d numbers in both languages" % len(numbers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
