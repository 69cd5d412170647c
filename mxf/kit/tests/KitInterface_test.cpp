// The kit's version and platform, the edit-rate helpers, the label and code functions shared with the
// driver, the user date/time stamp, the master metadata and its filters.
#include <fixtures/mxf/KitTestSupport.h>
#include "MetadataFilter.h"

#include <wtqx/WTQXKit.h>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <string>

using kittest::assertionText;
using kittest::key;

namespace {

MXFRational R(int n, int d) {
    return wtqxRational(n, d);
}

// Joins the two numbers with an underscore because the result becomes part of a test name, where a
// slash is not allowed.
std::string rateText(MXFRational const& r) {
    return std::to_string(r.numerator) + "_" + std::to_string(r.denominator);
}

} // namespace

TEST(KitVersion, VersionAndPlatform) {
    // The second round shows that asking again gives the same version.
    for (int i = 0; i < 2; ++i) {
        MXFProductVersion const v = getWTQXToolkitVersion();
        EXPECT_EQ(v.majorVersion, 4);
        EXPECT_EQ(v.minorVersion, 0);
        EXPECT_EQ(v.patchVersion, 0);
        EXPECT_EQ(v.buildVersion, 74);
        EXPECT_EQ(v.releaseVersion, 1);
    }
    EXPECT_EQ(getWTQXPlatform(), L"Qira MXF Development Kit (Linux)");
}

// Checks the layout of a report code: two fixed bytes, the two arguments, and the node identifier
// in the last six of the sixteen bytes.
TEST(KitConstants, ReportCodesEndInTheOneNodeIdentifier) {
    util::uuid const c = wtqxReportCode(0x01, 0x01);
    EXPECT_EQ(c[0], 0x4C);
    EXPECT_EQ(c[1], 0x50);
    EXPECT_EQ(c[2], 0x01);
    EXPECT_EQ(c[3], 0x01);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c[10 + i], WTQX_NODE_IDENTIFIER[i]);
    // These are checked while compiling, so they hold only as long as the constants can be used in
    // constant expressions.
    static_assert(RATE_59_94.numerator == 60000 && RATE_59_94.denominator == 1001, "constant-initialised");
    static_assert(DISPLAY_SIZE_MPEGHD_1920_1080I.height == 540, "constant-initialised");
}

// ---- rates ----

struct RateCase {
    // Also the source of the test name, so two rows must not have the same numerator and
    // denominator.
    MXFRational rate;
    bool high;
    std::string rounded; // "n/d" or the failure text
    int baseIndex;       // of the rounded time code base; -1 when the base is refused
    int rateCode;        // content package rate; -1 when refused
};

class EditRates : public ::testing::TestWithParam<RateCase> {};

// Runs one rate through the helpers. assertionText gives the failure text of a refused call and an
// empty string when the call returns, so a row can expect either a value or a refusal.
TEST_P(EditRates, Helpers) {
    RateCase const& c = GetParam();
    EXPECT_EQ(isHighFrameRate(c.rate), c.high);
    // Lives outside the lambda so the value survives it; it stays empty when roundEditRate refuses
    // the rate.
    std::string rounded;
    std::string const failure = assertionText([&] {
        MXFRational const r = roundEditRate(c.rate);
        rounded = std::to_string(r.numerator) + "/" + std::to_string(r.denominator);
    });
    EXPECT_EQ(failure.empty() ? rounded : failure, c.rounded);
    // With true, a high frame rate gives the base of its halved rate: 50 becomes 25 and 59.94
    // becomes 30. This call is made outside assertionText because a bad rate is expected to be
    // refused later, by getTimecodeBaseIndex.
    std::uint16_t const base = roundedTimecodeBase(c.rate, true);
    if (c.baseIndex < 0) {
        EXPECT_EQ(assertionText([&] { getTimecodeBaseIndex(static_cast<std::uint8_t>(base)); }),
                  "assertion failure: valid rounded timecode base");
    } else {
        // The index is 0 for base 30, 1 for 25 and 2 for 24. 59.94 therefore has index 0, by way
        // of base 30.
        EXPECT_EQ(getTimecodeBaseIndex(static_cast<std::uint8_t>(base)), unsigned(c.baseIndex));
    }
    if (c.rateCode < 0) {
        EXPECT_EQ(assertionText([&] { contentPackageRateCode(c.rate); }),
                  "assertion failure: valid edit rate");
    } else {
        // Unlike the base index, the rate code keeps the 1001 rates apart: 30 is 6 and 29.97 is 7,
        // although both have base index 0.
        EXPECT_EQ(contentPackageRateCode(c.rate), c.rateCode);
    }
}

