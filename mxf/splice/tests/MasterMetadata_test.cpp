// The master metadata the tool reads from a dat file and copies from a file: the copy rules of the
// kit's WTQXDefaultMetadata as the tool uses them, the master-metadata entries, product versions and
// UIDs, and the AES3 channel status blocks.
#include "SpliceTestSupport.h"

#include <mxfsplice/WTQXMasterMetadataParser.h>

#include <wtqxutil/StringConvert.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace splicetest;

// A master metadata whose every format-dependent answer is set, to see what a copy asks. The copies
// are made through the interface, as the tool copies a file's master metadata.
boost::shared_ptr<WTQXDefaultMetadata> filled(std::int32_t format) {
    auto m = boost::make_shared<WTQXDefaultMetadata>();
    m->essenceFormat = format;
    m->mpeg4StudioProfile = m->singleSequence = m->lowDelay = true;
    m->constantBFrames = m->closedGOP = m->identicalGOP = m->halfVerticalResolution = true;
    m->maxGOP = 15;
    m->bPictureCount = 2;
    m->profileAndLevel = 0x44;
    m->profileConstraint = 7;
    m->channelCount = 2;
    // Two rates and two blocks match channelCount, and the rates differ so that a test can tell
    // the channels apart.
    m->audioSamplingRates = {{48000, 1}, {44100, 1}};
    AES3ChannelStatusData block;
    // Differs from the standard block, whose first byte is 0x01, so a copied block is
    // recognizable.
    block.bytes[0] = 0x85;
    m->fixedChannelStatusData = {block, block};
    m->duration = 60;
    return m;
}

TEST(DefaultMetadataCopy, D10HasProfile133AndNoChannelLists) {
    testing_support::TempRootGuard root;
    auto source = filled(ESSENCE_FORMAT_D10);
    // The cast selects the constructor that takes the interface. Passing the object itself would
    // use the class's own copy constructor, which need not apply the format rules.
    WTQXDefaultMetadata copy(static_cast<WTQXMasterMetadata&>(*source));
    // The source holds 0x44, which is 68, so 133 comes from the D-10 rule and not from the stored
    // value.
    EXPECT_EQ(copy.getProfileAndLevel(), 133);
    EXPECT_TRUE(copy.audioSamplingRates.empty());
    EXPECT_TRUE(copy.fixedChannelStatusData.empty());
    // With the lists empty, asking for a channel still gives an answer: the rate 0/1 and a
    // standard block.
    EXPECT_EQ(copy.getAudioSamplingRate(0), (MXFRational{0, 1}));
    AES3ChannelStatusData const standard = copy.getFixedChannelStatusData(0);
    EXPECT_EQ(standard.bytes[0], 0x01);
    for (std::size_t i = 1; i < 24; ++i)
        EXPECT_EQ(standard.bytes[i], 0) << i;
    EXPECT_FALSE(copy.isClosedGOP());
    EXPECT_EQ(copy.getMaxGOP(), 0);
}

TEST(DefaultMetadataCopy, DVHasNoGOPValuesAndListsOfTheChannelCount) {
    testing_support::TempRootGuard root;
    // The source object is gone after this statement, so everything checked below must be held by
    // the copy itself.
    WTQXDefaultMetadata copy(static_cast<WTQXMasterMetadata&>(*filled(ESSENCE_FORMAT_DV)));
    EXPECT_EQ(copy.getProfileAndLevel(), 0);
    EXPECT_EQ(copy.getMaxGOP(), 0);
    EXPECT_EQ(copy.getBPictureCount(), 0);
    EXPECT_FALSE(copy.isConstantBFrames());
    ASSERT_EQ(copy.audioSamplingRates.size(), 2u);
    // The second channel is asked because its rate differs from the first, which shows that the
    // order is kept.
    EXPECT_EQ(copy.getAudioSamplingRate(1), (MXFRational{44100, 1}));
    EXPECT_EQ(copy.getFixedChannelStatusData(1).bytes[0], 0x85);
}

TEST(DefaultMetadataCopy, AVCKeepsGOPAndConstraintButNoMPEGOnlyFlags) {
    testing_support::TempRootGuard root;
    WTQXDefaultMetadata copy(static_cast<WTQXMasterMetadata&>(*filled(ESSENCE_FORMAT_AVC)));
    EXPECT_EQ(copy.getProfileConstraint(), 7);
    EXPECT_EQ(copy.getMaxGOP(), 15);
    EXPECT_EQ(copy.getBPictureCount(), 2);
    EXPECT_TRUE(copy.isClosedGOP());
    EXPECT_EQ(copy.getProfileAndLevel(), 0x44);
    // The source has these three flags set, so false means that the copy left them out for this
    // format.
    EXPECT_FALSE(copy.isMPEG4StudioProfile());
    EXPECT_FALSE(copy.isSingleSequence());
    EXPECT_FALSE(copy.isLowDelay());
}

