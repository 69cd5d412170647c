/*
 * Cuts one flat run of KLV events into partitions by byte position. A partition pack is collected,
 * parsed and held back until a fill item behind it has been counted, then reported to the
 * structure handler; its header and index byte counts decide which of three KLV handlers gets the
 * elements that follow, as a stream of its own. The handlers share one locator holding the
 * position last taken from the input. With validation on, structure events first pass through the
 * validator, which keeps its own state and list of partition offsets. The input locator must be
 * set, and a run-in announced, before startStream.
 */
#include "MXFSplitter.h"

#include "MXFStructure.h"
#include "ReaderLabels.h"

#include <wtqx/util/assertion.h>

#include <stdexcept>

namespace {

bool isFillKey(KLVKey const& key) {
    return key == labels::FillItemKey;
}

// Byte 7, the registry version of the label, is left out of the comparison, so the same pattern
// matches whatever version it was registered under. Bytes 12 and 13 must each lie in 1 to 3, which
// gives nine accepted combinations; any other value there means the pattern is not a generalized
// one.
bool isGeneralizedOperationalPattern(KLVKey const& op) {
    static unsigned char const prefix[12] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01,
                                             0x01, 0x00, 0x0D, 0x01, 0x02, 0x01};
    for (std::size_t i = 0; i < 12; ++i)
        if (i != 7 && op[i] != prefix[i])
            return false;
    return op[12] >= 1 && op[12] <= 3 && op[13] >= 1 && op[13] <= 3;
}

std::string versionText(char const* words, unsigned major, unsigned minor) {
    return std::string(words) + " - " + std::to_string(major) + "." + std::to_string(minor) +
           " (implemented 1.2-1.3)";
}

} // namespace

// ---- validator --------------------------------------------------------------------------------

enum ValidatorState {
    // Has to stay the first enumerator: state_ is a plain int that the class initialises to 0.
    VIdle,
    VRunIn,
    VStarted,
    VInPartition,
    VAfterPartition,
    VInFooter,
    VAfterFooter,
    VAfterRandomIndex
};

MXFStructureValidator::MXFStructureValidator(MXFStructureHandler& target) : target_(target) {}
MXFStructureValidator::~MXFStructureValidator() = default;

void MXFStructureValidator::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
}
void MXFStructureValidator::setLocator(Locator const* locator) {
    locator_ = locator;
}

void MXFStructureValidator::error(util::uuid const& code, std::string const& text) {
    if (errorHandler_)
        errorHandler_->error(code, text);
}
void MXFStructureValidator::warning(util::uuid const& code, std::string const& text) {
    if (errorHandler_)
        errorHandler_->warning(code, text);
}

void MXFStructureValidator::runIn(unsigned long length) {
    util::assertion_check(state_ == VIdle, "before run-in");
    state_ = VRunIn;
    runIn_ = length;
}

void MXFStructureValidator::startStream() {
    util::assertion_check(state_ == VIdle || state_ == VRunIn, "before start");
    // Without a runIn call for this stream, the length left over from an earlier stream must not
    // count.
    if (state_ == VIdle)
        runIn_ = 0;
    state_ = VStarted;
    // With no locator the position counts as 0, so a stream with a non-zero run-in passes the next
    // check only if a locator is set and already stands behind the run-in.
    std::streamoff const position = locator_ ? std::streamoff(locator_->getPosition()) : 0;
    util::assertion_check(position >= 0 && uint64_t(position) == runIn_, "correct runIn");
    partitions_.clear();
    footer_ = 0;
    headerHasFooter_ = false;
    randomIndexSeen_ = false;
    target_.startStream();
}

