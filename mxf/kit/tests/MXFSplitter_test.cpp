// The MXF splitter over hand-built files: regions by byte counts, the handlers' streams, its fatal
// errors and the reported bad random index; and the structure validator's findings.
#include "KLVReader.h"
#include "MXFFileBuilder.h"
#include "MXFSplitter.h"
#include "ReaderLabels.h"

#include <wtqx/util/assertion.h>

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

using namespace kittest;

// A header partition with an empty primer as its metadata, a body partition with a picture and a
// sound element, a footer with one index segment, and the random index; each tweak breaks one thing.
struct Tweak {
    // The case tables fill these fields by position: {0, true, 0, 0, 40, true} sets indexCount to
    // 40 and cutInIndex. A field added anywhere but at the end would silently shift the values of
    // existing cases.
    int fills = 0;            // fill items after the header pack; all but the first count as metadata
    bool metadata = true;     // headerByteCount 0 when false
    int64_t headerDelta = 0;  // added to the header's headerByteCount
    uint64_t headerCount = 0; // replaces the header's headerByteCount when not 0
    uint64_t indexCount = 0;  // replaces the footer's indexByteCount when not 0
    bool cutInIndex = false;  // the file ends after the index segment, before the random index
    uint32_t ripOverall = 0;  // a wrong overall length in the random index
    bool partitionAfterRip = false;
    bool fillFirst = false;      // a fill item before the header pack
    bool longFormPrimer = false; // the primer's length in the 0x84 form
};

// `body` and `footer` are offsets counted from the header pack, so a fill item put before that
// pack doesn't move them. headerPackLength includes the first fill after the pack.
struct Built {
    std::string bytes;
    uint64_t headerPackLength = 0;
    uint64_t body = 0;
    uint64_t footer = 0;
};

// Works out all offsets first, because the header already names the footer, and only then writes
// the bytes. With the long-form primer of 16 + 5 + 8 = 29 bytes the body pack is at 108 + 29 =
// 137. Its elements take 120 + 60 bytes, so the footer is at 137 + 108 + 180 = 425.
Built build(Tweak const& t) {
    Built b;
    // 84 announces four length bytes, here for a value of eight. The choice matters to the
    // metadata handler, which is told the form of the length.
    std::string const primer =
        t.longFormPrimer ? keyBytes(labels::PrimerPackKey) + bytesOf("84 00 00 00 08 00000000 00000012")
                         : primerPack();
    std::string metadata = t.metadata ? primer : "";
    std::string afterPack;
    // With two fills, the one of 40 belongs to the header pack and the one of 24 goes in front of
    // the primer. From the second on they are part of `metadata`, and so of headerByteCount, even
    // when the primer itself is left out.
    for (int i = 0; i < t.fills; ++i) {
        if (i == 0)
            afterPack += fillItem(40);
        else
            metadata = fillItem(24) + metadata;
    }
    std::string const body = klv(PictureKey, std::string(100, 'p')) + klv(SoundKey, std::string(40, 's'));
    std::string const index = klv(labels::IndexTableSegmentKey, "");
    // The length of a partition pack as partitionPack() writes it for these values, key and length
    // included. Every offset rests on it, so a change in the pack's size would make the files
    // inconsistent.
    uint64_t const headerPack = 108;
    b.headerPackLength = headerPack + afterPack.size();
    b.body = headerPack + afterPack.size() + metadata.size();
    b.footer = b.body + 108 + body.size();

    MXFPartitionValue h;
    h.kagSize = 1;
    h.operationalPattern = OP1aLabel;
    h.footerPartition = b.footer;
    // The sum is signed so that a delta of -1 takes one byte off; the count then ends just before
    // the primer does.
    h.headerByteCount = t.headerCount ? t.headerCount : uint64_t(int64_t(metadata.size()) + t.headerDelta);
    // Copied for the KAG size, the pattern and the footer offset. The header's byte count must be
    // cleared, or the splitter would look for metadata after this pack too.
    MXFPartitionValue bp = h;
    bp.headerByteCount = 0;
    bp.thisPartition = b.body;
    bp.bodySID = 1;
    MXFPartitionValue f = h;
    f.headerByteCount = 0;
    f.thisPartition = b.footer;
    f.previousPartition = b.body;
    // An index byte count without an index SID would draw a validator warning of its own, so the
    // two are set together.
    f.indexSID = 2;
    f.indexByteCount = t.indexCount ? t.indexCount : index.size();

    if (t.fillFirst)
        b.bytes += fillItem(20);
    b.bytes += partitionPack(2, h) + afterPack + metadata;
    b.bytes += partitionPack(3, bp) + body;
    b.bytes += partitionPack(4, f) + index;
    // The segment itself is complete. What breaks the file is the count: with indexCount 40 and a
    // segment of 20 bytes, 20 are still owed when the input ends.
    if (t.cutInIndex)
        return b;
    // Each entry is a body SID and an offset, in file order; only the body partition has a SID. An
    // overall length of 0 asks for the correct one.
    b.bytes += randomIndexPack({{0, 0}, {1, b.body}, {0, b.footer}}, t.ripOverall);
    if (t.partitionAfterRip)
        b.bytes += partitionPack(3, bp);
    return b;
}

