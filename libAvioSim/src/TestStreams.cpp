#include "TestStreams.h"

namespace avsim {

namespace {

// Samples from the start of frame 0 to the start of frame `frame`, rounded half up.
long long samplesBefore(long long frame, int rateNum, int rateDen) {
    const long long twice = 2LL * frame * AUDIO_RATE * rateDen;
    return (twice + rateNum) / (2LL * rateNum);
}

} // namespace

int audioSamplesOfFrame(long long frame, int rateNum, int rateDen) {
    if (rateNum <= 0 || rateDen <= 0 || frame < 0)
        return 0;
    return static_cast<int>(samplesBefore(frame + 1, rateNum, rateDen) -
                            samplesBefore(frame, rateNum, rateDen));
}

bool readRound(FILE* file, std::uint8_t* out, std::size_t size) {
    std::size_t got = 0;
    bool rewound = false;
    while (got < size) {
        const std::size_t n = std::fread(out + got, 1, size - got, file);
        got += n;
        if (got < size) {
            if (rewound && n == 0)
                return false;
            std::clearerr(file);
            std::rewind(file);
            rewound = n == 0;
        }
    }
    return true;
}

} // namespace avsim
