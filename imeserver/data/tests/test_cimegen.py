"""The Chinese engine's generated dictionary, checked against Debian's Unihan tables read here (not
through the generator): every character record decodes with iconv to a character whose readings hold
the record's syllable and whose kCangjie is its code, records follow the syllable table, and the
syllable table is the engine's listing. A second run of the generator gives the same bytes."""

import bz2
import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import unicodedata
import unittest

OUT = os.environ["CIME_OUT"]
GEN = os.environ["CIME_GEN"]
UNIHAN = os.environ["CIME_UNIHAN_DIR"]
RIME = os.environ["CIME_RIME_TABLE"]

LISTING = """a ai an ang ao b ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu c ca cai can cang
cao ce cen ceng ch cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan chuang chui chun chuo
ci cong cou cu cuan cui cun cuo d da dai dan dang dao de dei deng di dia dian diao die ding diu dong dou du duan
dui dun duo e ei en er f fa fan fang fei fen feng fo fou fu g ga gai gan gang gao ge gei gen geng gong gou gu
gua guai guan guang gui gun guo h ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun
huo j ji jia jian jiang jiao jie jin jing jiong jiu jv juan jve jun k ka kai kan kang kao ke ken keng kong kou
ku kua kuai kuan kuang kui kun kuo l la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu
long lou lu luan lun luo lv lve m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nv nve o ou p pa
pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu q qi qia qian qiang qiao qie qin qing qiong
qiu qv quan qve qun r ran rang rao re ren reng ri rong rou ru ruan rui run ruo s sa sai san sang sao se sen
seng sh sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan shuang shui shun shuo si
song sou su suan sui sun suo t ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
w wa wai wan wang wei wen weng wo wu x xi xia xian xiang xiao xie xin xing xiong xiu xv xuan xve xun y ya yan
yang yao ye yi yin ying yo yong you yv yuan yve yun z za zai zan zang zao ze zei zen zeng zh zha zhai zhan
zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan
zui zun zuo""".split()
LAST = """ju 26 32, jue 26 33, qu 32 32, que 32 33, xu 35 32, xue 35 33, yu 36 32, yue 36 33, chua 7 27,
ng 13 34, n 13 0, nia 13 18, lue 12 33, den 20 4, nue 13 33, sua 4 27, ho 9 23, shike 38 35, qianke 39 35,
gongfen 40 36, haoke 41 35, gongli 40 37, bun 19 30, kei 27 16, m 28 0, jialun 42 38, shiwa 38 39,
qianwa 39 39, fenwa 43 39, maowa 44 39, baiwa 45 39, liwa 46 39, ra 14 12, fiao 8 19, eng 37 0, nun 13 30,
fe 8 15"""
INITIAL = dict(z=2, zh=3, s=4, sh=5, c=6, ch=7, f=8, h=9, l=12, n=13, r=14, b=19, d=20, g=25, j=26, k=27,
               m=28, p=31, q=32, t=33, w=34, x=35, y=36)
ALONE = dict(an=10, ang=11, a=16, ai=17, ao=18, e=21, ei=22, en=23, er=24, o=29, ou=30)
FINAL = dict(
    an=2, ang=3, en=4, eng=5, ing=7, ian=8, iang=9, uan=10, uang=11, a=12, ai=13, ao=14, e=15, ei=16,
    i=17, ia=18, iao=19, ie=20, iong=21, iu=22, o=23, ou=24, ong=25, u=26, ua=27, uai=28, ui=29, un=30,
    uo=31, v=32, ve=33, **{"in": 6})
# Tone-marked vowels of the Unihan readings.
TONES = {}
for plain, marked in (("a", "āáǎà"), ("e", "ēéěèế"), ("i", "īíǐì"), ("o", "ōóǒò"), ("u", "ūúǔù"),
                      ("v", "ǖǘǚǜü"), ("m", "ḿ"), ("n", "ńňǹ")):
    for c in marked:
        TONES[c] = plain


def expected_codes(s):
    if s in ALONE:
        return ALONE[s], 0
    head = s[:2] if s[:2] in INITIAL else s[:1]
    rest = s[len(head):]
    return INITIAL[head], FINAL[rest] if rest else 0


def plain(reading):
    r = "".join(TONES.get(c, c) for c in reading.lower())
    r = "".join(c for c in unicodedata.normalize("NFD", r) if not unicodedata.combining(c))
    return r


