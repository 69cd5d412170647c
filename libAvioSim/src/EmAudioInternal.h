// The false-data audio meters of the emulated switcher board: levels that move through a fixed key
// table (23 values, each held for half of 120 counts, blended linearly into the next, damped to 70 %
// in two of every five 77-count stretches), and a peak hold that shows a peak for 360 counts.
#pragma once

#include <cstdint>

namespace avsim {

constexpr int AUDIO_KEY_COUNT = 23;
extern const float AUDIO_KEYS_LEFT[AUDIO_KEY_COUNT];
extern const float AUDIO_KEYS_RIGHT[AUDIO_KEY_COUNT];

class EmAudioInternal {
public:
    enum PeekHoldMode { PHOff = 0, PHAuto = 1, PHHold = 2 };

    // The meter value at counter i (0 to 16, as a float before truncation).
    static float getFloat(unsigned i, float fRate, const float* arrayData, int arSize);
    // The meter byte of a channel at counter i.
    static std::uint8_t meter(unsigned i, const float* keys);

    PeekHoldMode peekholdMode = PHOff;
    int holdDuration = 3;
    unsigned peekWhen = 0;
    int peekL = 0;
    int peekR = 0;
};

// The peak hold of one meter: a peak stays for PEAK_HOLD_COUNTS counts after it was reached, then
// falls to the current level.
struct PeakHold {
    static constexpr unsigned PEAK_HOLD_COUNTS = 360;
    std::uint8_t peak = 0;
    unsigned when = 0;

    std::uint8_t getProcessedMeterLevelByPeekHold(std::uint8_t meter, unsigned counter);
};

} // namespace avsim
