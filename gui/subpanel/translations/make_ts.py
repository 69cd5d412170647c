"""Writes a view library's translation sources (en.ts, cn.ts) from its texts table."""

import re
import sys
from xml.sax.saxutils import escape


def main(table, out_dir):
    contexts = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            # A "|" inside a text is written "\\|".
            context, source, english, chinese = (field.replace("\\|", "|") for field in re.split(r"(?<!\\)\|", line))
            english = english or source
            contexts.setdefault(context, []).append(
                tuple(t.replace("\\n", "\n") for t in (source, english, chinese)))
    for lang, column, code in (("en", 1, "en_US"), ("cn", 2, "zh_CN")):
        parts = ['<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="%s">\n' % code]
        for context, rows in contexts.items():
            parts.append("<context>\n    <name>%s</name>\n" % escape(context))
            for row in rows:
                parts.append("    <message>\n        <source>%s</source>\n        <translation>%s</translation>\n"
                             "    </message>\n" % (escape(row[0]), escape(row[column])))
            parts.append("</context>\n")
        parts.append("</TS>\n")
        with open("%s/%s.ts" % (out_dir, lang), "w", encoding="utf-8") as f:
            f.write("".join(parts))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
