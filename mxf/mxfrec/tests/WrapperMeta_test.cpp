// The recording's master metadata: the recorder's defaults, the presets, the settings record, the
// version file and fresh package UMIDs per recording.
#include "MxfRecConstants.h"
#include "MxfWrapper.h"

#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Builds an MxfWrapper inside a temporary root and checks the metadata it holds after
// construction, preset changes, settings records and the start of a recording. The version string
// comes from a file under that root, so a test writes the file before it builds the wrapper.
// Presets and settings change the one object that meta returns, whereas recordingMeta hands out
// separate copies with fresh package UMIDs. The parameterised suites derive from this fixture and
// so run their cases with the same set-up.
class WrapperMeta : public ::testing::Test {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
    }
    void TearDown() override { j4sys_exit(); }

    // Binary mode keeps newlines and control bytes exactly as the case gives them, which the cases
    // about where the version ends depend on.
    void writeVersion(std::string const& text) {
        std::ofstream(root.sys("/etc/orvanta-version"), std::ios::binary) << text;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the j4sys calls run
    // while the temporary root exists.
    testing_support::TempRootGuard root;
};

TEST_F(WrapperMeta, ANewWrapperHoldsPresetOne) {
    writeVersion("3.4.5\n");
    MxfWrapper w;
    WTQXDefaultMetadata const& m = *w.meta();
    EXPECT_EQ(w.getPresetMode(), 1);
    EXPECT_EQ(m.version, 0x0103);
    EXPECT_EQ(m.productIdentification.companyName, L"Qira");
    EXPECT_EQ(m.productIdentification.productName, L"Tolv");
    EXPECT_EQ(m.productIdentification.versionString, L"3.4.5");
    EXPECT_EQ(m.productIdentification.productUID, MXFUID_ORVANTA_VIDOD);
    // Compares the first 23 characters, the first four groups with their hyphens, and leaves the
    // last group out.
    EXPECT_EQ(MXFUID_ORVANTA_VIDOD.toString().substr(0, 23), "085353b0-2a38-11e2-81c1");
    EXPECT_EQ(m.essenceFormat, ESSENCE_FORMAT_MPEG_ES);
    EXPECT_EQ(m.bitRate, 35000000u);
    // The height is that of one field: the preset is interlaced, and two fields of 540 lines make
    // a 1080-line picture.
    EXPECT_EQ(m.displaySize, (std::pair<std::uint32_t, std::uint32_t>{1920, 540}));
    EXPECT_EQ(m.subsampling, (std::pair<std::uint32_t, std::uint32_t>{2, 2}));
    EXPECT_EQ(m.profileAndLevel, 0x44);
    EXPECT_EQ(m.videoLineMap, (std::pair<std::int32_t, std::int32_t>{21, 584}));
    EXPECT_EQ(m.channelCount, 4u);
    EXPECT_EQ(m.quantizationBits, 16u);
    // Both lists need an entry per channel; asserting the sizes first stops the test before the
    // loop asks for channels that are not there.
    ASSERT_EQ(m.audioSamplingRates.size(), 4u);
    ASSERT_EQ(m.fixedChannelStatusData.size(), 4u);
    for (std::uint32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(w.meta()->getAudioSamplingRate(c), (MXFRational{48000, 1}));
        EXPECT_EQ(w.meta()->getFixedChannelStatusData(c).bytes[0], 0x85);
        EXPECT_EQ(w.meta()->getFixedChannelStatusData(c).bytes[1], 0);
    }
    EXPECT_EQ(m.editRate, (MXFRational{30000, 1001}));
    EXPECT_TRUE(m.dropFrame);
    EXPECT_FALSE(m.progressive);
    EXPECT_EQ(m.aspectRatio, (MXFRational{16, 9}));
    EXPECT_EQ(m.componentDepth, 8u);
    EXPECT_EQ(m.maxGOP, 15);
    EXPECT_EQ(m.bPictureCount, 2);
    EXPECT_EQ(m.duration, 648000);
    EXPECT_EQ(m.indexSID, 1u);
    EXPECT_EQ(m.bodySID, 2u);
}

struct VersionCase {
    char const* name;
    bool present;
    std::string content;
    std::wstring version;
};

// Combines the temporary root with a parameter, so each case gets a fresh root and no version file
// left by another.
class VersionFile : public WrapperMeta, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionFile, GivesTheVersionString) {
    VersionCase const& c = GetParam();
    // A missing file is a case of its own, apart from an empty one, though both end in the default
    // version.
    if (c.present)
        writeVersion(c.content);
    MxfWrapper w;
    EXPECT_EQ(w.meta()->productIdentification.versionString, c.version);
}