void MXFStructureValidator::startPartition(KLVKey const& key, MXFPartitionValue const& value,
                                           unsigned long packLength) {
    util::assertion_check(isPartitionPackKey(key), "is partition");
    unsigned char const kind = partitionKind(key);
    // A partition in the wrong place of the file is reported and then handled like any other, so
    // its values are still checked and the target still hears of it. Only a call before
    // startStream or inside an open partition is a caller's mistake and fails the assertion.
    switch (state_) {
    case VStarted:
        if (kind != HeaderPartitionKind)
            error(labels::PartitionOrder, "missing header partition");
        break;
    case VAfterPartition:
        if (kind == HeaderPartitionKind)
            error(labels::PartitionOrder, "unexpected header partition");
        break;
    case VAfterFooter:
        error(labels::PartitionOrder, "unexpected partition");
        break;
    case VAfterRandomIndex:
        error(labels::PartitionOrderAfterIndex, "unexpected partition");
        break;
    default:
        util::assertion_check(false, "before partition");
    }
    state_ = kind == FooterPartitionKind ? VInFooter : VInPartition;

    // The generalized patterns do not allow any bytes before the header partition.
    if (runIn_ != 0 && isGeneralizedOperationalPattern(value.operationalPattern))
        error(labels::RunInProblem, "generalized operational pattern with run-in");

    // The order of the tests matters, since each one relies on those before it. 1.2 and 1.3 pass
    // silently, 1.4 gives a warning, 1.1 an error as an earlier version, 2.0 an error as an
    // incompatible one, and 1.300 is already caught as invalid.
    unsigned const major = value.majorVersion;
    unsigned const minor = value.minorVersion;
    if (major > 255 || minor > 255)
        error(labels::VersionUnsupported, versionText("invalid version", major, minor));
    else if (major != 1)
        error(labels::VersionUnsupported, versionText("incompatible version", major, minor));
    else if (minor >= 4)
        warning(labels::VersionOtherMinor, versionText("later version", major, minor));
    else if (minor <= 1)
        error(labels::VersionOtherMinor, versionText("earlier version", major, minor));

    if (locator_) {
        // Offsets in partition packs count from the header partition, not from the start of the
        // file. With a run-in of 100 and a header pack of 512 bytes including its fill, the
        // locator stands at 612 and p is 612 - 512 - 100 = 0. A negative p would wrap in the
        // unsigned offset, which is why the comparisons below test p < 0 first.
        int64_t const p =
            int64_t(std::streamoff(locator_->getPosition())) - int64_t(packLength) - int64_t(runIn_);
        uint64_t const offset = uint64_t(p);
        if (p < 0 || offset != value.thisPartition)
            warning(labels::ThisPartitionOffset, "incorrect thisPartition");
        // The first partition has no predecessor and must state 0.
        uint64_t const previous = partitions_.empty() ? 0 : partitions_.back().second;
        if (value.previousPartition != previous)
            warning(labels::PreviousPartitionOffset, "incorrect previousPartition");
        // footer_ holds the last non-zero footer offset stated by a header or body partition, 0
        // while none has stated one. A partition may leave the value at 0 without a warning, but
        // non-zero values must agree with each other, and the footer must lie where they said and
        // name its own offset.
        if (kind == FooterPartitionKind) {
            if (p < 0 || value.footerPartition != offset)
                warning(labels::FooterPartitionOffset, "incorrect footerPartition");
            if (footer_ != 0 && (p < 0 || footer_ != offset))
                warning(labels::FooterPartitionOffset, "incorrect previous footerPartition");
        } else if (value.footerPartition != 0) {
            if (footer_ != 0 && footer_ != value.footerPartition)
                warning(labels::FooterPartitionOffset, "inconsistent footerPartition");
            footer_ = value.footerPartition;
        }
        partitions_.emplace_back(value.bodySID, offset);
    }

    // A kagSize of 0 would divide by zero in the remainders below. With a kagSize of 512, a
    // headerByteCount of 1536 passes and 1600 gives a warning.
    if (value.kagSize != 0) {
        if (value.headerByteCount % value.kagSize != 0)
            warning(labels::HeaderByteCountKAG, "headerByteCount is not a multiple of kagSize");
        if (value.indexByteCount % value.kagSize != 0)
            warning(labels::IndexByteCountKAG, "indexByteCount is not a multiple of kagSize");
    }
    if ((value.indexSID == 0) != (value.indexByteCount == 0))
        warning(labels::IndexSIDByteCount, "inconsistent indexSID and indexByteCount");
    if (value.bodySID == 0 && value.bodyOffset != 0)
        warning(labels::BodySIDOffset, "inconsistent bodySID and bodyOffset");
    if (kind == FooterPartitionKind && value.bodySID != 0)
        warning(labels::BodySIDOffset, "non-zero bodySID in footer");
    // Only the header partition's value is kept for the check in endStream; a footer offset that
    // first appears in a body partition does not satisfy it.
    if (kind == HeaderPartitionKind)
        headerHasFooter_ = value.footerPartition != 0;
    target_.startPartition(key, value, packLength);
}