// Rates 47.95 and 48 have a base index and a rate code but no rounded edit rate, so their rows mix
// values and a refusal. 100/2 and -25/-1 check that a rate counts by its value: they behave as 50
// and 25. A zero denominator is refused by the three helpers that can refuse, and so are 15 and
// the largest 32-bit rate.
INSTANTIATE_TEST_SUITE_P(
    Table, EditRates,
    ::testing::Values(RateCase{RATE_23_98, false, "24/1", 2, 3}, RateCase{RATE_24, false, "24/1", 2, 2},
                      RateCase{RATE_25, false, "25/1", 1, 4}, RateCase{RATE_29_97, false, "30/1", 0, 7},
                      RateCase{RATE_30, false, "30/1", 0, 6},
                      RateCase{RATE_47_95, true, "assertion failure: valid edit rate", 2, 9},
                      RateCase{RATE_48, true, "assertion failure: valid edit rate", 2, 8},
                      RateCase{RATE_50, true, "50/1", 1, 10}, RateCase{RATE_59_94, true, "60/1", 0, 13},
                      RateCase{RATE_60, true, "60/1", 0, 12}, RateCase{R(100, 2), true, "50/1", 1, 10},
                      RateCase{R(60, 0), false, "assertion failure: valid edit rate", -1, -1},
                      RateCase{R(0, 0), false, "assertion failure: valid edit rate", -1, -1},
                      RateCase{R(-25, -1), false, "25/1", 1, 4},
                      RateCase{R(2147483647, 1), false, "assertion failure: valid edit rate", -1, -1},
                      RateCase{R(15, 1), false, "assertion failure: valid edit rate", -1, -1}),
    [](::testing::TestParamInfo<RateCase> const& info) {
        // Test names take letters, digits and underscores, so a minus sign becomes m: -25/-1 is
        // named Rate_m25_m1.
        std::string s = rateText(info.param.rate);
        for (char& ch : s)
            if (ch == '-')
                ch = 'm';
        return "Rate_" + s;
    });

TEST(EditRates, RationalEqualityUsesWideProducts) {
    // Equality compares cross products: 50 * 2 and 1 * 100 are both 100, so the fractions need not
    // be reduced first.
    EXPECT_TRUE(rationalEquals(R(50, 1), R(100, 2)));
    // The products are 60 * 1 = 60 and 0 * 60 = 0, so a zero denominator does not equal a proper
    // rate.
    EXPECT_FALSE(rationalEquals(R(60, 0), R(60, 1)));
    // Both products are 0 here, so two rationals with zero denominators count as equal whatever
    // their numerators.
    EXPECT_TRUE(rationalEquals(R(60, 0), R(1, 0)));
    // 32-bit products would wrap and call these equal.
    EXPECT_FALSE(rationalEquals(R(65536, 65536), R(0, 65536 * 2)));
    // 2147483647 squared is 4611686014132420609, which still fits a signed 64-bit integer. The
    // other product is 2 * -2 = -4.
    EXPECT_FALSE(rationalEquals(R(2147483647, 2), R(-2, 2147483647)));
    EXPECT_EQ(getTimecodeBaseIndex(30), 0u);
    // 50 is not itself a time code base. A 50 Hz rate has to be halved to 25 before its index is
    // asked for, as the next check does.
    EXPECT_EQ(assertionText([] { getTimecodeBaseIndex(50); }),
              "assertion failure: valid rounded timecode base");
    EXPECT_EQ(roundedTimecodeBase(RATE_50, true), 25);
    EXPECT_EQ(roundedTimecodeBase(RATE_48, true), 24);
    // With false the rate is rounded but not halved: 60000/1001 gives 60, where true would give
    // 30.
    EXPECT_EQ(roundedTimecodeBase(RATE_59_94, false), 60);
}

// ---- labels ----

struct LabelCase {
    std::string name;
    // 0 is D-10, 1 DV, 2 MPEG, 3 proxy, 4 raw and 5 AVC, as the names of the rows show.
    int format;
    // Decides the label, or the refusal, for D-10 and DV. The rows of the other formats pass 0.
    std::uint32_t bitRate;
    MXFRational rate;
    std::string label; // dotted, or the failure text
};

class ContainerLabels : public ::testing::TestWithParam<LabelCase> {};

