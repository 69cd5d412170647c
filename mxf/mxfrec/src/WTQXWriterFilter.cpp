/*
 * Passes writer calls on to a delegate and, in the second class, puts the footer's offset into the
 * partition packs once the stream is complete. The default filter forwards settings and handler
 * requests unchanged, so a subclass overrides just what it wants to intercept. The rewriter hands
 * itself out as the structure handler, notes where each partition starts, and forwards each event.
 * At the end of the stream it seeks back over those notes, so its output stream must be seekable
 * and be the one the delegate writes to.
 */
#include <mxfrec/WTQXWriterFilter.h>

#include <wtqx/util/assertion.h>

WTQXDefaultWriterFilter::WTQXDefaultWriterFilter(boost::shared_ptr<WTQXWriter> delegate)
    : delegate_(std::move(delegate)) {}

WTQXDefaultWriterFilter::~WTQXDefaultWriterFilter() = default;

// The delegate is fetched anew on each call, here and in the getters below, so one must be set
// before the first call.
void WTQXDefaultWriterFilter::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) {
    getWriterDelegate()->setMetadataFactory(std::move(factory));
}
void WTQXDefaultWriterFilter::setIndexSegmentAlignment(unsigned int alignment) {
    getWriterDelegate()->setIndexSegmentAlignment(alignment);
}
MXFStructureHandler& WTQXDefaultWriterFilter::getStructureHandler() {
    return getWriterDelegate()->getStructureHandler();
}
WTQXMetadataHandler& WTQXDefaultWriterFilter::getMetadataHandler() {
    return getWriterDelegate()->getMetadataHandler();
}
MXFIndexHandler& WTQXDefaultWriterFilter::getIndexHandler() {
    return getWriterDelegate()->getIndexHandler();
}
Locator const& WTQXDefaultWriterFilter::getEssenceLocator(unsigned int bodySID) {
    return getWriterDelegate()->getEssenceLocator(bodySID);
}
MXFGCStructureHandler& WTQXDefaultWriterFilter::getGCStructureHandler() {
    return getWriterDelegate()->getGCStructureHandler();
}
MXFSDTICPSystemHandler& WTQXDefaultWriterFilter::getSDTICPSystemHandler() {
    return getWriterDelegate()->getSDTICPSystemHandler();
}
MXFZKProxySystemHandler& WTQXDefaultWriterFilter::getZKProxySystemHandler() {
    return getWriterDelegate()->getZKProxySystemHandler();
}
MXFGCEssenceHandler& WTQXDefaultWriterFilter::getGCEssenceHandler() {
    return getWriterDelegate()->getGCEssenceHandler();
}
// Handler references obtained before a swap still belong to the old delegate and dangle if this
// releases its last owner; callers must fetch them again.
void WTQXDefaultWriterFilter::setWriterDelegate(boost::shared_ptr<WTQXWriter> delegate) {
    delegate_ = std::move(delegate);
}
boost::shared_ptr<WTQXWriter> WTQXDefaultWriterFilter::getWriterDelegate() {
    return delegate_;
}

// ---------------------------------------------------------------------------------------------------

WTQXFooterPartitionOffsetRewriter::WTQXFooterPartitionOffsetRewriter(boost::shared_ptr<WTQXWriter> delegate,
                                                                     boost::shared_ptr<std::ostream> stream)
    : WTQXDefaultWriterFilter(std::move(delegate)), stream_(std::move(stream)) {}

WTQXFooterPartitionOffsetRewriter::~WTQXFooterPartitionOffsetRewriter() = default;

// Structure events have to enter here: taken straight from the delegate, they would leave
// partitions_ empty and nothing would be patched.
MXFStructureHandler& WTQXFooterPartitionOffsetRewriter::getStructureHandler() {
    return *this;
}

std::uint64_t WTQXFooterPartitionOffsetRewriter::position() {
    // A missing or failed stream gives -1, which is checked before the cast turns it into a huge
    // offset.
    std::streamoff const p = stream_ && stream_->good() ? static_cast<std::streamoff>(stream_->tellp()) : -1;
    util::assertion_check(p != -1, "successful tellp()");
    return static_cast<std::uint64_t>(p);
}

void WTQXFooterPartitionOffsetRewriter::runIn(unsigned long length) {
    getWriterDelegate()->getStructureHandler().runIn(length);
}

void WTQXFooterPartitionOffsetRewriter::startStream() {
    // Offsets are kept relative to this point, as the stream need not begin at position 0.
    streamStart_ = position();
    partitions_.clear();
    getWriterDelegate()->getStructureHandler().startStream();
}

void WTQXFooterPartitionOffsetRewriter::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                                       unsigned long packLength) {
    // Read before the delegate is called, while the position is still the first byte of the pack.
    std::uint64_t const here = position();
    partitions_.push_back(MXFRandomIndex::Entry{value.bodySID, here - streamStart_});
    getWriterDelegate()->getStructureHandler().startPartition(key, value, packLength);
}

void WTQXFooterPartitionOffsetRewriter::endPartition(KLVKey const& key) {
    getWriterDelegate()->getStructureHandler().endPartition(key);
}

void WTQXFooterPartitionOffsetRewriter::randomIndex(MXFRandomIndex const& index) {
    getWriterDelegate()->getStructureHandler().randomIndex(index);
}

void WTQXFooterPartitionOffsetRewriter::endStream(bool aborted) {
    // The delegate finishes first: a seek before its last output would make that output land on
    // top of an earlier partition.
    getWriterDelegate()->getStructureHandler().endStream(aborted);
    if (partitions_.empty())
        return;
    // The partition started last supplies the footer offset, whatever its key.
    std::uint64_t const footer = partitions_.back().byteOffset;
    char bytes[8];
    // Most significant byte first, as MXF stores integers: 123456 becomes 00 00 00 00 00 01 E2 40.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(footer >> (56 - 8 * i));
    for (MXFRandomIndex::Entry const& e : partitions_) {
        // The footer offset field lies 44 bytes into the pack: key 16, BER length 4, versions 2 +
        // 2, KAG size 4, this and previous partition 8 + 8. This holds only for a four-byte
        // length.
        stream_->seekp(static_cast<std::streamoff>(streamStart_ + e.byteOffset + 44));
        util::assertion_check(stream_->good(), "successful seekp()");
        stream_->write(bytes, 8);
        util::assertion_check(stream_->good(), "successful write()");
    }
}
