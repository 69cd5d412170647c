#include <wtqx/KLVMonitor.h>

#include <wtqx/KLVCoding.h>

#include <wtqx/util/assertion.h>

MonitoredLocator::~MonitoredLocator() = default;

KLVMonitor::KLVMonitor(KLVHandler* target)
    : KLVFilter(target), lengthFieldSize_(0), tagSize_(0), itemLengthFieldSize_(0), itemLengthsAreBER_(0),
      pendingSkip_(0) {}

KLVMonitor::~KLVMonitor() = default;

MonitoredLocator const& KLVMonitor::getLocator() const {
    return locator_;
}

void KLVMonitor::resetPosition() {
    locator_.reset();
}

void KLVMonitor::advance(uint64_t n) {
    if (n != 0)
        locator_.setOffset(std::streamoff(locator_.getPosition()) + static_cast<std::streamoff>(n));
}

void KLVMonitor::noteDeclined(bool accepted, uint64_t length) {
    pendingSkip_ = accepted ? 0 : length;
}

void KLVMonitor::settle() {
    advance(pendingSkip_);
    pendingSkip_ = 0;
}

void KLVMonitor::setLocator(Locator const&) {}

void KLVMonitor::startStream(bool accurate) {
    util::assertion_check(accurate, "accurate monitoring is possible");
    getHandler().setLocator(locator_);
    getHandler().startStream(accurate);
    pendingSkip_ = 0;
}

void KLVMonitor::endStream(bool aborted) {
    settle();
    getHandler().endStream(aborted);
}

void KLVMonitor::changeBERLengthForm(unsigned char form) {
    lengthFieldSize_ = form == 1 ? 1 : static_cast<unsigned char>((form & 0x7F) + 1);
    if (itemLengthsAreBER_)
        itemLengthFieldSize_ = lengthFieldSize_;
    getHandler().changeBERLengthForm(form);
}

bool KLVMonitor::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    advance(16 + lengthFieldSize_);
    bool const accepted = getHandler().startIndividualItem(key, length, buffer);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endIndividualItem(KLVKey const& key) {
    settle();
    getHandler().endIndividualItem(key);
}

bool KLVMonitor::startLabel(KLVKey const& key) {
    advance(16);
    return getHandler().startLabel(key);
}

void KLVMonitor::endLabel(KLVKey const& key) {
    getHandler().endLabel(key);
}

bool KLVMonitor::startUniversalSet(KLVKey const& key, uint64_t length) {
    advance(16 + lengthFieldSize_);
    bool const accepted = getHandler().startUniversalSet(key, length);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endUniversalSet(KLVKey const& key) {
    settle();
    getHandler().endUniversalSet(key);
}

bool KLVMonitor::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                               LocalLengthType lengthType) {
    advance(16 + lengthFieldSize_);
    tagSize_ = tagType == 0 ? 1 : tagType == 1 ? 2 : 4;
    if (lengthType == 0) {
        itemLengthsAreBER_ = 1;
        itemLengthFieldSize_ = lengthFieldSize_;
    } else {
        itemLengthsAreBER_ = 0;
        itemLengthFieldSize_ = lengthType == 3 ? 4 : lengthType;
    }
    bool const accepted = getHandler().startLocalSet(key, length, tagType, lengthType);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endLocalSet(KLVKey const& key) {
    settle();
    itemLengthsAreBER_ = 0;
    getHandler().endLocalSet(key);
}

bool KLVMonitor::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    advance(tagSize_ + itemLengthFieldSize_);
    bool const accepted = getHandler().startLocalItem(tag, length, buffer);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endLocalItem(uint32_t tag) {
    settle();
    getHandler().endLocalItem(tag);
}

bool KLVMonitor::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    advance(16 + lengthFieldSize_);
    bool const accepted = getHandler().startFixedLengthPack(key, length, buffer);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endFixedLengthPack(KLVKey const& key) {
    settle();
    getHandler().endFixedLengthPack(key);
}

bool KLVMonitor::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    advance(16 + lengthFieldSize_);
    if (lengthType == 0) {
        itemLengthsAreBER_ = 1;
        itemLengthFieldSize_ = lengthFieldSize_;
    } else {
        itemLengthsAreBER_ = 0;
        itemLengthFieldSize_ = lengthType == 3 ? 4 : lengthType;
    }
    bool const accepted = getHandler().startVariableLengthPack(key, length, lengthType);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endVariableLengthPack(KLVKey const& key) {
    settle();
    itemLengthsAreBER_ = 0;
    getHandler().endVariableLengthPack(key);
}

bool KLVMonitor::startVariableLengthItem(uint64_t length, char*& buffer) {
    advance(itemLengthFieldSize_);
    bool const accepted = getHandler().startVariableLengthItem(length, buffer);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endVariableLengthItem() {
    settle();
    getHandler().endVariableLengthItem();
}

bool KLVMonitor::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) {
    advance(16 + lengthFieldSize_);
    bool const accepted = getHandler().startWrapper(key, length, wrapperType, buffer);
    noteDeclined(accepted, length);
    return accepted;
}

void KLVMonitor::endWrapper(KLVKey const& key) {
    settle();
    getHandler().endWrapper(key);
}

void KLVMonitor::value(char const* data, uint64_t size) {
    advance(size);
    getHandler().value(data, size);
}

KLVTeller::KLVTeller(std::istream& in, KLVHandler* target) : KLVFilter(target), in_(in) {}

KLVTeller::~KLVTeller() = default;

InputLocator const& KLVTeller::getLocator() const {
    return locator_;
}

void KLVTeller::tell() {
    // tellg refuses to answer at end of file; the state is cleared for the question only.
    std::ios_base::iostate const state = in_.rdstate();
    if (state & std::ios_base::failbit) {
        locator_.setPosition(std::streamoff(-1));
        return;
    }
    if (state & std::ios_base::badbit) {
        in_.setstate(std::ios_base::failbit); // as tellg would
        locator_.setPosition(std::streamoff(-1));
        return;
    }
    // tellg's answer without its sentry: every event of a read asks, and the state is known good.
    std::streampos at(std::streamoff(-1));
    try {
        at = in_.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    } catch (...) {
        // As tellg: the stream goes bad, and the failure leaves only when the stream asks for it.
        try {
            in_.setstate(std::ios_base::badbit);
        } catch (std::ios_base::failure const&) {
        }
        if (in_.exceptions() & std::ios_base::badbit)
            throw;
    }
    locator_.setPosition(at);
}

void KLVTeller::setLocator(Locator const&) {}

void KLVTeller::startStream(bool accurate) {
    tell();
    getHandler().setLocator(locator_);
    getHandler().startStream(accurate);
}

void KLVTeller::endStream(bool aborted) {
    tell();
    getHandler().endStream(aborted);
}

void KLVTeller::changeBERLengthForm(unsigned char form) {
    tell();
    getHandler().changeBERLengthForm(form);
}

bool KLVTeller::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    tell();
    return getHandler().startIndividualItem(key, length, buffer);
}