void MXFStructureValidator::endPartition(KLVKey const& key) {
    if (state_ == VInFooter) {
        util::assertion_check(isPartitionPackKey(key) && partitionKind(key) == FooterPartitionKind,
                              "is footer partition");
        state_ = VAfterFooter;
    } else if (state_ == VInPartition) {
        util::assertion_check(isPartitionPackKey(key) && partitionKind(key) != FooterPartitionKind,
                              "is header or body partition");
        state_ = VAfterPartition;
    } else {
        util::assertion_check(false, "in partition");
    }
    target_.endPartition(key);
}

void MXFStructureValidator::randomIndex(MXFRandomIndex const& index) {
    randomIndexSeen_ = true;
    // An index before the first partition, or a second index, is a fault of the file and is
    // reported; an index inside an open partition or outside a stream is a fault of the caller.
    if (state_ == VStarted || state_ == VAfterRandomIndex)
        error(labels::PartitionOrderAfterIndex, "unexpected random index");
    else
        util::assertion_check(state_ == VAfterPartition || state_ == VAfterFooter, "before random index");
    state_ = VAfterRandomIndex;
    // partitions_ is filled only while a locator is set, so without one there is nothing to
    // compare. Entries must match in number, in file order, and in both bodySID and offset.
    if (locator_) {
        bool same = index.entries.size() == partitions_.size();
        for (std::size_t i = 0; same && i < partitions_.size(); ++i)
            same = index.entries[i].bodySID == partitions_[i].first &&
                   index.entries[i].byteOffset == partitions_[i].second;
        if (!same)
            warning(labels::RandomIndexValue, "incorrect random index value");
    }
    target_.randomIndex(index);
}

void MXFStructureValidator::endStream(bool aborted) {
    // A reader needs one way to find the footer: through the header partition or through a random
    // index. An aborted stream may simply not have reached the index, so it is not blamed.
    if (!aborted && !headerHasFooter_ && !randomIndexSeen_)
        error(labels::PartitionOrderAfterIndex,
              "missing random index or non-zero footerPartition in the header partition pack");
    // Back to the start, so that the object can take another stream; the locator has to be set
    // again for it.
    state_ = VIdle;
    locator_ = nullptr;
    target_.endStream(aborted);
}

// ---- splitter ---------------------------------------------------------------------------------

MXFSplitter::MXFSplitter(MXFStructureHandler& structure, KLVHandler& metadata, KLVHandler& index,
                         KLVHandler& essence, bool validate)
    : structure_(&structure), metadata_(metadata), index_(index), essence_(essence) {
    // The validator is put in front of the caller's handler, and all later structure events go
    // through structure_, so the rest of the class need not know whether validation is on.
    if (validate) {
        ownedValidator_.reset(new MXFStructureValidator(structure));
        structure_ = ownedValidator_.get();
    }
}

MXFSplitter::~MXFSplitter() = default;

void MXFSplitter::setErrorHandler(ErrorHandler* handler) {
    errorHandler_ = handler;
    if (ownedValidator_)
        ownedValidator_->setErrorHandler(handler);
}

void MXFSplitter::runIn(unsigned long length) {
    util::assertion_check(state_ == Idle, "before start");
    structure_->runIn(length);
}

// The error handler is told first and may throw an exception of its own; if it returns, the throw
// below still stops the read, so callers can rely on control not coming back.
void MXFSplitter::fatal(util::uuid const& code, std::string const& text) {
    if (errorHandler_)
        errorHandler_->fatalError(code, text);
    throw std::runtime_error(text);
}

void MXFSplitter::update() {
    util::assertion_check(input_ != nullptr, "has locator");
    delegated_.setPosition(input_->getPosition());
}

// The report waits until the element after the pack is known, because packLength_ must include a
// fill item that follows. The state becomes Header even when headerByteCount is 0; advance() then
// moves on.
void MXFSplitter::openPartition() {
    util::assertion_check(!inPartition_, "is not in partition");
    inPartition_ = true;
    state_ = Header;
    structure_->startPartition(packKey_, packValue_, static_cast<unsigned long>(packLength_));
}

