#include <cime/CimeDict.h>

#include "cime_data.h"

#include <algorithm>
#include <cstring>

using namespace cime;

uint8_t gSearch_Cond[kConditionBytes];
const uint32_t* CimeMode = nullptr;
uint64_t gCandidate_Lst[kPageSize][kMaxPhraseLength + 1];
uint16_t gCandidate_Lst_Char_Num[kPageSize][kMaxPhraseLength];
int gCandidate_Lst_Num = 0;
int gCandidate_Char_Idx[kPageSize];
int gCandidate_Char_Num = 0;
int gCandidate_Phrase_Idx[kPageSize];
int gCandidate_Phrase_Num = 0;
int gSearch_Char_Begin = 0, gSearch_Char_End = 0, gSearch_Phrase_Begin = 0, gSearch_Phrase_End = 0;
bool gFlag_In_Phrase = false;
int gSearch_Char_No2 = kCharCount;
int gSearch_Phrase_No1 = 0;
uint64_t chn_char_unicode = 0, chn_begin_unicode = 0, chn_end_unicode = 0;
uint64_t gAssociation_Sel[kMaxPhraseLength + 1];
uint64_t gCandidate_Sel[kMaxPhraseLength + 1];
uint16_t gCandidate_Sel_Char_Num[kMaxPhraseLength];
uint8_t gSm_Mask[47];
uint8_t gYm_Mask[40];
uint16_t gPy_Match_Rule = 0;
uint16_t* gChn_Char_Lst = nullptr;
uint16_t* gChn_Phrase_Lst = nullptr;
uint16_t* gChn_Phrase_Userlib = nullptr;
int gChn_Phrase_Userlib_Size = 0;
int gChn_Phrase_Userlib_Num = 0;
int gChn_Phrase_Lst_Sep[7];

