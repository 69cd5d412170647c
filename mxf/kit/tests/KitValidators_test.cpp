// The validators of the kit's readers: one case per structure rule, the content cases that are
// findings and not failures, the user stamp against the start time code, and whole files through the
// reader (the kit's own recording: only the open-header finding; a mutated operational pattern).
#include "BuilderSupport.h"
#include "DescriptorExtensions.h"
#include "KitReader.h"
#include "KitTestSupport.h"
#include "KitValidators.h"
#include "MetadataSets.h"

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXConstants.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXReader.h>

#include <fixtures/TempRoot.h>

#include <boost/make_shared.hpp>

#include <fstream>

using namespace kittest;

namespace {

constexpr KLVKey MPEG_ES =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x02, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01);
constexpr KLVKey AES3 =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00);
constexpr KLVKey D10_625_50 =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, 0x01, 0x01);
constexpr KLVKey AVC =
    kitLabel(0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x0A, 0x0D, 0x01, 0x03, 0x01, 0x02, 0x10, 0x60, 0x01);

KLVKey partitionKey(unsigned char kind, unsigned char status) {
    KLVKey k = CLOSED_COMPLETE_HEADER_PARTITION;
    k[13] = kind;
    k[14] = status;
    return k;
}

struct Pack {
    unsigned char kind;
    unsigned char status;
    std::uint64_t offset;
    std::uint32_t kag;
    std::vector<KLVKey> containers;
    KLVKey op;
    std::uint32_t bodySID;
    std::uint32_t indexSID;
};

struct RuleCase {
    char const* name;
    std::vector<Pack> packs;
    bool randomIndex;
    std::vector<std::string> expected; // "W 00.04 text"
};

std::string code(util::uuid const& c) {
    return hexByte(c.bytes()[2]) + "." + hexByte(c.bytes()[3]);
}

std::vector<std::string> findings(RecordingErrorHandler const& e) {
    std::vector<std::string> out;
    for (Report const& r : e.reports)
        out.push_back(std::string(1, r.kind) + " " + code(r.code) + " " + r.text);
    return out;
}

} // namespace

class StructureRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StructureRules, GiveExactlyThePartsCodeAndText) {
    RuleCase const& c = GetParam();
    DullMXFStructureHandler target;
    WTQXCrossValidator cross;
    RecordingErrorHandler errors;
    cross.setErrorHandler(&errors);
    WTQXStructureValidator v(target, cross);
    v.setErrorHandler(&errors);
    v.startStream();
    for (Pack const& p : c.packs) {
        MXFPartitionValue value;
        value.kagSize = p.kag;
        value.thisPartition = p.offset;
        value.essenceContainers = p.containers;
        value.operationalPattern = p.op;
        value.bodySID = p.bodySID;
        value.indexSID = p.indexSID;
        KLVKey const key = partitionKey(p.kind, p.status);
        v.startPartition(key, value, 512);
        v.endPartition(key);
    }
    if (c.randomIndex)
        v.randomIndex(MXFRandomIndex());
    v.endStream(false);
    EXPECT_EQ(findings(errors), c.expected);
}

namespace {

KLVKey const OP = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
std::vector<KLVKey> const MPEG2{MPEG_ES, AES3, MULTIPLE_ESSENCE};
std::vector<KLVKey> const D10{D10_625_50};
std::vector<KLVKey> const AVCONLY{AVC};

KLVKey otherOP() {
    KLVKey k = OP1A_INTERNAL_STREAMABLE_MULTITRACK;
    k[14] = 0x01;
    return k;
}

} // namespace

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
    cross.reset();
    errors.reports.clear();
    cross.checkEssenceContainers({raw});
    cross.checkEditRate(MXFRational{48, 1});
    cross.checkEditRate(MXFRational{96, 2});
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

TEST(CrossValidator, ContentThatUsedToThrowIsAFindingAndTheReadGoesOn) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    cross.checkEssenceContainers(MPEG2);
    // A start time code before any accepted edit rate.
    EXPECT_NO_THROW(cross.checkStartTimecode(90000, 0, -1, false));
    unsigned char stamp[17] = {0x81};
    EXPECT_NO_THROW(cross.checkUserStamp(stamp, 0));
    // Drop frame on a 25 base.
    cross.checkEditRate(RATE_25);
    EXPECT_NO_THROW(cross.checkStartTimecode(90000, 0, -1, true));
    EXPECT_NO_THROW(cross.checkUserStamp(stamp, 0));
    EXPECT_EQ(findings(errors),
              (std::vector<std::string>{"E 00.0E non-zero frame rate", "E 00.0C valid drop frame rate"}));
}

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
    unsigned char wrongPlace[17] = {0x81, 0x01, 0x80, 0x00, 0x01};
    cross.checkUserStamp(wrongPlace, 3);
    cross.checkUserStamp(wrongPlace, 3);
    EXPECT_EQ(findings(errors),
              std::vector<std::string>{"W 00.0E inconsistent user stamp and startTimecode"});
    cross.checkStartTimecode(180000, 0, -1, false);
    unsigned char other[17] = {0x80};
    cross.checkUserStamp(other, 0);
    EXPECT_EQ(findings(errors).back(), "W 00.0E expected SMPTE12M userstamp");
}

