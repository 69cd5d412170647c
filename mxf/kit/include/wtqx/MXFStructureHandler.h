// Partition-level structure of an MXF file: the value of a partition pack, the random index, and
// the events through which they travel between readers, validators, writers and clients.
//
// Events come in the order: [runIn], startStream, for each partition startPartition ... endPartition,
// at most one randomIndex, endStream.
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>

#include <cstdint>
#include <vector>

// Offsets count from the first byte after the run-in.
struct WTQX_API MXFPartitionValue {
    uint16_t majorVersion = 1;
    uint16_t minorVersion = 2;
    uint32_t kagSize = 0;
    uint64_t thisPartition = 0;
    uint64_t previousPartition = 0;
    uint64_t footerPartition = 0;
    uint64_t headerByteCount = 0;
    uint64_t indexByteCount = 0;
    uint32_t indexSID = 0;
    uint64_t bodyOffset = 0;
    uint32_t bodySID = 0;
    KLVKey operationalPattern;
    std::vector<KLVKey> essenceContainers;

    MXFPartitionValue() = default;
    // Defaults first, then the coded value; fails as parsePartitionValue does.
    explicit MXFPartitionValue(std::vector<unsigned char> const& bytes);
};

class WTQX_API MXFRandomIndex {
public:
    struct Entry {
        uint32_t bodySID;
        uint64_t byteOffset;
    };
    std::vector<Entry> entries;
};

class WTQX_API MXFStructureHandler {
public:
    virtual ~MXFStructureHandler();
    virtual void runIn(unsigned long length) = 0;
    virtual void startStream() = 0;
    virtual void endStream(bool aborted) = 0;
    // Reading: packLength is the bytes from the pack's key to the first byte after its fill.
    // Writing: a non-zero packLength pads pack and fill to exactly that; 0 aligns to the KAG.
    virtual void startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                unsigned long packLength) = 0;
    virtual void endPartition(KLVKey const& key) = 0;
    virtual void randomIndex(MXFRandomIndex const& index) = 0;
};

class WTQX_API DullMXFStructureHandler : public MXFStructureHandler {
public:
    ~DullMXFStructureHandler() override;
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;
};
