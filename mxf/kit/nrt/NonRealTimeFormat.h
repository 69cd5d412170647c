// Value texts of the non-real-time metadata document, shared by its coder and its tests.
#pragma once

#include <wtqx/KLVKey.h>
#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>
#include <wtqx/WTQXMasterMetadata.h>

#include "ClassicStreams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace nrt {

// The plain decimal text of a number, in the classic locale.
template <class T> std::string decimal(T value) {
    zentalib::ostringstream_classic out;
    out << value;
    return out.str();
}

extern char const* const NRT_NAMESPACE;
extern char const* const LIB_NAMESPACE;
extern char const* const CDL_NAMESPACE;
extern char const* const XML_NAMESPACE;

// 2013-04-05T06:07:08 followed by `timeZone`; quarter-milliseconds are not written.
std::string formatDateTime(MXFTimestamp const& timestamp, std::string const& timeZone);
// 64 upper-case hexadecimal digits ("basic UMID").
std::string formatUMID(UMID const& umid);
// The time code base of an edit rate: the rounded rate, halved at high frame rates.
std::uint16_t timecodeBase(MXFRational const& editRate);
// The eight hexadecimal digits of the SMPTE 12M time address of edit unit `count` counted from
// 00:00:00:00 at the edit rate, drop frame and field flags included.
std::string formatLTC(MXFRational const& editRate, bool dropFrame, std::uint32_t count);
// "23.98p", "59.94i", "48p".
std::string formatFrameRate(MXFRational const& rate, bool progressive);
// The `videoCodec` name of the master metadata's essence.
std::string formatVideoCodec(WTQXMasterMetadata& metadata);
std::string formatTargetMaterialStatus(std::int32_t code);
std::string formatVideoPort(std::int32_t code);
std::string formatAudioPort(std::int32_t code);

// An 8-bit code with texts of its own for some values; the others are written as decimals.
struct NamedCode {
    std::uint8_t code;
    char const* text;
};
extern NamedCode const IMAGE_SENSOR_READOUT_MODES[4];
extern NamedCode const GAMMAS_FOR_CDL[7];
template <std::size_t N> std::string formatNamedCode(NamedCode const (&table)[N], std::uint8_t code) {
    for (NamedCode const& row : table)
        if (row.code == code)
            return row.text;
    return decimal(unsigned(code));
}
std::string formatImageSensorReadoutMode(std::uint8_t code);
std::string formatGammaForCDL(std::uint8_t code);

// "3/4", or "16:9"; `emptyWhenNoDenominator` gives the empty text for a zero denominator.
std::string formatRatio(MXFRational const& ratio, char separator, bool emptyWhenNoDenominator);
// The text up to its first NUL character, the whole text when it has none.
std::string textUpToNul(std::string const& text);

// The acquisition groups of the document kept as user-defined sets: the identifier (bytes 10 and 11
// are not compared when a set is recognised) and the dark items, in document order.
extern char const* const CAMERA_MODEL_GROUP;
extern char const* const LENS_PROTOCOL_GROUP;
extern std::array<unsigned char, 16> const CAMERA_MODEL_SET_IDENTIFIER;
extern std::array<unsigned char, 16> const LENS_PROTOCOL_SET_IDENTIFIER;
bool isSetIdentifier(std::array<unsigned char, 16> const& identifier, KLVKey const& key);

enum class DarkItemForm {
    slashRatio, // two signed 32-bit numbers, "n/d"
    colonRatio, // two signed 32-bit numbers, "n:d", empty for a zero denominator
    hex16,      // 16 bits, four upper-case hexadecimal digits
    onOff,      // one byte, "ON" when not zero
    decimal16,  // 16 bits, unsigned decimal
    label,      // 16 bytes, the capture-gamma label text
    text        // bytes up to the first NUL
};
struct DarkItem {
    char const* name;
    std::uint16_t tag;
    DarkItemForm form;
};
extern DarkItem const CAMERA_MODEL_ITEMS[10];
extern DarkItem const LENS_PROTOCOL_ITEMS[1];
// A half-precision number given by its fields, with `precision` (1-6) significant digits:
// 1.0000, 0.50000, 1000.0, 65504, -0.0000, 1.0002e-4.
std::string formatHalf(unsigned sign, unsigned mantissa, unsigned exponent, int precision);
template <class Binary16> std::string formatBinary16(Binary16 const& value, int precision) {
    return formatHalf(value.sign, value.mantissa, value.exponent, precision);
}

} // namespace nrt
