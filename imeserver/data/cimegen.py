#!/usr/bin/env python3
"""Builds the Chinese engine's dictionary at build time from Debian's Unihan tables (unicode-data:
readings kMandarin and kHanyuPinyin, Cangjie codes kCangjie, simplified variants) and Rime's Luna
Pinyin table (rime-data-luna-pinyin: phrases and weights). Characters are written as GB18030
through iconv. The output is the same for the same inputs.

Writes into --out:
  cime_data.h, cime_data.cpp   the built-in libraries as arrays, with their counts
  chn_char_lib.bin             records of 16 bytes: initial code, final code, Cangjie code (6 bytes,
                               zero-padded), GB18030 bytes (8, zero-padded); ordered by syllable, then
                               by weight; one record per reading
  py_table.bin                 464 records of 10 bytes: syllable (8, zero-padded), initial, final
  chn_phrase_lib.bin           phrases as 16-bit character numbers (little-endian), grouped by length
  chn_phrase_lib_sep.bin       per length 2 to 8: first phrase number (16-bit), group offset (32-bit)
  clist.txt, plist.txt, plib.txt, cangjiepinyin.txt   the data files the input method reads
"""

import argparse
import bz2
import os
import re
import struct
import subprocess
import sys
import unicodedata

# ---- the syllable table ---------------------------------------------------------------------

ALPHABETICAL = """a ai an ang ao b ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu c ca cai can
cang cao ce cen ceng ch cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan chuang chui
chun chuo ci cong cou cu cuan cui cun cuo d da dai dan dang dao de dei deng di dia dian diao die ding diu
dong dou du duan dui dun duo e ei en er f fa fan fang fei fen feng fo fou fu g ga gai gan gang gao ge gei
gen geng gong gou gu gua guai guan guang gui gun guo h ha hai han hang hao he hei hen heng hong hou hu hua
huai huan huang hui hun huo j ji jia jian jiang jiao jie jin jing jiong jiu jv juan jve jun k ka kai kan
kang kao ke ken keng kong kou ku kua kuai kuan kuang kui kun kuo l la lai lan lang lao le lei leng li lia
lian liang liao lie lin ling liu long lou lu luan lun luo lv lve m ma mai man mang mao me mei men meng mi
mian miao mie min ming miu mo mou mu n na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning
niu nong nou nu nuan nuo nv nve o ou p pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou
pu q qi qia qian qiang qiao qie qin qing qiong qiu qv quan qve qun r ran rang rao re ren reng ri rong rou
ru ruan rui run ruo s sa sai san sang sao se sen seng sh sha shai shan shang shao she shei shen sheng shi
shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo t ta tai tan tang tao te
teng ti tian tiao tie ting tong tou tu tuan tui tun tuo w wa wai wan wang wei wen weng wo wu x xi xia xian
xiang xiao xie xin xing xiong xiu xv xuan xve xun y ya yan yang yao ye yi yin ying yo yong you yv yuan yve
yun z za zai zan zang zao ze zei zen zeng zh zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou
zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo""".split()

TAIL = [("ju", 26, 32), ("jue", 26, 33), ("qu", 32, 32), ("que", 32, 33), ("xu", 35, 32), ("xue", 35, 33),
        ("yu", 36, 32), ("yue", 36, 33), ("chua", 7, 27), ("ng", 13, 34), ("n", 13, 0), ("nia", 13, 18),
        ("lue", 12, 33), ("den", 20, 4), ("nue", 13, 33), ("sua", 4, 27), ("ho", 9, 23), ("shike", 38, 35),
        ("qianke", 39, 35), ("gongfen", 40, 36), ("haoke", 41, 35), ("gongli", 40, 37), ("bun", 19, 30),
        ("kei", 27, 16), ("m", 28, 0), ("jialun", 42, 38), ("shiwa", 38, 39), ("qianwa", 39, 39),
        ("fenwa", 43, 39), ("maowa", 44, 39), ("baiwa", 45, 39), ("liwa", 46, 39), ("ra", 14, 12),
        ("fiao", 8, 19), ("eng", 37, 0), ("nun", 13, 30), ("fe", 8, 15)]

