// The Chinese input method over the generated data files, as the server drives it for each key.
#include <imeserver/ChineseIME.h>

#include <gtest/gtest.h>

namespace {

struct Reply {
    int result;
    std::wstring selection;
    std::vector<std::wstring> composition, candidates;
};

Reply key(ChineseIME& im, int text, int code) {
    IMEDefine::_ime_key_event e;
    e.iKey = text;
    e.iState = code;
    Reply r;
    r.result = im.keyProcess(&e);
    r.selection = im.getSelection();
    r.composition = *im.getPinYin();
    r.candidates = *im.getAllCandidate();
    im.getCursorPos();
    return r;
}

Reply letters(ChineseIME& im, const std::string& s) {
    Reply r{};
    for (char c : s)
        r = key(im, c, c - 'a' + 'A');
    return r;
}

TEST(ChineseIME, ACompositionAfterACommitStartsAfresh) {
    ChineseIME im(std::string(CIME_OUT) + "/");
    Reply r = letters(im, "ni");
    ASSERT_GT(r.candidates.size(), 12u);
    const std::wstring chosen = r.candidates[12];
    r = key(im, 12, -1);
    EXPECT_EQ(r.selection, chosen);
    key(im, 0, 0x01000000);
    // "zho" is no syllable yet and offers nothing; its letters stay.
    r = letters(im, "zho");
    EXPECT_EQ(r.selection, L"zho");
    EXPECT_TRUE(r.candidates.empty());
    r = letters(im, "ng");
    EXPECT_EQ(r.selection, L"zhong");
    ASSERT_FALSE(r.candidates.empty());
    EXPECT_EQ(r.candidates[0], L"中");
}

} // namespace

namespace {
TEST(ChineseIME, TheCursorCountsCharactersAndAPartialChoiceKeepsTheRest) {
    ChineseIME im(std::string(CIME_OUT) + "/");
    Reply r = letters(im, "zhongguo");
    EXPECT_EQ(im.getCursorPos(), 9u);
    size_t single = 0;
    while (single < r.candidates.size() && r.candidates[single].size() != 1)
        ++single;
    ASSERT_LT(single, r.candidates.size());
    const std::wstring chosen = r.candidates[single];
    r = key(im, static_cast<int>(single), -1);
    EXPECT_EQ(r.result, 0);
    // The chosen character, then the letters still to convert: 4 entries, the cursor after them.
    EXPECT_EQ(r.selection, chosen + L"guo");
    EXPECT_EQ(r.composition.size(), 4u);
    EXPECT_EQ(im.getCursorPos(), 4u);
    EXPECT_FALSE(r.candidates.empty());
}
} // namespace

namespace {
// The input method with the keys it hands the engine written down.
class RecordingIME : public ChineseIME {
public:
    using ChineseIME::ChineseIME;
    std::vector<int> keys;

protected:
    int engineKey(int k) override {
        keys.push_back(k);
        return ChineseIME::engineKey(k);
    }
};

TEST(ChineseIME, AnIndexBecomesPagesForwardAndADigit) {
    struct Case {
        int index;
        std::vector<int> keys; // after the page home, which stops at once on the first page
    };
    const int home = cime::kKeyPreviousPage, next = cime::kKeyNextPage;
    const Case cases[] = {
        {0, {home, '1'}}, {9, {home, '0'}}, {12, {home, next, '3'}}, {25, {home, next, next, '6'}}};
    for (const Case& c : cases) {
        RecordingIME im(std::string(CIME_OUT) + "/");
        const Reply r = letters(im, "ni");
        ASSERT_GT(r.candidates.size(), 25u);
        im.keys.clear();
        IMEDefine::_ime_key_event e;
        e.iKey = c.index;
        e.iState = -1;
        im.keyProcess(&e);
        EXPECT_EQ(im.keys, c.keys) << c.index;
        EXPECT_EQ(im.getSelection(), r.candidates[static_cast<size_t>(c.index)]) << c.index;
    }
}

TEST(ChineseIME, AnIndexOutsideTheListSentReachesNoEngine) {
    RecordingIME im(std::string(CIME_OUT) + "/");
    const Reply r = letters(im, "zhongguo");
    for (int index : {-2, static_cast<int>(r.candidates.size())}) {
        im.keys.clear();
        IMEDefine::_ime_key_event e;
        e.iKey = index;
        e.iState = -1;
        EXPECT_EQ(im.keyProcess(&e), 0) << index;
        EXPECT_TRUE(im.keys.empty()) << index;
        EXPECT_EQ(im.getSelection(), L"zhong'guo") << index;
    }
}
} // namespace
