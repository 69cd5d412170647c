/*
 * Gathers a file's partition packs and index segments into two lists, then uses them to read
 * metadata, index or chosen edit units straight from their places. Initializing takes partition
 * offsets from the random index pack, or else follows the links between packs, and then reads the
 * listed partitions for their index segments. The calculator works on the same two lists and turns
 * edit units into file offsets. Its generation number, raised when the lists change, marks the
 * cached first body and edit unit table as stale. Partition offsets count from the end of the
 * run-in.
 */
#include "MXFRandomReader.h"

#include "KLVMemoryReader.h"
#include "KLVReader.h"
#include "MXFOffsetGrabbers.h"
#include "MXFPartitionFilter.h"
#include "MXFReader.h"
#include "MXFSplitter.h"
#include "ReaderLabels.h"
#include <wtqx/GenericKLVWriter.h>

#include <wtqx/util/assertion.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>

namespace {

// The chunk at the end of a file searched first for its last partition pack, then the step back.
constexpr uint64_t FirstChunk = 10240;
constexpr uint64_t ChunkStep = 6291456;

void clearEof(std::istream& in) {
    in.clear(in.rdstate() & ~std::ios_base::eofbit);
}

void seekTo(std::istream& in, uint64_t position) {
    clearEof(in);
    util::assertion_check(position <= uint64_t(INT64_MAX), "successful seekg()");
    in.seekg(std::streamoff(position), std::ios_base::beg);
    util::assertion_check(!in.fail(), "successful seekg()");
}

// The stream's own reads as a range source, for streams of unknown kind.
class StreamRanges : public MXFRangeSource {
public:
    explicit StreamRanges(std::istream& in) : in_(in) {}
    // Seeks before each read, so calls may come in any order and it does not matter where size()
    // or other code left the stream.
    std::size_t readAt(uint64_t offset, char* data, std::size_t n) override {
        seekTo(in_, offset);
        in_.read(data, std::streamsize(n));
        std::size_t const got = std::size_t(in_.gcount());
        // A short read is the end of the file, not a failure of the stream: the parser decides what
        // the missing bytes mean.
        if (!in_.bad())
            in_.clear();
        return got;
    }
    int64_t size() override {
        return int64_t(std::streamoff(in_.rdbuf()->pubseekoff(0, std::ios_base::end, std::ios_base::in)));
    }

private:
    std::istream& in_;
};

// Reads until one of the stopping handlers ends the read; true when it ended that way or at the end.
template <class Read> bool readStopped(Read const& read) {
    try {
        read();
    } catch (MXFPartitionGrabber::exception const&) {
    } catch (StartStreamThrower::exception const&) {
    } catch (MXFIndexGrabber::exception const&) {
    }
    return true;
}

} // namespace

MXFRangeSource::~MXFRangeSource() = default;

std::size_t MXFRangeSource::readRest(uint64_t offset, char* data, std::size_t n, std::size_t done) {
    return done + readAt(offset + done, data + done, n - done);
}

[[gnu::hot]] char const* MXFRangeBuffer::fetch(uint64_t at, std::size_t n, std::size_t& size) {
    // Bytes loaded before this call are handed over once. A failure kept from that load surfaces
    // here and is cleared before the throw, so it is reported once. A fetch at the loaded start
    // takes whatever came, even if less than n, without asking the source again.
    if (handed_) {
        handed_ = false;
        if (failure_) {
            std::exception_ptr const failure = failure_;
            failure_ = nullptr;
            std::rethrow_exception(failure);
        }
        if (at == base_) {
            size = loaded_;
            return storage_.get();
        }
    }
    // A hit needs all n bytes in the buffer. With base 1000 and 500 bytes loaded, a fetch of 300
    // at 1200 succeeds with size 300, while 301 bytes lead to a refill.
    if (at >= base_ && at - base_ <= loaded_ && loaded_ - (at - base_) >= n) {
        size = loaded_ - std::size_t(at - base_);
        return storage_.get() + (at - base_);
    }
    // With a stop position ahead, the read goes just up to it, limited by the largest chunk; at or
    // past it, the smallest chunk is the starting size. A larger n overrides these sizes, so a big
    // element is asked for in one read.
    std::size_t want = stop_ < 0 ? OpenChunk : MinChunk;
    if (stop_ >= 0 && uint64_t(stop_) > at)
        want = std::size_t(std::min<uint64_t>(uint64_t(stop_) - at, MaxChunk));
    want = std::max(want, n);
    if (capacity_ < want)
        grow(want);
    base_ = at;
    loaded_ = 0;
    // Once a read has failed, broken_ keeps later fetches from trying the source again: they get a
    // size of 0, as at the end of the data. With rethrow_ set, the failure itself reaches the
    // caller first.
    if (!broken_) {
        try {
            loaded_ = source_->readAt(at, storage_.get(), want);
        } catch (...) {
            broken_ = true;
            if (rethrow_)
                throw;
        }
    }
    size = loaded_;
    return storage_.get();
}

int64_t MXFRangeBuffer::size() {
    return source_->size();
}

void MXFRangeBuffer::readRest(uint64_t at, std::size_t want, ssize_t got) {
    try {
        loaded_ = source_->readRest(at, storage_.get(), want, got > 0 ? std::size_t(got) : 0);
    } catch (...) {
        failed();
    }
}