INITIALS = {"z": 2, "zh": 3, "s": 4, "sh": 5, "c": 6, "ch": 7, "f": 8, "h": 9, "l": 12, "n": 13, "r": 14,
            "b": 19, "d": 20, "g": 25, "j": 26, "k": 27, "m": 28, "p": 31, "q": 32, "t": 33, "w": 34,
            "x": 35, "y": 36}
# Syllables without an initial are coded by their own initial code and final 0.
BARE = {"a": 16, "ai": 17, "ao": 18, "an": 10, "ang": 11, "e": 21, "ei": 22, "en": 23, "er": 24, "o": 29,
        "ou": 30, "eng": 37}
FINALS = {"an": 2, "ang": 3, "en": 4, "eng": 5, "in": 6, "ing": 7, "ian": 8, "iang": 9, "uan": 10,
          "uang": 11, "a": 12, "ai": 13, "ao": 14, "e": 15, "ei": 16, "i": 17, "ia": 18, "iao": 19, "ie": 20,
          "iong": 21, "iu": 22, "o": 23, "ou": 24, "ong": 25, "u": 26, "ua": 27, "uai": 28, "ui": 29,
          "un": 30, "uo": 31, "v": 32, "ve": 33}

SYLLABLE_COUNT = 464
ALPHABETICAL_COUNT = 427


def syllable_codes(s):
    if s in BARE:
        return BARE[s], 0
    for n in (2, 1):
        if s[:n] in INITIALS:
            rest = s[n:]
            if rest == "":
                return INITIALS[s[:n]], 0
            if rest in FINALS:
                return INITIALS[s[:n]], FINALS[rest]
    raise ValueError("syllable %r has no codes" % s)


def syllable_table():
    table = [(s,) + syllable_codes(s) for s in ALPHABETICAL] + TAIL
    assert len(ALPHABETICAL) == ALPHABETICAL_COUNT and len(table) == SYLLABLE_COUNT, len(table)
    return table


# ---- readings -------------------------------------------------------------------------------

# Unihan writes ü after j, q, x, y as u; the table writes those syllables with v.
TO_V = {"ju": "jv", "jue": "jve", "qu": "qv", "que": "qve", "xu": "xv", "xue": "xve", "yu": "yv",
        "yue": "yve", "lue": "lve", "nue": "nve"}


def toneless(reading):
    text = unicodedata.normalize("NFD", reading.lower()).replace("u\u0308", "v")
    text = "".join(c for c in text if not unicodedata.combining(c))
    return TO_V.get(text, text)


def unihan(path):
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("U+"):
                cp, field, value = line.rstrip("\n").split("\t", 2)
                yield int(cp[2:], 16), field, value


def read_unihan(folder):
    readings, cangjie, simplified, semantic = {}, {}, {}, {}
    for cp, field, value in unihan(os.path.join(folder, "Unihan_Readings.txt.bz2")):
        if field == "kMandarin":
            found = value.split()
        elif field == "kHanyuPinyin":
            found = [r for part in value.split() for r in part.split(":", 1)[1].split(",")]
        else:
            continue
        lst = readings.setdefault(cp, [])
        for r in found:
            t = toneless(r)
            if t not in lst:
                lst.append(t)
    for cp, field, value in unihan(os.path.join(folder, "Unihan_DictionaryLikeData.txt.bz2")):
        if field == "kCangjie":
            cangjie[cp] = value.strip().lower()
    for cp, field, value in unihan(os.path.join(folder, "Unihan_Variants.txt.bz2")):
        if field in ("kSimplifiedVariant", "kSemanticVariant"):
            first = int(value.split()[0][2:].split("<")[0], 16)
            if first != cp:
                (simplified if field == "kSimplifiedVariant" else semantic)[cp] = first
    # A form whose simplified variant is only given for its semantic variant (爲 through 為).
    for cp, other in semantic.items():
        if cp not in simplified and other in simplified:
            simplified[cp] = simplified[other]
    return readings, cangjie, simplified


