// The kit's writer: the generic MXF writer with the kit's structure filter, metadata coder, index
// coder, generic-container muxer and system item coders around it.
#pragma once

#include "KitMetadataCoding.h"
#include "KitStreamFilters.h"
#include "KitSystemItems.h"
#include "MXFGCMuxer.h"
#include "MXFWriter.h"
#include <wtqx/MXFIndex.h>

#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <ostream>

class WTQXWriterImpl : public WTQXWriter, public WTQXPartitionPackRewriter {
public:
    explicit WTQXWriterImpl(boost::shared_ptr<std::ostream> stream);
    ~WTQXWriterImpl() override;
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
    virtual MXFWriter& getMXFWriter() { return *writer_; }

    // The pack's key and value are written over the old ones; its fill stays, so the new value must
    // hold as many essence container labels as the old one.
    bool rewritePartitionPack(unsigned int partitionIndex, KLVKey const& key,
                              MXFPartitionValue const& value) override;
    std::vector<std::uint64_t> partitionOffsets() const override;

private:
    boost::shared_ptr<std::ostream> stream_;
    std::streampos origin_;
    boost::shared_ptr<MXFWriter> writer_;
    boost::shared_ptr<FillItemKeyModeStructureFilter> structureFilter_;
    boost::shared_ptr<MXFMetadataFactory> factory_;
    boost::shared_ptr<WTQXMetadataCoder> metadataCoder_;
    boost::shared_ptr<MXFIndexCoder> indexCoder_;
    boost::shared_ptr<MXFGCMuxer> muxer_;
    boost::shared_ptr<WTQXSystemCoder> systemCoder_;
};
