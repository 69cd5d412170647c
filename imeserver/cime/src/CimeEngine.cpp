#include <cime/CimeEngine.h>

#include "cime_data.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace cime;

char gInput_Bar[kMaxBar + 2];
char gInput_Bar_Original[kMaxBar + 2];

namespace {

uint64_t* sInput_Bar_Address = nullptr;
uint64_t (*sCandidate_Lst_Address)[kMaxPhraseLength + 1] = nullptr;
uint32_t* spCursor = nullptr;
uint32_t* spPyBarChnLength = nullptr;
uint32_t* sMode = nullptr;
uint32_t sCursor = 0;
int PuncSymmetry = 0;

constexpr int kModePinyin = 1;
constexpr int kModeCangjie = 2;

std::string bar() {
    return std::string(gInput_Bar, strnlen(gInput_Bar, kMaxBar + 1));
}

void setBar(const std::string& s) {
    std::memset(gInput_Bar, 0, sizeof gInput_Bar);
    std::memcpy(gInput_Bar, s.data(), std::min(s.size(), static_cast<size_t>(kMaxBar)));
}

int selected() {
    int n = 0;
    while (n < kMaxPhraseLength && gCandidate_Sel[n])
        ++n;
    return n;
}

int mode() {
    return sMode ? static_cast<int>(*sMode) : kModePinyin;
}

bool isSeparator(char c) {
    return c == ' ' || c == '\'';
}

// True when some written syllable of the table begins with text.
bool startsSyllable(const std::string& text) {
    for (int i = 0; i < kSyllableCount; ++i) {
        const char* s = reinterpret_cast<const char*>(py_table + 10 * i);
        if (strncmp(s, text.c_str(), text.size()) == 0 && strnlen(s, 8) >= text.size())
            return true;
    }
    return false;
}

// The (initial, final) of a written syllable, by its first equal record; false when there is none.
bool lookupSyllable(const std::string& text, uint8_t pair[2]) {
    for (int i = 0; i < kSyllableCount; ++i) {
        const char* s = reinterpret_cast<const char*>(py_table + 10 * i);
        if (strnlen(s, 8) == text.size() && strncmp(s, text.c_str(), text.size()) == 0) {
            pair[0] = py_table[10 * i + 8];
            pair[1] = py_table[10 * i + 9];
            return true;
        }
    }
    return false;
}

void clearPage() {
    std::memset(gCandidate_Lst, 0, sizeof gCandidate_Lst);
    std::memset(gCandidate_Lst_Char_Num, 0, sizeof gCandidate_Lst_Char_Num);
    gCandidate_Lst_Num = 0;
}

void clearSelection() {
    std::memset(gCandidate_Sel, 0, sizeof gCandidate_Sel);
    std::memset(gCandidate_Sel_Char_Num, 0, sizeof gCandidate_Sel_Char_Num);
}

void clearAssociation() {
    std::memset(gAssociation_Sel, 0, sizeof gAssociation_Sel);
}

void overflowRule() {
    std::string b = bar();
    if (std::count_if(b.begin(), b.end(), isSeparator) < 8)
        return;
    std::string out;
    uint32_t cursor = sCursor;
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i] == '\'') {
            if (i < sCursor)
                --cursor;
            continue;
        }
        out += b[i];
    }
    setBar(out);
    sCursor = cursor;
}

void searchFirst() {
    std::memset(gSearch_Cond, 0, sizeof gSearch_Cond);
    clearPage();
    const std::string b = bar();
    if (mode() == kModePinyin) {
        int n = 0;
        size_t i = 0;
        while (i < b.size() && n < kMaxPhraseLength) {
            while (i < b.size() && isSeparator(b[i]))
                ++i;
            std::string syllable;
            while (i < b.size() && !isSeparator(b[i])) {
                if (static_cast<unsigned char>(b[i]) <= 127 && syllable.size() < 7)
                    syllable += b[i];
                ++i;
            }
            if (syllable.empty())
                break;
            uint8_t pair[2];
            if (!lookupSyllable(syllable, pair)) {
                std::memset(gSearch_Cond, 0, sizeof gSearch_Cond);
                return;
            }
            gSearch_Cond[2 * n] = pair[0];
            gSearch_Cond[2 * n + 1] = pair[1];
            ++n;
        }
        if (!n)
            return;
    } else {
        std::memcpy(gSearch_Cond, b.data(), std::min(b.size(), sizeof gSearch_Cond - 1));
    }
    vrnCimeSearch(0, kPageSize);
}

