/*
 * Overwrites partition packs, header metadata and index tables inside an existing MXF file without
 * changing the size of any of them. The partition index must be filled first, since positions are
 * computed from it. A pack is replaced as soon as it arrives; for metadata or index, a rewrite
 * call picks the partition and the items are then streamed to the matching handler. They are
 * padded to the area's exact size and either collected in memory and written at the end or, when
 * direct, written as they come behind a guard on the area's limit.
 */
#include "MXFRewriter.h"

#include "MXFStructure.h"
#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

#include <algorithm>

namespace {

bool isMetadataStart(KLVKey const& key) {
    return key == labels::PrimerPackKey || key == labels::FillItemKey;
}

bool isIndexStart(KLVKey const& key) {
    return key == labels::IndexTableSegmentKey || key == labels::FillItemKey;
}

} // namespace

// ---- rewriter ------------------------------------------------------------------------------------

MXFRewriter::MXFRewriter(std::iostream& file)
    : file_(file), calculator_(&partitions_, &segments_), structureRewriter_(new MXFStructureRewriter(*this)),
      metadataRewriter_(new MXFMetadataRewriter(*this)), indexRewriter_(new MXFIndexRewriter(*this)),
      essenceRewriter_(new MXFEssenceRewriter(*this)) {
    // Makes startPartition work out again, after each replaced pack, whether the partitions are in
    // order; without it that flag would end up false.
    calculator_.checkOrder = true;
}

MXFRewriter::~MXFRewriter() = default;

MXFStructureHandler* MXFRewriter::getStructureHandler() {
    if (!initializingStructureHandler_)
        initializingStructureHandler_.reset(
            new MXFIndexCalculator::InitializingStructureHandler(partitions_, &calculator_));
    return initializingStructureHandler_.get();
}

MXFIndexHandler* MXFRewriter::getIndexHandler() {
    if (!initializingIndexHandler_)
        initializingIndexHandler_.reset(
            new MXFIndexCalculator::InitializingIndexHandler(segments_, &calculator_));
    return initializingIndexHandler_.get();
}

MXFStructureHandler* MXFRewriter::getStructureRewriter() {
    return structureRewriter_.get();
}

KLVHandler* MXFRewriter::getMetadataHandler() {
    return &metadataRewriter_->getTrailingFillItemFilter();
}

MXFIndexHandler* MXFRewriter::getIndexRewriter() {
    return indexRewriter_.get();
}

MXFGCStructureHandler* MXFRewriter::getEssenceRewriter() {
    return essenceRewriter_.get();
}
MXFGCSystemHandler* MXFRewriter::getSystemHandler() {
    return essenceRewriter_.get();
}
MXFGCEssenceHandler* MXFRewriter::getEssenceHandler() {
    return essenceRewriter_.get();
}

void MXFRewriter::seekEditUnit(uint32_t bodySID, int64_t editUnit, bool direct) {
    essenceRewriter_->seekEditUnit(bodySID, editUnit, direct);
}

// Nothing here keeps the pointer, so the caller has to delete the splitter.
MXFGCSplitter* MXFRewriter::createSplitter() {
    return new MXFGCSplitter();
}

void MXFRewriter::seek(uint64_t offset, char const* text) {
    // Only the end-of-file bit left by an earlier read is dropped. A failed or bad stream stays so
    // and trips the check at the end.
    file_.clear(file_.rdstate() & ~std::ios_base::eofbit);
    // streamoff is signed: a larger offset would turn negative in the casts below.
    util::assertion_check(offset <= uint64_t(INT64_MAX), text);
    // Reading and writing positions are one in a file stream but two in others: both are moved.
    file_.seekg(std::streamoff(offset), std::ios_base::beg);
    file_.seekp(std::streamoff(offset), std::ios_base::beg);
    util::assertion_check(!file_.fail(), text);
}

void MXFRewriter::writeAt(uint64_t offset, std::string const& bytes, char const* seekText) {
    seek(offset, seekText);
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // An in-place rewrite cannot be replaced by a rename: what the flush refuses is a failure.
    file_.flush();
    util::assertion_check(!file_.fail(), "successful write()");
}

uint64_t MXFRewriter::fileSize() {
    // The read position is left at the end, so whoever reads or writes next must seek first.
    file_.clear(file_.rdstate() & ~std::ios_base::eofbit);
    file_.seekg(0, std::ios_base::end);
    std::streamoff const end = file_.tellg();
    util::assertion_check(!file_.fail() && end >= 0, "successful tellg()");
    return uint64_t(end);
}

