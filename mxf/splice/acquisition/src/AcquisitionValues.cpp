// Text forms and dark-property bytes of acquisition item values.
#include <mxfsplice/AcquisitionValues.h>

#include <wtqx/AcquisitionFactories.h>
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

#include <boost/algorithm/string/split.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace AcquisitionMetadataMappings {

using util::assertion_check;

// Converts item values between text, typed values and the bytes of dark properties. The readers
// parse with util::fromString in the given locale and then narrow, scale or round; the toString
// specialisations go the other way. Decimal16 is scaled through two tables of powers and bounds,
// and half-precision lists pass through float. Dark values are decoded and stored by templates
// whose explicit instantiations here settle which types other sources can link to.
template <> std::string valueFromString<std::string>(std::string const& text, std::locale const& locale) {
    std::string value;
    util::fromString(text, locale, value);
    return value;
}

template <> short valueFromString<short>(std::string const& text, std::locale const& locale) {
    int value = 0;
    util::fromString(text, locale, value);
    // Parsed as int so that a sign is accepted; the cast through 16 unsigned bits keeps -3 as -3
    // and turns 40000 into -25536.
    return static_cast<short>(static_cast<std::uint16_t>(static_cast<unsigned>(value) & 0xFFFFu));
}

template <>
unsigned short valueFromString<unsigned short>(std::string const& text, std::locale const& locale) {
    unsigned int value = 0;
    util::fromString(text, locale, value);
    // 65537 becomes 1.
    return static_cast<unsigned short>(value & 0xFFFFu);
}

template <> unsigned int valueFromString<unsigned int>(std::string const& text, std::locale const& locale) {
    unsigned int value = 0;
    util::fromString(text, locale, value);
    return value;
}

template <> unsigned char valueFromString<unsigned char>(std::string const& text, std::locale const& locale) {
    // Read into a wider integer, so the text is taken as a number and not as a single character.
    unsigned int value = 0;
    util::fromString(text, locale, value);
    return static_cast<unsigned char>(value & 0xFFu);
}

template <> bool valueFromString<bool>(std::string const& text, std::locale const& locale) {
    bool value = false;
    util::fromString(text, locale, value);
    return value;
}

template <> KLVKey valueFromString<KLVKey>(std::string const& text, std::locale const& locale) {
    KLVKey value;
    util::fromString(text, locale, value);
    return value;
}

template <> MXFRational valueFromString<MXFRational>(std::string const& text, std::locale const& locale) {
    MXFRational value;
    util::fromString(text, locale, value);
    return value;
}

namespace {

// 10^e for e = -8 to 7, and the bound below which a value takes exponent e: 4095.5 x 10^e.
double const Powers[16] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1,
                           1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7};
// The limit is 4095.5 and not 4096 because the mantissa is rounded afterwards: anything below it
// rounds to 4095 at most, which fits in 12 bits.
double const Bounds[16] = {4.0955e-5, 4.0955e-4, 4.0955e-3, 4.0955e-2, 4.0955e-1, 4.0955e0,
                           4.0955e1,  4.0955e2,  4.0955e3,  4.0955e4,  4.0955e5,  4.0955e6,
                           4.0955e7,  4.0955e8,  4.0955e9,  4.0955e10};

// Used for reading and writing lists, so both agree on the separator. The comma stays unless the
// locale has the facet and that supplies another one.
char listSeparator(std::locale const& locale) {
    char separator = ',';
    if (std::has_facet<util::string_convert_facet>(locale))
        std::use_facet<util::string_convert_facet>(locale).separator(util::VECTOR_SEPARATOR, separator);
    return separator;
}

} // namespace

template <> Decimal16 valueFromString<Decimal16>(std::string const& text, std::locale const& locale) {
    double value = 0;
    util::fromString(text, locale, value);
    // A NaN fails too, as both comparisons are false for it.
    assertion_check(value >= 0 && value < 4.0955e10, "valid value");
    int index = 0;
    // Takes the smallest exponent that can hold the value, which keeps the most digits. For 50,
    // the bound 40.955 is too low and 409.55 is enough, so index is 7, the exponent -1 and the
    // mantissa 500.
    while (index < 15 && !(value < Bounds[index]))
        ++index;
    Decimal16 d;
    d.exponent = static_cast<std::int8_t>(index - 8);
    // Adding 0.5 before the cut rounds to nearest, which works because value is not negative.
    d.mantissa = static_cast<std::uint16_t>(value / Powers[index] + 0.5);
    // A mantissa of 409 or less could have used a smaller exponent. Only at -8, the smallest one,
    // are such mantissas allowed; zero is stored there as mantissa 0.
    assertion_check(static_cast<std::uint16_t>(d.mantissa * 10) > 4095 || d.exponent == -8, "normalized");
    return d;
}

