// The index calculator: segments found by edit unit (CBE with its start-0/start-1 pair, VBE), stream
// offsets, partitions by stream and by file offset, with binary search over ordered lists and the
// same results over lists out of order; the initializing handlers that fill the lists.
#include <fixtures/mxf/KitTestSupport.h>
#include "MXFIndexCalculator.h"
#include "MXFStructure.h"
#include "StreamLabels.h"

#include <fixtures/TempRoot.h>

using namespace kittest;

namespace {

KLVKey packKey(unsigned char kind) {
    KLVKey k = labels::PartitionPackKey;
    k[13] = kind;
    return k;
}

MXFPartitionIndex::Entry partition(unsigned char kind, uint64_t offset, uint32_t bodySID, uint64_t bodyOffset,
                                   uint64_t packLength = 120, uint64_t header = 0, uint64_t index = 0) {
    MXFPartitionIndex::Entry e;
    e.key = packKey(kind);
    e.offset = offset;
    e.value.thisPartition = offset;
    e.value.bodySID = bodySID;
    e.value.bodyOffset = bodyOffset;
    e.value.headerByteCount = header;
    e.value.indexByteCount = index;
    e.packLength = packLength;
    return e;
}

MXFIndexTableSegment cbe(uint32_t bodySID, int64_t start, int64_t duration, uint32_t bytes) {
    MXFIndexTableSegment s;
    s.bodySID = bodySID;
    s.indexSID = bodySID + 1;
    s.indexStartPosition = start;
    s.indexDuration = duration;
    s.editUnitByteCount = bytes;
    return s;
}

MXFIndexTableSegment vbe(uint32_t bodySID, int64_t start, int64_t duration, uint64_t step) {
    MXFIndexTableSegment s = cbe(bodySID, start, duration, 0);
    for (int64_t i = 0; i < duration; ++i) {
        MXFIndexEntry e;
        e.streamOffset = uint64_t(i) * step;
        s.indexEntryArray.push_back(e);
    }
    return s;
}

struct Lists {
    MXFPartitionIndex partitions;
    MXFIndexSegmentList segments;
    MXFIndexCalculator calculator{&partitions, &segments};
    Lists() { partitions.runIn = 0; }
};

class IndexCalculator : public testing_support::TempRoot {};

} // namespace

TEST_F(IndexCalculator, StreamOffsetsOfSegmentKinds) {
    struct Case {
        char const* name;
        std::vector<MXFIndexTableSegment> segments;
        uint32_t bodySID;
        int64_t editUnit;
        uint64_t offset;
        char const* failure;
    };
    std::vector<Case> const cases = {
        {"CBE first edit unit alone", {cbe(1, 0, 1, 1000), cbe(1, 1, 0, 500)}, 1, 0, 0, ""},
        {"CBE second segment from 1", {cbe(1, 0, 1, 1000), cbe(1, 1, 0, 500)}, 1, 1, 1000, ""},
        {"CBE edit unit 5", {cbe(1, 0, 1, 1000), cbe(1, 1, 0, 500)}, 1, 5, 3000, ""},
        {"CBE from 0", {cbe(1, 0, 0, 4096)}, 1, 10, 40960, ""},
        {"VBE last entry", {vbe(1, 100, 50, 10)}, 1, 149, 490, ""},
        {"VBE past its duration",
         {vbe(1, 100, 50, 10)},
         1,
         150,
         0,
         "assertion failure: found edit unit in index"},
        {"VBE before its start",
         {vbe(1, 100, 50, 10)},
         1,
         99,
         0,
         "assertion failure: found edit unit in index"},
        {"CBE starting at 7",
         {cbe(1, 7, 0, 100)},
         1,
         9,
         0,
         "assertion failure: valid CBE index start position"},
        {"other body", {cbe(2, 0, 0, 100)}, 1, 1, 0, "assertion failure: found edit unit in index"},
        {"VBE promising more entries than it has",
         {[] {
             auto s = vbe(1, 0, 5, 10);
             s.indexDuration = 9;
             return s;
         }()},
         1,
         7,
         0,
         "assertion failure: valid index entry"},
        {"CBE offset beyond 64 bits",
         {cbe(1, 0, 0, 0xFFFFFFFF)},
         1,
         int64_t(1) << 40,
         0,
         "assertion failure: valid stream offset"},
    };
    for (auto const& c : cases) {
        Lists l;
        l.segments = c.segments;
        uint64_t got = 0;
        EXPECT_EQ(assertionText([&] { got = l.calculator.streamOffset(c.bodySID, c.editUnit); }), c.failure)
            << c.name;
        if (!*c.failure) {
            EXPECT_EQ(got, c.offset) << c.name;
        }
    }
}