// Chosen from state_ alone, with the essence handler for any state other than Header and Index.
// Callers therefore check the state first and must not change it before the region's last event
// has been sent.
KLVHandler& MXFSplitter::region() {
    return state_ == Header ? metadata_ : state_ == Index ? index_ : essence_;
}

void MXFSplitter::requireRegion(char const* text) const {
    util::assertion_check(state_ == Header || state_ == Index || state_ == Body, text);
}

// A region in which no element began was never started, so its handler gets no endStream either.
void MXFSplitter::endRegion(bool aborted) {
    if (delegateStarted_) {
        delegateStarted_ = false;
        region().endStream(aborted);
    }
}

// Moves to the next region once the last known position reaches the end computed from the pack.
// With a pack at 1000 of 512 bytes, headerByteCount 1536 and indexByteCount 0, both ends are 3048:
// an element ending at 2500 leaves the state at Header, one ending at 3048 passes through Index to
// Body in the same call, and one ending at 3100 straddles the border and is fatal.
void MXFSplitter::advance() {
    if (state_ != Header && state_ != Index)
        return;
    std::streamoff const at = std::streamoff(delegated_.getPosition());
    uint64_t const position = at < 0 ? 0 : uint64_t(at);
    // Counts come from the file: a sum that does not fit cannot end where any element ends.
    uint64_t headerEnd = 0;
    if (packStart_ < 0 || __builtin_add_overflow(uint64_t(packStart_), packLength_, &headerEnd) ||
        __builtin_add_overflow(headerEnd, packValue_.headerByteCount, &headerEnd))
        fatal(labels::RegionByteCount, "incorrect headerByteCount");
    if (state_ == Header) {
        if (headerEnd < position)
            fatal(labels::RegionByteCount, "incorrect headerByteCount");
        if (headerEnd > position)
            return;
        endRegion(false);
        state_ = Index;
    }
    // Reached from Header without returning, so that an empty index region is passed at once.
    uint64_t indexEnd = 0;
    if (__builtin_add_overflow(headerEnd, packValue_.indexByteCount, &indexEnd))
        fatal(labels::RegionByteCount, "incorrect indexByteCount");
    if (indexEnd < position)
        fatal(labels::RegionByteCount, "incorrect indexByteCount");
    if (indexEnd == position) {
        endRegion(false);
        state_ = Body;
    }
}

// Starts the region's handler at its first element rather than when the region opens. startStream
// runs before update(), so the handler sees the position where the region begins; only then does
// the locator move on to the current element.
KLVHandler& MXFSplitter::startRegion() {
    requireRegion("is delegating state");
    KLVHandler& handler = region();
    if (delegateStarted_) {
        update();
        return handler;
    }
    handler.setLocator(delegated_);
    delegateStarted_ = true;
    handler.startStream(true);
    update();
    handler.changeBERLengthForm(berForm_);
    return handler;
}

// Start events other than fixed-length packs: the element belongs to the current region.
bool MXFSplitter::unexpected(char const* text, KLVKey const& key) {
    if (state_ == AfterPack)
        openPartition();
    // There is no update() before this call: the locator still holds the end of the previous
    // element, which is the first byte of this one and the position the region borders are
    // compared with.
    advance();
    if (state_ != Header && state_ != Index && state_ != Body)
        fatal(labels::UnexpectedElement, std::string(text) + " - " + key.toString());
    return true;
}

void MXFSplitter::setLocator(Locator const& locator) {
    input_ = &locator;
}

void MXFSplitter::startStream(bool accurate) {
    util::assertion_check(state_ == Idle, "before start");
    // Region borders are found by comparing positions with byte counts, which needs exact lengths.
    util::assertion_check(accurate, "has accurate lengths");
    update();
    if (ownedValidator_)
        ownedValidator_->setLocator(&delegated_);
    state_ = Started;
    inPartition_ = false;
    delegateStarted_ = false;
    berForm_ = 0x80;
    structure_->startStream();
}

