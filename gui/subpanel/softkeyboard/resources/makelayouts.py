#!/usr/bin/env python3
"""Writes the soft keyboard's layout resources: the 79 key pages, the character table "codeandtype",
the half-to-full table "halftofull" and the Qt resource collection that names them.

Every page is built from the few frames below (letter page, French letter page, accented page, symbol
page, full-width page, limited symbol page) and per-language tables, so no key row is written twice.

usage: makelayouts.py <output folder>
"""
import os
import sys

PITCH = 104
KEY_W = 94
KEY_H = 82
ROW_Y = (0, 102, 204, 306)


def key(kind, shown, value, x, y, w=KEY_W, h=KEY_H, font="36", name=None):
    """One key row: name, type, text shown, value, width, height, x, y, font size."""
    if name is None:
        name = "key" + (shown if shown else value)
    return [name, str(kind), shown, value, str(w), str(h), str(x), str(y), font]


def run(kind, texts, x0, y, values=None):
    """Keys of one kind on the standard pitch; a text " " is a blank key that types a space."""
    rows = []
    for i, text in enumerate(texts):
        value = values[i] if values else text
        x = x0 + i * PITCH
        if text == " ":
            rows.append(key(2, " ", " ", x, y, font="", name="keyNone"))
        else:
            rows.append(key(kind, text, value, x, y))
    return rows


def pair(shown):
    """A bracket pair key: "( )" types "()"."""
    return shown, shown.replace(" ", "")


def func_font(label):
    if label in ("Delete", "Caps Lock", "Suppr"):
        return "24"
    if label in ("Bloc Maiuse", "Bloq Mayús"):
        return "22"
    return "28"


# Function labels per language: delete, caps lock (None: icon), language switch (None: place holder),
# space.
LANG = {
    0: ("删除", "大写锁定", "ABC 拼音", "空格"),
    1: ("Delete", "Caps Lock", "ABC 倉頡", "空格"),
    2: ("Delete", "Caps Lock", "ABC 가", "스페이스"),
    3: ("Entf", None, "ABC á", "Leerstelle"),
    4: ("Suppr", "Verr Maj", "ABC á", "Espace"),
    5: ("Canc", "Bloc Maiuse", "ABC á", "Spazio"),
    6: ("Spur", "Bloq Mayús", "ABC á", "Espacio"),
    7: ("Delete", "Fixa", "ABC á", "Espaço"),
    8: ("Delete", "Caps Lock", "ABC あいう", "スペース"),
    9: ("Delete", "Caps Lock", "ABC á", "Space"),
    11: ("Delete", "Caps Lock", None, "Space"),
}
# The symbol-switch label on symbol pages and its font size.
MOTHER = {0: ("拼音", "28"), 1: ("倉頡", "28"), 2: ("가", "32"), 8: ("あいう", "24")}
ASIAN = (0, 1, 2, 8)

QWERTY = ("qwertyuiop", "asdfghjkl", "zxcvbnm")
QWERTZ = ("qwertzuiop", "asdfghjkl", "yxcvbnm")
AZERTY = ("azertyuiop", "qsdfghjklm", "wxcvbn")
CANGJIE = ("手田水口廿卜山戈人心", "日尸木火土竹十大中", "重難金女月弓一")
HANGUL = ("ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔ", "ㅁㄴㅇㄹㅎㅗㅓㅏㅣ", "ㅋㅌㅊㅍㅠㅜㅡ")
HANGUL_SHIFT_TOP = "ㅃㅉㄸㄲㅆㅛㅕㅑㅒㅖ"


def placeholder(x, y, w=198):
    return key(115, "", "", x, y, w=w, font="", name="key全角")


def delete(lang, x, y, w=KEY_W):
    label = LANG[lang][0]
    return key(112, label, label, x, y, w=w, font=func_font(label))


def backspace(x, y, w):
    return key(108, "", "", x, y, w=w, font="", name="keyBS")


