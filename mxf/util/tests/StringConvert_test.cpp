// Text forms of the description files' values, case tables per value kind.
#include <wtqxutil/StringConvert.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utf8.h>

namespace {

std::locale const classic = std::locale::classic();

std::locale withFacet(std::function<void(util::string_convert_facet*)> setup) {
    util::string_convert_facet* facet = util::string_convert_facet::create();
    setup(facet);
    return std::locale(classic, facet);
}

// Runs f and returns the failure text, or "" when it did not fail.
std::string failureOf(std::function<void()> f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

std::string const kPrefix = "assertion failure: ";

struct NumberCase {
    char const* name;
    std::string text;
    long expected;    // when ok
    std::string fail; // condition text, empty when the read succeeds
};

class IntText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IntText, ReadsOrFailsWithTheCallersText) {
    NumberCase const& c = GetParam();
    int value = -7;
    std::string const failure = failureOf([&] { util::fromString(c.text, classic, value); });
    if (c.fail.empty()) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(value, c.expected);
    } else {
        EXPECT_EQ(failure, kPrefix + c.fail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntText,
    ::testing::Values(NumberCase{"Spaces", " 42 ", 42, ""}, NumberCase{"Hex", "0x1F", 31, ""},
                      NumberCase{"HexUpper", "0X1f", 31, ""}, NumberCase{"Octal", "017", 15, ""},
                      NumberCase{"EightIsNotOctal", "08", 0, "valid input: 08"},
                      NumberCase{"TrailingLetters", "12abc", 0, "valid input: 12abc"},
                      NumberCase{"Empty", "", 0, "valid input: "}, NumberCase{"Negative", "-5", -5, ""},
                      NumberCase{"Max", "2147483647", 2147483647, ""},
                      NumberCase{"AboveMax", "2147483648", 0, "valid input: 2147483648"},
                      NumberCase{"BelowMin", "-2147483649", 0, "valid input: -2147483649"},
                      NumberCase{"InnerSpace", "1 2", 0, "valid input: 1 2"}),
    [](auto const& info) { return std::string(info.param.name); });

class UnsignedText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(UnsignedText, EveryOutOfRangeTextFails) {
    NumberCase const& c = GetParam();
    unsigned int value = 7;
    std::string const failure = failureOf([&] { util::fromString(c.text, classic, value); });
    if (c.fail.empty()) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(value, static_cast<unsigned int>(c.expected));
    } else {
        EXPECT_EQ(failure, kPrefix + c.fail);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsignedText,
    ::testing::Values(NumberCase{"Zero", "0", 0, ""}, NumberCase{"MinusOne", "-1", 0, "valid input: -1"},
                      NumberCase{"MinusZero", "-0", 0, ""}, NumberCase{"Max", "4294967295", 4294967295L, ""},
                      NumberCase{"MaxHex", "0xFFFFFFFF", 4294967295L, ""},
                      NumberCase{"AboveMax", "4294967296", 0, "valid input: 4294967296"},
                      NumberCase{"Huge", "99999999999999999999", 0, "valid input: 99999999999999999999"}),
    [](auto const& info) { return std::string(info.param.name); });

class LongText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LongText, Reads64Bits) {
    NumberCase const& c = GetParam();
    long value = 0;
    std::string const failure = failureOf([&] { util::fromString(c.text, classic, value); });
    if (c.fail.empty()) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(value, c.expected);
    } else {
        EXPECT_EQ(failure, kPrefix + c.fail);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LongText,
                         ::testing::Values(NumberCase{"Large", "8589934592", 8589934592L, ""},
                                           NumberCase{"Min", "-9223372036854775808", INT64_MIN, ""},
                                           NumberCase{"AboveMax", "9223372036854775808", 0,
                                                      "valid input: 9223372036854775808"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(DoubleText, StandardFloatingTextAndTheLocalesPoint) {
    double v = 0;
    util::fromString(" 2.5e3 ", classic, v);
    EXPECT_DOUBLE_EQ(v, 2500.0);
    util::fromString("-0.125", classic, v);
    EXPECT_DOUBLE_EQ(v, -0.125);
    EXPECT_EQ(failureOf([&] { util::fromString("1,5", classic, v); }), kPrefix + "valid input: 1,5");
    EXPECT_EQ(failureOf([&] { util::fromString("abc", classic, v); }), kPrefix + "valid input: abc");
}

struct BoolCase {
    char const* name;
    std::string text;
    bool expected;
    bool ok;
};

class BoolText : public ::testing::TestWithParam<BoolCase> {};

TEST_P(BoolText, WordsThenDigits) {
    BoolCase const& c = GetParam();
    bool value = !c.expected;
    std::string const failure = failureOf([&] { util::fromString(c.text, classic, value); });
    if (c.ok) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(value, c.expected);
    } else {
        EXPECT_EQ(failure, kPrefix + "valid input: " + c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoolText,
    ::testing::Values(BoolCase{"True", "true", true, true}, BoolCase{"False", " false", false, true},
                      BoolCase{"One", "1", true, true}, BoolCase{"Zero", "0", false, true},
                      BoolCase{"Two", "2", false, false}, BoolCase{"Yes", "yes", false, false},
                      BoolCase{"TrueTail", "truex", false, false}),
    [](auto const& info) { return std::string(info.param.name); });

struct StringCase {
    char const* name;
    std::string text;
    std::string expected;
    std::string fail;
};

class EscapedText : public ::testing::TestWithParam<StringCase> {};

TEST_P(EscapedText, UnescapesWithoutFacetOrWithEscapingOn) {
    StringCase const& c = GetParam();
    for (std::locale const& locale : {classic, withFacet([](util::string_convert_facet*) {})}) {
        std::string value;
        std::string const failure = failureOf([&] { util::fromString(c.text, locale, value); });
        if (c.fail.empty()) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(value, c.expected);
        } else {
            EXPECT_EQ(failure, kPrefix + c.fail);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EscapedText,
                         ::testing::Values(StringCase{"DoubleBackslash", "a\\\\b", "a\\b", ""},
                                           StringCase{"HexEscape", "\\x41", "A", ""},
                                           StringCase{"HexEscapeLower", "x\\x0a", "x\n", ""},
                                           StringCase{"BackslashLast", "abc\\", "abc\\", ""},
                                           StringCase{"NotTrimmed", " a ", " a ", ""},
                                           StringCase{"UnknownEscape", "\\q", "", "invalid escape sequence"},
                                           StringCase{"OneHexDigit", "\\x4", "", "valid escape sequence"},
                                           StringCase{"NotHex", "\\xZZ", "", "valid hex data"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(EscapedText, FacetWithEscapingOffTakesTextVerbatimBothWays) {
    std::locale const verbatim = withFacet([](util::string_convert_facet* f) { f->escaping = false; });
    std::string value;
    util::fromString("\\q", verbatim, value);
    EXPECT_EQ(value, "\\q");
    EXPECT_EQ(util::toString(std::string("a\\\n"), verbatim), "a\\\n");
}

TEST(EscapedText, WrittenTextReadsBackToTheSameBytes) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    std::string const text = util::toString(bytes, classic);
    EXPECT_NE(text.find("\\x0A"), std::string::npos);
    EXPECT_NE(text.find("\\\\"), std::string::npos);
    EXPECT_NE(text.find("ABC"), std::string::npos);
    std::string back;
    util::fromString(text, classic, back);
    EXPECT_EQ(back, bytes);
}

TEST(HexData, PairsOfDigitsBothWays) {
    EXPECT_EQ(util::toBinary("0a1B", classic), (std::vector<unsigned char>{0x0A, 0x1B}));
    EXPECT_TRUE(util::toBinary("", classic).empty());
    EXPECT_EQ(failureOf([] { util::toBinary("0A0", classic); }), kPrefix + "valid hex data");
    EXPECT_EQ(failureOf([] { util::toBinary("0G", classic); }), kPrefix + "valid hex data");
    EXPECT_EQ(failureOf([] { util::toBinary(" 1", classic); }), kPrefix + "valid hex data");
    EXPECT_EQ(util::fromBinary({0x0A, 0x1B, 0xFF, 0x00}, classic), "0A1BFF00");
}

std::string numbers(int count, char const* separator = ".") {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, "%02x", (i * 7 + 1) & 0xFF);
        if (i)
            text += separator;
        text += b;
    }
    return text;
}

TEST(KeyText, SixteenHexNumbersJoinedByFullStops) {
    KLVKey key;
    util::fromString("06.0e.2B.34.2.5.1.1.d.1.2.1.1.2.4.0", classic, key);
    EXPECT_EQ(util::toString(key, classic), "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00");
    KLVKey const before = key;
    for (std::string bad : {numbers(15), numbers(17), numbers(15) + ".100", numbers(15, ":") + "-0",
                            numbers(16, ","), numbers(15) + ".-1"}) {
        EXPECT_EQ(failureOf([&] { util::fromString(bad, classic, key); }), kPrefix + "valid input: " + bad)
            << bad;
        EXPECT_EQ(key, before) << "a failed read leaves the key alone";
    }
}

TEST(UmidText, BasicAtThirtyTwoExtendedAtSixtyFourNothingBetween) {
    UMID umid;
    util::fromString(numbers(32), classic, umid);
    EXPECT_EQ(umid.getKind(), UMID::basic);
    ASSERT_EQ(umid.getBytes().size(), 32u);
    EXPECT_EQ(umid.getBytes()[1], 8);
    util::fromString(" " + numbers(64) + " ", classic, umid);
    EXPECT_EQ(umid.getKind(), UMID::extended);
    EXPECT_EQ(umid.getBytes().size(), 64u);
    EXPECT_EQ(umid.getBytes()[12], (12 * 7 + 1) & 0xFF) << "the length byte stays as written";
    UMID const before = umid;
    for (int count : {31, 33, 40, 63, 65}) {
        std::string const text = numbers(count);
        EXPECT_EQ(failureOf([&] { util::fromString(text, classic, umid); }), kPrefix + "valid input: " + text)
            << count;
        EXPECT_EQ(umid, before);
    }
}

TEST(TimestampText, AnySeparatorOneCharacterEach) {
    MXFTimestamp t(1, 1, 1, 1, 1, 1, 1);
    util::fromString("2014-03-05 10:20:30", classic, t);
    EXPECT_EQ(t, MXFTimestamp(2014, 3, 5, 10, 20, 30, 0));
    MXFTimestamp u(1, 1, 1, 1, 1, 1, 1);
    util::fromString("2014/03/05T10:20:30", classic, u);
    EXPECT_EQ(u, t);
    util::fromString("2014-08-09 08:09:07.5", classic, u);
    EXPECT_EQ(u, MXFTimestamp(2014, 8, 9, 8, 9, 7, 125)) << "08 and 09 are decimal; half a second is 125";
    MXFTimestamp const before = u;
    for (std::string bad : {"2014-03-05  10:20:30", "2014-03-05 10:20", "2014-03-05 10:20:30x"}) {
        EXPECT_EQ(failureOf([&] { util::fromString(bad, classic, u); }), kPrefix + "valid input: " + bad);
        EXPECT_EQ(u, before);
    }
}

TEST(NumbersWritten, DecimalWordsAndSixDigits) {
    EXPECT_EQ(util::toString(static_cast<short>(-3), classic), "-3");
    EXPECT_EQ(util::toString(static_cast<unsigned char>(200), classic), "200");
    EXPECT_EQ(util::toString(static_cast<unsigned short>(65535), classic), "65535");
    EXPECT_EQ(util::toString(4294967295u, classic), "4294967295");
    EXPECT_EQ(util::toString(true, classic), "true");
    EXPECT_EQ(util::toString(0.1, classic), "0.1");
    EXPECT_EQ(util::toString(1234567.0, classic), "1.23457e+06");
}

struct RationalCase {
    char const* name;
    std::string text;
    bool colon; // rational separator ':'
    int numerator;
    int denominator;
    std::string fail;
};

class RationalText : public ::testing::TestWithParam<RationalCase> {};

TEST_P(RationalText, TwoComponentsAroundTheSeparator) {
    RationalCase const& c = GetParam();
    std::locale const locale =
        c.colon
            ? withFacet([](util::string_convert_facet* f) { f->separator(util::RATIONAL_SEPARATOR, ':'); })
            : classic;
    MXFRational r;
    std::string const failure = failureOf([&] { util::fromString(c.text, locale, r); });
    if (c.fail.empty()) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(r.numerator, c.numerator);
        EXPECT_EQ(r.denominator, c.denominator);
    } else {
        EXPECT_EQ(failure, kPrefix + c.fail);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RationalText,
                         ::testing::Values(RationalCase{"Plain", "24/1", false, 24, 1, ""},
                                           RationalCase{"Spaced", "30000 / 1001", false, 30000, 1001, ""},
                                           RationalCase{"WrongSeparator", "24:1", false, 0, 0,
                                                        "rational string has 2 components"},
                                           RationalCase{"DoubleSeparator", "30000//1001", false, 0, 0,
                                                        "rational string has 2 components"},
                                           RationalCase{"ColonFacet", "16:9", true, 16, 9, ""},
                                           RationalCase{"BadNumber", "24/x", false, 0, 0, "valid input: x"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(RationalText, WrittenWithSpacesAndReadBack) {
    MXFRational r{30000, 1001};
    std::string const text = util::toString(r, classic);
    EXPECT_EQ(text, "30000 / 1001");
    MXFRational back;
    util::fromString(text, classic, back);
    EXPECT_EQ(back, r);
}

TEST(RationalListText, ElementsSeparatedAndEveryElementChecked) {
    std::vector<MXFRational> list(5);
    util::fromString("24/1,25/1", classic, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1], (MXFRational{25, 1}));
    EXPECT_EQ(util::toString(list, classic), "24 / 1, 25 / 1");
    EXPECT_EQ(util::toString(std::vector<MXFRational>(), classic), "");
    EXPECT_EQ(failureOf([&] { util::fromString("24/1,", classic, list); }),
              kPrefix + "rational string has 2 components");
    EXPECT_EQ(failureOf([&] { util::fromString("", classic, list); }),
              kPrefix + "rational string has 2 components");
    std::locale const semi =
        withFacet([](util::string_convert_facet* f) { f->separator(util::VECTOR_SEPARATOR, ';'); });
    util::fromString("1/2;3/4;5/6", semi, list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(util::toString(list, semi), "1 / 2; 3 / 4; 5 / 6");
}

struct MapCase {
    char const* name;
    std::string text;
    std::map<long, long> expected;
    std::string fail;
};

class MapText : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapText, EntriesAndPairsWithTwoSeparators) {
    MapCase const& c = GetParam();
    std::locale const locale = withFacet([](util::string_convert_facet* f) {
        f->separator(util::MAP_SEPARATOR, ';')->separator(util::MAP_VALUE_SEPARATOR, ',');
    });
    std::map<long, long> map;
    std::string const failure = failureOf([&] { util::fromString(c.text, locale, map); });
    if (c.fail.empty()) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(map, c.expected);
    } else {
        EXPECT_EQ(failure, kPrefix + c.fail);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MapText,
                         ::testing::Values(MapCase{"TwoEntries", "0,5;100,7", {{0, 5}, {100, 7}}, ""},
                                           MapCase{"FirstKeyStays", "0,5;0,9", {{0, 5}}, ""},
                                           MapCase{"EmptyLastEntry", "0,5;", {}, "valid input: "},
                                           MapCase{"ThreeParts", "0,5,6", {}, "valid input: 0,5,6"},
                                           MapCase{"Spaces", " 1 , 2 ; 3,4", {{1, 2}, {3, 4}}, ""},
                                           MapCase{"BadNumber", "1,x", {}, "valid input: x"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(MapText, NeedsDifferentSeparatorsAndKeepsEarlierPairs) {
    std::map<long, long> map{{100, 1}};
    EXPECT_EQ(failureOf([&] { util::fromString("0,5", classic, map); }),
              kPrefix + "different map and map value separators");
    std::locale const sameSeparators = withFacet([](util::string_convert_facet* f) {
        f->separator(util::MAP_SEPARATOR, ';')->separator(util::MAP_VALUE_SEPARATOR, ';');
    });
    EXPECT_EQ(failureOf([&] { util::fromString("0;5", sameSeparators, map); }),
              kPrefix + "different map and map value separators");
    std::locale const entriesOnly =
        withFacet([](util::string_convert_facet* f) { f->separator(util::MAP_SEPARATOR, ';'); });
    util::fromString("0,5", entriesOnly, map);
    std::locale const valueOnly =
        withFacet([](util::string_convert_facet* f) { f->separator(util::MAP_VALUE_SEPARATOR, '='); });
    util::fromString("100=9,1=2", valueOnly, map);
    EXPECT_EQ(map, (std::map<long, long>{{0, 5}, {1, 2}, {100, 1}})) << "a pair already in the map stays";
}

TEST(Facet, SeparatorLookupLeavesTheReferenceWithoutEntry) {
    std::locale const locale =
        withFacet([](util::string_convert_facet* f) { f->separator(util::PAIR_SEPARATOR, '='); });
    auto const& facet = std::use_facet<util::string_convert_facet>(locale);
    char c = '#';
    facet.separator(util::VECTOR_SEPARATOR, c);
    EXPECT_EQ(c, '#');
    facet.separator(util::PAIR_SEPARATOR, c);
    EXPECT_EQ(c, '=');
    EXPECT_TRUE(facet.escaping);
}

TEST(Utf8ToWide, ValidatingDecoderAndItsExceptions) {
    EXPECT_EQ(util::utf8::utf8_to_wcs("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"),
              std::wstring(L"a\u00E9\u65E5\U0001F600"));
    EXPECT_EQ(util::utf8::utf8_to_wcs(""), std::wstring());
    struct Bad {
        std::string text;
        std::string what;
    };
    for (Bad const& b :
         {Bad{"\xFF", "Invalid UTF-8"}, Bad{"\xC0\xAF", "Invalid UTF-8"},
          Bad{"\xE6\x41\x41", "Invalid UTF-8"}, Bad{"\xED\xA0\x80", "Invalid code point"},
          Bad{"\xF4\x90\x80\x80", "Invalid code point"}, Bad{"ab\xE6\x97", "Not enough space"}}) {
        try {
            util::utf8::utf8_to_wcs(b.text);
            ADD_FAILURE() << "no exception for " << b.what;
        } catch (::utf8::exception const& e) {
            EXPECT_EQ(std::string(e.what()), b.what);
        }
    }
}

TEST(FixedWidthField, ExactlyTheWidthOrFailure) {
    struct Case {
        std::string text;
        int width;
        bool hex;
        bool ok;
        unsigned int value;
    };
    for (Case const& c : {Case{"12345678", 8, true, true, 0x12345678}, Case{"1234567", 8, true, false, 0},
                          Case{"123456789", 8, true, true, 0x12345678}, Case{"1234567x", 8, true, false, 0},
                          Case{"42", 0, false, true, 42}, Case{"-1", 0, false, false, 0},
                          Case{"-0000001", 8, true, false, 0}}) {
        std::istringstream in(c.text);
        if (c.hex)
            in >> std::hex;
        in.width(c.width);
        unsigned int value = 0;
        util::impl::extract_fixed_width_field(in, value);
        EXPECT_EQ(!in.fail(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace
