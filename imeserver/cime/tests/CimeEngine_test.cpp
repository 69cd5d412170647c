// The composition side of the Chinese engine, key by key, through its output areas.
#include <cime/CimeEngine.h>

#include "cime_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<uint16_t> numbers(const std::string& name, size_t size) {
    std::vector<uint16_t> out(size, 0);
    std::ifstream in(std::string(CIME_OUT) + "/" + name);
    size_t i = 0;
    for (std::string line; i < size && std::getline(in, line); ++i)
        out[i] = static_cast<uint16_t>(std::stoul(line));
    return out;
}

class Composition : public ::testing::Test {
protected:
    void SetUp() override {
        chars = numbers("clist.txt", cime::kCharCount);
        phrases = numbers("plist.txt", cime::kPhraseListSize);
        user.assign(cime::kUserLibraryEntries, 0);
        vrnCimeInit(barArea, page, &cursor, &selectedCount, chars.data(), phrases.data(), user.data(), &mode);
    }
    int type(const std::string& keys) {
        int r = 0;
        for (char c : keys)
            r = vrnCimeHandleKey(c);
        return r;
    }
    // The input bar area as text: selected characters as '#', letters as they are.
    std::string shown() const {
        std::string s;
        for (int i = 0; i < cime::kInputBarSlots && barArea[i]; ++i)
            s += i < static_cast<int>(selectedCount) ? '#' : static_cast<char>(barArea[i]);
        return s;
    }
    uint64_t barArea[cime::kInputBarSlots]{};
    uint64_t page[cime::kPageSize][cime::kMaxPhraseLength + 1]{};
    uint32_t cursor = 0, selectedCount = 0, mode = 1;
    std::vector<uint16_t> chars, phrases, user;
};

TEST_F(Composition, SyllablesAreDividedFromTheEnd) {
    struct Case {
        const char* typed;
        const char* bar;
    };
    const Case cases[] = {{"zhongguo", "zhong'guo"},
                          {"xian", "xian"},
                          {"xiane", "xia'ne"},
                          {"xi an", "xi'an"},
                          {"Zhongguo", "Zhongguo"},
                          // Eight syllables divide; a ninth makes eight separators and none stays.
                          {"nininininininini", "ni'ni'ni'ni'ni'ni'ni'ni"},
                          {"nininininininininin", "nininininininininin"}};
    for (const Case& c : cases) {
        EXPECT_EQ(type(c.typed), 0);
        EXPECT_EQ(shown(), c.bar) << c.typed;
        vrnCimeHandleKey(cime::kKeyCancel);
    }
}

TEST_F(Composition, ZhongguoOffersThePhraseFirstAndAOneCharacterChoiceLeavesGuo) {
    type("zhongguo");
    EXPECT_EQ(cursor, 9u);
    EXPECT_EQ(page[0][0], 0xD0D6u); // 中
    EXPECT_EQ(page[0][1], 0xFAB9u); // 国
    // The first single character (after the phrases) for zhong.
    int single = 0;
    while (single < cime::kPageSize && page[single][1])
        ++single;
    if (single == cime::kPageSize) {
        vrnCimeHandleKey(cime::kKeyNextPage);
        single = 0;
        while (single < cime::kPageSize && page[single][1])
            ++single;
    }
    ASSERT_LT(single, cime::kPageSize);
    EXPECT_EQ(vrnCimeHandleKey(single == 9 ? '0' : '1' + single), 0);
    EXPECT_EQ(shown(), "#guo");
    EXPECT_EQ(cursor, 5u);
    EXPECT_NE(page[0][0], 0u);
}

TEST_F(Composition, ACommitGivesAssociationCandidates) {
    type("zhongguo");
    const int r = vrnCimeHandleKey('1');
    EXPECT_TRUE(r == 1 || r == 2);
    EXPECT_EQ(selectedCount, 2u);
    EXPECT_EQ(barArea[0], 0xD0D6u);
    type("zhong");
    EXPECT_EQ(vrnCimeHandleKey('1'), 2);
    // Every association candidate begins with the committed character.
    ASSERT_NE(page[0][0], 0u);
    for (int i = 0; i < cime::kPageSize && page[i][0]; ++i) {
        EXPECT_EQ(page[i][0], barArea[0]);
        EXPECT_NE(page[i][1], 0u);
    }
}