void divideAndSearch() {
    if (mode() == kModePinyin) {
        vrnCimePyDiv();
        overflowRule();
    }
    gSearch_Char_No2 = kCharCount;
    searchFirst();
}

// Undoes the selections: the saved bar comes back and the cursor keeps its place in it.
void retrieve() {
    const int s = selected();
    if (!s)
        return;
    const std::string saved(gInput_Bar_Original, strnlen(gInput_Bar_Original, kMaxBar + 1));
    const std::string current = bar();
    if (sCursor > static_cast<uint32_t>(2 * s)) {
        sCursor = sCursor - 2 * s + static_cast<uint32_t>(saved.size() - current.size());
    } else {
        const int want = static_cast<int>(sCursor / 2);
        int seen = 0;
        uint32_t at = static_cast<uint32_t>(want);
        for (size_t i = 0; i < saved.size(); ++i)
            if (isSeparator(saved[i]) && ++seen == want) {
                at = static_cast<uint32_t>(i);
                break;
            }
        sCursor = at;
    }
    setBar(saved);
    clearSelection();
}

void output() {
    const int s = selected();
    if (spPyBarChnLength)
        *spPyBarChnLength = static_cast<uint32_t>(s);
    if (sInput_Bar_Address) {
        std::memset(sInput_Bar_Address, 0, sizeof(uint64_t) * kInputBarSlots);
        int k = 0;
        for (int i = 0; i < s && k < kInputBarSlots - 1; ++i)
            sInput_Bar_Address[k++] = gCandidate_Sel[i];
        for (char c : bar())
            if (k < kInputBarSlots - 1)
                sInput_Bar_Address[k++] = static_cast<unsigned char>(c == ' ' ? '\'' : c);
    }
    if (sCandidate_Lst_Address)
        for (int i = 0; i < kPageSize; ++i) {
            for (int j = 0; j < kMaxPhraseLength; ++j)
                sCandidate_Lst_Address[i][j] = gCandidate_Lst[i][j];
            sCandidate_Lst_Address[i][kMaxPhraseLength] = 0;
        }
    if (spCursor)
        *spCursor = sCursor;
}

int choose(int index) {
    if (index < 0 || index >= gCandidate_Lst_Num || !gCandidate_Lst[index][0])
        return -1;
    const int before = selected();
    if (!before)
        std::memcpy(gInput_Bar_Original, gInput_Bar, sizeof gInput_Bar);
    int n = 0;
    while (n < kMaxPhraseLength && gCandidate_Lst[index][n])
        ++n;
    int a = 0;
    while (a <= kMaxPhraseLength && gAssociation_Sel[a])
        ++a;
    // The bar keeps the text after its n-th separator.
    const std::string b = bar();
    int seen = 0;
    size_t cut = std::string::npos;
    for (size_t i = 0; i < b.size(); ++i)
        if (isSeparator(b[i]) && ++seen == n) {
            cut = i;
            break;
        }
    const uint32_t c = sCursor;
    if (cut == std::string::npos || mode() == kModeCangjie) {
        setBar("");
        sCursor = 0;
    } else {
        setBar(b.substr(cut + 1));
        if (c <= static_cast<uint32_t>(2 * before))
            sCursor = c;
        else if (c <= static_cast<uint32_t>(2 * before) + cut + 1)
            sCursor = static_cast<uint32_t>(2 * (before + n));
        else
            sCursor = static_cast<uint32_t>(c + 2 * n - 1 - cut);
    }
    int s = before;
    for (int j = a; j < n && s < kMaxPhraseLength; ++j, ++s) {
        gCandidate_Sel[s] = gCandidate_Lst[index][j];
        gCandidate_Sel_Char_Num[s] = gCandidate_Lst_Char_Num[index][j];
    }
    // Frequency learning reads the page's positions: a one-step completion is noted before the page goes.
    if (bar().empty() && before == 0)
        vrnCimeNotifyChoice(index);
    clearPage();
    if (bar().empty()) {
        std::memset(gSearch_Cond, 0, sizeof gSearch_Cond);
        if (before > 0)
            vrnCimeAddUserPhrase(gCandidate_Sel);
        for (int j = 0; j < selected() && a + j <= kMaxPhraseLength; ++j)
            gAssociation_Sel[a + j] = gCandidate_Sel[j];
        vrnCimeSearch(0, kPageSize);
        if (gCandidate_Lst_Num > 0)
            return 2;
        clearAssociation();
        return 1;
    }
    if (before > 6)
        return 0;
    gSearch_Char_No2 = kCharCount;
    searchFirst();
    return 0;
}

