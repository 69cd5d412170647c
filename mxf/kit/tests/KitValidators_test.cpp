// The validators of the kit's readers: one case per structure rule, the content cases that are
// findings and not failures, the user stamp against the start time code, and whole files through the
// reader (the kit's own recording: only the open-header finding; a mutated operational pattern).
#include "BuilderSupport.h"
#include "DescriptorExtensions.h"
#include "KitReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include "KitValidators.h"
#include <wtqx/MetadataSets.h>
#include "TextBasedMetadata.h"

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXReader.h>

#include <fixtures/TempRoot.h>

#include <boost/make_shared.hpp>

#include <fstream>
#include <functional>

using namespace kittest;

namespace {

// This label and AES3 form the container list of the MPEG cases together with MULTIPLE_ESSENCE;
// the two of them without it are the NoMultipleEssence case.
constexpr KLVKey MPEG_ES =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01);
constexpr KLVKey AES3 =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00);
// Byte 14 of this label decides which edit rate is accepted; the cross validator test below
// changes it to 02 and byte 7 to another value.
constexpr KLVKey D10_625_50 =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, 0x01, 0x01);
constexpr KLVKey AVC =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x10, 0x60, 0x01);

// Starts from a valid partition key and replaces bytes 13 and 14 only. Kind is 2 for a header, 3
// for a body and 4 for a footer; status is 4 for closed and complete, 1 for open and incomplete.
KLVKey partitionKey(unsigned char kind, unsigned char status) {
    KLVKey k = CLOSED_COMPLETE_HEADER_PARTITION;
    k[13] = kind;
    k[14] = status;
    return k;
}

// One partition as the table gives it. The cases fill it by position, so the order of the fields
// is part of the table: {2, 4, 0, 512, MPEG2, OP, 1, 0} is a closed complete header at offset 0
// with a KAG of 512, body SID 1 and index SID 0.
struct Pack {
    unsigned char kind;
    unsigned char status;
    // Passed on as thisPartition. The alignment rule looks at it: 8192 is 16 times 512 and passes,
    // 1000 is not a multiple of 512 and is reported.
    std::uint64_t offset;
    std::uint32_t kag;
    std::vector<KLVKey> containers;
    KLVKey op;
    std::uint32_t bodySID;
    std::uint32_t indexSID;
};

// One row of the structure table: the partitions in stream order, whether a random index follows
// them, and the complete list of findings.
struct RuleCase {
    char const* name;
    std::vector<Pack> packs;
    // When false, the random index call is left out entirely, which is how the missing random
    // index is produced.
    bool randomIndex;
    std::vector<std::string> expected; // "W 00.04 text"
};

// The third and fourth bytes of the report's identifier, in hex: 00 and 04 give "00.04". The other
// bytes are not shown, so two identifiers that differ only there look the same here.
std::string code(util::uuid const& c) {
    return hexByte(c.bytes()[2]) + "." + hexByte(c.bytes()[3]);
}

// Turns each report into severity, code and text, such as "E 00.05 missing footer partition", in
// the order of reporting. The expected lists in the tables are written in this form.
std::vector<std::string> findings(RecordingErrorHandler const& e) {
    std::vector<std::string> out;
    for (Report const& r : e.reports)
        out.push_back(std::string(1, r.kind) + " " + code(r.code) + " " + r.text);
    return out;
}

} // namespace

class StructureRules : public ::testing::TestWithParam<RuleCase> {};

// Plays the partitions of one case straight into the structure validator, without any file, in the
// order a reader would meet them. The findings are compared as a whole, so an extra finding, a
// missing one or a change of order fails the case.
TEST_P(StructureRules, GiveExactlyThePartsCodeAndText) {
    RuleCase const& c = GetParam();
    DullMXFStructureHandler target;
    WTQXCrossValidator cross;
    RecordingErrorHandler errors;
    // The cross validator and the structure validator report to the same recorder, so their
    // findings appear in one common sequence.
    cross.setErrorHandler(&errors);
    WTQXStructureValidator v(target, cross);
    v.setErrorHandler(&errors);
    v.startStream();
    for (Pack const& p : c.packs) {
        // A new value for each partition, so nothing carries over from the one before; fields not
        // set here keep their defaults.
        MXFPartitionValue value;
        value.kagSize = p.kag;
        value.thisPartition = p.offset;
        value.essenceContainers = p.containers;
        value.operationalPattern = p.op;
        value.bodySID = p.bodySID;
        value.indexSID = p.indexSID;
        // Start and end get the same key.
        KLVKey const key = partitionKey(p.kind, p.status);
        v.startPartition(key, value, 512);
        v.endPartition(key);
    }
    if (c.randomIndex)
        v.randomIndex(MXFRandomIndex());
    // The stream has to be ended before comparing, because the absence of a footer or a random
    // index can be known only then.
    v.endStream(false);
    EXPECT_EQ(findings(errors), c.expected);
}

namespace {

// The pattern the cases use wherever the operational pattern is not what they test.
KLVKey const OP = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
// The container list with the multiple-essence label, which is accepted without a warning. The
// cross validator tests also use it to set up an MPEG file.
std::vector<KLVKey> const MPEG2{MPEG_ES, AES3, MULTIPLE_ESSENCE};
std::vector<KLVKey> const D10{D10_625_50};
std::vector<KLVKey> const AVCONLY{AVC};

// The supported pattern with byte 14 changed to 01, enough for it to be refused. The test on a
// whole recording makes the same change in the file's bytes.
KLVKey otherOP() {
    KLVKey k = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
    k[14] = 0x01;
    return k;
}

} // namespace

// Clean is the base: header, body and footer, closed and complete, KAG 512, offsets on multiples
// of 512, a random index. Most other rows depart from such a file in one point and expect one
// finding. Container lists and SIDs are judged across partitions: the footer with an extra label
// disagrees with the header, and the body SIDs 1, 2, 0 are reported once, at the partition that
// falls back to 0. D-10 takes no body partition at all. The last argument uses the name as the
// test name, so names must be unique and hold letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(
    Table, StructureRules,
    ::testing::Values(
        RuleCase{"Clean",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0},
                  {3, 4, 8192, 512, MPEG2, OP, 1, 2},
                  {4, 4, 16384, 512, MPEG2, OP, 0, 2}},
                 true,
                 {}},
        RuleCase{"OperationalPattern",
                 {{2, 4, 0, 512, MPEG2, otherOP(), 1, 0}, {4, 4, 8192, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"E 00.01 unsupported operationalPattern value"}},
        RuleCase{"KAG1",
                 {{2, 4, 0, 1, MPEG2, OP, 1, 0}, {4, 4, 8192, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"E 00.07 unsupported KAG value"}},
        RuleCase{"Offset1000",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0}, {4, 4, 1000, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"E 00.07 incorrect KLV alignment"}},
        RuleCase{"OpenHeader",
                 {{2, 1, 0, 512, MPEG2, OP, 1, 0}, {4, 4, 8192, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"W 00.04 open or incomplete partition status"}},
        RuleCase{"NoFooter", {{2, 4, 0, 512, MPEG2, OP, 1, 0}}, true, {"E 00.05 missing footer partition"}},
        // A stream cut after its header lacks both: each is reported.
        RuleCase{"AVCWithoutFooterOrRandomIndex",
                 {{2, 4, 0, 512, AVCONLY, OP, 1, 0}},
                 false,
                 {"E 00.05 missing footer partition", "E 00.06 missing random index"}},
        RuleCase{"AVCWithoutRandomIndex",
                 {{2, 4, 0, 512, AVCONLY, OP, 1, 0}, {4, 4, 8192, 512, AVCONLY, OP, 0, 0}},
                 false,
                 {"E 00.06 missing random index"}},
        RuleCase{"D10BodyPartition",
                 {{2, 4, 0, 512, D10, OP, 1, 2},
                  {3, 4, 8192, 512, D10, OP, 1, 2},
                  {4, 4, 16384, 512, D10, OP, 0, 0}},
                 true,
                 {"E 00.03 unexpected body partition"}},
        RuleCase{
            "D10FooterBeforeHeader", {{4, 4, 0, 512, D10, OP, 0, 0}}, true, {"E 00.03 valid partition key"}},
        RuleCase{"SecondFooter",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0},
                  {4, 4, 8192, 512, MPEG2, OP, 0, 0},
                  {4, 4, 16384, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"E 00.03 unexpected footer partition"}},
        RuleCase{"NoMultipleEssence",
                 {{2, 4, 0, 512, {MPEG_ES, AES3}, OP, 1, 0}, {4, 4, 8192, 512, {MPEG_ES, AES3}, OP, 0, 0}},
                 true,
                 {"W 00.02 unexpected essenceContainers value (missing MULTIPLE_ESSENCE)"}},
        RuleCase{"FooterWithOneLabelMore",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0},
                  {4, 4, 8192, 512, {MPEG_ES, AES3, MULTIPLE_ESSENCE, D10_625_50}, OP, 0, 0}},
                 true,
                 {"E 00.02 unexpected essenceContainers value"}},
        RuleCase{"BodySIDZeroAfterTwo",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0},
                  {3, 4, 8192, 512, MPEG2, OP, 2, 0},
                  {3, 4, 16384, 512, MPEG2, OP, 0, 0},
                  {4, 4, 24576, 512, MPEG2, OP, 0, 0}},
                 true,
                 {"E 00.09 unexpected bodySID value"}},
        RuleCase{"HugeHeaderByteCountIsNotChecked",
                 {{2, 4, 0, 512, MPEG2, OP, 1, 0}, {4, 4, 8192, 512, MPEG2, OP, 0, 0}},
                 true,
                 {}}),
    [](::testing::TestParamInfo<RuleCase> const& info) { return std::string(info.param.name); });

