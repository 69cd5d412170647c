// The kit's MXF writer: the bundle of handlers through which a whole file is written to one output
// stream, and the set-factory registry it codes header metadata with.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFMetadataModelHandler.h>
#include <wtqx/MXFStructureHandler.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <ostream>
#include <vector>

class Locator;
class MXFIndexHandler;
class MXFGCStructureHandler;
class MXFGCEssenceHandler;
class MXFSDTICPSystemHandler;
class MXFZKProxySystemHandler;
class MXFMetadataFactory;

// Header metadata as a model, plus the non-real-time XML document as its own item: a caller that
// wants it in the file calls xmlMetadata after model and before endMetadata.
class WTQX_API WTQXMetadataHandler : public MXFMetadataModelHandler {
public:
    ~WTQXMetadataHandler() override;
    virtual void xmlMetadata(unsigned char const* bytes, unsigned long length) = 0;
};

// The getters hand out handlers the writer owns: the same object on every call, valid while the
// writer lives.
class WTQX_API WTQXWriter {
public:
    virtual ~WTQXWriter();
    // An empty handle stands for a new default registry.
    virtual void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) = 0;
    // Every index table segment is padded to a multiple of this; 512 until set.
    virtual void setIndexSegmentAlignment(unsigned int alignment) = 0;
    virtual MXFStructureHandler& getStructureHandler() = 0;
    virtual WTQXMetadataHandler& getMetadataHandler() = 0;
    virtual MXFIndexHandler& getIndexHandler() = 0;
    // The bytes of essence written so far; the body SID selects nothing.
    virtual Locator const& getEssenceLocator(unsigned int bodySID) = 0;
    virtual MXFGCStructureHandler& getGCStructureHandler() = 0;
    virtual MXFSDTICPSystemHandler& getSDTICPSystemHandler() = 0;
    virtual MXFZKProxySystemHandler& getZKProxySystemHandler() = 0;
    virtual MXFGCEssenceHandler& getGCEssenceHandler() = 0;
};

// A writer's second face, offered by the kit's own writer: rewrites a partition pack it wrote, in
// place, keeping the pack's size. Returns false when the stream cannot be repositioned. Writers
// that decorate the kit's writer need not offer it.
class WTQX_API WTQXPartitionPackRewriter {
public:
    virtual ~WTQXPartitionPackRewriter();
    virtual bool rewritePartitionPack(unsigned int partitionIndex, KLVKey const& key,
                                      MXFPartitionValue const& value) = 0;
    // Offsets of the partition packs written so far, in file order.
    virtual std::vector<std::uint64_t> partitionOffsets() const = 0;
};

WTQX_API boost::shared_ptr<WTQXWriter> createWTQXWriter(boost::shared_ptr<std::ostream> stream);
// The registry of every set the kit reads and writes (the acquisition sets have their own).
WTQX_API boost::shared_ptr<MXFMetadataFactory> createWTQXDefaultMetadataFactory();
