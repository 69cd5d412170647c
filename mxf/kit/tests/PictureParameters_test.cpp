// The picture parameter rules and the picture coding labels of the header-metadata builder.
#include <fixtures/mxf/KitTestSupport.h>
#include "PictureParameters.h"

#include <wtqx/WTQXKit.h>

#include <gtest/gtest.h>

using kittest::assertionText;
using namespace wtqxbuild;

namespace {

// This prefix and the next hold thirteen of a label's sixteen bytes, so table rows add three; AVCI
// holds fourteen and takes two. The eighth byte, the version, differs between them, which is why a
// label with another version is spelled out in full below.
std::string const MPEG = "06.0E.2B.34.04.01.01.03.04.01.02.02.01.";
std::string const AVC = "06.0E.2B.34.04.01.01.0D.04.01.02.02.01.";
std::string const AVCI = "06.0E.2B.34.04.01.01.0A.04.01.02.02.01.32.";

} // namespace

// Only format, profile and scan type are given, and the remaining parameters are derived from
// them. The same metadata object is then changed step by step, so values set earlier still hold in
// the later parts.
TEST(PictureParameters, MPEG2HDWithEverythingUnset) {
    WTQXDefaultMetadata m;
    m.essenceFormat = 2;
    m.profileAndLevel = 0x82;
    m.progressive = false;
    PictureParameters const p = pictureParameters(m);
    // The width follows from code 0x82. For interlaced pictures the height is that of one field,
    // 1080 / 2 = 540.
    EXPECT_EQ(p.displaySize, (WTQXSize{1920, 540}));
    EXPECT_EQ(p.aspectRatio, ASPECT_RATIO_16_9);
    EXPECT_EQ(p.subsampling, SUBSAMPLING_422);
    EXPECT_EQ(p.componentDepth, 8u);
    // The stored height is a multiple of 16 lines: 540 becomes 34 x 16 = 544.
    EXPECT_EQ(storedHeightForDisplay(p.displaySize.height), 544u);
    EXPECT_EQ(signalStandard(false, p.displaySize, p.componentDepth), 4);
    // Interlaced pictures have a first line for each of the two fields; progressive ones give 0 as
    // the second number.
    EXPECT_EQ(defaultVideoLineMap(540, false), std::make_pair(21, 584));
    EXPECT_EQ(colourSitingForSubsampling(p.subsampling, 0x0103), 0);
    EXPECT_EQ(mpegPictureEssenceCoding(false, 0x82, false).toString(), MPEG + "04.03.00");

    m.profileAndLevel = 0x44;
    m.progressive = true;
    // A progressive picture at half vertical resolution has the same 540 lines as an interlaced
    // field, so height alone does not tell the two apart.
    m.halfVerticalResolution = true;
    PictureParameters const half = pictureParameters(m);
    EXPECT_EQ(half.displaySize, (WTQXSize{1440, 540}));
    EXPECT_EQ(half.subsampling, SUBSAMPLING_420);
    // The half-resolution flag leads to a label from another group, which shares only the first
    // eight bytes with the MPEG prefix.
    EXPECT_EQ(mpegPictureEssenceCoding(false, 0x44, true).toString(),
              "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.03.03.01");

    m.essenceFormat = 5; // the default width knows only MPEG-2 codes
    m.profileAndLevel = 0x6428;
    EXPECT_EQ(assertionText([&] { pictureParameters(m); }), "assertion failure: recognized profileAndLevel");
    // With the size given, the width lookup that failed on 0x6428 is skipped and the same code
    // passes. Depth and subsampling are still filled in by default.
    m.displaySize = {1920, 1080};
    PictureParameters const avc = pictureParameters(m);
    EXPECT_EQ(avc.componentDepth, 10u);
    EXPECT_EQ(avc.subsampling, SUBSAMPLING_422);
}

struct StudioCase {
    // Used as the suffix of the test's name, so it has to be unique within the table and made of
    // letters, digits and underscores, or GoogleTest rejects it.
    std::string name;
    // For interlaced pictures the height is that of one field, as in the 1920 x 540 row.
    WTQXSize size;
    bool progressive;
    WTQXSize subsampling;
    std::uint32_t depth;
    MXFRational rate;
    // Bits per second. The largest row, 4000000000, fits 32 bits only as an unsigned number.
    std::uint32_t bitRate;
    // The expected code, where 0 means that no level takes the picture.
    int code;
};