// One recorder for each of the splitter's outputs, so a test can tell which region an element was
// sent to.
struct SplitRun {
    RecordingStructure structure;
    RecordingHandler metadata, index, essence;
    RecordingErrorHandler errors;
    std::string thrown;
};

// Runs the whole chain: the KLV reader parses the bytes and calls the splitter, which passes them
// on to the recorders in `run`. An exception becomes text, so the events recorded up to it can
// still be checked.
void split(std::string const& bytes, SplitRun& run, bool validate = true) {
    MXFSplitter splitter(run.structure, run.metadata, run.index, run.essence, validate);
    splitter.setErrorHandler(&run.errors);
    GenericKLVReader reader(&splitter);
    std::istringstream in(bytes);
    try {
        reader.read(in);
    } catch (std::exception const& e) {
        run.thrown = e.what();
    }
}

// Gives the reports as kind and text, in the order they came, the form used in the case table.
std::vector<std::string> reportsOf(SplitRun const& run) {
    std::vector<std::string> out;
    for (auto const& r : run.errors.reports)
        // The KLV layer's warnings about short BER forms are not the splitter's.
        if (r.code != labels::code(0x4C, 0x00, 0x07) && r.code != labels::BERLengthInvalid)
            out.push_back(std::string(1, r.kind) + " " + r.text);
    return out;
}

// Defined ahead of SplitCases because that table joins it into its texts while it is being
// initialised, and objects in one source file are initialised in order.
std::string const FillKeyText = "06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00";

// `thrown` is empty when the file must be read to its end. A case may still have reports then, as
// the wrong random index length does.
struct SplitCase {
    char const* name;
    Tweak tweak;
    std::string thrown;
    std::vector<std::string> reports;
};

