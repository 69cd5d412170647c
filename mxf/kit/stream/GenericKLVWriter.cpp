#include <wtqx/GenericKLVWriter.h>

#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

#include <wtqx/util/assertion.h>

namespace {

int fillItemKeyModeIndex() {
    static int const index = std::ios_base::xalloc();
    return index;
}

} // namespace

[[gnu::hot]] unsigned char getFillItemKeyMode(std::ios_base& stream) {
    return static_cast<unsigned char>(stream.iword(fillItemKeyModeIndex()) & 0xFF);
}

void setFillItemKeyMode(std::ios_base& stream, unsigned mode) {
    stream.iword(fillItemKeyModeIndex()) = mode;
}

GenericKLVWriter::GenericKLVWriter(std::ostream& out)
    : out_(out), fillKeyVersion_(0xFF), started_(false), berForm_(BERUnknownForm), tagType_(0),
      lengthType_(0) {}

GenericKLVWriter::~GenericKLVWriter() = default;

unsigned GenericKLVWriter::getBERLongFormLength() const {
    util::assertion_check(berForm_ > 0x80, "long form");
    return berForm_ & 0x7F;
}

void GenericKLVWriter::requireStarted() const {
    util::assertion_check(started_, "has started");
}

void GenericKLVWriter::write(void const* data, std::size_t size) {
    out_.write(static_cast<char const*>(data), static_cast<std::streamsize>(size));
    util::assertion_check(out_.good(), "successful write()");
}

void GenericKLVWriter::writeKey(KLVKey const& key) {
    write(key.data(), 16);
}

void GenericKLVWriter::writeBERLength(uint64_t length) {
    unsigned char bytes[9];
    if (berForm_ == BERShortForm) {
        util::assertion_check(length < 128, "valid short form length");
        bytes[0] = static_cast<unsigned char>(length);
        write(bytes, 1);
        return;
    }
    util::assertion_check(berForm_ != BERUnknownForm, "long form");
    util::assertion_check(berForm_ > 0x80, "valid current form");
    unsigned const n = berForm_ & 0x7F;
    util::assertion_check(n >= 1 && n <= 8, "valid long form");
    if (n < 8)
        util::assertion_check(length < (uint64_t(1) << (8 * n)), "enough subsequent octets");
    bytes[0] = berForm_;
    for (unsigned i = 0; i < n; ++i)
        bytes[1 + i] = static_cast<unsigned char>(length >> (8 * (n - 1 - i)));
    write(bytes, n + 1);
}

void GenericKLVWriter::writeFixed(uint64_t v, unsigned width) {
    if (width < 8)
        util::assertion_check(v < (uint64_t(1) << (8 * width)), "enough octets");
    unsigned char bytes[8];
    for (unsigned i = 0; i < width; ++i)
        bytes[i] = static_cast<unsigned char>(v >> (8 * (width - 1 - i)));
    write(bytes, width);
}

void GenericKLVWriter::writeItemLength(uint64_t length) {
    if (lengthType_ == 0)
        writeBERLength(length);
    else
        writeFixed(length, getLocalLengthSize(lengthType_));
}

void GenericKLVWriter::setLocator(Locator const&) {}

void GenericKLVWriter::startStream(bool accurate) {
    util::assertion_check(!started_, "has not started");
    util::assertion_check(accurate, "unbuffered output is possible");
    fillKeyVersion_ = 0xFF;
    started_ = true;
}

void GenericKLVWriter::endStream(bool) {
    requireStarted();
    started_ = false;
}

void GenericKLVWriter::changeBERLengthForm(unsigned char form) {
    util::assertion_check(form == BERShortForm || form > 0x80, "valid form");
    berForm_ = form;
}

bool GenericKLVWriter::startIndividualItem(KLVKey const& key, uint64_t length, char*&) {
    requireStarted();
    if (key == labels::FillItemKey) {
        if (fillKeyVersion_ == 0xFF)
            fillKeyVersion_ = getFillItemKeyMode(out_);
        if (fillKeyVersion_ != 0) {
            KLVKey fill = labels::FillItemKey;
            fill[7] = fillKeyVersion_;
            writeKey(fill);
        } else {
            writeKey(key);
        }
    } else {
        writeKey(key);
    }
    writeBERLength(length);
    return true;
}

void GenericKLVWriter::endIndividualItem(KLVKey const&) {}

bool GenericKLVWriter::startLabel(KLVKey const& key) {
    requireStarted();
    writeKey(key);
    return true;
}

void GenericKLVWriter::endLabel(KLVKey const&) {}

