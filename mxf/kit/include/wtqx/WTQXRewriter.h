// Changes an existing MXF file in place without moving a byte: partition packs, the header metadata
// of one partition, the index segments of one partition and the system items of chosen edit units
// are each rewritten into exactly the space the old ones took.
//
// Protocol: first teach it the file's structure (a random reader over the same file, with
// getStructureHandler and getIndexHandler as its handlers, initialised without deep scan); then
// select a partition and send new header metadata to getMetadataHandler, or new index segments to
// getIndexRewriter; new partition packs go to getStructureRewriter; system items after seekEditUnit.
// A refused buffered rewrite leaves the file as it was. The stream's position moves with every
// write.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/MXFStructureHandler.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <iostream>

class MXFIndexHandler;
class MXFGCStructureHandler;
class MXFGCEssenceHandler;
class MXFSDTICPSystemHandler;
class MXFMetadataFactory;
class EssenceKeyClassifier;

class WTQX_API WTQXRewriter {
public:
    virtual ~WTQXRewriter();
    // Replaces the registry new header metadata is coded with, also for a coder already handed out;
    // an empty handle stands for a new default registry.
    virtual void setMetadataFactory(boost::shared_ptr<MXFMetadataFactory> factory) = 0;
    // Consulted whenever an edit unit to be rewritten is read; may be empty.
    virtual void setEssenceKeyClassifier(boost::shared_ptr<EssenceKeyClassifier> classifier) = 0;
    // Learns the partitions (and the stream's fill item key from the header partition pack).
    virtual MXFStructureHandler& getStructureHandler() = 0;
    // Learns the index segments.
    virtual MXFIndexHandler& getIndexHandler() = 0;
    // New partition packs, each written over the stored pack at its own offset.
    virtual MXFStructureHandler& getStructureRewriter() = 0;
    // New header metadata for the selected partition.
    virtual WTQXMetadataHandler& getMetadataHandler() = 0;
    virtual void selectMetadataPartition(unsigned int partitionIndex, bool direct) = 0;
    // New index segments for the selected partition.
    virtual MXFIndexHandler& getIndexRewriter() = 0;
    virtual void selectIndexPartition(unsigned int partitionIndex, bool direct) = 0;
    // Edit units: their structure events, their system items and their essence elements.
    virtual MXFGCStructureHandler& getEssenceRewriter() = 0;
    virtual MXFSDTICPSystemHandler& getSDTICPSystemHandler() = 0;
    virtual MXFGCEssenceHandler& getGCEssenceHandler() = 0;
    virtual void seekEditUnit(int bodySID, std::uint64_t position, bool direct) = 0;
};

// "stream is present".
WTQX_API boost::shared_ptr<WTQXRewriter> createWTQXRewriter(boost::shared_ptr<std::iostream> stream);
