// Finishing an appended file in place: the header partition's metadata is rewritten from the result's
// master metadata, and every partition pack is closed, made complete and pointed at the footer. No
// byte of the essence moves.
#pragma once

#include <wtqx/MXFIndex.h>

#include <wtqx/MXFStructureHandler.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <iostream>
#include <vector>

struct PartitionRecord {
    KLVKey key;
    MXFPartitionValue value;
    std::uint64_t offset;
};

// Collects the partitions a random reader reports, in file order.
class MXFPartitionGrabber : public MXFStructureHandler {
public:
    explicit MXFPartitionGrabber(std::vector<PartitionRecord>& records) : records_(records) {}
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long offset) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;

private:
    std::vector<PartitionRecord>& records_;
};

// An SMPTE 377 partition pack key of kind 02 to 04 and status 01 to 04.
bool isPartitionPackKey(KLVKey const& key);

// Both streams over the same file, each positioned at 0.
void rewriteHeaderMetadata(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read,
                           boost::shared_ptr<WTQXMasterMetadata> metadata);
// "has partitions", "valid partition key", "has footer partition".
void rewritePartitionPacks(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read);

// Writes each partition's index table segments over the stored ones (same space), for every partition
// whose pack announces index bytes and for which segments are given.
void rewriteIndexSegments(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read,
                          std::vector<std::vector<MXFIndexTableSegment>> const& segments,
                          std::vector<PartitionRecord> const& partitions);