template <> MXFDataStream valueFromString<MXFDataStream>(std::string const& text, std::locale const& locale) {
    MXFDataStream value;
    value.bytes = util::toBinary(text, locale);
    return value;
}

template <>
std::vector<MXFRational> vectorFromString<MXFRational>(std::string const& text, std::locale const& locale) {
    std::vector<MXFRational> value;
    util::fromString(text, locale, value);
    return value;
}

// Splits the float into its fields and picks one of four ranges by its exponent; the ranges that
// lose bits set remainder and half for the common rounding step at the end.
Binary16 toBinary16(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Binary16 h;
    h.sign = static_cast<std::uint8_t>(bits >> 31);
    int const rawExponent = static_cast<int>((bits >> 23) & 0xFF);
    int const e = rawExponent - 127;
    std::uint32_t const m = bits & 0x7FFFFF;
    std::uint32_t mantissa = 0;
    std::uint32_t remainder = 0;
    std::uint32_t half = 0;
    unsigned exponent = 0;
    bool round = true;
    // Below 2^-24, the smallest step of a half. A float zero lands here as well, since its raw
    // exponent 0 gives e = -127.
    if (e < -24) {
        round = false; // signed zero
    } else if (e <= -15) {
        // Half subnormals count in units of 2^-24, so the implied leading 1 is made explicit and
        // shifted into place. For 2^-15, the shift is 14 and the mantissa 512; for 2^-24, the
        // shift is 23 and the mantissa 1.
        std::uint32_t const full = m | 0x800000;
        unsigned const shift = static_cast<unsigned>(-e - 1);
        mantissa = full >> shift;
        remainder = full & ((1u << shift) - 1);
        half = 1u << (shift - 1);
    } else if (e <= 15) {
        // Moves the exponent bias from 127 to 15, so 1.0 gets exponent 15. The mantissa goes from
        // 23 to 10 bits, which drops 13, and 0x1000 is half of the dropped range.
        exponent = static_cast<unsigned>(e + 15);
        mantissa = m >> 13;
        remainder = m & 0x1FFF;
        half = 0x1000;
    } else {
        // A finite value of 65536 or more in magnitude fails here; infinity and NaN have raw
        // exponent 255.
        assertion_check(rawExponent == 255, "valid exponent");
        exponent = 31;
        mantissa = m >> 13;
        if (mantissa == 0 && m != 0)
            mantissa = 1; // a NaN stays a NaN
        round = false;
    }
    // An exact tie goes up only from an odd mantissa, so the result is even.
    if (round && (remainder > half || (remainder == half && (mantissa & 1)))) {
        if (mantissa == 1023) {
            // A full mantissa carries into the exponent, which also takes the largest subnormal to
            // the smallest normal number. At exponent 30 the carry would give infinity, so the
            // value stays at the largest finite half: 65535 becomes 65504.
            if (exponent < 30) {
                mantissa = 0;
                ++exponent;
            }
        } else {
            ++mantissa;
        }
    }
    h.exponent = static_cast<std::uint8_t>(exponent);
    h.mantissa = static_cast<std::uint16_t>(mantissa);
    return h;
}

