#include <cmnfw/CommonFunction.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

struct EnumForms {
    const char* name;
    std::string (*toText)(int);
    int (*fromText)(const std::string&);
    std::vector<std::pair<int, std::string>> rows;
    std::vector<int> unknownValues;
    std::string fallback;
    std::vector<std::string> unknownTexts;
};

} // namespace

TEST(CommonFunctionEnums, EveryTableRoundTripsAndFallsBack) {
    const EnumForms tables[] = {
        {"monitor",
         CommonFunction::monitorToString,
         CommonFunction::stringToMonitorType,
         {{0, "PGM"}, {1, "MIX"}, {2, "PFL"}},
         {-1, 3},
         "PGM",
         {"pgm", "Mix", ""}},
        {"input",
         CommonFunction::inputDataTypeToString,
         CommonFunction::stringToInputDataType,
         {{1, "SDI"}, {2, "RGB"}, {3, "HDMI"}, {4, "CAM"}, {5, "STILL"}},
         {0, -3, 6},
         "UNKNOW",
         {"UNKNOW", "sdi", "SDI "}},
        {"aux",
         CommonFunction::auxTypeToString,
         CommonFunction::stringToAuxType,
         {{1, "PGM"},
          {2, "CLEAN"},
          {3, "INPUT"},
          {4, "TITLERESOURCE"},
          {5, "TITLEIMAGE"},
          {6, "COLORBAR"},
          {7, "BLACK"},
          {8, "MEDIAPLAYER_STILL_IMAGE"},
          {9, "MEDIAPLAYER_STILL_RESOURCE"},
          {10, "MEDIAPLAYER_STREAMING"},
          {11, "MEDIAPLAYER_RECORDING"},
          {12, "MEDIAPLAYER_MOVIE"}},
         {0, 13},
         "UNKNOWNAUXTYPE",
         {"pgm", "UNKNOWNAUXTYPE"}},
        {"whitebalance",
         CommonFunction::whiteBalanceToString,
         CommonFunction::stringToWhiteBalance,
         {{1, "AUTO"}, {2, "INDOOR"}, {3, "OUTDOOR"}, {4, "ONEPUSH"}, {5, "MANUAL"}},
         {0, 6},
         "DISABLE",
         {"DISABLE", "auto"}},
        {"size",
         CommonFunction::sizeToString,
         CommonFunction::stringToSIZE,
         {{1, "LARGE"}, {2, "MIDDLE"}, {3, "SMALL"}},
         {0, 4},
         "UNKNOW",
         {"large"}},
        {"camtype",
         CommonFunction::CAMTypeToString,
         CommonFunction::stringToCAMType,
         {{1, "TYPE1"}, {2, "TYPE2"}, {3, "TYPE3"}, {4, "TYPE4"}, {5, "TYPE5"}, {6, "TYPE6"}, {7, "TYPE7"}},
         {0, 8},
         "UNKNOWNTYPE",
         {"TYPE8", "type1"}},
        {"reset",
         CommonFunction::resetTypeToString,
         CommonFunction::stringToResetType,
         {{0, "Full"}, {1, "4:3"}, {2, "no_choice"}},
         {7, -1},
         "Full",
         {"full", "16:9"}},
    };
    for (const auto& t : tables) {
        for (const auto& [value, text] : t.rows) {
            EXPECT_EQ(t.toText(value), text) << t.name;
            EXPECT_EQ(t.fromText(text), value) << t.name;
        }
        for (int v : t.unknownValues)
            EXPECT_EQ(t.toText(v), t.fallback) << t.name << " " << v;
        for (const auto& s : t.unknownTexts)
            EXPECT_EQ(t.fromText(s), 0) << t.name << " '" << s << "'";
    }
}

TEST(CommonFunctionScalars, BooleansAreExactlyTrue) {
    EXPECT_EQ(CommonFunction::boolToStringType(true), "true");
    EXPECT_EQ(CommonFunction::boolToStringType(false), "false");
    for (const char* text : {"TRUE", "True", "1", "true ", " true", ""})
        EXPECT_FALSE(CommonFunction::stringToBoolType(text)) << text;
    EXPECT_TRUE(CommonFunction::stringToBoolType("true"));
}

