/*
 * Watches replayed KLV and MXF events to learn where things lie in a file, and in several classes
 * stops the replay by exception once enough is known. The recorders derive a key's position from
 * the locator and the size of the length field, so locator and length form have to arrive before
 * the item they describe. Filters forward events to a target, one of them holding fill back until
 * something follows it. The last two classes work with partition lists: one turns stream offsets
 * into file offsets, the other fills the entry that initializePartition has chosen.
 */
#include "MXFOffsetGrabbers.h"

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

#include <wtqx/util/assertion.h>

#include <algorithm>

namespace {

// When an item is announced the locator stands just behind its key and length, so both are
// subtracted: position 1044 with a 4-byte length field gives 1044 - 4 - 16 = 1024. Once value
// bytes have been read the result would be too high.
int64_t keyOffset(Locator const* locator, unsigned lengthSize) {
    util::assertion_check(locator != nullptr, "has locator");
    return int64_t(std::streamoff(locator->getPosition())) - int64_t(lengthSize) - 16;
}

// The unknown form has no size to ask for, so it counts as 0.
unsigned lengthSizeOf(unsigned char form) {
    return form == BERUnknownForm ? 0 : getBERLengthSize(form);
}

} // namespace

// ---- throwers ------------------------------------------------------------------------------------

EndEditUnitThrower::~EndEditUnitThrower() = default;
// The exception is the way out of the running replay, so whoever starts the replay has to catch
// this type.
void EndEditUnitThrower::endEditUnit() {
    throw exception();
}

StartStreamThrower::~StartStreamThrower() = default;
void StartStreamThrower::startStream(bool) {
    throw exception();
}

MXFIndexGrabber::~MXFIndexGrabber() = default;
// Thrown at the end of the index, when the segments before it have already been stored by
// handle().
void MXFIndexGrabber::endIndex() {
    throw exception();
}
void MXFIndexGrabber::handle(MXFIndexTableSegment const& segment) {
    segments_.push_back(segment);
}

DullIndexHandler::~DullIndexHandler() = default;

MXFRandomIndexGrabber::~MXFRandomIndexGrabber() = default;
// Replaces the entries of an earlier random index instead of adding to them.
void MXFRandomIndexGrabber::randomIndex(MXFRandomIndex const& index) {
    entries_ = index.entries;
}

// ---- recorders -----------------------------------------------------------------------------------

MXFGCKeyOffetGrabber::MXFGCKeyOffetGrabber(Locator const& locator, MXFEssenceElementOffsets& elements)
    : locator_(locator), elements_(elements) {}
MXFGCKeyOffetGrabber::~MXFGCKeyOffetGrabber() = default;

// The form itself goes into the recorded element; its size is needed for the key's offset.
void MXFGCKeyOffetGrabber::changeBERLengthForm(unsigned char form) {
    form_ = form;
    lengthSize_ = lengthSizeOf(form);
}

// Records the element and returns false, so its data is not asked for. A key that is already in
// elements_ fails the assertion, so the map has to be emptied before another edit unit with the
// same keys is recorded. The length is the announced one, without key and length field.
bool MXFGCKeyOffetGrabber::wantsEssence(KLVKey const& key, unsigned long length, unsigned char*&) {
    util::assertion_check(elements_.find(key) == elements_.end(), "unique essence keys");
    MXFEssenceElementOffset e;
    e.offset = keyOffset(&locator_, lengthSize_);
    e.length = length;
    e.form = form_;
    elements_[key] = e;
    return false;
}

MXFGCSystemOffsetGrabber::MXFGCSystemOffsetGrabber(KLVHandler* target,
                                                   std::vector<MXFRecordedElement>& elements)
    : DullKLVFilter(target), elements_(elements) {}
MXFGCSystemOffsetGrabber::~MXFGCSystemOffsetGrabber() = default;

// Kept for the offsets taken here and forwarded so that the target has it too.
void MXFGCSystemOffsetGrabber::setLocator(Locator const& locator) {
    locator_ = &locator;
    DullKLVFilter::setLocator(locator);
}