// Compares the label in dotted form, or the failure text when the combination of format, bit rate
// and edit rate is refused.
TEST_P(ContainerLabels, PictureEssenceContainer) {
    LabelCase const& c = GetParam();
    std::string got;
    std::string const failure =
        assertionText([&] { got = pictureEssenceContainerLabel(c.format, c.bitRate, c.rate).toString(); });
    EXPECT_EQ(failure.empty() ? got : failure, c.label);
}

// The fourteen bytes that the D-10 labels share; a row adds the last two. The first of these is
// odd at 25 frames and even at 29.97: 01 and 02 for 50 Mbit/s, 03 and 04 for 40, 05 and 06 for 30.
std::string const D10 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.";
// The refused rows show what limits each format: D-10 needs a listed bit rate and a rate of 25 or
// 29.97, and the proxy takes 25 but neither 24 nor 30. Raw gives one label for both 47.95 and 48.
// Formats -1 and 6 lie just outside the range 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, ContainerLabels,
    ::testing::Values(
        LabelCase{"D10_50_625", 0, 50000000, RATE_25, D10 + "01.01"},
        LabelCase{"D10_50_525", 0, 50000000, RATE_29_97, D10 + "02.01"},
        LabelCase{"D10_40_625", 0, 40000000, RATE_25, D10 + "03.01"},
        LabelCase{"D10_40_525", 0, 40000000, RATE_29_97, D10 + "04.01"},
        LabelCase{"D10_30_625", 0, 30000000, RATE_25, D10 + "05.01"},
        LabelCase{"D10_30_525", 0, 30000000, RATE_29_97, D10 + "06.01"},
        LabelCase{"D10_At50", 0, 50000000, RATE_50, "assertion failure: valid edit rate"},
        LabelCase{"D10_45Mb", 0, 45000000, RATE_25, "assertion failure: valid bit rate"},
        LabelCase{"DV_525", 1, 25000000, RATE_29_97, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.01.01"},
        LabelCase{"DV_625", 1, 25000000, RATE_25, "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.02.01"},
        LabelCase{"DV_50Mb", 1, 50000000, RATE_25, "assertion failure: valid bit rate"},
        LabelCase{"MPEG_59_94", 2, 0, RATE_59_94, "06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.60.01"},
        LabelCase{"MPEG_48", 2, 0, RATE_48, "assertion failure: valid edit rate"},
        LabelCase{"Proxy_25", 3, 0, RATE_25, "06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.61.07"},
        LabelCase{"Proxy_24", 3, 0, RATE_24, "assertion failure: valid edit rate"},
        LabelCase{"Proxy_30", 3, 0, RATE_30, "assertion failure: valid edit rate"},
        LabelCase{"Raw_47_95", 4, 0, RATE_47_95, "06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.01.01.00"},
        LabelCase{"Raw_48", 4, 0, RATE_48, "06.0E.2B.34.04.01.01.06.0E.06.0D.03.02.01.01.00"},
        LabelCase{"AVC_50", 5, 0, RATE_50, "06.0E.2B.34.04.01.01.0A.0D.01.03.01.02.10.60.01"},
        LabelCase{"AVC_47_95", 5, 0, RATE_47_95, "assertion failure: valid edit rate"},
        LabelCase{"FormatMinus1", -1, 0, RATE_25, "assertion failure: valid essence format"},
        LabelCase{"Format6", 6, 0, RATE_25, "assertion failure: valid essence format"}),
    [](::testing::TestParamInfo<LabelCase> const& info) { return info.param.name; });

