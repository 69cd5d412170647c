// The dictionary side of the Chinese engine over the generated libraries and order lists: what a
// condition offers page by page, paging at the ends, learning and the user phrase library.
#include <cime/CimeDict.h>

#include "cime_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs the engine's search, paging and learning functions directly and reads their results from
// the engine's global areas. The fixture loads the order lists, lends them to the engine with an
// empty user library, and points the engine at its own mode. A test then writes a condition,
// searches, and compares the candidate globals with values decoded here from the library's raw
// bytes. The lists, library and mode must be in place before the first search. The matching rules
// are tested without the fixture.
std::vector<uint16_t> numbers(const std::string& name, size_t size) {
    // Entries the file does not give stay 0, so a missing or short file raises no error here;
    // lines beyond size are not read.
    std::vector<uint16_t> out(size, 0);
    std::ifstream in(std::string(CIME_OUT) + "/" + name);
    size_t i = 0;
    for (std::string line; i < size && std::getline(in, line); ++i)
        out[i] = static_cast<uint16_t>(std::stoul(line));
    return out;
}

// Straight from the library's bytes.
struct Record {
    uint8_t initial, final;
    std::string cangjie;
    uint64_t code;
};
// A record is 16 bytes: two for the reading, up to six Cangjie letters, then the code in eight. A
// six-letter code fills its field without a terminator, hence strnlen.
Record record(int n) {
    const uint8_t* r = cime::chn_char_lib + 16 * n;
    Record out{
        r[0], r[1],
        std::string(reinterpret_cast<const char*>(r + 2), strnlen(reinterpret_cast<const char*>(r + 2), 6)),
        0};
    // The code is stored low byte first, so the loop starts at the highest: stored bytes C4 E3 and
    // six zeros give 0xE3C4.
    for (int i = 7; i >= 0; --i)
        out.code = (out.code << 8) | r[8 + i];
    return out;
}

class Engine : public ::testing::Test {
protected:
    void SetUp() override {
        chars = numbers("clist.txt", cime::kCharCount);
        phrases = numbers("plist.txt", cime::kPhraseListSize);
        // All zeros is an empty user library; the count of user phrases starts from 0.
        user.assign(cime::kUserLibraryEntries, 0);
        vrnCimeResetSearch();
        vrnCimeSendCharList(chars.data());
        vrnCimeSendPhraseList(phrases.data());
        vrnCimeSendPhraseUserLib(user.data(), static_cast<int>(user.size()));
        vrnCimeSetPhraseListSep();
        // The mask outlives a test, so the fuzzy rules are switched off here for exact matching.
        vrnCimeSetMatchMask(0);
        // The engine reads the mode through this pointer, so a test changes it by assigning to
        // mode. Each test has a new fixture object, so the pointer must be set each time.
        CimeMode = &mode;
    }
    void condition(std::vector<uint8_t> bytes) {
        // Zeros end the condition; without clearing, the tail of a longer earlier one would remain
        // behind a shorter one.
        std::memset(gSearch_Cond, 0, sizeof gSearch_Cond);
        std::copy(bytes.begin(), bytes.end(), gSearch_Cond);
    }
    // Takes only the first code of each candidate, which is enough for single characters but does
    // not tell apart phrases that begin alike.
    std::vector<uint64_t> page() {
        std::vector<uint64_t> out;
        for (int i = 0; i < gCandidate_Lst_Num; ++i)
            out.push_back(gCandidate_Lst[i][0]);
        return out;
    }
    // Every single-character candidate of the condition, page by page until paging stops.
    std::vector<uint64_t> allPages() {
        std::vector<uint64_t> out;
        vrnCimeSearch(0, cime::kPageSize);
        int guard = 0;
        while (gCandidate_Lst_Num > 0 && guard++ < 10000) {
            auto p = page();
            out.insert(out.end(), p.begin(), p.end());
            // At the last page a further step leaves the end position where it was, and that ends
            // the loop before the same page is added twice. The guard bounds the loop should the
            // position keep moving.
            const int end = gSearch_Char_End;
            vrnCimeSearchNext(cime::kPageSize);
            if (gSearch_Char_End == end)
                break;
        }
        return out;
    }
    uint32_t mode = 1;
    // The engine works on these vectors in place: learned phrases are read back from user.
    std::vector<uint16_t> chars, phrases, user;
};

TEST_F(Engine, AnInitialAloneOffersEveryCharacterOfItInListOrder) {
    condition({19, 0}); // b
    std::vector<uint64_t> want;
    // Neighbouring entries with the same code are expected once; a code that returns later in the
    // list is expected again.
    for (uint16_t n : chars)
        if (record(n).initial == 19 && (want.empty() || want.back() != record(n).code))
            want.push_back(record(n).code);
    EXPECT_EQ(allPages(), want);
    EXPECT_GT(want.size(), 100u);
}