void MXFGCSystemOffsetGrabber::changeBERLengthForm(unsigned char form) {
    lengthSize_ = lengthSizeOf(form);
    DullKLVFilter::changeBERLengthForm(form);
}

// First half of a record: the start has to be taken now, while the locator is just behind key and
// length. Returning true asks for the element, whose callback then completes the record.
bool MXFGCSystemOffsetGrabber::wantsSystemElement(KLVKey const&) {
    start_ = keyOffset(locator_, lengthSize_);
    return true;
}

// Runs when the element has been read and the locator stands at its end, so the length covers key,
// length field and value: from 1024 to 1144 it is 120.
void MXFGCSystemOffsetGrabber::record() {
    util::assertion_check(locator_ != nullptr, "has locator");
    MXFRecordedElement e;
    e.offset = start_;
    e.length = uint64_t(int64_t(std::streamoff(locator_->getPosition())) - start_);
    elements_.push_back(e);
}

// The contents do not matter here; this and the two callbacks below only mark the element's end.
void MXFGCSystemOffsetGrabber::localSetElement(KLVKey const&, MXFGCLocalItems const&) {
    record();
}
void MXFGCSystemOffsetGrabber::fixedPackElement(KLVKey const&, std::vector<unsigned char> const&) {
    record();
}
void MXFGCSystemOffsetGrabber::variablePackElement(KLVKey const&,
                                                   std::vector<std::vector<unsigned char>> const&) {
    record();
}

KLVFillItemOffsetGrabber::KLVFillItemOffsetGrabber(KLVHandler* target, std::vector<MXFRecordedElement>& fills)
    : DullKLVFilter(target), fills_(fills) {}
KLVFillItemOffsetGrabber::~KLVFillItemOffsetGrabber() = default;

void KLVFillItemOffsetGrabber::setLocator(Locator const& locator) {
    locator_ = &locator;
    DullKLVFilter::setLocator(locator);
}

void KLVFillItemOffsetGrabber::changeBERLengthForm(unsigned char form) {
    lengthSize_ = lengthSizeOf(form);
    DullKLVFilter::changeBERLengthForm(form);
}

// Fill is recorded whether or not the target wants its bytes, and the target's answer is returned
// unchanged. The full size is worked out from the announced length, without waiting for the end:
// 100 + 4 + 16 = 120.
bool KLVFillItemOffsetGrabber::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    bool const wanted = DullKLVFilter::startIndividualItem(key, length, buffer);
    if (key == labels::FillItemKey) {
        MXFRecordedElement e;
        e.offset = keyOffset(locator_, lengthSize_);
        e.length = length + lengthSize_ + 16;
        fills_.push_back(e);
    }
    return wanted;
}

// ---- trailing fill -------------------------------------------------------------------------------

TrailingFillItemFilter::~TrailingFillItemFilter() = default;

// A held length of 0 means that no fill is held, so this also forgets fill left over from a stream
// that broke off.
void TrailingFillItemFilter::startStream(bool accurate) {
    heldLength_ = 0;
    DullKLVFilter::startStream(accurate);
}

// Fill still held at this point had nothing after it, so it is dropped and the target never hears
// of it.
void TrailingFillItemFilter::endStream(bool aborted) {
    heldLength_ = 0;
    DullKLVFilter::endStream(aborted);
}

// Sends the held fill to the target as a complete item, with start, value and end. Only key and
// length were kept, so the value is written as zeros.
void TrailingFillItemFilter::releaseFill() {
    if (heldLength_ == 0)
        return;
    static char const zeros[4096] = {};
    KLVKey const key = heldKey_;
    uint64_t const length = heldLength_;
    // Cleared before the target is called, so an exception from there does not leave the fill to
    // be sent a second time.
    heldLength_ = 0;
    KLVHandler& target = getHandler();
    char* buffer = nullptr;
    if (target.startIndividualItem(key, length, buffer)) {
        // Blocks of at most 4096 bytes: a length of 10000 goes out as 4096, 4096 and 1808.
        for (uint64_t left = length; left != 0;) {
            uint64_t const n = std::min<uint64_t>(left, sizeof zeros);
            target.value(zeros, n);
            left -= n;
        }
    }
    target.endIndividualItem(key);
}