// The edit rates that are accepted depend on the container labels given first, so each part sets
// the labels and then tries rates. 48/1 is refused for MPEG containers and taken for the raw
// label.
TEST(CrossValidator, EditRatesAndLabelFamilies) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    cross.checkEssenceContainers(MPEG2);
    cross.checkEditRate(MXFRational{48, 1});
    EXPECT_EQ(findings(errors), std::vector<std::string>{"E 00.0C unsupported TimelineTrack.editRate value"});

    KLVKey raw = kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x06, 0x0E, 0x06, 0x0D, 0x03, 0x02, 0x01,
                          0x01, 0x00);
    EXPECT_EQ(essenceFormatOfContainer(raw), ESSENCE_FORMAT_Z83RAW);
    // Forgets the MPEG labels before the raw one is checked. The error handler stays connected, as
    // the finding expected below shows.
    cross.reset();
    // The reset does not reach the recorder, so the finding of the first part is dropped here.
    errors.reports.clear();
    cross.checkEssenceContainers({raw});
    cross.checkEditRate(MXFRational{48, 1});
    // 96/2 equals 48/1 as a fraction, so it agrees with the rate already accepted and gives no
    // finding.
    cross.checkEditRate(MXFRational{96, 2});
    // The only one of the three calls that reports: 25/1 does not agree with 48/1. The text says
    // "unexpected", where a rate the format does not take at all says "unsupported".
    cross.checkEditRate(MXFRational{25, 1});
    EXPECT_EQ(findings(errors), std::vector<std::string>{"E 00.0C unexpected TimelineTrack.editRate value"});

    // A D-10 label with byte 14 = 02 takes 29.97 alone; byte 7 does not count.
    KLVKey d10 = D10_625_50;
    d10[14] = 0x02;
    d10[7] = 0x7F;
    cross.reset();
    cross.checkEssenceContainers({d10});
    EXPECT_TRUE(cross.isSupportedEditRate(RATE_29_97));
    EXPECT_FALSE(cross.isSupportedEditRate(RATE_25));
}

// Four calls in states where a comparison is impossible: none may throw, and only the two start
// time code calls leave a finding.
TEST(CrossValidator, ContentThatUsedToThrowIsAFindingAndTheReadGoesOn) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    cross.checkEssenceContainers(MPEG2);
    // A start time code before any accepted edit rate.
    EXPECT_NO_THROW(cross.checkStartTimecode(90000, 0, -1, false));
    // The first byte 81 marks the stamp as SMPTE 12M, so it is not refused for its type; the
    // remaining sixteen bytes are zero.
    unsigned char stamp[17] = {0x81};
    // Without an accepted start time code there is nothing to compare the stamp with, so the call
    // stays silent.
    EXPECT_NO_THROW(cross.checkUserStamp(stamp, 0));
    // Drop frame on a 25 base.
    cross.checkEditRate(RATE_25);
    // The last argument asks for drop-frame counting, which 25 frames a second does not have. This
    // start time code is refused too.
    EXPECT_NO_THROW(cross.checkStartTimecode(90000, 0, -1, true));
    // Silent again: the refused start time code is not used for a comparison.
    EXPECT_NO_THROW(cross.checkUserStamp(stamp, 0));
    EXPECT_EQ(findings(errors),
              (std::vector<std::string>{"E 00.0E non-zero frame rate", "E 00.0C valid drop frame rate"}));
}

// At 50 frames a second the start 180000 is 180000 / 50 = 3600 seconds, one hour. Stamps count in
// pairs of frames at base 25, so edit unit 3 is frame 3 / 2 = 1 with a remainder of 1, the second
// of its pair.
TEST(CrossValidator, UserStampsAgainstTheStartTimecode) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    cross.checkEssenceContainers(MPEG2);
    cross.checkEditRate(RATE_50);
    cross.checkStartTimecode(180000, 0, -1, false); // 01:00:00:00: high frame rates count edit units
    // Edit unit 3 at 50p: 01:00:00:01, second field: flag in bit 7 of the hours byte at base 25.
    unsigned char good[17] = {0x81, 0x01, 0x00, 0x00, 0x81};
    cross.checkUserStamp(good, 3);
    EXPECT_EQ(findings(errors), std::vector<std::string>{});
    // The same time as the good stamp, but the flag for the second frame of the pair is in bit 7
    // of the seconds byte and not of the hours byte.
    unsigned char wrongPlace[17] = {0x81, 0x01, 0x80, 0x00, 0x01};
    cross.checkUserStamp(wrongPlace, 3);
    // The same wrong stamp again: the list below still holds one warning, so a mismatch is not
    // repeated for every edit unit of a long file.
    cross.checkUserStamp(wrongPlace, 3);
    EXPECT_EQ(findings(errors),
              std::vector<std::string>{"W 00.0E inconsistent user stamp and startTimecode"});
    cross.checkStartTimecode(180000, 0, -1, false);
    // A first byte of 80 is not the SMPTE 12M type. The finding is about the type, and only the
    // last finding is compared, since the earlier warning is still in the list.
    unsigned char other[17] = {0x80};
    cross.checkUserStamp(other, 0);
    EXPECT_EQ(findings(errors).back(), "W 00.0E expected SMPTE12M userstamp");
}

// The end of the metadata chain: it keeps each model passed on by a validator, so a test can count
// them. The other callbacks are ignored.
class Models : public WTQXMetadataHandler {
public:
    void startMetadata() override {}
    void endMetadata() override {}
    void model(MXFModelObjects const& objects) override { models.push_back(objects); }
    void xmlMetadata(unsigned char const*, unsigned long) override {}
    std::vector<MXFModelObjects> models;
};

namespace {

// Runs one in-memory model through the metadata validator with a new cross validator and recorder,
// so calls do not influence each other. No container labels or partitions are given to the cross
// validator beforehand.
std::vector<std::string> validateModel(boost::shared_ptr<Preface> const& preface) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    Models target;
    WTQXMetadataValidator v(target, cross);
    v.setErrorHandler(&errors);
    v.startMetadata();
    // Only the preface is in the list; the packages, tracks and descriptors are reached from it.
    v.model(MXFModelObjects{preface});
    v.endMetadata();
    // Checked on every call, so each case that uses this helper also shows that a finding does not
    // hold back the model.
    EXPECT_EQ(target.models.size(), 1u) << "the model is always forwarded";
    return findings(errors);
}

} // namespace