// The two overflow cases use 2^64 - 51 as the count. Added to a position it wraps: 108 + (2^64 -
// 51) comes out as 57, which lies behind the reader. They must end with the ordinary byte-count
// error all the same. EndOfFileInIndex shows that a region still open at the end of input is an
// error, even when its last element was whole.
SplitCase const SplitCases[] = {
    {"Plain", {}, "", {}},
    {"OneFillAfterPack", {1}, "", {}},
    {"TwoFillsAfterPack", {2}, "", {}},
    {"ZeroByteCounts", {0, false}, "", {}},
    {"LongFormLengthBeforeMetadata", {0, true, 0, 0, 0, false, 0, false, false, true}, "", {}},
    {"MetadataCrossesItsEnd", {0, true, -1}, "incorrect headerByteCount", {"F incorrect headerByteCount"}},
    {"EndOfFileInIndex",
     {0, true, 0, 0, 40, true},
     "incorrect indexByteCount",
     {"F incorrect indexByteCount"}},
    {"FillBeforeFirstPack",
     {0, true, 0, 0, 0, false, 0, false, true},
     "unexpected individual item - " + FillKeyText,
     {"F unexpected individual item - " + FillKeyText}},
    {"WrongRandomIndexLength",
     {0, true, 0, 0, 0, false, 99},
     "",
     {"E invalid random index value - assertion failure: correct overall length"}},
    {"PartitionAfterRandomIndex",
     {0, true, 0, 0, 0, false, 0, true},
     "unexpected fixed length pack - 06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00",
     {"F unexpected fixed length pack - 06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00"}},
    {"HeaderCountOverflows",
     {0, true, 0, ~uint64_t(0) - 50},
     "incorrect headerByteCount",
     {"F incorrect headerByteCount"}},
    {"IndexCountOverflows",
     {0, true, 0, 0, ~uint64_t(0) - 50},
     "incorrect indexByteCount",
     {"F incorrect indexByteCount"}},
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

// Cases that throw are checked for their error and the end of the chain and stop there. The others
// go on to the full list of events and to what each region's handler received.
TEST_P(Splitting, RegionsAndReports) {
    SplitCase const& c = GetParam();
    Built const b = build(c.tweak);
    SplitRun run;
    split(b.bytes, run);
    EXPECT_EQ(run.thrown, c.thrown);
    auto reports = reportsOf(run);
    // A wrong count is also a KAG-free count that does not match; only the splitter's lines count here.
    EXPECT_EQ(reports, c.reports);
    if (!c.thrown.empty()) {
        // The chain is closed with aborted set.
        ASSERT_FALSE(run.structure.events.empty());
        if (c.name != std::string("FillBeforeFirstPack")) {
            EXPECT_EQ(run.structure.events.back(), "endStream 1");
        }
        return;
    }
    // Only the header's pack length varies: it is 108 plus the fill that follows the pack, while
    // the other two are plain 108.
    std::vector<std::string> expected{
        "startStream",    "startPartition 2 " + std::to_string(b.headerPackLength) + " 0",
        "endPartition 2", "startPartition 3 108 " + std::to_string(b.body),
        "endPartition 3", "startPartition 4 108 " + std::to_string(b.footer),
        "endPartition 4"};
    // A random index that can't be accepted is reported and not passed on, but it doesn't stop the
    // read: endStream 0 still follows.
    if (c.tweak.ripOverall == 0)
        expected.push_back("randomIndex 3");
    expected.push_back("endStream 0");
    EXPECT_EQ(run.structure.events, expected);

    // Each region reaches its handler as one stream per partition that has it.
    auto count = [](RecordingHandler const& h, std::string const& prefix) {
        // rfind with position 0 can match only at the start of the text, so this counts events
        // that begin with the prefix. The comparison adds 1 or 0.
        int n = 0;
        for (auto const& e : h.events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    };
    // The conditional binds last, so this reads (metadata or more than one fill) ? 1 : 0. A header
    // with a count of 0 must not open a metadata stream at all.
    EXPECT_EQ(count(run.metadata, "startStream"), c.tweak.metadata || c.tweak.fills > 1 ? 1 : 0);
    EXPECT_EQ(count(run.index, "startStream"), 1);
    EXPECT_EQ(count(run.essence, "startStream"), 1);
    EXPECT_EQ(count(run.essence, "item "), 2);
    // Entry 1 of the recorder's list is the length form, as checked below, so the first element is
    // entry 2.
    if (c.tweak.fills > 1) {
        // The second fill is the metadata's first element.
        EXPECT_EQ(run.metadata.events[2].rfind("item " + FillKeyText, 0), 0u) << run.metadata.events[2];
    } else if (c.tweak.metadata) {
        EXPECT_EQ(run.metadata.events[2].rfind("fpack 06.0E.2B.34.02.05.01.01.0D.01.02.01.01.05.01.00", 0),
                  0u)
            << run.metadata.events[2];
        // The metadata handler hears the form of the last length read before its stream began.
        EXPECT_EQ(run.metadata.events[1], c.tweak.longFormPrimer ? "form 84" : "form 83");
    }
    // Region handlers are told where the element starts: after its key and length.
    EXPECT_EQ(run.essence.events[2],
              "item " + PictureKey.toString() + " 100@" + std::to_string(b.body + 108 + 20));
}

INSTANTIATE_TEST_SUITE_P(Cases, Splitting, ::testing::ValuesIn(SplitCases),
                         [](::testing::TestParamInfo<SplitCase> const& i) {
                             return std::string(i.param.name);
                         });

TEST(Splitting, EndOfStreamInsideTheIndexIsNotReportedWhenAborted) {
    // A reader that stops on its own error ends the chain with aborted set: no byte-count error.
    Built const b = build(Tweak{0, true, 0, 0, 40, true});
    SplitRun run;
    MXFSplitter splitter(run.structure, run.metadata, run.index, run.essence, true);
    splitter.setErrorHandler(&run.errors);
    GenericKLVReader reader(&splitter);
    // The index segment makes up the last 20 bytes. Five fewer leave 15 of its 16 key bytes, so
    // the KLV reader fails by itself before the splitter can find the count unmet.
    std::string const cut = b.bytes.substr(0, b.bytes.size() - 5);
    std::istringstream in(cut);
    EXPECT_THROW(reader.read(in), std::exception);
    for (auto const& r : run.errors.reports)
        EXPECT_EQ(r.text.find("incorrect indexByteCount"), std::string::npos);
    EXPECT_EQ(run.structure.events.back(), "endStream 1");
}

// Only the partition value is damaged. klv() writes the length of the shortened value, so the KLV
// layer has nothing to object to and the error must come from decoding the pack.
TEST(Splitting, UnreadablePartitionPackIsFatal) {
    MXFPartitionValue v;
    std::vector<unsigned char> bytes;
    codePartitionValue(v, bytes, true);
    bytes.resize(bytes.size() - 3);
    std::string const file = klv(partitionKey(2), std::string(bytes.begin(), bytes.end()));
    SplitRun run;
    split(file, run);
    ASSERT_FALSE(run.errors.reports.empty());
    EXPECT_EQ(run.errors.reports.back().kind, 'F');
    EXPECT_EQ(run.errors.reports.back().code, labels::PartitionValueInvalid);
    // Only the start of the text is compared; what follows the dash is the decoder's own message.
    EXPECT_EQ(run.thrown.rfind("invalid partition value - ", 0), 0u) << run.thrown;
}

// 87 announces seven length bytes, and 00 01 00 00 00 00 00 is 2^40. Only 64 bytes follow.
TEST(Splitting, PackLengthIsNotReservedFromTheFile) {
    // A partition pack announcing a terabyte with a handful of bytes behind it: the read ends at
    // the end of the bytes, not in an allocation.
    std::string const file =
        keyBytes(partitionKey(2)) + bytesOf("87 00 01 00 00 00 00 00") + std::string(64, '\0');
    SplitRun run;
    split(file, run);
    EXPECT_EQ(run.thrown, "unsuccessful read()");
    // No startPartition, since the pack was never read to its end, but the stream that was opened
    // is still closed with aborted set.
    EXPECT_EQ(run.structure.events, (std::vector<std::string>{"startStream", "endStream 1"}));
}

// ---- validator -------------------------------------------------------------------------------

struct Event {
    char kind;          // 'P' partition, 'R' random index
    unsigned char part; // 2 header, 3 body, 4 footer
    uint64_t offset;    // the pack's offset after the run-in
    MXFPartitionValue value;
};

// A partition value with correct bookkeeping unless a case passes wrong offsets. Fields not set
// here keep their defaults, which the Clean case shows to raise no finding.
MXFPartitionValue value(uint64_t self, uint64_t previous, uint64_t footer, uint32_t bodySID = 0) {
    MXFPartitionValue v;
    v.thisPartition = self;
    v.previousPartition = previous;
    v.footerPartition = footer;
    v.bodySID = bodySID;
    v.operationalPattern = OP1aLabel;
    return v;
}

// `runIn` is announced to the validator only when it isn't 0. `index` is what an 'R' event
// delivers, and `withLocator` decides whether the validator can know real positions. The reports
// must match in order as well as in text.
struct ValidatorCase {
    char const* name;
    unsigned long runIn;
    std::vector<Event> events;
    std::vector<MXFRandomIndex::Entry> index;
    bool withLocator;
    std::vector<std::string> reports;
};

// The cases using this send a lone header. Its footer offset of 1000 keeps the missing random
// index from being reported, so the version is the only thing left to find; no footer follows to
// be compared with it.
MXFPartitionValue versioned(unsigned major, unsigned minor) {
    MXFPartitionValue v = value(0, 0, 1000);
    v.majorVersion = static_cast<uint16_t>(major);
    v.minorVersion = static_cast<uint16_t>(minor);
    return v;
}

// A header at 0, a body at 200 and a footer at 400, each naming the one before it. The header
// gives no footer offset, which is acceptable only because the random index follows. The table
// below reuses single events, so this must be defined first.
std::vector<Event> const Good{{'P', 2, 0, value(0, 0, 0)},
                              {'P', 3, 200, value(200, 0, 0, 1)},
                              {'P', 4, 400, value(400, 200, 400)},
                              {'R', 0, 0, {}}};
std::vector<MXFRandomIndex::Entry> const GoodIndex{{0, 0}, {1, 200}, {0, 400}};

// In WrongOffsets the header at 0 claims to be at 7 and to follow a partition at 3, which gives
// the first two warnings. The footer at 400 names 0 as its predecessor, which is right, and 100 as
// the footer, which gives the third. The case without a locator makes the same false claims in its
// header, and an index that doesn't fit, and must stay silent.
ValidatorCase const ValidatorCases[] = {
    {"Clean", 0, Good, GoodIndex, true, {}},
    {"NoRandomIndexNoFooterOffset",
     0,
     {Good[0], Good[1], Good[2]},
     {},
     true,
     {"E missing random index or non-zero footerPartition in the header partition pack"}},
    {"NoRandomIndexWithFooterOffset", 0, {{'P', 2, 0, value(0, 0, 400)}, Good[1], Good[2]}, {}, true, {}},
    {"BodyFirst",
     0,
     {Good[1]},
     {},
     true,
     {"E missing header partition",
      "E missing random index or non-zero footerPartition in the header partition pack"}},
    {"SecondHeader",
     0,
     {Good[0], {'P', 2, 200, value(200, 0, 0)}, Good[2], Good[3]},
     {{0, 0}, {0, 200}, {0, 400}},
     true,
     {"E unexpected header partition"}},
    {"PartitionAfterFooter",
     0,
     {Good[0], Good[1], Good[2], {'P', 3, 500, value(500, 400, 0, 1)}, Good[3]},
     {{0, 0}, {1, 200}, {0, 400}, {1, 500}},
     true,
     {"E unexpected partition"}},
    {"PartitionAfterRandomIndex",
     0,
     {Good[0], Good[1], Good[2], Good[3], {'P', 3, 500, value(500, 400, 0, 1)}},
     GoodIndex,
     true,
     {"E unexpected partition"}},
    {"Version11",
     0,
     {{'P', 2, 0, versioned(1, 1)}},
     {},
     true,
     {"E earlier version - 1.1 (implemented 1.2-1.3)"}},
    {"Version13", 0, {{'P', 2, 0, versioned(1, 3)}}, {}, true, {}},
    {"Version14",
     0,
     {{'P', 2, 0, versioned(1, 4)}},
     {},
     true,
     {"W later version - 1.4 (implemented 1.2-1.3)"}},
    {"Version20",
     0,
     {{'P', 2, 0, versioned(2, 0)}},
     {},
     true,
     {"E incompatible version - 2.0 (implemented 1.2-1.3)"}},
    {"Version1256",
     0,
     {{'P', 2, 0, versioned(1, 256)}},
     {},
     true,
     {"E invalid version - 1.256 (implemented 1.2-1.3)"}},
    // Every partition pack names the pattern, and each is reported.
    {"OP1aWithRunIn",
     512,
     Good,
     GoodIndex,
     true,
     {"E generalized operational pattern with run-in", "E generalized operational pattern with run-in",
      "E generalized operational pattern with run-in"}},
    {"RandomIndexOneShort", 0, Good, {{0, 0}, {1, 200}}, true, {"W incorrect random index value"}},
    {"WrongOffsetsWithoutLocator", 0, {{'P', 2, 0, value(7, 3, 0)}, Good[3]}, {{9, 9}}, false, {}},
    {"WrongOffsets",
     0,
     {{'P', 2, 0, value(7, 3, 0)}, {'P', 4, 400, value(400, 0, 100)}, Good[3]},
     {{0, 0}, {0, 400}},
     true,
     {"W incorrect thisPartition", "W incorrect previousPartition", "W incorrect footerPartition"}},
};

class Validating : public ::testing::TestWithParam<ValidatorCase> {};

// Plays the splitter's part: it feeds the validator the calls of one stream in order and compares
// the findings at the end.
TEST_P(Validating, Findings) {
    ValidatorCase const& c = GetParam();
    RecordingStructure target;
    RecordingErrorHandler errors;
    InputLocator locator;
    MXFStructureValidator validator(target);
    validator.setErrorHandler(&errors);
    // Without a locator the validator has no positions to compare the offsets with.
    if (c.withLocator)
        validator.setLocator(&locator);
    locator.setPosition(std::streampos(std::streamoff(c.runIn)));
    if (c.runIn)
        validator.runIn(c.runIn);
    validator.startStream();
    bool open = false;
    unsigned char openKind = 0;
    for (auto const& e : c.events) {
        // A partition ends when the next event arrives. The validator insists on this: starting
        // another partition or giving the random index while one is open is an assertion failure.
        if (open) {
            validator.endPartition(partitionKey(openKind));
            open = false;
        }
        if (e.kind == 'R') {
            MXFRandomIndex index;
            index.entries = c.index;
            validator.randomIndex(index);
            continue;
        }
        // startPartition() comes after the pack has been read, so the position is past its 108
        // bytes. For the body with a run-in of 512 it is 512 + 200 + 108 = 820; less the pack and
        // the run-in that is 200, the value in thisPartition.
        locator.setPosition(std::streampos(std::streamoff(c.runIn + e.offset + 108)));
        validator.startPartition(partitionKey(e.part), e.value, 108);
        open = true;
        openKind = e.part;
    }
    // Needed when the last event was a partition. After a random index nothing is open.
    if (open)
        validator.endPartition(partitionKey(openKind));
    validator.endStream(false);
    EXPECT_EQ(errors.texts(), c.reports);
    // The target sees everything but the run-in.
    EXPECT_EQ(target.events.front(), "startStream");
    EXPECT_EQ(target.events.back(), "endStream 0");
}

INSTANTIATE_TEST_SUITE_P(Cases, Validating, ::testing::ValuesIn(ValidatorCases),
                         [](::testing::TestParamInfo<ValidatorCase> const& i) {
                             return std::string(i.param.name);
                         });

TEST(Validating, KAGAndSIDWarningsCarryTheirCodes) {
    RecordingStructure target;
    RecordingErrorHandler errors;
    MXFStructureValidator validator(target);
    validator.setErrorHandler(&errors);
    validator.startStream();
    MXFPartitionValue v = value(0, 0, 100);
    // With a KAG of 512 neither 100 nor 1000 is a multiple, which gives the first two reports. The
    // SIDs keep their defaults, so the index byte count and the body offset of 5 each lack their
    // SID and give the other two.
    v.kagSize = 512;
    v.headerByteCount = 100;
    v.indexByteCount = 1000;
    v.bodyOffset = 5;
    validator.startPartition(partitionKey(2), v, 108);
    ASSERT_EQ(errors.reports.size(), 4u);
    EXPECT_EQ(errors.reports[0].code, labels::HeaderByteCountKAG);
    EXPECT_EQ(errors.reports[1].code, labels::IndexByteCountKAG);
    EXPECT_EQ(errors.reports[2].text, "inconsistent indexSID and indexByteCount");
    EXPECT_EQ(errors.reports[3].text, "inconsistent bodySID and bodyOffset");
    // The header partition was never ended, so both a new partition and a random index break the
    // required order of calls. These are errors of the caller and throw an assertion failure; they
    // aren't findings about the file.
    EXPECT_THROW(validator.startPartition(partitionKey(3), v, 108), util::assertion_failure);
    MXFRandomIndex none;
    EXPECT_THROW(validator.randomIndex(none), util::assertion_failure);
}

} // namespace