class StudioLevels : public ::testing::TestWithParam<StudioCase> {};

// Each row goes through the pure computation alone, and an unsuitable picture has to come back as
// 0 and not as a failed assertion.
TEST_P(StudioLevels, ComputedProfileAndLevel) {
    StudioCase const& c = GetParam();
    EXPECT_EQ(
        computeMPEG4SStPProfileAndLevel(c.size, c.progressive, c.subsampling, c.depth, c.rate, c.bitRate),
        c.code);
}

// Neighbouring rows differ in few values to show what decides. The 4096 x 2160 picture gets 0xEB
// at 1 Gbit/s, 0xEC at 2 and nothing at 4. At 1920 x 1080 and 25 pictures, 4:2:2 in 10 bits gives
// 0xE2 and 4:4:4 in 12 bits 0xE3. OddRate fails on the rate itself: 1920 x 1080 x 2 x 48 is about
// 199 million samples a second, far below the 637 million of the accepted 4096 x 2160 rows. Zero
// width or bit rate gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, StudioLevels,
    ::testing::Values(
        StudioCase{"UHD444_1G", {4096, 2160}, true, SUBSAMPLING_444, 12, RATE_24, 1000000000, 0xEB},
        StudioCase{"UHD444_2G", {4096, 2160}, true, SUBSAMPLING_444, 12, RATE_24, 2000000000, 0xEC},
        StudioCase{"UHD444_4G", {4096, 2160}, true, SUBSAMPLING_444, 12, RATE_24, 4000000000u, 0},
        StudioCase{"Subsampling420", {1920, 1080}, true, SUBSAMPLING_420, 10, RATE_25, 100000000, 0},
        StudioCase{"HD422_10bit", {1920, 1080}, true, SUBSAMPLING_422, 10, RATE_25, 100000000, 0xE2},
        StudioCase{"HD444_12bit", {1920, 1080}, true, SUBSAMPLING_444, 12, RATE_25, 100000000, 0xE3},
        StudioCase{"Interlaced422", {1920, 540}, false, SUBSAMPLING_422, 10, RATE_29_97, 100000000, 0xE2},
        StudioCase{"ZeroWidth", {0, 1080}, true, SUBSAMPLING_422, 10, RATE_25, 100000000, 0},
        StudioCase{"ZeroBitRate", {1920, 1080}, true, SUBSAMPLING_422, 10, RATE_25, 0, 0},
        StudioCase{"OddRate", {1920, 1080}, true, SUBSAMPLING_422, 10, RATE_48, 100000000, 0},
        // 65536 x 65536 x 2 wraps to 0 in 32 bits and would pass every limit.
        StudioCase{"WrappingSize", {65536, 65536}, true, SUBSAMPLING_422, 10, RATE_25, 100000000, 0},
        // 3840 x 4096 x 3 samples x 60 x 2 fields wraps to 1367343104 in 32 bits, under the top limit.
        StudioCase{"WrappingRate", {3840, 4096}, false, SUBSAMPLING_444, 12, RATE_60, 100000000, 0}),
    [](::testing::TestParamInfo<StudioCase> const& info) { return info.param.name; });

struct CodingCase {
    std::string name;
    // Wrapped in a function so that the label is computed inside the running test, where a failed
    // assertion can be caught, and not while the table is being built.
    std::function<KLVKey()> coding;
    std::string label; // or the failure text
};

class CodingLabels : public ::testing::TestWithParam<CodingCase> {};