def enter(x, y, h):
    return key(107, "", "", x, y, w=198, h=h, font="", name="keyENT")


def cursor_keys(x, y):
    return [key(104, "", "", x, y, font="", name="keyLeft"), key(105, "", "", x + PITCH, y, font="", name="keyRight")]


def language_switch(lang, y=306):
    label = LANG[lang][2]
    if label is None:
        return placeholder(9, y)
    return key(106, label, label, 9, y, w=198, font="28")


def space(lang):
    label = LANG[lang][3]
    return key(113, label, label, 425, 306, w=406, font="28")


def caps_lock(lang):
    label = LANG[lang][1]
    if label is None:
        return key(101, "", "", 9, 102, w=143, font="", name="keyCaps Lock")
    return key(101, label, label, 9, 102, w=143, font=func_font(label), name="keyCaps Lock")


def letter_rows(lang, mode, page):
    """The letters of a letter page as (shown, typed) rows."""
    upper = page == 1
    if mode == 0 and lang == 1:
        typed = [r for r in QWERTY]
        return [(CANGJIE[i], typed[i]) for i in range(3)]
    if mode == 0 and lang == 2:
        typed = [r.upper() if upper else r for r in QWERTY]
        shown = list(HANGUL)
        if upper:
            shown[0] = HANGUL_SHIFT_TOP
        return [(shown[i], typed[i]) for i in range(3)]
    base = QWERTY
    if mode == 0 and lang == 3:
        base = QWERTZ
    elif mode == 0 and lang == 4:
        base = AZERTY
    rows = [r.upper() if upper else r for r in base]
    return [(r, r) for r in rows]


def letter_symbols(lang, mode, page):
    """Row-204 symbol and the two row-306 symbols as (shown, typed)."""
    name = "%d%d%d" % (lang, mode, page)
    special = {
        "000": [("-", "-"), ("，", "，"), ("。", "*")],
        "100": [("-", "-"), ("，", "，"), ("。", "*")],
        "800": [("－", "－"), ("、", "，"), ("。", "*")],
        "801": [("＿", "＿"), ("？", "？"), ("！", "！")],
        "601": [("_", "_"), ("¿?", "¿?"), ("¡!", "¡!")],
    }
    if name in special:
        return special[name]
    if page == 0:
        return [("-", "-"), (",", ","), (".", ".")]
    return [("_", "_"), ("?", "?"), ("!", "!")]


def sym_key(shown, value, x, y):
    if shown == " ":
        return key(2, " ", " ", x, y, font="", name="keyNone")
    return key(2, shown, value, x, y, name="key" + shown)


def letter_page(lang, mode, page):
    rows = []
    letters = letter_rows(lang, mode, page)
    syms = letter_symbols(lang, mode, page)
    french = lang == 4 and mode == 0
    # row 0
    rows.append(key(103, "@123", "@123", 9, 0, font="28"))
    shown, typed = letters[0]
    rows += run(1, list(shown), 113, 0, list(typed))
    rows.append(delete(lang, 1153, 0))
    rows.append(None)
    # row 102
    rows.append(caps_lock(lang))
    shown, typed = letters[1]
    rows += run(1, list(shown), 162, 102, list(typed))
    if not french:
        rows.append(backspace(1098, 102, 149))
    rows.append(None)
    # row 204
    rows.append(key(102, "", "", 9, 204, w=198, font="", name="keyShift"))
    shown, typed = letters[2]
    rows += run(1, list(shown), 217, 204, list(typed))
    if french:
        rows.append(key(2, " ", " ", 841, 204, font="", name="keyNone"))
    rows.append(sym_key(syms[0][0], syms[0][1], 945, 204))
    if french:
        rows.append(backspace(1049, 204, 198))
    else:
        rows.append(enter(1049, 204, 184))
    rows.append(None)
    # row 306
    rows.append(language_switch(lang))
    rows.append(sym_key(syms[1][0], syms[1][1], 217, 306))
    rows.append(sym_key(syms[2][0], syms[2][1], 321, 306))
    rows.append(space(lang))
    rows += cursor_keys(841, 306)
    if french:
        rows.append(enter(1049, 306, 82))
    return rows