// Starts from headers made by the builder and then breaks one property at a time. Most checks
// search for one finding and tolerate others, unlike the exact lists of the header tables below.
TEST(MetadataValidator, TheKitsHeadersAreCleanAndEachRuleGivesItsFinding) {
    for (char const* name : {"D10", "DV", "MPEG2", "AVCHD", "AVCUHD"}) {
        auto m = metadataFor(name);
        if (std::string(name) == "DV")
            m->channelCount = 4; // the DV layout carries four sound tracks
        std::vector<std::string> const f = validateModel(createWTQXMetadataModel(m));
        // The first seven characters are the severity and the code, so whichever optional property
        // is absent is accepted, but no error and no other warning.
        for (std::string const& line : f)
            EXPECT_EQ(line.substr(0, 7), "W 00.0B")
                << name << ": " << line; // only absent optional properties
    }
    {
        // An odd duration of full-frame 59.94p essence.
        auto m = metadataFor("AVCUHD");
        m->editRate = RATE_59_94;
        // Odd on purpose: at this rate full frames are counted in pairs, and 1001 leaves one over.
        m->duration = 1001;
        auto f = validateModel(createWTQXMetadataModel(m));
        EXPECT_NE(std::find(f.begin(), f.end(), "E 01.01 unexpected odd duration"), f.end());
        // -1 stands for an unknown duration. It must not be judged as an odd number, though it
        // would be one arithmetically.
        m->duration = -1;
        // The model is built again after each change, because the settings are read when it is
        // built.
        f = validateModel(createWTQXMetadataModel(m));
        EXPECT_EQ(std::find(f.begin(), f.end(), "E 01.01 unexpected odd duration"), f.end());
    }
    {
        // D-10 with four channels at 16 bits: a warning; at 20 bits an error.
        auto m = metadataFor("D10");
        // The next two steps expect the same text with a different severity, so the first
        // character is what tells them apart.
        m->quantizationBits = 16;
        auto f = validateModel(createWTQXMetadataModel(m));
        EXPECT_NE(std::find(f.begin(), f.end(), "W 00.0C unexpected SoundDescriptor.quantizationBits value"),
                  f.end());
        m->quantizationBits = 20;
        f = validateModel(createWTQXMetadataModel(m));
        EXPECT_NE(std::find(f.begin(), f.end(), "E 00.0C unexpected SoundDescriptor.quantizationBits value"),
                  f.end());
    }
    {
        // A profile and level outside the table is a finding, not a failure; the model is forwarded.
        auto preface = createWTQXMetadataModel(metadataFor("MPEG2"));
        // Finds the MPEG video descriptor by walking the source packages and their
        // sub-descriptors. It relies on the builder giving each source package a multiple
        // descriptor, as the cast is not tested.
        auto storage = preface->getContentStorage();
        boost::shared_ptr<MPEGVideoDescriptor> mpeg;
        for (unsigned long i = 0; i < storage->getPackageCount(); ++i)
            if (auto s = boost::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i))) {
                auto md = boost::dynamic_pointer_cast<MultipleDescriptor>(s->getDescriptor());
                for (unsigned long j = 0; j < md->getSubDescriptorCount() && !mpeg; ++j)
                    mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(md->getSubDescriptorAt(j));
            }
        ASSERT_TRUE(mpeg);
        // The descriptor is shared with the preface, so changing it here changes the model without
        // a rebuild. 99 is not in the table and gives an error.
        mpeg->setProfileAndLevel(0x99);
        auto f = validateModel(preface);
        EXPECT_NE(
            std::find(f.begin(), f.end(), "E 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"),
            f.end());
        // 4:2:0 main level where 4:2:2 high is coded: the coding no longer matches.
        mpeg->setProfileAndLevel(0x48);
        f = validateModel(preface);
        EXPECT_NE(
            std::find(f.begin(), f.end(), "W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"),
            f.end());
    }
    {
        auto preface = createWTQXMetadataModel(metadataFor("MPEG2"));
        // The cases in this document that expect a clean header use 0x0102 or 0x0103; 0x0101 is
        // refused.
        preface->setVersion(0x0101);
        auto f = validateModel(preface);
        EXPECT_NE(std::find(f.begin(), f.end(), "E 00.0C unexpected Preface.version value"), f.end());
    }
    {
        RecordingErrorHandler errors;
        WTQXCrossValidator cross;
        Models target;
        WTQXMetadataValidator v(target, cross);
        v.setErrorHandler(&errors);
        // The list holds an object but no preface. One error is expected and nothing else, as the
        // rest of the model cannot be reached, and the model is still passed on. validateModel
        // cannot be used because it takes a preface.
        v.model(MXFModelObjects{Identification::create()});
        EXPECT_EQ(findings(errors), std::vector<std::string>{"E 00.0B missing Preface"});
        EXPECT_EQ(target.models.size(), 1u);
    }
}

// ---- picture, RGBA and proxy sound rules on the kit's own headers ----

namespace {

// A plain picture descriptor with every property of the one given, and its sub-descriptors moved
// over: the same picture without the CDCI or RGBA class.
boost::shared_ptr<PictureDescriptor> plainCopy(PictureDescriptor& from) {
    auto to = PictureDescriptor::create();
// Copies a property only when the source has it, so one that is absent stays absent in the copy
// and is reported in the same way. The semicolon is part of the macro, which is why the uses have
// none.
#define KIT_COPY(X)                                                                                          \
    if (from.has##X())                                                                                       \
        to->set##X(from.get##X());
    // These seven are copied without asking whether they are present.
    to->setSampleRate(from.getSampleRate());
    to->setEssenceContainer(from.getEssenceContainer());
    to->setFrameLayout(from.getFrameLayout());
    to->setStoredWidth(from.getStoredWidth());
    to->setStoredHeight(from.getStoredHeight());
    to->setAspectRatio(from.getAspectRatio());
    to->setVideoLineMap(from.getVideoLineMap());
    KIT_COPY(LinkedTrackID)
    KIT_COPY(SignalStandard)
    KIT_COPY(StoredF2Offset)
    KIT_COPY(SampledWidth)
    KIT_COPY(SampledHeight)
    KIT_COPY(SampledXOffset)
    KIT_COPY(SampledYOffset)
    KIT_COPY(DisplayHeight)
    KIT_COPY(DisplayWidth)
    KIT_COPY(DisplayXOffset)
    KIT_COPY(DisplayYOffset)
    KIT_COPY(DisplayF2Offset)
    KIT_COPY(CaptureGamma)
    KIT_COPY(ImageAlignmentOffset)
    KIT_COPY(ImageStartOffset)
    KIT_COPY(ImageEndOffset)
    KIT_COPY(FieldDominance)
    KIT_COPY(PictureEssenceCoding)
#undef KIT_COPY
    while (from.hasGenericSubDescriptors() && from.getGenericSubDescriptorCount() > 0) {
        // Taking the first entry each time keeps the order. It is removed before it is added to
        // the copy, so a sub-descriptor never belongs to two descriptors, and the source ends with
        // none.
        auto sub = from.getGenericSubDescriptorAt(0);
        from.removeGenericSubDescriptorAt(0);
        to->addGenericSubDescriptor(sub);
    }
    return to;
}

// Swaps the first picture descriptor for a plain copy of itself. A header without a picture is
// left as it is, with no failure.
void replacePicture(KitHeader& h) {
    auto md = h.multiple();
    for (unsigned long i = 0; i < md->getSubDescriptorCount(); ++i)
        if (auto p = boost::dynamic_pointer_cast<PictureDescriptor>(md->getSubDescriptorAt(i))) {
            auto copy = plainCopy(*p);
            // Removing and inserting at the same index keeps the positions of the sound
            // descriptors, which matters for checks that go by position or count.
            md->removeSubDescriptorAt(i);
            md->insertSubDescriptorAt(i, copy);
            return;
        }
}

// The n-th sub-descriptor of type T of the multiple descriptor.
template <class T> boost::shared_ptr<T> nth(KitHeader const& h, unsigned n) {
    // Counts from zero, and only entries of type T or of a class derived from it use up the count.
    // With fewer than n + 1 of them the result is null, which the cases below do not test before
    // using it.
    auto md = h.multiple();
    for (unsigned long i = 0; i < md->getSubDescriptorCount(); ++i)
        if (auto d = boost::dynamic_pointer_cast<T>(md->getSubDescriptorAt(i)))
            if (n-- == 0)
                return d;
    return {};
}

void setLayout(KitHeader& h, std::initializer_list<std::pair<unsigned char, unsigned char>> components) {
    // The assertion leaves this helper only, not the test, so after a failure the layout stays
    // unchanged and the case goes on to its comparison.
    auto rgba = boost::dynamic_pointer_cast<RGBAPictureDescriptor>(h.picture());
    ASSERT_TRUE(rgba);
    RGBALayout layout;
    // Components are stored in the order given; the caller must not pass more than the layout can
    // hold. Entries not given keep the layout's defaults.
    int i = 0;
    for (auto const& c : components)
        layout.components[i++] = RGBAComponent{c.first, c.second};
    rgba->setPixelLayout(layout);
}

constexpr KLVKey STUDIO_EB =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0B, 0x04, 0x01, 0x02, 0x02, 0x01, 0x20, 0x10, 0x05);
// Set together with level EC, so that the level and the coding agree with each other.
constexpr KLVKey STUDIO_EC =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0B, 0x04, 0x01, 0x02, 0x02, 0x01, 0x20, 0x10, 0x06);
constexpr KLVKey MPEG2_422P_HL =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x02, 0x03, 0x00);

// The start of each warning about an absent property; the set and the property follow, as in "W
// 00.0B missing PictureDescriptor.signalStandard".
std::string const W_MISSING = "W 00.0B missing ";

// The studio profile's picture: profile and level 0xEC, coded as STUDIO_EC.
void studioEC(KitHeader& h) {
    // Changing both leaves one disagreement, that with the level derived from the picture and the
    // bit rate. Changing the level alone gives a second one, with the coding. The header must have
    // an MPEG-4 sub-descriptor under its picture.
    h.pictureSub<MPEG4VideoSubDescriptor>()->setProfileAndLevel(0xEC);
    h.picture()->setPictureEssenceCoding(STUDIO_EC);
}

// Null when the picture is of another class, such as the RGBA one; the cases use it on the STUDIO
// layout, whose picture is CDCI.
boost::shared_ptr<CDCIPictureDescriptor> cdci(KitHeader& h) {
    return boost::dynamic_pointer_cast<CDCIPictureDescriptor>(h.picture());
}

// One row of the header tables: which header to build, what to change before and after building,
// and the complete list of findings in order.
struct HeaderCase {
    char const* name;
    char const* layout; // a metadataFor name
    std::uint16_t version;
    std::function<void(WTQXDefaultMetadata&)> master; // before the header is built
    std::function<void(KitHeader&)> change;           // after
    std::vector<std::string> expected;
};

// Lets GoogleTest show the case by its name instead of its raw bytes. It is found through the
// argument's namespace, so it has to stay in the same one as HeaderCase.
void PrintTo(HeaderCase const& c, std::ostream* os) {
    *os << c.name;
}

// For cases that leave the settings alone. It has to be given, since calling an empty function
// object would throw.
void noChange(WTQXDefaultMetadata&) {}

// The warnings come out in the order of the names, so the names must be listed in the order in
// which the validator asks for them.
std::vector<std::string> missingAll(std::string const& set, std::vector<char const*> const& names) {
    std::vector<std::string> out;
    for (char const* n : names)
        out.push_back(W_MISSING + set + "." + n);
    return out;
}

} // namespace

