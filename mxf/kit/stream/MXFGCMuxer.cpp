/*
 * Writes a generic container as KLV through three handlers, for structure, system items and
 * essence, which share one KLVMonitor set in front of the output. The coders frame each element as
 * it arrives, while the padder brackets runs of elements with a KLVFiller on the same monitor. The
 * caller drives the handlers in stream order, and startEssence must come before the first delta,
 * since it sets the KAG size and starts the filler.
 */
#include "MXFGCMuxer.h"

#include <wtqx/GenericKLVWriter.h>

#include <wtqx/util/assertion.h>

MXFGCEssenceHandler::~MXFGCEssenceHandler() = default;
MXFGCSystemHandler::~MXFGCSystemHandler() = default;
MXFGCStructureHandler::~MXFGCStructureHandler() = default;

MXFGCEssenceCoder::MXFGCEssenceCoder(KLVHandler& target) : target_(target), form_(0x80) {}
MXFGCEssenceCoder::~MXFGCEssenceCoder() = default;

// The buffer is left unset, so the caller holds the value in memory of its own; MXFGCSplitter then
// skips and reports an element longer than MaxBufferedElement.
bool MXFGCEssenceCoder::wantsEssence(KLVKey const&, unsigned long, unsigned char*&) {
    return true;
}

void MXFGCEssenceCoder::element(KLVKey const& key, unsigned char const* data, unsigned long length) {
    unsigned char form = form_;
    // 0x80 means a choice by length: 0xFFFFFF still fits the three length bytes of 0x83, while
    // 0x1000000 takes 0x87. form_ is left alone, so the next element is judged anew.
    if (form == 0x80)
        form = length < 0x1000000ul ? 0x83 : 0x87;
    // Set before every element because the system coder shares the target and leaves 0x83 there.
    target_.changeBERLengthForm(form);
    writeIndividualItem(target_, key, reinterpret_cast<char const*>(data), length);
}

void MXFGCEssenceCoder::pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFGCEssenceCoder::soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFGCEssenceCoder::dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFGCEssenceCoder::compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFGCEssenceCoder::changeBERLengthForm(unsigned char form) {
    form_ = form;
}

MXFGCSystemCoder::MXFGCSystemCoder(KLVHandler& target) : target_(target) {}
MXFGCSystemCoder::~MXFGCSystemCoder() = default;

bool MXFGCSystemCoder::wantsSystemElement(KLVKey const&) {
    return true;
}

void MXFGCSystemCoder::localSetElement(KLVKey const& key, MXFGCLocalItems const& items) {
    target_.changeBERLengthForm(0x83);
    KLVLocalItems const converted(items.begin(), items.end());
    writeLocalSet(target_, key, converted, 0x83);
}

void MXFGCSystemCoder::fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) {
    target_.changeBERLengthForm(0x83);
    writeFixedLengthPack(target_, key, value);
}

void MXFGCSystemCoder::variablePackElement(KLVKey const& key,
                                           std::vector<std::vector<unsigned char>> const& items) {
    target_.changeBERLengthForm(0x83);
    writeVariableLengthPack(target_, key, items, 0x83);
}

MXFGCStructurePadder::MXFGCStructurePadder(KLVHandler& target, Locator const& locator)
    : kagSize_(0), filler_(&target), locator_(locator) {}

MXFGCStructurePadder::~MXFGCStructurePadder() = default;

void MXFGCStructurePadder::startEssence(unsigned long kagSize) {
    kagSize_ = kagSize;
    filler_.setLocator(locator_);
    filler_.startStream(true);
    filler_.changeBERLengthForm(0x83);
}

void MXFGCStructurePadder::endEssence() {
    filler_.endStream(false);
}

void MXFGCStructurePadder::startEditUnit() {}
void MXFGCStructurePadder::endEditUnit() {}
void MXFGCStructurePadder::startSlice() {}
void MXFGCStructurePadder::endSlice() {}

void MXFGCStructurePadder::startCBEDelta(unsigned long size) {
    filler_.setPadding(PadToLength, kagSize_, size);
    filler_.startFilledItem();
}

void MXFGCStructurePadder::endCBEDelta() {
    filler_.endFilledItem();
}

void MXFGCStructurePadder::startVBEDelta(unsigned long alignment) {
    // A KAG size of 0, which MXFGCSplitter passes to startEssence, would make the remainder a
    // division by zero.
    if (kagSize_ != 0)
        util::assertion_check(alignment % kagSize_ == 0, "alignment is multiple of KAG size");
    // Alignment 0 falls back to the KAG size: with a KAG of 512, 0 pads to 512 and 1024 to 1024,
    // while 700 has already failed the check with a remainder of 188.
    filler_.setPadding(PadToAlignment, alignment == 0 ? kagSize_ : alignment, 0);
    filler_.startFilledItem();
}

void MXFGCStructurePadder::endVBEDelta() {
    filler_.endFilledItem();
}

MXFGCMuxer::MXFGCMuxer()
    : monitor_(new KLVMonitor()), padder_(new MXFGCStructurePadder(*monitor_, monitor_->getLocator())),
      systemCoder_(new MXFGCSystemCoder(*monitor_)), essenceCoder_(new MXFGCEssenceCoder(*monitor_)) {}

// Delegates so that the monitor exists before setHandler uses it; called from a constructor,
// setHandler runs this class's version even if a subclass overrides it.
MXFGCMuxer::MXFGCMuxer(KLVHandler* output) : MXFGCMuxer() {
    setHandler(output);
}

MXFGCMuxer::~MXFGCMuxer() {
    // The coders and the padder hold references to the monitor, so they go before it.
    essenceCoder_.reset();
    systemCoder_.reset();
    padder_.reset();
    monitor_.reset();
}

void MXFGCMuxer::setHandler(KLVHandler* output) {
    monitor_->setHandler(output);
}

KLVHandler& MXFGCMuxer::getHandler() const {
    return monitor_->getHandler();
}

MXFGCStructureHandler* MXFGCMuxer::getStructureHandler() {
    return padder_.get();
}

MXFGCSystemHandler* MXFGCMuxer::getSystemHandler() {
    return systemCoder_.get();
}

MXFGCEssenceHandler* MXFGCMuxer::getEssenceHandler() {
    return essenceCoder_.get();
}

Locator const& MXFGCMuxer::getLocator() const {
    return monitor_->getLocator();
}
