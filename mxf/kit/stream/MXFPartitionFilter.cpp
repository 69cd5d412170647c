/*
 * Compares, before each top-level element, the end of the element before it with the stop
 * position, and forwards the event if it may pass. That end is recorded at the end events, so at a
 * start event it is where the new element's key begins. Items inside sets and packs are forwarded
 * unchecked. A locator must be set before the stream starts, and again for each further stream,
 * because ending one forgets it.
 */
#include "MXFPartitionFilter.h"

#include "MXFStructure.h"

#include <wtqx/util/assertion.h>

MXFPartitionFilter::MXFPartitionFilter(int64_t stopPosition) : stopPosition_(stopPosition) {}
MXFPartitionFilter::MXFPartitionFilter(KLVHandler* target, int64_t stopPosition)
    : KLVFilter(target), stopPosition_(stopPosition) {}
MXFPartitionFilter::~MXFPartitionFilter() = default;

// A stop position of -1 means no bound. With 1000, an element beginning at 999 passes and one
// beginning at 1000 does not.
bool MXFPartitionFilter::beforeStop() const {
    return stopPosition_ == -1 || std::streamoff(position_) < stopPosition_;
}

// The target gets an ordinary, not aborted, end of stream before the throw, so it can finish its
// work although the reader is cut off.
void MXFPartitionFilter::stop() {
    endStream(false);
    throw StopPosition();
}

void MXFPartitionFilter::record() {
    if (locator_)
        position_ = locator_->getPosition();
}

void MXFPartitionFilter::setLocator(Locator const& locator) {
    locator_ = &locator;
    getHandler().setLocator(locator);
}

void MXFPartitionFilter::startStream(bool accurate) {
    if (locator_ == nullptr)
        util::assertion_check(false, "has locator");
    if (!accurate)
        util::assertion_check(false, "has accurate lengths");
    record();
    // Stopping here, before started_ is set, means the target hears neither a start nor an end for
    // an empty slice.
    if (!beforeStop())
        stop();
    started_ = true;
    getHandler().startStream(accurate);
}

// The recorded position outlives the stream, so getPosition() still answers after a throw. A
// second end, after stop() has already sent one, gets no further than the started_ check.
void MXFPartitionFilter::endStream(bool aborted) {
    locator_ = nullptr;
    if (!started_)
        return;
    started_ = false;
    getHandler().endStream(aborted);
}

void MXFPartitionFilter::changeBERLengthForm(unsigned char form) {
    getHandler().changeBERLengthForm(form);
}

bool MXFPartitionFilter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    if (!beforeStop())
        stop();
    return getHandler().startIndividualItem(key, length, buffer);
}
void MXFPartitionFilter::endIndividualItem(KLVKey const& key) {
    // Recorded before the target is told, so the position is right even if the target throws.
    record();
    getHandler().endIndividualItem(key);
}

bool MXFPartitionFilter::startLabel(KLVKey const& key) {
    if (!beforeStop())
        stop();
    return getHandler().startLabel(key);
}
void MXFPartitionFilter::endLabel(KLVKey const& key) {
    record();
    getHandler().endLabel(key);
}

bool MXFPartitionFilter::startUniversalSet(KLVKey const& key, uint64_t length) {
    if (!beforeStop())
        stop();
    return getHandler().startUniversalSet(key, length);
}
void MXFPartitionFilter::endUniversalSet(KLVKey const& key) {
    record();
    getHandler().endUniversalSet(key);
}

bool MXFPartitionFilter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                       LocalLengthType lengthType) {
    if (!beforeStop())
        stop();
    return getHandler().startLocalSet(key, length, tagType, lengthType);
}
void MXFPartitionFilter::endLocalSet(KLVKey const& key) {
    record();
    getHandler().endLocalSet(key);
}

bool MXFPartitionFilter::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    return getHandler().startLocalItem(tag, length, buffer);
}
void MXFPartitionFilter::endLocalItem(uint32_t tag) {
    getHandler().endLocalItem(tag);
}

bool MXFPartitionFilter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    if (!beforeStop())
        stop();
    // Tested after the stop position: a pack beginning exactly there raises StopPosition, not
    // EndPartition. The recorded position stays at the start of the pack's key.
    if (isPartitionPackKey(key)) {
        endStream(false);
        throw EndPartition();
    }
    return getHandler().startFixedLengthPack(key, length, buffer);
}
void MXFPartitionFilter::endFixedLengthPack(KLVKey const& key) {
    record();
    getHandler().endFixedLengthPack(key);
}

bool MXFPartitionFilter::startVariableLengthPack(KLVKey const& key, uint64_t length,
                                                 LocalLengthType lengthType) {
    if (!beforeStop())
        stop();
    return getHandler().startVariableLengthPack(key, length, lengthType);
}
void MXFPartitionFilter::endVariableLengthPack(KLVKey const& key) {
    record();
    getHandler().endVariableLengthPack(key);
}

bool MXFPartitionFilter::startVariableLengthItem(uint64_t length, char*& buffer) {
    return getHandler().startVariableLengthItem(length, buffer);
}
void MXFPartitionFilter::endVariableLengthItem() {
    getHandler().endVariableLengthItem();
}

bool MXFPartitionFilter::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType,
                                      char*& buffer) {
    if (!beforeStop())
        stop();
    return getHandler().startWrapper(key, length, wrapperType, buffer);
}
void MXFPartitionFilter::endWrapper(KLVKey const& key) {
    record();
    getHandler().endWrapper(key);
}

void MXFPartitionFilter::value(char const* data, uint64_t size) {
    getHandler().value(data, size);
}