// Fill is not announced to the target yet. Its key and length are noted, and returning false
// declines its bytes.
bool TrailingFillItemFilter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    if (key == labels::FillItemKey) {
        heldKey_ = key;
        heldLength_ = length;
        return false;
    }
    // Another element follows the fill: it stays.
    releaseFill();
    return DullKLVFilter::startIndividualItem(key, length, buffer);
}

// The start of the fill was withheld, so its end must be too; releaseFill sends its own pair.
void TrailingFillItemFilter::endIndividualItem(KLVKey const& key) {
    if (key == labels::FillItemKey)
        return;
    DullKLVFilter::endIndividualItem(key);
}

// Like the other start methods below, this releases held fill before forwarding, so the target
// sees the fill ahead of the element that followed it.
bool TrailingFillItemFilter::startLabel(KLVKey const& key) {
    releaseFill();
    return DullKLVFilter::startLabel(key);
}
bool TrailingFillItemFilter::startUniversalSet(KLVKey const& key, uint64_t length) {
    releaseFill();
    return DullKLVFilter::startUniversalSet(key, length);
}
bool TrailingFillItemFilter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                           LocalLengthType lengthType) {
    releaseFill();
    return DullKLVFilter::startLocalSet(key, length, tagType, lengthType);
}
bool TrailingFillItemFilter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    releaseFill();
    return DullKLVFilter::startFixedLengthPack(key, length, buffer);
}
bool TrailingFillItemFilter::startVariableLengthPack(KLVKey const& key, uint64_t length,
                                                     LocalLengthType lengthType) {
    releaseFill();
    return DullKLVFilter::startVariableLengthPack(key, length, lengthType);
}
bool TrailingFillItemFilter::startVariableLengthItem(uint64_t length, char*& buffer) {
    releaseFill();
    return DullKLVFilter::startVariableLengthItem(length, buffer);
}
bool TrailingFillItemFilter::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                          char*& buffer) {
    releaseFill();
    return DullKLVFilter::startWrapper(key, length, wrapperType, buffer);
}

// ---- partition pack search -----------------------------------------------------------------------

PartitionPackOffsetGrabber::~PartitionPackOffsetGrabber() = default;

// Only a pointer is kept, so the locator has to live until endStream, which lets go of it; the
// next stream needs a new call.
void PartitionPackOffsetGrabber::setLocator(Locator const& locator) {
    locator_ = &locator;
}

void PartitionPackOffsetGrabber::changeBERLengthForm(unsigned char form) {
    form_ = form;
}

// In state_, 0 means no pack is pending, 1 inside a partition pack, 2 after its end and 3 inside
// the fill that follows it.
void PartitionPackOffsetGrabber::startStream(bool) {
    form_ = BERUnknownForm;
    candidate_ = 0;
    found_ = 0;
    state_ = 0;
}

// A finished pack counts once something else begins or the stream ends. In states 1 and 3 the pack
// or its fill was cut short, so the candidate is dropped and found_ keeps the earlier pack.
void PartitionPackOffsetGrabber::confirm() {
    if (state_ == 2)
        found_ = candidate_;
    state_ = 0;
}

void PartitionPackOffsetGrabber::endStream(bool) {
    confirm();
    locator_ = nullptr;
}

// The previous pack is confirmed before candidate_ is overwritten, so found_ ends up at the last
// complete partition pack of the stream.
bool PartitionPackOffsetGrabber::startFixedLengthPack(KLVKey const& key, uint64_t, char*&) {
    confirm();
    if (isPartitionPackKey(key)) {
        candidate_ = keyOffset(locator_, lengthSizeOf(form_));
        state_ = 1;
    }
    return true;
}