// The version is the first line without its leading spaces, ended by a control byte such as the
// tab in "7.1\t2" or after 79 characters. Trailing spaces stay, so "1.5  " keeps both of its own.
// If nothing is left, the version is 1.00. The case names become test names, so they must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionFile,
    ::testing::Values(VersionCase{"LeadingSpacesSkipped", true, "  2.10 build 7\nsecond line",
                                  L"2.10 build 7"},
                      VersionCase{"TrailingSpacesKept", true, "1.5  \n", L"1.5  "},
                      VersionCase{"OnlySpaces", true, "    \n", L"1.00"},
                      VersionCase{"Empty", true, "", L"1.00"}, VersionCase{"Missing", false, "", L"1.00"},
                      VersionCase{"CutAfter79", true, std::string(100, 'v'), std::wstring(79, L'v')},
                      VersionCase{"EndsAtAControlByte", true, std::string("7.1\t2"), L"7.1"}),
    [](::testing::TestParamInfo<VersionCase> const& i) { return i.param.name; });

TEST_F(WrapperMeta, PresetModes) {
    MxfWrapper w;
    // An unknown preset is refused and the return value is the mode still in force, here 1.
    EXPECT_EQ(w.setPresetMode(7), 1);
    EXPECT_EQ(w.setPresetMode(2), 2);
    // The reference is taken once and read after later preset changes, so a preset must alter the
    // wrapper's metadata in place and not replace the object.
    WTQXDefaultMetadata& m = *w.meta();
    EXPECT_EQ(m.channelCount, 8u);
    EXPECT_EQ(m.quantizationBits, 24u);
    EXPECT_EQ(m.subsampling, (std::pair<std::uint32_t, std::uint32_t>{2, 1}));
    EXPECT_EQ(m.profileAndLevel, 0x82);
    EXPECT_EQ(m.bitRate, 50000000u);
    EXPECT_EQ(m.videoLineMap, (std::pair<std::int32_t, std::int32_t>{42, 0}));
    EXPECT_EQ(m.audioSamplingRates.size(), 8u);
    EXPECT_EQ(m.fixedChannelStatusData.size(), 8u);
    // A value that preset two would not set: it survives when preset two is chosen again, and is
    // overwritten by 4 once the mode really changes to 0.
    m.channelCount = 5;
    EXPECT_EQ(w.setPresetMode(2), 2);
    EXPECT_EQ(m.channelCount, 5u) << "the same preset again changes nothing";
    EXPECT_EQ(w.setPresetMode(0), 0);
    EXPECT_EQ(m.displaySize, (std::pair<std::uint32_t, std::uint32_t>{1440, 540}));
    EXPECT_EQ(m.bitRate, 17500000u);
    EXPECT_EQ(m.channelCount, 4u);
}

MxfRec::MxfWrapInfo settingsWith(int numerator, int denominator, bool progressive, int channels) {
    MxfRec::MxfWrapInfo s;
    s.companyName = L"Company";
    s.productName = L"Product";
    s.productVersion[0] = 2;
    s.productVersion[4] = 9;
    s.versionString = L"v";
    s.productUID[0] = 0xAB;
    s.editRateNumerator = numerator;
    s.editRateDenominator = denominator;
    s.progressive = progressive;
    s.displayWidth = 720;
    s.displayHeight = 480;
    s.videoLineMap[0] = 7;
    s.hasANCData = true;
    s.dropFrame = false;
    s.startTimecode = 3600;
    s.origin = 2;
    s.channelCount = channels;
    return s;
}

struct RateCase {
    char const* name;
    int numerator, denominator;
    bool progressive;
    MXFRational stored;
};

class EditRate : public WrapperMeta, public ::testing::WithParamInterface<RateCase> {};

TEST_P(EditRate, IsNormalisedFromThePictureRate) {
    RateCase const& c = GetParam();
    MxfWrapper w;
    MxfRec::MxfWrapInfo s = settingsWith(c.numerator, c.denominator, c.progressive, 4);
    ASSERT_EQ(w.setSettings(&s), 0);
    EXPECT_EQ(w.meta()->editRate, c.stored);
}

// An interlaced record gives the field rate, which is halved to the frame rate: 60000/1001 becomes
// 30000/1001. Over 1000 the fraction is also reduced, so 50000/1000 becomes 25/1 when interlaced
// and 50/1 when progressive. A rate outside the known ones, such as 24000/1001, is stored as given
// even when interlaced.
INSTANTIATE_TEST_SUITE_P(Rates, EditRate,
                         ::testing::Values(RateCase{"FieldRate5994", 60000, 1001, false, {30000, 1001}},
                                           RateCase{"FieldRate50", 50, 1, false, {25, 1}},
                                           RateCase{"FieldRate60", 60, 1, false, {30, 1}},
                                           RateCase{"FieldRate50000", 50000, 1000, false, {25, 1}},
                                           RateCase{"Progressive50000", 50000, 1000, true, {50, 1}},
                                           RateCase{"Progressive25000", 25000, 1000, true, {25, 1}},
                                           RateCase{"Progressive5994Kept", 60000, 1001, true, {60000, 1001}},
                                           RateCase{"OtherRateKept", 24000, 1001, false, {24000, 1001}}),
                         [](::testing::TestParamInfo<RateCase> const& i) { return i.param.name; });