// A failing call leaves got empty and yields its assertion text, so one comparison covers both
// kinds of row. A row that expects a failure but gets a label shows that label in the message.
TEST_P(CodingLabels, Label) {
    std::string got;
    std::string const failure = assertionText([&] { got = GetParam().coding().toString(); });
    EXPECT_EQ(failure.empty() ? got : failure, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodingLabels,
    ::testing::Values(
        CodingCase{"StudioE1", [] { return mpegPictureEssenceCoding(true, 0xE1, false); }, MPEG + "20.10.01"},
        CodingCase{"StudioE4", [] { return mpegPictureEssenceCoding(true, 0xE4, true); }, MPEG + "20.10.04"},
        CodingCase{"StudioEB", [] { return mpegPictureEssenceCoding(true, 0xEB, false); },
                   "06.0E.2B.34.04.01.01.0B.04.01.02.02.01.20.10.05"},
        CodingCase{"StudioEC", [] { return mpegPictureEssenceCoding(true, 0xEC, false); },
                   "06.0E.2B.34.04.01.01.0B.04.01.02.02.01.20.10.06"},
        CodingCase{"StudioZero", [] { return mpegPictureEssenceCoding(true, 0, false); },
                   "assertion failure: recognized profileAndLevel"},
        CodingCase{"MPEG44", [] { return mpegPictureEssenceCoding(false, 0x44, false); }, MPEG + "03.03.00"},
        CodingCase{"MPEG46", [] { return mpegPictureEssenceCoding(false, 0x46, false); },
                   "06.0E.2B.34.04.01.01.08.04.01.02.02.01.05.03.00"},
        CodingCase{"MPEG48", [] { return mpegPictureEssenceCoding(false, 0x48, false); }, MPEG + "01.11.00"},
        CodingCase{"MPEG85", [] { return mpegPictureEssenceCoding(false, 0x85, false); }, MPEG + "02.03.00"},
        CodingCase{"MPEG48Half", [] { return mpegPictureEssenceCoding(false, 0x48, true); },
                   "assertion failure: recognized profileAndLevel"},
        CodingCase{"Half46", [] { return mpegPictureEssenceCoding(false, 0x46, true); },
                   "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.05.03.01"},
        CodingCase{"Half82", [] { return mpegPictureEssenceCoding(false, 0x82, true); },
                   "06.0E.2B.34.04.01.01.03.0E.06.41.02.01.04.03.01"},
        CodingCase{"AVC66", [] { return avcPictureEssenceCoding(66, 0, 1080, true, RATE_25, 0); },
                   AVC + "31.10.01"},
        CodingCase{"AVC77", [] { return avcPictureEssenceCoding(77, 0, 1080, true, RATE_25, 0); },
                   AVC + "31.20.01"},
        CodingCase{"AVC88", [] { return avcPictureEssenceCoding(88, 0, 1080, true, RATE_25, 0); },
                   AVC + "31.30.01"},
        CodingCase{"AVC100", [] { return avcPictureEssenceCoding(100, 0x10, 1080, true, RATE_25, 0); },
                   AVC + "31.40.01"},
        CodingCase{"AVC110", [] { return avcPictureEssenceCoding(110, 0, 1080, true, RATE_25, 50000000); },
                   AVC + "31.50.01"},
        CodingCase{"AVC110Intra1080p25",
                   [] { return avcPictureEssenceCoding(110, 0x10, 1080, true, RATE_25, 50000000); },
                   AVCI + "21.04"},
        CodingCase{"AVC110Intra60M",
                   [] { return avcPictureEssenceCoding(110, 0x10, 1080, true, RATE_25, 60000000); },
                   AVCI + "20.01"},
        CodingCase{"AVC110Intra1080i2997",
                   [] { return avcPictureEssenceCoding(110, 0x10, 540, false, RATE_29_97, 45000000); },
                   AVCI + "21.01"},
        CodingCase{"AVC110Intra720p50",
                   [] { return avcPictureEssenceCoding(110, 0x10, 720, true, RATE_50, 55000000); },
                   AVCI + "21.09"},
        CodingCase{"AVC122Intra720p5994",
                   [] { return avcPictureEssenceCoding(122, 0x10, 720, true, RATE_59_94, 90000000); },
                   AVCI + "31.08"},
        CodingCase{"AVC122Intra1080i25",
                   [] { return avcPictureEssenceCoding(122, 0x10, 540, false, RATE_25, 115000000); },
                   AVCI + "31.02"},
        CodingCase{"AVC122Intra1080p2398",
                   [] { return avcPictureEssenceCoding(122, 0x10, 1080, true, RATE_23_98, 100000000); },
                   AVCI + "31.03"},
        CodingCase{"AVC122IntraNoRow",
                   [] { return avcPictureEssenceCoding(122, 0x10, 2160, true, RATE_25, 100000000); },
                   AVCI + "30.01"},
        CodingCase{"AVC122", [] { return avcPictureEssenceCoding(122, 0, 1080, true, RATE_25, 0); },
                   AVC + "31.60.01"},
        CodingCase{"AVC244Intra", [] { return avcPictureEssenceCoding(244, 0x10, 1080, true, RATE_25, 0); },
                   AVC + "32.40.01"},
        CodingCase{"AVC244", [] { return avcPictureEssenceCoding(244, 0, 1080, true, RATE_25, 0); },
                   AVC + "31.70.01"},
        CodingCase{"AVC44", [] { return avcPictureEssenceCoding(44, 0, 1080, true, RATE_25, 0); },
                   AVC + "32.50.01"},
        CodingCase{"AVC99", [] { return avcPictureEssenceCoding(99, 0, 1080, true, RATE_25, 0); },
                   "assertion failure: recognized profile"},
        CodingCase{"Raw0", [] { return rawPictureEssenceCoding(0); },
                   "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.02.01"},
        CodingCase{"Raw342", [] { return rawPictureEssenceCoding(0x342); },
                   "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.04.02"},
        CodingCase{"Raw431", [] { return rawPictureEssenceCoding(0x431); },
                   "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.04.03.01"},
        CodingCase{"Raw411", [] { return rawPictureEssenceCoding(0x411); },
                   "assertion failure: recognized profileAndLevel"}),
    [](::testing::TestParamInfo<CodingCase> const& info) { return info.param.name; });

TEST(PictureParameters, GeometryRules) {
    // The ratio is looked up for known sizes and not computed: 3840 x 2160 would reduce to 16:9
    // but comes back as unknown. The known ones are reduced, 2048 x 1080 divided by 8 giving
    // 256:135 and 2048 x 1556 divided by 4 giving 512:389.
    EXPECT_EQ(defaultAspectRatio({1440, 540}, false), ASPECT_RATIO_16_9);
    EXPECT_EQ(defaultAspectRatio({1280, 720}, false), ASPECT_RATIO_UNKNOWN);
    EXPECT_EQ(defaultAspectRatio({2048, 1080}, true), ASPECT_RATIO_256_135);
    EXPECT_EQ(defaultAspectRatio({2048, 1556}, true), ASPECT_RATIO_512_389);
    EXPECT_EQ(defaultAspectRatio({3840, 2160}, true), ASPECT_RATIO_UNKNOWN);
    EXPECT_EQ(storedHeightForDisplay(2160), 2160u);
    // 1556 is rounded up to 98 x 16 = 1568, while 2160 is 135 x 16 already and stays.
    EXPECT_EQ(storedHeightForDisplay(1556), 1568u);
    // 576 is a multiple of 16 as well, yet it is refused, because only listed heights are
    // accepted.
    EXPECT_EQ(assertionText([] { storedHeightForDisplay(576); }),
              "assertion failure: recognized displayHeight");
    EXPECT_EQ(defaultVideoLineMap(2160, true), std::make_pair(42, 0));
    EXPECT_EQ(defaultVideoLineMap(1556, true), std::make_pair(32, 0));
    EXPECT_EQ(defaultVideoLineMap(720, true), std::make_pair(26, 0));
    // A size without a matching standard gives 0 and no failure.
    EXPECT_EQ(signalStandard(false, {2048, 1080}, 10), 0);
    EXPECT_EQ(signalStandard(false, {1280, 720}, 10), 5);
    EXPECT_EQ(signalStandard(true, {4096, 2160}, 12), 7);
    // Depth counts too: the same size gives 7 with 12 bits and 0 with 10.
    EXPECT_EQ(signalStandard(true, {4096, 2160}, 10), 0);
    // For 4:2:0 the second argument decides: 0x0102 gives 0xFF and 0x0103 gives 6.
    EXPECT_EQ(colourSitingForSubsampling(SUBSAMPLING_420, 0x0102), 0xFF);
    EXPECT_EQ(colourSitingForSubsampling(SUBSAMPLING_420, 0x0103), 6);
    // Unknown subsampling is a valid input and gives 0xFF, whereas a known but unsupported one
    // such as {4, 1} fails the assertion.
    EXPECT_EQ(colourSitingForSubsampling(SUBSAMPLING_UNKNOWN, 0x0103), 0xFF);
    EXPECT_EQ(assertionText([] {
                  colourSitingForSubsampling({4, 1}, 0x0103);
              }),
              "assertion failure: recognized MPEG subsampling");
    EXPECT_EQ(defaultDisplayWidth(0x46), 1440u);
    EXPECT_EQ(defaultSubsampling(false, 0x85, false, false), SUBSAMPLING_422);
    EXPECT_EQ(defaultSubsampling(true, 0, true, false), SUBSAMPLING_444);
    // The AVC profile sits in the high byte: 0xF4 is 244, the 4:4:4 profile.
    EXPECT_EQ(defaultSubsampling(false, 0xF400, false, true), SUBSAMPLING_444);
    // Code 0x48 has a coding label in the table above but no default subsampling, so the two
    // functions do not accept the same set of codes.
    EXPECT_EQ(assertionText([] { defaultSubsampling(false, 0x48, false, false); }),
              "assertion failure: recognized profileAndLevel");
}

TEST(PictureParameters, RawAndProxy) {
    // Stored raw pictures are larger than displayed ones by a margin that depends on the code and
    // the size: 64 columns and 44 lines for 0x321 at 4096 x 2160, 16 columns for 0x421 at width
    // 2048. For codes starting with 4 the extra lines grow from 16 at height 1080 to 32 at 2160.
    EXPECT_EQ(rawStoredWidth(4096, 0x321), 4160u);
    EXPECT_EQ(rawStoredHeight(2160, 0x321), 2204u);
    EXPECT_EQ(rawStoredWidth(2048, 0x421), 2064u);
    EXPECT_EQ(rawStoredHeight(1080, 0x431), 1096u);
    EXPECT_EQ(rawStoredHeight(2160, 0x400), 2192u);
    // Code 0x321 takes the 4096 x 2160 size only from among those tried here, so the failure names
    // the dimension; 0x521 fails on the code although its width is fine.
    EXPECT_EQ(assertionText([] { rawStoredWidth(2048, 0x321); }),
              "assertion failure: recognized displayWidth");
    EXPECT_EQ(assertionText([] { rawStoredHeight(1080, 0x321); }),
              "assertion failure: recognized displayHeight");
    EXPECT_EQ(assertionText([] { rawStoredWidth(4096, 0x521); }),
              "assertion failure: recognized profileAndLevel");
    EXPECT_EQ(proxyStoredHeight(RATE_23_98), 240u);
    EXPECT_EQ(proxyStoredHeight(RATE_25), 288u);
    // Exactly 30 pictures a second is refused; a proxy height exists for 23.98 and 25 here.
    EXPECT_EQ(assertionText([] { proxyStoredHeight(RATE_30); }), "assertion failure: valid editRate");
    auto const p = proxyPictureParameters(RATE_25, ASPECT_RATIO_4_3);
    EXPECT_EQ(kittest::hex(std::vector<unsigned char>(p.begin(), p.end())),
              "00000104000001200508400668582120A31F");
    // 32:18 is accepted as 16:9, so aspect ratios match by value and need not be in lowest terms.
    auto const wide = proxyPictureParameters(RATE_23_98, wtqxRational(32, 18));
    EXPECT_EQ(wide[9], 0x14);
    // Rate and ratio are checked as a pair: 4:3 is accepted at 25 above but not at 23.98.
    EXPECT_EQ(assertionText([] { proxyPictureParameters(RATE_23_98, ASPECT_RATIO_4_3); }),
              "assertion failure: valid combination of editRate and aspectRatio");
    // Compared by cross-multiplication, 0/0 would equal every ratio, since both products are 0, so
    // it has to be refused explicitly.
    EXPECT_EQ(assertionText([] { proxyPictureParameters(RATE_25, wtqxRational(0, 0)); }),
              "assertion failure: valid combination of editRate and aspectRatio");
}
