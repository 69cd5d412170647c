// Index table segments: coding, parsing back through the KLV reader, and the parser's reports.
#include "KLVReader.h"
#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/MXFIndex.h>
#include "StreamLabels.h"

#include <wtqx/util/assertion.h>

#include <functional>
#include <sstream>

using namespace kittest;

namespace {

// Returns the text of the assertion that f fails on, or an empty string if f returns normally.
// Exceptions of other types pass through, so a test that compares the text cannot mistake them for
// the expected failure.
std::string failureOf(std::function<void()> const& f) {
    try {
        f();
    } catch (util::assertion_failure const& e) {
        return e.what();
    }
    return "";
}

class Collector : public MXFIndexHandler {
public:
    std::vector<MXFIndexTableSegment> segments;
    int runs = 0;
    void startIndex() override { ++runs; }
    void endIndex() override {}
    void handle(MXFIndexTableSegment const& s) override { segments.push_back(s); }
};

// Builds a segment whose indexDuration equals its number of entries, with predictable values:
// entry 4 has streamOffset 4000, temporalOffset 0 and keyFrameOffset -4. instanceUID and
// editUnitByteCount keep their defaults, and the tests on fresh UIDs and on consistency warnings
// depend on that.
MXFIndexTableSegment vbe(std::size_t entries, std::size_t slices = 0) {
    MXFIndexTableSegment s;
    s.indexEditRate = MXFRational{25, 1};
    s.indexDuration = static_cast<int64_t>(entries);
    s.indexSID = 2;
    s.bodySID = 1;
    s.sliceCount = static_cast<uint8_t>(slices);
    for (std::size_t i = 0; i < entries; ++i) {
        MXFIndexEntry e;
        // For i = 0 the unsigned subtraction wraps round and the cast brings it back to -1, so the
        // values cycle through -1, 0, 1.
        e.temporalOffset = static_cast<int8_t>(i % 3 - 1);
        e.keyFrameOffset = static_cast<int8_t>(-static_cast<int>(i % 12));
        e.flags = i % 12 == 0 ? 0xC0 : 0x33;
        e.streamOffset = 1000 * i;
        e.sliceOffsets.assign(slices, 77);
        s.indexEntryArray.push_back(e);
    }
    return s;
}

// Puts all segments through one coder between a single startIndex() and endIndex(): handle()
// asserts when the index was not started, and the padding depends on which segment comes last.
std::string code(std::vector<MXFIndexTableSegment> const& segments, unsigned alignment = 512) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFIndexCoder coder(writer);
    coder.setAlignment(alignment);
    coder.startIndex();
    for (auto const& s : segments)
        coder.handle(s);
    coder.endIndex();
    return out.str();
}

Collector parse(std::string const& bytes, RecordingErrorHandler* errors = nullptr) {
    Collector c;
    MXFIndexParser parser(c);
    parser.setErrorHandler(errors);
    std::istringstream in(bytes);
    GenericKLVReader reader(&parser);
    reader.read(in);
    return c;
}

} // namespace

TEST(MXFIndexCoder, SegmentsRoundTripAndEachButTheLastIsAligned) {
    // With two slices an entry takes 11 + 2 * 4 = 19 bytes, so even the five-entry array is only 8
    // + 95 = 103 bytes. Each of the first two segments therefore fits in one 512-byte block, and
    // the third must start at 1024.
    auto const bytes = code({vbe(3, 2), vbe(5, 2), vbe(1, 2)});
    auto const c = parse(bytes);
    ASSERT_EQ(c.segments.size(), 3u);
    EXPECT_EQ(c.segments[1].indexEntryArray.size(), 5u);
    EXPECT_EQ(c.segments[1].indexEntryArray[4].streamOffset, 4000u);
    EXPECT_EQ(c.segments[1].indexEntryArray[2].temporalOffset, 1);
    EXPECT_EQ(c.segments[0].indexEntryArray[0].sliceOffsets, (std::vector<uint32_t>{77, 77}));
    EXPECT_EQ(c.segments[2].indexEditRate, (MXFRational{25, 1}));
    // The first two segments end on the grid (each with its fill); the last is not padded.
    EXPECT_EQ(bytes.substr(1024, 16),
              std::string(reinterpret_cast<char const*>(labels::IndexTableSegmentKey.data()), 16));
    EXPECT_NE(bytes.size() % 512, 0u);
}

