// What a key says about the element behind it, and the sizes of BER and local length fields.
#pragma once

#include <wtqx/KLVHandler.h>
#include <wtqx/KLVKey.h>

#include <cstdint>
#include <utility>

// Form of BER lengths: 1 short form, 0x81 to 0x88 long form, 0x80 not yet known.
enum : unsigned char { BERShortForm = 1, BERUnknownForm = 0x80 };

// 1 for form 1, (form & 0x7F) + 1 for a long form; "valid BER length form" otherwise.
unsigned getBERLengthSize(unsigned char form);
unsigned getLengthFieldSize(LocalLengthType lengthType, unsigned char form);
// Tag type and length type from byte 5 of a local set key.
std::pair<LocalTagType, LocalLengthType> getLocalSetCoding(KLVKey const& key);
unsigned getLocalTagSize(LocalTagType tagType);
unsigned getLocalLengthSize(LocalLengthType lengthType);
LocalLengthType getVariableLengthPackType(KLVKey const& key);
unsigned char getWrapperType(KLVKey const& key);

enum class KLVElementKind {
    individualItem,
    universalSet,
    localSet,
    variableLengthPack,
    fixedLengthPack,
    wrapper,
    label
};
// The kind of a key the kit can read, without a call: false for a key that is not SMPTE's or has a
// coding the kit does not implement.
inline bool acceptedKLVKeyKind(KLVKey const& key, KLVElementKind& kind) {
    if (key[0] != 0x06 || key[1] != 0x0E || key[2] != 0x2B || key[3] != 0x34)
        return false;
    switch (key[4]) {
    case 1:
        kind = KLVElementKind::individualItem;
        return true;
    case 2:
        switch (key[5] & 7) {
        case 1:
            kind = KLVElementKind::universalSet;
            return true;
        case 3:
            kind = KLVElementKind::localSet;
            return true;
        case 4:
            kind = KLVElementKind::variableLengthPack;
            return true;
        case 5:
            kind = KLVElementKind::fixedLengthPack;
            return true;
        default:
            return false;
        }
    case 3:
        kind = KLVElementKind::wrapper;
        return true;
    case 4:
        kind = KLVElementKind::label;
        return true;
    default:
        return false;
    }
}
// Raises KLVElement::parse_error for keys the kit cannot read.
KLVElementKind classifyKLVKey(KLVKey const& key);

// A key with a mask: 0xFF where the pattern byte is non-zero, 0x00 where it is zero and at byte 7.
class KLVKeyPattern {
public:
    constexpr explicit KLVKeyPattern(KLVKey const& pattern) : pattern_(pattern), mask_(maskOf(pattern)) {}
    constexpr KLVKeyPattern(KLVKey const& pattern, KLVKey const& mask) : pattern_(pattern), mask_(mask) {}
    constexpr bool matches(KLVKey const& key) const {
        for (std::size_t i = 0; i < 16; ++i)
            if (((key[i] ^ pattern_[i]) & mask_[i]) != 0)
                return false;
        return true;
    }
    KLVKey const& pattern() const { return pattern_; }
    KLVKey const& mask() const { return mask_; }

private:
    static constexpr KLVKey maskOf(KLVKey const& p) {
        std::array<unsigned char, 16> m{};
        for (std::size_t i = 0; i < 16; ++i)
            m[i] = (i != 7 && p[i] != 0) ? 0xFF : 0x00;
        return KLVKey(m);
    }
    KLVKey pattern_;
    KLVKey mask_;
};
