"""The audio views' Chinese and English catalogues as an independent reader sees them: each .qm turned
back into XML by lconvert and read with xml.etree. Usage: check_translations.py <qm folder> <lconvert>"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

EXPECTED = {
    "cn": [("AudioAccessInputMain", "Trim", "微调"),
           ("AudioAccessFilterMain", "High Cut (8kHz)", "高频剪切(8kHz)"),
           ("AudioAccessLimitterMain", "Threshold", "门限"),
           ("AudioAccessLimitterMain", "Reduction Meter", "下降表"),
           ("AudioAccessEqMain", "High Freq", "高频")],
    "en": [("AudioMixerMain", "ACCESS", "Access"), ("AudioInputListMain", "ON", "On"),
           ("AudioInputListMain", "OFF", "Off"), ("AudioAccessLimitterMain", "Limitter(100:1)", "Limiter(100:1)")],
}


def main():
    qm_dir, lconvert = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory(dir=os.path.dirname(os.path.abspath(qm_dir))) as tmp:
        for lang, rows in EXPECTED.items():
            out = os.path.join(tmp, lang + ".ts")
            subprocess.run([lconvert, "-i", os.path.join(qm_dir, "SubPanelAudio_%s.qm" % lang), "-o", out],
                           check=True)
            root = ET.parse(out).getroot()
            found = {(c.findtext("name"), m.findtext("source")): m.findtext("translation")
                     for c in root.iter("context") for m in c.iter("message")}
            for ctx, source, translation in rows:
                if found.get((ctx, source)) != translation:
                    failures.append("%s %s %r: %r" % (lang, ctx, source, found.get((ctx, source))))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
