// Text forms of the values of the description files, both ways, under a caller's locale. Every
// conversion gives the value or raises util::assertion_failure; the locale may carry a
// string_convert_facet with the separators of composite values and the escaping switch of strings.
#pragma once

#include <wtqx/KLVKey.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>
#include <wtqx/util/assertion.h>

#include <istream>
#include <locale>
#include <map>
#include <string>
#include <vector>

namespace util {

// Kind keys of the separators a facet can set, with the character used when it sets none.
inline constexpr char VECTOR_SEPARATOR[] = "std::vector";        // ','
inline constexpr char PAIR_SEPARATOR[] = "std::pair";            // ','
inline constexpr char MAP_SEPARATOR[] = "std::map";              // ','
inline constexpr char MAP_VALUE_SEPARATOR[] = "std::map::value"; // ','
inline constexpr char RATIONAL_SEPARATOR[] = "MXFRational";      // '/'

class string_convert_facet : public std::locale::facet {
public:
    static std::locale::id id;

    // A new facet with no separators and escaping on, with a reference count of zero: the locale it
    // is installed in owns it.
    static string_convert_facet* create();

    // Sets the separator of a kind; returns the facet so that calls chain.
    string_convert_facet* separator(std::string const& key, char character);
    // Writes the kind's separator into character when the facet has one; leaves it alone otherwise.
    void separator(std::string const& key, char& character) const;

    std::map<std::string, char> separators;
    bool escaping = true;

private:
    string_convert_facet() : std::locale::facet(0) {}
};

template <class T> void fromString(std::string const& text, std::locale const& locale, T& value);
template <class T> std::string toString(T const& value, std::locale const& locale);

template <> void fromString<std::string>(std::string const&, std::locale const&, std::string&);
template <> void fromString<int>(std::string const&, std::locale const&, int&);
template <> void fromString<unsigned int>(std::string const&, std::locale const&, unsigned int&);
template <> void fromString<long>(std::string const&, std::locale const&, long&);
template <> void fromString<double>(std::string const&, std::locale const&, double&);
template <> void fromString<float>(std::string const&, std::locale const&, float&);
template <> void fromString<bool>(std::string const&, std::locale const&, bool&);
template <> void fromString<KLVKey>(std::string const&, std::locale const&, KLVKey&);
template <> void fromString<UMID>(std::string const&, std::locale const&, UMID&);
template <> void fromString<MXFTimestamp>(std::string const&, std::locale const&, MXFTimestamp&);
template <> void fromString<MXFRational>(std::string const&, std::locale const&, MXFRational&);
template <>
void fromString<std::vector<MXFRational>>(std::string const&, std::locale const&, std::vector<MXFRational>&);
template <>
void fromString<std::map<long, long>>(std::string const&, std::locale const&, std::map<long, long>&);

template <> std::string toString<std::string>(std::string const&, std::locale const&);
template <> std::string toString<short>(short const&, std::locale const&);
template <> std::string toString<int>(int const&, std::locale const&);
template <> std::string toString<unsigned char>(unsigned char const&, std::locale const&);
template <> std::string toString<unsigned short>(unsigned short const&, std::locale const&);
template <> std::string toString<unsigned int>(unsigned int const&, std::locale const&);
template <> std::string toString<double>(double const&, std::locale const&);
template <> std::string toString<bool>(bool const&, std::locale const&);
template <> std::string toString<KLVKey>(KLVKey const&, std::locale const&);
template <> std::string toString<MXFRational>(MXFRational const&, std::locale const&);
template <>
std::string toString<std::vector<MXFRational>>(std::vector<MXFRational> const&, std::locale const&);

// Pairs of hexadecimal digits to bytes ("valid hex data") and bytes to upper-case pairs.
std::vector<unsigned char> toBinary(std::string const& text, std::locale const& locale);
std::string fromBinary(std::vector<unsigned char> const& bytes, std::locale const& locale);

namespace utf8 {
// Decodes with the validating UTF-8 decoder; malformed text raises the decoder's exceptions
// (::utf8::invalid_utf8, ::utf8::invalid_code_point, ::utf8::not_enough_room).
std::wstring utf8_to_wcs(std::string const& text);
} // namespace utf8

namespace impl {
// Reads an unsigned number; with a field width set, exactly that many characters of one token.
std::istream& extract_fixed_width_field(std::istream& in, unsigned int& value);
} // namespace impl

} // namespace util
