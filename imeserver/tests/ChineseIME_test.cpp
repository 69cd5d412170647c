// The Chinese input method over the generated data files, as the server drives it for each key.
#include <imeserver/ChineseIME.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The user library is the operator's, kept from run to run: whatever lies at its name, the Chinese input
// starts (at once: a pipe no one writes must not hold it, each start runs in a child that an alarm
// ends), and a library that is no file is named in one line.
TEST(ChineseIME, AUserLibraryThatIsNoFileIsSaidAndTheInputStarts) {
    namespace fs = std::filesystem;
    testing_support::TempRootGuard root;
    const fs::path folder = root.root() / "cime";
    fs::create_directories(folder);
    for (const char* list : {"clist.txt", "plist.txt"})
        fs::copy_file(fs::path(CIME_OUT) / list, folder / list);
    const fs::path library = folder / "plib.txt";
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"a folder", [&] { fs::create_directory(library); }},
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", library); }},
        {"a pipe", [&] { ASSERT_EQ(0, mkfifo(library.c_str(), 0644)); }},
    };
    for (const auto& [what, make] : entries) {
        SCOPED_TRACE(what);
        fs::remove_all(library);
        make();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            INIT_LOGGING(L"imeserver_tests");
            bool said = false;
            {
                LogCapture log;
                ChineseIME im(folder.string() + "/");
                said = log.contains(library.string() + " cannot be read (it is not a regular file)");
            }
            _exit(said ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "the start did not end" : "no line names the library");
    }
}