bool GenericKLVWriter::startUniversalSet(KLVKey const& key, uint64_t length) {
    requireStarted();
    writeKey(key);
    writeBERLength(length);
    return true;
}

void GenericKLVWriter::endUniversalSet(KLVKey const&) {}

bool GenericKLVWriter::startLocalSet(KLVKey const& key, uint64_t length, LocalTagType tagType,
                                     LocalLengthType lengthType) {
    requireStarted();
    util::assertion_check(getLocalSetCoding(key) == std::make_pair(tagType, lengthType),
                          "correct local item type and length");
    writeKey(key);
    writeBERLength(length);
    tagType_ = tagType;
    lengthType_ = lengthType;
    return true;
}

void GenericKLVWriter::endLocalSet(KLVKey const&) {}

bool GenericKLVWriter::startLocalItem(uint32_t tag, uint64_t length, char*&) {
    requireStarted();
    writeFixed(tag, getLocalTagSize(tagType_));
    writeItemLength(length);
    return true;
}

void GenericKLVWriter::endLocalItem(uint32_t) {}

bool GenericKLVWriter::startFixedLengthPack(KLVKey const& key, uint64_t length, char*&) {
    requireStarted();
    writeKey(key);
    writeBERLength(length);
    return true;
}

void GenericKLVWriter::endFixedLengthPack(KLVKey const&) {}

bool GenericKLVWriter::startVariableLengthPack(KLVKey const& key, uint64_t length,
                                               LocalLengthType lengthType) {
    requireStarted();
    writeKey(key);
    writeBERLength(length);
    lengthType_ = lengthType;
    return true;
}

void GenericKLVWriter::endVariableLengthPack(KLVKey const&) {}

bool GenericKLVWriter::startVariableLengthItem(uint64_t length, char*&) {
    requireStarted();
    writeItemLength(length);
    return true;
}

void GenericKLVWriter::endVariableLengthItem() {}

bool GenericKLVWriter::startWrapper(KLVKey const& key, uint64_t length, unsigned char, char*&) {
    requireStarted();
    writeKey(key);
    writeBERLength(length);
    return true;
}

void GenericKLVWriter::endWrapper(KLVKey const&) {}

void GenericKLVWriter::value(char const* data, uint64_t size) {
    requireStarted();
    if (size != 0)
        write(data, size);
}

void writeIndividualItem(KLVHandler& handler, KLVKey const& key, char const* data, uint64_t size) {
    char* buffer = nullptr;
    if (handler.startIndividualItem(key, size, buffer))
        handler.value(data, size);
    handler.endIndividualItem(key);
}

void writeLocalSet(KLVHandler& handler, KLVKey const& key, KLVLocalItems const& items, unsigned char form) {
    std::pair<LocalTagType, LocalLengthType> const coding = getLocalSetCoding(key);
    uint64_t const tagSize = getLocalTagSize(coding.first);
    uint64_t const lengthSize = getLengthFieldSize(coding.second, form);
    uint64_t length = 0;
    for (auto const& item : items)
        length += item.second.size() + tagSize + lengthSize;
    if (handler.startLocalSet(key, length, coding.first, coding.second)) {
        for (auto const& item : items) {
            char* buffer = nullptr;
            if (handler.startLocalItem(item.first, item.second.size(), buffer) && !item.second.empty())
                handler.value(reinterpret_cast<char const*>(item.second.data()), item.second.size());
            handler.endLocalItem(item.first);
        }
    }
    handler.endLocalSet(key);
}

void writeFixedLengthPack(KLVHandler& handler, KLVKey const& key, std::vector<unsigned char> const& bytes) {
    char* buffer = nullptr;
    if (handler.startFixedLengthPack(key, bytes.size(), buffer) && !bytes.empty())
        handler.value(reinterpret_cast<char const*>(bytes.data()), bytes.size());
    handler.endFixedLengthPack(key);
}

void writeVariableLengthPack(KLVHandler& handler, KLVKey const& key,
                             std::vector<std::vector<unsigned char>> const& items, unsigned char form) {
    LocalLengthType const lengthType = getVariableLengthPackType(key);
    uint64_t const lengthSize = getLengthFieldSize(lengthType, form);
    uint64_t length = 0;
    for (auto const& item : items)
        length += item.size() + lengthSize;
    if (handler.startVariableLengthPack(key, length, lengthType)) {
        for (auto const& item : items) {
            char* buffer = nullptr;
            if (handler.startVariableLengthItem(item.size(), buffer) && !item.empty())
                handler.value(reinterpret_cast<char const*>(item.data()), item.size());
            handler.endVariableLengthItem();
        }
    }
    handler.endVariableLengthPack(key);
}
