/*
 * Finds where an edit unit of a body stream lies in the file. fileOffset goes from edit unit to
 * index segment to stream offset, then to the partition holding that offset and to a position
 * after its pack, header and index bytes. The partition and segment tables are borrowed by pointer
 * and must outlive their use; the two initializing handlers fill them from reader events and hand
 * them over when their stream ends. The ordered flags set then decide between binary search and a
 * scan. A lookup that finds nothing, or a sum that overflows, fails an assertion.
 */
#include "MXFIndexCalculator.h"

#include <wtqx/util/assertion.h>

#include <algorithm>

namespace {

// With no constant edit unit size, a segment covers start up to but not including start +
// duration: start 100 and duration 50 cover 100 to 149. With one, the duration does not limit the
// range: a segment with start 1 and duration 99 also covers edit unit 500.
bool covers(MXFIndexTableSegment const& s, int64_t editUnit) {
    if (s.editUnitByteCount == 0) {
        int64_t end = 0;
        // The numbers come from the segment as they are; an end beyond 64 bits makes it cover
        // nothing.
        if (__builtin_add_overflow(s.indexStartPosition, s.indexDuration, &end))
            return false;
        return s.indexStartPosition <= editUnit && editUnit < end;
    }
    // A CBE file may give its first edit unit a segment of its own (start 0, duration 1) and the
    // rest one starting at 1.
    if (editUnit == 0)
        return s.indexStartPosition != 1;
    return !(s.indexStartPosition == 0 && s.indexDuration == 1);
}

} // namespace

uint64_t fileOffsetSum(std::initializer_list<uint64_t> values) {
    uint64_t r = 0;
    for (uint64_t v : values)
        if (__builtin_add_overflow(r, v, &r))
            util::assertion_check(false, "valid file offset");
    return r;
}

// Tables given here are taken as ordered without a check, so the caller must pass them sorted or
// clear the flags. Null is accepted; the lookups assert on it.
MXFIndexCalculator::MXFIndexCalculator(MXFPartitionIndex* p, MXFIndexSegmentList* s)
    : partitions(p), partitionsOrdered(true), segments(s), segmentsOrdered(true) {}

MXFIndexCalculator::~MXFIndexCalculator() = default;

// Sorts by bodySID, then bodyOffset, with footers behind everything else. Testing a first makes
// two footers equal, as a strict ordering needs. The search in partitionForStreamOffset relies on
// the same order.
bool MXFIndexCalculator::partitionLess(MXFPartitionIndex::Entry const& a, MXFPartitionIndex::Entry const& b) {
    util::assertion_check(isPartitionPackKey(a.key) && isPartitionPackKey(b.key), "valid partition key");
    if (partitionKind(a.key) == FooterPartitionKind)
        return false;
    if (partitionKind(b.key) == FooterPartitionKind)
        return true;
    if (a.value.bodySID != b.value.bodySID)
        return a.value.bodySID < b.value.bodySID;
    return a.value.bodyOffset < b.value.bodyOffset;
}

// Equal neighbours count as ordered, and so does a table with fewer than two entries.
bool MXFIndexCalculator::inOrder(MXFPartitionIndex const& p) {
    for (std::size_t i = 1; i < p.entries.size(); ++i)
        if (partitionLess(p.entries[i], p.entries[i - 1]))
            return false;
    return true;
}

bool MXFIndexCalculator::inOrder(MXFIndexSegmentList const& s) {
    for (std::size_t i = 1; i < s.size(); ++i) {
        MXFIndexTableSegment const& a = s[i - 1];
        MXFIndexTableSegment const& b = s[i];
        if (b.bodySID < a.bodySID)
            return false;
        if (b.bodySID == a.bodySID) {
            // Compared as the file's signed numbers; wrapped ends compare as they wrap.
            int64_t const aEnd = int64_t(uint64_t(a.indexStartPosition) + uint64_t(a.indexDuration));
            int64_t const bEnd = int64_t(uint64_t(b.indexStartPosition) + uint64_t(b.indexDuration));
            if (b.indexStartPosition < a.indexStartPosition && bEnd < aEnd)
                return false;
        }
    }
    return true;
}

MXFIndexTableSegment const& MXFIndexCalculator::findSegment(uint32_t bodySID, int64_t editUnit) const {
    util::assertion_check(segments != nullptr, "index segments set");
    MXFIndexSegmentList const& list = *segments;
    if (segmentsOrdered) {
        // Finds the first segment beyond the edit unit, so the one before it is the sole
        // candidate: with starts 0, 100 and 200, edit unit 150 stops at 200 and tests 100. That
        // candidate may still belong to another body or end too early, hence the test below.
        auto const greater = std::upper_bound(
            list.begin(), list.end(), std::make_pair(bodySID, editUnit),
            [](std::pair<uint32_t, int64_t> const& q, MXFIndexTableSegment const& s) {
                return q.first != s.bodySID ? q.first < s.bodySID : q.second < s.indexStartPosition;
            });
        if (greater != list.begin()) {
            MXFIndexTableSegment const& s = *(greater - 1);
            if (s.bodySID == bodySID && covers(s, editUnit))
                return s;
        }
    } else {
        // Takes the first covering segment in list order, whereas the search above takes the last
        // of those with equal starts.
        for (MXFIndexTableSegment const& s : list)
            if (s.bodySID == bodySID && covers(s, editUnit))
                return s;
    }
    util::assertion_check(false, "found edit unit in index");
    return list.front(); // not reached
}