namespace {

constexpr int kModePinyin = 1;
constexpr int kModeCangjie = 2;
constexpr int kUserLibEntries = kUserLibraryEntries;

int mode() {
    return CimeMode ? static_cast<int>(*CimeMode) : 0;
}

// The character number at a position of the character order list, kept within the library (an
// order list comes from a file).
int charAt(int position) {
    if (!gChn_Char_Lst || position < 0 || position >= kCharCount)
        return -1;
    const int n = gChn_Char_Lst[position];
    return n < kCharCount ? n : -1;
}

int lastPhrasePosition() {
    return kPhraseCount - 1 + gChn_Phrase_Userlib_Num;
}

int syllableCount() {
    int n = 0;
    for (int i = 0; i < 2 * kMaxPhraseLength && gSearch_Cond[i]; i += 2)
        ++n;
    return n;
}

int letterCount() {
    return static_cast<int>(strnlen(reinterpret_cast<const char*>(gSearch_Cond), kConditionBytes));
}

bool associating() {
    return gAssociation_Sel[0] != 0;
}

int groupStart(int syllables) {
    return syllables >= 2 ? gChn_Phrase_Lst_Sep[std::min(syllables, kMaxPhraseLength) - 2] : 0;
}

bool charMatches(int n) {
    if (n < 0)
        return false;
    if (mode() == kModePinyin) {
        const uint8_t c[2] = {vrnCimeCharInitial(n), vrnCimeCharFinal(n)};
        return gSearch_Cond[0] && vrnCimePyMatch(gSearch_Cond, c);
    }
    if (mode() == kModeCangjie) {
        char code[7];
        return gSearch_Cond[0] && vrnCimeCjMatch(vrnCimeCharCangjie(n, code), gSearch_Cond);
    }
    return false;
}

bool phraseMatches(int position) {
    const uint16_t* p = vrnCimePhLoc(position);
    const int length = vrnCimePhLen(position);
    if (!p)
        return false;
    if (associating())
        return vrnCimeAssoMatch(gAssociation_Sel, p, length);
    return vrnCimePhMatch(gSearch_Cond, p, length);
}

struct Saved {
    int charBegin, charEnd, phraseBegin, phraseEnd, charNum, phraseNum;
    bool inPhrase;
    int charIdx[kPageSize], phraseIdx[kPageSize];
    uint64_t last, begin, end;
};

Saved save() {
    Saved s{gSearch_Char_Begin,
            gSearch_Char_End,
            gSearch_Phrase_Begin,
            gSearch_Phrase_End,
            gCandidate_Char_Num,
            gCandidate_Phrase_Num,
            gFlag_In_Phrase,
            {},
            {},
            chn_char_unicode,
            chn_begin_unicode,
            chn_end_unicode};
    std::memcpy(s.charIdx, gCandidate_Char_Idx, sizeof s.charIdx);
    std::memcpy(s.phraseIdx, gCandidate_Phrase_Idx, sizeof s.phraseIdx);
    return s;
}

void restore(const Saved& s) {
    gSearch_Char_Begin = s.charBegin;
    gSearch_Char_End = s.charEnd;
    gSearch_Phrase_Begin = s.phraseBegin;
    gSearch_Phrase_End = s.phraseEnd;
    gCandidate_Char_Num = s.charNum;
    gCandidate_Phrase_Num = s.phraseNum;
    gFlag_In_Phrase = s.inPhrase;
    std::memcpy(gCandidate_Char_Idx, s.charIdx, sizeof s.charIdx);
    std::memcpy(gCandidate_Phrase_Idx, s.phraseIdx, sizeof s.phraseIdx);
    chn_char_unicode = s.last;
    chn_begin_unicode = s.begin;
    chn_end_unicode = s.end;
}

void writePage() {
    std::memset(gCandidate_Lst, 0, sizeof gCandidate_Lst);
    std::memset(gCandidate_Lst_Char_Num, 0, sizeof gCandidate_Lst_Char_Num);
    int k = 0;
    for (int i = 0; i < gCandidate_Phrase_Num && k < kPageSize; ++i, ++k) {
        const uint16_t* p = vrnCimePhLoc(gCandidate_Phrase_Idx[i]);
        const int length = std::min(vrnCimePhLen(gCandidate_Phrase_Idx[i]), kMaxPhraseLength);
        for (int j = 0; p && j < length; ++j) {
            gCandidate_Lst[k][j] = vrnCimeCharCode(p[j]);
            gCandidate_Lst_Char_Num[k][j] = p[j];
        }
    }
    for (int i = 0; i < gCandidate_Char_Num && k < kPageSize; ++i, ++k) {
        const int n = charAt(gCandidate_Char_Idx[i]);
        gCandidate_Lst[k][0] = vrnCimeCharCode(n);
        gCandidate_Lst_Char_Num[k][0] = static_cast<uint16_t>(n < 0 ? 0 : n);
    }
    gCandidate_Lst_Num = k;
}

const uint8_t* record(int n) {
    return (n >= 0 && n < kCharCount) ? chn_char_lib + 16 * n : nullptr;
}

} // namespace

// ---- the built-in libraries ---------------------------------------------------------------------

int vrnCimeCharCount() {
    return kCharCount;
}
int vrnCimePhraseCount() {
    return kPhraseCount;
}
uint8_t vrnCimeCharInitial(int n) {
    const uint8_t* r = record(n);
    return r ? r[0] : 0;
}
uint8_t vrnCimeCharFinal(int n) {
    const uint8_t* r = record(n);
    return r ? r[1] : 0;
}
uint64_t vrnCimeCharCode(int n) {
    const uint8_t* r = record(n);
    uint64_t code = 0;
    for (int i = 7; r && i >= 0; --i)
        code = (code << 8) | r[8 + i];
    return code;
}
const char* vrnCimeCharCangjie(int n, char out[7]) {
    std::memset(out, 0, 7);
    if (const uint8_t* r = record(n))
        std::memcpy(out, r + 2, 6);
    return out;
}

// ---- matching -----------------------------------------------------------------------------------

int vrnCimePyMatch(const uint8_t input[2], const uint8_t character[2]) {
    const uint8_t i1 = input[0], f1 = input[1], i2 = character[0], f2 = character[1];
    if (gPy_Match_Rule & (1u << 12)) {
        if ((i1 == 34 && f1 == 3 && i2 == 9 && f2 == 11) || (i1 == 9 && f1 == 11 && i2 == 34 && f2 == 3))
            return 1;
    }
    if (i1 >= sizeof gSm_Mask || f1 >= sizeof gYm_Mask)
        return 0;
    if (gSm_Mask[i1] & (i1 ^ i2))
        return 0;
    if (f1 == 0)
        return 1;
    return (gYm_Mask[f1] & (f1 ^ f2)) == 0;
}

