// Master-metadata entries of the dat file.
#include <mxfsplice/WTQXMasterMetadataParser.h>

#include <wtqx/util/assertion.h>
#include <wtqxutil/StringConvert.h>

#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

using util::assertion_check;

namespace {

// Turns one name and its text value at a time into a field of a shared metadata object. The entry
// method looks the name up in a table of small actions; the chosen action reads the value with the
// parser's locale and writes the field, and the result says whether the name was known. Pairs,
// product versions and product UIDs have readers of their own here, which reject text that does
// not fit their form. The version and UID readers write their result after the text has been read
// successfully, and their entries also refuse anything left over behind it.
bool consumedAll(std::istream& in) {
    return !in.fail() && (in.eof() || in.peek() == std::char_traits<char>::eof());
}

// Derives a locale that differs from the given one in a single separator. The present separators
// and escaping are copied into the new facet first, because it replaces the old facet in the
// result and they would otherwise be lost. The given locale itself stays unchanged. Aspect ratios
// use this to read 16:9, and audio sampling rates to split their list at ';'.
std::locale withSeparator(std::locale const& locale, char const* kind, char separator) {
    util::string_convert_facet* facet = util::string_convert_facet::create();
    if (std::has_facet<util::string_convert_facet>(locale)) {
        auto const& present = std::use_facet<util::string_convert_facet>(locale);
        facet->separators = present.separators;
        facet->escaping = present.escaping;
    }
    facet->separator(kind, separator);
    return std::locale(locale, facet);
}

template <class T> T read(std::string const& value, std::locale const& locale) {
    T result{};
    util::fromString(value, locale, result);
    return result;
}

// Two values joined by the locale's pair separator; every separator splits.
template <class T> std::pair<T, T> readPair(std::string const& value, std::locale const& locale) {
    // The comma stands when the locale has no facet to ask for another separator.
    char separator = ',';
    if (std::has_facet<util::string_convert_facet>(locale))
        std::use_facet<util::string_convert_facet>(locale).separator(util::PAIR_SEPARATOR, separator);
    std::vector<std::string> parts;
    // Adjacent separators are not merged, so "1,,2" gives three parts and "" gives one; the size
    // check below rejects both.
    boost::algorithm::split(parts, value, [separator](char c) { return c == separator; });
    assertion_check(parts.size() == 2, "valid input: " + value);
    return {read<T>(parts[0], locale), read<T>(parts[1], locale)};
}

// 16 bytes as two hexadecimal digits each, "-" before the 5th, 7th, 9th and 11th.
bool readProductUID(std::string const& text, std::locale const& locale, MXFUID& uid) {
    std::istringstream in(text);
    in.imbue(locale);
    // Hexadecimal is set once and holds for the whole text. The field width is set again before
    // each byte so that a run such as 0A1B is read as 0A and 1B, not as one number.
    in.setf(std::ios_base::hex, std::ios_base::basefield);
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < 16 && in; ++i) {
        // The index counts bytes already read, so the four tests give groups of 4, 2, 2, 2 and 6
        // bytes, or 8-4-4-4-12 digits. At the end of the text get() returns no hyphen, so a short
        // text fails here too.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (in.get() != '-')
                in.setstate(std::ios_base::failbit);
        }
        unsigned int byte = 0;
        in.width(2);
        util::impl::extract_fixed_width_field(in, byte);
        in.width(0);
        if (byte > 0xFF)
            in.setstate(std::ios_base::failbit);
        bytes[i] = static_cast<unsigned char>(byte);
    }
    if (!consumedAll(in))
        return false;
    // Reached only when 16 bytes were read and nothing follows them; on failure the caller's uid
    // keeps its value.
    uid = MXFUID(bytes);
    return true;
}

} // namespace