MXFRandomReader::MXFRandomReader() : calculator_(&partitions_, &segments_) {}

MXFRandomReader::~MXFRandomReader() = default;

// A failed open leaves no half-filled lists and no stream behind when the error goes on to the
// caller. The footer search, which can scan far back through the file, stays off here.
void MXFRandomReader::open(std::istream& in) {
    setStream(in);
    try {
        clear();
        initialize(false);
    } catch (...) {
        resetStream();
        clear();
        throw;
    }
}

// Raising the generation makes the cached first body and edit unit table stale. A run-in of -1
// means not measured yet, which tells initialize() to measure it. Empty lists count as ordered.
void MXFRandomReader::clear() {
    ++calculator_.generation;
    partitions_.entries.clear();
    partitions_.runIn = -1;
    segments_.clear();
    calculator_.partitions = &partitions_;
    calculator_.segments = &segments_;
    calculator_.partitionsOrdered = true;
    calculator_.segmentsOrdered = true;
}

MXFStructureHandler* MXFRandomReader::getInitializingStructureHandler() {
    if (!initializingStructureHandler_)
        initializingStructureHandler_.reset(
            new MXFIndexCalculator::InitializingStructureHandler(partitions_, &calculator_));
    return initializingStructureHandler_.get();
}

MXFIndexHandler* MXFRandomReader::getInitializingIndexHandler() {
    if (!initializingIndexHandler_)
        initializingIndexHandler_.reset(
            new MXFIndexCalculator::InitializingIndexHandler(segments_, &calculator_));
    return initializingIndexHandler_.get();
}

uint64_t MXFRandomReader::fileSize(std::istream& in) const {
    clearEof(in);
    in.seekg(0, std::ios_base::end);
    util::assertion_check(!in.fail(), "successful seekg()");
    std::streamoff const end = in.tellg();
    util::assertion_check(end >= 0, "successful tellg()");
    return uint64_t(end);
}

// The pack's last four bytes hold its overall length, high byte first, so it can be found from the
// end: 00 00 00 3C gives 60, and the pack begins 60 bytes before the end. An empty result means
// that no usable index was found, and initialize() then walks the packs.
MXFRandomReader::EntryList MXFRandomReader::readRandomIndex(std::istream& in, uint64_t size) {
    EntryList entries;
    util::assertion_check(size >= 4, "successful seekg()");
    seekTo(in, size - 4);
    unsigned char last[4];
    in.read(reinterpret_cast<char*>(last), 4);
    util::assertion_check(in.gcount() == 4, "successful get()");
    uint64_t const length =
        uint64_t(last[0]) << 24 | uint64_t(last[1]) << 16 | uint64_t(last[2]) << 8 | last[3];
    // Key, the shortest length field and the overall length at the least.
    if (length < 21 || length > size) {
        in.clear();
        return entries;
    }
    seekTo(in, size - length);
    // Four arbitrary bytes may happen to look like a length, so what lies there need not be a
    // pack. A parse error is swallowed, and the entries that did arrive are judged below.
    try {
        MXFRandomIndexGrabber grabber(entries);
        StartStreamThrower metadata, index, essence;
        MXFSplitter splitter(grabber, metadata, index, essence, false);
        GenericKLVReader reader(&splitter);
        reader.read(in);
    } catch (...) {
    }
    in.clear();
    // Offsets from the file: entries that run backwards or lie past the pack itself make the whole
    // index unusable, and the walk through the partition packs takes over.
    uint64_t const runIn = uint64_t(partitions_.runIn);
    // For a run-in of 0, a file of 10000 bytes and a pack of 60, offsets 0, 4000, 9000 are kept. A
    // repeated 4000, or an offset of 9940 or more, discards the whole list.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        uint64_t at = 0;
        bool const bad = (i > 0 && entries[i].byteOffset <= entries[i - 1].byteOffset) ||
                         __builtin_add_overflow(runIn, entries[i].byteOffset, &at) || at >= size - length;
        if (bad) {
            entries.clear();
            break;
        }
    }
    return entries;
}