TEST(MXFIndexCoder, ZeroInstanceUIDGetsAFreshOneEachTime) {
    // The same object is coded twice, so differing UIDs in the output can only come from the
    // coder.
    auto const s = vbe(1);
    auto const a = parse(code({s, s}));
    ASSERT_EQ(a.segments.size(), 2u);
    EXPECT_NE(a.segments[0].instanceUID, a.segments[1].instanceUID);
    EXPECT_NE(a.segments[0].instanceUID, MXFUID(std::array<unsigned char, 16>{}));
}

TEST(MXFIndexCoder, EmptySegmentLayout) {
    auto const items = codeIndexTableSegment(MXFIndexTableSegment());
    std::vector<uint32_t> tags;
    for (auto const& i : items)
        tags.push_back(i.first);
    // The entry array, 0x3F0A, must stay last: other tests fetch it with items.back().
    EXPECT_EQ(tags, (std::vector<uint32_t>{0x3C0A, 0x3F0B, 0x3F0C, 0x3F0D, 0x3F05, 0x3F06, 0x3F07, 0x3F08,
                                           0x3F0A}));
    // These eight bytes are the array's four-byte count and four-byte item size; with no entries
    // the size is written as 0 too, not as 11.
    EXPECT_EQ(hex(items.back().second), "0000000000000000");
}

TEST(MXFIndexCoder, EntryArrayLimits) {
    // Without slices an entry takes 11 bytes, so 8 + 5957 * 11 = 65535, the most a two-byte item
    // length can express. One more entry would need 65546.
    EXPECT_EQ(codeIndexTableSegment(vbe(5957)).back().second.size(), 65535u);
    auto const big = vbe(5958);
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFIndexCoder coder(writer);
    coder.startIndex();
    // Refused before the first byte of the segment.
    EXPECT_EQ(failureOf([&] { coder.handle(big); }), "assertion failure: index entry array fits its item");
    EXPECT_EQ(out.str().size(), 0u);
    // sliceCount stays 1 while the second entry now has two slice offsets. The array has one item
    // size for all entries, so such a mix cannot be coded.
    auto mixed = vbe(2, 1);
    mixed.indexEntryArray[1].sliceOffsets.push_back(1);
    EXPECT_EQ(failureOf([&] { codeIndexTableSegment(mixed); }),
              "assertion failure: valid entry externalize()");
}

TEST(MXFIndexCoder, CallOrder) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFIndexCoder coder(writer);
    EXPECT_EQ(failureOf([&] { coder.handle(vbe(1)); }), "assertion failure: before index table segment");
    // The refused handle() left the coder unstarted, so the same object can still be started here;
    // only the second start fails.
    coder.startIndex();
    EXPECT_EQ(failureOf([&] { coder.startIndex(); }), "assertion failure: before start");
}

namespace {

// A segment set built by hand, to give the parser what the coder never writes.
std::string handSet(KLVLocalItems const& items, KLVKey const& setKey = labels::IndexTableSegmentKey) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.changeBERLengthForm(0x83);
    writeLocalSet(writer, setKey, items, 0x83);
    writer.endStream(false);
    return out.str();
}

// Works on its own copy, so the caller's items stay whole, and keeps the order of the rest.
KLVLocalItems withoutTag(KLVLocalItems items, uint32_t tag) {
    items.erase(std::remove_if(items.begin(), items.end(), [tag](auto const& i) { return i.first == tag; }),
                items.end());
    return items;
}

// Changes the caller's items in place; if no item has the tag, nothing happens and nothing is
// reported.
void replaceTag(KLVLocalItems& items, uint32_t tag, std::vector<unsigned char> const& value) {
    for (auto& i : items)
        if (i.first == tag)
            i.second = value;
}

} // namespace

