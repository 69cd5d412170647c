/*
 * Turns the text of one XML value into a number, code, date, UMID or timecode position, failing
 * through util::assertion_check when the text does not fit. Plain numbers go through readNumber,
 * which the ratio and LTC readers reach too, while words are looked up in tables where either the
 * row's place or a stored value is the result. The readers keep no state between calls; a second
 * result, such as the zone or the drop-frame flag, goes out through a reference. CDL numbers pass
 * one by one through binary16Of into a vector the caller has sized.
 */
#include "NonRealTimeReaders.h"

#include "ClassicStreams.h"
#include "NonRealTimeFormat.h"

#include <wtqx/TimecodeCalculator.h>
#include <wtqx/WTQXKit.h>
#include <wtqx/util/assertion.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace nrt {

namespace {

// Only the number at the front counts: blanks before it are skipped and text after it is left
// unread. A value too large for T sets the stream's fail bit, so for a 16-bit T "70000" fails
// while "65535" passes.
template <class T> T readNumber(std::string const& text, char const* failure, bool hex = false) {
    zentalib::istringstream_classic in(text);
    if (hex)
        in >> std::hex;
    T value{};
    in >> value;
    util::assertion_check(!in.fail(), failure);
    return value;
}

// The position in texts is the code itself, so reordering or inserting an entry changes results,
// and count must equal the number of entries.
std::int32_t readCode(std::string const& text, char const* const* texts, std::int32_t count,
                      char const* failure) {
    for (std::int32_t code = 0; code < count; ++code)
        if (text == texts[code])
            return code;
    util::assertion_check(false, failure);
    return -1;
}

} // namespace

std::uint8_t readUInt8(std::string const& text) {
    // Extracting straight into a std::uint8_t would take a single character, so "7" would give 55,
    // its character code.
    unsigned const value = readNumber<unsigned>(text, "valid UInt8");
    util::assertion_check(value <= 255, "valid UInt8");
    return static_cast<std::uint8_t>(value);
}
std::uint16_t readUInt16(std::string const& text) {
    return readNumber<std::uint16_t>(text, "valid UInt16");
}
std::uint32_t readUInt32(std::string const& text) {
    return readNumber<std::uint32_t>(text, "valid UInt32");
}
std::uint64_t readUInt64(std::string const& text) {
    return readNumber<std::uint64_t>(text, "valid UInt64");
}
std::int64_t readInt64(std::string const& text) {
    return readNumber<std::int64_t>(text, "valid Int64");
}
std::uint16_t readUInt16Hex(std::string const& text) {
    return readNumber<std::uint16_t>(text, "valid UInt16 (hex)", true);
}
std::uint32_t readUInt32Hex(std::string const& text) {
    return readNumber<std::uint32_t>(text, "valid UInt32 (hex)", true);
}

bool readBoolean(std::string const& text) {
    util::assertion_check(text == "true" || text == "false", "valid Boolean");
    return text == "true";
}

bool readRotaryShutterMode(std::string const& text) {
    util::assertion_check(text == "ON" || text == "OFF", "valid RotaryShutterMode");
    return text == "ON";
}

namespace {

// Words are tried first and anything else must be a number, so an unknown word fails with the text
// of readUInt8.
template <std::size_t N> std::uint8_t readNamedCode(NamedCode const (&table)[N], std::string const& text) {
    for (NamedCode const& row : table)
        if (text == row.text)
            return row.code;
    return readUInt8(text);
}

} // namespace

std::uint8_t readImageSensorReadoutMode(std::string const& text) {
    return readNamedCode(IMAGE_SENSOR_READOUT_MODES, text);
}

std::uint8_t readGammaForCDL(std::string const& text) {
    return readNamedCode(GAMMAS_FOR_CDL, text);
}

std::int32_t readTargetMaterialStatus(std::string const& text) {
    static char const* const texts[] = {"OK", "NG", "KEEP"};
    return readCode(text, texts, 3, "valid TargetMaterialStatus");
}

std::int32_t readVideoPort(std::string const& text) {
    static char const* const texts[] = {"ANALOG-COMPONENT",
                                        "ANALOG-COMPOSITE",
                                        "DIGITAL-COMPONENT",
                                        "DIGITAL-COMPOSITE",
                                        "DIRECT",
                                        "VEXBUS",
                                        "MXF",
                                        "SDTI",
                                        "SDTI-CP",
                                        "OTHERS"};
    return readCode(text, texts, 10, "valid VideoPort");
}

// Codes are not shared with readVideoPort: "MXF" is 4 here but 6 there.
std::int32_t readAudioPort(std::string const& text) {
    static char const* const texts[] = {"ANALOG", "AES-EBU", "DIRECT",  "VEXBUS",      "MXF",
                                        "SDI",    "SDTI",    "SDTI-CP", "DIGITAL-KVT", "OTHERS"};
    return readCode(text, texts, 10, "valid AudioPort");
}

MXFRational readRatio(std::string const& text, char separator) {
    std::size_t const at = text.find(separator);
    std::string const first = at == std::string::npos ? text : text.substr(0, at);
    std::string const second = at == std::string::npos ? text : text.substr(at + 1);
    return MXFRational{static_cast<int>(readUInt32(first)), static_cast<int>(readUInt32(second))};
}