int vrnCimeCjHeadMatch(const char* code, const uint8_t input[2]) {
    if (!code[0] || input[0] != static_cast<uint8_t>(code[0]) || !input[1])
        return 0;
    if (input[1] == static_cast<uint8_t>(code[1]))
        return 1;
    return !code[1] && input[1] == input[0];
}

int vrnCimeCjMatch(const char* code, const uint8_t* input) {
    for (int i = 0; i < kConditionBytes && input[i]; ++i)
        if (i >= 6 || static_cast<uint8_t>(code[i]) != input[i])
            return 0;
    return 1;
}

int vrnCimePhMatch(const uint8_t* condition, const uint16_t* phrase, int length) {
    if (length < 1)
        return 1;
    if (!condition[0])
        return 0;
    for (int k = 0;; ++k) {
        if (k == length || k == kMaxPhraseLength)
            return 1;
        const uint8_t* entry = condition + 2 * k;
        if (mode() == kModePinyin) {
            if (!entry[0])
                return 0;
            const uint8_t c[2] = {vrnCimeCharInitial(phrase[k]), vrnCimeCharFinal(phrase[k])};
            if (!vrnCimePyMatch(entry, c))
                return 0;
        } else if (mode() == kModeCangjie) {
            if (!entry[0])
                return 0;
            char code[7];
            if (!vrnCimeCjHeadMatch(vrnCimeCharCangjie(phrase[k], code), entry))
                return 0;
        }
    }
}

int vrnCimeAssoMatch(const uint64_t* association, const uint16_t* phrase, int length) {
    int k = 0;
    while (k <= kMaxPhraseLength && association[k])
        ++k;
    if (length <= k)
        return 0;
    for (int i = 0; i < k; ++i)
        if (vrnCimeCharCode(phrase[i]) != association[i])
            return 0;
    return 1;
}

namespace {
// Length of the user phrase at an offset, up to its terminator (at most 9 entries); 0 without one.
int userLength(int offset) {
    if (!gChn_Phrase_Userlib || offset < 0)
        return 0;
    for (int i = 0; i <= kMaxPhraseLength && offset + i < kUserLibEntries; ++i)
        if (gChn_Phrase_Userlib[offset + i] == kTerminator)
            return i;
    return 0;
}
} // namespace

const uint16_t* vrnCimePhLoc(int position) {
    if (!gChn_Phrase_Lst || position < 0 || position > lastPhrasePosition())
        return nullptr;
    const int number = gChn_Phrase_Lst[position];
    if (number >= kPhraseCount) {
        const int offset = number - kPhraseCount;
        return userLength(offset) ? gChn_Phrase_Userlib + offset : nullptr;
    }
    for (int g = 6; g >= 0; --g) {
        if (number >= chn_phrase_lib_sep[g].first) {
            const int length = g + 2;
            const size_t at = chn_phrase_lib_sep[g].offset +
                              static_cast<size_t>(length) * (number - chn_phrase_lib_sep[g].first);
            return at + length <= static_cast<size_t>(kPhraseLibUnits) ? chn_phrase_lib + at : nullptr;
        }
    }
    return nullptr;
}

int vrnCimePhLen(int position) {
    if (!vrnCimePhLoc(position))
        return 0;
    const int number = gChn_Phrase_Lst[position];
    if (number >= kPhraseCount)
        return userLength(number - kPhraseCount);
    for (int g = 6; g >= 0; --g)
        if (number >= chn_phrase_lib_sep[g].first)
            return g + 2;
    return 0;
}

// ---- search -------------------------------------------------------------------------------------