std::istream& operator>>(std::istream& in, MXFProductVersion& version) {
    std::ios_base::fmtflags const flags = in.flags();
    // With no base set, the prefix decides: 16, 0x10 and 020 all read as sixteen. The caller's
    // flags are put back at the end, after success and failure alike.
    in.unsetf(std::ios_base::basefield);
    unsigned long numbers[4] = {};
    char const stop = std::use_facet<std::ctype<char>>(in.getloc()).widen('.');
    for (int i = 0; i < 4 && in; ++i) {
        if (i > 0) {
            if (in.peek() != stop) {
                in.setstate(std::ios_base::failbit);
                break;
            }
            in.get();
            // Only the first number may have white space before it.
            int const next = in.peek();
            // Number extraction skips leading white space by itself, so "1. 2.0.0" would pass
            // without this look ahead.
            if (next == ' ' || next == '\t' || next == '\n' || next == '\r') {
                in.setstate(std::ios_base::failbit);
                break;
            }
        }
        in >> numbers[i];
        // Each number must fit an unsigned short. A minus sign wraps in an unsigned long, so -1
        // becomes its largest value and is refused here as well.
        if (in && numbers[i] > 65535)
            in.setstate(std::ios_base::failbit);
    }
    int release = -1;
    if (in) {
        std::string word;
        in >> std::ws;
        // Eleven letters is the length of "development", the longest word in the table. A longer
        // word such as "developments" still matches by its first eleven letters and leaves the "s"
        // in the stream, where the caller's check for leftover text finds it.
        while (word.size() < 11) {
            int const c = in.peek();
            if (c == std::char_traits<char>::eof() || !std::isalpha(static_cast<char>(c), in.getloc()))
                break;
            word += static_cast<char>(in.get());
        }
        static std::map<std::string, int> const words = {{"unknown", 0}, {"released", 1}, {"development", 2},
                                                         {"patched", 3}, {"beta", 4},     {"private", 5}};
        // The match is exact and case-sensitive. A missing word leaves an empty string, which is
        // not in the table, so four numbers alone are not a version.
        auto const found = words.find(word);
        if (found == words.end())
            in.setstate(std::ios_base::failbit);
        else
            release = found->second;
    }
    // All five fields are written together or not at all, so a failed read leaves the version as
    // it was.
    if (in) {
        version.majorVersion = static_cast<unsigned short>(numbers[0]);
        version.minorVersion = static_cast<unsigned short>(numbers[1]);
        version.patchVersion = static_cast<unsigned short>(numbers[2]);
        version.buildVersion = static_cast<unsigned short>(numbers[3]);
        version.releaseVersion = static_cast<unsigned short>(release);
    }
    in.flags(flags);
    return in;
}

// The pointer is shared, so entries show at once in the caller's object. It must not be null,
// since entry dereferences it.
WTQXMasterMetadataParser::WTQXMasterMetadataParser(boost::shared_ptr<WTQXDefaultMetadata> metadata,
                                                   std::locale locale)
    : metadata_(std::move(metadata)), locale_(std::move(locale)) {}