MXFTimestamp readDateTime(std::string const& text, std::string& zone) {
    zentalib::istringstream_classic in(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double seconds = 0;
    char separator = 0;
    in >> year >> std::noskipws >> separator >> month >> separator >> day >> separator >> hour >> separator >>
        minute >> separator >> seconds;
    // The bound of 256 lets the whole seconds fit the unsigned char they are cast to below.
    util::assertion_check(!in.fail() && seconds >= 0 && seconds < 256, "valid dateTimeType");
    // Only a designator right after the seconds is a zone; a date without one has none.
    std::string rest;
    // Seconds that run to the end of the text leave the stream at eof, where tellg would give no
    // usable position; rest then stays empty.
    if (!in.eof()) {
        std::streampos const at = in.tellg();
        rest = at < 0 ? std::string() : text.substr(static_cast<std::size_t>(at));
    }
    // An offset such as "+09:00" is six characters with the colon at index 3. Any other remainder
    // gives an empty zone, not a failure.
    zone = (rest == "Z" || (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-') && rest[3] == ':')) ? rest
                                                                                                       : "";
    // The fraction is stored in steps of 4 ms, cut off rather than rounded: 12.5 seconds become 12
    // and 125, and the largest step is 249.
    double const whole = std::floor(seconds);
    return MXFTimestamp(static_cast<unsigned short>(year), static_cast<unsigned char>(month),
                        static_cast<unsigned char>(day), static_cast<unsigned char>(hour),
                        static_cast<unsigned char>(minute), static_cast<unsigned char>(whole),
                        static_cast<unsigned char>((seconds - whole) * 250));
}

UMID readBasicUMID(std::string const& text) {
    bool valid = text.size() / 2 == 32;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; valid && i < 32; ++i) {
        char const hi = text[2 * i], lo = text[2 * i + 1];
        // Both digits are checked before std::stoul sees them, because it would accept a leading
        // blank or sign and would throw its own exception type on other text.
        valid =
            std::isxdigit(static_cast<unsigned char>(hi)) && std::isxdigit(static_cast<unsigned char>(lo));
        if (valid)
            bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(2 * i, 2), nullptr, 16)));
    }
    util::assertion_check(valid, "valid basic UMID");
    return UMID(bytes);
}

