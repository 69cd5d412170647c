// Writer filters: kit writers that stand between the driver and another writer (their delegate) and
// change or watch what passes.
#pragma once

#include <mxfrec/Export.h>
#include <wtqx/MXFStructureHandler.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <ostream>
#include <vector>

class MXFREC_API WTQXWriterFilter : public WTQXWriter {
public:
    virtual void setWriterDelegate(boost::shared_ptr<WTQXWriter> delegate) = 0;
    virtual boost::shared_ptr<WTQXWriter> getWriterDelegate() = 0;
};

// Passes every operation on to the delegate.
class MXFREC_API WTQXDefaultWriterFilter : public WTQXWriterFilter {
public:
    explicit WTQXDefaultWriterFilter(boost::shared_ptr<WTQXWriter> delegate);
    ~WTQXDefaultWriterFilter() override;

    void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) override;
    void setIndexSegmentAlignment(unsigned int alignment) override;
    MXFStructureHandler& getStructureHandler() override;
    WTQXMetadataHandler& getMetadataHandler() override;
    MXFIndexHandler& getIndexHandler() override;
    Locator const& getEssenceLocator(unsigned int bodySID) override;
    MXFGCStructureHandler& getGCStructureHandler() override;
    MXFSDTICPSystemHandler& getSDTICPSystemHandler() override;
    MXFZKProxySystemHandler& getZKProxySystemHandler() override;
    MXFGCEssenceHandler& getGCEssenceHandler() override;
    void setWriterDelegate(boost::shared_ptr<WTQXWriter> delegate) override;
    boost::shared_ptr<WTQXWriter> getWriterDelegate() override;

private:
    boost::shared_ptr<WTQXWriter> delegate_;
};

// Notes where every partition pack starts and, once the stream has ended, writes the footer
// partition's offset into the FooterPartition field (bytes 44 to 51) of every pack, the footer's own
// included. The output stream is the one the delegate writes to.
class MXFREC_API WTQXFooterPartitionOffsetRewriter : public WTQXDefaultWriterFilter,
                                                     public MXFStructureHandler {
public:
    WTQXFooterPartitionOffsetRewriter(boost::shared_ptr<WTQXWriter> delegate,
                                      boost::shared_ptr<std::ostream> stream);
    ~WTQXFooterPartitionOffsetRewriter() override;

    MXFStructureHandler& getStructureHandler() override;

    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;

    std::vector<MXFRandomIndex::Entry> const& partitions() const { return partitions_; }

private:
    std::uint64_t position();

    boost::shared_ptr<std::ostream> stream_;
    std::uint64_t streamStart_ = 0;
    std::vector<MXFRandomIndex::Entry> partitions_;
};