bool WTQXMasterMetadataParser::entry(std::string name, std::string const& value) {
    WTQXDefaultMetadata& m = *metadata_;
    std::locale const& l = locale_;
    // The actions hold references to value, the locale and the metadata. That is why the table is
    // built anew in each call and must not outlive it.
    typedef std::function<void()> Apply;
    // Narrower fields cast this result and keep its low bits: 65537 becomes 1 in a 16-bit field.
    auto u32 = [&] { return read<unsigned int>(value, l); };
    std::map<std::string, Apply> const entries = {
        {"version", [&] { m.version = static_cast<std::uint16_t>(u32()); }},
        {"essenceFormat", [&] { m.essenceFormat = read<int>(value, l); }},
        {"materialPackageUID", [&] { m.materialPackageUID = read<UMID>(value, l); }},
        {"sourcePackageUID", [&] { m.sourcePackageUID = read<UMID>(value, l); }},
        {"sourcePackageName",
         [&] { m.sourcePackageName = util::utf8::utf8_to_wcs(boost::algorithm::trim_copy(value)); }},
        {"editRate", [&] { m.editRate = read<MXFRational>(value, l); }},
        {"bitRate", [&] { m.bitRate = u32(); }},
        {"progressive", [&] { m.progressive = read<bool>(value, l); }},
        {"displayWidth", [&] { m.displaySize.first = u32(); }},
        {"displayHeight", [&] { m.displaySize.second = u32(); }},
        {"videoLineMap", [&] { m.videoLineMap = readPair<int>(value, l); }},
        {"aspectRatio",
         [&] { m.aspectRatio = read<MXFRational>(value, withSeparator(l, util::RATIONAL_SEPARATOR, ':')); }},
        {"rgbPictureEssence", [&] { m.rgbPictureEssence = read<bool>(value, l); }},
        {"xyzPictureEssence", [&] { m.xyzPictureEssence = read<bool>(value, l); }},
        {"componentDepth", [&] { m.componentDepth = u32(); }},
        {"subsampling", [&] { m.subsampling = readPair<unsigned int>(value, l); }},
        {"mpeg4StudioProfile", [&] { m.mpeg4StudioProfile = read<bool>(value, l); }},
        {"singleSequence", [&] { m.singleSequence = read<bool>(value, l); }},
        {"constantBFrames", [&] { m.constantBFrames = read<bool>(value, l); }},
        {"lowDelay", [&] { m.lowDelay = read<bool>(value, l); }},
        {"closedGOP", [&] { m.closedGOP = read<bool>(value, l); }},
        {"identicalGOP", [&] { m.identicalGOP = read<bool>(value, l); }},
        {"maxGOP", [&] { m.maxGOP = static_cast<std::uint16_t>(u32()); }},
        {"bPictureCount", [&] { m.bPictureCount = static_cast<std::uint16_t>(u32()); }},
        {"profileAndLevel", [&] { m.profileAndLevel = static_cast<std::uint16_t>(u32()); }},
        {"profileConstraint", [&] { m.profileConstraint = static_cast<std::uint8_t>(u32()); }},
        {"halfVerticalResolution", [&] { m.halfVerticalResolution = read<bool>(value, l); }},
        {"channelCount", [&] { m.channelCount = u32(); }},
        {"quantizationBits", [&] { m.quantizationBits = u32(); }},
        {"audioSamplingRate",
         [&] {
             m.audioSamplingRates =
                 read<std::vector<MXFRational>>(value, withSeparator(l, util::VECTOR_SEPARATOR, ';'));
             for (MXFRational const& rate : m.audioSamplingRates) {
                 // In 64 bits: the lowest numerator over -1 has no 32-bit quotient.
                 std::int64_t const frequency =
                     rate.denominator != 0 ? std::int64_t(rate.numerator) / rate.denominator : 0;
                 // One status block is added per rate, in the order of the list. The division
                 // drops the fraction: 48000000 over 1001 gives 47952. A zero denominator gives 0.
                 AES3ChannelStatusData block;
                 block.sampling_frequency(static_cast<unsigned int>(static_cast<std::uint64_t>(frequency)));
                 // The mask 0x1C covers bits 2 to 4. The other bits, with whatever
                 // sampling_frequency has put there, are kept: 0x9D becomes 0x85.
                 block.bytes[0] = static_cast<unsigned char>((block.bytes[0] & ~0x1C) | 0x04); // no emphasis
                 m.fixedChannelStatusData.push_back(block);
             }
         }},
        {"dropFrame", [&] { m.dropFrame = read<bool>(value, l); }},
        {"startTimecode", [&] { m.startTimecode = read<long>(value, l); }},
        {"origin", [&] { m.origin = read<long>(value, l); }},
        {"duration", [&] { m.duration = read<long>(value, l); }},
        {"creationDate", [&] { m.creationDate = read<MXFTimestamp>(value, l); }},
        {"lastModifiedDate", [&] { m.lastModifiedDate = read<MXFTimestamp>(value, l); }},
        {"productCompanyName", [&] { m.productIdentification.companyName = util::utf8::utf8_to_wcs(value); }},
        {"productName", [&] { m.productIdentification.productName = util::utf8::utf8_to_wcs(value); }},
        {"productVersionString",
         [&] { m.productIdentification.versionString = util::utf8::utf8_to_wcs(value); }},
        {"productVersion",
         [&] {
             // Trimming lets blanks around the version pass, while other text behind the release
             // word fails the check below.
             std::string const text = boost::algorithm::trim_copy(value);
             std::istringstream in(text);
             in.imbue(l);
             MXFProductVersion version;
             in >> version;
             assertion_check(consumedAll(in), "valid input: " + value);
             // Stored after the check, from a local, so that a bad version does not touch the
             // metadata.
             m.productIdentification.productVersion = version;
         }},
        {"productUID",
         [&] {
             MXFUID uid(std::array<unsigned char, 16>{});
             assertion_check(readProductUID(boost::algorithm::trim_copy(value), l, uid),
                             "valid input: " + value);
             m.productIdentification.productUID = uid;
         }},
        {"ancData", [&] { m.ancData = read<bool>(value, l); }},
    };
    // Names must match exactly, including case. An unknown name changes nothing and returns false,
    // leaving the decision to the caller.
    auto const found = entries.find(name);
    if (found == entries.end())
        return false;
    found->second();
    return true;
}
