/*
 * Changes structures of a finished file where they stand, through a pair of streams: a random
 * reader finds the partitions on one, and a rewriter writes over them on the other. Each of the
 * three rewrite functions builds its own pair with taughtRewriter(), makes its changes and flushes
 * the rewrite stream, so the functions share no state beyond the file. Partition packs are first
 * collected as records, because the footer's position, needed in all of them, is known only from
 * the last.
 */
#include "Finalization.h"

#include <wtqx/MetadataSets.h>

#include <wtqxutil/RepeatableUIDGenerator.h>

#include <wtqx/KitLabels.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/WTQXRandomReader.h>
#include <wtqx/WTQXRewriter.h>

#include <boost/make_shared.hpp>

namespace {

// The structure handler belongs to the rewriter, but the reader takes a shared_ptr. This deleter
// keeps the handler from being deleted a second time when that pointer goes.
struct NoDelete {
    void operator()(void const*) const {}
};

// The rewriter over the rewrite stream, taught the file's partitions by a random reader.
boost::shared_ptr<WTQXRewriter> taughtRewriter(boost::shared_ptr<std::iostream> rewrite,
                                               boost::shared_ptr<WTQXRandomReader> const& reader) {
    boost::shared_ptr<WTQXRewriter> rewriter = createWTQXRewriter(std::move(rewrite));
    // The handler has to be in place before initialize(), or the rewriter would miss the
    // partitions reported there.
    reader->setStructureHandler(
        boost::shared_ptr<MXFStructureHandler>(&rewriter->getStructureHandler(), NoDelete()));
    reader->initialize(false);
    return rewriter;
}

} // namespace

void MXFPartitionGrabber::runIn(unsigned long) {}
void MXFPartitionGrabber::startStream() {}
void MXFPartitionGrabber::endStream(bool) {}
void MXFPartitionGrabber::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                         unsigned long offset) {
    records_.push_back(PartitionRecord{key, value, offset});
}
void MXFPartitionGrabber::endPartition(KLVKey const&) {}
void MXFPartitionGrabber::randomIndex(MXFRandomIndex const&) {}

bool isPartitionPackKey(KLVKey const& key) {
    // Bytes 7, 13 and 14 hold version, kind and status and are tested by range below; the other
    // thirteen must equal the label. A random index pack, with 0x11 in byte 13, is therefore
    // refused.
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 7 || i == 13 || i == 14)
            continue;
        if (key[i] != CLOSED_COMPLETE_HEADER_PARTITION[i])
            return false;
    }
    return key[7] != 0x00 && key[13] >= 0x02 && key[13] <= 0x04 && key[14] >= 0x01 && key[14] <= 0x04;
}

void rewriteHeaderMetadata(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read,
                           boost::shared_ptr<WTQXMasterMetadata> metadata) {
    boost::shared_ptr<WTQXRandomReader> reader = createWTQXRandomReader(read);
    boost::shared_ptr<WTQXRewriter> rewriter = taughtRewriter(rewrite, reader);
    // Partition 0 is the header partition, the one whose metadata is replaced.
    rewriter->selectMetadataPartition(0, false);
    WTQXMetadataHandler& handler = rewriter->getMetadataHandler();
    handler.startMetadata();
    // Instance UIDs that repeat for the material: finishing the same file again gives the same bytes.
    handler.model(MXFModelObjects{createWTQXMetadataModel(
        metadata, createRepeatableInstanceUIDGenerator(metadata->getMaterialPackageUID()))});
    handler.endMetadata();
    rewrite->flush();
}

void rewritePartitionPacks(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read) {
    // Earlier reading may have left the stream in a failed state, in which seekg() would do
    // nothing.
    read->clear();
    read->seekg(0);
    boost::shared_ptr<WTQXRandomReader> reader = createWTQXRandomReader(read);
    boost::shared_ptr<WTQXRewriter> rewriter = taughtRewriter(rewrite, reader);
    std::vector<PartitionRecord> records;
    // Takes the place of the rewriter's handler, which has already learned the partitions, so that
    // readStructure() fills records instead.
    reader->setStructureHandler(boost::make_shared<MXFPartitionGrabber>(records));
    reader->readStructure();

    util::assertion_check(!records.empty(), "has partitions");
    util::assertion_check(isPartitionPackKey(records.back().key), "valid partition key");
    util::assertion_check(records.back().key[13] == 0x04, "has footer partition");
    // The last pack has just been checked to be the footer, so its own position is the value for
    // every pack, itself included.
    std::uint64_t const footer = records.back().value.thisPartition;
    for (PartitionRecord const& record : records) {
        KLVKey key = record.key;
        MXFPartitionValue value = record.value;
        bool changed = false;
        if (value.footerPartition != footer) {
            value.footerPartition = footer;
            changed = true;
        }
        util::assertion_check(isPartitionPackKey(key), "valid partition key");
        // Status 04 is closed and complete. A header pack with status 01 and footer position 0
        // gets both values changed and is written once; a pack that already has both right is not
        // written at all.
        if (key[14] != 0x04) {
            key[14] = 0x04;
            changed = true;
        }
        if (changed)
            rewriter->getStructureRewriter().startPartition(key, value, record.offset);
    }
    rewrite->flush();
}

void rewriteIndexSegments(boost::shared_ptr<std::iostream> rewrite, boost::shared_ptr<std::istream> read,
                          std::vector<std::vector<MXFIndexTableSegment>> const& segments,
                          std::vector<PartitionRecord> const& partitions) {
    boost::shared_ptr<WTQXRandomReader> reader = createWTQXRandomReader(read);
    boost::shared_ptr<WTQXRewriter> rewriter = taughtRewriter(rewrite, reader);
    // Entry i of both lists belongs to partition i, so a partition without segments needs an empty
    // entry to keep the later ones in step. The shorter list ends the loop.
    for (std::size_t i = 0; i < segments.size() && i < partitions.size(); ++i) {
        if (segments[i].empty() || partitions[i].value.indexByteCount == 0)
            continue;
        rewriter->selectIndexPartition(static_cast<unsigned int>(i), false);
        MXFIndexHandler& index = rewriter->getIndexRewriter();
        index.startIndex();
        for (MXFIndexTableSegment const& segment : segments[i])
            index.handle(segment);
        index.endIndex();
    }
    rewrite->flush();
}
