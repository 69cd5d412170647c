// What reached the emulated HPS output, for tests: with the test-only variable AVSIM_OUTPUT_RECORD naming
// a folder, every frame handed to the baseband transmit path is appended to "hps_video.uyvy" (raw UYVY
// of the configured frame size) and channels 1 and 2 of every meta-audio block to "hps_audio.s24le"
// (interleaved 24-bit little-endian PCM), so an outside reader (ffmpeg) sees what the card would send.
// Without the variable nothing is written.
#pragma once

#include <cstddef>

namespace avsim {

class EmOutputRecorder {
public:
    static constexpr const char* VARIABLE = "AVSIM_OUTPUT_RECORD";
    static constexpr const char* VIDEO_FILE = "hps_video.uyvy";
    static constexpr const char* AUDIO_FILE = "hps_audio.s24le";

    // One frame as it was handed over.
    static void frame(const unsigned char* data, std::size_t size);
    // Two planes of 24-bit samples (the block's first two channels), interleaved on the way out.
    static void audio(const unsigned char* plane1, const unsigned char* plane2, std::size_t samples);
};

} // namespace avsim