namespace {

// The checks shared by the metadata and index selections; the area [start, start + count) must lie
// inside the file (its counts come from the file).
MXFPartitionIndex::Entry const& selectEntry(MXFRewriter& owner, unsigned i) {
    MXFPartitionIndex& p = owner.getPartitions();
    // A run-in of -1 cast to uint64_t, as the position sums do, would be a huge number, so it is
    // refused before a rewriter can use it.
    util::assertion_check(!p.entries.empty() && p.runIn != -1, "has partitions");
    util::assertion_check(i < p.entries.size(), "valid partition index");
    util::assertion_check(owner.getCalculator().partitions == &p, "partitions set");
    return p.entries[i];
}

} // namespace

// Writes nothing yet: it only checks that the area fits and selects it for the stream that
// follows. With no run-in, a partition at 1000, a pack of 132 bytes and 16384 bytes of metadata,
// the file must be at least 17516 bytes long.
void MXFRewriter::rewriteMetadata(unsigned i, bool direct) {
    MXFPartitionIndex::Entry const& e = selectEntry(*this, i);
    util::assertion_check(e.value.headerByteCount != 0, "has space for metadata");
    uint64_t const end =
        fileOffsetSum({uint64_t(partitions_.runIn), e.offset, e.packLength, e.value.headerByteCount});
    util::assertion_check(end <= fileSize(), "has space for metadata");
    metadataRewriter_->select(e, direct);
}

void MXFRewriter::rewriteIndex(unsigned i, bool direct) {
    MXFPartitionIndex::Entry const& e = selectEntry(*this, i);
    util::assertion_check(e.value.indexByteCount != 0, "has space for index");
    uint64_t const end = fileOffsetSum({uint64_t(partitions_.runIn), e.offset, e.packLength,
                                        e.value.headerByteCount, e.value.indexByteCount});
    util::assertion_check(end <= fileSize(), "has space for index");
    indexRewriter_->select(e, direct);
}

// ---- area guard ----------------------------------------------------------------------------------

MXFAreaGuard::~MXFAreaGuard() = default;

void MXFAreaGuard::setLocator(Locator const& locator) {
    locator_ = &locator;
    DullKLVFilter::setLocator(locator);
}

// Positions must count from the start of the area, since limit_ is the area's size: with a limit
// of 1000, a length of 100 at 900 passes and one of 101 fails. An addition that overflows fails as
// well, instead of wrapping to a small end.
void MXFAreaGuard::check(uint64_t length) const {
    util::assertion_check(locator_ != nullptr, "has locator");
    std::streamoff const at = std::streamoff(locator_->getPosition());
    uint64_t end = 0;
    util::assertion_check(at >= 0 && !__builtin_add_overflow(uint64_t(at), length, &end) && end <= limit_,
                          "achievable padded length");
}

// Like the other start methods here, this checks before passing the item on, so that one that does
// not fit never reaches the writer.
bool MXFAreaGuard::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    check(length);
    return DullKLVFilter::startIndividualItem(key, length, buffer);
}
bool MXFAreaGuard::startUniversalSet(KLVKey const& key, uint64_t length) {
    check(length);
    return DullKLVFilter::startUniversalSet(key, length);
}
bool MXFAreaGuard::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                 LocalLengthType lengthType) {
    check(length);
    return DullKLVFilter::startLocalSet(key, length, tagType, lengthType);
}
bool MXFAreaGuard::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    check(length);
    return DullKLVFilter::startFixedLengthPack(key, length, buffer);
}
bool MXFAreaGuard::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    check(length);
    return DullKLVFilter::startVariableLengthPack(key, length, lengthType);
}
bool MXFAreaGuard::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                char*& buffer) {
    check(length);
    return DullKLVFilter::startWrapper(key, length, wrapperType, buffer);
}

// ---- partition packs -----------------------------------------------------------------------------

MXFStructureRewriter::~MXFStructureRewriter() = default;

