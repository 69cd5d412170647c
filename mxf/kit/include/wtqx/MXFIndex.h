// Index table segments: the value the kit passes around, the events that carry it, the coder that
// writes segments as local sets and the parser that reads them back.
#pragma once

#include "MXFValueTypes.h"
#include <wtqx/GenericKLVWriter.h>
#include <wtqx/MXFMetadataCoder.h>

#include <wtqx/Export.h>
#include <wtqx/MXFUID.h>

#include <cstdint>
#include <vector>

struct WTQX_API MXFDeltaEntry {
    int8_t posTableIndex = 0;
    uint8_t slice = 0;
    uint32_t elementDelta = 0;
};

struct WTQX_API MXFIndexEntry {
    int8_t temporalOffset = 0;
    int8_t keyFrameOffset = 0;
    uint8_t flags = 0;
    uint64_t streamOffset = 0;
    std::vector<uint32_t> sliceOffsets;
    std::vector<MXFRational> posTable;
};

struct WTQX_API MXFIndexTableSegment {
    // All zero: none assigned yet; the coder then writes a fresh one.
    MXFUID instanceUID{std::array<unsigned char, 16>{}};
    MXFRational indexEditRate;
    int64_t indexStartPosition = 0;
    int64_t indexDuration = 0;
    uint32_t editUnitByteCount = 0;
    uint32_t indexSID = 0;
    uint32_t bodySID = 0;
    uint8_t sliceCount = 0;
    uint8_t posTableCount = 0;
    std::vector<MXFDeltaEntry> deltaEntryArray;
    std::vector<MXFIndexEntry> indexEntryArray;
};

// A run of segments: startIndex, any number of handle, endIndex. A segment lives only for the call.
class WTQX_API MXFIndexHandler {
public:
    virtual ~MXFIndexHandler();
    virtual void startIndex() = 0;
    virtual void endIndex() = 0;
    virtual void handle(MXFIndexTableSegment const& segment) = 0;
};

// The segment as (local tag, value) items in the order they are written; a zero instance UID gets
// a fresh one. Every value must fit a 2-byte item length: a larger segment is refused here, before
// anything of it is written.
KLVLocalItems codeIndexTableSegment(MXFIndexTableSegment const& segment);

// Writes segments as local sets; every segment but the last of a run is padded to the alignment.
class MXFIndexCoder : public MXFIndexHandler {
public:
    explicit MXFIndexCoder(KLVHandler& target);
    ~MXFIndexCoder() override;
    void startIndex() override;
    void endIndex() override;
    void handle(MXFIndexTableSegment const& segment) override;
    virtual void setAlignment(unsigned alignment);
    virtual bool codesRequiredProperties() const { return true; }

private:
    unsigned alignment_;
    KLVMonitor monitor_;
    KLVFiller filler_;
    int state_;
};

// Reads index table segment sets with the built-in primer of their static tags; every other set is
// skipped. Missing or undecodable properties are reported and the segment is still handed on.
class MXFIndexParser : public MXFPrimedSetParser {
public:
    explicit MXFIndexParser(MXFIndexHandler& handler);
    ~MXFIndexParser() override;
    void startStream(bool accurate) override;
    void endStream(bool aborted) override;
    MXFTagToKey const& getPrimer() const override;
    bool acceptsSet(KLVKey const& setKey, unsigned long length) override;
    void handleSet(MXFPrimedSet const& set) override;
    virtual bool isSetKey(KLVKey const& key) const;

private:
    MXFIndexHandler& handler_;
};