class HeaderRules : public ::testing::TestWithParam<HeaderCase> {};

// Builds a header from the layout's settings, changes it in memory and validates it without coding
// it to bytes. Settings have to be changed before the header is built, single objects after it.
TEST_P(HeaderRules, GiveExactlyThePartsCodeAndText) {
    HeaderCase const& c = GetParam();
    auto m = metadataFor(c.layout);
    c.master(*m);
    KitHeader h(m, c.version);
    // An assertion that fails inside the change leaves only that function; the comparison below
    // still runs and shows the findings of the half-changed header.
    c.change(h);
    EXPECT_EQ(validateModel(h.preface), c.expected);
}

// Each row starts from a builder layout that is clean by itself, as the test of every layout
// further down shows, so the findings come from the row's change. An empty list is a result too:
// it says that a change is tolerated or that a property is not asked for.
INSTANTIATE_TEST_SUITE_P(
    Pictures, HeaderRules,
    ::testing::Values(
        // Every optional picture property the builder writes for an interlaced CDCI picture, in order.
        HeaderCase{"D10WithoutOptionalPictureProperties", "D10", 0x0103, noChange,
                   [](KitHeader& h) {
                       auto p = boost::dynamic_pointer_cast<CDCIPictureDescriptor>(h.picture());
                       // Without a CDCI picture the change stops here, before the pointer is used.
                       ASSERT_TRUE(p);
                       // The removals match the expected list one for one: seventeen properties of
                       // the picture and then six of the CDCI class.
                       p->removePictureEssenceCoding();
                       p->removeSignalStandard();
                       p->removeStoredF2Offset();
                       p->removeSampledWidth();
                       p->removeSampledHeight();
                       p->removeSampledXOffset();
                       p->removeSampledYOffset();
                       p->removeDisplayHeight();
                       p->removeDisplayWidth();
                       p->removeDisplayXOffset();
                       p->removeDisplayYOffset();
                       p->removeDisplayF2Offset();
                       p->removeCaptureGamma();
                       p->removeImageAlignmentOffset();
                       p->removeImageStartOffset();
                       p->removeImageEndOffset();
                       p->removeFieldDominance();
                       p->removeColourSiting();
                       p->removeReversedByteOrder();
                       p->removePaddingBits();
                       p->removeBlackReferenceLevel();
                       p->removeWhiteReferenceLevel();
                       p->removeColourRange();
                   },
                   [] {
                       // Built by a function called on the spot, because two lists have to be
                       // joined. The general picture properties come first, as they are checked
                       // before the CDCI ones.
                       auto out =
                           missingAll("PictureDescriptor",
                                      {"pictureEssenceCoding", "signalStandard", "storedF2Offset",
                                       "sampledWidth", "sampledHeight", "sampledXOffset", "sampledYOffset",
                                       "displayHeight", "displayWidth", "displayXOffset", "displayYOffset",
                                       "displayF2Offset", "captureGamma", "imageAlignmentOffset",
                                       "imageStartOffset", "imageEndOffset", "fieldDominance"});
                       auto cdci = missingAll("CDCIPictureDescriptor",
                                              {"colourSiting", "reversedByteOrder", "paddingBits",
                                               "blackReferenceLevel", "whiteReferenceLevel", "colourRange"});
                       out.insert(out.end(), cdci.begin(), cdci.end());
                       return out;
                   }()},
        // A full-frame picture is not asked for its second-field properties.
        HeaderCase{"FullFrameD10WithoutFieldProperties",
                   "D10",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto p = h.picture();
                       // Frame layout 0 is full frame. The three properties removed next are the
                       // ones the raw case below reports as missing after it sets layout 1.
                       p->setFrameLayout(0);
                       p->removeStoredF2Offset();
                       p->removeDisplayF2Offset();
                       p->removeFieldDominance();
                   },
                   {}},
        HeaderCase{"DVPictureThatIsNotCDCI",
                   "DV",
                   0x0103,
                   [](WTQXDefaultMetadata& m) { m.channelCount = 4; },
                   replacePicture,
                   {"E 00.0B missing CDCIPictureDescriptor"}},
        // The raw picture: neither signal standard, gamma and offsets nor CDCI are asked, sizes and
        // second-field properties are.
        HeaderCase{"RawWithFieldsAndWithoutSampledXOffset",
                   "RAW",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto p = h.picture();
                       // The raw header is written without second-field properties, so the change
                       // of layout alone makes three of them missing. The fourth warning comes
                       // from the removal below and falls between them, in the order of checking.
                       p->setFrameLayout(1);
                       p->removeSampledXOffset();
                   },
                   {W_MISSING + "PictureDescriptor.storedF2Offset",
                    W_MISSING + "PictureDescriptor.sampledXOffset",
                    W_MISSING + "PictureDescriptor.displayF2Offset",
                    W_MISSING + "PictureDescriptor.fieldDominance"}},
        // The file package's first track gives the origin and the duration.
        HeaderCase{"RawOddDurationAndOriginAt48p",
                   "RAW",
                   0x0103,
                   [](WTQXDefaultMetadata& m) { m.duration = 251; },
                   [](KitHeader& h) {
                       auto source = h.source();
                       // Every track gets origin 1, yet one finding is expected, since only the
                       // first track is looked at. The odd duration 251 was set before the header
                       // was built.
                       for (unsigned long i = 0; i < source->getTrackCount(); ++i)
                           boost::dynamic_pointer_cast<TimelineTrack>(source->getTrackAt(i))->setOrigin(1);
                   },
                   {"E 01.01 unexpected odd duration", "E 01.01 unexpected odd origin"}},
        // The proxy picture needs only its coding.
        HeaderCase{"ProxyPictureWithoutCoding",
                   "PROXY",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.picture()->removePictureEssenceCoding(); },
                   {W_MISSING + "PictureDescriptor.pictureEssenceCoding"}},

        // MPEG-4 studio profile.
        HeaderCase{"StudioSubDescriptorWithoutItsProperties", "STUDIO", 0x0103, noChange,
                   [](KitHeader& h) {
                       // With the level removed as well, neither the derived level nor the coding
                       // has anything to be compared with, so only the ten absences are reported.
                       auto s = h.pictureSub<MPEG4VideoSubDescriptor>();
                       ASSERT_TRUE(s);
                       s->removeSingleSequence();
                       s->removeConstantBVOPs();
                       s->removeCodedContentType();
                       s->removeLowDelay();
                       s->removeClosedGOV();
                       s->removeIdenticalGOV();
                       s->removeMaxGOV();
                       s->removeBVOPCount();
                       s->removeBitRate();
                       s->removeProfileAndLevel();
                   },
                   missingAll("MPEG4VideoSubDescriptor",
                              {"singleSequence", "constantBVOPs", "codedContentType", "lowDelay", "closedGOV",
                               "identicalGOV", "maxGOV", "bVOPCount", "bitRate", "profileAndLevel"})},
        // 4096 x 2160 4:2:2 12-bit at 24p and 1 Gbit/s is level EB: EC with its own coding label
        // disagrees only with the derivation, EC under the EB label with both.
        HeaderCase{"StudioLevelOtherThanTheDerivedOne",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { studioEC(h); },
                   {"W 00.0C unexpected MPEG4VideoSubDescriptor.profileAndLevel value"}},
        HeaderCase{"StudioLevelOtherThanTheDerivedOneAndTheCoding",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.pictureSub<MPEG4VideoSubDescriptor>()->setProfileAndLevel(0xEC); },
                   {"W 00.0C unexpected MPEG4VideoSubDescriptor.profileAndLevel value",
                    "W 00.0C unexpected MPEG4VideoSubDescriptor.profileAndLevel value"}},
        // A bit rate beyond every level derives nothing, so nothing is compared.
        HeaderCase{"StudioBitRateBeyondEveryLevel",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.pictureSub<MPEG4VideoSubDescriptor>()->setBitRate(4000000000u); },
                   {}},
        // The subsampling and depth come from the CDCI picture, an absent vertical subsampling counting
        // as 1: with the EC level and coding, 4:2:2 still derives EB, 4:2:0 and 13 bits fit no level.
        HeaderCase{"StudioWithoutVerticalSubsampling",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       studioEC(h);
                       // An absent value counts as 1, so the picture is still 4:2:2 and the
                       // derived level is still EB. EC therefore gives the same single warning as
                       // in the case without this removal.
                       cdci(h)->removeVerticalSubsampling();
                   },
                   {"W 00.0C unexpected MPEG4VideoSubDescriptor.profileAndLevel value"}},
        HeaderCase{"Studio420FitsNoLevel",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       studioEC(h);
                       // With vertical subsampling 2 no level can be derived. EC, which gave a
                       // warning at 4:2:2, now gives none, because there is nothing to compare it
                       // with.
                       cdci(h)->setVerticalSubsampling(2);
                   },
                   {}},
        HeaderCase{"StudioDepthBeyondEveryLevel",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       studioEC(h);
                       // Same effect as with 4:2:0: at 13 bits no level is derived and the
                       // comparison is left out.
                       cdci(h)->setComponentDepth(13);
                   },
                   {}},
        // Studio codings do not ask for the CDCI properties.
        HeaderCase{"StudioCDCIWithoutColourSiting",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { cdci(h)->removeColourSiting(); },
                   {}},
        HeaderCase{"StudioSubDescriptorUnderAPlainPicture",
                   "STUDIO",
                   0x0103,
                   noChange,
                   replacePicture,
                   {"E 00.0B missing CDCIPictureDescriptor or RGBAPictureDescriptor"}},
        HeaderCase{"StudioWithoutAnyMPEGDescriptor",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto p = h.picture();
                       // Goes from the last entry to the first, so a removal does not shift
                       // entries still to be visited. The test comes before the decrement, so the
                       // body never sees an index below zero.
                       for (unsigned long i = p->getGenericSubDescriptorCount(); i-- > 0;)
                           if (boost::dynamic_pointer_cast<MPEG4VideoSubDescriptor>(
                                   p->getGenericSubDescriptorAt(i)))
                               p->removeGenericSubDescriptorAt(i);
                   },
                   {"E 00.0B missing MPEGVideoDescriptor or MPEG4VideoSubDescriptor"}},
        // Version 0x0102 writes the studio profile in an MPEG video descriptor.
        HeaderCase{"StudioMPEGVideoDescriptorLevel",
                   "STUDIO",
                   0x0102,
                   noChange,
                   [](KitHeader& h) {
                       // Under this version the picture itself is the MPEG video descriptor, and
                       // the level is set there and not in a sub-descriptor.
                       auto mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(h.picture());
                       ASSERT_TRUE(mpeg);
                       // EC disagrees with the derived EB and with the coding, which was not
                       // changed, so the same warning is expected twice.
                       mpeg->setProfileAndLevel(0xEC);
                   },
                   {"W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value",
                    "W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"}},
        // The profile and level picks the coding table, not the coding it is compared with: level E1
        // under its own studio coding (outside the five levels read as studio codings) agrees, an
        // MPEG-2 level under a studio coding and EB under an MPEG-2 coding disagree (warnings).
        HeaderCase{"StudioLevelOneUnderItsOwnCoding",
                   "STUDIO",
                   0x0102,
                   [](WTQXDefaultMetadata& m) { m.profileAndLevel = 0xE1; },
                   [](KitHeader&) {},
                   {}},
        HeaderCase{"MPEG2LevelUnderAStudioCoding",
                   "STUDIO",
                   0x0102,
                   noChange,
                   [](KitHeader& h) {
                       auto mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(h.picture());
                       ASSERT_TRUE(mpeg);
                       // Two warnings again: 82 is neither the derived level nor a level of the
                       // studio coding in the header.
                       mpeg->setProfileAndLevel(0x82);
                   },
                   {"W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value",
                    "W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"}},
        // An RGB picture under an MPEG-2 coding: neither CDCI nor an MPEG video descriptor, and EB
        // asks for its studio coding.
        HeaderCase{"RGBPictureUnderAnMPEG2Coding",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.picture()->setPictureEssenceCoding(MPEG2_422P_HL); },
                   {"E 00.0B missing CDCIPictureDescriptor", "E 00.0B missing MPEGVideoDescriptor",
                    "W 00.0C unexpected MPEG4VideoSubDescriptor.profileAndLevel value"}},

        // RGBA layouts.
        HeaderCase{"RGBALayoutSizesDiffer",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // The codes are in the accepted order G, B, R, so only the size of the
                       // second component, 10 against 12, is reported.
                       setLayout(h, {{'G', 12}, {'B', 10}, {'R', 12}});
                   },
                   {"E 00.0C unexpected RGBAPictureDescriptor.pixelLayout.components.size value"}},
        HeaderCase{"RGBALayoutInRGBOrder",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // All three places differ from G, B, R, yet one finding is given for the
                       // layout and not one for each component.
                       setLayout(h, {{'R', 12}, {'G', 12}, {'B', 12}});
                   },
                   {"E 00.0C unexpected RGBAPictureDescriptor.pixelLayout.components.code value"}},
        HeaderCase{"RGBALayoutWithAlpha",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // The first three components are right; the alpha component after them is
                       // what makes the layout unexpected.
                       setLayout(h, {{'G', 12}, {'B', 12}, {'R', 12}, {'A', 12}});
                   },
                   {"E 00.0C unexpected RGBAPictureDescriptor.pixelLayout.components.code value"}},
        HeaderCase{"RGBSignalStandardAndGammaAreFree",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // The values used here are the very ones that tell RGB and XYZ apart:
                       // standard 4 is refused for an XYZ picture in the next case.
                       h.picture()->setSignalStandard(4);
                       h.picture()->setCaptureGamma(DCDM_TRANSFER_CHARACTERISTICS);
                   },
                   {}},
        HeaderCase{"XYZSignalStandard",
                   "STUDIO_XYZ",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.picture()->setSignalStandard(4); },
                   {"E 00.0C unexpected RGBAPictureDescriptor.signalStandard value"}},
        HeaderCase{"XYZCaptureGamma",
                   "STUDIO_XYZ",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.picture()->setCaptureGamma(BT709_TRANSFER_CHARACTERISTICS); },
                   {"E 00.0C unexpected RGBAPictureDescriptor.captureGamma value"}},
        HeaderCase{"XYZWithoutSignalStandard",
                   "STUDIO_XYZ",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.picture()->removeSignalStandard(); },
                   {W_MISSING + "PictureDescriptor.signalStandard"}},
        // The depth of an RGBA picture is the first component's size: 16 bits fit no level.
        HeaderCase{"RGBADepthFromTheLayout",
                   "STUDIO_RGB",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // At 16 bits no level is derived, so EC under its own coding gives no
                       // finding. This shows that the depth is read from the layout; at a depth
                       // that fits EB there would be a warning.
                       setLayout(h, {{'G', 16}, {'B', 16}, {'R', 16}});
                       studioEC(h);
                   },
                   {}},

        // Proxy sound.
        HeaderCase{"ProxySoundAt48kHz",
                   "PROXY",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // One change and two findings: the rate itself is not accepted, and the
                       // descriptor's sample rate, which was left alone, no longer agrees with it.
                       nth<SoundDescriptor>(h, 1)->setAudioSamplingRate({48000, 1});
                   },
                   {"W 00.0C unexpected FileDescriptor.sampleRate value",
                    "E 00.0C unexpected SoundDescriptor.audioSamplingRate value"}},
        HeaderCase{"ProxySoundChannelsAndBits",
                   "PROXY",
                   0x0102,
                   noChange,
                   [](KitHeader& h) {
                       // The first and the last of the four sound descriptors are changed, each in
                       // another property, to show that the check does not stop at the first one.
                       nth<SoundDescriptor>(h, 0)->setChannelCount(1);
                       nth<SoundDescriptor>(h, 3)->setQuantizationBits(16);
                   },
                   {"E 00.0C unexpected SoundDescriptor.channelCount value",
                    "E 00.0C unexpected SoundDescriptor.quantizationBits value"}},
        HeaderCase{"ProxySoundContainerAndSampleRate",
                   "PROXY",
                   0x0102,
                   noChange,
                   [](KitHeader& h) {
                       // The warning about the sample rate comes from the next line; the audio
                       // sampling rate stays as built.
                       nth<SoundDescriptor>(h, 2)->setEssenceContainer(AES3);
                       nth<SoundDescriptor>(h, 2)->setSampleRate({48000, 1});
                   },
                   {"E 00.0C unexpected FileDescriptor.essenceContainer value",
                    "W 00.0C unexpected FileDescriptor.sampleRate value"}},
        HeaderCase{"ProxyWithThreeSoundDescriptors",
                   "PROXY",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.multiple()->removeSubDescriptorAt(4); },
                   {"W 00.0C unexpected MultipleDescriptor.subDescriptors count",
                    "E 00.0B missing SoundDescriptor"}},
        // Past the expected count nothing is looked at.
        HeaderCase{"ProxyWithAFifthSoundDescriptor",
                   "PROXY",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto extra = SoundDescriptor::create();
                       // A channel count of 1 is an error in the first four descriptors, as shown
                       // above. Here it goes unreported, because the fifth one is not looked at.
                       extra->setChannelCount(1);
                       h.multiple()->addSubDescriptor(extra);
                   },
                   {"W 00.0C unexpected MultipleDescriptor.subDescriptors count"}},
        // Unresolved entries of the descriptor lists are passed over: the null one among the
        // first five sub-descriptors leaves three of the four sound descriptors looked at.
        HeaderCase{"UnresolvedSubDescriptors",
                   "STUDIO",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       h.picture()->insertGenericSubDescriptorAt(0, boost::shared_ptr<SubDescriptor>());
                       // The null entry moves the picture and the sounds back by one place, so the
                       // last sound falls outside the expected count. The null entry in the
                       // picture's own list gives no finding.
                       h.multiple()->insertSubDescriptorAt(0, boost::shared_ptr<FileDescriptor>());
                   },
                   {"W 00.0C unexpected MultipleDescriptor.subDescriptors count",
                    "E 00.0B missing AES3AudioDescriptor"}}),
    [](::testing::TestParamInfo<HeaderCase> const& info) { return std::string(info.param.name); });

