// The time code calculators: the rows worked out by hand, the factories, every position of a day
// against labels enumerated here from the SMPTE ST 12-1 rule, and the time codes ffprobe reports
// for the fixtures.
#include <fixtures/mxf/KitTestSupport.h>

#include <wtqx/TimecodeCalculator.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using kittest::runProgram;

// Fields are int rather than the interface's unsigned char, so labels can be written as plain
// numbers and compared with loop counters; sub is the edit unit within the frame.
struct TC {
    int h, m, s, f, sub;
};

// Both sides of a label check go through this, so a failure prints two readable labels instead of
// raw bytes.
std::string text(TC const& t) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d:%02d.%d", t.h, t.m, t.s, t.f, t.sub);
    return b;
}

TC timecodeOf(TimecodeCalculator const& c, uint32_t position) {
    unsigned char h, m, s, f, sub;
    c.getTimecode(position, h, m, s, f, &sub);
    return TC{h, m, s, f, sub};
}

// The casts narrow to the interface's type, so a field must lie in 0 to 255. A label out of range
// for the calculator makes getPosition throw std::runtime_error, which the tests below rely on.
uint32_t positionOf(TimecodeCalculator const& c, TC const& t) {
    return c.getPosition(static_cast<unsigned char>(t.h), static_cast<unsigned char>(t.m),
                         static_cast<unsigned char>(t.s), static_cast<unsigned char>(t.f),
                         static_cast<unsigned char>(t.sub));
}

// The casts pick the overload taking a rounded rate. Two plain ints would be a numerator and a
// denominator, as in the RationalFactory tests.
std::shared_ptr<TimecodeCalculator> make(int rate, bool drop, int editUnits = 1) {
    return createTimecodeCalculator(static_cast<unsigned char>(rate), drop,
                                    static_cast<unsigned char>(editUnits));
}

struct Row {
    char const* name;
    int rate;
    bool drop;
    int editUnits;
    // Counted in edit units, not frames: with two edit units to a frame, position 3 is frame 1,
    // sub 1.
    uint32_t position;
    TC timecode;
};

// Drop frame at 30 skips labels 0 and 1 in nine of ten minutes, so ten minutes hold 10 * 1800 - 9
// * 2 = 17982 frames and an hour holds 6 * 17982 = 107892. Position 107890 is two frames before
// the hour, hence 00:59:59 frame 28. At 60 four labels are skipped, so position 3600 is labelled
// frame 4.
Row const Rows[] = {
    {"Regular25Hour", 25, false, 1, 90000, {1, 0, 0, 0, 0}},
    {"Regular25FieldsSubFrame", 25, false, 2, 3, {0, 0, 0, 1, 1}},
    {"Drop30MinuteOne", 30, true, 1, 1800, {0, 1, 0, 2, 0}},
    {"Drop30LastOfMinuteZero", 30, true, 1, 1799, {0, 0, 59, 29, 0}},
    {"Drop30TenMinutes", 30, true, 1, 17982, {0, 10, 0, 0, 0}},
    {"Drop30Hour", 30, true, 1, 107892, {1, 0, 0, 0, 0}},
    {"Drop30FixtureStart", 30, true, 1, 107890, {0, 59, 59, 28, 0}},
    {"Drop60MinuteOne", 60, true, 1, 3600, {0, 1, 0, 4, 0}},
};

class CalculatorRows : public ::testing::TestWithParam<Row> {};

TEST_P(CalculatorRows, PositionAndTimecodeAgreeBothWays) {
    Row const& r = GetParam();
    auto const c = make(r.rate, r.drop, r.editUnits);
    // Each direction is checked against the worked row; a round trip alone would let two matching
    // errors cancel out.
    EXPECT_EQ(text(timecodeOf(*c, r.position)), text(r.timecode));
    EXPECT_EQ(positionOf(*c, r.timecode), r.position);
}

INSTANTIATE_TEST_SUITE_P(Rows, CalculatorRows, ::testing::ValuesIn(Rows),
                         [](::testing::TestParamInfo<Row> const& i) { return std::string(i.param.name); });

