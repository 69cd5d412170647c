// The handler chain through which a whole MXF file is written: structure events, header metadata,
// index table segments and essence all merge into one KLV output. The caller's structure events
// decide the layout; the chain computes offsets, pads to the announced byte counts and writes the
// random index from the partitions it actually wrote.
#pragma once

#include "MXFStructure.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/KLVFiller.h>
#include <wtqx/KLVMonitor.h>

#include <memory>
#include <ostream>

class MXFMuxer {
public:
    MXFMuxer();
    explicit MXFMuxer(KLVHandler* target);
    virtual ~MXFMuxer();
    virtual void setTarget(KLVHandler* target);
    // "handler is present" when none is set.
    virtual KLVHandler* getTarget();
    virtual MXFStructureHandler* getStructureHandler();
    virtual KLVHandler* getMetadataHandler();
    virtual KLVHandler* getIndexHandler();
    virtual KLVHandler* getEssenceHandler();

    // Bytes written since the stream started.
    MonitoredLocator const& getLocator() const { return monitor_->getLocator(); }

private:
    // Declared in the order of building, so that they are destroyed in reverse.
    std::unique_ptr<KLVMonitor> monitor_;
    std::unique_ptr<KLVStreamFilter> essenceFilter_;
    std::unique_ptr<KLVStreamPadder> headerPadder_;
    std::unique_ptr<KLVStreamPadder> indexPadder_;
    std::unique_ptr<MXFStructureCoder> structureCoder_;
};

// One writer writes one file.
class MXFWriter {
public:
    explicit MXFWriter(std::ostream& out);
    virtual ~MXFWriter();
    virtual MXFStructureHandler* getStructureHandler();
    virtual KLVHandler* getMetadataHandler();
    virtual KLVHandler* getIndexHandler();
    virtual KLVHandler* getEssenceHandler();
    virtual void setTarget(KLVHandler* target);
    virtual void resetTarget();
    virtual KLVHandler* getTarget();

    MonitoredLocator const& getLocator() const { return muxer_->getLocator(); }

private:
    std::unique_ptr<MXFMuxer> muxer_;
    std::unique_ptr<GenericKLVWriter> writer_;
};
