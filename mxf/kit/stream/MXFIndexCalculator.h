// Where an edit unit lies: the segment that describes it, its offset in the essence container stream
// and the partition that holds a stream or file offset, computed from the partition list and the
// index table segments that the calculator's owner keeps. The two initializing handlers fill those
// lists from replayed structure and index events.
#pragma once

#include "MXFStructure.h"
#include <wtqx/MXFIndex.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

// The sum of offsets and counts taken from a file; "valid file offset" when it does not fit 64 bits.
uint64_t fileOffsetSum(std::initializer_list<uint64_t> values);

typedef std::vector<MXFIndexTableSegment> MXFIndexSegmentList;

class MXFIndexCalculator {
public:
    MXFIndexCalculator() = default;
    // Lists held from the start: empty lists are in order.
    MXFIndexCalculator(MXFPartitionIndex* partitions, MXFIndexSegmentList* segments);
    virtual ~MXFIndexCalculator();

    MXFIndexTableSegment const& findSegment(uint32_t bodySID, int64_t editUnit) const;
    uint64_t streamOffset(uint32_t bodySID, int64_t editUnit) const;
    MXFPartitionIndex::Entry const& partitionForStreamOffset(uint32_t bodySID, uint64_t streamOffset) const;
    MXFPartitionIndex::Entry const& partitionForFileOffset(uint64_t fileOffset) const;
    // The file position of a stream offset inside partition p's body; "valid file offset" when the
    // sum of the file's counts does not fit.
    uint64_t fileOffsetIn(MXFPartitionIndex::Entry const& p, uint64_t streamOffset) const;
    // The file position of the first byte of p's body.
    uint64_t bodyStart(MXFPartitionIndex::Entry const& p) const;
    uint64_t fileOffset(uint32_t bodySID, int64_t editUnit) const;

    // Footers last; otherwise by bodySID, then bodyOffset. "valid partition key" for other keys.
    static bool partitionLess(MXFPartitionIndex::Entry const& a, MXFPartitionIndex::Entry const& b);
    static bool inOrder(MXFPartitionIndex const& partitions);
    static bool inOrder(MXFIndexSegmentList const& segments);

    bool checkOrder = true;
    MXFPartitionIndex* partitions = nullptr;
    bool partitionsOrdered = false;
    MXFIndexSegmentList* segments = nullptr;
    bool segmentsOrdered = false;
    // Counts the changes the initializing handlers and the lists' owner make to the lists, so that
    // what was computed from them can tell it still holds.
    uint64_t generation = 0;

    // Fills a partition list from structure events; with a calculator, points it at the list.
    class InitializingStructureHandler : public MXFStructureHandler {
    public:
        explicit InitializingStructureHandler(MXFPartitionIndex& partitions,
                                              MXFIndexCalculator* calculator = nullptr);
        ~InitializingStructureHandler() override;
        void runIn(unsigned long length) override;
        void startStream() override;
        void endStream(bool aborted) override;
        void startPartition(KLVKey const& key, MXFPartitionValue const& value,
                            unsigned long packLength) override;
        void endPartition(KLVKey const& key) override;
        void randomIndex(MXFRandomIndex const& index) override;

    private:
        MXFPartitionIndex& partitions_;
        MXFIndexCalculator* calculator_;
        bool runInSeen_ = false;
    };

    // Fills a segment list from index events; with a calculator, points it at the list.
    class InitializingIndexHandler : public MXFIndexHandler {
    public:
        explicit InitializingIndexHandler(MXFIndexSegmentList& segments,
                                          MXFIndexCalculator* calculator = nullptr);
        ~InitializingIndexHandler() override;
        void startIndex() override;
        void endIndex() override;
        void handle(MXFIndexTableSegment const& segment) override;

    private:
        MXFIndexSegmentList& segments_;
        MXFIndexCalculator* calculator_;
    };
};
