// Random access to a seekable MXF file: learns where every partition lies and collects every index
// table segment without reading header metadata or essence; then replays the structure, reads one
// partition's header metadata, delivers the index (optionally with file positions) and reads any
// range of edit units by seeking straight to them.
#pragma once

#include "MXFIndexCalculator.h"
#include "MXFRangeBuffer.h"

#include <wtqx/KLVHandler.h>
#include <wtqx/MXFStructureHandler.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <sys/types.h>
#include <utility>
#include <vector>

class MXFStructureValidator;
class KLVDirectHandler;

class MXFRandomReader {
public:
    MXFRandomReader();
    virtual ~MXFRandomReader();
    virtual void setStructureHandler(MXFStructureHandler* handler) { structureHandler_ = handler; }
    virtual void resetStructureHandler() { structureHandler_ = nullptr; }
    virtual void setMetadataHandler(KLVHandler* handler) { metadataHandler_ = handler; }
    virtual void resetMetadataHandler() { metadataHandler_ = nullptr; }
    virtual void setIndexHandler(MXFIndexHandler* handler) { indexHandler_ = handler; }
    virtual void resetIndexHandler() { indexHandler_ = nullptr; }
    virtual void setEssenceHandler(KLVHandler* handler) { essenceHandler_ = handler; }
    virtual void resetEssenceHandler() { essenceHandler_ = nullptr; }
    // The direct path of edit-unit reads: the events of the essence's top-level elements (universal
    // sets aside) go from the memory reader straight to `direct`, and the essence handler gets the
    // stream's events alone, with no partition filter between (the memory reader bounds the read
    // itself). For an essence handler that would pass those events on to `direct` unchanged, as the
    // kit's stream filter does for its splitter (KLVMemoryReader::setDirectHandler).
    virtual void setDirectEssenceHandler(KLVDirectHandler* direct) { directEssenceHandler_ = direct; }
    virtual void resetDirectEssenceHandler() { directEssenceHandler_ = nullptr; }
    virtual void setErrorHandler(ErrorHandler* handler) { errorHandler_ = handler; }
    virtual void resetErrorHandler() { errorHandler_ = nullptr; }
    // setStream, clear, initialize(false); on failure the reader is left empty.
    virtual void open(std::istream& in);
    virtual void setStream(std::istream& in) {
        stream_ = &in;
        streamState_ = &in;
    }
    virtual void resetStream() {
        stream_ = nullptr;
        streamState_ = nullptr;
    }
    // A hint, for the request of `start`: the table's entry of it is loaded while the request's other
    // questions are asked (its line is seldom still in the cache after the read before).
    void prefetchEditUnit(uint64_t start) const {
        if (start < units_.offsets.size())
            __builtin_prefetch(units_.offsets.data() + start);
    }
    // Must read the same file as the stream; kept while set.
    virtual void setRangeSource(MXFRangeSource* source) { rangeSource_ = source; }
    virtual void resetRangeSource() { rangeSource_ = nullptr; }
    // Edit-unit values the essence handler takes no buffer for come whole, in one `value` event, from
    // memory that lasts until the element's end event (KLVMemoryReader::setWholeValues).
    virtual void setWholeValues(bool whole) { wholeValues_ = whole; }
    // With searchFooter, a file whose header names no footer and that has no random index is searched
    // from its end for the last partition pack.
    virtual void initialize(bool searchFooter);
    virtual void clear();
    virtual void readStructure();
    // -1: the partition that carries the best header metadata.
    virtual void readMetadata(int partition);
    // indexSID 0: every segment.
    virtual void readIndex(uint32_t indexSID, bool absoluteOffsets);
    virtual void readEssence(uint32_t bodySID) { readEditUnits(bodySID, 0, -1); }
    virtual void readEditUnit(uint32_t bodySID, uint64_t editUnit) { readEditUnits(bodySID, editUnit, 1); }
    // bodySID 0: the first non-zero one; count < 0: to the end of the stream.
    virtual void readEditUnits(uint32_t bodySID, uint64_t start, int64_t count);
    // For a plain read of edit units (MXFGCSplitter::readPlain): the byte range of `count` edit units
    // from `start`, where the table of the body's edit units gives it and it holds any (false
    // otherwise, and for a stream not initialised: readEditUnits finds such ranges, or refuses
    // them, its own way).
    // Inline, as the table's lookup is a few loads: the table is made, and the first body found,
    // out of line.
    bool editUnitRange(uint32_t bodySID, uint64_t start, int64_t count, uint64_t& o, uint64_t& stop) {
        if (!(stream_ != nullptr && initialized()) || count <= 0)
            return false;
        uint64_t const generation = calculator_.generation;
        if (bodySID == 0) {
            bodySID = firstBody_.generation == generation ? firstBody_.bodySID : firstBody();
            if (bodySID == 0)
                return false;
        }
        if (units_.generation != generation || units_.bodySID != bodySID)
            tabulate(bodySID);
        std::vector<uint64_t> const& table = units_.offsets;
        // readEditUnits' own lookup, where it ends before the table does.
        if (!(start < table.size() && uint64_t(count) < table.size() - start))
            return false;
        o = table[start];
        stop = table[start + uint64_t(count)];
        return o < stop;
    }
    // Then the range's bytes, read from the range source as readEditUnits reads them first (null,
    // with `size` 0, without a range source or where the read failed): valid until the next read.
    char const* fetchRange(uint64_t o, uint64_t stop, std::size_t& size);
    // The same read made by the caller, so that no frame of the reader's is left to return to once
    // the read is back (the kernel's work leaves the processor's return predictions to the frames
    // made after it): beginRange loads the range buffer and gives the range source's descriptor, the
    // memory and the count to pread (-1, with nothing loaded, where fetchRange is to read it: no
    // descriptor, or a range it refuses), and endRange takes what the pread returned as fetchRange
    // would have taken it from the source.
    struct RangeRead {
        char* data;
        std::size_t want;
    };
    // beginRange is inline, in the request's lines before the read. endRange is a call of its own,
    // defined here so that the file that makes the read has its copy beside the request: made
    // inline in the request (16 instructions fewer an edit unit), or defined in this class's file,
    // the lines after the read cost the random read benchmark 0.005 to 0.013 of its figure. Hot, it
    // lies with the request's other hot code (the link keeps hot code together).
    [[gnu::always_inline]] int beginRange(uint64_t o, uint64_t stop, RangeRead& read) {
        if (!rangeSource_ || stop <= o || stop > uint64_t(INT64_MAX))
            return -1;
        int const fd = rangeSource_->descriptor();
        if (fd == -1)
            return -1;
        if (!range_)
            makeRange();
        read.want = range_->loadAhead(*rangeSource_, o, stop,
                                      (streamState_->exceptions() & std::ios_base::badbit) != 0);
        read.data = range_->memory();
        return fd;
    }
    [[gnu::noinline, gnu::hot]] char const* endRange(RangeRead const& read, uint64_t o, ssize_t got,
                                                     std::size_t& size) {
        return range_->readAheadOn(o, read.want, got, size);
    }
    // The next readEditUnits, of that range, takes those bytes (or the read's failure) from there,
    // without reading again.
    void keepFetched();