ACCENTS = ("àáâãäåąæç", "ćèéêëęìíîï", "łñńòóôõöøœ", "śßùúûüźż")


def accent_upper(text):
    return "".join("ß" if c == "ß" else c.upper() for c in text)


def accented_page(lang, page):
    rows = []
    rowsets = [accent_upper(r) if page == 1 else r for r in ACCENTS]
    rows.append(key(114, "a/A", "a/A", 9, 0, font="28"))
    rows += run(1, list(rowsets[0]), 113, 0)
    rows.append(placeholder(1049, 0))
    rows.append(None)
    rows += run(1, list(rowsets[1]), 9, 102)
    rows.append(placeholder(1049, 102))
    rows.append(None)
    rows += run(1, list(rowsets[2]), 9, 204)
    rows += cursor_keys(1049, 204)
    rows.append(None)
    rows.append(language_switch(lang))
    rows += run(1, list(rowsets[3]), 217, 306)
    rows.append(placeholder(1049, 306))
    return rows


# Symbol page contents, row by row: six, six, six and five symbols; a tuple is a pair key (shown).
HALF = {
    0: ("!?\"'#%", ["(", ")", ("( )",), "_", ",", ";"], "*+=&<>", ["-", ":", "/", "@", " "]),
    1: ([("[ ]",), ("{ }",), "~", "\\", "|", "^"], "`$¥¡¿´", ["‘", "’", "‚", " ", " ", " "], "¢€£￦§"),
    2: ("©™®«»°", "ªº×÷¤¯", "¦µ¬¹²³", "¼½¾№·"),
}
FULL = {
    0: ("！？＂＇＃％", ["（", "）", ("（）",), "＿", "，", "；"], "＊＋＝＆＜＞", ["－", "：", "／", "＠", " "]),
    1: ([("［］",), ("｛｝",), "～", "＼", "｜", "＾"], ["｀", "＄", "￥", " ", " ", " "],
        [" ", "°", "±", "“", "”", " "], [" ", " ", " ", " ", " "]),
}
FULL_831 = ([("［ ］",), ("｛ ｝",), "～", "＼", "｜", "＾"],
            ["｀", "＄", "￥", ("「 」", "¢€"), "、", ("。", "´")],
            ["･", "°", "±", "“", "”", "„"], [" ", " ", " ", " ", " "])


def symbol_cells(cells, x0, y):
    rows = []
    for i, c in enumerate(cells):
        x = x0 + i * PITCH
        if isinstance(c, tuple):
            shown = c[0]
            value = c[1] if len(c) > 1 else shown.replace(" ", "")
            rows.append(key(2, shown, value, x, y, name="key" + shown.replace(" ", "")))
        else:
            rows.append(sym_key(c, c, x, y))
    return rows