def unihan_fields(name, wanted):
    out = {}
    with bz2.open(os.path.join(UNIHAN, name), "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in wanted:
                out.setdefault(int(parts[0][2:], 16), {})[parts[1]] = parts[2]
    return out


class Dictionary(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        py = open(os.path.join(OUT, "py_table.bin"), "rb").read()
        cls.table = [(py[i:i + 8].rstrip(b"\0").decode("ascii"), py[i + 8], py[i + 9]) for i in range(0, len(py), 10)]
        lib = open(os.path.join(OUT, "chn_char_lib.bin"), "rb").read()
        cls.records = [lib[i:i + 16] for i in range(0, len(lib), 16)]
        codes = [r[8:].rstrip(b"\0") for r in cls.records]
        # The characters as iconv reads the GB18030 bytes (one per line).
        done = subprocess.run(["iconv", "-f", "GB18030", "-t", "UTF-8"], input=b"\n".join(codes) + b"\n",
                              stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
        cls.chars = done.split("\n")[:-1]
        cls.readings = unihan_fields("Unihan_Readings.txt.bz2", {"kMandarin", "kHanyuPinyin"})
        cls.cangjie = unihan_fields("Unihan_DictionaryLikeData.txt.bz2", {"kCangjie"})

    def test_syllable_table_is_the_listing(self):
        want = [(s,) + expected_codes(s) for s in LISTING]
        for item in LAST.split(","):
            s, i, f = item.split()
            want.append((s, int(i), int(f)))
        self.assertEqual(len(want), 464)
        self.assertEqual(self.table, want)
        self.assertEqual(want[want.index(("jv", 26, 32))], ("jv", 26, 32))

    def test_every_record_is_a_reading_and_code_of_its_character(self):
        forms = {}
        first = {}
        for i, (s, ini, fin) in enumerate(self.table):
            forms.setdefault((ini, fin), set()).add(s)
            first.setdefault((ini, fin), i)
        self.assertEqual(len(self.chars), len(self.records))
        self.assertGreater(len(self.records), 20000)
        order = []
        for rec, ch in zip(self.records, self.chars):
            self.assertEqual(len(ch), 1, rec)
            cp = ord(ch)
            pair = (rec[0], rec[1])
            self.assertIn(pair, forms, ch)
            fields = self.readings.get(cp, {})
            heard = set(fields.get("kMandarin", "").split())
            for part in fields.get("kHanyuPinyin", "").split():
                heard.update(part.split(":", 1)[1].split(","))
            spoken = {plain(r) for r in heard}
            # j, q, x and y write their ü as u.
            spoken |= {s[0] + "v" + s[2:] for s in spoken if s[:1] in "jqxy" and s[1:2] == "u" and
                       s not in ("juan", "jun", "quan", "qun", "xuan", "xun", "yuan", "yun")}
            self.assertTrue(spoken & forms[pair], (ch, spoken, forms[pair]))
            code = rec[2:8].rstrip(b"\0").decode("ascii")
            self.assertEqual(code, self.cangjie[cp]["kCangjie"].lower(), ch)
            order.append(first[pair])
        self.assertEqual(order, sorted(order))

    def test_phrases_groups_and_number_files(self):
        n = len(self.records)
        units = open(os.path.join(OUT, "chn_phrase_lib.bin"), "rb").read()
        lib = struct.unpack("<%dH" % (len(units) // 2), units)
        sep = [struct.unpack("<HI", open(os.path.join(OUT, "chn_phrase_lib_sep.bin"), "rb").read()[i:i + 6])
               for i in range(0, 42, 6)]
        numbers = lambda name: [int(x) for x in open(os.path.join(OUT, name)).read().split("\n")[:-1]]
        plist = numbers("plist.txt")
        phrases = len(plist) - 100
        ends = [g[0] for g in sep[1:]] + [phrases]
        self.assertEqual(sep[0], (0, 0))
        for length, ((first, offset), end) in enumerate(zip(sep, ends), start=2):
            self.assertLessEqual(first, end)
            self.assertEqual(offset + (end - first) * length,
                             sep[length - 1][1] if length < 8 else len(lib))
        self.assertTrue(all(c < n for c in lib))
        text = lambda p: next("".join(self.chars[c] for c in lib[o + (p - f) * L:o + (p - f + 1) * L])
                              for L, (f, o), e in zip(range(2, 9), sep, ends) if f <= p < e)
        top = [text(p) for p in range(sep[1][0])]
        self.assertIn("中国", top)
        self.assertEqual(len(set(top)), len(top))
        self.assertEqual(sorted(plist[:phrases]), list(range(phrases)))
        self.assertEqual(sorted(numbers("clist.txt")), list(range(n)))
        self.assertEqual(numbers("plib.txt"), [0] * 512)
        radicals = open(os.path.join(OUT, "cangjiepinyin.txt"), encoding="utf-8").read().split("\n")[:-1]
        self.assertEqual(dict(l.split("\t") for l in radicals),
                         dict(zip("qwertyuiopasdfghjklzxcvbnm", "手田水口廿卜山戈人心日尸木火土竹十大中重難金女月弓一")))

    def test_a_second_run_gives_the_same_bytes(self):
        with tempfile.TemporaryDirectory() as again:
            subprocess.run([sys.executable, GEN, "--unihan", UNIHAN, "--rime", RIME, "--out", again], check=True)
            names = sorted(os.listdir(again))
            self.assertEqual(names, sorted(f for f in os.listdir(OUT)))
            match, mismatch, errors = filecmp.cmpfiles(again, OUT, names, shallow=False)
            self.assertEqual((mismatch, errors), ([], []))


if __name__ == "__main__":
    unittest.main()
