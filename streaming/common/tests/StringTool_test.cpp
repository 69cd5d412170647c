// Text helpers: the conversions and edits the remote-control server and the log texts rely on.
#include <streaming_common/StringTool.h>

#include <gtest/gtest.h>

#include <climits>

namespace {

// Pins down the exact results of the StringTool helpers, mostly through tables of cases. Most
// parsing helpers return 0 or -1 and write through a reference, so the tests give the output a
// known value first and can tell an untouched output from a stored one. The edits work on the
// string passed in, and the tests compare it afterwards. Many rows are edge cases: empty text,
// negative counts, partial numbers and invalid characters.
struct IntCase {
    const char* name;
    std::string text;
    int result;
    int stored; // the output after the call, starting from 77
};

class String2Int32 : public ::testing::TestWithParam<IntCase> {};

// A parsed 0 is accepted only when the text is exactly "0", because a text without digits gives 0
// as well. So "00" fails just like "abc", and the 77 stays.
TEST_P(String2Int32, ExactZeroOnlyAsTheTextZero) {
    int out = 77;
    EXPECT_EQ(StringTool::string2int32(GetParam().text, out), GetParam().result);
    EXPECT_EQ(out, GetParam().stored);
}

// 4294967297 is 2^32 + 1, so its low 32 bits are 1. "25fps" shows that parsing ends at the first
// character that is no digit. The case names become test names, so they must be unique and contain
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, String2Int32,
                         ::testing::Values(IntCase{"Zero", "0", 0, 0}, IntCase{"DoubleZero", "00", -1, 77},
                                           IntCase{"NoDigits", "abc", -1, 77}, IntCase{"Empty", "", -1, 77},
                                           IntCase{"Number", "1280", 0, 1280},
                                           IntCase{"LeadingNumber", "25fps", 0, 25},
                                           IntCase{"Negative", "-40", 0, -40},
                                           IntCase{"CutTo32Bits", "4294967297", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StringTool, HexCharacters) {
    // Letters count on past the hex digits, up to 35 for z in either case; other characters give
    // -1.
    const struct {
        char c;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'g', 16},
                 {'z', 35}, {'A', 10}, {'Z', 35}, {'#', -1}, {' ', -1}};
    for (const auto& c : cases)
        EXPECT_EQ(StringTool::hexchar2int(c.c), c.value) << c.c;
}

TEST(StringTool, HexStringToWideCharacter) {
    wchar_t out = L'x';
    EXPECT_EQ(StringTool::hexString2wchar("00e9", out), 0);
    EXPECT_EQ(out, wchar_t(0xE9));
    // Empty text is no failure: it succeeds and stores character 0.
    EXPECT_EQ(StringTool::hexString2wchar("", out), 0);
    EXPECT_EQ(out, wchar_t(0));
    out = L'x';
    // hexchar2int gives 16 for 'g', but here a digit above 15 is refused and the output stays.
    EXPECT_EQ(StringTool::hexString2wchar("0g", out), -1);
    EXPECT_EQ(out, L'x');
}

TEST(StringTool, Booleans) {
    const struct {
        const char* text;
        int result;
        bool stored;
    } cases[] = {{"True", 0, true},   {"TRUE", 0, true},   {"true", 0, true}, {"False", 0, false},
                 {"FALSE", 0, false}, {"false", 0, false}, {"yes", -1, true}, {"tRue", -1, true}};
    for (const auto& c : cases) {
        // Starts as true, so the refused spellings "yes" and "tRue" must leave true behind.
        bool out = true;
        EXPECT_EQ(StringTool::string2bool(c.text, out), c.result) << c.text;
        EXPECT_EQ(out, c.stored) << c.text;
    }
}

TEST(StringTool, NumbersAsText) {
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(StringTool::int2string(INT_MIN), "-2147483648");
    EXPECT_EQ(StringTool::int2string(0), "0");
    EXPECT_EQ(StringTool::double2string(29.97), "29.97");
    // A double gets two decimals, whereas a float gets four significant digits.
    EXPECT_EQ(StringTool::double2string(5), "5.00");
    EXPECT_EQ(StringTool::float2string(29.97f), "29.97");
    EXPECT_EQ(StringTool::float2string(1234.5f), "1234"); // gcvt rounds to even at 4 digits
    double d = 9;
    EXPECT_EQ(StringTool::string2float("12.5x", d), 0);
    EXPECT_DOUBLE_EQ(d, 12.5);
    // Unlike string2int32, text without a number succeeds here, and it overwrites the earlier 12.5
    // with 0.
    EXPECT_EQ(StringTool::string2float("none", d), 0);
    EXPECT_DOUBLE_EQ(d, 0);
}

TEST(StringTool, TrimmingFillingAndCase) {
    std::string s = "\t\tab\t";
    StringTool::trimWhiteSpace(s);
    EXPECT_EQ(s, "ab");
    s = " \r\n ";
    StringTool::trimWhiteSpace(s);
    EXPECT_EQ(s, "");
    s = "\tab ";
    // Takes away spaces only, so the leading tab stays.
    StringTool::trimSpace(s);
    EXPECT_EQ(s, "\tab");
    s = "   ";
    StringTool::trimSpace(s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(StringTool::fill(0, 'x'), "");
    // A negative count is treated as zero.
    EXPECT_EQ(StringTool::fill(-3, 'x'), "");
    EXPECT_EQ(StringTool::fill(3, 'x'), "xxx");
    EXPECT_EQ(StringTool::convert2string('\0'), "");
    EXPECT_EQ(StringTool::convert2string(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(StringTool::upper("rtmp://A.b"), "RTMP://A.B");
    EXPECT_EQ(StringTool::lower("URL"), "url");
}

// Two matches in "aaaa" give "aa"; scanning the result again would shrink it to "a". With "ab" to
// "abab" a rescan would find new matches forever. An empty search text changes nothing.
TEST(StringTool, ReplaceDoesNotRescanInsertedText) {
    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* result;
    } cases[] = {{"aaaa", "aa", "a", "aa"},
                 {"abab", "ab", "abab", "abababab"},
                 {"x", "", "y", "x"},
                 {"a.b.c", ".", "", "abc"},
                 {"none", "q", "z", "none"}};
    for (const auto& c : cases) {
        std::string s = c.text;
        StringTool::replace(s, c.from, c.to);
        EXPECT_EQ(s, c.result) << c.text;
    }
}

TEST(StringTool, SplitDropsSeparatorsAndEmptyPieces) {
    // The old entry shows that the output is replaced and not appended to.
    std::vector<std::string> out{"stale"};
    StringTool::splitString("a,,b", out, ",");
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
    // The separator text is a set of characters: either a space or a tab splits.
    StringTool::splitString(" x y\tz ", out, " \t");
    EXPECT_EQ(out, (std::vector<std::string>{"x", "y", "z"}));
    StringTool::splitString("", out, ",");
    EXPECT_TRUE(out.empty());
}

TEST(StringTool, WideConversionIsUtf8AndUncut) {
    // Long enough to show a conversion that cuts its text at a smaller fixed buffer.
    const std::string longText(5000, 'k');
    EXPECT_EQ(StringTool::s2ws(longText).size(), 5000u);
    EXPECT_EQ(StringTool::s2ws("\xE6\x97\xA5\xE6\x9C\xAC"), L"\u65E5\u672C");
    EXPECT_EQ(StringTool::ws2s(L"\u65E5\u672C"), "\xE6\x97\xA5\xE6\x9C\xAC");
    // Conversion stops at an invalid sequence, keeping what came before it.
    EXPECT_EQ(StringTool::s2ws("ab\xFF"
                               "cd"),
              L"ab");
    // A lone surrogate has no UTF-8 form, so the replacement character U+FFFD is written.
    EXPECT_EQ(StringTool::ws2s(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

} // namespace