// Follows the links between packs: the header leads to the footer, and each other pack to the one
// before it. With a footer at 9000 and a body at 4000, a walk from 0 visits 0, 9000, 4000 and ends
// as the next link is 0. The additions are then put in file order.
void MXFRandomReader::walkPartitions(std::istream& in, uint64_t start, EntryList& list, uint64_t size) {
    std::size_t const listStart = list.size();
    MXFPartitionGrabber grabber(partitions_, false, true);
    StartStreamThrower metadata, index, essence;
    MXFSplitter splitter(grabber, metadata, index, essence, false);
    GenericKLVReader reader(&splitter);
    uint64_t const runIn = uint64_t(partitions_.runIn);
    uint64_t o = start;
    bool fromHeader = false;
    do {
        bool const known = grabber.initializePartition(MXFRandomIndex::Entry{0, o}, 0);
        // A partition known from before ends the walk: it and the ones before it are copied from
        // the partition list, backwards like the rest of this walk, stopping short of the header.
        if (known && o != 0) {
            auto const& entries = partitions_.entries;
            for (std::size_t i = std::size_t(&grabber.currentPartition() - entries.data()) + 1; i-- > 0;) {
                if (entries[i].offset == 0)
                    break;
                list.push_back(MXFRandomIndex::Entry{entries[i].value.bodySID, entries[i].offset});
            }
            break;
        }
        if (!known) {
            seekTo(in, fileOffsetSum({runIn, o}));
            try {
                readStopped([&] { reader.read(in); });
            } catch (...) {
            }
            in.clear();
            if (!grabber.grabbed()) {
                grabber.dropLastPartition();
                // A footer named by the header but not there: a file cut short.
                if (fromHeader)
                    break;
                util::assertion_check(false, "partition pack read successfully");
            }
        }
        MXFPartitionIndex::Entry const& e = grabber.currentPartition();
        list.push_back(MXFRandomIndex::Entry{e.value.bodySID, o});
        if (o != 0) {
            // Each link must point strictly backwards; an equal or forward offset could keep the
            // loop going for ever.
            util::assertion_check(e.value.previousPartition < o, "valid previousPartition");
            o = e.value.previousPartition;
            fromHeader = false;
        } else {
            o = e.value.footerPartition;
            fromHeader = true;
            uint64_t at = 0;
            // A footer offset past the end is absent.
            if (__builtin_add_overflow(runIn, o, &at) || at >= size)
                o = 0;
        }
    } while (o != 0);
    util::assertion_check(!list.empty(), "found partitions");
    if (list.size() > listStart) {
        // The header stays first when this walk began the list, so 0, 9000, 4000 becomes 0, 4000,
        // 9000. A walk from a found footer turns round just its own additions.
        std::size_t const from = listStart == 0 ? 1 : listStart;
        if (from < list.size())
            std::reverse(list.begin() + long(from), list.end());
    }
    auto& entries = partitions_.entries;
    std::size_t const firstNew = std::size_t(grabber.getLastKnown() + 1);
    if (firstNew < entries.size())
        std::reverse(entries.begin() + long(firstNew), entries.end());
}

// Returns the greatest offset of a pack found between a and b, as a file position with the run-in
// included, or 0 for none. The key prefix is merely a place to begin parsing, since the same bytes
// can occur inside essence.
uint64_t MXFRandomReader::searchChunk(std::istream& in, uint64_t a, uint64_t b) {
    util::assertion_check(in.good(), "input stream is good()");
    uint64_t result = 0;
    while (a < b) {
        seekTo(in, a);
        if (!findKLVKeyPrefix(in, int64_t(b - a)))
            break;
        std::streamoff const at = in.tellg();
        util::assertion_check(at >= 0, "successful tellg()");
        a = uint64_t(at);
        if (a >= b)
            break;
        PartitionPackOffsetGrabber grabber;
        GenericKLVReader reader(&grabber);
        bool completed = false;
        try {
            reader.read(in, std::streampos(std::streamoff(b)));
            completed = true;
        } catch (...) {
        }
        if (grabber.getFoundOffset() != 0)
            result = std::max(result, uint64_t(grabber.getFoundOffset()));
        // A parse that ran through to b needs no second try. After a failure the search goes on
        // one byte past the prefix just tried; a pack found before the failure still counts.
        if (completed || !in.good())
            break;
        a = a + 1;
    }
    in.clear();
    return result;
}

// Searches backwards, in chunks, down to the last partition in the list. For a file of 20000000
// bytes the first chunk begins at 19989760 and the next at 13698304, ending where the first began.
// The result is a file position including the run-in, or 0 when no pack turned up.
uint64_t MXFRandomReader::findFooter(std::istream& in, InputLocator& locator) {
    util::assertion_check(!partitions_.entries.empty(), "partition index contains header");
    uint64_t const lowerBound =
        fileOffsetSum({uint64_t(partitions_.runIn), partitions_.entries.back().offset});
    uint64_t const end = fileSize(in);
    uint64_t a = end > FirstChunk ? end - FirstChunk : 0;
    uint64_t b = end;
    for (;;) {
        uint64_t const found = searchChunk(in, a, b);
        if (found != 0)
            return found;
        locator.setPosition(std::streampos(std::streamoff(a)));
        if (errorHandler_)
            errorHandler_->warning(labels::PartitionPackNotFound, "partition pack not found in chunk");
        if (a <= lowerBound)
            return 0;
        b = a;
        a = a - lowerBound > ChunkStep ? a - ChunkStep : lowerBound;
    }
}

// Serves a header that has no essence and led to no footer: the next pack is looked for right
// after the header's metadata and index. A pack of 124 bytes with 16384 bytes of metadata and no
// index puts it at 16508. Finding nothing there is no error.
void MXFRandomReader::readNextPartition(std::istream& in, EntryList& list, uint64_t size) {
    MXFPartitionIndex::Entry const header = partitions_.entries.front();
    uint64_t const o =
        fileOffsetSum({header.packLength, header.value.headerByteCount, header.value.indexByteCount});
    uint64_t const runIn = uint64_t(partitions_.runIn);
    if (fileOffsetSum({runIn, o}) >= size)
        return;
    MXFPartitionGrabber grabber(partitions_, true, true);
    if (grabber.initializePartition(MXFRandomIndex::Entry{0, o}, 0)) {
        list.push_back(MXFRandomIndex::Entry{grabber.currentPartition().value.bodySID, o});
        return;
    }
    StartStreamThrower metadata, index, essence;
    MXFSplitter splitter(grabber, metadata, index, essence, false);
    GenericKLVReader reader(&splitter);
    try {
        seekTo(in, fileOffsetSum({runIn, o}));
        readStopped([&] { reader.read(in); });
    } catch (...) {
    }
    in.clear();
    if (grabber.grabbed())
        list.push_back(MXFRandomIndex::Entry{grabber.currentPartition().value.bodySID, o});
    else
        grabber.dropLastPartition();
}