int insert(char ch) {
    if (ch == ' ' && bar().empty())
        return -1;
    clearAssociation();
    retrieve();
    std::string b = bar();
    if (b.size() > kMaxBar - 1)
        return 0;
    const uint32_t at = std::min<uint32_t>(sCursor, static_cast<uint32_t>(b.size()));
    if (ch == ' ' && (at == 0 || (at > 0 && b[at - 1] == ' ') || (at < b.size() && b[at] == ' '))) {
        return 0;
    }
    b.insert(b.begin() + at, ch);
    setBar(b);
    sCursor = at + 1;
    divideAndSearch();
    return 0;
}

} // namespace

void vrnCimePyDiv() {
    std::string b;
    uint32_t cursor = sCursor;
    const std::string original = bar();
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i] == '\'') {
            if (i < sCursor)
                --cursor;
            continue;
        }
        b += original[i];
    }
    const uint32_t remembered = cursor;
    auto undivided = [&] {
        setBar(b);
        sCursor = remembered;
    };
    if (std::any_of(b.begin(), b.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        undivided();
        return;
    }
    std::string text = b;
    std::string result;
    if (!text.empty() && text.back() == ' ') {
        result = " ";
        text.pop_back();
    }
    while (!text.empty()) {
        size_t start = std::string::npos;
        for (size_t i = 0; i < text.size(); ++i)
            if (startsSyllable(text.substr(i))) {
                start = i;
                break;
            }
        if (start == std::string::npos) {
            undivided();
            return;
        }
        std::string tail = text.substr(start);
        text.resize(start);
        if (!text.empty() && text.back() == ' ') {
            tail = " " + tail;
            text.pop_back();
        } else if (start > 0) {
            tail = "'" + tail;
            if (cursor >= start)
                ++cursor;
        }
        result = tail + result;
        if (result.size() > kMaxBar) {
            undivided();
            return;
        }
    }
    setBar(result);
    sCursor = cursor;
}

int vrnCimeInit(uint64_t* inputBar, uint64_t (*candidatePage)[kMaxPhraseLength + 1], uint32_t* cursor,
                uint32_t* selectedCount, uint16_t* charList, uint16_t* phraseList, uint16_t* userLibrary,
                uint32_t* modeValue) {
    sInput_Bar_Address = inputBar;
    sCandidate_Lst_Address = candidatePage;
    spCursor = cursor;
    spPyBarChnLength = selectedCount;
    sMode = modeValue;
    CimeMode = modeValue;
    vrnCimeSendCharList(charList);
    vrnCimeSendPhraseList(phraseList);
    vrnCimeSendPhraseUserLib(userLibrary, kUserLibraryEntries);
    if (!gPy_Match_Rule)
        vrnCimeSetMatchMask(0);
    vrnCimeSetPhraseListSep();
    vrnCimeResetSearch();
    std::memset(gInput_Bar, 0, sizeof gInput_Bar);
    std::memset(gInput_Bar_Original, 0, sizeof gInput_Bar_Original);
    sCursor = 0;
    if (modeValue)
        *modeValue = kModePinyin;
    PuncSymmetry = 0;
    output();
    return 1;
}

