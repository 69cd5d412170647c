// Readers of the value texts of the non-real-time metadata document; each returns its value or fails
// with util::assertion_failure and its own text.
#pragma once

#include <wtqx/AcquisitionMetadata.h>

#include <wtqx/MXFValueTypes.h>
#include <wtqx/UMID.h>

#include <cstdint>
#include <string>
#include <vector>

namespace nrt {

std::uint8_t readUInt8(std::string const& text);
std::uint16_t readUInt16(std::string const& text);
std::uint32_t readUInt32(std::string const& text);
std::uint64_t readUInt64(std::string const& text);
std::int64_t readInt64(std::string const& text);
std::uint16_t readUInt16Hex(std::string const& text);
std::uint32_t readUInt32Hex(std::string const& text);
bool readBoolean(std::string const& text);
// "ON" true, "OFF" false ("valid RotaryShutterMode").
bool readRotaryShutterMode(std::string const& text);
// A text of the table, else an unsigned 8-bit number ("valid UInt8").
std::uint8_t readImageSensorReadoutMode(std::string const& text);
std::uint8_t readGammaForCDL(std::string const& text);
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

// The half-precision number nearest to `x`, ties to even. Magnitudes from 65504 up to 65536 give
// 65504, never an infinity; 65536 and beyond fail ("valid value"); infinities and not-a-numbers stay
// what they are.
Binary16 binary16Of(float x);
// Reads `count` numbers separated by blanks into values[first], values[first + 1], ..., each stored as
// soon as it is read; fails with `failure` when fewer can be read.
void readCDLNumbers(std::string const& text, std::vector<Binary16>& values, std::size_t first,
                    std::size_t count, char const* failure);

} // namespace nrt