// Gives the target the events of a structure read from the entries already held, without touching
// the stream. The locator is set to the end of each pack before its event.
void MXFRandomReader::replay(MXFStructureHandler& target, InputLocator& locator, EntryList const& list) {
    uint64_t const runIn = uint64_t(partitions_.runIn);
    locator.setPosition(std::streampos(std::streamoff(runIn)));
    target.startStream();
    for (auto const& e : partitions_.entries) {
        locator.setPosition(std::streampos(std::streamoff(fileOffsetSum({runIn, e.offset, e.packLength}))));
        target.startPartition(e.key, e.value, static_cast<unsigned long>(e.packLength));
        target.endPartition(e.key);
    }
    MXFRandomIndex index;
    index.entries = list;
    target.randomIndex(index);
    target.endStream(false);
}

// Partitions at or past knownCount are read here even if the walk has already met them, since the
// walk stopped at each pack and this pass goes on to the index. The target hears of the partitions
// in list order.
void MXFRandomReader::readPartitions(std::istream& in, EntryList const& list, std::size_t knownCount,
                                     MXFStructureHandler& target, InputLocator& locator, uint64_t size) {
    uint64_t const runIn = uint64_t(partitions_.runIn);
    MXFPartitionGrabber grabber(partitions_, true, false);
    DullKLVHandler metadata;
    StartStreamThrower essence;
    MXFIndexSegmentList footerSegments;
    MXFIndexGrabber footerGrabber(footerSegments);
    MXFIndexGrabber segmentGrabber(segments_);
    MXFIndexParser footerParser(footerGrabber);
    MXFIndexParser segmentParser(segmentGrabber);

    // Metadata is passed over and the first essence element ends the read, so a partition costs
    // little more than its pack and index. The grabber must have selected e's entry beforehand.
    auto readPartition = [&](MXFPartitionIndex::Entry const& e, KLVHandler& index) {
        uint64_t const at = fileOffsetSum({runIn, e.offset});
        util::assertion_check(at < size, "partition pack read successfully");
        MXFSplitter splitter(grabber, metadata, index, essence, false);
        GenericKLVReader reader(&splitter);
        seekTo(in, at);
        readStopped([&] { reader.read(in); });
        in.clear();
        util::assertion_check(grabber.grabbed(), "partition pack read successfully");
    };

    bool footerRead = false;
    MXFPartitionIndex::Entry footer;
    uint32_t skipSID = 0;
    // A last partition without essence is read ahead of the others. If its first index segment
    // starts at position 0, the index is taken as complete and its SID is handed to the grabber
    // when the other partitions are selected.
    if (list.size() >= 2 && list.back().bodySID == 0) {
        bool const known = grabber.initializePartition(list.back(), 0);
        std::size_t const at = std::size_t(&grabber.currentPartition() - partitions_.entries.data());
        if (known && at < knownCount) {
            replay(target, locator, list);
            return;
        }
        readPartition(grabber.currentPartition(), footerParser);
        // A copy, because the entry is dropped now and put back when the loop reaches the end of
        // the list.
        footer = grabber.currentPartition();
        grabber.dropFromCurrent();
        footerRead = true;
        if (!footerSegments.empty() && footerSegments.front().indexStartPosition == 0)
            skipSID = footerSegments.front().indexSID;
        if (skipSID != 0) {
            // A complete index in the footer replaces the body partitions' segments of that index.
            segments_.erase(
                std::remove_if(segments_.begin(), segments_.end(),
                               [&](MXFIndexTableSegment const& s) { return s.indexSID == skipSID; }),
                segments_.end());
            segments_.insert(segments_.begin(), footerSegments.begin(), footerSegments.end());
        }
    }

    locator.setPosition(std::streampos(std::streamoff(runIn)));
    target.startStream();
    std::size_t readCount = knownCount;
    for (std::size_t i = 0; i < list.size(); ++i) {
        MXFPartitionIndex::Entry const* e = nullptr;
        // The footer's segments go in once: a complete index was already placed in front above,
        // and otherwise they are appended here, after those of the body partitions.
        if (footerRead && i + 1 == list.size()) {
            partitions_.entries.push_back(footer);
            if (skipSID == 0)
                segments_.insert(segments_.end(), footerSegments.begin(), footerSegments.end());
            ++readCount;
            e = &partitions_.entries.back();
        } else {
            bool const known = grabber.initializePartition(list[i], skipSID);
            std::size_t const at = std::size_t(&grabber.currentPartition() - partitions_.entries.data());
            MXFPartitionIndex::Entry const& c = grabber.currentPartition();
            // An entry below readCount was read by an earlier call or an earlier pass of this
            // loop. With 2 known of 4 listed, the first two are skipped, apart from the case
            // below, and the others are read, raising the count to 4.
            bool const counted = known && at < readCount;
            bool const empty = c.value.headerByteCount == 0 && c.value.indexByteCount == 0;
            if (!counted) {
                readPartition(c, segmentParser);
                ++readCount;
            } else if (at + 1 == readCount && empty) {
                readPartition(c, segmentParser);
            }
            e = &grabber.currentPartition();
        }
        locator.setPosition(std::streampos(std::streamoff(fileOffsetSum({runIn, e->offset, e->packLength}))));
        KLVKey const key = e->key;
        target.startPartition(key, e->value, static_cast<unsigned long>(e->packLength));
        target.endPartition(key);
    }
    MXFRandomIndex index;
    index.entries = list;
    target.randomIndex(index);
    target.endStream(false);
}