float fromBinary16(Binary16 const& value) {
    std::uint32_t const sign = value.sign ? 0x80000000u : 0;
    std::uint32_t const mantissa = value.mantissa & 0x3FFu;
    std::uint32_t bits = 0;
    if (value.exponent >= 31) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else if (value.exponent >= 1) {
        // 112 is the difference of the biases, 127 - 15.
        bits = sign | (static_cast<std::uint32_t>(value.exponent + 112) << 23) | (mantissa << 13);
    } else {
        // Subnormal halves are plain multiples of 2^-24. The sign is applied to the float
        // afterwards, so a negative zero survives.
        float const magnitude = std::ldexp(static_cast<float>(mantissa), -24);
        return value.sign ? -magnitude : magnitude;
    }
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

template <>
std::vector<Binary16> vectorFromString<Binary16>(std::string const& text, std::locale const& locale) {
    std::vector<std::string> parts;
    char const separator = listSeparator(locale);
    // Empty text still gives one empty part, so the result is never an empty vector.
    boost::algorithm::split(parts, text, [separator](char c) { return c == separator; });
    std::vector<Binary16> value(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        float f = 0;
        util::fromString(parts[i], locale, f);
        // Keeps finite values within the range toBinary16 accepts, while infinities and NaN pass.
        assertion_check(std::isinf(f) || std::isnan(f) || (f > -65536.0f && f < 65536.0f), "valid value");
        value[i] = toBinary16(f);
    }
    return value;
}

template <class T> T decodeDarkProperty(MetadataRoot const& object, KLVKey const& key) {
    T value{};
    mxfutil::internalize(object.getDarkProperty(key), value);
    return value;
}

template <> Decimal16 decodeDarkProperty<Decimal16>(MetadataRoot const& object, KLVKey const& key) {
    std::vector<unsigned char> const& bytes = object.getDarkProperty(key);
    // Too few bytes are a failed read, too many a wrong length, as for every fixed-size value.
    mxfutil::ByteReader in(bytes);
    // The values read here are dropped: the reader only proves that there are exactly two bytes,
    // and decodeValue then works from bytes itself.
    in.get();
    in.get();
    in.finish();
    Decimal16 value;
    acquisition::decodeValue(bytes, value);
    return value;
}

template <> MXFDataStream decodeDarkProperty<MXFDataStream>(MetadataRoot const& object, KLVKey const& key) {
    MXFDataStream value;
    // Taken over as they are, with no length check.
    value.bytes = object.getDarkProperty(key);
    return value;
}

// The generic template is defined in this source only, so a further dark item type needs a line
// here and one in the setDarkValue list below. Decimal16 and MXFDataStream have specialisations
// instead.
template bool decodeDarkProperty<bool>(MetadataRoot const&, KLVKey const&);
template unsigned char decodeDarkProperty<unsigned char>(MetadataRoot const&, KLVKey const&);
template unsigned short decodeDarkProperty<unsigned short>(MetadataRoot const&, KLVKey const&);
template MXFRational decodeDarkProperty<MXFRational>(MetadataRoot const&, KLVKey const&);
template KLVKey decodeDarkProperty<KLVKey>(MetadataRoot const&, KLVKey const&);
template std::string decodeDarkProperty<std::string>(MetadataRoot const&, KLVKey const&);

template <class T> void setDarkValue(MetadataRoot& object, KLVKey const& key, T const& value) {
    object.setDarkProperty(key, value);
}

template <> void setDarkValue<Decimal16>(MetadataRoot& object, KLVKey const& key, Decimal16 const& value) {
    std::vector<unsigned char> bytes;
    // Encoded first, then stored as plain bytes, the counterpart of decodeValue above.
    acquisition::encodeValue(value, bytes);
    object.setDarkProperty(key, bytes);
}

template <>
void setDarkValue<MXFDataStream>(MetadataRoot& object, KLVKey const& key, MXFDataStream const& value) {
    object.setDarkProperty(key, value.bytes);
}

template void setDarkValue<bool>(MetadataRoot&, KLVKey const&, bool const&);
template void setDarkValue<unsigned char>(MetadataRoot&, KLVKey const&, unsigned char const&);
template void setDarkValue<unsigned short>(MetadataRoot&, KLVKey const&, unsigned short const&);
template void setDarkValue<MXFRational>(MetadataRoot&, KLVKey const&, MXFRational const&);
template void setDarkValue<KLVKey>(MetadataRoot&, KLVKey const&, KLVKey const&);
template void setDarkValue<std::string>(MetadataRoot&, KLVKey const&, std::string const&);

} // namespace AcquisitionMetadataMappings

namespace util {

template <> std::string toString<Decimal16>(Decimal16 const& value, std::locale const& locale) {
    int const index = value.exponent + 8;
    // An exponent outside -8 to 7 has no table entry and is computed instead. Mantissa 500 with
    // exponent -1 gives index 7 and the value 50.
    double const power = index >= 0 && index < 16 ? AcquisitionMetadataMappings::Powers[index]
                                                  : std::pow(10.0, value.exponent);
    return toString<double>(static_cast<double>(value.mantissa) * power, locale);
}

template <> std::string toString<MXFDataStream>(MXFDataStream const& value, std::locale const& locale) {
    return fromBinary(value.bytes, locale);
}

template <>
std::string toString<std::vector<Binary16>>(std::vector<Binary16> const& value, std::locale const& locale) {
    char const separator = AcquisitionMetadataMappings::listSeparator(locale);
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The separator goes before each element but the first, so an empty vector gives empty
        // text and there is no trailing separator.
        if (i != 0) {
            text += separator;
            text += ' ';
        }
        text += toString<double>(AcquisitionMetadataMappings::fromBinary16(value[i]), locale);
    }
    return text;
}

} // namespace util