TEST_F(IndexCalculator, SegmentsOutOfOrderGiveTheSameResultsLinearly) {
    Lists ordered, unordered;
    ordered.segments = {vbe(1, 0, 10, 100), vbe(1, 10, 10, 100), vbe(2, 0, 10, 7)};
    unordered.segments = {vbe(2, 0, 10, 7), vbe(1, 10, 10, 100), vbe(1, 0, 10, 100)};
    EXPECT_TRUE(MXFIndexCalculator::inOrder(ordered.segments));
    EXPECT_FALSE(MXFIndexCalculator::inOrder(unordered.segments));
    MXFIndexCalculator::InitializingIndexHandler h(unordered.segments, &unordered.calculator);
    auto const copy = unordered.segments;
    h.startIndex();
    for (auto const& s : copy)
        h.handle(s);
    h.endIndex();
    EXPECT_FALSE(unordered.calculator.segmentsOrdered);
    for (uint32_t sid : {1u, 2u})
        for (int64_t eu = 0; eu < (sid == 1 ? 20 : 10); ++eu)
            EXPECT_EQ(ordered.calculator.streamOffset(sid, eu), unordered.calculator.streamOffset(sid, eu))
                << sid << " " << eu;
    EXPECT_EQ(ordered.calculator.findSegment(1, 15).indexStartPosition, 10);
}

TEST_F(IndexCalculator, PartitionsByStreamOffset) {
    Lists l;
    l.partitions.entries = {partition(2, 0, 0, 0), partition(3, 65536, 1, 0),
                            partition(3, 5065536, 1, 5000000), partition(4, 9000000, 0, 0)};
    ASSERT_TRUE(MXFIndexCalculator::inOrder(l.partitions));
    struct Case {
        uint32_t bodySID;
        uint64_t offset;
        uint64_t partition;
        char const* failure;
    };
    std::vector<Case> const cases = {
        {1, 0, 65536, ""},
        {1, 4999999, 65536, ""},
        {1, 5000000, 5065536, ""},
        {1, 7000000, 5065536, ""},
        {2, 0, 0, "assertion failure: found partition for streamOffset"},
    };
    for (bool ordered : {true, false}) {
        l.calculator.partitionsOrdered = ordered;
        for (auto const& c : cases) {
            uint64_t got = 0;
            EXPECT_EQ(assertionText(
                          [&] { got = l.calculator.partitionForStreamOffset(c.bodySID, c.offset).offset; }),
                      c.failure)
                << c.bodySID << " " << c.offset;
            if (!*c.failure) {
                EXPECT_EQ(got, c.partition) << c.bodySID << " " << c.offset << " ordered " << ordered;
            }
        }
    }
}

TEST_F(IndexCalculator, HeaderNeverHoldsBodyStreamOffsets) {
    Lists l;
    l.partitions.entries = {partition(2, 0, 0, 0), partition(4, 1000, 0, 0)};
    EXPECT_EQ(assertionText([&] { l.calculator.partitionForStreamOffset(1, 0); }),
              "assertion failure: found partition for streamOffset");
}