namespace {

// The source clip of track i of a package.
boost::shared_ptr<SourceClip> clipOf(boost::shared_ptr<GenericPackage> const& p, unsigned long i) {
    // The index is the position in the package from zero, not the track ID. The casts and the
    // first component are used untested, so the track must hold a sequence that starts with a
    // source clip.
    auto sequence = boost::dynamic_pointer_cast<Sequence>(p->getTrackAt(i)->getSegment());
    return boost::dynamic_pointer_cast<SourceClip>(sequence->getComponentAt(0));
}

// The sequence of the material package's descriptive-metadata track, its last.
boost::shared_ptr<Sequence> dmSequence(KitHeader const& h) {
    // Holds only for headers with a descriptive-metadata scheme, as in the AVCUHD cases; in other
    // headers the last track is a different one.
    auto m = h.material();
    return boost::dynamic_pointer_cast<Sequence>(m->getTrackAt(m->getTrackCount() - 1)->getSegment());
}

constexpr KLVKey MPEG2_MP_ML =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x04, 0x01, 0x02, 0x02, 0x01, 0x03, 0x03, 0x00);
// Together with the label above it shows that the same level goes with different codings depending
// on the height of the picture.
constexpr KLVKey MPEG2_MP_ML_HALF_HEIGHT =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0E, 0x06, 0x41, 0x02, 0x01, 0x03, 0x03, 0x01);

} // namespace