void PartitionPackOffsetGrabber::endFixedLengthPack(KLVKey const& key) {
    if (state_ == 1) {
        util::assertion_check(isPartitionPackKey(key), "expected fixed length pack");
        state_ = 2;
    }
}

// Fill right after a pack belongs to it, so the decision waits for the end of the fill; another
// item confirms the pack at once.
bool PartitionPackOffsetGrabber::startIndividualItem(KLVKey const& key, uint64_t, char*&) {
    if (state_ == 2 && key == labels::FillItemKey) {
        state_ = 3;
    } else {
        confirm();
    }
    return false;
}

// Pack and fill are both complete, so the candidate counts without waiting for a further item.
void PartitionPackOffsetGrabber::endIndividualItem(KLVKey const& key) {
    if (state_ != 3)
        return;
    util::assertion_check(key == labels::FillItemKey, "expected individual item");
    found_ = candidate_;
    state_ = 0;
}

// The start of another kind of item shows that a finished pack is complete; its contents are
// declined.
bool PartitionPackOffsetGrabber::startLabel(KLVKey const&) {
    confirm();
    return false;
}
bool PartitionPackOffsetGrabber::startUniversalSet(KLVKey const&, uint64_t) {
    confirm();
    return false;
}
bool PartitionPackOffsetGrabber::startLocalSet(KLVKey const&, uint64_t, LocalTagType, LocalLengthType) {
    confirm();
    return false;
}
bool PartitionPackOffsetGrabber::startVariableLengthPack(KLVKey const&, uint64_t, LocalLengthType) {
    confirm();
    return false;
}
bool PartitionPackOffsetGrabber::startWrapper(KLVKey const&, uint64_t, unsigned char, char*&) {
    confirm();
    return false;
}

// ---- index offsets -------------------------------------------------------------------------------

MXFIndexOffsetter::~MXFIndexOffsetter() = default;

void MXFIndexOffsetter::startIndex() {
    target_.startIndex();
}
void MXFIndexOffsetter::endIndex() {
    target_.endIndex();
}

// Works on a copy, since the segment is const. Each entry's stream offset is looked up in the
// partitions of the segment's bodySID and replaced by the file offset, so the target finds file
// positions in streamOffset. The partition list is checked per entry, so a segment without entries
// passes without one.
void MXFIndexOffsetter::handle(MXFIndexTableSegment const& segment) {
    MXFIndexTableSegment copy = segment;
    for (MXFIndexEntry& e : copy.indexEntryArray) {
        util::assertion_check(calculator_.partitions != nullptr, "partitions set");
        MXFPartitionIndex::Entry const& p =
            calculator_.partitionForStreamOffset(copy.bodySID, e.streamOffset);
        e.streamOffset = calculator_.fileOffsetIn(p, e.streamOffset);
    }
    target_.handle(copy);
}

// ---- partition grabber ---------------------------------------------------------------------------

MXFPartitionGrabber::MXFPartitionGrabber(MXFPartitionIndex& partitions, bool forward, bool stopAfterPack)
    : partitions_(partitions), forward_(forward), stopAfterPack_(stopAfterPack),
      lastKnown_(static_cast<long>(partitions.entries.size()) - 1) {}
MXFPartitionGrabber::~MXFPartitionGrabber() = default;