void MXFSplitter::endStream(bool aborted) {
    update();
    input_ = nullptr;
    try {
        // A pack that is the last element of the file has no following element to trigger its
        // report, so it is opened here.
        if (state_ == AfterPack)
            openPartition();
        // After a complete read the position must have reached the body. Still being in Header or
        // Index means the file ended before the bytes its pack announced.
        if (!aborted) {
            advance();
            if (state_ == Index)
                fatal(labels::RegionByteCount, "incorrect indexByteCount");
            if (state_ == Header)
                fatal(labels::RegionByteCount, "incorrect headerByteCount");
        }
    } catch (...) {
        // The file ended inside a region: everything that was opened still hears of the end.
        finish(true);
        throw;
    }
    finish(aborted);
}

void MXFSplitter::finish(bool aborted) {
    // endRegion() picks the handler from state_, so the region is closed before the state goes
    // back to Idle. The order for the listeners is region end, partition end, stream end.
    State const was = state_;
    if (was == Header || was == Index || was == Body)
        endRegion(aborted);
    delegateStarted_ = false;
    state_ = Idle;
    if (inPartition_) {
        inPartition_ = false;
        structure_->endPartition(packKey_);
    }
    if (was != Idle)
        structure_->endStream(aborted);
}

// The form is remembered even when no region is running, because startRegion() passes it to each
// new handler and the random index is parsed with it.
void MXFSplitter::changeBERLengthForm(unsigned char form) {
    berForm_ = form;
    if ((state_ == Header || state_ == Index || state_ == Body) && delegateStarted_)
        region().changeBERLengthForm(form);
}

bool MXFSplitter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    if (state_ == AfterPack) {
        // The fill directly behind a pack counts as part of the pack and is declined here;
        // endIndividualItem() adds its length. Just one is taken this way, since the partition is
        // open afterwards and a second fill goes to the region's handler.
        if (isFillKey(key))
            return false;
        openPartition();
    }
    advance();
    if (state_ != Header && state_ != Index && state_ != Body)
        fatal(labels::UnexpectedElement, "unexpected individual item - " + key.toString());
    return startRegion().startIndividualItem(key, length, buffer);
}

void MXFSplitter::endIndividualItem(KLVKey const& key) {
    update();
    if (state_ == Header || state_ == Index || state_ == Body) {
        region().endIndividualItem(key);
        advance();
        return;
    }
    util::assertion_check(state_ == AfterPack && isFillKey(key), "expected individual item");
    // Measured again from the start of the pack, now including the fill: a pack from 1000 to 1136
    // whose fill ends at 1512 goes from 136 to 512 bytes.
    packLength_ = uint64_t(std::streamoff(delegated_.getPosition()) - packStart_);
    openPartition();
}

bool MXFSplitter::startLabel(KLVKey const& key) {
    unexpected("unexpected label", key);
    return startRegion().startLabel(key);
}
void MXFSplitter::endLabel(KLVKey const& key) {
    update();
    requireRegion("expected label");
    region().endLabel(key);
    // Called only after the handler has had its end event, so that a region ending with this
    // element is closed at once and in the right order.
    advance();
}

bool MXFSplitter::startUniversalSet(KLVKey const& key, uint64_t length) {
    unexpected("unexpected universal set", key);
    return startRegion().startUniversalSet(key, length);
}
void MXFSplitter::endUniversalSet(KLVKey const& key) {
    update();
    requireRegion("expected universal set");
    region().endUniversalSet(key);
    advance();
}

bool MXFSplitter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                LocalLengthType lengthType) {
    unexpected("unexpected local set", key);
    return startRegion().startLocalSet(key, length, tagType, lengthType);
}
void MXFSplitter::endLocalSet(KLVKey const& key) {
    update();
    requireRegion("expected local set");
    region().endLocalSet(key);
    advance();
}

bool MXFSplitter::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    update();
    requireRegion("expected local item");
    return region().startLocalItem(tag, length, buffer);
}
// Does not call advance(): the last item of the last set ends exactly where the region does, and
// closing the region here would cut off the endLocalSet still to come.
void MXFSplitter::endLocalItem(uint32_t tag) {
    update();
    requireRegion("expected local item");
    region().endLocalItem(tag);
}