TEST_F(IndexCalculator, PartitionOrder) {
    struct Case {
        char const* name;
        std::vector<MXFPartitionIndex::Entry> entries;
        bool ordered;
    };
    std::vector<Case> const cases = {
        {"header, bodies, footer",
         {partition(2, 0, 0, 0), partition(3, 10, 1, 0), partition(3, 20, 1, 5), partition(4, 30, 0, 0)},
         true},
        {"footer before a body",
         {partition(2, 0, 0, 0), partition(4, 10, 0, 0), partition(3, 20, 1, 0)},
         false},
        {"body offsets backwards", {partition(3, 10, 1, 50), partition(3, 20, 1, 5)}, false},
        {"body SIDs backwards", {partition(3, 10, 2, 0), partition(3, 20, 1, 0)}, false},
        {"empty", {}, true},
    };
    for (auto const& c : cases) {
        MXFPartitionIndex p;
        p.entries = c.entries;
        EXPECT_EQ(MXFIndexCalculator::inOrder(p), c.ordered) << c.name;
    }
    MXFPartitionIndex bad;
    bad.entries = {partition(2, 0, 0, 0), partition(3, 10, 1, 0)};
    bad.entries[1].key = labels::FillItemKey;
    EXPECT_EQ(assertionText([&] { MXFIndexCalculator::inOrder(bad); }),
              "assertion failure: valid partition key");
}

TEST_F(IndexCalculator, FileOffsets) {
    Lists l;
    l.partitions.entries = {partition(2, 0, 0, 0, 512, 8192), partition(3, 65536, 1, 0, 120, 0, 512),
                            partition(3, 70000, 1, 5000, 140, 0, 512)};
    l.segments = {cbe(1, 0, 0, 1000)};
    // Stream offset 1000 in the first body: 65536 + 120 + 512 + 1000.
    EXPECT_EQ(l.calculator.fileOffset(1, 1), 67168u);
    EXPECT_EQ(l.calculator.fileOffsetIn(l.partitions.entries[2], 6000), 70000u + 140 + 512 + 1000);
    l.partitions.runIn = 10;
    EXPECT_EQ(l.calculator.fileOffset(1, 1), 67178u);

    struct Case {
        uint64_t fileOffset;
        uint64_t partition;
        char const* failure;
    };
    std::vector<Case> const cases = {
        {10, 0, "assertion failure: found partition for fileOffset"},
        {11, 0, ""},
        {65546, 0, ""},
        {65547, 65536, ""},
        {UINT64_MAX, 70000, ""},
    };
    for (auto const& c : cases) {
        uint64_t got = 0;
        EXPECT_EQ(assertionText([&] { got = l.calculator.partitionForFileOffset(c.fileOffset).offset; }),
                  c.failure)
            << c.fileOffset;
        if (!*c.failure) {
            EXPECT_EQ(got, c.partition) << c.fileOffset;
        }
    }
    // Counts from a file that do not fit 64 bits.
    l.partitions.entries[1].value.indexByteCount = UINT64_MAX;
    EXPECT_EQ(assertionText([&] { l.calculator.fileOffset(1, 1); }), "assertion failure: valid file offset");
}

TEST_F(IndexCalculator, InitializingStructureHandlerReplacesAndOrders) {
    MXFPartitionIndex partitions;
    MXFIndexCalculator calculator;
    MXFIndexCalculator::InitializingStructureHandler h(partitions, &calculator);
    auto feed = [&](std::vector<MXFPartitionIndex::Entry> const& entries, long runIn) {
        if (runIn >= 0)
            h.runIn(static_cast<unsigned long>(runIn));
        h.startStream();
        for (auto const& e : entries) {
            h.startPartition(e.key, e.value, static_cast<unsigned long>(e.packLength));
            h.endPartition(e.key);
        }
        h.endStream(false);
    };
    feed({partition(2, 0, 0, 0), partition(3, 100, 1, 0), partition(4, 200, 0, 0)}, 16);
    EXPECT_EQ(partitions.runIn, 16);
    ASSERT_EQ(partitions.entries.size(), 3u);
    EXPECT_EQ(partitions.entries[1].offset, 100u);
    EXPECT_EQ(calculator.partitions, &partitions);
    EXPECT_TRUE(calculator.partitionsOrdered);
    feed({partition(2, 0, 0, 0), partition(4, 100, 0, 0), partition(3, 200, 1, 0)}, -1);
    EXPECT_EQ(partitions.runIn, 0);
    EXPECT_EQ(partitions.entries.size(), 3u);
    EXPECT_FALSE(calculator.partitionsOrdered);
    calculator.checkOrder = false;
    feed({partition(2, 0, 0, 0)}, -1);
    EXPECT_FALSE(calculator.partitionsOrdered);
}
