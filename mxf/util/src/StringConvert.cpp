#include <wtqxutil/StringConvert.h>

#include <boost/algorithm/string/trim.hpp>
#include <utf8.h>

#include <climits>
#include <cstdio>
#include <sstream>

namespace util {

std::locale::id string_convert_facet::id;

string_convert_facet* string_convert_facet::create() {
    return new string_convert_facet();
}

string_convert_facet* string_convert_facet::separator(std::string const& key, char character) {
    separators[key] = character;
    return this;
}

void string_convert_facet::separator(std::string const& key, char& character) const {
    auto const it = separators.find(key);
    if (it != separators.end())
        character = it->second;
}

namespace {

typedef std::char_traits<char> traits;

char separatorOf(std::locale const& locale, char const* key, char fallback) {
    char c = fallback;
    if (std::has_facet<string_convert_facet>(locale))
        std::use_facet<string_convert_facet>(locale).separator(key, c);
    return c;
}

bool escapingOn(std::locale const& locale) {
    return !std::has_facet<string_convert_facet>(locale) ||
           std::use_facet<string_convert_facet>(locale).escaping;
}

// Every occurrence counts: adjacent separators give an empty part, an empty text one empty part.
std::vector<std::string> split(std::string const& text, char separator) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// The stream every number is read from: the caller's locale, bool words, and a base chosen by the
// text itself ("0x" hexadecimal, "0" octal, else decimal).
void prepare(std::istream& in, std::locale const& locale) {
    in.imbue(locale);
    in.setf(std::ios_base::boolalpha);
    in.unsetf(std::ios_base::basefield);
}

bool consumedAll(std::istream& in) {
    if (in.fail() || in.bad())
        return false;
    return in.eof() || in.rdbuf()->sgetc() == traits::eof();
}

// Reads the trimmed text with extract and accepts it only when nothing is left over.
template <class Extract> void readValue(std::string const& text, std::locale const& locale, Extract extract) {
    std::istringstream in(boost::algorithm::trim_copy(text));
    prepare(in, locale);
    extract(in);
    assertion_check(consumedAll(in), "valid input: " + text);
}

// libstdc++ reads "-1" into an unsigned type as its largest value without failing; reading through a
// wider signed type and checking the range makes every out-of-range text fail.
template <class U> void extractUnsigned(std::istream& in, U& value) {
    long long wide = 0;
    if (!(in >> wide))
        return;
    if (wide < 0 ||
        static_cast<unsigned long long>(wide) > static_cast<unsigned long long>(static_cast<U>(-1)))
        in.setstate(std::ios_base::failbit);
    else
        value = static_cast<U>(wide);
}

// One byte of a key or UMID: hexadecimal digits (white space in front skipped), at most FF.
void extractHexByte(std::istream& in, unsigned char& byte) {
    if (in.flags() & std::ios_base::skipws)
        in >> std::ws;
    int const next = in.rdbuf()->sgetc();
    if (next == traits::eof() || !std::isxdigit(next)) {
        in.setstate(std::ios_base::failbit);
        return;
    }
    unsigned int v = 0;
    in >> std::hex >> v;
    if (!in)
        return;
    if (v > 0xFF) {
        in.setstate(std::ios_base::failbit);
        return;
    }
    byte = static_cast<unsigned char>(v);
}

void extractSeparator(std::istream& in) {
    char c = 0;
    if (in.get(c) && c != '.')
        in.setstate(std::ios_base::failbit);
}

void readRational(std::string const& text, std::locale const& locale, MXFRational& value) {
    auto const parts = split(text, separatorOf(locale, RATIONAL_SEPARATOR, '/'));
    assertion_check(parts.size() == 2, "rational string has 2 components");
    fromString(parts[0], locale, value.numerator);
    fromString(parts[1], locale, value.denominator);
}

template <class N> std::string writeNumber(N value, std::locale const& locale) {
    std::ostringstream out;
    out.imbue(locale);
    out.setf(std::ios_base::boolalpha);
    out.unsetf(std::ios_base::basefield);
    out << value;
    return out.str();
}

std::string writeRational(MXFRational const& value, std::locale const& locale) {
    return writeNumber(value.numerator, locale) + " " + separatorOf(locale, RATIONAL_SEPARATOR, '/') + " " +
           writeNumber(value.denominator, locale);
}

} // namespace

template <>
void fromString<std::string>(std::string const& text, std::locale const& locale, std::string& value) {
    if (!escapingOn(locale)) {
        value = text;
        return;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char const c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        char const next = text[i + 1];
        if (next == '\\') {
            out += '\\';
            ++i;
        } else if (next == 'x') {
            assertion_check(i + 3 < text.size(), "valid escape sequence");
            auto const byte = toBinary(text.substr(i + 2, 2), locale);
            assertion_check(byte.size() == 1, "valid escape sequence");
            out += static_cast<char>(byte[0]);
            i += 3;
        } else {
            assertion_check(false, "invalid escape sequence");
        }
    }
    value = out;
}

template <> void fromString<int>(std::string const& text, std::locale const& locale, int& value) {
    readValue(text, locale, [&](std::istream& in) { in >> value; });
}

template <>
void fromString<unsigned int>(std::string const& text, std::locale const& locale, unsigned int& value) {
    readValue(text, locale, [&](std::istream& in) { extractUnsigned(in, value); });
}

template <> void fromString<long>(std::string const& text, std::locale const& locale, long& value) {
    readValue(text, locale, [&](std::istream& in) { in >> value; });
}

template <> void fromString<double>(std::string const& text, std::locale const& locale, double& value) {
    readValue(text, locale, [&](std::istream& in) { in >> value; });
}

template <> void fromString<float>(std::string const& text, std::locale const& locale, float& value) {
    readValue(text, locale, [&](std::istream& in) { in >> value; });
}

template <> void fromString<bool>(std::string const& text, std::locale const& locale, bool& value) {
    readValue(text, locale, [&](std::istream& in) {
        if (in >> value)
            return;
        // Not a word of the locale: 0 or 1 as a number.
        in.clear();
        in.unsetf(std::ios_base::boolalpha);
        in.seekg(0);
        in >> value;
    });
}

template <> void fromString<KLVKey>(std::string const& text, std::locale const& locale, KLVKey& value) {
    // The caller's value changes only when the whole text was read.
    KLVKey key;
    readValue(text, locale, [&](std::istream& in) {
        for (std::size_t i = 0; i < 16 && in; ++i) {
            if (i != 0)
                extractSeparator(in);
            if (in)
                extractHexByte(in, key[i]);
        }
    });
    value = key;
}

template <> void fromString<UMID>(std::string const& text, std::locale const& locale, UMID& value) {
    std::vector<unsigned char> bytes;
    readValue(text, locale, [&](std::istream& in) {
        for (std::size_t i = 0; i < 64 && in; ++i) {
            if (i == 32) {
                // A basic UMID ends after its 32nd byte; a "." there announces an extended one.
                if (in.flags() & std::ios_base::skipws)
                    in >> std::ws;
                if (in.rdbuf()->sgetc() != '.') {
                    in.clear(in.rdstate() & ~std::ios_base::eofbit & ~std::ios_base::failbit);
                    break;
                }
            }
            if (i != 0)
                extractSeparator(in);
            unsigned char byte = 0;
            if (in)
                extractHexByte(in, byte);
            if (in)
                bytes.push_back(byte);
        }
        if (bytes.size() != 32 && bytes.size() != 64)
            in.setstate(std::ios_base::failbit);
    });
    value = UMID(bytes);
}

template <>
void fromString<MXFTimestamp>(std::string const& text, std::locale const& locale, MXFTimestamp& value) {
    MXFTimestamp stamp(0, 0, 0, 0, 0, 0, 0);
    readValue(text, locale, [&](std::istream& in) {
        // Leading zeros are common in dates ("03"): decimal, whatever the locale's numbers say.
        in.imbue(std::locale::classic());
        in.setf(std::ios_base::dec, std::ios_base::basefield);
        int year = 0, month = 0, day = 0, hours = 0, minutes = 0;
        double seconds = 0;
        char sep = 0;
        in >> year;
        in.unsetf(std::ios_base::skipws);
        in >> sep >> month >> sep >> day >> sep >> hours >> sep >> minutes >> sep >> seconds;
        if (!in)
            return;
        int const whole = static_cast<int>(seconds);
        stamp = MXFTimestamp(static_cast<unsigned short>(year), static_cast<unsigned char>(month),
                             static_cast<unsigned char>(day), static_cast<unsigned char>(hours),
                             static_cast<unsigned char>(minutes), static_cast<unsigned char>(whole),
                             static_cast<unsigned char>(static_cast<int>((seconds - whole) * 250)));
    });
    value = stamp;
}

template <>
void fromString<MXFRational>(std::string const& text, std::locale const& locale, MXFRational& value) {
    readRational(text, locale, value);
}

template <>
void fromString<std::vector<MXFRational>>(std::string const& text, std::locale const& locale,
                                          std::vector<MXFRational>& value) {
    auto const elements = split(text, separatorOf(locale, VECTOR_SEPARATOR, ','));
    value.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        readRational(elements[i], locale, value[i]);
}

template <>
void fromString<std::map<long, long>>(std::string const& text, std::locale const& locale,
                                      std::map<long, long>& value) {
    char const entrySeparator = separatorOf(locale, MAP_SEPARATOR, ',');
    char const valueSeparator = separatorOf(locale, MAP_VALUE_SEPARATOR, ',');
    assertion_check(entrySeparator != valueSeparator, "different map and map value separators");

    string_convert_facet* facet = string_convert_facet::create();
    if (std::has_facet<string_convert_facet>(locale)) {
        auto const& theirs = std::use_facet<string_convert_facet>(locale);
        facet->separators = theirs.separators;
        facet->escaping = theirs.escaping;
    }
    facet->separator(PAIR_SEPARATOR, valueSeparator);
    std::locale const entryLocale(locale, facet);

    for (auto const& entry : split(text, entrySeparator)) {
        auto const parts = split(entry, separatorOf(entryLocale, PAIR_SEPARATOR, ','));
        assertion_check(parts.size() == 2, "valid input: " + entry);
        long key = 0, mapped = 0;
        fromString(parts[0], entryLocale, key);
        fromString(parts[1], entryLocale, mapped);
        value.insert(std::make_pair(key, mapped));
    }
}

template <> std::string toString<std::string>(std::string const& value, std::locale const& locale) {
    if (!escapingOn(locale))
        return value;
    std::string out;
    char hex[8];
    for (char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (std::isprint(c, locale)) {
            out += c;
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

template <> std::string toString<short>(short const& value, std::locale const& locale) {
    return writeNumber(static_cast<int>(value), locale);
}
template <> std::string toString<int>(int const& value, std::locale const& locale) {
    return writeNumber(value, locale);
}
template <> std::string toString<unsigned char>(unsigned char const& value, std::locale const& locale) {
    return writeNumber(static_cast<unsigned int>(value), locale);
}
template <> std::string toString<unsigned short>(unsigned short const& value, std::locale const& locale) {
    return writeNumber(static_cast<unsigned int>(value), locale);
}
template <> std::string toString<unsigned int>(unsigned int const& value, std::locale const& locale) {
    return writeNumber(value, locale);
}
template <> std::string toString<double>(double const& value, std::locale const& locale) {
    return writeNumber(value, locale);
}
template <> std::string toString<bool>(bool const& value, std::locale const& locale) {
    return writeNumber(value, locale);
}
template <> std::string toString<KLVKey>(KLVKey const& value, std::locale const&) {
    return value.toString();
}
template <> std::string toString<MXFRational>(MXFRational const& value, std::locale const& locale) {
    return writeRational(value, locale);
}
template <>
std::string toString<std::vector<MXFRational>>(std::vector<MXFRational> const& value,
                                               std::locale const& locale) {
    std::string out;
    std::string const separator = std::string(1, separatorOf(locale, VECTOR_SEPARATOR, ',')) + " ";
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (i != 0)
            out += separator;
        out += writeRational(value[i], locale);
    }
    return out;
}

std::vector<unsigned char> toBinary(std::string const& text, std::locale const&) {
    assertion_check(text.size() % 2 == 0, "valid hex data");
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 2);
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int const hi = digit(text[i]);
        int const lo = digit(text[i + 1]);
        assertion_check(hi >= 0 && lo >= 0, "valid hex data");
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return bytes;
}

std::string fromBinary(std::vector<unsigned char> const& bytes, std::locale const&) {
    static char const digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

namespace utf8 {

std::wstring utf8_to_wcs(std::string const& text) {
    std::wstring out;
    auto it = text.begin();
    while (it != text.end())
        out += static_cast<wchar_t>(::utf8::next(it, text.end()));
    return out;
}

} // namespace utf8

namespace impl {

std::istream& extract_fixed_width_field(std::istream& in, unsigned int& value) {
    std::streamsize const width = in.width();
    if (width == 0) {
        extractUnsigned(in, value);
        return in;
    }
    std::string token;
    in >> token; // at most width characters; resets the width
    if (static_cast<std::streamsize>(token.size()) != width)
        in.setstate(std::ios_base::failbit);
    std::istringstream field(token);
    field.flags(in.flags());
    field.imbue(in.getloc());
    extractUnsigned(field, value);
    in.setstate(field.rdstate() & ~std::ios_base::eofbit);
    if (!field.fail() && field.rdbuf()->sgetc() != traits::eof())
        in.setstate(std::ios_base::failbit);
    return in;
}

} // namespace impl

} // namespace util