TEST(TimecodeCalculator, InvalidAndDroppedLabels) {
    auto const regular = make(25, false);
    // At 25 frames a second the last frame number is 24.
    EXPECT_FALSE(regular->isValid(0, 0, 0, 25, 0));
    EXPECT_THROW(positionOf(*regular, {0, 0, 0, 25, 0}), std::runtime_error);
    EXPECT_THROW(positionOf(*regular, {24, 0, 0, 0, 0}), std::runtime_error);

    auto const drop = make(30, true);
    // A dropped label exists in range but not as a frame: it stands for the minute's first frame.
    EXPECT_FALSE(drop->isValid(0, 1, 0, 0, 0));
    EXPECT_TRUE(drop->isInRange(0, 1, 0, 0, 0));
    // Frame labels 0 and 2 of this minute both lead to 1800, so label to position is not one to
    // one; position to label gives frame 2.
    EXPECT_EQ(positionOf(*drop, {0, 1, 0, 0, 0}), 1800u);
    // Minutes divisible by ten drop nothing, so frame 0 is a real label here.
    EXPECT_TRUE(drop->isValid(0, 10, 0, 0, 0));
    EXPECT_THROW(positionOf(*drop, {0, 0, 60, 0, 0}), std::runtime_error);
    // Hours are not wrapped: the caller normalizes.
    EXPECT_EQ(timecodeOf(*regular, regular->getDayLength()).h, 24);
}

TEST(TimecodeCalculator, NormalizeWrapsIntoOneDay) {
    auto const c = make(25, false);
    // 24 * 3600 * 25 edit units.
    EXPECT_EQ(c->getDayLength(), 2160000u);
    EXPECT_EQ(c->normalize(-1), 2159999u);
    EXPECT_EQ(c->normalize(2160000), 0u);
    // The C++ remainder keeps the sign of the dividend: here it is -443648, and adding one day
    // gives 1716352. The most negative input matters because its absolute value does not fit in
    // int32_t.
    EXPECT_EQ(c->normalize(INT32_MIN), uint32_t(int64_t(INT32_MIN) % 2160000 + 2160000));
    // A day is 144 blocks of ten minutes with 17982 frames each, doubled for two edit units per
    // frame: 5178816.
    EXPECT_EQ(make(30, true, 2)->getDayLength(), 2u * 144u * 17982u);
}

struct FactoryCase {
    char const* name;
    int numerator;
    int denominator;
    // When set, this is the complete exception text, and dayLength and drop are not looked at.
    char const* failure; // null: succeeds
    uint32_t dayLength;
    bool drop;
};

// 30000/1001 and 60000/1001 give drop frame at 30 and 60, while 24000/1001 counts 24 labels a
// second without dropping. 100/2 must come out as 50, and two negative signs cancel. A rate of
// 1000 is beyond the unsigned char that the other factory takes.
FactoryCase const Factories[] = {
    {"NTSC30", 30000, 1001, nullptr, 144u * 17982u, true},
    {"NTSC60", 60000, 1001, nullptr, 144u * 35964u, true},
    {"Whole25", 25, 1, nullptr, 2160000u, false},
    {"Whole50Over2", 100, 2, nullptr, 4320000u, false},
    {"Film24000Over1001", 24000, 1001, nullptr, 86400u * 24u, false},
    {"NegativeBoth", -25, -1, nullptr, 2160000u, false},
    {"MixedSigns", 30, -1, "positive frame rate", 0, false},
    {"ZeroRate", 0, 1, "non-zero frame rate", 0, false},
    {"ZeroDenominator", 25, 0, "non-zero frame rate denominator", 0, false},
    {"TooFast", 1000, 1, "valid frame rate", 0, false},
};

class RationalFactory : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(RationalFactory, BuildsTheCalculatorOrFails) {
    FactoryCase const& f = GetParam();
    if (f.failure) {
        try {
            // The result is discarded: returning at all is the error, which the FAIL below
            // reports.
            createTimecodeCalculator(f.numerator, f.denominator);
            FAIL() << "no failure";
        } catch (std::runtime_error const& e) {
            EXPECT_STREQ(e.what(), f.failure);
        }
        return;
    }
    auto const c = createTimecodeCalculator(f.numerator, f.denominator);
    EXPECT_EQ(c->getDayLength(), f.dayLength);
    // Drop frame shows in the first minute: 00:01:00;00 is not a frame of its own.
    EXPECT_EQ(c->isValid(0, 1, 0, 0, 0), !f.drop);
}

INSTANTIATE_TEST_SUITE_P(Factories, RationalFactory, ::testing::ValuesIn(Factories),
                         [](::testing::TestParamInfo<FactoryCase> const& i) {
                             return std::string(i.param.name);
                         });

TEST(TimecodeCalculator, RoundedRateFactoryChecks) {
    try {
        // Of the rates tried in this file, 30 and 60 accept drop frame; 25 has to be refused
        // rather than quietly built without it.
        make(25, true);
        FAIL();
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "valid drop frame rate");
    }
    try {
        make(0, false);
        FAIL();
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "non-zero frame rate");
    }
    // An edit-unit count of 0 counts as 1; field-based counts two.
    EXPECT_EQ(make(25, false, 0)->getDayLength(), 2160000u);
    // The cast and the bool third argument select the field-based overload: 2 * 2160000 edit units
    // a day.
    EXPECT_EQ(createTimecodeCalculator(static_cast<unsigned char>(25), false, true)->getDayLength(),
              4320000u);
    // A day that 32-bit positions cannot count.
    EXPECT_THROW(make(255, false, 255), std::runtime_error);
}