// Replaces the pack of a partition already in the index; none can be added. The search is binary,
// so entries must be sorted by offset.
void MXFStructureRewriter::startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long) {
    MXFPartitionIndex& partitions = owner_.getPartitions();
    auto& entries = partitions.entries;
    auto const at =
        std::lower_bound(entries.begin(), entries.end(), value.thisPartition,
                         [](MXFPartitionIndex::Entry const& e, uint64_t o) { return e.offset < o; });
    util::assertion_check(at != entries.end() && at->offset == value.thisPartition, "partition exists");
    util::assertion_check(isPartitionPackKey(key), "valid partition key");
    // thisPartition counts from behind the run-in, file positions from before it; a negative
    // run-in counts as none.
    uint64_t const position =
        fileOffsetSum({uint64_t(partitions.runIn < 0 ? 0 : partitions.runIn), value.thisPartition});

    std::vector<unsigned char> bytes;
    codePartitionValue(value, bytes, true);
    // The new pack must take exactly the stored pack's bytes: a pack of another length would
    // overwrite the fill or metadata behind it, and every later position is computed from the stored
    // one. Both are compared before anything is written.
    std::iostream& file = owner_.getFile();
    owner_.seek(position, "successful seekg()");
    unsigned char stored[21];
    file.read(reinterpret_cast<char*>(stored), sizeof stored);
    util::assertion_check(file.gcount() == std::streamsize(sizeof stored), "successful read()");
    KLVKey storedKey;
    std::copy(stored, stored + 16, storedKey.data());
    util::assertion_check(isPartitionPackKey(storedKey) && partitionKind(storedKey) == partitionKind(key),
                          "is start of partition");
    // Big-endian length in the three bytes after 0x83: 00 01 04 gives 260. It covers the value
    // only, as bytes.size() does.
    uint64_t const storedLength =
        uint64_t(stored[17]) << 16 | uint64_t(stored[18]) << 8 | uint64_t(stored[19]);
    util::assertion_check(stored[16] == 0x83 && storedLength == bytes.size(), "same partition pack length");
    (void)stored[20];

    std::ostringstream coded;
    {
        GenericKLVWriter writer(coded);
        writer.startStream(true);
        // The same length form as the stored pack was checked to have, so that equal value lengths
        // mean equal packs as a whole.
        writer.changeBERLengthForm(0x83);
        writeFixedLengthPack(writer, key, bytes);
        writer.endStream(false);
    }
    owner_.writeAt(position, coded.str(), "successful seekg()");

    // The index follows only once the write has succeeded. Offset and pack length stay valid, as
    // neither has changed; the key may differ from the stored one within the same kind.
    at->key = key;
    at->value = value;
    MXFIndexCalculator& calculator = owner_.getCalculator();
    calculator.partitionsOrdered = calculator.checkOrder && MXFIndexCalculator::inOrder(partitions);
}

// ---- header metadata -----------------------------------------------------------------------------

MXFMetadataRewriter::MXFMetadataRewriter(MXFRewriter& owner)
    : owner_(owner), bufferWriter_(buffer_), fileWriter_(owner.getFile()), guard_(&fileWriter_),
      monitor_(&bufferWriter_), trailing_(this) {
    // Padded output goes to the monitor, which counts it, then to the buffer or through the guard
    // to the file, as select decides.
    setHandler(&monitor_);
}

MXFMetadataRewriter::~MXFMetadataRewriter() = default;

// Takes a copy of the entry, so changes made to the partition index after this call are not seen.
// A stream does not clear the selection, so further streams go to the same area until another is
// selected.
void MXFMetadataRewriter::select(MXFPartitionIndex::Entry const& entry, bool direct) {
    entry_ = entry;
    direct_ = direct;
    selected_ = true;
    guard_.setLimit(entry.value.headerByteCount);
    monitor_.setHandler(direct ? static_cast<KLVHandler*>(&guard_) : &bufferWriter_);
}

// The producer's positions are ignored: padding depends on the position in the output, which
// startStream supplies from the monitor.
void MXFMetadataRewriter::setLocator(Locator const&) {}

void MXFMetadataRewriter::startStream(bool accurate) {
    util::assertion_check(selected_, "has space for metadata");
    uint64_t const start =
        fileOffsetSum({uint64_t(owner_.getPartitions().runIn), entry_.offset, entry_.packLength});
    if (direct_) {
        // Direct output overwrites the area item by item, so what lies there is checked before the
        // first one; the buffered way checks just before its single write.
        owner_.checkKeyAt(start, isMetadataStart, "is start of metadata");
    } else {
        setFillItemKeyMode(buffer_, getFillItemKeyMode(owner_.getFile()));
        buffer_.str("");
        buffer_.clear();
    }
    // Counting restarts at 0 for each area, as the guard's limit and the final length check are
    // sizes of the area.
    monitor_.resetPosition();
    setPadding(PadToLength, entry_.value.kagSize, entry_.value.headerByteCount);
    // Named with its class because the setLocator of this class does nothing.
    KLVFiller::setLocator(monitor_.getLocator());
    KLVStreamPadder::startStream(accurate);
}

