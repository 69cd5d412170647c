// The card library's time code: the edge cases by hand; drop-frame arithmetic is checked against an
// independent reader (tc_dropframe_check.py).
#include "TIME_CODE.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TIME_CODE tc(int h, int m, int s, int f) {
    return TIME_CODE{static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(s),
                     static_cast<std::uint8_t>(f)};
}

std::string text(const TIME_CODE& t) {
    char b[12];
    t.sprint(b);
    return b;
}

TEST(TimeCode, UnpacksAndRefusesInvalidWords) {
    TIME_CODE t{};
    EXPECT_EQ(1, t.uint_to_tc(0x17203B1D));
    EXPECT_EQ("23:32:59:29", text(t));
    EXPECT_EQ(0, t.uint_to_tc(0x18000000));
    EXPECT_EQ(0xFFFFFFFFu, t.packed());
}

struct ParseCase {
    const char* name;
    const char* input;
    int result;
    std::uint32_t packed;
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, FieldsUpToTheFailure) {
    const ParseCase& c = GetParam();
    TIME_CODE t{};
    // The text is copied into a buffer of exactly its size, so a read past its end shows under ASan.
    std::string s(c.input);
    std::unique_ptr<char[]> exact(new char[s.size() + 1]);
    memcpy(exact.get(), s.c_str(), s.size() + 1);
    EXPECT_EQ(c.result, t.a_to_tc(exact.get()));
    EXPECT_EQ(c.packed, t.packed());
}

INSTANTIATE_TEST_SUITE_P(Texts, Parse,
                         ::testing::Values(ParseCase{"Full", "01:02:03:04", 1, 0x01020304},
                                           ParseCase{"FfStops", "ff:00:00:00", 0, 0xFFFFFFFF},
                                           ParseCase{"MinuteOutOfRange", "10:61:00:00", 0, 0x0AFFFFFF},
                                           ParseCase{"TwoFields", "10:20", 0, 0x0A14FFFF},
                                           ParseCase{"Empty", "", 0, 0x00FFFFFF},
                                           ParseCase{"ThreeFieldsTrailingColon", "1:2:3:", 1, 0x01020300}),
                         [](const ::testing::TestParamInfo<ParseCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(TimeCode, FrameArithmetic) {
    TIME_CODE out{};
    TIME_CODE::frame2tc(-1, 30, &out);
    EXPECT_EQ("23:59:59:29", text(out));
    EXPECT_EQ(0, tc(23, 59, 59, 29).addition(&out, 1));
    EXPECT_EQ(0xFFFFFFFFu, out.packed());
    EXPECT_EQ(1, tc(0, 0, 59, 29).addition(&out, 1));
    EXPECT_EQ("00:01:00:00", text(out));
    EXPECT_EQ(0, tc(0, 0, 0, 0).subtract(&out, 1));
    EXPECT_EQ(1, tc(1, 0, 0, 0).subtract(&out, 1));
    EXPECT_EQ("00:59:59:29", text(out));
    EXPECT_EQ(1, tc(0, 0, 0, 0).cmp(tc(0, 0, 0, 0)) + 1);
    EXPECT_EQ(-1, tc(0, 0, 0, 1).cmp(tc(0, 0, 1, 0)));
    EXPECT_EQ(30 * 86400 - 1, TIME_CODE::distance(tc(0, 0, 0, 1), tc(0, 0, 0, 0), 30));
}

TEST(TimeCode, SubtractLeavesTheOtherValueAlone) {
    TIME_CODE a = tc(1, 0, 0, 0), b = tc(0, 0, 0, 1), out{};
    EXPECT_EQ(1, a.subtract(&out, b));
    EXPECT_EQ("00:59:59:29", text(out));
    EXPECT_EQ("00:00:00:01", text(b));
    EXPECT_EQ(107999, a.subtract(b));
    EXPECT_EQ(0, b.subtract(&out, a));
    EXPECT_EQ(0xFFFFFFFFu, out.packed());
}

TEST(TimeCode, DroppedNumbersBetweenMinutes) {
    EXPECT_EQ(2, TIME_CODE::num_of_dropframe(tc(0, 8, 0, 0), tc(0, 9, 0, 0)));
    EXPECT_EQ(0, TIME_CODE::num_of_dropframe(tc(0, 9, 0, 0), tc(0, 10, 0, 0)));
    EXPECT_EQ(2, TIME_CODE::num_of_dropframe(tc(0, 9, 0, 0), tc(0, 11, 0, 0)));
    EXPECT_EQ(1800 - 2, TIME_CODE::distance(tc(0, 0, 0, 0), tc(0, 1, 0, 0), 30, 1));
}

TEST(TimeCode, DropFrameCountingSkipsTwoNumbersAMinute) {
    TIME_CODE out{};
    ASSERT_EQ(1, tc(0, 0, 59, 29).calc(&out, 1, 30, 1));
    EXPECT_EQ("00:01:00:02", text(out));
    ASSERT_EQ(1, tc(0, 9, 59, 29).calc(&out, 1, 30, 1));
    EXPECT_EQ("00:10:00:00", text(out));
    ASSERT_EQ(1, tc(0, 1, 0, 2).calc(&out, -1, 30, 1));
    EXPECT_EQ("00:00:59:29", text(out));
}

} // namespace
