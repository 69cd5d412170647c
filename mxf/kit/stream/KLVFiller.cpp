#include <wtqx/KLVFiller.h>

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

#include <wtqx/util/assertion.h>

#include <cstdio>

KLVFiller::KLVFiller(KLVHandler* target)
    : DullKLVFilter(target), locator_(nullptr), form_(BERUnknownForm), mode_(PadToAlignment), alignment_(0),
      paddedLength_(0), start_(0), inFilledItem_(false) {}

KLVFiller::~KLVFiller() = default;

void KLVFiller::setLocator(Locator const& locator) {
    locator_ = &locator;
}

void KLVFiller::endStream(bool aborted) {
    locator_ = nullptr;
    getHandler().endStream(aborted);
}

void KLVFiller::changeBERLengthForm(unsigned char form) {
    form_ = form;
    getHandler().changeBERLengthForm(form);
}

Locator const& KLVFiller::getLocator() const {
    util::assertion_check(locator_ != nullptr, "locator is present");
    return *locator_;
}

void KLVFiller::setPadding(PaddingMode mode, uint64_t alignment, uint64_t paddedLength) {
    if (mode == PadToLength && alignment != 0)
        util::assertion_check(paddedLength % alignment == 0, "padded length is multiple of alignment");
    mode_ = mode;
    alignment_ = alignment;
    paddedLength_ = paddedLength;
}

void KLVFiller::startFilledItem() {
    util::assertion_check(!inFilledItem_, "not in filled item");
    start_ = getLocator().getPosition();
    inFilledItem_ = true;
}

void KLVFiller::endFilledItem() {
    util::assertion_check(inFilledItem_, "in filled item");
    inFilledItem_ = false;
    uint64_t const written =
        static_cast<uint64_t>(std::streamoff(getLocator().getPosition()) - std::streamoff(start_));
    util::assertion_check(form_ == BERShortForm || form_ > 0x80, "valid BER length form");
    uint64_t const header = form_ == BERShortForm ? 17 : 16 + (form_ & 0x7F) + 1;
    if (mode_ == PadToLength) {
        if (written == paddedLength_)
            return;
        util::assertion_check(paddedLength_ >= written + header && written <= paddedLength_,
                              "achievable padded length");
        writeFill(paddedLength_ - written - header);
        return;
    }
    if (alignment_ == 0)
        return;
    uint64_t const rest = written % alignment_;
    if (rest == 0)
        return;
    uint64_t const v = (rest + header) % alignment_;
    writeFill(v == 0 ? 0 : alignment_ - v);
}

void KLVFiller::writeFill(uint64_t valueLength) {
    static char const zeros[4096] = {};
    KLVHandler& target = getHandler();
    target.changeBERLengthForm(form_);
    char* buffer = nullptr;
    if (target.startIndividualItem(labels::FillItemKey, valueLength, buffer)) {
        for (uint64_t left = valueLength; left != 0;) {
            uint64_t const n = left < sizeof zeros ? left : sizeof zeros;
            target.value(zeros, n);
            left -= n;
        }
    }
    target.endIndividualItem(labels::FillItemKey);
}

KLVStreamPadder::~KLVStreamPadder() = default;

void KLVStreamPadder::startStream(bool accurate) {
    getHandler().startStream(accurate);
    startFilledItem();
}

void KLVStreamPadder::endStream(bool aborted) {
    endFilledItem();
    KLVFiller::endStream(aborted);
}

KLVFillItemKeyFilter::KLVFillItemKeyFilter(KLVHandler* target, unsigned char expectedMode)
    : DullKLVFilter(target), expectedMode_(expectedMode), errorHandler_(nullptr), warned_(false) {}

KLVFillItemKeyFilter::~KLVFillItemKeyFilter() = default;

void KLVFillItemKeyFilter::startStream(bool accurate) {
    warned_ = false;
    getHandler().startStream(accurate);
}

void KLVFillItemKeyFilter::check(KLVKey const& key) {
    if (warned_ || key != labels::FillItemKey)
        return;
    unsigned char const v = key[7];
    bool const unexpected = expectedMode_ != 0 ? v != expectedMode_ : (v != 1 && v != 2);
    if (!unexpected)
        return;
    warned_ = true;
    if (errorHandler_) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", v);
        errorHandler_->warning(labels::FillItemKeyVersion,
                               std::string("unexpected fill item key version - 0x") + hex);
    }
}

bool KLVFillItemKeyFilter::startIndividualItem(KLVKey const& key, uint64_t length, char*& buffer) {
    check(key);
    KLVKey const copy = key;
    return getHandler().startIndividualItem(copy, length, buffer);
}

void KLVFillItemKeyFilter::endIndividualItem(KLVKey const& key) {
    check(key);
    KLVKey const copy = key;
    getHandler().endIndividualItem(copy);
}