TEST_F(Composition, LimitsAndRefusals) {
    EXPECT_EQ(vrnCimeHandleKey(' '), 0);
    EXPECT_EQ(shown(), "");
    type("ni  ");
    EXPECT_EQ(shown(), "ni'");
    vrnCimeHandleKey(cime::kKeyCancel);
    std::string many(60, 'a');
    type(many);
    EXPECT_LE(shown().size(), 55u);
    vrnCimeHandleKey(cime::kKeyCancel);
    EXPECT_EQ(vrnCimeHandleKey(cime::kKeyBackspace), 1);
    EXPECT_EQ(shown(), "");
}

TEST_F(Composition, CangjieModeListsCodesBeginningWithTheLetters) {
    EXPECT_EQ(vrnCimeHandleKey(cime::kKeySwitchMode), 1);
    EXPECT_EQ(mode, 2u);
    type("a");
    ASSERT_NE(page[0][0], 0u);
    for (int i = 0; i < cime::kPageSize && page[i][0]; ++i) {
        bool found = false;
        for (int n = 0; n < cime::kCharCount && !found; ++n)
            found = vrnCimeCharCode(n) == page[i][0] && cime::chn_char_lib[16 * n + 2] == 'a';
        EXPECT_TRUE(found);
    }
}

} // namespace

namespace {
TEST_F(Composition, AfterACommitTheNextCompositionStartsEmpty) {
    type("ni");
    vrnCimeHandleKey('3');
    vrnCimeHandleKey(cime::kKeyCancel);
    type("zhong");
    EXPECT_EQ(shown(), "zhong");
    EXPECT_EQ(cursor, 5u);
}
} // namespace

namespace {
TEST_F(Composition, PunctuationMarks) {
    struct Case {
        int ascii;
        std::vector<uint64_t> marks; // committed in the input bar area
        std::vector<uint64_t> page;  // offered instead
    };
    const Case cases[] = {
        {',', {0xACA3}, {}},         // ，
        {'"', {0xB0A1}, {}},         // “
        {'"', {0xB1A1}, {}},         // ” (the quote closes)
        {'-', {0xAAA1, 0xAAA1}, {}}, // ——
        {'a', {}, {}},               // not punctuation
    };
    for (const Case& c : cases) {
        const int r = vrnCimeHandlePunctuation(c.ascii);
        std::vector<uint64_t> committed;
        for (int i = 0; i < static_cast<int>(selectedCount); ++i)
            committed.push_back(barArea[i]);
        EXPECT_EQ(r, c.marks.empty() ? 0 : 1) << c.ascii;
        EXPECT_EQ(committed, c.marks) << c.ascii;
    }
    EXPECT_EQ(vrnCimeHandlePunctuation('<'), 0);
    EXPECT_EQ(page[0][0], 0xB6A1u); // 《 or 〈 offered
    EXPECT_EQ(page[1][0], 0xB4A1u);
    // With candidates on the page nothing changes.
    EXPECT_EQ(vrnCimeHandlePunctuation(','), 0);
    EXPECT_EQ(page[0][0], 0xB6A1u);
}
} // namespace

namespace {
TEST_F(Composition, EditingKeys) {
    type("zhongguo");
    // Choose the first single character: the bar keeps guo.
    int single = 0;
    while (single < cime::kPageSize && page[single][1])
        ++single;
    while (single == cime::kPageSize) {
        vrnCimeHandleKey(cime::kKeyNextPage);
        single = 0;
        while (single < cime::kPageSize && page[single][1])
            ++single;
    }
    vrnCimeHandleKey(single == 9 ? '0' : '1' + single);
    ASSERT_EQ(shown(), "#guo");
    // Backspace undoes the selection first, then deletes the letter before the cursor.
    EXPECT_EQ(vrnCimeHandleKey(cime::kKeyBackspace), 0);
    EXPECT_EQ(shown(), "zhong'gu");
    EXPECT_EQ(cursor, 8u);
    // Left and Right move within the bar; Right stops at its end.
    vrnCimeHandleKey(cime::kKeyLeft);
    vrnCimeHandleKey(cime::kKeyLeft);
    EXPECT_EQ(cursor, 6u);
    // Delete at the cursor: the g goes and the rest is divided again, longest tail first.
    EXPECT_EQ(vrnCimeHandleKey(cime::kKeyDelete), 0);
    EXPECT_EQ(shown(), "zhon'gu");
    EXPECT_EQ(cursor, 6u);
    for (int i = 0; i < 5; ++i)
        vrnCimeHandleKey(cime::kKeyRight);
    EXPECT_EQ(cursor, 7u);
    // Deleting every letter ends the composition with nothing to commit.
    int r = 0;
    for (int i = 0; i < 7 && r == 0; ++i)
        r = vrnCimeHandleKey(cime::kKeyBackspace);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(shown(), "");
}
} // namespace