// Keeps a run-in and partitions that are already known. The order matters: the run-in comes first,
// as offsets build on it, then the list of partitions, then their index segments, and last the
// checks that later reads rely on.
void MXFRandomReader::initialize(bool searchFooter) {
    util::assertion_check(stream_ != nullptr, "has stream");
    ++calculator_.generation;
    std::istream& in = *stream_;
    DullMXFStructureHandler dull;
    MXFStructureHandler* target = structureHandler_ ? structureHandler_ : &dull;
    std::unique_ptr<MXFStructureValidator> validator;
    InputLocator locator;
    if (errorHandler_) {
        validator.reset(new MXFStructureValidator(*target));
        validator->setErrorHandler(errorHandler_);
        target = validator.get();
    }
    if (partitions_.runIn == -1) {
        seekTo(in, 0);
        MXFRunInSkipper skipper(errorHandler_);
        partitions_.runIn = skipper.skip(in, 65535);
    }
    target->runIn(static_cast<unsigned long>(partitions_.runIn));
    uint64_t const size = fileSize(in);
    EntryList list = readRandomIndex(in, size);
    if (errorHandler_) {
        errorHandler_->setLocator(locator);
        errorHandler_->startStream();
    }
    if (validator)
        validator->setLocator(&locator);
    std::size_t const knownCount = partitions_.entries.size();
    try {
        if (list.empty()) {
            walkPartitions(in, 0, list, size);
            // A single entry means that the walk got no further than the header. The search
            // returns a file position, so the run-in is subtracted: with a run-in of 100, a pack
            // found at 9100 is walked from 9000.
            if (searchFooter && list.size() == 1) {
                uint64_t const f = findFooter(in, locator);
                uint64_t const runIn = uint64_t(partitions_.runIn);
                if (f > runIn) {
                    walkPartitions(in, f - runIn, list, size);
                    util::assertion_check(list.back().byteOffset == f - runIn,
                                          "partition pack read successfully");
                }
            }
            if (list.size() == 1 && list.front().bodySID == 0)
                readNextPartition(in, list, size);
        }
        for (std::size_t i = list.size(); i < partitions_.entries.size(); ++i)
            list.push_back(
                MXFRandomIndex::Entry{partitions_.entries[i].value.bodySID, partitions_.entries[i].offset});
        readPartitions(in, list, knownCount, *target, locator, size);
    } catch (...) {
        // The error handler got a start of stream, so it gets an end on this path too. The -1
        // marks that there is no position any more.
        locator.setPosition(std::streampos(std::streamoff(-1)));
        if (errorHandler_)
            errorHandler_->endStream();
        throw;
    }
    locator.setPosition(std::streampos(std::streamoff(-1)));
    if (errorHandler_)
        errorHandler_->endStream();
    validator.reset();

    calculator_.partitions = &partitions_;
    calculator_.segments = &segments_;
    calculator_.partitionsOrdered = calculator_.checkOrder && MXFIndexCalculator::inOrder(partitions_);
    calculator_.segmentsOrdered = calculator_.checkOrder && MXFIndexCalculator::inOrder(segments_);
    util::assertion_check(!partitions_.entries.empty(), "found partitions");
    checkPartitionRegions(size);
    checkSegments();
    ++calculator_.generation;
}

// Builds a table of file offsets by edit unit for one body. The key fields are set first, so an
// empty result is remembered too and not worked out again on each read; readEditUnits() then goes
// through locate().
void MXFRandomReader::tabulate(uint32_t bodySID) {
    units_.generation = calculator_.generation;
    units_.bodySID = bodySID;
    units_.offsets.clear();
    if (!calculator_.segments)
        return;
    // Only the index entry arrays are worth a table: constant byte counts are a multiplication away.
    int64_t total = 0;
    std::size_t entries = 0;
    for (MXFIndexTableSegment const& s : *calculator_.segments) {
        if (s.bodySID != bodySID)
            continue;
        int64_t end = 0;
        if (s.editUnitByteCount != 0 || __builtin_add_overflow(s.indexStartPosition, s.indexDuration, &end))
            return;
        total = std::max(total, end);
        entries += s.indexEntryArray.size();
    }
    // Each edit unit found takes an entry of its own, so the table is never longer than the entries;
    // it ends before the first edit unit the index does not place, which the calculator refuses.
    units_.offsets.reserve(std::min<std::size_t>(entries, std::size_t(std::max<int64_t>(total, 0))));
    try {
        // A failed lookup is the normal end of the table: if unit 300 of 500 cannot be placed,
        // units 0 to 299 stay in it.
        for (int64_t u = 0; u < total; ++u)
            units_.offsets.push_back(calculator_.fileOffset(bodySID, u));
    } catch (util::assertion_failure const&) {
    }
}

