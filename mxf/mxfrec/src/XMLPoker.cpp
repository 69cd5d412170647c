/*
 * Adds the data source's XML document to the header metadata and adjusts the partition values to
 * the space it takes. The sizes go out in startPartition, before the document itself is written in
 * endMetadata, so both calls must get a document of the same size from the source. Other events
 * pass to the delegate unchanged.
 */
#include "DataSource.h"

#include <mxfrec/XMLPoker.h>
#include <wtqx/KitLabels.h>
#include <wtqx/util/assertion.h>

XMLPoker::XMLPoker(boost::shared_ptr<DataSource> source, boost::shared_ptr<WTQXWriter> delegate)
    : WTQXDefaultWriterFilter(std::move(delegate)), source_(std::move(source)) {}

XMLPoker::~XMLPoker() = default;

// With a KAG of 512, 492 bytes fill 512 exactly and need no fill. 1000 bytes give 1020; the 4
// bytes left up to 1024 cannot hold a fill item's own 20, so 1040 is rounded up to 1536.
std::uint64_t XMLPoker::documentSpace(std::uint64_t n, std::uint32_t kag) {
    std::uint64_t g = n + 20; // key and four-byte BER length in front of the document
    if (kag != 0 && g % kag != 0) {
        g = n + 40; // room for a fill item after it
        if (g % kag != 0)
            g = (g / kag + 1) * kag;
    }
    return g;
}

void XMLPoker::runIn(unsigned long length) {
    getWriterDelegate()->getStructureHandler().runIn(length);
}

void XMLPoker::startStream() {
    added_ = 0;
    getWriterDelegate()->getStructureHandler().startStream();
}

void XMLPoker::endStream(bool aborted) {
    getWriterDelegate()->getStructureHandler().endStream(aborted);
}

// A footer offset of 0 means not known and stays 0. With one document space of 1536 in the header,
// a footer at 100000 is announced at 101536 by both the header and the footer partition.
void XMLPoker::startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) {
    MXFPartitionValue copy = value;
    if (copy.footerPartition != 0)
        copy.footerPartition += added_; // every document so far lies before the footer
    // Only a partition with header metadata gets a document. If something throws in here, its byte
    // count stays as it came and the partition is still forwarded.
    if (copy.headerByteCount != 0) {
        try {
            util::assertion_check(isValidPartitionKey(key), "valid partition key");
            util::assertion_check(key[13] != 3, "expected no header metadata in body partition");
            std::vector<unsigned char> const document = source_->getXMLMetadata();
            if (!document.empty()) {
                std::uint64_t const g = documentSpace(document.size(), copy.kagSize);
                // A footer partition's own document comes after the footer's start and so does not
                // move it.
                if (key[13] != 4 && copy.footerPartition != 0)
                    copy.footerPartition += g;
                copy.headerByteCount += g;
                added_ += g;
            }
        } catch (...) {
        }
    }
    getWriterDelegate()->getStructureHandler().startPartition(key, copy, packLength);
}

void XMLPoker::endPartition(KLVKey const& key) {
    getWriterDelegate()->getStructureHandler().endPartition(key);
}

void XMLPoker::randomIndex(MXFRandomIndex const& index) {
    getWriterDelegate()->getStructureHandler().randomIndex(index);
}

void XMLPoker::startMetadata() {
    getWriterDelegate()->getMetadataHandler().startMetadata();
}

void XMLPoker::model(MXFModelObjects const& objects) {
    getWriterDelegate()->getMetadataHandler().model(objects);
}

// A document from upstream is dropped: only the data source's is written.
void XMLPoker::xmlMetadata(unsigned char const*, unsigned long) {}

void XMLPoker::endMetadata() {
    std::vector<unsigned char> const document = source_->getXMLMetadata();
    WTQXMetadataHandler& handler = getWriterDelegate()->getMetadataHandler();
    // The document has to reach the handler before endMetadata closes the metadata; an empty one
    // is left out, as in startPartition.
    if (!document.empty())
        handler.xmlMetadata(document.data(), document.size());
    handler.endMetadata();
}