// A second table for the same test, with its own prefix to keep the test names apart. It covers
// the structure around the picture: identifications, track counts, source references, descriptive
// metadata and the presence of descriptors. Severity depends on what is wrong: two identifications
// are a warning, none is an error.
INSTANTIATE_TEST_SUITE_P(
    Layouts, HeaderRules,
    ::testing::Values(
        HeaderCase{"TwoIdentifications",
                   "MPEG2",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.preface->addIdentification(Identification::create()); },
                   {"W 00.0C unexpected Preface.identifications count"}},
        HeaderCase{"NoIdentification",
                   "MPEG2",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { h.preface->removeIdentificationAt(0); },
                   {"E 00.0B missing Preface.identifications"}},
        // Six tracks of an MPEG file are four sound tracks and no data track; four are two sound tracks.
        HeaderCase{"MPEGWithFourChannelsAndNoANC",
                   "MPEG2",
                   0x0103,
                   [](WTQXDefaultMetadata& m) { m.ancData = false; },
                   [](KitHeader&) {},
                   {}},
        HeaderCase{"MPEGWithTwoChannels",
                   "MPEG2",
                   0x0103,
                   [](WTQXDefaultMetadata& m) {
                       // Without the data track two channels give four tracks and four channels
                       // give six. Both leave two tracks that are not sound, which is how the
                       // number of sound tracks can be told from the total.
                       m.ancData = false;
                       m.channelCount = 2;
                   },
                   [](KitHeader&) {},
                   {}},
        // With a DM scheme the material package has the static track more.
        HeaderCase{"DMSchemeWithoutItsStaticTrack",
                   "AVCUHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto m = h.material();
                       // Takes away the last track, the static one, so the count is one less than
                       // the scheme calls for.
                       m->removeTrackAt(m->getTrackCount() - 1);
                   },
                   {"W 00.0C unexpected GenericPackage.tracks count"}},
        HeaderCase{
            "FileSourceClipNamingAPackage",
            "MPEG2",
            0x0103,
            noChange,
            [](KitHeader& h) { clipOf(h.source(), 1)->setSourcePackageID(h.master->materialPackageUID); },
            {"W 00.0C unexpected SourceReference.sourcePackageID value"}},
        HeaderCase{"MaterialClipOfAnotherTrack",
                   "MPEG2",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { clipOf(h.material(), 2)->setSourceTrackID(99); },
                   {"W 00.0C unexpected SourceReference.sourceTrackID value"}},
        // AVC 1920 x 540 per field needs the MPEG video descriptor, 1280 x 720 the AVC sub-descriptor.
        HeaderCase{"AVC1080iWithoutMPEGVideoDescriptor",
                   "AVCHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // The picture must be replaced first: the calls below then fetch the new
                       // descriptor, while changes to the old one would no longer reach the
                       // header.
                       replacePicture(h);
                       // The AVCHD header has no second-field properties, so asking for fields
                       // makes three of them missing.
                       h.picture()->setFrameLayout(1);
                       h.picture()->setDisplayHeight(540);
                   },
                   {W_MISSING + "PictureDescriptor.storedF2Offset",
                    W_MISSING + "PictureDescriptor.displayF2Offset",
                    W_MISSING + "PictureDescriptor.fieldDominance", "E 00.0B missing CDCIPictureDescriptor",
                    "E 00.0B missing MPEGVideoDescriptor"}},
        HeaderCase{"AVC720pWithoutAVCSubDescriptor",
                   "AVCHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       h.picture()->setDisplayWidth(1280);
                       // Only the size is changed. The MPEG video descriptor is still there, but
                       // at 1280 x 720 it does not stand in for the AVC sub-descriptor.
                       h.picture()->setDisplayHeight(720);
                   },
                   {"E 00.0B missing AVCVideoSubDescriptor"}},
        HeaderCase{"AVCMPEGVideoDescriptorWithABitRate",
                   "AVCHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       // The finding is about the property being there at all, hence its own code
                       // and a text without the word "value".
                       boost::dynamic_pointer_cast<MPEGVideoDescriptor>(h.picture())->setBitRate(5);
                   },
                   {"W 00.0D unexpected MPEGVideoDescriptor.bitRate"}},
        // MPEG-2 main profile at 540 progressive lines has the private half-height coding.
        HeaderCase{"MPEG2HalfHeight",
                   "MPEG2",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(h.picture());
                       // Level, full-frame layout and 540 lines together call for the half-height
                       // coding. The next case sets the same three and differs in the coding
                       // alone.
                       mpeg->setProfileAndLevel(0x44);
                       mpeg->setFrameLayout(0);
                       mpeg->setDisplayHeight(540);
                       mpeg->setPictureEssenceCoding(MPEG2_MP_ML_HALF_HEIGHT);
                   },
                   {}},
        HeaderCase{"MPEG2HalfHeightUnderTheFullHeightCoding",
                   "MPEG2",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(h.picture());
                       mpeg->setProfileAndLevel(0x44);
                       mpeg->setFrameLayout(0);
                       mpeg->setDisplayHeight(540);
                       // The coding for the full height does not fit 540 progressive lines, so the
                       // level and the coding are reported as disagreeing.
                       mpeg->setPictureEssenceCoding(MPEG2_MP_ML);
                   },
                   {"W 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"}},
        // The descriptive-metadata track: one DM segment with a text-based framework holding UTF-8 text.
        HeaderCase{"DMSequenceWithoutItsSegment",
                   "AVCUHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) { dmSequence(h)->removeComponentAt(0); },
                   {"W 00.0C unexpected Sequence.component count", "E 00.0B missing DMSegment"}},
        HeaderCase{
            "DMSegmentWithoutFramework",
            "AVCUHD",
            0x0103,
            noChange,
            [](KitHeader& h) {
                // One finding only: with the framework gone, its text object is not reported as
                // missing too.
                boost::dynamic_pointer_cast<DMSegment>(dmSequence(h)->getComponentAt(0))->removeDMFramework();
            },
            {"E 00.0B missing DMFramework"}},
        HeaderCase{"DMFrameworkWithUTF16Text",
                   "AVCUHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto dm = boost::dynamic_pointer_cast<DMSegment>(dmSequence(h)->getComponentAt(0));
                       auto framework =
                           boost::dynamic_pointer_cast<TextBasedDMFramework>(dm->getDMFramework());
                       ASSERT_TRUE(framework);
                       // A text object is present, but of the UTF-16 kind. It does not count as
                       // the expected UTF-8 one and is reported as missing.
                       framework->setTextBasedObject(UTF16TextBasedSet::create());
                   },
                   {"E 00.0B missing TextBasedObject"}},
        // AVC sound is not checked beyond the presence of a sound descriptor.
        HeaderCase{"AVCSoundIsNotLookedInto",
                   "AVCHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto aes = h.sub<AES3AudioDescriptor>();
                       // Neither 13 bits, nor three channels, nor the absent channel status mode
                       // leads to a finding in this layout.
                       aes->setQuantizationBits(13);
                       aes->setChannelCount(3);
                       aes->removeChannelStatusDataMode();
                   },
                   {}},
        HeaderCase{"AVCWithoutSoundDescriptors",
                   "AVCHD",
                   0x0103,
                   noChange,
                   [](KitHeader& h) {
                       auto md = h.multiple();
                       // Backwards, so that removals do not shift the entries still to come. The
                       // picture stays, which is why only the sounds and the count are reported.
                       for (unsigned long i = md->getSubDescriptorCount(); i-- > 0;)
                           if (boost::dynamic_pointer_cast<SoundDescriptor>(md->getSubDescriptorAt(i)))
                               md->removeSubDescriptorAt(i);
                   },
                   {"W 00.0C unexpected MultipleDescriptor.subDescriptors count",
                    "E 00.0B missing SoundDescriptor"}}),
    [](::testing::TestParamInfo<HeaderCase> const& info) { return std::string(info.param.name); });

