#include <softkeyboard/KeysysConvert.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cmnfw/ILogManager.h>

#include <QVector>

namespace {
constexpr int kFirstSaved = 10;
constexpr int kSavedCount = 52; // key codes 10 to 61
constexpr int kVoidCode = 255;

// The X key symbol of one character of the sets.
unsigned long symbolOf(QChar c) {
    switch (c.unicode()) {
    case 0x0105:
        return 0x1b1; // ą
    case 0x0104:
        return 0x1a1;
    case 0x0107:
        return 0x1e6; // ć
    case 0x0106:
        return 0x1c6;
    case 0x0119:
        return 0x1ea; // ę
    case 0x0118:
        return 0x1ca;
    case 0x0142:
        return 0x1b3; // ł
    case 0x0141:
        return 0x1a3;
    case 0x0144:
        return 0x1f1; // ń
    case 0x0143:
        return 0x1d1;
    case 0x015B:
        return 0x1b6; // ś
    case 0x015A:
        return 0x1a6;
    case 0x017A:
        return 0x1bc; // ź
    case 0x0179:
        return 0x1ac;
    case 0x017C:
        return 0x1bf; // ż
    case 0x017B:
        return 0x1af;
    case 0x0153:
        return 0x13bd; // œ
    case 0x0152:
        return 0x13bc;
    case 0x2018:
        return 0xad0; // ‘
    case 0x2019:
        return 0xad1;
    case 0x201A:
        return 0xafd;
    case 0x201C:
        return 0xad2;
    case 0x201D:
        return 0xad3;
    case 0x201E:
        return 0xafe;
    case 0x20AC:
        return 0x20ac;
    case 0xFFE6:
        return 0xeff; // ￦
    case 0x2116:
        return 0x6b0; // №
    case 0x2122:
        return 0xac9; // ™
    default:
        return c.unicode();
    }
}

// Pairs as written: each character one symbol; doubled makes each character both levels of its key.
std::vector<unsigned long> symbols(const QString& text, bool doubled) {
    std::vector<unsigned long> out;
    for (QChar c : text) {
        out.push_back(symbolOf(c));
        if (doubled)
            out.push_back(symbolOf(c));
    }
    return out;
}

// The entries of each set, by index into the table.
const QVector<QVector<int>> kSets = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12},
                                     {13, 14, 15},    {16, 17, 18},    {19, 20, 21}};
} // namespace

Display* KeysysConvert::s_display = nullptr;
KeysysConvert* KeysysConvert::s_instance = nullptr;
std::mutex KeysysConvert::s_mutex;
KeysysConvert::tagKeySym KeysysConvert::s_table[23];

KeysysConvert* KeysysConvert::getInstance() {
    if (!s_instance) {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (!s_instance)
            s_instance = new KeysysConvert;
    }
    return s_instance;
}

KeysysConvert* KeysysConvert::existingInstance() {
    return s_instance;
}

void KeysysConvert::clearInstance() {
    std::lock_guard<std::mutex> lock(s_mutex);
    delete s_instance;
    s_instance = nullptr;
}

KeysysConvert::KeysysConvert() {
    s_display = XOpenDisplay(nullptr);
    if (!s_display) {
        LOG_EVENT(6, "SoftKeyboard", 200, "%s", "Error: Could not open display!");
        return;
    }
    XDisplayKeycodes(s_display, &m_minKeyCode, &m_maxKeyCode);
    setKeySymData();
}

KeysysConvert::~KeysysConvert() {
    if (!s_display)
        return;
    resetDefaultMapping();
    XCloseDisplay(s_display);
    s_display = nullptr;
}

const KeysysConvert::tagKeySym& KeysysConvert::entry(int index) {
    return s_table[index];
}

void KeysysConvert::setTagKeySym(int index, const unsigned long* syms, int count, int firstKeyCode) {
    s_table[index].symbols.assign(syms, syms + count);
    s_table[index].count = count;
    s_table[index].firstKeyCode = firstKeyCode;
}