    virtual MXFStructureHandler* getInitializingStructureHandler();
    virtual MXFIndexHandler* getInitializingIndexHandler();

    MXFPartitionIndex const& getPartitions() const { return partitions_; }
    MXFIndexSegmentList const& getSegments() const { return segments_; }
    MXFIndexCalculator const& getCalculator() const { return calculator_; }

private:
    typedef std::vector<MXFRandomIndex::Entry> EntryList;

    bool initialized() const { return !partitions_.entries.empty() && partitions_.runIn != -1; }
    uint64_t fileSize(std::istream& in) const;
    EntryList readRandomIndex(std::istream& in, uint64_t size);
    void walkPartitions(std::istream& in, uint64_t start, EntryList& list, uint64_t size);
    uint64_t findFooter(std::istream& in, InputLocator& locator);
    uint64_t searchChunk(std::istream& in, uint64_t a, uint64_t b);
    void readNextPartition(std::istream& in, EntryList& list, uint64_t size);
    void readPartitions(std::istream& in, EntryList const& list, std::size_t knownCount,
                        MXFStructureHandler& target, InputLocator& locator, uint64_t size);
    void replay(MXFStructureHandler& target, InputLocator& locator, EntryList const& list);
    std::size_t chooseMetadataPartition() const;
    void checkPartitionRegions(uint64_t size) const;
    void checkSegments() const;
    // The file positions of a body's edit units, while the index stays as it was.
    [[gnu::noinline]] void tabulate(uint32_t bodySID);
    void locate(uint32_t bodySID, uint64_t start, int64_t count, uint64_t& o, int64_t& stop) const;
    void readRange(uint32_t bodySID, uint64_t o, int64_t stop);
    [[gnu::noinline]] uint32_t firstBody();

    MXFStructureHandler* structureHandler_ = nullptr;
    KLVHandler* metadataHandler_ = nullptr;
    MXFIndexHandler* indexHandler_ = nullptr;
    KLVHandler* essenceHandler_ = nullptr;
    KLVDirectHandler* directEssenceHandler_ = nullptr;
    ErrorHandler* errorHandler_ = nullptr;
    std::istream* stream_ = nullptr;
    // The stream's state and exception mask, reached without its virtual base's offset.
    std::ios* streamState_ = nullptr;
    MXFRangeSource* rangeSource_ = nullptr;
    bool wholeValues_ = false;
    struct EditUnitOffsets {
        uint64_t generation = UINT64_MAX;
        uint32_t bodySID = 0;
        std::vector<uint64_t> offsets;
    };
    EditUnitOffsets units_;
    // The first body with essence, for requests of body 0.
    struct {
        uint64_t generation = UINT64_MAX;
        uint32_t bodySID = 0;
    } firstBody_;
    // Kept from one edit-unit request to the next, with the memory it has grown to.
    std::unique_ptr<MXFRangeBuffer> range_;
    [[gnu::noinline]] void makeRange();
    MXFPartitionIndex partitions_;
    MXFIndexSegmentList segments_;
    MXFIndexCalculator calculator_;
    std::unique_ptr<MXFIndexCalculator::InitializingStructureHandler> initializingStructureHandler_;
    std::unique_ptr<MXFIndexCalculator::InitializingIndexHandler> initializingIndexHandler_;
};