void vrnCimeSearchChar(int direction, int wanted) {
    wanted = std::min(std::max(wanted, 0), kPageSize);
    int count = 0;
    if (direction >= 0) {
        int p = 0;
        if (direction == 0) {
            chn_char_unicode = chn_begin_unicode = chn_end_unicode = 0;
            gSearch_Char_No2 = kCharCount;
        } else {
            p = gSearch_Char_End;
        }
        gSearch_Char_Begin = p;
        for (; p < kCharCount && count < wanted; ++p) {
            const int n = charAt(p);
            if (!charMatches(n))
                continue;
            const uint64_t code = vrnCimeCharCode(n);
            if (code == chn_char_unicode)
                continue;
            gCandidate_Char_Idx[count++] = p;
            chn_char_unicode = code;
            if (count == 1)
                chn_begin_unicode = code;
            chn_end_unicode = code;
            if (direction == 0 && count == 2)
                gSearch_Char_No2 = p;
        }
        gSearch_Char_End = p;
    } else {
        const int end = gSearch_Char_Begin;
        int slots[kPageSize];
        uint64_t previous = chn_begin_unicode;
        int p = end - 1;
        for (; p >= 0 && count < wanted; --p) {
            const int n = charAt(p);
            if (!charMatches(n))
                continue;
            const uint64_t code = vrnCimeCharCode(n);
            if (code == previous)
                continue;
            slots[kPageSize - 1 - count++] = p;
            previous = code;
        }
        if (count) {
            std::memmove(gCandidate_Char_Idx, slots + kPageSize - count, sizeof(int) * count);
            gSearch_Char_End = end;
            gSearch_Char_Begin = p + 1;
            chn_begin_unicode = vrnCimeCharCode(charAt(gCandidate_Char_Idx[0]));
            chn_end_unicode = chn_char_unicode = vrnCimeCharCode(charAt(gCandidate_Char_Idx[count - 1]));
        }
    }
    gCandidate_Char_Num = count;
}

void vrnCimeSearchPhrase(int direction, int wanted) {
    wanted = std::min(std::max(wanted, 0), kPageSize);
    const int syllables = syllableCount();
    const int floor = groupStart(syllables);
    const int last = lastPhrasePosition();
    int count = 0;
    if (direction == 0)
        gSearch_Phrase_End = 0;
    if (direction >= 0) {
        int p = syllables < 2 ? gSearch_Phrase_End : std::max(gSearch_Phrase_End, floor);
        gSearch_Phrase_Begin = gSearch_Phrase_No1 = p;
        for (; p <= last && count < wanted; ++p)
            if (phraseMatches(p))
                gCandidate_Phrase_Idx[count++] = p;
        gSearch_Phrase_End = p;
    } else {
        const int end = gSearch_Phrase_Begin;
        int slots[kPageSize];
        int p = end - 1;
        for (; p >= floor && count < wanted; --p)
            if (phraseMatches(p))
                slots[kPageSize - 1 - count++] = p;
        if (count) {
            std::memmove(gCandidate_Phrase_Idx, slots + kPageSize - count, sizeof(int) * count);
            gSearch_Phrase_End = end;
            gSearch_Phrase_Begin = p + 1;
        }
    }
    gCandidate_Phrase_Num = count;
}

