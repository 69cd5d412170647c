#include "EmAudioInternal.h"

#include <cstdio>

namespace avsim {

const float AUDIO_KEYS_LEFT[AUDIO_KEY_COUNT] = {0.0f, 0.1f, 0.7f, 0.8f, 0.7f, 1.0f, 0.3f, 0.9f,
                                                0.1f, 0.3f, 0.1f, 0.5f, 0.6f, 0.0f, 0.1f, 0.8f,
                                                0.6f, 1.0f, 0.7f, 1.0f, 0.4f, 0.5f, 0.9f};
const float AUDIO_KEYS_RIGHT[AUDIO_KEY_COUNT] = {0.0f, 0.1f, 0.7f, 0.8f, 0.6f, 1.0f, 0.4f, 0.9f,
                                                 0.1f, 0.3f, 0.4f, 0.5f, 0.6f, 0.0f, 0.2f, 0.8f,
                                                 0.6f, 1.0f, 0.7f, 1.0f, 0.2f, 0.4f, 0.9f};

float EmAudioInternal::getFloat(unsigned i, float fRate, const float* arrayData, int arSize) {
    const unsigned aRate = static_cast<unsigned>(fRate / 2);
    if (aRate == 0 || arSize <= 0)
        return 0.0f;
    const unsigned ltime = i % (static_cast<unsigned>(arSize) * aRate);
    unsigned index = ltime / aRate;
    unsigned next = index + 1;
    if (index >= static_cast<unsigned>(arSize)) {
        printf("Error arSize\n");
        index = 0;
        next = 1;
    }
    if (next >= static_cast<unsigned>(arSize))
        next = 0;
    float data1 = arrayData[index];
    const unsigned stretch = (i / 77) % 5;
    if (stretch == 0 || stretch == 1)
        data1 *= 0.7f;
    const float data2 = arrayData[next];
    const float ratio = static_cast<float>(ltime % aRate) / static_cast<float>(aRate);
    return ((1.0f - ratio) * data1 + ratio * data2) * 16.0f;
}

std::uint8_t EmAudioInternal::meter(unsigned i, const float* keys) {
    return static_cast<std::uint8_t>(getFloat(i, 120.0f, keys, AUDIO_KEY_COUNT));
}

std::uint8_t PeakHold::getProcessedMeterLevelByPeekHold(std::uint8_t meter, unsigned counter) {
    if (meter > peak) {
        peak = meter;
        when = counter;
    }
    // Unsigned difference: the hold still ends 360 counts on when the counter wraps in between.
    if (counter - when < PEAK_HOLD_COUNTS)
        return peak;
    peak = 0;
    return meter;
}

} // namespace avsim