def symbol_page(lang, mode, page):
    full = mode == 3
    name = "%d%d%d" % (lang, mode, page)
    if full:
        content = FULL_831 if name == "831" else FULL[page]
        if name == "830":
            content = (content[0], ["（", "）", ("（ ）", "（）"), "＿", "，", "；"], content[2], content[3])
        digits = "０１２３４５６７８９"
        indicator = "%d/2" % (page + 1)
        dot = "．"
    else:
        content = HALF[page]
        digits = "0123456789"
        indicator = "%d/3" % (page + 1)
        dot = "."
    rows = []
    if lang in MOTHER:
        label, font = MOTHER[lang]
    else:
        label, font = "ABC", "28"
    rows.append(key(103, label, label, 9, 0, font=font))
    rows += symbol_cells(list(content[0]), 113, 0)
    rows += run(2, [digits[7], digits[8], digits[9]], 737, 0)
    rows.append(delete(lang, 1049, 0, 198))
    rows.append(None)
    rows.append(["Num", "0", indicator, indicator, "94", "184", "9", "102", ""])
    rows += symbol_cells(list(content[1]), 113, 102)
    rows += run(2, [digits[4], digits[5], digits[6]], 737, 102)
    rows.append(backspace(1049, 102, 198))
    rows.append(None)
    rows += symbol_cells(list(content[2]), 113, 204)
    rows += run(2, [digits[1], digits[2], digits[3]], 737, 204)
    rows += cursor_keys(1049, 204)
    rows.append(None)
    if lang in (0, 8):
        rows.append(key(111, "全角 半角", "全角 半角", 9, 306, w=198, font="28"))
    elif lang == 1:
        rows.append(key(111, "全 半", "全 半", 9, 306, w=198, font="28"))
    else:
        rows.append(placeholder(9, 306))
    rows += symbol_cells(list(content[3]), 217, 306)
    rows.append(key(116, digits[0], digits[0], 737, 306, w=198))
    rows.append(key(2, dot, dot, 945, 306))
    rows.append(enter(1049, 306, 82))
    return rows


def limited_symbol_page():
    rows = [key(103, "ABC", "ABC", 9, 0, font="28")]
    rows += symbol_cells(list("!?\"'#%"), 113, 0)
    rows += run(2, list("789"), 737, 0)
    rows.append(delete(11, 1049, 0, 198))
    rows.append(None)
    rows += symbol_cells([("( )",), ("[ ]",), "~", "_", ",", ";"], 113, 102)
    rows += run(2, list("456"), 737, 102)
    rows.append(backspace(1049, 102, 198))
    rows.append(None)
    rows += symbol_cells(["*", "+", "=", "&", ("< >",), "$"], 113, 204)
    rows += run(2, list("123"), 737, 204)
    rows += cursor_keys(1049, 204)
    rows.append(None)
    rows.append(placeholder(9, 306))
    rows += symbol_cells(["-", ":", "/", "@", " "], 217, 306)
    rows.append(key(116, "0", "0", 737, 306, w=198))
    rows.append(key(2, ".", ".", 945, 306))
    rows.append(enter(1049, 306, 82))
    return rows


def layouts():
    pages = {}
    for lang in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9):
        for page in (0, 1):
            pages["%d0%d" % (lang, page)] = letter_page(lang, 0, page)
            if lang in ASIAN:
                # The appended language of an Asian keyboard is the plain Latin pad.
                pages["%d1%d" % (lang, page)] = letter_page(lang, 1, page)
            else:
                pages["%d1%d" % (lang, page)] = accented_page(lang, page)
        for page in (0, 1, 2):
            pages["%d2%d" % (lang, page)] = symbol_page(lang, 2, page)
        if lang in (0, 1, 8):
            for page in (0, 1):
                pages["%d3%d" % (lang, page)] = symbol_page(lang, 3, page)
    for page in (0, 1):
        pages["110%d" % page] = letter_page(11, 0, page)
    pages["1120"] = limited_symbol_page()
    return pages


# ---- character tables ------------------------------------------------------------------------------

POLISH = [("ą", 0x1B1), ("Ą", 0x1A1), ("ć", 0x1E6), ("Ć", 0x1C6), ("ę", 0x1EA), ("Ę", 0x1CA),
          ("ł", 0x1B3), ("Ł", 0x1A3), ("ń", 0x1F1), ("Ń", 0x1D1), ("ś", 0x1B6), ("Ś", 0x1A6),
          ("ź", 0x1BC), ("Ź", 0x1AC), ("ż", 0x1BF), ("Ż", 0x1AF)]