// The two flags after the rate stand for sound and ancillary data, as the lists further down show:
// the first adds a sound label and the second adds ANC_DATA_CONTAINER.
TEST(ContainerLabels, SystemItemAndContainerLists) {
    // D-10 keeps its own label even with sound. AVC changes to MULTIPLE_ESSENCE as soon as either
    // flag is set.
    EXPECT_EQ(systemItemLabel(0, 50000000, RATE_25, true, false), D10_50_625_50);
    EXPECT_EQ(systemItemLabel(5, 0, RATE_25, true, false), MULTIPLE_ESSENCE);
    EXPECT_EQ(systemItemLabel(5, 0, RATE_25, false, true), MULTIPLE_ESSENCE);
    EXPECT_EQ(systemItemLabel(5, 0, RATE_25, false, false), AVC_BYTE_FRAME_WRAP);
    // Format 3 is refused here although essenceContainerLabels accepts it below; 7 is no format at
    // all.
    EXPECT_EQ(assertionText([] { systemItemLabel(3, 0, RATE_25, true, false); }),
              "assertion failure: valid essence format");
    EXPECT_EQ(assertionText([] { systemItemLabel(7, 0, RATE_25, true, false); }),
              "assertion failure: valid essence format");

    // D-10 with sound still lists one label, without a sound label or MULTIPLE_ESSENCE.
    EXPECT_EQ(essenceContainerLabels(0, 50000000, RATE_25, true, false), std::vector<KLVKey>{D10_50_625_50});
    // The order counts, since vectors are compared element by element: picture, sound, ancillary
    // data, then the label for multiple essence.
    EXPECT_EQ(
        essenceContainerLabels(2, 0, RATE_25, true, true),
        (std::vector<KLVKey>{MPEG_ES_FRAME_WRAP, AES3_FRAME_WRAP, ANC_DATA_CONTAINER, MULTIPLE_ESSENCE}));
    EXPECT_EQ(essenceContainerLabels(3, 0, RATE_25, true, false),
              (std::vector<KLVKey>{MPEG_ES_CUSTOM_WRAP_CLOSED_GOP, ALAW_CUSTOM_WRAP, MULTIPLE_ESSENCE}));
    // A picture alone gives a list of one, without MULTIPLE_ESSENCE.
    EXPECT_EQ(essenceContainerLabels(5, 0, RATE_25, false, false), std::vector<KLVKey>{AVC_BYTE_FRAME_WRAP});

    // A DIF sequence has 150 blocks of 80 bytes, 12000 bytes. Twelve of them make a 625-line frame
    // of 144000 bytes, ten a 525-line frame of 120000.
    EXPECT_EQ(dvFrameSize(R(25, 1)), 144000u);
    EXPECT_EQ(dvFrameSize(R(30000, 1001)), 120000u);
    // 50/2 is accepted as 25, so the rate is compared by value.
    EXPECT_EQ(dvFrameSize(R(50, 2)), 144000u);
    EXPECT_EQ(assertionText([] { dvFrameSize(RATE_24); }), "assertion failure: valid edit rate");
}

// ---- user date/time stamp ----

namespace {

// The time code counting of SMPTE 12M for one edit unit per frame, written for this test from the
// standard: regular counting, or drop frame at multiples of 30.
struct ReferenceCalculator {
    // Whole frame numbers per second, so 29.97 is counted with 30.
    unsigned rate;
    bool drop;
    // Edit units in one time code frame: 1, or 2 at 50 and 59.94, where two edit units share a
    // frame number.
    unsigned perFrame;
    // Edit units in a day. Drop frame at 30 skips d = 2 numbers in nine of ten minutes: 600 * 30 -
    // 9 * 2 = 17982 frames in ten minutes, and 144 times that is 2589408 a day. Regular counting
    // at 25 gives 2160000.
    std::uint32_t dayLength() const {
        unsigned const d = drop ? rate / 15 : 0;
        return perFrame * (drop ? 144 * (600 * rate - 9 * d) : 86400 * rate);
    }
    // Brings a position into the day. The remainder in C++ keeps the sign of the dividend, so a
    // negative one gets a day added: -1 at 25 frames becomes 2159999. The 64-bit signed type keeps
    // the sign that an unsigned day length would lose.
    std::uint32_t normalize(std::int32_t p) const {
        std::int64_t r = p % std::int64_t(dayLength());
        return static_cast<std::uint32_t>(r < 0 ? r + dayLength() : r);
    }
    // Splits a normalized position into time code fields. sub may be null; otherwise it receives
    // the edit unit within the frame, so position 3 with two per frame is frame 1, sub 1.
    void getTimecode(std::uint32_t p, unsigned char& h, unsigned char& m, unsigned char& s, unsigned char& f,
                     unsigned char* sub) const {
        std::uint32_t frame = p / perFrame;
        if (sub)
            *sub = static_cast<unsigned char>(p % perFrame);
        if (drop) {
            // At 30 frames, M = 1798 is a minute that skips two numbers and T = 17982 a block of
            // ten minutes, whose first minute has the full 1800.
            int const d = int(rate / 15), M = int(60 * rate) - d, T = 10 * M + d;
            int const B = int(frame) / T, Rm = int(frame) % T;
            // Taking d off lines the longer first minute up with the others. Frame 1800 gives mm =
            // 1, l = 0, and so 00:01:00;02. Frame 0 gives mm = 0, l = -2, and so number 0. This
            // needs signed integers, as division must round towards zero.
            int const mm = (Rm - d) / M, l = (Rm - d) % M;
            h = static_cast<unsigned char>(B / 6);
            m = static_cast<unsigned char>(10 * (B % 6) + mm);
            int const o = l + d;
            s = static_cast<unsigned char>(o / int(rate));
            f = static_cast<unsigned char>(o % int(rate));
            return;
        }
        h = static_cast<unsigned char>(frame / (3600 * rate));
        m = static_cast<unsigned char>(frame % (3600 * rate) / (60 * rate));
        s = static_cast<unsigned char>(frame % (60 * rate) / rate);
        f = static_cast<unsigned char>(frame % rate);
    }
};

} // namespace