TEST(CommonFunctionScalars, IntegerTexts) {
    const std::pair<int32_t, const char*> ints[] = {
        {0, "0"}, {-7, "-7"}, {42, "42"}, {INT32_MIN, "-2147483648"}, {INT32_MAX, "2147483647"}};
    for (const auto& [v, text] : ints)
        EXPECT_EQ(CommonFunction::intToStringType(v), text);
    EXPECT_EQ(CommonFunction::int64ToString(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(CommonFunction::int64ToString(1234567890123LL), "1234567890123");

    const std::pair<const char*, int64_t> parsed[] = {{"  -12abc", -12},
                                                      {"+7", 7},
                                                      {"abc", 0},
                                                      {"", 0},
                                                      {"99999999999999999999", INT64_MAX},
                                                      {"-99999999999999999999", INT64_MIN},
                                                      {"0x10", 0},
                                                      {"1234567890123", 1234567890123LL}};
    for (const auto& [text, v] : parsed)
        EXPECT_EQ(CommonFunction::stringToInt64(text), v) << text;
}

TEST(CommonFunctionScalars, FloatTextsHaveNineSignificantDigits) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},     {0.1f, "0.100000001"},     {1.1f, "1.10000002"},
        {1e10f, "1e+10"},  {100.0f, "100"},           {0.0f, "0"},
        {-2.25f, "-2.25"}, {1e-5f, "9.99999975e-06"}, {123456789.0f, "123456792"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(CommonFunction::floatToStringType(v), text);

    EXPECT_FLOAT_EQ(CommonFunction::stringToFloatType("0.5"), 0.5f);
    EXPECT_FLOAT_EQ(CommonFunction::stringToFloatType("  -1.5e2xyz"), -150.0f);
    EXPECT_FLOAT_EQ(CommonFunction::stringToFloatType("junk"), 0.0f);
    EXPECT_FLOAT_EQ(CommonFunction::stringToFloatType("0x10"), 16.0f);
    EXPECT_TRUE(std::isinf(CommonFunction::stringToFloatType("inf")));
}

TEST(CommonFunctionText, Utf8BothWays) {
    const std::wstring wide = L"\u30b7\u30fc\u30f3 Sc\u00e8ne \U0001F600";
    const std::string narrow = "\xe3\x82\xb7\xe3\x83\xbc\xe3\x83\xb3 Sc\xc3\xa8ne \xf0\x9f\x98\x80";
    EXPECT_EQ(CommonFunction::wstringToStringType(wide), narrow);
    EXPECT_EQ(CommonFunction::stringToWstring(narrow), wide);
    EXPECT_EQ(CommonFunction::stringToWstring("bad \xff byte"), L"");
    EXPECT_EQ(CommonFunction::wstringToStringType(std::wstring(1, wchar_t(0xD800))), "");
    EXPECT_EQ(CommonFunction::stringToWstring(""), L"");
}

TEST(CommonFunctionText, LowerCasesOnlyAsciiLetters) {
    EXPECT_EQ(CommonFunction::changeFormatUpperToLower(L"/Data/LOGO.PNG"), "/data/logo.png");
    EXPECT_EQ(CommonFunction::changeFormatUpperToLower(L"\u00c9T\u00c9.JPG"), "\xc3\x89t\xc3\x89.jpg");
}

TEST(CommonFunctionHex, DigitsAndCommandDumps) {
    const std::pair<int32_t, const char*> digits[] = {{0, "0"}, {9, "9"},   {10, "A"},  {15, "F"},
                                                      {16, ""}, {-1, "-1"}, {-2, "-2"}, {1000, ""}};
    for (const auto& [v, text] : digits) {
        EXPECT_EQ(CommonFunction::decimalToHexString(v), text) << v;
        EXPECT_EQ(CommonFunction::decimalToHex(v), std::wstring(text, text + strlen(text)));
    }
    const unsigned char bytes[] = {0x01, 0x0A, 0xFF};
    EXPECT_EQ(CommonFunction::commandToWstring(bytes, 3), L"01 0A FF ");
    EXPECT_EQ(CommonFunction::commandToWstring(bytes, 0), L"");
    EXPECT_EQ(CommonFunction::commandToWstring(bytes, -5), L"");

    const unsigned char visca[16] = {0x81, 0x01, 0x06, 0x01, 0xFF, 0x77, 0x77};
    EXPECT_EQ(CommonFunction::cameraCommandToString(visca), "81 01 06 01 FF");
    unsigned char noEnd[17];
    for (int i = 0; i < 17; ++i)
        noEnd[i] = static_cast<unsigned char>(0x10 + i);
    EXPECT_EQ(CommonFunction::cameraCommandToString(noEnd),
              "10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F ");
}