def read_rime(path):
    """(text, syllables, weight) of every entry of the compiled Luna Pinyin table."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or "\t" not in line:
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 3:
                continue
            try:
                weight = float(parts[2].rstrip("%"))
            except ValueError:
                continue
            out.append((parts[0], parts[1].split(), weight))
    return out


def gb18030(texts):
    """Each text in GB18030, converted by iconv in one run (a line feed never occurs inside a
    GB18030 character)."""
    data = "\n".join(texts).encode("utf-8") + b"\n"
    done = subprocess.run(["iconv", "-f", "UTF-8", "-t", "GB18030"], input=data, stdout=subprocess.PIPE,
                          check=True).stdout
    out = done.split(b"\n")[:-1]
    assert len(out) == len(texts)
    return out


# ---- the libraries --------------------------------------------------------------------------

# Built-in phrases kept (the heaviest), and the user phrases the order list makes room for.
PHRASE_LIMIT = 29562
USER_PHRASE_ROOM = 100
USER_LIBRARY_ENTRIES = 512
PHRASE_LENGTHS = range(2, 9)
RADICALS = "q手 w田 e水 r口 t廿 y卜 u山 i戈 o人 p心 a日 s尸 d木 f火 g土 h竹 j十 k大 l中 z重 x難 c金 v女 b月 n弓 m一"


def build(unihan_dir, rime_path):
    table = syllable_table()
    index = {}
    for i, (s, _, _) in enumerate(table):
        index.setdefault(s, i)
    readings, cangjie, simplified = read_unihan(unihan_dir)
    entries = read_rime(rime_path)

    def simp(c):
        return chr(simplified.get(ord(c), ord(c)))

    # Weights of a character's reading: its own and those of the traditional forms it simplifies; a
    # traditional form keeps a hundredth of its own, so that pinyin offers the simplified one first.
    weight = {}
    for text, sylls, w in entries:
        if len(text) == 1 and len(sylls) == 1:
            s = simp(text)
            weight[(s, sylls[0])] = weight.get((s, sylls[0]), 0.0) + w
            if s != text:
                weight[(text, sylls[0])] = weight.get((text, sylls[0]), 0.0) + w / 100

    chars = sorted(cp for cp in readings if cp in cangjie and 0 < len(cangjie[cp]) <= 6 and
                   any(r in index for r in readings[cp]))
    encoded = dict(zip(chars, gb18030([chr(cp) for cp in chars])))
    records = []
    for cp in chars:
        code = encoded[cp]
        if not 2 <= len(code) <= 8:
            continue
        for r in readings[cp]:
            if r in index:
                records.append((index[r], -weight.get((chr(cp), r), 0.0), cp, r, code))
    records.sort()
    number = {(chr(cp), r): n for n, (_, _, cp, r, _) in enumerate(records)}
    assert len(records) < 65535, len(records)

    char_lib = bytearray()
    for si, _, cp, r, code in records:
        _, ini, fin = table[si]
        char_lib += bytes([ini, fin]) + cangjie[cp].encode("ascii").ljust(6, b"\0") + code.ljust(8, b"\0")

    # Phrases: simplified character by character, each character the record of its reading.
    phrases = {}
    for text, sylls, w in entries:
        if len(text) not in PHRASE_LENGTHS or len(sylls) != len(text):
            continue
        key = []
        for c, s in zip(text, sylls):
            n = number.get((simp(c), TO_V.get(s, s)))
            if n is None:
                break
            key.append(n)
        else:
            phrases[tuple(key)] = phrases.get(tuple(key), 0.0) + w
    # One phrase per text: the reading of the heaviest spelling, with the weights of all.
    by_text = {}
    for key, w in sorted(phrases.items(), key=lambda kv: (-kv[1], kv[0])):
        text = tuple(records[n][2] for n in key)
        if text in by_text:
            by_text[text][1] += w
        else:
            by_text[text] = [key, w]
    kept = sorted(((k, w) for k, w in by_text.values()), key=lambda kv: (-kv[1], kv[0]))[:PHRASE_LIMIT]
    kept.sort(key=lambda kv: (len(kv[0]), -kv[1], kv[0]))
    phrase_lib = []
    sep = []
    for length in PHRASE_LENGTHS:
        first = sum(1 for k, _ in kept if len(k) < length)
        sep.append((first, len(phrase_lib)))
        for k, _ in kept:
            if len(k) == length:
                phrase_lib.extend(k)

    # Offering order of the characters: heaviest first over the whole library.
    clist = sorted(range(len(records)), key=lambda n: (records[n][1], n))
    plist = list(range(len(kept))) + [0] * USER_PHRASE_ROOM
    return {"table": table, "char_lib": bytes(char_lib), "char_count": len(records), "phrase_lib": phrase_lib,
            "phrase_count": len(kept), "sep": sep, "clist": clist, "plist": plist}


def c_array(name, ctype, values, per_line=24):
    lines = ["const %s %s[%d] = {" % (ctype, name, len(values))]
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write(out, d):
    os.makedirs(out, exist_ok=True)

    def put(name, data, mode="wb"):
        path = os.path.join(out, name)
        with open(path + ".new", mode) as f:
            f.write(data)
        os.replace(path + ".new", path)

    py = b"".join(s.encode("ascii").ljust(8, b"\0") + bytes([i, f]) for s, i, f in d["table"])
    put("py_table.bin", py)
    put("chn_char_lib.bin", d["char_lib"])
    put("chn_phrase_lib.bin", struct.pack("<%dH" % len(d["phrase_lib"]), *d["phrase_lib"]))
    put("chn_phrase_lib_sep.bin", b"".join(struct.pack("<HI", a, b) for a, b in d["sep"]))
    put("clist.txt", "".join("%d\n" % n for n in d["clist"]), "w")
    put("plist.txt", "".join("%d\n" % n for n in d["plist"]), "w")
    put("plib.txt", "0\n" * USER_LIBRARY_ENTRIES, "w")
    put("cangjiepinyin.txt", "".join("%s\t%s\n" % (r[0], r[1:]) for r in RADICALS.split()).encode("utf-8"))

    header = """// Generated by cimegen.py from Unihan and Luna Pinyin; do not edit.
#pragma once

#include <cstdint>

namespace cime {
constexpr int kCharCount = %d;
constexpr int kSyllableCount = %d;
constexpr int kPhraseCount = %d;
constexpr int kPhraseLibUnits = %d;
constexpr int kUserPhraseRoom = %d;
constexpr int kPhraseListSize = kPhraseCount + kUserPhraseRoom;
constexpr int kUserLibraryEntries = %d;
// Per phrase length 2 to 8: the first phrase number and the group's offset in 16-bit units.
struct PhraseGroup {
    uint16_t first;
    uint32_t offset;
};
extern const uint8_t chn_char_lib[kCharCount * 16];
extern const uint8_t py_table[kSyllableCount * 10];
extern const uint16_t chn_phrase_lib[kPhraseLibUnits];
extern const PhraseGroup chn_phrase_lib_sep[7];
} // namespace cime
""" % (d["char_count"], SYLLABLE_COUNT, d["phrase_count"], len(d["phrase_lib"]), USER_PHRASE_ROOM,
       USER_LIBRARY_ENTRIES)
    put("cime_data.h", header, "w")
    body = "\n\n".join([
        "// Generated by cimegen.py from Unihan and Luna Pinyin; do not edit.\n#include \"cime_data.h\"\n\nnamespace cime {",
        c_array("chn_char_lib", "uint8_t", list(d["char_lib"])),
        c_array("py_table", "uint8_t", list(py)),
        c_array("chn_phrase_lib", "uint16_t", d["phrase_lib"] or [0]),
        "const PhraseGroup chn_phrase_lib_sep[7] = {%s};" % ", ".join("{%d, %d}" % g for g in d["sep"]),
        "} // namespace cime\n"])
    put("cime_data.cpp", body, "w")


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--unihan", default="/usr/share/unicode")
    p.add_argument("--rime", default="/usr/share/rime-data/build/luna_pinyin.table.txt")
    p.add_argument("--out", required=True)
    a = p.parse_args()
    write(a.out, build(a.unihan, a.rime))


if __name__ == "__main__":
    sys.exit(main())