TEST(DefaultMetadataCopy, SettingTheDurationChangesOnlyTheDuration) {
    testing_support::TempRootGuard root;
    auto source = filled(ESSENCE_FORMAT_MPEG_ES);
    WTQXDefaultMetadata copy(static_cast<WTQXMasterMetadata&>(*source));
    // Made from an object of the same class, this is the reference for what the copy held before
    // its duration changes.
    WTQXDefaultMetadata before(copy);
    copy.duration = 99;
    EXPECT_EQ(copy.getDuration(), 99);
    before.duration = 99;
    EXPECT_EQ(WTQXDefaultMetadata(copy).getMaxGOP(), before.getMaxGOP());
    // Also shows that copying does not make new package UIDs.
    EXPECT_EQ(copy.getMaterialPackageUID(), before.getMaterialPackageUID());
    EXPECT_EQ(copy.getStartTimecode(), before.getStartTimecode());
    EXPECT_TRUE(copy.isMPEG4StudioProfile());
}

// The outcome of one entry. When the entry throws, known keeps its false and failure holds the
// text, so an unknown name is told from a bad value by an empty failure.
struct Parsed {
    boost::shared_ptr<WTQXDefaultMetadata> metadata = boost::make_shared<WTQXDefaultMetadata>();
    bool known = false;
    std::string failure;
};

// Each call starts with new metadata and a new parser, so nothing carries over between entries. A
// test of repeated entries has to keep its own parser.
Parsed parse(std::string const& name, std::string const& value) {
    Parsed p;
    WTQXMasterMetadataParser parser(p.metadata, std::locale::classic());
    p.failure = failureOf([&] { p.known = parser.entry(name, value); });
    return p;
}

TEST(MasterMetadataEntries, ValuesReachTheirProperties) {
    testing_support::TempRootGuard root;
    EXPECT_EQ(parse("editRate", "30000/1001").metadata->editRate, (MXFRational{30000, 1001}));
    EXPECT_EQ(parse("aspectRatio", "16:9").metadata->aspectRatio, (MXFRational{16, 9}));
    EXPECT_EQ(parse("videoLineMap", "21,584").metadata->videoLineMap, (std::pair<int, int>{21, 584}));
    EXPECT_EQ(parse("subsampling", "2,1").metadata->subsampling, (std::pair<unsigned, unsigned>{2, 1}));
    // 65551 is 65536 + 15, and only the 15 is left in 16 bits.
    EXPECT_EQ(parse("maxGOP", "65551").metadata->maxGOP, 15) << "stored in 16 bits";
    // Only the low eight bits stay: 0x1FF becomes 0xFF.
    EXPECT_EQ(parse("profileConstraint", "0x1FF").metadata->profileConstraint, 0xFF);
    EXPECT_EQ(parse("profileAndLevel", "0x44").metadata->profileAndLevel, 0x44);
    EXPECT_EQ(parse("duration", "-1").metadata->duration, -1);
    EXPECT_EQ(parse("startTimecode", "107892").metadata->startTimecode, 107892);
    EXPECT_TRUE(parse("dropFrame", "true").metadata->dropFrame);
    EXPECT_TRUE(parse("progressive", "1").metadata->progressive);
    // Blanks around a package name are removed, while the product name in the next check keeps its
    // leading ones.
    EXPECT_EQ(parse("sourcePackageName", "  Clip 1  ").metadata->sourcePackageName, L"Clip 1");
    EXPECT_EQ(parse("productName", "  X").metadata->productIdentification.productName, L"  X");
    // Six UTF-8 bytes become two wide characters.
    EXPECT_EQ(parse("sourcePackageName", "\xE6\x97\xA5\xE6\x9C\xAC").metadata->sourcePackageName,
              L"\u65E5\u672C");
    MXFTimestamp const date = parse("creationDate", "2024-05-06 07:08:09.5").metadata->creationDate;
    // The last field counts 1/250 seconds, so the half second in 09.5 becomes 125.
    EXPECT_EQ(date, MXFTimestamp(2024, 5, 6, 7, 8, 9, 125));
    // An unknown name is answered with false and is not a failure, which leaves the reaction to
    // the caller.
    EXPECT_FALSE(parse("frobnicate", "1").known);
}