int vrnCimeSearch(int direction, int wanted) {
    wanted = std::min(std::max(wanted, 0), kPageSize);
    if (direction == 0)
        gCandidate_Char_Num = gCandidate_Phrase_Num = 0;
    const Saved before = save();
    const bool phraseInput = mode() == kModeCangjie ? letterCount() >= 3 : syllableCount() >= 2;
    if (associating()) {
        gCandidate_Char_Num = 0;
        vrnCimeSearchPhrase(direction, wanted);
        if (direction != 0 && gCandidate_Phrase_Num == 0) {
            restore(before);
            return gCandidate_Lst_Num;
        }
    } else if (phraseInput) {
        if (direction == 0) {
            gFlag_In_Phrase = true;
            vrnCimeSearchPhrase(0, wanted);
            if (gCandidate_Phrase_Num < wanted) {
                gFlag_In_Phrase = false;
                vrnCimeSearchChar(0, wanted - gCandidate_Phrase_Num);
            }
        } else if (direction > 0) {
            if (gFlag_In_Phrase) {
                vrnCimeSearchPhrase(1, wanted);
                gCandidate_Char_Num = 0;
                if (gCandidate_Phrase_Num < wanted) {
                    gFlag_In_Phrase = false;
                    vrnCimeSearchChar(0, wanted - gCandidate_Phrase_Num);
                }
            } else {
                gCandidate_Phrase_Num = 0;
                vrnCimeSearchChar(1, wanted);
            }
        } else {
            if (gFlag_In_Phrase) {
                gCandidate_Char_Num = 0;
                vrnCimeSearchPhrase(-1, wanted);
            } else {
                vrnCimeSearchChar(-1, wanted);
                if (gCandidate_Char_Num == 0) {
                    // The page began with the first character: the phrases before it come back.
                    vrnCimeSearchPhrase(-1, wanted);
                    gFlag_In_Phrase = true;
                } else if (gCandidate_Char_Num < wanted) {
                    // The page that turned from phrases to characters: its phrases are the last ones.
                    gSearch_Phrase_Begin = gSearch_Phrase_End;
                    vrnCimeSearchPhrase(-1, wanted - gCandidate_Char_Num);
                    if (gCandidate_Phrase_Num)
                        gFlag_In_Phrase = false;
                } else {
                    gCandidate_Phrase_Num = 0;
                }
            }
        }
        if (direction != 0 && gCandidate_Phrase_Num + gCandidate_Char_Num == 0) {
            restore(before);
            return gCandidate_Lst_Num;
        }
    } else {
        gCandidate_Phrase_Num = 0;
        vrnCimeSearchChar(direction, wanted);
        if (direction != 0 && gCandidate_Char_Num == 0) {
            restore(before);
            return gCandidate_Lst_Num;
        }
    }
    writePage();
    return gCandidate_Lst_Num;
}

void vrnCimeSearchNext(int wanted) {
    if (wanted < 1) {
        gCandidate_Lst_Num = 0;
        return;
    }
    vrnCimeSearch(1, wanted);
    for (int i = gCandidate_Lst_Num; i < kPageSize; ++i)
        std::memset(gCandidate_Lst[i], 0, sizeof gCandidate_Lst[i]);
}

void vrnCimeSearchPre(int wanted) {
    vrnCimeSearch(-1, wanted);
}

// ---- learning -----------------------------------------------------------------------------------

void vrnCimeNotifyChoice(int index) {
    if (index < 0 || index >= gCandidate_Lst_Num)
        return;
    if (index < gCandidate_Phrase_Num)
        vrnCimeSelectPhrase(gCandidate_Phrase_Idx[index]);
    else if (index - gCandidate_Phrase_Num < gCandidate_Char_Num)
        vrnCimeSelectChar(gCandidate_Char_Idx[index - gCandidate_Phrase_Num]);
}

void vrnCimeSelectChar(int position) {
    const int to = gSearch_Char_No2;
    if (!gChn_Char_Lst || position <= to || position >= kCharCount || to < 0)
        return;
    const uint16_t v = gChn_Char_Lst[position];
    std::memmove(gChn_Char_Lst + to + 1, gChn_Char_Lst + to, sizeof(uint16_t) * (position - to));
    gChn_Char_Lst[to] = v;
}