// The bytes run from frames at the top to hours at the bottom, each in binary-coded decimal:
// "12345601" is 01:56:34 and frame 12, without drop-frame.
std::uint32_t readLTC(std::string const& text, std::uint16_t timecodeBase, bool halfStep, bool& dropFrame) {
    std::uint32_t const value = readUInt32Hex(text);
    unsigned char const b[4] = {static_cast<unsigned char>(value >> 24),
                                static_cast<unsigned char>(value >> 16),
                                static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    dropFrame = (b[0] & 0x40) != 0;
    std::shared_ptr<TimecodeCalculator> calculator =
        createTimecodeCalculator(static_cast<unsigned char>(timecodeBase), dropFrame, halfStep);
    // The lowest bit is masked out because it cannot decide the matter: units 8 and 9 both give 8
    // and pass, while 10 to 15 give at least 10 and fail.
    for (unsigned char byte : b)
        util::assertion_check((byte & 0x0E) < 10, "valid decimal units");
    // The tens take two bits in hours and frames and three in minutes and seconds. The masks strip
    // the flag bits above them, so a seconds byte of B4 still reads as 34.
    unsigned char const hours = static_cast<unsigned char>((b[3] & 0xF) + 10 * ((b[3] >> 4) & 0x3));
    unsigned char const minutes = static_cast<unsigned char>((b[2] & 0xF) + 10 * ((b[2] >> 4) & 0x7));
    unsigned char const seconds = static_cast<unsigned char>((b[1] & 0xF) + 10 * ((b[1] >> 4) & 0x7));
    unsigned char const frames = static_cast<unsigned char>((b[0] & 0xF) + 10 * ((b[0] >> 4) & 0x3));
    // Which byte carries the field flag in its top bit depends on the timecode base: hours when
    // the index is 1, otherwise seconds.
    bool const fieldInHours = getTimecodeBaseIndex(static_cast<std::uint8_t>(timecodeBase)) == 1;
    unsigned char const field = ((fieldInHours ? b[3] : b[1]) & 0x80) ? 1 : 0;
    return calculator->getPosition(hours, minutes, seconds, frames, field);
}

MXFRational readFormatFps(std::string const& text, bool& progressive) {
    util::assertion_check(!text.empty() && (text.back() == 'p' || text.back() == 'i'), "valid formatFps");
    progressive = text.back() == 'p';
    struct Row {
        char const* text;
        MXFRational rate;
    };
    // Rates count whole frames, so "50i" and "25p" both give 25/1 and only progressive tells them
    // apart. Texts must match exactly; "24.0p" fails.
    static Row const rows[] = {
        {"23.98p", {24000, 1001}}, {"24p", {24, 1}},          {"25p", {25, 1}}, {"50i", {25, 1}},
        {"29.97p", {30000, 1001}}, {"59.94i", {30000, 1001}}, {"30p", {30, 1}}, {"60i", {30, 1}},
        {"47.95p", {48000, 1001}}, {"48p", {48, 1}},          {"50p", {50, 1}}, {"59.94p", {60000, 1001}},
        {"60p", {60, 1}}};
    for (auto const& row : rows)
        if (text == row.text)
            return row.rate;
    util::assertion_check(false, "valid formatFps");
    return MXFRational{};
}

MXFRational readCaptureFps(std::string const& text) {
    if (text == "variable")
        return MXFRational{0, 0};
    bool progressive = false;
    util::assertion_check(!text.empty() && (text.back() == 'p' || text.back() == 'i'), "valid formatFps");
    progressive = text.back() == 'p';
    zentalib::istringstream_classic in(text.substr(0, text.size() - 1));
    float x = 0;
    in >> x;
    // Below 1e7 the rate in hundredths stays near 1e9 at most, which fits the int fields of the
    // result.
    util::assertion_check(!in.fail() && std::isfinite(x) && x >= 0 && x < 1e7f, "valid captureFps");
    float const scaled = x * 100.0f;
    // Adding a half rounds to the nearest hundredth, as 23.98 has no exact float form and cutting
    // off could lose one.
    std::int64_t const n = static_cast<std::int64_t>(static_cast<double>(scaled) + 0.5);
    // An interlaced number counts fields, so its divisor is doubled: "50i" gives 5000 / 200, which
    // is 25/1.
    std::int64_t const b = progressive ? 100 : 200;
    if (n % b == 0)
        return MXFRational{static_cast<int>(n / b), 1};
    // "23.98p" rounds up to 24, and 24 / 1.001 is within 0.005 of it, giving 24000/1001; "59.94i"
    // gives 30000/1001. "12.5p" is not close to 13 / 1.001 and ends as 1250/100, unreduced.
    double const up = std::ceil(static_cast<double>(x));
    if (x > 10 && std::fabs(up / static_cast<double>(1.001f) - x) < static_cast<double>(0.005f))
        return MXFRational{static_cast<int>(up * (progressive ? 1000 : 500)), 1001};
    return MXFRational{static_cast<int>(n), static_cast<int>(b)};
}

Binary16 binary16Of(float x) {
    util::assertion_check(std::isinf(x) || std::isnan(x) || (x > -65536.0f && x < 65536.0f), "valid value");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    Binary16 h;
    h.sign = static_cast<std::uint8_t>(bits >> 31);
    int const e = static_cast<int>((bits >> 23) & 0xFF) - 127;
    std::uint32_t const m = bits & 0x7FFFFF;
    if (e < -24)
        return h; // a zero of x's sign
    if (e > 15) {
        // Only infinities and not-a-numbers get here; a not-a-number stays one.
        h.exponent = 31;
        h.mantissa = static_cast<std::uint16_t>(m >> 13);
        // A payload held only in the 13 dropped bits would leave mantissa 0, which means infinity.
        if (m != 0 && h.mantissa == 0)
            h.mantissa = 1;
        return h;
    }
    // r is the number of low bits dropped: a float has 23 mantissa bits and a half has 10.
    unsigned r = 13;
    if (e <= -15) {
        // Below 2^-14 a half has no implicit leading bit and counts in units of 2^-24, so the
        // float's leading bit is added before shifting. For 2^-15, r is 14 and the mantissa
        // becomes 512.
        r = static_cast<unsigned>(-1 - e);
        h.mantissa = static_cast<std::uint16_t>((m + (1u << 23)) >> r);
    } else {
        h.exponent = static_cast<std::uint8_t>(e + 15);
        h.mantissa = static_cast<std::uint16_t>(m >> 13);
    }
    std::uint32_t const rest = m & ((1u << r) - 1);
    std::uint32_t const half = 1u << (r - 1);
    // A tie moves only an odd mantissa: 1 + 2^-11 falls back to 1, while 1 + 3 * 2^-11 goes from
    // mantissa 1 to 2.
    if (rest > half || (rest == half && (h.mantissa & 1))) {
        if (h.mantissa < 1023) {
            ++h.mantissa;
        } else if (h.exponent <= 29) {
            // A full mantissa carries into the exponent, which also takes the largest subnormal up
            // to the smallest normal number, 2^-14.
            h.mantissa = 0;
            ++h.exponent;
        } // at the largest exponent the number stays 65504
    }
    return h;
}

void readCDLNumbers(std::string const& text, std::vector<Binary16>& values, std::size_t first,
                    std::size_t count, char const* failure) {
    zentalib::istringstream_classic in(text);
    for (std::size_t i = 0; i < count; ++i) {
        float x = 0;
        in >> x;
        if (in.fail())
            break;
        // The vector must already hold first + count elements, since at() throws std::out_of_range
        // instead of growing it. A number too large for a half fails inside binary16Of with its
        // own text, not with failure.
        values.at(first + i) = binary16Of(x);
    }
    // Numbers beyond count are left unread and do not fail the call.
    util::assertion_check(!in.fail(), failure);
}

} // namespace nrt