uint64_t MXFIndexCalculator::streamOffset(uint32_t bodySID, int64_t editUnit) const {
    util::assertion_check(editUnit >= 0, "valid edit unit");
    MXFIndexTableSegment const& s = findSegment(bodySID, editUnit);
    if (s.editUnitByteCount == 0) {
        // covers has made sure that the start is not after the edit unit, so the difference is a
        // true index: edit unit 130 in a segment starting at 100 is entry 30.
        uint64_t const n =
            uint64_t(editUnit) - uint64_t(s.indexStartPosition); // no signed overflow for any start
        // Segments from a file may promise more entries than they carry.
        util::assertion_check(n < s.indexEntryArray.size(), "valid index entry");
        return s.indexEntryArray[n].streamOffset;
    }
    uint64_t r = 0;
    if (s.indexStartPosition == 0) {
        util::assertion_check(!__builtin_mul_overflow(uint64_t(editUnit), uint64_t(s.editUnitByteCount), &r),
                              "valid stream offset");
        return r;
    }
    // The first edit unit has a segment and size of its own. With 1500 bytes for it and 1000 for
    // the rest, edit unit 3 starts at 2 * 1000 + 1500 = 3500. covers refuses edit unit 0 for a
    // start of 1, so editUnit - 1 is not negative.
    util::assertion_check(s.indexStartPosition == 1, "valid CBE index start position");
    MXFIndexTableSegment const& f = findSegment(bodySID, 0);
    util::assertion_check(f.indexStartPosition == 0 && f.indexDuration == 1, "valid CBE index segment");
    util::assertion_check(
        !__builtin_mul_overflow(uint64_t(editUnit - 1), uint64_t(s.editUnitByteCount), &r) &&
            !__builtin_add_overflow(r, uint64_t(f.editUnitByteCount), &r),
        "valid stream offset");
    return r;
}

// Gives the last partition of the body that starts at or before the offset: with body offsets 0,
// 5000 and 9000, offset 7000 gives the second. The end of the essence is not checked, so an offset
// past it gives the last partition.
MXFPartitionIndex::Entry const& MXFIndexCalculator::partitionForStreamOffset(uint32_t bodySID,
                                                                             uint64_t offset) const {
    util::assertion_check(partitions != nullptr, "partitions set");
    auto const& entries = partitions->entries;
    auto const matches = [&](MXFPartitionIndex::Entry const& e) {
        return e.value.bodySID == bodySID && e.value.bodyOffset <= offset;
    };
    if (partitionsOrdered) {
        auto const greater = std::upper_bound(
            entries.begin(), entries.end(), std::make_pair(bodySID, offset),
            [](std::pair<uint32_t, uint64_t> const& q, MXFPartitionIndex::Entry const& e) {
                // Footers sort last whatever their bodySID, so they must compare as beyond any
                // query.
                if (partitionKind(e.key) == FooterPartitionKind)
                    return true;
                return q.first != e.value.bodySID ? q.first < e.value.bodySID : q.second < e.value.bodyOffset;
            });
        if (greater != entries.begin() && matches(*(greater - 1)))
            return *(greater - 1);
    } else {
        // Backwards, so that of several matches the one latest in the table wins.
        for (auto e = entries.rbegin(); e != entries.rend(); ++e)
            if (matches(*e))
                return *e;
    }
    util::assertion_check(false, "found partition for streamOffset");
    return entries.front(); // not reached
}

// Bisects by file position whatever partitionsOrdered says, so the entries must be in ascending
// offset order. A partition counts when it starts strictly before fileOffset: with starts 0 and
// 4096, offset 4096 gives the first and 4097 the second.
MXFPartitionIndex::Entry const& MXFIndexCalculator::partitionForFileOffset(uint64_t fileOffset) const {
    util::assertion_check(partitions != nullptr, "partitions set");
    auto const& entries = partitions->entries;
    uint64_t const runIn = partitions->runIn < 0 ? 0 : uint64_t(partitions->runIn);
    auto const after =
        std::partition_point(entries.begin(), entries.end(), [&](MXFPartitionIndex::Entry const& e) {
            uint64_t at = 0;
            // A start that overflows counts as lying after fileOffset.
            return !__builtin_add_overflow(runIn, e.offset, &at) && at < fileOffset;
        });
    util::assertion_check(after != entries.begin(), "found partition for fileOffset");
    return *(after - 1);
}

