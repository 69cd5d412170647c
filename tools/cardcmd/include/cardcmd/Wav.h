// The WAV reader of audio_out: a canonical 44-byte RIFF/WAVE header (the samples follow at byte 44),
// 8, 16 or 24 bits, 2 or 4 channels, read through a 1 MiB buffer into the 24-bit sample areas of the
// card's transmit audio record.
#pragma once

#include <cstdint>
#include <cstdio>

struct WavHeader {
    std::uint32_t chunkId;
    std::uint32_t chunkSize;
    std::uint32_t format;
    std::uint32_t subChunkId;
    std::uint32_t subChunkSize;
    std::uint16_t audioFormat;
    std::uint16_t numChannels;
    std::uint32_t sampleRate;
    std::uint32_t byteRate;
    std::uint16_t blockAlign;
    std::uint16_t bitsPerSample;
    std::uint32_t dataChunkId;
    std::uint32_t dataChunkSize;
};

struct WavStream {
    FILE* file = nullptr;
    unsigned char* buffer = nullptr;
    int bufferSize = 0;
    int valid = 0;    // bytes in the buffer
    int position = 0; // next byte to take
    int readLength = 0;
    WavHeader header{};
};

void WavInit(WavStream* stream);
// 0; -1 no path; -2 the file does not open or is not accepted (the reason is printed).
int WavOpen(WavStream* stream, const char* path);
// Fills samples 3-byte samples into each of the areas (channels beyond the file's get silence):
// 0; -1 bad arguments; -10 the file is exhausted.
int WavReadSamples(WavStream* stream, int areas, unsigned char** pointers, int samples);
void WavClose(WavStream* stream);