TEST(UserStamp, TimecodeAsBCD) {
    WTQXDefaultMetadata m;
    m.editRate = RATE_25;
    ReferenceCalculator regular{25, false, 1};
    // 90000 frames at 25 are exactly one hour. After the leading 81 the stamp holds frames,
    // seconds, minutes and hours in that order, so the 01 stands in byte 4.
    auto stamp = timecodeUserStamp(regular, m, 90000);
    EXPECT_EQ(kittest::hex(std::vector<unsigned char>(stamp.begin(), stamp.end())),
              "8100000001000000000000000000000000");

    m.editRate = RATE_29_97;
    m.dropFrame = true;
    // One hour of drop-frame counting is 6 * 17982 = 107892 frames. Starting ten frames earlier
    // and asking for position 10 lands on 01:00:00;00.
    m.startTimecode = 107892 - 10;
    m.origin = 0;
    ReferenceCalculator drop{30, true, 1};
    stamp = timecodeUserStamp(drop, m, 10);
    EXPECT_EQ(stamp[1], 0x40); // frames 00 with the drop-frame bit
    EXPECT_EQ(stamp[2], 0x00);
    EXPECT_EQ(stamp[4], 0x01);

    // The origin is taken off, and a count before midnight wraps into the day.
    m.startTimecode = 0;
    m.origin = 1;
    m.dropFrame = false;
    m.editRate = RATE_25;
    // The count is 0 + 0 - 1 = -1, which wraps to the last frame of the day, 23:59:59:24.
    stamp = timecodeUserStamp(regular, m, 0);
    EXPECT_EQ(stamp[4], 0x23);
    EXPECT_EQ(stamp[3], 0x59);
    EXPECT_EQ(stamp[2], 0x59);
    EXPECT_EQ(stamp[1], 0x24);

    // High frame rates: the second field of a 50 Hz frame marks the hours byte, of a 59.94 Hz frame the
    // seconds byte.
    m.origin = 0;
    m.editRate = RATE_50;
    ReferenceCalculator fields25{25, false, 2};
    // Position 3 with two edit units per frame is the second half of frame 1: frames byte 01, and
    // the marker 80 in the hours byte.
    stamp = timecodeUserStamp(fields25, m, 3);
    EXPECT_EQ(stamp[1], 0x01);
    EXPECT_EQ(stamp[4], 0x80);
    EXPECT_EQ(stamp[2], 0x00);
    m.editRate = RATE_59_94;
    ReferenceCalculator fields30{30, false, 2};
    stamp = timecodeUserStamp(fields30, m, 3);
    EXPECT_EQ(stamp[2], 0x80);
    EXPECT_EQ(stamp[4], 0x00);
}

// ---- master metadata ----