int vrnCimeGetCandidateSelectedLen() {
    return selected();
}

int vrnCimeHandleKey(int key) {
    const int s = selected();
    const uint32_t limit = static_cast<uint32_t>(bar().size() + 2 * s);
    if (sCursor > limit)
        sCursor = limit;
    int result = 0;
    if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == kKeySpace) {
        if (insert(static_cast<char>(key)) < 0)
            return 0;
    } else if (key >= '0' && key <= '9') {
        if (gCandidate_Lst_Num > 0) {
            const int r = choose(key == '0' ? 9 : key - '1');
            if (r < 0)
                return 0;
            result = r;
        }
    } else {
        switch (key) {
        case kKeySwitchMode:
            setBar("");
            clearSelection();
            clearPage();
            sCursor = 0;
            if (sMode)
                *sMode = *sMode == kModePinyin ? kModeCangjie : kModePinyin;
            result = 1;
            break;
        case kKeyBackspace:
            if (sCursor == 0) {
                clearAssociation();
                clearPage();
                result = 1;
                break;
            }
            retrieve();
            if (bar().empty()) {
                result = 1;
                break;
            }
            if (sCursor == 0) {
                divideAndSearch();
                break;
            } else {
                std::string b = bar();
                const size_t at = std::min<size_t>(sCursor, b.size());
                const char gone = b[at - 1];
                b.erase(at - 1, 1);
                setBar(b);
                sCursor = static_cast<uint32_t>(at - 1);
                if (b.empty()) {
                    result = 1;
                    break;
                }
                if (isSeparator(gone)) {
                    gSearch_Char_No2 = kCharCount;
                    searchFirst();
                } else {
                    divideAndSearch();
                }
            }
            break;
        case kKeyDelete: {
            retrieve();
            std::string b = bar();
            if (b.empty()) {
                result = 1;
                break;
            }
            if (sCursor >= b.size()) {
                divideAndSearch();
                break;
            }
            const char gone = b[sCursor];
            b.erase(sCursor, 1);
            setBar(b);
            if (b.empty()) {
                result = 1;
                break;
            }
            if (!isSeparator(gone) && mode() == kModePinyin) {
                vrnCimePyDiv();
                overflowRule();
            }
            gSearch_Char_No2 = kCharCount;
            searchFirst();
            break;
        }
        case kKeyPreviousPage:
        case kKeyNextPage:
            if (!gAssociation_Sel[0] && (!gSearch_Cond[0] || (bar().empty() && !s))) {
                result = gCandidate_Lst_Num == 0 ? 1 : 0;
                break;
            }
            if (key == kKeyNextPage)
                vrnCimeSearchNext(kPageSize);
            else
                vrnCimeSearchPre(kPageSize);
            break;
        case kKeyKeepLetters: {
            clearAssociation();
            std::string b = bar();
            b.erase(std::remove(b.begin(), b.end(), '\''), b.end());
            setBar(b);
            result = 1;
            break;
        }
        case kKeyUndo:
            sCursor = 0;
            if (s) {
                setBar(std::string(gInput_Bar_Original, strnlen(gInput_Bar_Original, kMaxBar + 1)));
                clearSelection();
                divideAndSearch();
            }
            break;
        case kKeyEnd:
            sCursor = limit;
            break;
        case kKeyLeft:
            if (sCursor == 0)
                break;
            if (!s || sCursor > static_cast<uint32_t>(2 * s)) {
                --sCursor;
            } else {
                retrieve();
                if (sCursor > 0)
                    --sCursor;
                divideAndSearch();
            }
            break;
        case kKeyRight:
            if (sCursor < static_cast<uint32_t>(2 * s))
                sCursor += 2;
            else if (sCursor < limit)
                ++sCursor;
            break;
        case kKeyCancel:
            setBar("");
            clearSelection();
            clearPage();
            sCursor = 0;
            result = 1;
            break;
        default:
            break;
        }
    }
    output();
    if (result == 1 || result == 2) {
        setBar("");
        clearSelection();
        sCursor = 0;
        if (result == 1)
            clearPage();
    }
    return result;
}

