"""The words of the main panel's messages as the program loads them: en.qm and cn.qm read back by
lconvert and Python's xml.etree. Fails on a title or text made from a class pattern ("The Recording
operation has finished.", "Continue the Recording operation?"), on a question that does not name what
its confirming button does, on a message whose poster gives an argument and whose text does not show
it, and on a progress or waiting box whose text would show its progress value.
Usage: check_wording.py <qm folder> <catalogue.table> <lconvert>"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# Texts made from a message's class and its group's subject say nothing of the message.
CLASS_PATTERNS = {
    "en": re.compile(r"The .+ operation (has finished|needs attention|failed)\.|Continue the .+ operation\?"),
    "cn": re.compile(r".+操作(已完成|需要注意|失败)。|要继续.+操作吗？"),
}

# What the confirming button of each question does, as its poster acts on it: the words its text
# must hold in each language.
ACTIONS = {
    "1001": ("Delete", "删除"),
    "1002": ("Overwrite", "覆盖"),
    "1003": ("Stop the import", "停止导入"),
    "1004": ("Stop live streaming", "停止直播"),
    "1005": ("Stop the recording", "停止录制"),
    "1006": ("Add", "添加"),
    "1007": ("Import the first 300", "导入前300"),
    "1008": ("Shut the system down", "关机"),
    "1009": ("Delete", "删除"),
    "1010": ("Stop deleting", "停止删除"),
    "1011": ("Stop the export", "停止导出"),
    "1012": ("Format", "格式化"),
    "1013": ("Add", "添加"),
    "1014": ("Shut down", "关机"),
    "1015": ("Overwrite", "覆盖"),
    "1016": ("Change the video source", "更改录制的视频源"),
    "1017": ("Change the audio source", "更改录制的音频源"),
    "1018": ("Change the video source", "更改SDI输出的视频源"),
    "1019": ("Change the audio source", "更改SDI输出的音频源"),
    "1020": ("Skip", "跳过"),
    "1021": ("Update the software", "更新"),
    "1022": ("Overwrite", "覆盖"),
    "1023": ("Stop the streaming recording", "停止直播录制"),
    "1024": ("Export the first 300", "导出前300"),
    "1025": ("Load the default project", "载入默认项目"),
    "1026": ("adding the new title", "添加到列表"),
    "1028": ("Load it and shut the system down", "载入项目并关机"),
    "1029": ("Discard", "放弃"),
    "1030": ("Delete all", "删除列表中的所有场景"),
    "1031": ("Shut the system down", "关机"),
    "1032": ("Import", "导入"),
    "0014": ("Add them", "添加"),
    "0014_1": ("Add them", "添加"),
}

# How many arguments each poster fills in: the text shows every one.
ARGUMENTS = {
    "0007": 1, "0016": 1, "1001": 1, "1002": 1, "1012": 1, "1013": 1, "1015": 1, "1020": 1, "1021": 2,
    "1022": 1, "1026": 1, "2003": 1, "2005": 1, "2006": 1, "2014": 1, "2015": 1, "2016": 1, "2017": 1,
    "2018": 1, "2025": 1, "2040": 1, "2041": 1, "2042": 1, "2045": 1, "2046": 1, "2047": 1, "2048": 1,
    "2050": 1, "2054": 1, "2055": 1, "2056": 1, "2057": 1, "2058": 1, "2059": 1, "2062": 1, "2067": 1,
    "3007": 1, "3012": 1, "3030": 1, "3032": 1, "3033": 1, "3035": 1,
}

QUESTION_BOXES = {2, 3, 4, 5, 6, 7, 12}
VALUE_BOXES = {14, 15}  # the argument is a progress value or a show/close switch


def read_catalogue(table):
    """Number -> default box type of every translated message (the first line of a number holds)."""
    boxes = {}
    with open(table, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                _, _, number, box = line.split()
                if number not in ("-", "30XX"):
                    boxes.setdefault(number, int(box))
    return boxes


def read_qm(qm, lconvert, tmp):
    out = os.path.join(tmp, os.path.basename(qm) + ".ts")
    subprocess.run([lconvert, "-i", qm, "-o", out], check=True)
    ctx = [c for c in ET.parse(out).getroot().iter("context") if c.findtext("name") == "MainWindow"]
    return {m.findtext("source"): m.findtext("translation") or "" for c in ctx for m in c.iter("message")}


def check(boxes, words):
    failures = []
    for lang, tr in words.items():
        col = 0 if lang == "en" else 1
        mark = "?" if lang == "en" else "？"
        for number, box in sorted(boxes.items()):
            title = tr.get("ID_%s_MessageTitle" % number, "")
            text = tr.get("ID_%s_MessageText" % number, "")
            where = "%s %s" % (lang, number)
            if not title or not text:
                failures.append("%s: no title or text" % where)
                continue
            for part in (title, text):
                if CLASS_PATTERNS[lang].fullmatch(part):
                    failures.append("%s: made from a class pattern: %r" % (where, part))
            if box in QUESTION_BOXES or number.startswith("1"):
                action = ACTIONS.get(number)
                if action is None:
                    failures.append("%s: a question without its action in ACTIONS" % where)
                elif action[col] not in text or mark not in text:
                    failures.append("%s: the question %r does not ask to %r" % (where, text, action[col]))
            wanted = ARGUMENTS.get(number, 0)
            for n in (1, 2):
                if (n <= wanted) != ("%%%d" % n in text):
                    failures.append("%s: %%%d %s in %r" % (where, n, "missing" if n <= wanted else "unexpected",
                                                          text))
            if box in VALUE_BOXES and "%1" in text:
                failures.append("%s: a progress value would show in %r" % (where, text))
    return failures


def main():
    qm_dir, table, lconvert = sys.argv[1:4]
    boxes = read_catalogue(table)
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(qm_dir))) as tmp:
        words = {lang: read_qm(os.path.join(qm_dir, lang + ".qm"), lconvert, tmp) for lang in ("en", "cn")}
    failures = check(boxes, words)
    if failures:
        print("\n".join(failures))
        return 1
    print("ok: %d messages worded in both languages" % len(boxes))
    return 0


if __name__ == "__main__":
    sys.exit(main())