// Makes the partition at the given offset current. True means that the list already had an entry
// for it; false means that a new one was appended with only its offset set, to be filled by
// startPartition. The current entry and its neighbour in the reading direction are tried first,
// then the known ones are searched.
bool MXFPartitionGrabber::initializePartition(MXFRandomIndex::Entry const& where, uint32_t skipSID) {
    auto& entries = partitions_.entries;
    grabbed_ = false;
    skipIndexSID_ = skipSID;
    uint64_t const o = where.byteOffset;
    if (current_ < entries.size() && entries[current_].offset == o)
        return true;
    if (forward_) {
        if (current_ < entries.size() && current_ + 1 < entries.size() && entries[current_ + 1].offset == o) {
            ++current_;
            return true;
        }
    } else if (current_ > 0 && current_ <= entries.size() && entries[current_ - 1].offset == o) {
        --current_;
        return true;
    }
    // The binary search relies on the entries up to lastKnown_ being sorted by offset. With
    // offsets 0, 1000, 5000 and lastKnown_ 2, offset 1000 is found at index 1, while 3000 lands on
    // 5000, does not match and is appended as index 3, outside the searched range.
    if (lastKnown_ >= 0 && entries[std::size_t(lastKnown_)].offset >= o) {
        auto const end = entries.begin() + lastKnown_ + 1;
        auto const at =
            std::lower_bound(entries.begin(), end, o,
                             [](MXFPartitionIndex::Entry const& e, uint64_t v) { return e.offset < v; });
        if (at != end && at->offset == o) {
            current_ = std::size_t(at - entries.begin());
            return true;
        }
    }
    entries.push_back(MXFPartitionIndex::Entry());
    current_ = entries.size() - 1;
    entries.back().offset = o;
    // A lone entry at offset 0 starts a new known range; other appended entries leave lastKnown_
    // as it is.
    if (o == 0 && entries.size() == 1)
        lastKnown_ = 0;
    return false;
}

// The reference holds only until the list changes, as adding or removing entries can invalidate
// it.
MXFPartitionIndex::Entry& MXFPartitionGrabber::currentPartition() {
    util::assertion_check(!partitions_.entries.empty() && current_ < partitions_.entries.size(),
                          "initializePartition() called");
    return partitions_.entries[current_];
}

// With no known partition this is end(), so compare before dereferencing.
std::vector<MXFPartitionIndex::Entry>::iterator MXFPartitionGrabber::lastKnownPartition() {
    if (lastKnown_ < 0)
        return partitions_.entries.end();
    return partitions_.entries.begin() + lastKnown_;
}

// Has to follow a removal, so that lastKnown_ does not point past the list; for an empty list it
// becomes -1.
void MXFPartitionGrabber::lowerLastKnown() {
    long const last = static_cast<long>(partitions_.entries.size()) - 1;
    if (lastKnown_ > last)
        lastKnown_ = last;
}

// Returns the number of entries left. An empty list is allowed and gives 0; the current entry is
// afterwards the first one, if there is one.
std::size_t MXFPartitionGrabber::dropLastPartition() {
    if (!partitions_.entries.empty())
        partitions_.entries.pop_back();
    current_ = 0;
    lowerLastKnown();
    return partitions_.entries.size();
}

// Removes the current entry and those behind it: with five entries and current_ at 2, two remain.
std::size_t MXFPartitionGrabber::dropFromCurrent() {
    auto& entries = partitions_.entries;
    if (current_ < entries.size())
        entries.erase(entries.begin() + static_cast<long>(current_), entries.end());
    current_ = 0;
    lowerLastKnown();
    return entries.size();
}

// Stores the pack in the current entry, then throws unless the partition's index is wanted. It is
// not when only packs are asked for, when the partition has no index bytes, or when its indexSID
// is the one to skip; a skip value of 0 skips none. grabbed_ is set before the throw, so it tells
// that the pack was stored.
void MXFPartitionGrabber::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                         unsigned long packLength) {
    MXFPartitionIndex::Entry& e = currentPartition();
    e.key = key;
    e.value = value;
    e.packLength = packLength;
    grabbed_ = true;
    if (stopAfterPack_ || value.indexByteCount == 0 ||
        (skipIndexSID_ != 0 && skipIndexSID_ == value.indexSID))
        throw exception();
}

// Reached when startPartition let the replay run on for the index; the replay stops here, before
// the next partition.
void MXFPartitionGrabber::endPartition(KLVKey const&) {
    throw exception();
}
