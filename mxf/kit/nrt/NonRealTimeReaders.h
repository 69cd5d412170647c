// Readers of the value texts of the non-real-time metadata document; each returns its value or fails
// with util::assertion_failure and its own text.
#pragma once

#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>

#include <cstdint>
#include <string>

namespace nrt {

std::uint8_t readUInt8(std::string const& text);
std::uint16_t readUInt16(std::string const& text);
std::uint32_t readUInt32(std::string const& text);
std::uint64_t readUInt64(std::string const& text);
std::int64_t readInt64(std::string const& text);
std::uint32_t readUInt32Hex(std::string const& text);
bool readBoolean(std::string const& text);
std::int32_t readTargetMaterialStatus(std::string const& text);
std::int32_t readVideoPort(std::string const& text);
std::int32_t readAudioPort(std::string const& text);
// Numerator and denominator around the first `separator`; a text without it gives the whole text to
// both.
MXFRational readRatio(std::string const& text, char separator);
// The timestamp, and in `zone` the designator after the seconds ("Z", "+hh:mm", "-hh:mm") or empty.
MXFTimestamp readDateTime(std::string const& text, std::string& zone);
UMID readBasicUMID(std::string const& text);
// The edit-unit count of an LTC value at `timecodeBase`, two edit units a frame with `halfStep`.
std::uint32_t readLTC(std::string const& text, std::uint16_t timecodeBase, bool halfStep, bool& dropFrame);
MXFRational readFormatFps(std::string const& text, bool& progressive);
// "variable" is 0/0; other texts as a number with "p" or "i", rates near n/1.001 as n000/1001.
MXFRational readCaptureFps(std::string const& text);

} // namespace nrt
