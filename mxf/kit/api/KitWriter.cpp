// The kit's writer and its factory.
#include "KitWriter.h"

#include "MXFStructure.h"

#include <wtqx/util/assertion.h>

WTQXWriter::~WTQXWriter() = default;
WTQXPartitionPackRewriter::~WTQXPartitionPackRewriter() = default;

namespace {

// Runs inside the initialiser list, so the stream is checked before the later initialisers
// dereference it.
boost::shared_ptr<std::ostream> const& present(boost::shared_ptr<std::ostream> const& stream) {
    util::assertion_check(static_cast<bool>(stream), "stream is present");
    return stream;
}

} // namespace

// origin_ is taken before the coders are built: it marks where the file starts in the stream,
// which need not be 0, and is -1 for a stream that can't tell its position. The initialisers
// follow the order of the members, since each coder is built on a handler of writer_ or muxer_.
WTQXWriterImpl::WTQXWriterImpl(boost::shared_ptr<std::ostream> stream)
    : stream_(present(stream)), origin_(stream ? stream->tellp() : std::streampos(-1)),
      writer_(new MXFWriter(*stream_)),
      structureFilter_(new FillItemKeyModeStructureFilter(*writer_->getStructureHandler(), *stream_)),
      factory_(new WTQXMetadataFactory()),
      metadataCoder_(new WTQXMetadataCoder(*writer_->getMetadataHandler(), factory_.get())),
      indexCoder_(new MXFIndexCoder(*writer_->getIndexHandler())),
      muxer_(new MXFGCMuxer(writer_->getEssenceHandler())),
      systemCoder_(new WTQXSystemCoder(*muxer_->getSystemHandler())) {}

// Users go before what they use: the system coder before the muxer, the coders and the filter
// before the writer, and the factory after the metadata coder, which holds it by plain pointer.
WTQXWriterImpl::~WTQXWriterImpl() {
    systemCoder_.reset();
    muxer_.reset();
    indexCoder_.reset();
    metadataCoder_.reset();
    structureFilter_.reset();
    writer_.reset();
    factory_.reset();
    stream_.reset();
}

void WTQXWriterImpl::setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) {
    if (!factory)
        factory.reset(new WTQXMetadataFactory());
    // The coder gets the new pointer before factory_ lets go of the old factory, so it never
    // points to a deleted one. factory_ then keeps the new one alive.
    metadataCoder_->setMetadataFactory(factory.get());
    factory_ = factory;
}

void WTQXWriterImpl::setIndexSegmentAlignment(unsigned int alignment) {
    indexCoder_->setAlignment(alignment);
}

MXFStructureHandler& WTQXWriterImpl::getStructureHandler() {
    return *structureFilter_;
}
WTQXMetadataHandler& WTQXWriterImpl::getMetadataHandler() {
    return *metadataCoder_;
}
MXFIndexHandler& WTQXWriterImpl::getIndexHandler() {
    return *indexCoder_;
}
// The id is ignored: there is one muxer, so each body stream gets the same locator.
Locator const& WTQXWriterImpl::getEssenceLocator(unsigned int) {
    return muxer_->getLocator();
}
MXFGCStructureHandler& WTQXWriterImpl::getGCStructureHandler() {
    return *muxer_->getStructureHandler();
}
MXFSDTICPSystemHandler& WTQXWriterImpl::getSDTICPSystemHandler() {
    return systemCoder_->getSDTICPSystemCoder();
}
MXFZKProxySystemHandler& WTQXWriterImpl::getZKProxySystemHandler() {
    return systemCoder_->getZKProxySystemCoder();
}
MXFGCEssenceHandler& WTQXWriterImpl::getGCEssenceHandler() {
    return *muxer_->getEssenceHandler();
}

bool WTQXWriterImpl::rewritePartitionPack(unsigned int partitionIndex, KLVKey const& key,
                                          MXFPartitionValue const& value) {
    auto* coder = dynamic_cast<MXFStructureCoder*>(writer_->getStructureHandler());
    util::assertion_check(coder != nullptr && partitionIndex < coder->getEntries().size(),
                          "valid partition index");
    util::assertion_check(isPartitionPackKey(key), "valid partition key");
    // Without a known start no offset can be turned into a stream position, so nothing is written.
    if (origin_ == std::streampos(-1))
        return false;
    auto const& entries = coder->getEntries();
    MXFPartitionValue v = value;
    // Both offsets come from the recorded entries, whatever the caller put there. With partitions
    // at 0, 65536 and 131072, index 2 gets 131072 and 65536, and index 0 gets 0 for both.
    v.thisPartition = entries[partitionIndex].byteOffset;
    v.previousPartition = partitionIndex == 0 ? 0 : entries[partitionIndex - 1].byteOffset;
    std::vector<unsigned char> bytes;
    codePartitionValue(v, bytes, true);

    std::ostream& out = *stream_;
    out.flush();
    std::streampos const end = out.tellp();
    if (!out || end == std::streampos(-1))
        return false;
    out.seekp(origin_ + std::streamoff(v.thisPartition));
    if (!out) {
        // A failed seek leaves failbit set, which would block the seek back and all later writing.
        out.clear();
        out.seekp(end);
        return false;
    }
    // The old pack's key and length tell its size: the new one must be the same.
    unsigned char head[20];
    for (std::size_t i = 0; i < 16; ++i)
        head[i] = key[i];
    // BER long form: 0x83 announces three length bytes, so the head is 16 + 4 = 20 bytes. A value
    // of 300 bytes gives 83 00 01 2C.
    head[16] = 0x83;
    head[17] = static_cast<unsigned char>(bytes.size() >> 16);
    head[18] = static_cast<unsigned char>(bytes.size() >> 8);
    head[19] = static_cast<unsigned char>(bytes.size());
    out.write(reinterpret_cast<char const*>(head), sizeof head);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Back to the end, so that the next element is appended and doesn't overwrite what follows the
    // pack. The check after it also covers the writes and the flush, as a stream keeps its error
    // state.
    out.seekp(end);
    util::assertion_check(static_cast<bool>(out), "successful write()");
    return true;
}

// An offset's place in the list is the partitionIndex that rewritePartitionPack takes. Offsets
// count from origin_, not from the start of the stream.
std::vector<std::uint64_t> WTQXWriterImpl::partitionOffsets() const {
    std::vector<std::uint64_t> offsets;
    if (auto* coder = dynamic_cast<MXFStructureCoder*>(writer_->getStructureHandler()))
        for (auto const& e : coder->getEntries())
            offsets.push_back(e.byteOffset);
    return offsets;
}

boost::shared_ptr<WTQXWriter> createWTQXWriter(boost::shared_ptr<std::ostream> stream) {
    return boost::shared_ptr<WTQXWriter>(new WTQXWriterImpl(stream));
}
