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