TEST(MasterMetadataEntries, BadValuesFailWithTheirText) {
    testing_support::TempRootGuard root;
    // Several values are only just wrong: 70000 exceeds 16 bits, one UID has an underscore for a
    // dash and the other lacks its last digit. -2147483648/-1 would give 2147483648, one more than
    // a signed 32-bit number holds, so it has to be rejected and not simply divided.
    struct Case {
        char const* name;
        char const* value;
        char const* failure;
    } const cases[] = {
        {"videoLineMap", "21,,584", "valid input: 21,,584"},
        {"videoLineMap", "21", "valid input: 21"},
        {"productVersion", "1 .2.3.4 released", "valid input: 1 .2.3.4 released"},
        {"productVersion", "1.2.3.4 final", "valid input: 1.2.3.4 final"},
        {"productVersion", "1.2.3.70000 released", "valid input: 1.2.3.70000 released"},
        {"productUID", "01234567_89ab-cdef-0123-456789abcdef",
         "valid input: 01234567_89ab-cdef-0123-456789abcdef"},
        {"productUID", "01234567-89ab-cdef-0123-456789abcde",
         "valid input: 01234567-89ab-cdef-0123-456789abcde"},
        {"audioSamplingRate", "48000/1001", "valid sampling frequency"},
        {"audioSamplingRate", "-2147483648/-1", "valid sampling frequency"},
        {"editRate", "30000//1001", "rational string has 2 components"},
        {"channelCount", "four", "valid input: four"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(parse(c.name, c.value).failure, assertion(c.failure)) << c.name << "=" << c.value;
}

TEST(MasterMetadataEntries, ProductVersionAndUID) {
    testing_support::TempRootGuard root;
    // Blanks around the whole version are accepted, unlike the blank inside it that the bad values
    // include.
    MXFProductVersion const v =
        parse("productVersion", " 1.2.3.4 released ").metadata->productIdentification.productVersion;
    // The fifth number comes from the word: released gives 1, and beta below gives 4.
    EXPECT_EQ(v, (MXFProductVersion{1, 2, 3, 4, 1}));
    // The parts follow the C prefixes: 0x10 is 16 and the leading zero makes 010 octal, thus 8.
    EXPECT_EQ(parse("productVersion", "0x10.010.3.4 beta").metadata->productIdentification.productVersion,
              (MXFProductVersion{16, 8, 3, 4, 4}));
    // Upper-case and lower-case digits are both read, and the bytes keep the order in which they
    // are written.
    MXFUID const uid = parse("productUID", "01234567-89ab-cdef-0123-456789ABCDEF")
                           .metadata->productIdentification.productUID;
    std::array<unsigned char, 16> const expected{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(uid, MXFUID(expected));
}

TEST(MasterMetadataEntries, EverySamplingRateAddsAChannelStatusBlock) {
    testing_support::TempRootGuard root;
    auto metadata = boost::make_shared<WTQXDefaultMetadata>();
    WTQXMasterMetadataParser parser(metadata, std::locale::classic());
    // Both entries go through one parser. The second replaces the list of rates but adds its block
    // to the two present, which makes three.
    parser.entry("audioSamplingRate", "48000/1;44100/1");
    parser.entry("audioSamplingRate", "32000/1");
    EXPECT_EQ(metadata->audioSamplingRates, (std::vector<MXFRational>{{32000, 1}}));
    ASSERT_EQ(metadata->fixedChannelStatusData.size(), 3u);
    // The top two bits give the rate: 0x80 for 48000, 0x40 for 44100 and 0xC0 for 32000. The other
    // bits are 0x05 in all three blocks, whereas a new block given only a frequency has 0x01.
    EXPECT_EQ(metadata->fixedChannelStatusData[0].bytes[0], 0x85);
    EXPECT_EQ(metadata->fixedChannelStatusData[1].bytes[0], 0x45);
    EXPECT_EQ(metadata->fixedChannelStatusData[2].bytes[0], 0xC5);
}

TEST(AES3ChannelStatus, SamplingFrequencyCodes) {
    testing_support::TempRootGuard root;
    // Three rates are coded in the top two bits of byte 0. The others leave those at zero and use
    // the bits of 0x3C in byte 4, and 0 Hz leaves both fields empty.
    struct Case {
        unsigned hz;
        unsigned char byte0;
        unsigned char byte4;
    } const cases[] = {{0, 0x00, 0x00},      {22050, 0x00, 0x24}, {24000, 0x00, 0x04}, {32000, 0xC0, 0x00},
                       {44100, 0x40, 0x00},  {48000, 0x80, 0x00}, {88200, 0x00, 0x28}, {96000, 0x00, 0x08},
                       {176400, 0x00, 0x2C}, {192000, 0x00, 0x0C}};
    for (auto const& c : cases) {
        AES3ChannelStatusData block;
        block.bytes[4] = 0xC3; // bits outside the field stay
        // 0xC3 is the complement of 0x3C, so the field starts empty and a write outside it would
        // show.
        block.sampling_frequency(c.hz);
        EXPECT_EQ(block.bytes[0], 0x01 | c.byte0) << c.hz;
        EXPECT_EQ(block.bytes[4], 0xC3 | c.byte4) << c.hz;
    }
    AES3ChannelStatusData block;
    // 47 is also what whole-number division makes of 48000/1001.
    EXPECT_EQ(failureOf([&] { block.sampling_frequency(47); }), assertion("valid sampling frequency"));
}

} // namespace
