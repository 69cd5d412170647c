// Values of acquisition metadata items: their text forms (what the acquisition metadata file holds)
// and the bytes of the items a user-defined set keeps as dark properties. All failures are
// util::assertion_failure ("valid value", "normalized", "valid exponent", "valid input: ...", and the
// byte decoders' "successful get()", "successful read()", "valid external length").
#pragma once

#include <wtqx/AcquisitionMetadata.h>

#include <wtqx/KLVKey.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqxutil/StringConvert.h>

#include <boost/shared_ptr.hpp>

#include <locale>
#include <string>
#include <vector>

// Opaque bytes, written as hexadecimal digit pairs.
struct MXFDataStream {
    std::vector<unsigned char> bytes;
    bool operator==(MXFDataStream const& o) const { return bytes == o.bytes; }
};

namespace AcquisitionMetadataMappings {

// Narrowing types keep the low bits without a range check ("300" as unsigned char is 44).
template <class T> T valueFromString(std::string const& text, std::locale const& locale);
template <> std::string valueFromString<std::string>(std::string const&, std::locale const&);
template <> short valueFromString<short>(std::string const&, std::locale const&);
template <> unsigned short valueFromString<unsigned short>(std::string const&, std::locale const&);
template <> unsigned int valueFromString<unsigned int>(std::string const&, std::locale const&);
template <> unsigned char valueFromString<unsigned char>(std::string const&, std::locale const&);
template <> bool valueFromString<bool>(std::string const&, std::locale const&);
template <> KLVKey valueFromString<KLVKey>(std::string const&, std::locale const&);
template <> MXFRational valueFromString<MXFRational>(std::string const&, std::locale const&);
template <> Decimal16 valueFromString<Decimal16>(std::string const&, std::locale const&);
template <> MXFDataStream valueFromString<MXFDataStream>(std::string const&, std::locale const&);

template <class T> std::vector<T> vectorFromString(std::string const& text, std::locale const& locale);
template <> std::vector<MXFRational> vectorFromString<MXFRational>(std::string const&, std::locale const&);
template <> std::vector<Binary16> vectorFromString<Binary16>(std::string const&, std::locale const&);

// A float as IEEE half precision, rounded to nearest even; never rounds up to infinity.
Binary16 toBinary16(float value);
float fromBinary16(Binary16 const& value);

// The value of a set's dark property under key, decoded from its bytes.
template <class T> T decodeDarkProperty(MetadataRoot const& object, KLVKey const& key);
template <class T> T darkPropertyGetter(boost::shared_ptr<MetadataRoot> const& object, KLVKey const& key) {
    return decodeDarkProperty<T>(*object, key);
}

// Stores the value's bytes (big-endian numbers) as the set's dark property under key.
template <class T> void setDarkValue(MetadataRoot& object, KLVKey const& key, T const& value);
template <> void setDarkValue<Decimal16>(MetadataRoot&, KLVKey const&, Decimal16 const&);
template <> void setDarkValue<MXFDataStream>(MetadataRoot&, KLVKey const&, MXFDataStream const&);

} // namespace AcquisitionMetadataMappings

namespace util {
template <> std::string toString<Decimal16>(Decimal16 const&, std::locale const&);
template <> std::string toString<MXFDataStream>(MXFDataStream const&, std::locale const&);
template <> std::string toString<std::vector<Binary16>>(std::vector<Binary16> const&, std::locale const&);
} // namespace util
