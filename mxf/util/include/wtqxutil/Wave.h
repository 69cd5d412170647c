// The header of a RIFF WAVE file: the "RIFF" header, the "fmt " chunk and the head of "data".
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <istream>
#include <ostream>

namespace util {
namespace wave {

struct RIFFChunk {
    uint32_t riffSize = 0; // bytes after the size field: 4 + 8 + formatChunkSize + 8 + data bytes
    char formType[4] = {};
    uint32_t formatChunkSize = 0;
    uint16_t formatTag = 0; // 1 PCM, 0xFFFE extensible
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extensionSize = 0; // 0 or 22
    uint16_t validBitsPerSample = 0;
    uint32_t channelMask = 0;
    unsigned char subFormat[16] = {}; // in file byte order
};

extern char const WAVE_ID[4];
// 00000001-0000-0010-8000-00AA00389B71 in file byte order.
extern unsigned char const KSDATAFORMAT_SUBTYPE_PCM[16];

void createWaveHeader(unsigned short bitsPerSample, unsigned int samplesPerSec, unsigned short channels,
                      unsigned int frameCount, unsigned short formatTag, RIFFChunk& header);

// Leaves the stream at the first byte of the data chunk's payload. A stream that does not begin with
// "RIFF" gives an empty pointer and keeps its position; broken headers raise util::assertion_failure.
boost::shared_ptr<RIFFChunk> readWaveHeader(std::istream& in);

// 46 bytes, or 68 with the 22-byte extension.
std::ostream& writeWaveHeader(std::ostream& out, RIFFChunk const& header);

} // namespace wave
} // namespace util
