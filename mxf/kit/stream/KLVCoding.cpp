#include <wtqx/KLVCoding.h>

#include "StreamLabels.h"

#include <wtqx/KLVElement.h>
#include <wtqx/util/assertion.h>

namespace {

bool beginsWith(KLVKey const& key, unsigned char category) {
    return key[0] == 0x06 && key[1] == 0x0E && key[2] == 0x2B && key[3] == 0x34 && key[4] == category;
}

} // namespace

unsigned getBERLengthSize(unsigned char form) {
    util::assertion_check(form == BERShortForm || form > 0x80, "valid BER length form");
    return form == BERShortForm ? 1u : (form & 0x7Fu) + 1u;
}

unsigned getLengthFieldSize(LocalLengthType lengthType, unsigned char form) {
    return lengthType == 0 ? getBERLengthSize(form) : getLocalLengthSize(lengthType);
}

[[gnu::hot]] std::pair<LocalTagType, LocalLengthType> getLocalSetCoding(KLVKey const& key) {
    // Asked of every local set a reader meets: the checks call out only to fail.
    if (!beginsWith(key, 0x02))
        util::assertion_check(false, "valid local set key");
    unsigned char const b = key[5];
    // The low three bits say "local set"; bits 3-4 give the tag width, bits 5-6 the length width.
    bool const known = (b & 0x87) == 0x03 && (b & 0x18) != 0x08;
    if (!known)
        KLVElement::parse_error::check(false, labels::KeyNotAcceptable, "invalid local set type", b);
    static constexpr LocalTagType tagTypes[4] = {0, 0, 1, 2};
    return {tagTypes[(b >> 3) & 3], static_cast<LocalLengthType>((b >> 5) & 3)};
}

unsigned getLocalTagSize(LocalTagType tagType) {
    util::assertion_check(tagType <= 2, "valid tag type");
    return 1u << tagType;
}

unsigned getLocalLengthSize(LocalLengthType lengthType) {
    util::assertion_check(lengthType >= 1 && lengthType <= 3, "valid length type");
    return lengthType == 3 ? 4u : lengthType;
}

LocalLengthType getVariableLengthPackType(KLVKey const& key) {
    util::assertion_check(labels::VariableLengthPackPattern.matches(key), "valid variable length pack key");
    unsigned char const b = key[5];
    bool const known = b == 0x04 || b == 0x24 || b == 0x44 || b == 0x64;
    KLVElement::parse_error::check(known, labels::KeyNotAcceptable, "invalid variable length pack type", b);
    return static_cast<LocalLengthType>(b >> 5);
}

unsigned char getWrapperType(KLVKey const& key) {
    util::assertion_check(labels::WrapperPattern.matches(key), "valid wrapper key");
    unsigned char const b = key[5];
    KLVElement::parse_error::check(b == 0x01 || b == 0x02, labels::KeyNotAcceptable, "invalid wrapper type",
                                   b);
    return b == 0x01 ? 1 : 0;
}

KLVElementKind classifyKLVKey(KLVKey const& key) {
    KLVElementKind kind = KLVElementKind::label;
    if (acceptedKLVKeyKind(key, kind))
        return kind;
    bool const smpte = key[0] == 0x06 && key[1] == 0x0E && key[2] == 0x2B && key[3] == 0x34;
    KLVElement::parse_error::check(smpte, labels::KeyNotAcceptable, "invalid SMPTE key", key);
    KLVElement::parse_error::check(false, labels::KeyNotAcceptable, "unimplemented SMPTE KLV coding", key);
    return KLVElementKind::label; // not reached
}