namespace {

// Answers every question with a fixed non-zero value and records which were asked, in order.
class ScriptedMetadata : public WTQXMasterMetadata {
public:
    // Names in call order; the per-channel calls include their channel number.
    std::vector<std::string> asked;
    // Can be changed before copying, because what a copy asks for depends on the format.
    std::int32_t format = 2;
// Defines an override that records its own name and returns the value. Methods with a channel
// argument are written out by hand, as are those returning a pair, because the comma in the pair
// type would split the macro's arguments.
#define ASK(Type, Name, value)                                                                               \
    Type Name() override {                                                                                   \
        asked.push_back(#Name);                                                                              \
        return value;                                                                                        \
    }
    ASK(std::uint16_t, getVersion, 0x0102)
    ASK(WTQXProductIdentification, getProductIdentification, WTQXProductIdentification())
    ASK(MXFTimestamp, getCreationDate, MXFTimestamp(2020, 1, 2, 3, 4, 5, 6))
    ASK(MXFTimestamp, getLastModifiedDate, MXFTimestamp(2021, 1, 2, 3, 4, 5, 6))
    ASK(std::int32_t, getEssenceFormat, format)
    ASK(UMID, getMaterialPackageUID, UMID())
    ASK(UMID, getSourcePackageUID, UMID())
    ASK(std::wstring, getSourcePackageName, L"name")
    ASK(MXFRational, getEditRate, RATE_25)
    ASK(std::string, getNRTDescriptiveMetadata, "<x/>")
    ASK(std::uint32_t, getBitRate, 50000000)
    ASK(bool, isProgressive, true)
    std::pair<std::uint32_t, std::uint32_t> getDisplaySize() override {
        asked.push_back("getDisplaySize");
        return {1920, 1080};
    }
    std::pair<std::int32_t, std::int32_t> getVideoLineMap() override {
        asked.push_back("getVideoLineMap");
        return {42, 0};
    }
    ASK(MXFRational, getAspectRatio, ASPECT_RATIO_16_9)
    ASK(bool, isRGBPictureEssence, true)
    ASK(bool, isXYZPictureEssence, true)
    ASK(std::uint32_t, getComponentDepth, 10)
    std::pair<std::uint32_t, std::uint32_t> getSubsampling() override {
        asked.push_back("getSubsampling");
        return {2, 1};
    }
    ASK(bool, isMPEG4StudioProfile, true)
    ASK(bool, isSingleSequence, true)
    ASK(bool, isConstantBFrames, true)
    ASK(bool, isLowDelay, true)
    ASK(bool, isClosedGOP, true)
    ASK(bool, isIdenticalGOP, true)
    ASK(std::uint16_t, getMaxGOP, 15)
    ASK(std::uint16_t, getBPictureCount, 2)
    ASK(std::uint16_t, getProfileAndLevel, 0x82)
    ASK(std::uint8_t, getProfileConstraint, 0x10)
    ASK(bool, isHalfVerticalResolution, true)
    ASK(std::uint32_t, getChannelCount, 2)
    ASK(std::uint32_t, getQuantizationBits, 24)
    MXFRational getAudioSamplingRate(std::uint32_t i) override {
        asked.push_back("getAudioSamplingRate(" + std::to_string(i) + ")");
        // The rate differs by channel, 48000 for channel 0 and 48001 for channel 1, so a mixed-up
        // channel shows.
        return R(48000 + int(i), 1);
    }
    AES3ChannelStatusData getFixedChannelStatusData(std::uint32_t i) override {
        asked.push_back("getFixedChannelStatusData(" + std::to_string(i) + ")");
        AES3ChannelStatusData d;
        // Channel 0 gives 1 and channel 1 gives 2, so neither looks like an empty block.
        d.bytes[1] = static_cast<unsigned char>(i + 1);
        return d;
    }
    ASK(bool, hasANCData, true)
    ASK(bool, isDropFrame, true)
    ASK(std::int64_t, getStartTimecode, 90000)
    ASK(std::int64_t, getOrigin, 3)
    ASK(std::int64_t, getDuration, 100)
    ASK(std::uint32_t, getIndexSID, 7)
    ASK(std::uint32_t, getBodySID, 8)
#undef ASK
};

} // namespace

TEST(DefaultMetadata, DefaultConstruction) {
    WTQXDefaultMetadata m;
    EXPECT_EQ(m.getVersion(), 0);
    // Unset is -1 because 0 already means D-10.
    EXPECT_EQ(m.getEssenceFormat(), -1);
    EXPECT_EQ(m.getDuration(), -1);
    EXPECT_EQ(m.getChannelCount(), 0u);
    EXPECT_EQ(m.getIndexSID(), 0u);
    EXPECT_EQ(m.getBodySID(), 0u);
    // A channel without an entry answers 0/1 and causes no failure, while the unset edit rate and
    // aspect ratio are 0/0.
    EXPECT_EQ(m.getAudioSamplingRate(0), R(0, 1));
    EXPECT_EQ(m.getEditRate(), R(0, 0));
    EXPECT_EQ(m.getAspectRatio(), R(0, 0));
    EXPECT_EQ(m.getMaterialPackageUID(), UMID(std::vector<unsigned char>(32, 0)));
    EXPECT_EQ(m.getCreationDate(), MXFTimestamp(0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(m.getProductIdentification().productUID, MXFUID(std::array<unsigned char, 16>{}));
    m.fixedChannelStatusData.resize(2);
    m.fixedChannelStatusData[1].bytes[5] = 9;
    // There are two entries, so channel 7 lies beyond them and gets a default block: byte 0 is 1
    // and the other 23 bytes are 0.
    AES3ChannelStatusData const beyond = m.getFixedChannelStatusData(7);
    EXPECT_EQ(beyond.bytes[0], 1);
    for (int i = 1; i < 24; ++i)
        EXPECT_EQ(beyond.bytes[i], 0);
    EXPECT_EQ(m.getFixedChannelStatusData(1).bytes[5], 9);
}

TEST(DefaultMetadata, FromProductIdentification) {
    WTQXProductIdentification id;
    id.companyName = L"Maker";
    id.productName = L"Recorder";
    id.productVersion.majorVersion = 2;
    // Two objects from the same identification, to show that package identifiers are made anew for
    // each object.
    WTQXDefaultMetadata a(id), b(id);
    EXPECT_EQ(a.getProductIdentification().companyName, L"Maker");
    // This constructor sets stream ids 1 and 2, where default construction leaves both at 0.
    EXPECT_EQ(a.getIndexSID(), 1u);
    EXPECT_EQ(a.getBodySID(), 2u);
    EXPECT_EQ(a.getEssenceFormat(), -1);
    EXPECT_EQ(a.getDuration(), -1);
    EXPECT_NE(a.getMaterialPackageUID(), b.getMaterialPackageUID());
    EXPECT_NE(a.getSourcePackageUID(), b.getSourcePackageUID());
    EXPECT_NE(a.getMaterialPackageUID(), a.getSourcePackageUID());
    for (UMID const& u : {a.getMaterialPackageUID(), a.getSourcePackageUID()}) {
        ASSERT_EQ(u.getBytes().size(), 32u);
        // The first thirteen bytes are fixed. The last of them, hex 13, is the length of what
        // follows: 13 + 19 = 32 bytes. The rest differs between identifiers and is not compared.
        EXPECT_EQ(kittest::hex(std::vector<unsigned char>(u.getBytes().begin(), u.getBytes().begin() + 13)),
                  "060A2B340101010501010D2313");
    }
}

// What should remain after copying a ScriptedMetadata of one format. A false flag means that the
// values it covers are left at false or 0.
struct CopyCase {
    std::string name;
    std::int32_t format;
    bool mpegFlags; // studio, single sequence, low delay
    bool gopValues; // constant B, closed, identical, half height, max GOP, B count
    std::uint16_t profileAndLevel;
    std::uint8_t constraint;
    std::size_t channels; // per-channel entries kept
};

class CopiedMetadata : public ::testing::TestWithParam<CopyCase> {};

// Copies the scripted source for one format, then checks which values arrived and in which order
// they were asked for.
TEST_P(CopiedMetadata, FormatSpecificValues) {
    CopyCase const& c = GetParam();
    ScriptedMetadata source;
    source.format = c.format;
    WTQXDefaultMetadata m(source);
    EXPECT_EQ(m.isMPEG4StudioProfile(), c.mpegFlags);
    EXPECT_EQ(m.isSingleSequence(), c.mpegFlags);
    EXPECT_EQ(m.isLowDelay(), c.mpegFlags);
    EXPECT_EQ(m.isConstantBFrames(), c.gopValues);
    EXPECT_EQ(m.isClosedGOP(), c.gopValues);
    EXPECT_EQ(m.isIdenticalGOP(), c.gopValues);
    EXPECT_EQ(m.isHalfVerticalResolution(), c.gopValues);
    EXPECT_EQ(m.getMaxGOP(), c.gopValues ? 15 : 0);
    EXPECT_EQ(m.getBPictureCount(), c.gopValues ? 2 : 0);
    EXPECT_EQ(m.getProfileAndLevel(), c.profileAndLevel);
    EXPECT_EQ(m.getProfileConstraint(), c.constraint);
    // The channel count is kept for each format in the table, even where the per-channel lists
    // stay empty, as for D-10 and the proxy.
    EXPECT_EQ(m.getChannelCount(), 2u);
    EXPECT_EQ(m.getQuantizationBits(), 24u);
    EXPECT_EQ(m.audioSamplingRates.size(), c.channels);
    EXPECT_EQ(m.fixedChannelStatusData.size(), c.channels);
    if (c.channels) {
        EXPECT_EQ(m.getAudioSamplingRate(1), R(48001, 1));
        EXPECT_EQ(m.getFixedChannelStatusData(1).bytes[1], 2);
    }
    // Values every format keeps.
    EXPECT_EQ(m.getSourcePackageName(), L"name");
    EXPECT_EQ(m.getOrigin(), 3);
    EXPECT_EQ(m.getBodySID(), 8u);
    EXPECT_EQ(m.getLastModifiedDate(), MXFTimestamp(2021, 1, 2, 3, 4, 5, 6));
    // Asked in slot order, per channel rate before status.
    auto const at = [&](std::string const& name) {
        // Gives the place of the first call of that name, or the number of calls when it was not
        // made.
        return std::find(source.asked.begin(), source.asked.end(), name) - source.asked.begin();
    };
    EXPECT_LT(at("getVersion"), at("getBodySID"));
    EXPECT_LT(at("getQuantizationBits"), at("hasANCData"));
    if (c.channels) {
        EXPECT_LT(at("getAudioSamplingRate(0)"), at("getFixedChannelStatusData(0)"));
        EXPECT_LT(at("getFixedChannelStatusData(0)"), at("getAudioSamplingRate(1)"));
    }
    if (!c.mpegFlags) {
        // For formats without the MPEG flags the question is not asked at all; the answer is not
        // merely thrown away.
        EXPECT_EQ(at("isMPEG4StudioProfile"), std::ptrdiff_t(source.asked.size()));
    }
}

// D-10 ends with profile and level 0x85 although the source says 0x82, so that value does not come
// from the source. Of these formats AVC alone keeps the profile constraint 0x10.
INSTANTIATE_TEST_SUITE_P(Table, CopiedMetadata,
                         ::testing::Values(CopyCase{"D10", 0, false, false, 0x85, 0, 0},
                                           CopyCase{"DV", 1, false, false, 0, 0, 2},
                                           CopyCase{"MPEG", 2, true, true, 0x82, 0, 2},
                                           CopyCase{"Proxy", 3, false, false, 0, 0, 0},
                                           CopyCase{"Raw", 4, false, false, 0x82, 0, 2},
                                           CopyCase{"AVC", 5, false, true, 0x82, 0x10, 2}),
                         [](::testing::TestParamInfo<CopyCase> const& info) { return info.param.name; });

// ---- filters ----

TEST(MetadataFilters, DullFilterPassesEverythingOn) {
    auto source = boost::make_shared<ScriptedMetadata>();
    DullMetadataFilter filter(source);
    // Copying through the filter asks for the values one by one, so a method that failed to pass
    // its call on would show in the copy or in the count below.
    WTQXDefaultMetadata copy(filter);
    EXPECT_EQ(copy.version, 0x0102);
    EXPECT_EQ(copy.creationDate, MXFTimestamp(2020, 1, 2, 3, 4, 5, 6));
    EXPECT_EQ(copy.displaySize, std::make_pair(1920u, 1080u));
    EXPECT_EQ(copy.startTimecode, 90000);
    EXPECT_EQ(copy.getAudioSamplingRate(1), R(48001, 1));
    EXPECT_EQ(source->asked.size(), 42u); // 38 for MPEG (no profile constraint), two per channel
}

namespace {
std::time_t fixedClock() {
    return 1767225600; // 2026-01-01 00:00:00 UTC
}
} // namespace

TEST(MetadataFilters, DriverFilterFillsVersionAndDates) {
    // The fixed clock is in place only while the filter is built. The dates still match
    // afterwards, so the filter takes the time in its constructor and not when it is asked.
    setKitTimeSource(fixedClock);
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    MetadataFilter filter(m);
    setKitTimeSource(nullptr);
    MXFTimestamp const start(2026, 1, 1, 0, 0, 0, 0);
    // The metadata has version 0, which counts as unset, so the filter answers with its default
    // 0x0103.
    EXPECT_EQ(filter.getVersion(), 0x0103);
    EXPECT_EQ(filter.getCreationDate(), start);
    EXPECT_EQ(filter.getLastModifiedDate(), start);
    filter.setDefaultVersion(0x0102);
    EXPECT_EQ(filter.getVersion(), 0x0102);
    m->version = 0x0101; // set values, also below 1.3, pass unchanged
    EXPECT_EQ(filter.getVersion(), 0x0101);
    m->creationDate = MXFTimestamp(0, 0, 0, 0, 0, 0, 1); // a quarter millisecond counts as set
    EXPECT_EQ(filter.getCreationDate(), MXFTimestamp(0, 0, 0, 0, 0, 0, 1));
    MXFTimestamp const later(2026, 1, 1, 1, 0, 0, 0);
    filter.setDefaultLastModifiedDate(later);
    EXPECT_EQ(filter.getLastModifiedDate(), later);
    // Changing the default modification date leaves the default creation date alone.
    EXPECT_EQ(filter.getDefaultCreationDate(), start);
}