TEST_F(Engine, ASyllableWithoutFinalOffersOnlyItself) {
    condition({16, 0}); // a, not ai or an
    // Only membership is checked, not order or completeness.
    std::set<uint64_t> read_a;
    for (int n = 0; n < cime::kCharCount; ++n)
        if (record(n).initial == 16 && record(n).final == 0)
            read_a.insert(record(n).code);
    const auto got = allPages();
    ASSERT_FALSE(got.empty());
    for (uint64_t c : got)
        EXPECT_TRUE(read_a.count(c));
}

TEST_F(Engine, PagingBackFromTheFirstPageKeepsItAndForwardThenBackReturnsToIt) {
    condition({13, 17}); // ni
    vrnCimeSearch(0, cime::kPageSize);
    const auto first = page();
    // A full page is required first, so that the comparisons below are not between empty pages.
    ASSERT_EQ(first.size(), 10u);
    vrnCimeSearchPre(cime::kPageSize);
    EXPECT_EQ(page(), first);
    vrnCimeSearchNext(cime::kPageSize);
    const auto second = page();
    EXPECT_NE(second, first);
    vrnCimeSearchPre(cime::kPageSize);
    EXPECT_EQ(page(), first);
}

TEST_F(Engine, NiOffersNiOnTheFirstPage) {
    condition({13, 17});
    vrnCimeSearch(0, cime::kPageSize);
    const auto first = page();
    EXPECT_NE(std::find(first.begin(), first.end(), 0xE3C4u), first.end()); // 你, GB18030 C4 E3
}

TEST_F(Engine, PagesOfPhrasesAndCharactersWalkBackTheWayTheyCame) {
    condition({20, 0, 19, 0}); // d b: its phrases, then the characters of d
    auto current = [] {
        std::vector<uint64_t> p;
        // Mixes both codes into one value. The shift matters: a plain XOR would give 0 for any
        // doubled character and the same value for a pair and its reverse. A single character has
        // second code 0 and keeps its own code.
        for (int k = 0; k < gCandidate_Lst_Num; ++k)
            p.push_back(gCandidate_Lst[k][0] ^ (gCandidate_Lst[k][1] << 1));
        return p;
    };
    std::vector<std::vector<uint64_t>> forward;
    bool sawPhrases = false, sawCharacters = false;
    vrnCimeSearch(0, cime::kPageSize);
    for (int i = 0; i < 30; ++i) {
        if (i)
            vrnCimeSearchNext(cime::kPageSize);
        sawPhrases |= gCandidate_Phrase_Num > 0;
        sawCharacters |= gCandidate_Char_Num > 0;
        forward.push_back(current());
    }
    // Both kinds must have appeared, or the walk back would not cross the border between phrases
    // and characters.
    ASSERT_TRUE(sawPhrases && sawCharacters);
    // Page 29 is the one showing, so the first step back must give page 28.
    for (int i = 28; i >= 0; --i) {
        vrnCimeSearchPre(cime::kPageSize);
        EXPECT_EQ(current(), forward[i]) << "page " << i;
    }
}

TEST_F(Engine, ACharacterChosenFromTheFourthPlaceIsSecondNextTime) {
    condition({13, 17});
    vrnCimeSearch(0, cime::kPageSize);
    // Indexes count from 0: the fourth place is 3, and after the choice a new search must show the
    // same code at index 1.
    const uint64_t fourth = gCandidate_Lst[3][0];
    vrnCimeNotifyChoice(3);
    vrnCimeSearch(0, cime::kPageSize);
    EXPECT_EQ(gCandidate_Lst[1][0], fourth);
}

TEST_F(Engine, TwoSyllablesOfferTheirPhrasesBeforeTheCharacters) {
    condition({3, 25, 25, 31}); // zhong guo
    vrnCimeSearch(0, cime::kPageSize);
    ASSERT_GT(gCandidate_Phrase_Num, 0);
    // 中国 (GB18030 D6 D0, B9 FA): the first phrase, read zhong guo.
    EXPECT_EQ(gCandidate_Lst[0][0], 0xD0D6u);
    EXPECT_EQ(gCandidate_Lst[0][1], 0xFAB9u);
    EXPECT_EQ(record(gCandidate_Lst_Char_Num[0][0]).initial, 3);
    EXPECT_EQ(record(gCandidate_Lst_Char_Num[0][1]).final, 31);
    EXPECT_NE(gCandidate_Lst[0][1], 0u);
    // After the phrases come characters read zhong.
    int pages = 0;
    while (gFlag_In_Phrase && pages++ < 100)
        vrnCimeSearchNext(cime::kPageSize);
    // On a page holding both kinds the phrases come first, so their count is the index of the
    // first character.
    const int firstChar = gCandidate_Phrase_Num;
    ASSERT_LT(firstChar, gCandidate_Lst_Num);
    EXPECT_EQ(gCandidate_Lst[firstChar][1], 0u);
    EXPECT_EQ(record(gCandidate_Lst_Char_Num[firstChar][0]).final, 25);
}