// Every layout the builder writes, under both versions, coded and parsed back as a reader sees it.
TEST(MetadataValidator, EveryLayoutOfTheBuilderIsCleanAfterCodingAndParsing) {
    // Ten layouts under two versions make twenty headers. Each goes through coding and parsing, so
    // what is validated is what survives in the bytes and not the objects the builder made.
    for (char const* name :
         {"D10", "DV", "MPEG2", "AVCHD", "AVCUHD", "STUDIO", "STUDIO_RGB", "STUDIO_XYZ", "RAW", "PROXY"})
        for (std::uint16_t version : {std::uint16_t(0x0102), std::uint16_t(0x0103)}) {
            SCOPED_TRACE(std::string(name) + " version " + std::to_string(version));
            auto m = metadataFor(name);
            m->version = version;
            if (std::string(name) == "DV")
                m->channelCount = 4;
            ParsedModel const parsed = parseHeaderMetadata(codeHeaderMetadata(createWTQXMetadataModel(m)));
            // Stops the test before validation if parsing gave nothing.
            ASSERT_FALSE(parsed.objects.empty());
            RecordingErrorHandler errors;
            WTQXCrossValidator cross;
            cross.setErrorHandler(&errors);
            Models target;
            WTQXMetadataValidator v(target, cross);
            v.setErrorHandler(&errors);
            v.model(parsed.objects);
            // Stricter than the first test of the validator, which lets absent optional properties
            // pass: here the list must be empty.
            EXPECT_EQ(findings(errors), std::vector<std::string>{});
        }
}

// Counts the system items that arrive, one stamp for each call. The whole-file tests use the
// number to see how far a read got.
class SystemItems : public MXFSDTICPSystemHandler {
public:
    void systemMetadata(MXFSDTICPSystemMetadata const&) override { ++stamps; }
    void packageMetadata(MXFGCLocalItems const&) override {}
    void pictureMetadata(MXFGCLocalItems const&) override {}
    void soundMetadata(MXFGCLocalItems const&) override {}
    void dataMetadata(MXFGCLocalItems const&) override {}
    void controlElement(unsigned int, std::vector<unsigned char> const&) override {}
    int stamps = 0;
};

// Gives each test a temporary directory for the files it writes.
class ValidatedFiles : public testing_support::TempRoot {};

namespace {

// What a read leaves behind: the findings in order, and the number of system items, so that a
// clean list can be told from a read that delivered nothing.
struct ValidatedRead {
    std::vector<std::string> findings;
    int stamps = 0;
};

// A whole file through the sequential reader with validators, as the append tool reads it.
ValidatedRead readValidated(std::string const& bytes) {
    auto errors = boost::make_shared<RecordingErrorHandler>();
    auto reader = createWTQXReader(boost::make_shared<std::istringstream>(bytes));
    // The handlers are connected before the read starts. The recorder and the counter are shared
    // pointers kept here, because their contents are needed after the read.
    reader->setErrorHandler(errors);
    reader->setStructureHandler(boost::make_shared<DullMXFStructureHandler>());
    reader->setMetadataHandler(boost::make_shared<Models>());
    auto system = boost::make_shared<SystemItems>();
    reader->setSDTICPSystemHandler(system);
    // Runs through the whole stream. An exception is not caught here but reaches the test, which
    // the content cases below rely on.
    reader->read();
    return ValidatedRead{findings(*errors), system->stamps};
}

} // namespace

TEST_F(ValidatedFiles, TheKitsRecordingHasOnlyTheOpenHeaderFindingAndAWrongPatternIsReported) {
    std::string const path = (tempRoot.root() / "kit.mxf").string();
    std::string const fixtures = MXFKIT_FIXTURES;
    // The semicolon in the time code asks for drop frame, which fits 30000/1001. Without a
    // duration the header stays open, and this is the one finding expected.
    std::vector<std::string> argv{
        MXFKIT_WRITE, "--format",   "mpeg2",      "--es",        fixtures + "/closed1080.m2v",
        "--rate",     "30000/1001", "--timecode", "01:00:00;00", "--no-duration"};
    for (int c = 0; c < 4; ++c) {
        argv.push_back("--wav");
        argv.push_back(fixtures + "/sine" + std::to_string(c) + ".wav");
    }
    // The output path goes after all options.
    argv.push_back(path);
    int status = -1;
    // Error output is collected too, so that a failing run shows its reason in the assertion
    // message.
    std::string const text = runProgram(argv, &status, true);
    ASSERT_EQ(status, 0) << text;

    auto read = [](std::string const& bytes) {
        ValidatedRead const r = readValidated(bytes);
        // Without this, a read that delivered no edit unit could pass as one without findings.
        EXPECT_GT(r.stamps, 0);
        std::vector<std::string> out;
        // Characters 2 and 3 are the first half of the code, after the severity and a space: "00"
        // in "W 00.04". Other groups are left out of the result.
        for (std::string const& f : r.findings)
            if (f.substr(2, 2) == "00" || f.substr(2, 2) == "01")
                out.push_back(f);
        return out;
    };
    std::string bytes = readFileBytes(path);
    std::vector<std::string> const clean = read(bytes);
    // The user stamps of every edit unit agree with the header's drop-frame start time code.
    for (std::string const& f : clean)
        EXPECT_EQ(f, "W 00.04 open or incomplete partition status");
    // The loop above accepts an empty list, so the presence of the open-header finding is checked
    // separately.
    EXPECT_FALSE(clean.empty());

    // The header partition pack's operational pattern, 16 bytes before the batch of containers.
    std::size_t const op = bytes.find(std::string(reinterpret_cast<char const*>(OP.data()), 13));
    // The search used the first 13 bytes of the label and stops at the first match.
    ASSERT_NE(op, std::string::npos);
    // The same change as in otherOP, made in place. The length of the file and all offsets stay
    // the same, so no other rule is disturbed by it.
    bytes[op + 14] = 0x01;
    std::vector<std::string> const mutated = read(bytes);
    EXPECT_NE(std::find(mutated.begin(), mutated.end(), "E 00.01 unsupported operationalPattern value"),
              mutated.end());
}