// Partition offsets are counted from the end of the run-in, which is added here; a negative run-in
// counts as 0. With no run-in, offset 10000, a pack of 120 and 880 index bytes, the body starts at
// 11000.
uint64_t MXFIndexCalculator::bodyStart(MXFPartitionIndex::Entry const& p) const {
    util::assertion_check(partitions != nullptr, "partitions set");
    uint64_t const runIn = partitions->runIn < 0 ? 0 : uint64_t(partitions->runIn);
    return fileOffsetSum({runIn, p.offset, p.packLength, p.value.headerByteCount, p.value.indexByteCount});
}

uint64_t MXFIndexCalculator::fileOffsetIn(MXFPartitionIndex::Entry const& p, uint64_t offset) const {
    // Keeps the unsigned subtraction below from wrapping. For a body starting at 11000 with
    // bodyOffset 5000, stream offset 7000 lies at 13000.
    util::assertion_check(offset >= p.value.bodyOffset, "valid stream offset");
    return fileOffsetSum({bodyStart(p), offset - p.value.bodyOffset});
}

uint64_t MXFIndexCalculator::fileOffset(uint32_t bodySID, int64_t editUnit) const {
    uint64_t const s = streamOffset(bodySID, editUnit);
    return fileOffsetIn(partitionForStreamOffset(bodySID, s), s);
}

// ---- initializing handlers ---------------------------------------------------------------------

MXFIndexCalculator::InitializingStructureHandler::InitializingStructureHandler(MXFPartitionIndex& p,
                                                                               MXFIndexCalculator* c)
    : partitions_(p), calculator_(c) {}
MXFIndexCalculator::InitializingStructureHandler::~InitializingStructureHandler() = default;

void MXFIndexCalculator::InitializingStructureHandler::runIn(unsigned long length) {
    // Each event that changes the table raises generation, so whoever noted the number can tell
    // that earlier results may be stale.
    if (calculator_)
        ++calculator_->generation;
    partitions_.runIn = static_cast<int64_t>(length);
    runInSeen_ = true;
}

void MXFIndexCalculator::InitializingStructureHandler::startStream() {
    if (calculator_)
        ++calculator_->generation;
    // runIn comes before startStream, if at all. Without the flag, a table used again would keep
    // the run-in of the stream before.
    if (!runInSeen_)
        partitions_.runIn = 0;
    runInSeen_ = false;
    partitions_.entries.clear();
}

void MXFIndexCalculator::InitializingStructureHandler::endStream(bool) {
    if (calculator_)
        ++calculator_->generation;
    if (!calculator_)
        return;
    calculator_->partitions = &partitions_;
    // Without checkOrder the table counts as unordered and is scanned, which works for any order.
    // An aborted stream's partitions are handed over as well.
    calculator_->partitionsOrdered = calculator_->checkOrder && inOrder(partitions_);
}

void MXFIndexCalculator::InitializingStructureHandler::startPartition(KLVKey const& key,
                                                                      MXFPartitionValue const& value,
                                                                      unsigned long packLength) {
    if (calculator_)
        ++calculator_->generation;
    MXFPartitionIndex::Entry e;
    e.key = key;
    e.offset = value.thisPartition;
    e.value = value;
    e.packLength = packLength;
    partitions_.entries.push_back(e);
}

void MXFIndexCalculator::InitializingStructureHandler::endPartition(KLVKey const&) {}
void MXFIndexCalculator::InitializingStructureHandler::randomIndex(MXFRandomIndex const&) {}

MXFIndexCalculator::InitializingIndexHandler::InitializingIndexHandler(MXFIndexSegmentList& s,
                                                                       MXFIndexCalculator* c)
    : segments_(s), calculator_(c) {}
MXFIndexCalculator::InitializingIndexHandler::~InitializingIndexHandler() = default;

void MXFIndexCalculator::InitializingIndexHandler::startIndex() {
    if (calculator_)
        ++calculator_->generation;
    // A calculator that already uses this list sees it refill with the ordered flag of the pass
    // before, so lookups must wait for endIndex. References from findSegment end here too.
    segments_.clear();
}

void MXFIndexCalculator::InitializingIndexHandler::endIndex() {
    if (calculator_)
        ++calculator_->generation;
    if (!calculator_)
        return;
    calculator_->segments = &segments_;
    calculator_->segmentsOrdered = calculator_->checkOrder && inOrder(segments_);
}

void MXFIndexCalculator::InitializingIndexHandler::handle(MXFIndexTableSegment const& segment) {
    if (calculator_)
        ++calculator_->generation;
    segments_.push_back(segment);
}