TEST_F(Engine, UserPhrasesSkipBuiltInOnesAndTheHundredAndFirstDropsTheOldest) {
    // Fills the record numbers and codes side by side, as a finished selection would; the cleared
    // rest of the codes marks where the phrase ends.
    auto select = [](std::vector<uint16_t> nums) {
        std::memset(gCandidate_Sel, 0, sizeof gCandidate_Sel);
        for (size_t i = 0; i < nums.size(); ++i) {
            gCandidate_Sel_Char_Num[i] = nums[i];
            gCandidate_Sel[i] = vrnCimeCharCode(nums[i]);
        }
        vrnCimeAddUserPhrase(gCandidate_Sel);
    };
    // A built-in phrase: the first of length 2.
    const uint16_t* builtIn = cime::chn_phrase_lib;
    select({builtIn[0], builtIn[1]});
    EXPECT_EQ(gChn_Phrase_Userlib_Num, 0);
    // 101 phrases of two rare characters (the library's last ones are the least weighty).
    const int base = cime::kCharCount - 300;
    // The first characters run from base to base + 100 without repeating, so all 101 phrases
    // differ although the second ones recur after 50.
    for (int i = 0; i < 101; ++i)
        select({static_cast<uint16_t>(base + i), static_cast<uint16_t>(base + 200 + (i % 50))});
    EXPECT_EQ(gChn_Phrase_Userlib_Num, 100);
    // Each phrase takes three entries, two record numbers and a terminator. With the phrase of i =
    // 0 dropped, the others move down: i = 1 starts at 0 and i = 100 at 3 * 99 = 297.
    EXPECT_EQ(user[0], base + 1);
    EXPECT_EQ(user[2], cime::kTerminator);
    EXPECT_EQ(user[3 * 99], base + 100);
    // The newest is offered first among the phrases of its reading.
    condition({record(base + 100).initial, record(base + 100).final, record(base + 250).initial,
               record(base + 250).final});
    vrnCimeSearch(0, cime::kPageSize);
    ASSERT_GT(gCandidate_Phrase_Num, 0);
    EXPECT_GE(phrases[gCandidate_Phrase_Idx[0]], cime::kPhraseCount);
}

TEST_F(Engine, CangjieLettersArePrefixesOfTheCodes) {
    mode = 2;
    condition({'a', 'm'});
    vrnCimeSearch(0, cime::kPageSize);
    ASSERT_GT(gCandidate_Lst_Num, 0);
    // Searching backwards from position 0 can only match at the start, so a result of 0 means the
    // code begins with am.
    for (int i = 0; i < gCandidate_Lst_Num; ++i)
        EXPECT_EQ(record(gCandidate_Lst_Char_Num[i][0]).cangjie.rfind("am", 0), 0u);
}

TEST(Match, FuzzyRules) {
    struct Case {
        // A set of bits, each allowing one pair of sounds to be confused; 0 demands the exact
        // reading, apart from an initial typed alone.
        uint16_t rule;
        uint8_t in[2], ch[2];
        int want;
    };
    const Case cases[] = {
        {0, {2, 0}, {3, 25}, 0},                                         // z is not zh
        {1, {2, 0}, {3, 25}, 1},                                         // z = zh
        {0, {19, 0}, {19, 12}, 1},                                       // an initial alone
        {0, {16, 0}, {17, 0}, 0},                                        // a is not ai
        {1 << 5, {12, 12}, {13, 12}, 1},                                 // l = n
        {1 << 8, {19, 4}, {19, 5}, 1},                                   // en = eng
        {0, {19, 4}, {19, 5}, 0},        {1 << 12, {34, 3}, {9, 11}, 1}, // wang = huang
        {0, {60, 0}, {19, 0}, 0},                                        // a code beyond the masks
    };
    for (const Case& c : cases) {
        vrnCimeSetMatchMask(c.rule);
        EXPECT_EQ(vrnCimePyMatch(c.in, c.ch), c.want) << c.rule;
    }
    // The mask is shared by the whole process, so it is put back for whatever runs next.
    vrnCimeSetMatchMask(0);
    const uint8_t two[2] = {'a', 'a'};
    // The typed letters come first and must begin the code: a begins aa, while ab differs at its
    // second letter.
    EXPECT_EQ(vrnCimeCjHeadMatch("a", two), 1);
    EXPECT_EQ(vrnCimeCjHeadMatch("ab", two), 0);
}

} // namespace