TEST(MXFIndexParser, ReportsAndStillDelivers) {
    RecordingErrorHandler errors;
    // 0x3F07 carries bodySID, which vbe() sets to 1. The 0 expected below is thus the default left
    // by the missing item, and the segment is delivered despite the error.
    auto const c = parse(handSet(withoutTag(codeIndexTableSegment(vbe(2)), 0x3F07)), &errors);
    ASSERT_EQ(c.segments.size(), 1u);
    EXPECT_EQ(c.segments[0].bodySID, 0u);
    EXPECT_EQ(errors.texts(), (std::vector<std::string>{"E missing bodySID"}));

    // A constant edit unit size with a non-zero start position draws the warning. Duration 10 and
    // the absence of entries fit that size, so no second report may appear.
    MXFIndexTableSegment cbe;
    cbe.editUnitByteCount = 1000;
    cbe.indexStartPosition = 5;
    cbe.indexDuration = 10;
    cbe.bodySID = 1;
    RecordingErrorHandler cbeErrors;
    parse(handSet(codeIndexTableSegment(cbe)), &cbeErrors);
    EXPECT_EQ(cbeErrors.texts(),
              (std::vector<std::string>{"W inconsistent editUnitByteCount and indexStartPosition"}));

    RecordingErrorHandler emptyErrors;
    // vbe(0) gives duration 0 and no entries while editUnitByteCount stays at its default, so both
    // checks on that count fire, in this order.
    parse(handSet(codeIndexTableSegment(vbe(0))), &emptyErrors);
    EXPECT_EQ(emptyErrors.texts(),
              (std::vector<std::string>{"W inconsistent indexDuration and editUnitByteCount",
                                        "W inconsistent editUnitByteCount and indexEntryArray"}));
}

TEST(MXFIndexParser, EntryItemSizes) {
    auto items = codeIndexTableSegment(vbe(2));
    auto array = items.back().second;
    // Item size 13: two bytes after each entry's fields are skipped.
    std::vector<unsigned char> wide(array.begin(), array.begin() + 8);
    wide[7] = 13;
    for (int e = 0; e < 2; ++e) {
        wide.insert(wide.end(), array.begin() + 8 + 11 * e, array.begin() + 8 + 11 * (e + 1));
        wide.insert(wide.end(), {0xEE, 0xEE});
    }
    replaceTag(items, 0x3F0A, wide);
    RecordingErrorHandler errors;
    auto const c = parse(handSet(items), &errors);
    ASSERT_EQ(c.segments.at(0).indexEntryArray.size(), 2u);
    // Stepping by 11 instead of 13 would read the second entry two bytes too early and miss the
    // value 1000.
    EXPECT_EQ(c.segments[0].indexEntryArray[1].streamOffset, 1000u);
    EXPECT_TRUE(errors.reports.empty());

    auto narrow = array;
    // Byte 7 is the low byte of the item size. 10 is less than the 11 bytes an entry needs, so the
    // array is refused instead of entries overlapping.
    narrow[7] = 10;
    replaceTag(items, 0x3F0A, narrow);
    RecordingErrorHandler narrowErrors;
    parse(handSet(items), &narrowErrors);
    ASSERT_EQ(narrowErrors.reports.size(), 2u);
    EXPECT_EQ(narrowErrors.reports[0].text,
              "invalid indexEntryArray value - assertion failure: valid external length");

    auto huge = array;
    huge[0] = 0xFF; // a count the bytes cannot hold
    replaceTag(items, 0x3F0A, huge);
    RecordingErrorHandler hugeErrors;
    parse(handSet(items), &hugeErrors);
    EXPECT_EQ(hugeErrors.reports.at(0).text,
              "invalid indexEntryArray value - assertion failure: valid external length");
}

TEST(MXFIndexParser, SetKeys) {
    auto const items = codeIndexTableSegment(vbe(1));
    // Byte 7 of the key is its version number; a set that differs only there must still be
    // recognised.
    KLVKey version = labels::IndexTableSegmentKey;
    version[7] = 0x05;
    EXPECT_EQ(parse(handSet(items, version)).segments.size(), 1u);
    // A difference in byte 14 makes it another kind of set, which the parser passes over without
    // delivering a segment.
    KLVKey other = labels::IndexTableSegmentKey;
    other[14] = 0x02;
    EXPECT_EQ(parse(handSet(items, other)).segments.size(), 0u);

    Collector c;
    MXFIndexParser parser(c);
    parser.startStream(true);
    EXPECT_EQ(failureOf([&] { parser.startStream(true); }), "assertion failure: before start");
}
