// The served object on stand-in input methods and callbacks: what a reply carries when the candidate
// list would not fit a frame, and the romaji table's format as the Japanese input method reads it.
#include <imeserver/IME.h>
#include <imeserver/JapaneseIME.h>

#include "ptc_records_IMEDefine.h"
#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <ptc/Frame.h>
#include <ptc/MsgPack.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string packed(const IMEDefine::_controlresult& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_IMEDefine__controlresult_wire(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

// Packs the strings back to back with no count or header around them, the form the tests expect in
// secondList; the number of strings travels apart, in iSecondCount.
std::string packedList(const std::vector<std::wstring>& list) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    for (const auto& s : list)
        CPack_Simplebuffer::pack_simplebuffer_wstring(&b, s);
    // The bytes are copied out before the buffer that holds them is destroyed.
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

// Selection and composition share the payload with the candidates, so a case that fills them
// leaves less room for the list.
struct CutCase {
    const char* name;
    std::wstring candidate; // repeated
    size_t count;
    std::wstring selection;
    size_t compositionEntries;
};

class ReplyCut : public ::testing::TestWithParam<CutCase> {};

// Checks the cut from both sides: the packed reply is within kMaxPayload, and the same reply with
// one more candidate is over it. A cut that came too early would pass the first check and fail the
// second.
TEST_P(ReplyCut, KeepsTheLastWholeStringThatFits) {
    const CutCase& c = GetParam();
    std::vector<std::wstring> candidates;
    // The index at the end makes the strings differ (漢字0, 漢字1 and so on), so a list with a wrong
    // beginning or order cannot compare equal.
    for (size_t i = 0; i < c.count; ++i)
        candidates.push_back(c.candidate + std::to_wstring(i));
    std::vector<std::wstring> composition(c.compositionEntries, L"か");
    const auto r = IME::buildResult(c.selection, &composition, &candidates, 0, 7);
    const std::string bytes = packed(r);
    ASSERT_LE(bytes.size(), static_cast<size_t>(PTC::kMaxPayload));
    const size_t kept = static_cast<size_t>(r.iSecondCount);
    ASSERT_GT(kept, 0u);
    // What is sent is the list's beginning, with its own size and count.
    std::vector<std::wstring> first(candidates.begin(), candidates.begin() + static_cast<long>(kept));
    EXPECT_EQ(r.secondList, packedList(first));
    EXPECT_EQ(static_cast<size_t>(r.iSecondSize), r.secondList.size());
    // Only the candidate list may be shortened; the composition keeps its full count.
    EXPECT_EQ(r.iFirstCount, static_cast<int>(c.compositionEntries));
    if (kept < candidates.size()) {
        // One string more would not fit.
        auto more = r;
        // In this branch kept is below the list's size, so kept + 1 still lies inside it.
        std::vector<std::wstring> next(candidates.begin(), candidates.begin() + static_cast<long>(kept) + 1);
        more.secondList = packedList(next);
        more.iSecondCount = static_cast<int>(kept + 1);
        EXPECT_GT(packed(more).size(), static_cast<size_t>(PTC::kMaxPayload));
    } else {
        EXPECT_EQ(r.secondList, packedList(candidates));
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, ReplyCut,
                         ::testing::Values(CutCase{"Kanji", L"漢字", 5000, L"", 1},
                                           CutCase{"Ascii", L"x", 9000, L"", 0},
                                           CutCase{"LongStrings", std::wstring(300, L'語'), 100, L"選択", 30},
                                           CutCase{"FitsWhole", L"字", 50, L"", 2}),
                         [](const ::testing::TestParamInfo<CutCase>& i) {
                             // Becomes the end of the test's name, as in
                             // Lists/ReplyCut.KeepsTheLastWholeStringThatFits/Kanji, so each name
                             // must be unique and made of characters gtest accepts there.
                             return std::string(i.param.name);
                         });

TEST(ReplyCut, AnEmptyCompositionIsEmptyBuffersAndCountsZero) {
    std::vector<std::wstring> none;
    const auto r = IME::buildResult(L"", &none, &none, 1, 0);
    // The length 10 is needed because the literal holds zero bytes: without it the string would
    // end after its first byte. The last two bytes, 1 and 0, are the last two arguments.
    EXPECT_EQ(packed(r), std::string("\xa1\x00\xa0\x00\x00\xa0\x00\x00\x01\x00", 10));
}

// The table's format, through what the Japanese input method composes from it.
class RomajiTable : public testing_support::TempRoot {
protected:
    void SetUp() override {
        const char* root = std::getenv("QV_ROOT");
        home = std::string(root) + "/home";
        std::filesystem::create_directories(home);
        const char* old = std::getenv("HOME");
        savedHome = old ? old : "";
        // Must come before a test body makes its first JapaneseIME, or anthy's files would land in
        // the caller's own home.
        setenv("HOME", home.c_str(), 1);
        path = std::string(root) + "/input.txt";
    }
    void TearDown() override { setenv("HOME", savedHome.c_str(), 1); }
    void write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Returns the whole composition so far, not only what these letters added, because the input
    // method keeps its state between calls.
    std::vector<std::wstring> typeInto(JapaneseIME& im, const std::string& letters) {
        for (char c : letters) {
            IMEDefine::_ime_key_event e;
            e.iKey = c;
            // A lower-case letter is sent with the code of its capital ('k' goes with 'K'); other
            // characters use their own value as the code.
            e.iState = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
            EXPECT_EQ(im.keyProcess(&e), 0);
        }
        return *im.getPinYin();
    }
    std::string home, savedHome, path;
};

TEST_F(RomajiTable, FirstLineWinsLinesWithoutTabSkippedReadingStopsAtALongLine) {
    // The \r is dropped, the second ka line loses to the first, and the ki line is split at its
    // first tab, so "き\tmore" is one entry. The line with 60 q ends the reading, so ku is never
    // learnt and its letters stay as k and u.
    write("ka\tか\r\nno tab here\nka\tX\nki\tき\tmore\n" + std::string(60, 'q') + "\tlong\nku\tく\n");
    JapaneseIME im(path);
    using V = std::vector<std::wstring>;
    EXPECT_EQ(typeInto(im, "ka"), V({L"か"}));
    EXPECT_EQ(typeInto(im, "ki"), V({L"か", L"き\tmore"}));
    EXPECT_EQ(typeInto(im, "ku"), V({L"か", L"き\tmore", L"k", L"u"}));
}

// anthy's own folder (its learning and lock) is the process's HOME's, not the account's: a run and a
// test keep theirs under their own root.
TEST_F(RomajiTable, AnthysFolderIsUnderTheProcesssHome) {
    write("ka\tか\n");
    JapaneseIME im(path);
    typeInto(im, "ka");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.anthy"));
}

// A folder in the place of anthy's lock file: the conversions go on (anthy works without its lock) and
// one line names the file; a lock file as anthy makes it is not said.
TEST_F(RomajiTable, AFolderInThePlaceOfAnthysLockIsSaid) {
    write("ka\tか\n");
    const std::string lock = home + "/.anthy/lock-file_default";
    for (bool folder : {false, true}) {
        {
            // Typing once here lets anthy create its folder and lock file, which the folder round
            // then needs to find and replace; the object is gone before the fork.
            JapaneseIME first(path);
            typeInto(first, "ka");
        }
        if (folder) {
            std::filesystem::remove(lock);
            std::filesystem::create_directories(lock);
        }
        // The input method starts in a child so that a start that hangs is ended by the alarm and
        // fails this test alone, not the whole run.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            INIT_LOGGING(L"imeserver_tests");
            bool said = false, typed = false;
            {
                // Stands before the input method is made, so that lines logged during its start
                // are captured too.
                LogCapture log;
                JapaneseIME im(path);
                typed = typeInto(im, "ka") == std::vector<std::wstring>({L"か"});
                said = log.contains(lock + " cannot be used (it is not a regular file): the conversions' "
                                           "learning is kept without its lock");
            }
            // The parent learns the outcome only from this status: the typing must work in both
            // rounds, and the line must appear exactly when a folder is in the way. _exit keeps
            // the child from running the parent's test clean-up.
            _exit(typed && said == folder ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (folder ? "a folder" : "a file");
    }
}

TEST_F(RomajiTable, WithoutNnAndXtuTheTwoRulesChangeNothing) {
    write("ka\tか\n");
    JapaneseIME im(path);
    using V = std::vector<std::wstring>;
    // With ka as the only entry, the last k and the a join to か, while the n and the first k
    // remain as typed.
    EXPECT_EQ(typeInto(im, "nkka"), V({L"n", L"k", L"か"}));
}

} // namespace
