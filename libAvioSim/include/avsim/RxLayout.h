// The card's receive layouts, filled from the test data: the resized picture as 32-bit BGRA converted
// from UYVY, and the audio area of 24-bit channel blocks converted from 16-bit interleaved stereo.
#pragma once

#include <cstddef>
#include <cstdint>

namespace avsim {

// Converts whole pixel pairs of a UYVY piece (bytes bytes of it) into BGRA at the same pixel positions
// (BT.601, video range in, full range out; both pixels of a pair share its chroma). Returns the bytes
// written: 2 per UYVY byte, rounded down to whole pairs.
std::size_t uyvyToBgra(const std::uint8_t* uyvy, std::size_t bytes, std::uint8_t* bgra);

// Fills an audio area from a piece of 16-bit little-endian stereo: block count 2, one descriptor per
// channel (format 0x11, length at descriptor byte 6), channel blocks at 256 and 256 + 6144, each sample
// 3 bytes, least significant first. At most 2048 samples per channel are taken (the block's capacity).
// Returns the bytes of the area that were written.
std::size_t fillAudioArea(const std::uint8_t* pcm, std::size_t bytes, std::uint8_t* area);

// Writes the header of a metadata area without entries.
void fillEmptyMetaArea(std::uint8_t* area);

} // namespace avsim
