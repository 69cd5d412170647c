// Value texts of the non-real-time metadata document, shared by its coder and its tests.
#pragma once

#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>
#include <wtqx/WTQXMasterMetadata.h>

#include "ClassicStreams.h"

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
std::string formatImageSensorReadoutMode(std::uint8_t code);
std::string formatGammaForCDL(std::uint8_t code);
// A half-precision number given by its fields, with `precision` (1-6) significant digits:
// 1.0000, 0.50000, 1000.0, 65504, -0.0000, 1.0002e-4.
std::string formatHalf(unsigned sign, unsigned mantissa, unsigned exponent, int precision);
template <class Binary16> std::string formatBinary16(Binary16 const& value, int precision) {
    return formatHalf(value.sign, value.mantissa, value.exponent, precision);
}

} // namespace nrt