void KeysysConvert::setKeySymData() {
    struct Row {
        int index;
        const char* text;
        bool doubled;
        int first;
    };
    // Set 0 (Latin) is written as unshifted/shifted pairs; the symbol sets put one symbol on both levels.
    static const Row kRows[] = {
        {0, "1!2@3#4$5%6^7&8*", false, 10},
        {1, "-_=+", false, 20},
        {2, "qQwWeErRtTyYuUiIoOpP", false, 24},
        {3, "aAsSdDfFgGhHjJkKlL;:", false, 38},
        {4, "zZxXcCvVbBnNmM,<.>/?", false, 52},
        {5, "àÀáÁâÂãÃäÄåÅąĄżŻ", false, 10},
        {6, "æÆçÇ", false, 20},
        {7, "ćĆèÈéÉêÊëËęĘìÌíÍîÎïÏ", false, 24},
        {8, "łŁñÑńŃòÒóÓôÔõÕöÖøØœŒ", false, 38},
        {9, "śŚßßùÙúÚûÛüÜźŹ", false, 52},
        {10, "!?“\"%()_,;", true, 24},
        {11, "*+=&<>-:/@", true, 38},
        {12, " .#", true, 52},
        {13, "~\\|^`$¥¡¿´", true, 24},
        {14, "‘’‚“”„¢€£￦", true, 38},
        {15, "§.[]{}°", true, 52},
        {16, "©™®«»ªº×÷¤", true, 24},
        {17, "¯¦µ¬¹²³¼½¾", true, 38},
        {18, "№·°.", true, 52},
        {19, "!?\"'#%~_,;", true, 24},
        {20, "*+=&$-:/@ ", true, 38},
        {21, "<<>>[]{}", false, 52},
    };
    for (const Row& r : kRows) {
        const std::vector<unsigned long> s = symbols(QString::fromUtf8(r.text), r.doubled);
        setTagKeySym(r.index, s.data(), static_cast<int>(s.size()), r.first);
    }
    const unsigned long voids[] = {XK_VoidSymbol, XK_VoidSymbol};
    setTagKeySym(22, voids, 2, kVoidCode);
}

void KeysysConvert::install(int index) {
    const tagKeySym& e = s_table[index];
    std::vector<KeySym> syms(e.symbols.begin(), e.symbols.end());
    XChangeKeyboardMapping(s_display, e.firstKeyCode, 2, syms.data(), e.count / 2);
}

void KeysysConvert::saveMapping() {
    int per = 0;
    KeySym* rows = XGetKeyboardMapping(s_display, kFirstSaved, kSavedCount, &per);
    if (!rows || per <= 0) {
        if (rows)
            XFree(rows);
        return;
    }
    m_savedRows.assign(rows, rows + per * kSavedCount);
    XFree(rows);
    m_savedPerCode = per;
    int per255 = 0;
    KeySym* last = XGetKeyboardMapping(s_display, kVoidCode, 1, &per255);
    if (last && per255 == per)
        m_saved255.assign(last, last + per);
    else
        m_saved255.assign(static_cast<size_t>(per), NoSymbol);
    if (last)
        XFree(last);
    m_haveSaved = true;
}

void KeysysConvert::changeKeyboardMapping(int set) {
    if (!s_display || set == m_installedSet)
        return;
    if (!m_haveSaved)
        saveMapping();
    m_installedSet = set;
    if (set >= 0 && set < kSets.size())
        for (int index : kSets[set])
            install(index);
    install(22);
    XSync(s_display, False);
}

void KeysysConvert::resetDefaultMapping() {
    if (!s_display || !m_haveSaved)
        return;
    m_installedSet = kNoSet;
    std::vector<KeySym> rows(m_savedRows.begin(), m_savedRows.end());
    XChangeKeyboardMapping(s_display, kFirstSaved, m_savedPerCode, rows.data(), kSavedCount);
    std::vector<KeySym> last(m_saved255.begin(), m_saved255.end());
    XChangeKeyboardMapping(s_display, kVoidCode, m_savedPerCode, last.data(), 1);
    XSync(s_display, False);
}

// The character itself is never traced: typed text stays out of every log.
unsigned char KeysysConvert::ConvertKeySymToCode(const QString& character) {
    if (character == QLatin1String("0xffe1"))
        return 50;
    const int symbol = m_codeMap.getKeyCodeMap(character);
    if (symbol < 0)
        return 0;
    return ConvertKeySymToCode(symbol);
}

unsigned char KeysysConvert::ConvertKeySymToCode(int keySymbol) {
    if (keySymbol == XK_Shift_L)
        return 50;
    if (keySymbol == XK_VoidSymbol)
        return kVoidCode;
    if (!s_display || keySymbol < 0)
        return 0;
    return static_cast<unsigned char>(XKeysymToKeycode(s_display, static_cast<KeySym>(keySymbol)));
}