# The Latin-1 letters of the accented pages.
LATIN1_LETTERS = "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜßàáâãäåæçèéêëìíîïñòóôõöøùúûü"
LATIN1_SYMBOLS = "¡¢£¤¥¦§©ª«¬®¯°±²³´µ·¹º»¼½¾¿×÷"
QUOTES = [("‘", 0xAD0), ("’", 0xAD1), ("‚", 0xAFD), ("“", 0xAD2), ("”", 0xAD3), ("„", 0xAFE)]
OTHERS = [("€", 0x20AC), ("№", 0x6B0), ("™", 0xAC9), ("￦", 0xEFF)]
# East-Asian marks typed through a stand-in character and turned back by the window.
STAND_INS = [("、", 0xBF), ("。", 0xB4), ("･", 0xAD0), ("｢", 0xA2), ("｣", 0x20AC), ("±", 0xAFD),
             ("〝", 0xAD2), ("〞", 0xAD3), ("〟", 0xAFE)]
FUNCTION_SYMS = [("XK_Left", 0xFF51, 104), ("XK_Right", 0xFF53, 105), ("XK_Space", 0xFF80, 113),
                 ("XK_Enter", 0xFF0D, 107), ("XK_BackSpace", 0xFF08, 108), ("XK_Delete", 0xFFFF, 112)]
BASIC_SYMBOLS = [chr(c) for c in range(0x21, 0x7F) if not chr(c).isalpha()]  # digits included


def code_and_type():
    lines = []
    for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" + LATIN1_LETTERS:
        lines.append((c, ord(c), 1))
    lines += [(c, code, 1) for c, code in POLISH]
    lines += [("Œ", 0x13BC, 1), ("œ", 0x13BD, 1), ("ß", 0xDF, 1)]
    lines += [(c, ord(c), 2) for c in BASIC_SYMBOLS]
    stand_in = dict(STAND_INS)
    lines += [(c, stand_in.get(c, ord(c)), 2) for c in LATIN1_SYMBOLS]
    lines += [(c, code, 2) for c, code in QUOTES]
    lines.append(("\"", 0x22, 2))
    lines += [(c, code, 2) for c, code in OTHERS]
    lines += [(chr(ord(c) + 0xFEE0), ord(c), 2) for c in BASIC_SYMBOLS]
    lines.append(("￥", 0xA5, 2))
    lines += [(c, code, 2) for c, code in STAND_INS if c != "±"]
    lines.append((" ", 0x20, 113))
    lines += FUNCTION_SYMS
    return ["%s\t0x%04x\t%d" % line for line in lines]


def half_to_full():
    pairs = [(c, chr(ord(c) + 0xFEE0)) for c in BASIC_SYMBOLS]
    pairs += [("¥", "￥"), (" ", " "), ("“", "“"), ("”", "”"), ("„", "„"), ("°", "°")]
    pairs += [("¿", "、"), ("´", "。"), ("‘", "･"), ("‚", "±"), ("¢", "｢"), ("€", "｣")]
    return ["%s\t%s" % p for p in pairs]


def write(path, lines):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: makelayouts.py <output folder>\n")
        return 2
    out = sys.argv[1]
    config = os.path.join(out, "SoftKeyBoard_Config")
    os.makedirs(config, exist_ok=True)
    files = []
    for name, rows in sorted(layouts().items()):
        lines = ["\t" * 8 if r is None else "\t".join(r) for r in rows]
        write(os.path.join(config, name), lines)
        files.append(name)
    write(os.path.join(config, "codeandtype"), code_and_type())
    write(os.path.join(config, "halftofull"), half_to_full())
    files += ["codeandtype", "halftofull"]
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/">']
    qrc += ['  <file alias="SoftKeyBoard_Config/%s">SoftKeyBoard_Config/%s</file>' % (f, f) for f in files]
    qrc += ["</qresource>", "</RCC>"]
    write(os.path.join(out, "softkeyboard_config.qrc"), qrc)
    return 0


if __name__ == "__main__":
    sys.exit(main())