void MXFRandomReader::checkPartitionRegions(uint64_t size) const {
    // The header metadata and index bytes a partition pack declares lie inside the file and before the
    // next partition: they place the essence after them, and every read of it.
    std::vector<uint64_t> starts;
    for (MXFPartitionIndex::Entry const& e : partitions_.entries)
        starts.push_back(e.offset);
    std::sort(starts.begin(), starts.end());
    uint64_t const runIn = uint64_t(partitions_.runIn);
    for (MXFPartitionIndex::Entry const& e : partitions_.entries) {
        uint64_t end = 0;
        // With offsets 0 and 4000, a run-in of 0 and a pack of 124 bytes, 3000 bytes of metadata
        // end at 3124 and pass, while 1000 more of index end at 4124 and fail. The search wants a
        // strictly greater start, so a partition is not its own successor.
        bool const fits = !__builtin_add_overflow(runIn, e.offset, &end) &&
                          !__builtin_add_overflow(end, e.packLength, &end) &&
                          !__builtin_add_overflow(end, e.value.headerByteCount, &end) &&
                          !__builtin_add_overflow(end, e.value.indexByteCount, &end) && end <= size;
        auto const next = std::upper_bound(starts.begin(), starts.end(), e.offset);
        util::assertion_check(fits && (next == starts.end() || end <= runIn + *next),
                              "valid partition header and index byte counts");
    }
}

// A segment with a constant byte count has no entries and starts at 0 or 1. Where there are
// entries, there are as many as the duration says, each with sliceCount slice offsets, so lookups
// can index both arrays.
void MXFRandomReader::checkSegments() const {
    for (MXFIndexTableSegment const& s : segments_) {
        util::assertion_check(s.editUnitByteCount == 0 || s.indexStartPosition < 2,
                              "valid index start position");
        util::assertion_check(s.editUnitByteCount == 0 || s.indexEntryArray.empty(),
                              "valid index entry array");
        util::assertion_check(s.indexEntryArray.empty() ||
                                  int64_t(s.indexEntryArray.size()) == s.indexDuration,
                              "correct index duration");
        for (MXFIndexEntry const& e : s.indexEntryArray)
            util::assertion_check(e.sliceOffsets.size() == s.sliceCount,
                                  "valid index entry array slice offsets");
    }
}

// Tells the handlers what initialize() learnt, without reading the stream. The random index sent
// at the end is built from the partition list, not from a pack in the file.
void MXFRandomReader::readStructure() {
    util::assertion_check(initialized(), "is initialized");
    if (!structureHandler_ && !errorHandler_)
        return;
    DullMXFStructureHandler dull;
    MXFStructureHandler* target = structureHandler_ ? structureHandler_ : &dull;
    std::unique_ptr<MXFStructureValidator> validator;
    InputLocator locator;
    if (errorHandler_) {
        validator.reset(new MXFStructureValidator(*target));
        validator->setErrorHandler(errorHandler_);
        target = validator.get();
    }
    uint64_t const runIn = uint64_t(partitions_.runIn);
    target->runIn(static_cast<unsigned long>(runIn));
    if (validator)
        validator->setLocator(&locator);
    locator.setPosition(std::streampos(std::streamoff(runIn)));
    if (errorHandler_) {
        errorHandler_->setLocator(locator);
        errorHandler_->startStream();
    }
    target->startStream();
    EntryList list;
    for (auto const& e : partitions_.entries) {
        locator.setPosition(std::streampos(std::streamoff(fileOffsetSum({runIn, e.offset, e.packLength}))));
        target->startPartition(e.key, e.value, static_cast<unsigned long>(e.packLength));
        locator.setPosition(std::streampos(std::streamoff(-1)));
        target->endPartition(e.key);
        list.push_back(MXFRandomIndex::Entry{e.value.bodySID, e.offset});
    }
    MXFRandomIndex index;
    index.entries = list;
    target->randomIndex(index);
    target->endStream(false);
    if (errorHandler_)
        errorHandler_->endStream();
}

// Prefers a closed header with metadata, then a footer with metadata, and falls back on an open
// header, whose metadata may not be final. If neither end of the file declares metadata, the last
// check fails.
std::size_t MXFRandomReader::chooseMetadataPartition() const {
    auto const& entries = partitions_.entries;
    util::assertion_check(!entries.empty(), "found partitions");
    util::assertion_check(isPartitionPackKey(entries.front().key), "valid partition key");
    auto const closed = [](MXFPartitionIndex::Entry const& e) {
        return partitionStatus(e.key) == 2 || partitionStatus(e.key) == 4;
    };
    MXFPartitionIndex::Entry const& first = entries.front();
    if (closed(first) && first.value.headerByteCount != 0)
        return 0;
    MXFPartitionIndex::Entry const& last = entries.back();
    util::assertion_check(isPartitionPackKey(last.key), "valid partition key");
    if (partitionKind(last.key) == FooterPartitionKind && last.value.headerByteCount != 0)
        return entries.size() - 1;
    util::assertion_check(first.value.headerByteCount != 0, "found partition");
    return 0;
}

