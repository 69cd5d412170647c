// The Chinese engine's composition side: the input bar of typed letters, its division into pinyin
// syllables, the keys that edit it, choose, page and cancel, the association offered after a commit,
// and the output areas through which the caller sees the bar and the page.
#pragma once

#include <cime/CimeDict.h>

#include <cstdint>

namespace cime {
constexpr int kInputBarSlots = 56;
constexpr int kMaxBar = 55;
enum EngineKey : int {
    kKeySpace = 32,
    kKeySwitchMode = 33,
    kKeyBackspace = 35,
    kKeyDelete = 36,
    kKeyPreviousPage = 37,
    kKeyNextPage = 38,
    kKeyKeepLetters = 40,
    kKeyUndo = 41,
    kKeyEnd = 42,
    kKeyLeft = 43,
    kKeyRight = 44,
    kKeyCancel = 45,
};
} // namespace cime

extern char gInput_Bar[cime::kMaxBar + 2];
extern char gInput_Bar_Original[cime::kMaxBar + 2];

int vrnCimeInit(uint64_t* inputBar, uint64_t (*candidatePage)[cime::kMaxPhraseLength + 1], uint32_t* cursor,
                uint32_t* selectedCount, uint16_t* charList, uint16_t* phraseList, uint16_t* userLibrary,
                uint32_t* mode);
// 0: composing; 1: ended (the input bar area holds the text to commit); 2: committed with
// association candidates on the page.
int vrnCimeHandleKey(int key);
int vrnCimeHandlePunctuation(int character);
int vrnCimeGetCandidateSelectedLen();
// Divides the bar into syllables (pinyin mode); the cursor follows. Exposed for the tests.
void vrnCimePyDiv();