bool MXFSplitter::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    unexpected("unexpected variable length pack", key);
    return startRegion().startVariableLengthPack(key, length, lengthType);
}
void MXFSplitter::endVariableLengthPack(KLVKey const& key) {
    update();
    requireRegion("expected variable length pack");
    region().endVariableLengthPack(key);
    advance();
}

bool MXFSplitter::startVariableLengthItem(uint64_t length, char*& buffer) {
    update();
    requireRegion("expected variable length item");
    return region().startVariableLengthItem(length, buffer);
}
// As with local items, the region may end at this position but must stay open until the end of the
// pack.
void MXFSplitter::endVariableLengthItem() {
    update();
    requireRegion("expected variable length item");
    region().endVariableLengthItem();
}

bool MXFSplitter::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) {
    unexpected("unexpected wrapper", key);
    return startRegion().startWrapper(key, length, wrapperType, buffer);
}
void MXFSplitter::endWrapper(KLVKey const& key) {
    update();
    requireRegion("expected wrapper");
    region().endWrapper(key);
    advance();
}

// The one place where a partition ends before the stream does: a partition pack or random index
// pack met in the body closes the body region and then the partition. Inside the header or index
// region the byte counts have precedence, and such a pack is passed to the region's handler like
// any other.
bool MXFSplitter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    if (state_ == AfterPack)
        openPartition();
    advance();
    bool const structural = isPartitionPackKey(key) || isRandomIndexPackKey(key);
    switch (state_) {
    case Body:
        if (!structural)
            return startRegion().startFixedLengthPack(key, length, buffer);
        endRegion(false);
        if (inPartition_) {
            inPartition_ = false;
            structure_->endPartition(packKey_);
        }
        break;
    case Header:
    case Index:
        return startRegion().startFixedLengthPack(key, length, buffer);
    case Started:
        if (structural)
            break;
        // fall through
    default:
        fatal(labels::UnexpectedElement, "unexpected fixed length pack - " + key.toString());
    }
    // Still the end of the previous element, hence the first byte of the pack's key; an update()
    // before this line would shift the start and with it every region border of the partition.
    packStart_ = std::streamoff(delegated_.getPosition());
    state_ = isRandomIndexPackKey(key) ? InRandomIndex : InPack;
    // The announced length is not reserved: the bytes that arrive make the value.
    packBytes_.clear();
    return true;
}

void MXFSplitter::value(char const* data, uint64_t size) {
    update();
    if (state_ == InPack || state_ == InRandomIndex) {
        packBytes_.insert(packBytes_.end(), data, data + size);
        return;
    }
    requireRegion("expected value");
    region().value(data, size);
}

void MXFSplitter::endFixedLengthPack(KLVKey const& key) {
    update();
    switch (state_) {
    case InRandomIndex: {
        util::assertion_check(isRandomIndexPackKey(key), "expected fixed length pack");
        // Set before parsing, so a bad index still counts as read. Its value is reported as an
        // error, not a fatal one, and the structure handler simply hears of no index.
        state_ = AfterRandomIndex;
        MXFRandomIndex index;
        try {
            parseRandomIndex(packBytes_, index.entries, berForm_);
            util::assertion_check(!index.entries.empty(), "has entries");
        } catch (std::exception const& e) {
            if (errorHandler_)
                errorHandler_->error(labels::RandomIndexValue,
                                     std::string("invalid random index value - ") + e.what());
            index.entries.clear();
        }
        if (!index.entries.empty())
            structure_->randomIndex(index);
        break;
    }
    case Header:
    case Index:
    case Body:
        region().endFixedLengthPack(key);
        advance();
        break;
    case InPack: {
        util::assertion_check(isPartitionPackKey(key), "expected fixed length pack");
        MXFPartitionValue value;
        try {
            parsePartitionValue(packBytes_, value);
        } catch (std::exception const& e) {
            fatal(labels::PartitionValueInvalid, std::string("invalid partition value - ") + e.what());
        }
        // Kept as members because openPartition() needs them later, and the key once more when the
        // partition ends.
        packKey_ = key;
        packValue_ = value;
        packLength_ = uint64_t(std::streamoff(delegated_.getPosition()) - packStart_);
        state_ = AfterPack;
        break;
    }
    default:
        util::assertion_check(false, "expected fixed length pack");
    }
}