// An argument of -1 lets chooseMetadataPartition() decide. Reading starts after the pack, since
// the filter would end the read on meeting it. For a pack of 124 bytes at 0 with 16384 bytes of
// metadata, the range is 124 to 16508.
void MXFRandomReader::readMetadata(int partition) {
    util::assertion_check(stream_ != nullptr && initialized(), "is initialized");
    std::size_t const i = partition == -1 ? chooseMetadataPartition() : std::size_t(partition);
    util::assertion_check(partition >= -1 && i < partitions_.entries.size(), "found partition");
    MXFPartitionIndex::Entry const& e = partitions_.entries[i];
    uint64_t const start = fileOffsetSum({uint64_t(partitions_.runIn), e.offset, e.packLength});
    uint64_t const stop = fileOffsetSum({start, e.value.headerByteCount});
    util::assertion_check(stop <= uint64_t(INT64_MAX), "valid file offset");
    DullKLVHandler dull;
    MXFPartitionFilter filter(metadataHandler_ ? metadataHandler_ : &dull, int64_t(stop));
    GenericKLVReader reader(&filter);
    reader.setErrorHandler(errorHandler_);
    seekTo(*stream_, start);
    try {
        reader.read(*stream_, std::streampos(std::streamoff(stop)));
    } catch (MXFPartitionFilter::exception const&) {
    }
}

// Works from the gathered segments and not from the stream; an indexSID of 0 selects all of them.
// The start event waits for the first match, so a handler hears nothing if no segment fits.
void MXFRandomReader::readIndex(uint32_t indexSID, bool absoluteOffsets) {
    if (absoluteOffsets)
        util::assertion_check(initialized(), "is initialized");
    DullIndexHandler dull;
    MXFIndexHandler* target = indexHandler_ ? indexHandler_ : &dull;
    std::unique_ptr<MXFIndexOffsetter> offsetter;
    if (absoluteOffsets) {
        offsetter.reset(new MXFIndexOffsetter(*target, calculator_));
        target = offsetter.get();
    }
    bool started = false;
    for (MXFIndexTableSegment const& s : segments_) {
        if (indexSID != 0 && s.indexSID != indexSID)
            continue;
        if (!started) {
            target->startIndex();
            started = true;
        }
        target->handle(s);
    }
    if (started)
        target->endIndex();
}

// The first body with essence, looked up once while the partitions stay as they are; 0 for none.
[[gnu::hot]] uint32_t MXFRandomReader::firstBody() {
    if (firstBody_.generation != calculator_.generation) {
        firstBody_.generation = calculator_.generation;
        firstBody_.bodySID = 0;
        for (auto const& e : partitions_.entries)
            if (e.value.bodySID != 0) {
                firstBody_.bodySID = e.value.bodySID;
                break;
            }
    }
    return firstBody_.bodySID;
}

// Reads a range ahead of its use, for readRange() to pick up. A null pointer with size 0 comes
// back without a range source, for an empty range, or for one that ends past the signed offsets.
[[gnu::hot]] char const* MXFRandomReader::fetchRange(uint64_t o, uint64_t stop, std::size_t& size) {
    size = 0;
    if (!rangeSource_ || stop <= o || stop > uint64_t(INT64_MAX))
        return nullptr;
    if (!range_)
        range_.reset(new MXFRangeBuffer);
    return range_->readAhead(*rangeSource_, o, stop,
                             (streamState_->exceptions() & std::ios_base::badbit) != 0, size);
}

void MXFRandomReader::makeRange() {
    range_.reset(new MXFRangeBuffer);
}

void MXFRandomReader::keepFetched() {
    if (range_)
        range_->handOn();
}

// A negative count reads to the end of the essence, and a bodySID of 0 stands for the first body
// with essence. Offsets come from the table when it covers the request, and from locate()
// otherwise.
[[gnu::hot]] void MXFRandomReader::readEditUnits(uint32_t bodySID, uint64_t start, int64_t count) {
    // Checked without a call: a request for an edit unit or two pays this every time.
    if (!(stream_ != nullptr && initialized()))
        util::assertion_check(false, "is initialized");
    if (bodySID == 0) {
        bodySID = firstBody();
        if (bodySID == 0)
            util::assertion_check(false, "found partition with essence (non-zero bodySID)");
    }
    if (start > uint64_t(INT64_MAX))
        util::assertion_check(false, "valid edit unit");
    if (units_.generation != calculator_.generation || units_.bodySID != bodySID)
        tabulate(bodySID);
    std::vector<uint64_t> const& table = units_.offsets;
    uint64_t o = 0;
    int64_t stop = -1;
    if (start < table.size() && (count < 0 || uint64_t(count) <= table.size() - start)) {
        // The file positions the calculator gives, looked up once for the whole index.
        o = table[start];
        // With offsets 124, 5000, 9000, one unit from 1 reads 5000 to 9000. One unit from 2 ends
        // where the table does, so stop remains -1 and the range is left open.
        if (count >= 0 && start + uint64_t(count) < table.size())
            stop = int64_t(table[start + uint64_t(count)]);
    } else {
        locate(bodySID, start, count, o, stop);
    }
    readRange(bodySID, o, stop);
}

