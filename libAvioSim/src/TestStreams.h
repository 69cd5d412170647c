// The card's timing of the test streams: the 48 kHz samples of each frame of the running format, and
// the test files read as endless loops, so every frame gets a whole picture and its whole sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace avsim {

constexpr int AUDIO_RATE = 48000;

// Samples of 48 kHz sound that frame `frame` (counted from 0) of a format of rateNum/rateDen frames
// per second carries: the running total rounded to the nearest sample, so 30000/1001 gives the
// standard's five-frame cadence 1602, 1601, 1602, 1601, 1602 (8008 samples) and 25 gives 1920.
int audioSamplesOfFrame(long long frame, int rateNum, int rateDen);

// Reads size bytes of a file taken as a loop: a read cut by the end of the file goes on from its start.
// False when the file gives nothing even from its start (empty or unreadable); out is then undefined.
bool readRound(FILE* file, std::uint8_t* out, std::size_t size);

} // namespace avsim