namespace {

void addUserPhrase(const uint16_t* chars, int n);

bool builtInHolds(const uint16_t* chars, int n) {
    const int g = n - 2;
    const int first = chn_phrase_lib_sep[g].first;
    const int end = g < 6 ? chn_phrase_lib_sep[g + 1].first : kPhraseCount;
    for (int p = first; p < end; ++p)
        if (std::equal(chars, chars + n,
                       chn_phrase_lib + chn_phrase_lib_sep[g].offset + static_cast<size_t>(n) * (p - first)))
            return true;
    return false;
}

bool userHolds(const uint16_t* chars, int n) {
    for (int offset = 0; offset < gChn_Phrase_Userlib_Size;) {
        const int length = userLength(offset);
        if (!length)
            return false;
        if (length == n && std::equal(chars, chars + n, gChn_Phrase_Userlib + offset))
            return true;
        offset += length + 1;
    }
    return false;
}

void addUserPhrase(const uint16_t* chars, int n) {
    if (!gChn_Phrase_Userlib || !gChn_Phrase_Lst || n < 2 || n > kMaxPhraseLength)
        return;
    if (userHolds(chars, n) || builtInHolds(chars, n))
        return;
    while (gChn_Phrase_Userlib_Num > 0 && (gChn_Phrase_Userlib_Num >= kMaxUserPhrases ||
                                           gChn_Phrase_Userlib_Size + n + 1 > kUserLibEntries - 1))
        vrnCimeDelUserPhrase(0);
    if (gChn_Phrase_Userlib_Size + n + 1 > kUserLibEntries - 1)
        return;
    const int offset = gChn_Phrase_Userlib_Size;
    std::copy(chars, chars + n, gChn_Phrase_Userlib + offset);
    gChn_Phrase_Userlib[offset + n] = kTerminator;
    const int at = gChn_Phrase_Lst_Sep[n - 2];
    const int last = lastPhrasePosition();
    std::memmove(gChn_Phrase_Lst + at + 1, gChn_Phrase_Lst + at, sizeof(uint16_t) * (last + 1 - at));
    gChn_Phrase_Lst[at] = static_cast<uint16_t>(kPhraseCount + offset);
    for (int g = n - 1; g < 7; ++g)
        ++gChn_Phrase_Lst_Sep[g];
    ++gChn_Phrase_Userlib_Num;
    gChn_Phrase_Userlib_Size += n + 1;
}

} // namespace

void vrnCimeSelectPhrase(int position) {
    if (!gChn_Phrase_Lst || position < 0 || position > lastPhrasePosition())
        return;
    const int number = gChn_Phrase_Lst[position];
    const int length = vrnCimePhLen(position);
    if (length < 2)
        return;
    if (number >= kPhraseCount) {
        uint16_t chars[kMaxPhraseLength];
        std::copy(gChn_Phrase_Userlib + (number - kPhraseCount),
                  gChn_Phrase_Userlib + (number - kPhraseCount) + length, chars);
        vrnCimeDelUserPhrase(number - kPhraseCount);
        addUserPhrase(chars, length);
        return;
    }
    const int to = std::max(gChn_Phrase_Lst_Sep[length - 2], gSearch_Phrase_No1);
    if (position <= to)
        return;
    const uint16_t v = gChn_Phrase_Lst[position];
    std::memmove(gChn_Phrase_Lst + to + 1, gChn_Phrase_Lst + to, sizeof(uint16_t) * (position - to));
    gChn_Phrase_Lst[to] = v;
}

void vrnCimeAddUserPhrase(const uint64_t* characters) {
    (void)characters;
    int n = 0;
    while (n < kMaxPhraseLength && gCandidate_Sel[n])
        ++n;
    addUserPhrase(gCandidate_Sel_Char_Num, n);
}

void vrnCimeDelUserPhrase(int offset) {
    const int length = userLength(offset);
    if (!length || offset >= gChn_Phrase_Userlib_Size || !gChn_Phrase_Lst)
        return;
    const int removed = length + 1;
    std::memmove(gChn_Phrase_Userlib + offset, gChn_Phrase_Userlib + offset + removed,
                 sizeof(uint16_t) * (kUserLibEntries - offset - removed));
    std::fill(gChn_Phrase_Userlib + kUserLibEntries - removed, gChn_Phrase_Userlib + kUserLibEntries, 0);
    const int last = lastPhrasePosition();
    const int number = kPhraseCount + offset;
    int at = -1;
    for (int p = 0; p <= last; ++p)
        if (gChn_Phrase_Lst[p] == number) {
            at = p;
            break;
        }
    if (at >= 0) {
        std::memmove(gChn_Phrase_Lst + at, gChn_Phrase_Lst + at + 1, sizeof(uint16_t) * (last - at));
        gChn_Phrase_Lst[last] = 0;
        for (int g = 0; g < 7; ++g)
            if (gChn_Phrase_Lst_Sep[g] > at)
                --gChn_Phrase_Lst_Sep[g];
    }
    for (int p = 0; p < last; ++p)
        if (gChn_Phrase_Lst[p] > number)
            gChn_Phrase_Lst[p] = static_cast<uint16_t>(gChn_Phrase_Lst[p] - removed);
    --gChn_Phrase_Userlib_Num;
    gChn_Phrase_Userlib_Size -= removed;
}