struct ChannelCase {
    char const* name;
    int requested;
    std::uint32_t stored;
};

class Channels : public WrapperMeta, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(Channels, OutsideZeroToSixteenTakeThePresetDefault) {
    MxfWrapper w;
    // Preset two defaults to 8 channels and preset one to 4, so a stored 8 shows that the fallback
    // follows the current preset.
    w.setPresetMode(2);
    MxfRec::MxfWrapInfo s = settingsWith(60000, 1001, false, GetParam().requested);
    w.setSettings(&s);
    EXPECT_EQ(w.meta()->channelCount, GetParam().stored);
    EXPECT_EQ(w.meta()->audioSamplingRates.size(), GetParam().stored) << "the lists follow the count";
    if (GetParam().stored > 0) { // no channels leave the status blocks as they were
        EXPECT_EQ(w.meta()->fixedChannelStatusData.size(), GetParam().stored);
    }
}

// Zero is a valid request and stays 0; only 17 and -1 fall back to the preset's 8.
INSTANTIATE_TEST_SUITE_P(Counts, Channels,
                         ::testing::Values(ChannelCase{"Seventeen", 17, 8}, ChannelCase{"MinusOne", -1, 8},
                                           ChannelCase{"Six", 6, 6}, ChannelCase{"Zero", 0, 0}),
                         [](::testing::TestParamInfo<ChannelCase> const& i) { return i.param.name; });

TEST_F(WrapperMeta, SettingsRoundTripWithThePresetsPicture) {
    MxfWrapper w;
    MxfRec::MxfWrapInfo s = settingsWith(60000, 1001, false, 6);
    ASSERT_EQ(w.setSettings(&s), 0);
    MxfRec::MxfWrapInfo back;
    ASSERT_EQ(w.getSettings(&back), 0);
    EXPECT_EQ(back.companyName, L"Company");
    EXPECT_EQ(back.productName, L"Product");
    EXPECT_EQ(back.productVersion[0], 2);
    EXPECT_EQ(back.productVersion[4], 9);
    EXPECT_EQ(back.versionString, L"v");
    EXPECT_EQ(back.productUID[0], 0xAB);
    // The record asked for 60000/1001 interlaced, so what comes back is the normalised frame rate;
    // the round trip is not exact for this field.
    EXPECT_EQ(back.editRateNumerator, 30000);
    EXPECT_EQ(back.editRateDenominator, 1001);
    EXPECT_EQ(back.displayWidth, 1920) << "the preset's picture, not the record's 720 x 480";
    EXPECT_EQ(back.displayHeight, 540);
    EXPECT_EQ(back.videoLineMap[0], 21);
    EXPECT_FALSE(back.progressive);
    EXPECT_TRUE(back.hasANCData);
    // Preset one has drop-frame on, so false here proves that the flag was taken from the record.
    EXPECT_FALSE(back.dropFrame);
    EXPECT_EQ(back.startTimecode, 3600);
    EXPECT_EQ(back.origin, 2);
    EXPECT_EQ(back.channelCount, 6);
    // A null record is reported with -1 by both calls, not dereferenced.
    EXPECT_EQ(w.setSettings(nullptr), -1);
    EXPECT_EQ(w.getSettings(nullptr), -1);
}

TEST_F(WrapperMeta, EveryRecordingHasItsOwnUMIDsAndItsOwnCopy) {
    MxfWrapper w;
    // Two calls without any change in between, so the differing UMIDs can only come from the calls
    // themselves.
    auto first = w.recordingMeta();
    auto second = w.recordingMeta();
    EXPECT_NE(first->materialPackageUID, second->materialPackageUID);
    EXPECT_NE(first->sourcePackageUID, second->sourcePackageUID);
    EXPECT_NE(second->materialPackageUID, second->sourcePackageUID);
    auto const& bytes = second->materialPackageUID.getBytes();
    ASSERT_EQ(bytes.size(), 32u);
    // Only the first 16 of the 32 bytes are fixed enough to compare. At index 12 the length byte
    // 0x13 is 19, the number of bytes that follow it in a basic UMID: 13 + 19 = 32.
    EXPECT_EQ((std::vector<unsigned char>(bytes.begin(), bytes.begin() + 16)),
              (std::vector<unsigned char>{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0D,
                                          0x23, 0x13, 0x00, 0x00, 0x00}));
    // A change made while a recording runs reaches the next recording, not the running one.
    w.setPresetMode(2);
    // Set after the preset change, so that the preset's own value cannot overwrite the 12.
    w.setMaxGop(12);
    // The wrapper is at preset two with 8 channels by now, but the copy handed out earlier keeps
    // preset one's 4 channels and GOP of 15.
    EXPECT_EQ(second->channelCount, 4u);
    EXPECT_EQ(second->maxGOP, 15);
    EXPECT_EQ(w.recordingMeta()->maxGOP, 12);
}

} // namespace
