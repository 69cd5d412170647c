#include "KLVElements.h"

#include "KLVReader.h"
#include "StreamLabels.h"
#include <wtqx/KLVCoding.h>

namespace {

// Universal sets hold whole elements, so a file can nest them without end; each level is a frame
// of the parser, and a hostile file must not be able to exhaust the stack.
constexpr unsigned MaxUniversalSetDepth = 256;

} // namespace

void KLVIndividualItem::parse() {
    uint64_t const length = readBERLength();
    char* buffer = nullptr;
    if (handler_.startIndividualItem(key_, length, buffer))
        readValue(length, buffer);
    else
        skip(length);
    handler_.endIndividualItem(key_);
}

void KLVFixedLengthPack::parse() {
    uint64_t const length = readBERLength();
    char* buffer = nullptr;
    if (handler_.startFixedLengthPack(key_, length, buffer))
        readValue(length, buffer);
    else
        skip(length);
    handler_.endFixedLengthPack(key_);
}

void KLVLabel::parse() {
    handler_.startLabel(key_);
    handler_.endLabel(key_);
}

unsigned char KLVWrapper::getWrapperType() const {
    return ::getWrapperType(key_);
}

void KLVWrapper::parse() {
    uint64_t const length = readBERLength();
    unsigned char const type = getWrapperType();
    char* buffer = nullptr;
    if (handler_.startWrapper(key_, length, type, buffer))
        readValue(length, buffer);
    else
        skip(length);
    handler_.endWrapper(key_);
}

void KLVUniversalSet::parse() {
    uint64_t const length = readBERLength();
    if (handler_.startUniversalSet(key_, length)) {
        std::streamoff const start = offset();
        while (static_cast<uint64_t>(offset() - start) < length)
            parseChild();
        parse_error::check(static_cast<uint64_t>(offset() - start) == length, labels::SetLengthMismatch,
                           "incorrect universal set length");
    } else {
        skip(length);
    }
    handler_.endUniversalSet(key_);
}

LocalTagType KLVLocalSet::getTagType() const {
    return getLocalSetCoding(key_).first;
}
LocalLengthType KLVLocalSet::getLengthType() const {
    return getLocalSetCoding(key_).second;
}

void KLVLocalSet::parse() {
    uint64_t const length = readBERLength();
    std::pair<LocalTagType, LocalLengthType> const coding = getLocalSetCoding(key_);
    if (handler_.startLocalSet(key_, length, coding.first, coding.second)) {
        std::streamoff const start = offset();
        while (static_cast<uint64_t>(offset() - start) < length) {
            uint32_t const tag = readLocalTag(coding.first);
            uint64_t const itemLength = readLength(coding.second);
            char* buffer = nullptr;
            if (handler_.startLocalItem(tag, itemLength, buffer))
                readValue(itemLength, buffer);
            else
                skip(itemLength);
            handler_.endLocalItem(tag);
        }
        parse_error::check(static_cast<uint64_t>(offset() - start) == length, labels::SetLengthMismatch,
                           "incorrect local set length");
    } else {
        skip(length);
    }
    handler_.endLocalSet(key_);
}

LocalLengthType KLVVariableLengthPack::getLengthType() const {
    return getVariableLengthPackType(key_);
}

void KLVVariableLengthPack::parse() {
    uint64_t const length = readBERLength();
    LocalLengthType const lengthType = getLengthType();
    if (handler_.startVariableLengthPack(key_, length, lengthType)) {
        std::streamoff const start = offset();
        while (static_cast<uint64_t>(offset() - start) < length) {
            uint64_t const itemLength = readLength(lengthType);
            char* buffer = nullptr;
            if (handler_.startVariableLengthItem(itemLength, buffer))
                readValue(itemLength, buffer);
            else
                skip(itemLength);
            handler_.endVariableLengthItem();
        }
        parse_error::check(static_cast<uint64_t>(offset() - start) == length, labels::SetLengthMismatch,
                           "incorrect variable length pack length");
    } else {
        skip(length);
    }
    handler_.endVariableLengthPack(key_);
}

std::unique_ptr<KLVElement> createElement(KLVKey const& key, std::istream& stream, KLVHandler& handler,
                                          unsigned char* currentForm, Locator const& locator, bool accurate,
                                          unsigned depth) {
    switch (classifyKLVKey(key)) {
    case KLVElementKind::individualItem:
        return std::make_unique<KLVIndividualItem>(key, stream, handler, currentForm, locator, accurate,
                                                   depth);
    case KLVElementKind::universalSet:
        KLVElement::parse_error::check(depth < MaxUniversalSetDepth, labels::KeyNotAcceptable,
                                       "universal sets nested too deep", key);
        return std::make_unique<KLVUniversalSet>(key, stream, handler, currentForm, locator, accurate, depth);
    case KLVElementKind::localSet:
        return std::make_unique<KLVLocalSet>(key, stream, handler, currentForm, locator, accurate, depth);
    case KLVElementKind::variableLengthPack:
        return std::make_unique<KLVVariableLengthPack>(key, stream, handler, currentForm, locator, accurate,
                                                       depth);
    case KLVElementKind::fixedLengthPack:
        return std::make_unique<KLVFixedLengthPack>(key, stream, handler, currentForm, locator, accurate,
                                                    depth);
    case KLVElementKind::wrapper:
        return std::make_unique<KLVWrapper>(key, stream, handler, currentForm, locator, accurate, depth);
    case KLVElementKind::label:
        return std::make_unique<KLVLabel>(key, stream, handler, currentForm, locator, accurate, depth);
    }
    return nullptr;
}