// Labels in order, skipping the frame numbers 0..D-1 at second 0 of every minute not divisible by
// ten; the n-th label kept is position n.
struct DayCase {
    char const* name;
    int rate;
    // Frame numbers skipped per affected minute; 0 also asks for a calculator without drop frame.
    int dropped;
    int editUnits;
};

class WholeDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(WholeDay, EveryPositionMatchesTheEnumeratedLabel) {
    DayCase const& d = GetParam();
    auto const c = make(d.rate, d.dropped != 0, d.editUnits);
    uint32_t position = 0;
    // Differences are counted instead of checked one by one, since a day has millions of positions
    // and a broken calculator would flood the log.
    long mismatches = 0;
    std::string first;
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            for (int s = 0; s < 60; ++s)
                for (int f = 0; f < d.rate; ++f) {
                    // Skipping before the inner loop leaves position unchanged, so the next label
                    // kept takes the next number. With two dropped labels this removes 2 * 54 * 24
                    // = 2592 of 2592000 frames and leaves 2589408.
                    if (s == 0 && m % 10 != 0 && f < d.dropped)
                        continue;
                    for (int sub = 0; sub < d.editUnits; ++sub, ++position) {
                        TC const want{h, m, s, f, sub};
                        TC const got = timecodeOf(*c, position);
                        bool const same =
                            got.h == h && got.m == m && got.s == s && got.f == f && got.sub == sub &&
                            c->isValid(uint8_t(h), uint8_t(m), uint8_t(s), uint8_t(f), uint8_t(sub)) &&
                            positionOf(*c, want) == position;
                        // The counter is touched only on a mismatch, and the text is built for the
                        // first one alone.
                        if (!same && mismatches++ == 0)
                            first = std::to_string(position) + ": " + text(got) + " for " + text(want);
                    }
                }
    EXPECT_EQ(mismatches, 0) << first;
    // Catches a day length that disagrees with the enumeration even when each label matched.
    EXPECT_EQ(position, c->getDayLength());
    // The cast fits: the longest day in the table has 5178816 positions. One past the last wraps
    // to the start.
    EXPECT_EQ(c->normalize(int32_t(position)), 0u);
}

DayCase const Days[] = {
    {"Drop30", 30, 2, 1},
    {"Drop60", 60, 4, 1},
    {"Drop30Fields", 30, 2, 2},
    {"Regular25", 25, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Days, WholeDay, ::testing::ValuesIn(Days),
                         [](::testing::TestParamInfo<DayCase> const& i) {
                             return std::string(i.param.name);
                         });

// ffprobe's time code of each fixture equals the calculator's label of the header's start position.
struct FixtureCase {
    char const* file;
    int numerator, denominator;
    uint32_t start;
};

TEST(TimecodeCalculator, AgreesWithFfprobeOnTheFixtures) {
    FixtureCase const cases[] = {
        {"dropframe.mxf", 30000, 1001, 107890}, {"mpeg2.mxf", 25, 1, 0}, {"d10.mxf", 25, 1, 0}};
    for (auto const& fc : cases) {
        // Starts as a failure, so a run that leaves it unset cannot pass the check below.
        int status = -1;
        std::string out =
            runProgram({MXFKIT_FFPROBE, "-v", "error", "-show_entries", "format_tags=timecode", "-of",
                        "default=nw=1:nk=1", std::string(MXFKIT_FIXTURES) + "/" + fc.file},
                       &status);
        ASSERT_EQ(status, 0);
        // The tool ends its output with a line break, which would spoil the exact comparison.
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        auto const c = createTimecodeCalculator(fc.numerator, fc.denominator);
        TC const t = timecodeOf(*c, fc.start);
        // Drop frame is read off the calculator itself: it is on if the first label of minute one
        // is not valid. It then decides the separator before the frames, so 107890 is expected as
        // 00:59:59;28.
        bool const drop = !c->isValid(0, 1, 0, 0, 0);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d%c%02d", t.h, t.m, t.s, drop ? ';' : ':',
                      t.f);
        EXPECT_EQ(out, expected) << fc.file;
        // And the label leads back to the position.
        EXPECT_EQ(positionOf(*c, t), fc.start);
    }
}

} // namespace