namespace {

// ASCII character, first mark, second mark, symmetric-state bit; marks are GB18030 codes.
struct Punctuation {
    uint16_t ascii, first, second, bit;
};
const Punctuation cPunctuation[38] = {
    {'!', 0xA1A3, 0, 0},      {'#', 0xA3A3, 0, 0},      {'$', 0xA4A3, 0, 0},      {'%', 0xA5A3, 0, 0},
    {'&', 0xA6A3, 0, 0},      {'(', 0xA8A3, 0, 0},      {')', 0xA9A3, 0, 0},      {'*', 0xAAA3, 0, 0},
    {'+', 0xABA3, 0, 0},      {',', 0xACA3, 0, 0},      {'.', 0xA3A1, 0, 0},      {'/', 0xAFA3, 0, 0},
    {'0', 0x30, 0, 0},        {'1', 0x31, 0, 0},        {'2', 0x32, 0, 0},        {'3', 0x33, 0, 0},
    {'4', 0x34, 0, 0},        {'5', 0x35, 0, 0},        {'6', 0x36, 0, 0},        {'7', 0x37, 0, 0},
    {'8', 0x38, 0, 0},        {'9', 0x39, 0, 0},        {'~', 0xABA1, 0, 0},      {'}', 0xB3A1, 0, 0},
    {':', 0xBAA3, 0, 0},      {';', 0xBBA3, 0, 0},      {'<', 0xB6A1, 0xB4A1, 0}, {'=', 0xADA3, 0, 0},
    {'>', 0xB7A1, 0xB5A1, 0}, {'?', 0xBFA3, 0, 0},      {'@', 0xC0A3, 0, 0},      {'[', 0xDBA3, 0xBEA1, 0},
    {'\\', 0xA2A1, 0, 0},     {']', 0xDDA3, 0xBFA1, 0}, {'_', 0xADA3, 0, 0},      {'`', 0xAEA3, 0, 0},
    {'{', 0xB2A1, 0, 0},      {'|', 0xA4A1, 0, 0},
};
const Punctuation mPunctuation[2] = {{'-', 0xAAA1, 0xAAA1, 0}, {'^', 0xADA1, 0xADA1, 0}};
const Punctuation sPunctuation[2] = {{'"', 0xB0A1, 0xB1A1, 1}, {'\'', 0xAEA1, 0xAFA1, 2}};

} // namespace

int vrnCimeHandlePunctuation(int character) {
    if (gCandidate_Lst_Num > 0)
        return 0;
    int marks = 0;
    auto selectMark = [&](uint64_t code) {
        if (marks < kMaxPhraseLength)
            gCandidate_Sel[marks++] = code;
    };
    clearSelection();
    for (const Punctuation& p : sPunctuation)
        if (p.ascii == character) {
            const bool open = !(PuncSymmetry & (1 << p.bit));
            selectMark(open ? p.first : p.second);
            PuncSymmetry ^= 1 << p.bit;
        }
    for (const Punctuation& p : mPunctuation)
        if (p.ascii == character) {
            selectMark(p.first);
            selectMark(p.second);
        }
    for (const Punctuation& p : cPunctuation)
        if (p.ascii == character) {
            if (p.second) {
                clearPage();
                gCandidate_Lst[0][0] = p.first;
                gCandidate_Lst[1][0] = p.second;
                gCandidate_Lst_Num = 2;
            } else {
                selectMark(p.first);
            }
        }
    output();
    if (!marks)
        return 0;
    setBar("");
    clearSelection();
    clearPage();
    sCursor = 0;
    return 1;
}
