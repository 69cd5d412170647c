// The Chinese engine's dictionary side: the built-in libraries, the order lists and the user phrase
// library, pinyin and Cangjie matching, the candidate search with paging, and the learning that
// reorders the lists and keeps user phrases. The engine's state is process-wide: one engine per
// process, used from one thread.
#pragma once

#include <cstdint>

namespace cime {
// Sizes of the engine's areas.
constexpr int kPageSize = 10;
constexpr int kMaxPhraseLength = 8;
constexpr int kConditionBytes = 17;
constexpr int kMaxUserPhrases = 100;
constexpr uint16_t kTerminator = 65535;
} // namespace cime

// ---- process-wide state -------------------------------------------------------------------------
extern uint8_t gSearch_Cond[cime::kConditionBytes];
// 1 pinyin, 2 Cangjie; with any other value every phrase matches and no character.
extern const uint32_t* CimeMode;
extern uint64_t gCandidate_Lst[cime::kPageSize][cime::kMaxPhraseLength + 1];
extern uint16_t gCandidate_Lst_Char_Num[cime::kPageSize][cime::kMaxPhraseLength];
extern int gCandidate_Lst_Num;
extern int gCandidate_Char_Idx[cime::kPageSize];
extern int gCandidate_Char_Num;
extern int gCandidate_Phrase_Idx[cime::kPageSize];
extern int gCandidate_Phrase_Num;
extern int gSearch_Char_Begin, gSearch_Char_End, gSearch_Phrase_Begin, gSearch_Phrase_End;
extern bool gFlag_In_Phrase;
extern int gSearch_Char_No2;
extern int gSearch_Phrase_No1;
extern uint64_t chn_char_unicode, chn_begin_unicode, chn_end_unicode;
extern uint64_t gAssociation_Sel[cime::kMaxPhraseLength + 1];
extern uint64_t gCandidate_Sel[cime::kMaxPhraseLength + 1];
extern uint16_t gCandidate_Sel_Char_Num[cime::kMaxPhraseLength];
extern uint8_t gSm_Mask[47];
extern uint8_t gYm_Mask[40];
extern uint16_t gPy_Match_Rule;
extern uint16_t* gChn_Char_Lst;
extern uint16_t* gChn_Phrase_Lst;
extern uint16_t* gChn_Phrase_Userlib;
extern int gChn_Phrase_Userlib_Size;
extern int gChn_Phrase_Userlib_Num;
extern int gChn_Phrase_Lst_Sep[7];

// ---- the built-in libraries ---------------------------------------------------------------------
int vrnCimeCharCount();
int vrnCimePhraseCount();
// Of character number n (none beyond the library: 0 / empty).
uint8_t vrnCimeCharInitial(int n);
uint8_t vrnCimeCharFinal(int n);
uint64_t vrnCimeCharCode(int n);
// The Cangjie code, zero-terminated (at most 6 letters).
const char* vrnCimeCharCangjie(int n, char out[7]);

// ---- matching -----------------------------------------------------------------------------------
int vrnCimePyMatch(const uint8_t input[2], const uint8_t character[2]);
int vrnCimeCjHeadMatch(const char* code, const uint8_t input[2]);
int vrnCimeCjMatch(const char* code, const uint8_t* input);
int vrnCimePhMatch(const uint8_t* condition, const uint16_t* phrase, int length);
int vrnCimeAssoMatch(const uint64_t* association, const uint16_t* phrase, int length);
// The phrase at a position of the phrase order list: its characters and length (none: nullptr, 0).
const uint16_t* vrnCimePhLoc(int position);
int vrnCimePhLen(int position);

// ---- search -------------------------------------------------------------------------------------
void vrnCimeSearchChar(int direction, int wanted);
void vrnCimeSearchPhrase(int direction, int wanted);
int vrnCimeSearch(int direction, int wanted);
void vrnCimeSearchNext(int wanted);
void vrnCimeSearchPre(int wanted);

// ---- learning -----------------------------------------------------------------------------------
void vrnCimeNotifyChoice(int index);
void vrnCimeSelectChar(int position);
void vrnCimeSelectPhrase(int position);
void vrnCimeAddUserPhrase(const uint64_t* characters);
void vrnCimeDelUserPhrase(int offset);

// ---- set-up -------------------------------------------------------------------------------------
void vrnCimeSetPhraseListSep();
void vrnCimeSendPhraseUserLib(uint16_t* library, int entries);
int vrnCimeSendCharList(uint16_t* list);
int vrnCimeSendPhraseList(uint16_t* list);
void vrnCimeSetMatchMask(uint16_t rule);
// Clears the condition, the page, the positions, the selection and the association.
void vrnCimeResetSearch();
const char* vrnCimeGetVersion();
const char* vrnCimeGetTestID();