// Asks the calculator directly, for constant byte counts and for ranges the table does not cover.
// A stop of -1 means that the range has no known end.
void MXFRandomReader::locate(uint32_t bodySID, uint64_t start, int64_t count, uint64_t& o,
                             int64_t& stop) const {
    uint64_t const s = calculator_.streamOffset(bodySID, int64_t(start));
    o = calculator_.fileOffsetIn(calculator_.partitionForStreamOffset(bodySID, s), s);
    stop = -1;
    if (count >= 0) {
        uint64_t end = 0;
        util::assertion_check(!__builtin_add_overflow(start, uint64_t(count), &end) &&
                                  end <= uint64_t(INT64_MAX),
                              "valid edit unit");
        try {
            stop = int64_t(calculator_.fileOffset(bodySID, int64_t(end)));
        } catch (util::assertion_failure const&) {
            // The range runs to the last indexed edit unit: it ends with the stream, as the index
            // has no entry past it.
            if (end == 0)
                throw;
            // If units 0 to 499 are indexed, a range ending at 500 passes, since 499 can be
            // placed. One ending at 501 fails here, as 500 cannot, and the error reaches the
            // caller.
            calculator_.streamOffset(bodySID, int64_t(end - 1));
            stop = -1;
        }
    }
}

// Each pass of the loop reads up to the stop or to a partition pack; after a pack, o moves to
// where the same essence goes on.
[[gnu::hot]] void MXFRandomReader::readRange(uint32_t bodySID, uint64_t o, int64_t stop) {
    std::istream& in = *stream_;
    // Declines every element and keeps nothing, so one serves every read.
    static DullKLVHandler dull;
    KLVHandler* const essence = essenceHandler_ ? essenceHandler_ : &dull;
    // On the direct path the memory reader bounds the read as the filter would, and knows where the
    // last element ended, as the filter would have recorded it.
    std::optional<MXFPartitionFilter> filter;
    if (!directEssenceHandler_)
        filter.emplace(essence, stop);
    // The request's bytes are read as one range and parsed where they lie: through the stream, each
    // element skipped or read past the stream's buffer would cost a refill of the whole buffer, and
    // each key, length and value a stream call.
    KLVMemoryReader reader(filter ? static_cast<KLVHandler*>(&*filter) : essence);
    reader.setErrorHandler(errorHandler_);
    // Only the fill item key check, which warns the error handler, asks for the stream's mode.
    if (errorHandler_)
        reader.setFillItemKeyMode(getFillItemKeyMode(in));
    reader.setWholeValues(wholeValues_);
    // The filter would stop the read at the next partition's pack by throwing; the reader ends there
    // as the filter would (its stream ended, the pack's start event never sent), without the throw.
    reader.setEndingPacks(&isPartitionPackKey);
    reader.setDirectHandler(directEssenceHandler_);
    auto const reached = [&] {
        return filter ? std::streamoff(filter->getPosition()) : std::streamoff(reader.lastEnd());
    };
    StreamRanges streamRanges(in);
    if (!range_)
        range_.reset(new MXFRangeBuffer);
    bool const rethrow = (in.exceptions() & std::ios_base::badbit) != 0;
    // Bytes fetched ahead for this range (fetchRange) are read from there.
    bool ahead = rangeSource_ && range_->handedAt(o, stop);
    for (;;) {
        // A range that ends where it starts (an edit unit whose successor follows the next partition's
        // pack, once that pack was met, or a count of 0) would be stopped before its first element;
        // without an error handler to tell of the pass, it is not made at all.
        if (stop >= 0 && o >= uint64_t(stop) && !errorHandler_)
            break;
        if (!ahead)
            range_->load(rangeSource_ ? *rangeSource_ : streamRanges, o, stop, rethrow);
        // Bytes fetched ahead serve the first pass alone; later passes start elsewhere and load
        // their own.
        ahead = false;
        // After a partition pack, the stream goes on in the body of the next partition of the same
        // essence container.
        auto const nextBody = [&] {
            // If the pack was met at 9000 in a partition whose body starts at 5000 with a
            // bodyOffset of 20000, the stream stands at 9000 - 5000 + 20000 = 24000. The partition
            // that holds 24000 gives the next file offset.
            uint64_t const b = uint64_t(reached());
            MXFPartitionIndex::Entry const& q = calculator_.partitionForFileOffset(b);
            uint64_t const qBody = calculator_.bodyStart(q);
            util::assertion_check(b >= qBody, "valid file offset");
            uint64_t const next = fileOffsetSum({b - qBody, q.value.bodyOffset});
            MXFPartitionIndex::Entry const& p = calculator_.partitionForStreamOffset(bodySID, next);
            o = calculator_.fileOffsetIn(p, next);
        };
        try {
            if (reader.read(*range_, o, stop))
                nextBody();
        } catch (MXFPartitionFilter::EndPartition const&) {
            nextBody();
        } catch (MXFPartitionFilter::exception const&) {
        }
        // After a pack, o normally lies beyond the point reached and another pass follows. Without
        // one, o is still the start of this pass, so the loop ends, as it does when nothing was
        // reached or the next body would not lie further on.
        std::streamoff const at = reached();
        if (at < 0 || uint64_t(at) >= o)
            break;
    }
}