class Models : public WTQXMetadataHandler {
public:
    void startMetadata() override {}
    void endMetadata() override {}
    void model(MXFModelObjects const& objects) override { models.push_back(objects); }
    void xmlMetadata(unsigned char const*, unsigned long) override {}
    std::vector<MXFModelObjects> models;
};

namespace {

std::vector<std::string> validateModel(boost::shared_ptr<Preface> const& preface) {
    RecordingErrorHandler errors;
    WTQXCrossValidator cross;
    cross.setErrorHandler(&errors);
    Models target;
    WTQXMetadataValidator v(target, cross);
    v.setErrorHandler(&errors);
    v.startMetadata();
    v.model(MXFModelObjects{preface});
    v.endMetadata();
    EXPECT_EQ(target.models.size(), 1u) << "the model is always forwarded";
    return findings(errors);
}

} // namespace

TEST(MetadataValidator, TheKitsHeadersAreCleanAndEachRuleGivesItsFinding) {
    for (char const* name : {"D10", "DV", "MPEG2", "AVCHD", "AVCUHD"}) {
        auto m = metadataFor(name);
        if (std::string(name) == "DV")
            m->channelCount = 4; // the DV layout carries four sound tracks
        std::vector<std::string> const f = validateModel(createWTQXMetadataModel(m));
        for (std::string const& line : f)
            EXPECT_EQ(line.substr(0, 7), "W 00.0B")
                << name << ": " << line; // only absent optional properties
    }
    {
        // An odd duration of full-frame 59.94p essence.
        auto m = metadataFor("AVCUHD");
        m->editRate = RATE_59_94;
        m->duration = 1001;
        auto f = validateModel(createWTQXMetadataModel(m));
        EXPECT_NE(std::find(f.begin(), f.end(), "E 01.01 unexpected odd duration"), f.end());
        m->duration = -1;
        f = validateModel(createWTQXMetadataModel(m));
        EXPECT_EQ(std::find(f.begin(), f.end(), "E 01.01 unexpected odd duration"), f.end());
    }
    {
        // D-10 with four channels at 16 bits: a warning; at 20 bits an error.
        auto m = metadataFor("D10");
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
        auto storage = preface->getContentStorage();
        boost::shared_ptr<MPEGVideoDescriptor> mpeg;
        for (unsigned long i = 0; i < storage->getPackageCount(); ++i)
            if (auto s = boost::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i))) {
                auto md = boost::dynamic_pointer_cast<MultipleDescriptor>(s->getDescriptor());
                for (unsigned long j = 0; j < md->getSubDescriptorCount() && !mpeg; ++j)
                    mpeg = boost::dynamic_pointer_cast<MPEGVideoDescriptor>(md->getSubDescriptorAt(j));
            }
        ASSERT_TRUE(mpeg);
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
        v.model(MXFModelObjects{Identification::create()});
        EXPECT_EQ(findings(errors), std::vector<std::string>{"E 00.0B missing Preface"});
        EXPECT_EQ(target.models.size(), 1u);
    }
}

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

class ValidatedFiles : public testing_support::TempRoot {};

TEST_F(ValidatedFiles, TheKitsRecordingHasOnlyTheOpenHeaderFindingAndAWrongPatternIsReported) {
    std::string const path = (tempRoot.root() / "kit.mxf").string();
    std::string const fixtures = MXFKIT_FIXTURES;
    std::vector<std::string> argv{
        MXFKIT_WRITE, "--format",   "mpeg2",      "--es",        fixtures + "/closed1080.m2v",
        "--rate",     "30000/1001", "--timecode", "01:00:00;00", "--no-duration"};
    for (int c = 0; c < 4; ++c) {
        argv.push_back("--wav");
        argv.push_back(fixtures + "/sine" + std::to_string(c) + ".wav");
    }
    argv.push_back(path);
    int status = -1;
    std::string const text = runProgram(argv, &status, true);
    ASSERT_EQ(status, 0) << text;

    auto read = [](std::string const& bytes) {
        auto errors = boost::make_shared<RecordingErrorHandler>();
        auto reader = createWTQXReader(boost::make_shared<std::istringstream>(bytes));
        reader->setErrorHandler(errors);
        reader->setStructureHandler(boost::make_shared<DullMXFStructureHandler>());
        reader->setMetadataHandler(boost::make_shared<Models>());
        auto system = boost::make_shared<SystemItems>();
        reader->setSDTICPSystemHandler(system);
        reader->read();
        EXPECT_GT(system->stamps, 0);
        std::vector<std::string> out;
        for (std::string const& f : findings(*errors))
            if (f.substr(2, 2) == "00" || f.substr(2, 2) == "01")
                out.push_back(f);
        return out;
    };
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> const clean = read(bytes);
    // The user stamps of every edit unit agree with the header's drop-frame start time code.
    for (std::string const& f : clean)
        EXPECT_EQ(f, "W 00.04 open or incomplete partition status");
    EXPECT_FALSE(clean.empty());

    // The header partition pack's operational pattern, 16 bytes before the batch of containers.
    std::size_t const op = bytes.find(std::string(reinterpret_cast<char const*>(OP.data()), 13));
    ASSERT_NE(op, std::string::npos);
    bytes[op + 14] = 0x01;
    std::vector<std::string> const mutated = read(bytes);
    EXPECT_NE(std::find(mutated.begin(), mutated.end(), "E 00.01 unsupported operationalPattern value"),
              mutated.end());
}