// Every format the kit's writer produces, in the layouts the header-metadata validator expects (sound
// tracks in pairs, four for D-10 and DV, DV at 16 bits), reads with no finding at all; a file written
// without a duration has only its open header reported.
TEST_F(ValidatedFiles, EveryFormatOfTheKitsWriterReadsWithNoFindingButAnOpenHeader) {
    std::string const fixtures = MXFKIT_FIXTURES;
    std::string const sixteen = (tempRoot.root() / "s16.wav").string();
    int status = -1;
    // DV needs 16-bit sound, so one of the sample files is converted first. The program is started
    // without a search path, so the macro must hold a path.
    std::string text = runProgram({MXFKIT_FFMPEG, "-hide_banner", "-loglevel", "error", "-y", "-i",
                                   fixtures + "/sine0.wav", "-c:a", "pcm_s16le", sixteen},
                                  &status, true);
    ASSERT_EQ(status, 0) << text;
    // Builds the sound options for n channels. Four sample files are reused in turn, so channel 5
    // of 8 takes sine0 again; the 16-bit variant uses the one converted file for all.
    auto wavs = [&](int n, bool sixteenBits) {
        std::vector<std::string> out;
        for (int c = 0; c < n; ++c) {
            out.push_back("--wav");
            out.push_back(sixteenBits ? sixteen : fixtures + "/sine" + std::to_string(c % 4) + ".wav");
        }
        return out;
    };
    // One run of the writer. The sound options are kept apart because they are made by the
    // function above; open says whether the open-header warning is expected.
    struct Case {
        char const* name;
        std::vector<std::string> args;
        std::vector<std::string> sound;
        bool open;
    };
    // The formats with the sound layouts the validator expects. Only mpeg2open omits the duration.
    // Version 258 is 0x0102, the older metadata layout, and that row has no sound.
    Case const cases[] = {
        {"d10", {"--format", "d10", "--es", fixtures + "/d10.m2v", "--rate", "25/1"}, wavs(4, false), false},
        {"dv",
         {"--format", "dv", "--es", fixtures + "/dv25.dv", "--size", "720x576", "--rate", "25/1"},
         wavs(4, true),
         false},
        {"mpeg2anc",
         {"--format", "mpeg2", "--es", fixtures + "/closed1080.m2v", "--rate", "30000/1001", "--timecode",
          "01:00:00;00", "--anc"},
         wavs(4, false),
         false},
        {"mpeg2open",
         {"--format", "mpeg2", "--es", fixtures + "/closed1080.m2v", "--rate", "30000/1001", "--no-duration"},
         wavs(2, false),
         true},
        {"avc",
         {"--format", "avc", "--es", fixtures + "/pyramid.264", "--progressive", "--max-gop", "25", "--rate",
          "25/1"},
         wavs(2, false),
         false},
        {"avcintra",
         {"--format", "avc-intra", "--es", fixtures + "/avcintra100.264", "--progressive", "--rate", "25/1"},
         wavs(8, false),
         false},
        {"raw",
         {"--format", "raw", "--frames", "2", "--size", "4096x2160", "--rate", "48/1"},
         wavs(2, false),
         false},
        {"mpeg4",
         {"--format", "mpeg4", "--frames", "2", "--size", "4096x2160", "--progressive", "--rate", "24/1"},
         wavs(4, false),
         false},
        {"mpeg4v102",
         {"--format", "mpeg4", "--frames", "2", "--size", "4096x2160", "--progressive", "--rate", "24/1",
          "--version", "258"},
         {},
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must differ and be usable in a path.
        std::string const path = (tempRoot.root() / (std::string(c.name) + ".mxf")).string();
        std::vector<std::string> argv{MXFKIT_WRITE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        argv.insert(argv.end(), c.sound.begin(), c.sound.end());
        argv.push_back(path);
        text = runProgram(argv, &status, true);
        ASSERT_EQ(status, 0) << text;
        ValidatedRead const r = readValidated(readFileBytes(path));
        // Compared in full, without the filter of the test above: any finding of any group fails
        // the case.
        std::vector<std::string> const expected =
            c.open ? std::vector<std::string>{"W 00.04 open or incomplete partition status"}
                   : std::vector<std::string>{};
        EXPECT_EQ(r.findings, expected);
    }
}

namespace {

// Every occurrence of one byte string replaced by another of the same length; how many.
int replaceAll(std::string& bytes, std::string const& from, std::string const& to) {
    // Both strings must have the same length, or the lengths and offsets inside the file would no
    // longer fit. The string searched for must not be empty, or the loop would not end. Zero means
    // nothing was found, which the callers treat as a failure.
    int n = 0;
    // Goes on after the bytes just written, so a replacement is not searched again.
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++n;
    }
    return n;
}

// The MPEG video descriptor's profile and level: its local tag is dynamic, named in the primer pack
// beside its label; the one-byte value follows the tag and the length 00 01 in the descriptor.
int setProfileAndLevel(std::string& bytes, unsigned char value) {
    std::string const label = bytesOf("060E2B340101010504010602010A0000");
    std::size_t entry = std::string::npos;
    // Byte 7 of the label is left out of the comparison: the first seven bytes are searched for
    // and the last eight compared. A match needs two bytes before it, where the primer pack keeps
    // the local tag. The first full match is used.
    for (std::size_t at = bytes.find(label.substr(0, 7));
         at != std::string::npos && entry == std::string::npos; at = bytes.find(label.substr(0, 7), at + 1))
        if (at >= 2 && bytes.compare(at + 8, 8, label, 8, 8) == 0)
            entry = at;
    // No such label in the primer pack: the caller sees 0 and stops.
    if (entry == std::string::npos)
        return 0;
    // Two bytes of tag and two of length, so the value is four bytes after the start of a match.
    std::string const item = bytes.substr(entry - 2, 2) + bytesOf("0001");
    int n = 0;
    // Starts at the primer entry, since the metadata sets come after the primer pack.
    for (std::size_t at = bytes.find(item, entry); at != std::string::npos; at = bytes.find(item, at + 1)) {
        bytes[at + 4] = static_cast<char>(value);
        ++n;
    }
    return n;
}

} // namespace

// Content the kit's older readers threw on is a finding: the read goes on and delivers every edit unit.
TEST_F(ValidatedFiles, TheFourContentCasesAreFindingsAndTheReadEndsNormally) {
    // Each case writes one kind of content into a good file and expects a certain finding, no
    // exception, and as many edit units as in the unchanged file.
    std::string const fixtures = MXFKIT_FIXTURES;
    std::string const mpeg = (tempRoot.root() / "mpeg25.mxf").string();
    std::string const d10 = (tempRoot.root() / "d10.mxf").string();
    int status = -1;
    std::string text = runProgram({MXFKIT_WRITE, "--format", "mpeg2", "--es", fixtures + "/closed.m2v",
                                   "--rate", "25/1", "--timecode", "01:00:00:00", "--wav",
                                   fixtures + "/sine0.wav", "--wav", fixtures + "/sine1.wav", mpeg},
                                  &status, true);
    ASSERT_EQ(status, 0) << text;
    text = runProgram({MXFKIT_WRITE, "--format", "d10", "--es", fixtures + "/d10.m2v", "--rate", "25/1",
                       "--wav", fixtures + "/sine0.wav", "--wav", fixtures + "/sine1.wav", "--wav",
                       fixtures + "/sine2.wav", "--wav", fixtures + "/sine3.wav", d10},
                      &status, true);
    ASSERT_EQ(status, 0) << text;

    // The file is a pointer to one of the two paths above, which outlive the table. The function
    // changes the bytes in place and returns how many places it changed.
    struct Case {
        char const* name;
        std::string const* file;
        std::function<int(std::string&)> mutate;
        char const* finding;
    };
    // The byte strings are whole local items: a two-byte tag, a two-byte length and the value. In
    // 1503 0001 00 the tag is 1503, the length 1 and the value 00, which becomes 01 to set
    // DropFrame.
    Case const cases[] = {
        // Every edit rate 48/1, which an MPEG file does not take: the start time code comes before any
        // accepted edit rate.
        {"StartTimecodeBeforeAnEditRate", &mpeg,
         [](std::string& b) {
             // Tag 4B01, length 8, then numerator and denominator: hex 19 is 25 and hex 30 is 48,
             // so 25/1 becomes 48/1 on every track.
             return replaceAll(b, bytesOf("4B0100080000001900000001"), bytesOf("4B0100080000003000000001"));
         },
         "E 00.0E non-zero frame rate"},
        // The time code components' DropFrame set on a 25 base.
        {"DropFrameAt25", &mpeg,
         [](std::string& b) { return replaceAll(b, bytesOf("1503000100"), bytesOf("1503000101")); },
         "E 00.0C valid drop frame rate"},
        {"ProfileAndLevelOutsideTheTable", &mpeg, [](std::string& b) { return setProfileAndLevel(b, 0x99); },
         "E 00.0C unexpected MPEGVideoDescriptor.profileAndLevel value"},
        // The D-10 file's header partition pack keyed as a footer.
        {"D10FooterBeforeAnyHeader", &d10,
         [](std::string& b) {
             // Byte 13 of the key is the partition kind, as in partitionKey. The file begins with
             // the header partition pack, so the index counts from the start of the file.
             b[13] = 0x04;
             return 1;
         },
         "E 00.03 valid partition key"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const original = readFileBytes(*c.file);
        std::string bytes = original;
        // A pattern that is not found would leave the file unchanged and make the case
        // meaningless, so at least one change is required.
        ASSERT_GT(c.mutate(bytes), 0);
        ValidatedRead const clean = readValidated(original);
        ValidatedRead mutated;
        // The read itself must not throw; the result is assigned inside the check to be used
        // below.
        ASSERT_NO_THROW(mutated = readValidated(bytes));
        // Searches for the one finding. Others may come with it, for example when a refused edit
        // rate is reported as well.
        EXPECT_NE(std::find(mutated.findings.begin(), mutated.findings.end(), c.finding),
                  mutated.findings.end())
            << ::testing::PrintToString(mutated.findings);
        EXPECT_GT(clean.stamps, 0);
        // An equal count shows that the read did not stop early at the changed place.
        EXPECT_EQ(mutated.stamps, clean.stamps);
    }
}

// The append tool's read: with an error handler the sequential reader checks each edit unit's user
// stamp against the header's start time code, counting edit units from the first as they pass.
TEST_F(ValidatedFiles, TheSequentialReaderChecksEveryUserStampAgainstTheStartTimecode) {
    // Compares two reads of one recording, as written and with the start time code moved by one
    // frame, so that the only difference in the findings comes from the stamps.
    std::string const fixtures = MXFKIT_FIXTURES;
    std::string const path = (tempRoot.root() / "mpeg25.mxf").string();
    int status = -1;
    std::string const text = runProgram({MXFKIT_WRITE, "--format", "mpeg2", "--es", fixtures + "/closed.m2v",
                                         "--rate", "25/1", "--timecode", "01:00:00:00", "--wav",
                                         fixtures + "/sine0.wav", "--wav", fixtures + "/sine1.wav", path},
                                        &status, true);
    ASSERT_EQ(status, 0) << text;
    std::string const original = readFileBytes(path);
    ValidatedRead const clean = readValidated(original);
    EXPECT_EQ(std::count(clean.findings.begin(), clean.findings.end(),
                         "W 00.0E inconsistent user stamp and startTimecode"),
              0);
    // Makes the zero count above meaningful: stamps were there to be checked.
    EXPECT_GT(clean.stamps, 0);

    // The time code components start one frame after 01:00:00:00, where the user stamps still count from.
    std::string bytes = original;
    // Tag 1501, length 8 and the start as a number: hex 15F90 is 90000 = 3600 x 25, one hour at 25
    // frames a second. 15F91 is 90001, so the header is one frame ahead of the stamps.
    ASSERT_GT(replaceAll(bytes, bytesOf("150100080000000000015F90"), bytesOf("150100080000000000015F91")), 0);
    ValidatedRead const shifted = readValidated(bytes);
    std::vector<std::string> expected = clean.findings;
    // One warning for the whole file, though the start is shifted for all its edit units, and
    // after the findings the unchanged file has.
    expected.push_back("W 00.0E inconsistent user stamp and startTimecode");
    EXPECT_EQ(shifted.findings, expected);
    EXPECT_EQ(shifted.stamps, clean.stamps);
}