void KLVTeller::endIndividualItem(KLVKey const& key) {
    tell();
    getHandler().endIndividualItem(key);
}

bool KLVTeller::startLabel(KLVKey const& key) {
    tell();
    return getHandler().startLabel(key);
}

void KLVTeller::endLabel(KLVKey const& key) {
    tell();
    getHandler().endLabel(key);
}

bool KLVTeller::startUniversalSet(KLVKey const& key, uint64_t length) {
    tell();
    return getHandler().startUniversalSet(key, length);
}

void KLVTeller::endUniversalSet(KLVKey const& key) {
    tell();
    getHandler().endUniversalSet(key);
}

bool KLVTeller::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                              LocalLengthType lengthType) {
    tell();
    return getHandler().startLocalSet(key, length, tagType, lengthType);
}

void KLVTeller::endLocalSet(KLVKey const& key) {
    tell();
    getHandler().endLocalSet(key);
}

bool KLVTeller::startLocalItem(uint32_t tag, uint64_t length, char*& buffer) {
    tell();
    return getHandler().startLocalItem(tag, length, buffer);
}

void KLVTeller::endLocalItem(uint32_t tag) {
    tell();
    getHandler().endLocalItem(tag);
}

bool KLVTeller::startFixedLengthPack(KLVKey const& key, uint64_t length, char*& buffer) {
    tell();
    return getHandler().startFixedLengthPack(key, length, buffer);
}

void KLVTeller::endFixedLengthPack(KLVKey const& key) {
    tell();
    getHandler().endFixedLengthPack(key);
}

bool KLVTeller::startVariableLengthPack(KLVKey const& key, uint64_t length, LocalLengthType lengthType) {
    tell();
    return getHandler().startVariableLengthPack(key, length, lengthType);
}

void KLVTeller::endVariableLengthPack(KLVKey const& key) {
    tell();
    getHandler().endVariableLengthPack(key);
}

bool KLVTeller::startVariableLengthItem(uint64_t length, char*& buffer) {
    tell();
    return getHandler().startVariableLengthItem(length, buffer);
}

void KLVTeller::endVariableLengthItem() {
    tell();
    getHandler().endVariableLengthItem();
}

bool KLVTeller::startWrapper(KLVKey const& key, uint64_t length, unsigned char wrapperType, char*& buffer) {
    tell();
    return getHandler().startWrapper(key, length, wrapperType, buffer);
}

void KLVTeller::endWrapper(KLVKey const& key) {
    tell();
    getHandler().endWrapper(key);
}

void KLVTeller::value(char const* data, uint64_t size) {
    tell();
    getHandler().value(data, size);
}