void MXFMetadataRewriter::endStream(bool aborted) {
    try {
        KLVStreamPadder::endStream(aborted);
    } catch (...) {
        // The writers hear of the end, so that the next rewrite can start.
        KLVFiller::endStream(true);
        throw;
    }
    if (direct_) {
        // Here the bytes are already in the file, so a wrong count can only be reported, not
        // undone.
        util::assertion_check(uint64_t(std::streamoff(monitor_.getLocator().getPosition())) ==
                                  entry_.value.headerByteCount,
                              "correct headerByteCount");
        return;
    }
    std::string const bytes = buffer_.str();
    // A size other than that of the area throws before the file is touched; a shorter or longer
    // run of bytes would leave old data behind it or overwrite what follows.
    util::assertion_check(bytes.size() == entry_.value.headerByteCount, "correct headerByteCount");
    // A stream its producer gave up on is not written.
    if (aborted)
        return;
    uint64_t const start =
        fileOffsetSum({uint64_t(owner_.getPartitions().runIn), entry_.offset, entry_.packLength});
    owner_.checkKeyAt(start, isMetadataStart, "is start of metadata");
    owner_.writeAt(start, bytes, "successful seekg()");
}

// ---- index ---------------------------------------------------------------------------------------

MXFIndexRewriter::MXFIndexRewriter(MXFRewriter& owner)
    : owner_(owner), bufferWriter_(buffer_), fileWriter_(owner.getFile()), guard_(&fileWriter_),
      monitor_(&bufferWriter_), padder_(&monitor_), coder_(padder_) {}

MXFIndexRewriter::~MXFIndexRewriter() = default;

void MXFIndexRewriter::select(MXFPartitionIndex::Entry const& entry, bool direct) {
    entry_ = entry;
    direct_ = direct;
    selected_ = true;
    guard_.setLimit(entry.value.indexByteCount);
    monitor_.setHandler(direct ? static_cast<KLVHandler*>(&guard_) : &bufferWriter_);
}

void MXFIndexRewriter::startIndex() {
    util::assertion_check(selected_, "has space for index");
    uint64_t const start = fileOffsetSum({uint64_t(owner_.getPartitions().runIn), entry_.offset,
                                          entry_.packLength, entry_.value.headerByteCount});
    if (direct_) {
        owner_.checkKeyAt(start, isIndexStart, "is start of index");
    } else {
        setFillItemKeyMode(buffer_, getFillItemKeyMode(owner_.getFile()));
        buffer_.str("");
        buffer_.clear();
    }
    monitor_.resetPosition();
    // Padding and locator have to be in place before the coder starts, as its items run through
    // the padder.
    padder_.setPadding(PadToLength, entry_.value.kagSize, entry_.value.indexByteCount);
    padder_.setLocator(monitor_.getLocator());
    coder_.startIndex();
}

void MXFIndexRewriter::handle(MXFIndexTableSegment const& segment) {
    coder_.handle(segment);
}

void MXFIndexRewriter::endIndex() {
    try {
        coder_.endIndex();
    } catch (...) {
        // The qualified call goes past the padder's own endStream, which may be what has just
        // failed, and still passes on the end of the stream.
        padder_.KLVFiller::endStream(true);
        throw;
    }
    if (direct_) {
        util::assertion_check(uint64_t(std::streamoff(monitor_.getLocator().getPosition())) ==
                                  entry_.value.indexByteCount,
                              "correct indexByteCount");
        return;
    }
    std::string const bytes = buffer_.str();
    util::assertion_check(bytes.size() == entry_.value.indexByteCount, "correct indexByteCount");
    uint64_t const start = fileOffsetSum({uint64_t(owner_.getPartitions().runIn), entry_.offset,
                                          entry_.packLength, entry_.value.headerByteCount});
    // For buffered output this is the first check of the stored bytes, as startIndex looks at them
    // only for direct output.
    owner_.checkKeyAt(start, isIndexStart, "is start of index");
    owner_.writeAt(start, bytes, "successful seekg()");
}