// ---- set-up -------------------------------------------------------------------------------------

void vrnCimeSetPhraseListSep() {
    const int last = lastPhrasePosition();
    for (int g = 0; g < 7; ++g) {
        int p = 0;
        while (p <= last && vrnCimePhLen(p) < g + 2)
            ++p;
        gChn_Phrase_Lst_Sep[g] = p;
    }
}

void vrnCimeSendPhraseUserLib(uint16_t* library, int entries) {
    gChn_Phrase_Userlib = library;
    gChn_Phrase_Userlib_Size = 0;
    gChn_Phrase_Userlib_Num = 0;
    if (!library)
        return;
    entries = std::min(entries, kUserLibEntries);
    int i = 0;
    for (; i < entries && library[i]; ++i)
        if (library[i] == kTerminator)
            ++gChn_Phrase_Userlib_Num;
    gChn_Phrase_Userlib_Size = i < entries ? i : 0;
    // Never more user phrases than the order list has room for.
    gChn_Phrase_Userlib_Num = std::min(gChn_Phrase_Userlib_Num, kUserPhraseRoom);
}

int vrnCimeSendCharList(uint16_t* list) {
    gChn_Char_Lst = list;
    return 1;
}

int vrnCimeSendPhraseList(uint16_t* list) {
    gChn_Phrase_Lst = list;
    return 1;
}

void vrnCimeSetMatchMask(uint16_t rule) {
    std::memset(gSm_Mask, 255, sizeof gSm_Mask);
    std::memset(gYm_Mask, 255, sizeof gYm_Mask);
    gPy_Match_Rule = rule;
    auto both = [](uint8_t* mask, int a, int b, uint8_t v) { mask[a] = mask[b] = v; };
    if (rule & (1u << 0))
        both(gSm_Mask, 2, 3, 254);
    if (rule & (1u << 1))
        both(gSm_Mask, 4, 5, 254);
    if (rule & (1u << 2))
        both(gSm_Mask, 6, 7, 254);
    if (rule & (1u << 3))
        both(gSm_Mask, 8, 9, 254);
    if (rule & (1u << 5)) {
        gSm_Mask[13] = 254;
        gSm_Mask[12] &= static_cast<uint8_t>(~1u);
    }
    if (rule & (1u << 6)) {
        gSm_Mask[14] = 253;
        gSm_Mask[12] &= static_cast<uint8_t>(~2u);
    }
    if (rule & (1u << 7)) {
        both(gSm_Mask, 10, 11, 254);
        both(gYm_Mask, 2, 3, 254);
    }
    if (rule & (1u << 8))
        both(gYm_Mask, 4, 5, 254);
    if (rule & (1u << 9))
        both(gYm_Mask, 6, 7, 254);
    if (rule & (1u << 10))
        both(gYm_Mask, 8, 9, 254);
    if (rule & (1u << 11))
        both(gYm_Mask, 10, 11, 254);
}

void vrnCimeResetSearch() {
    std::memset(gSearch_Cond, 0, sizeof gSearch_Cond);
    std::memset(gCandidate_Lst, 0, sizeof gCandidate_Lst);
    std::memset(gCandidate_Lst_Char_Num, 0, sizeof gCandidate_Lst_Char_Num);
    std::memset(gAssociation_Sel, 0, sizeof gAssociation_Sel);
    std::memset(gCandidate_Sel, 0, sizeof gCandidate_Sel);
    std::memset(gCandidate_Sel_Char_Num, 0, sizeof gCandidate_Sel_Char_Num);
    gCandidate_Lst_Num = gCandidate_Char_Num = gCandidate_Phrase_Num = 0;
    gSearch_Char_Begin = gSearch_Char_End = gSearch_Phrase_Begin = gSearch_Phrase_End = 0;
    gFlag_In_Phrase = false;
    gSearch_Char_No2 = kCharCount;
    gSearch_Phrase_No1 = 0;
    chn_char_unicode = chn_begin_unicode = chn_end_unicode = 0;
}

const char* vrnCimeGetVersion() {
    return "1.0";
}

const char* vrnCimeGetTestID() {
    return "orvanta-cime-dict";
}
