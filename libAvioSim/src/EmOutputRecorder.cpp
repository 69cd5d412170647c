#include "EmOutputRecorder.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace avsim {

namespace {

// The video and the audio sink write from their own threads; one lock keeps each append whole.
std::mutex gRecorderMutex;

void append(const char* name, const unsigned char* data, std::size_t size) {
    const char* folder = std::getenv(EmOutputRecorder::VARIABLE);
    if (!folder || !*folder)
        return;
    const std::string path = std::string(folder) + "/" + name;
    std::lock_guard<std::mutex> lock(gRecorderMutex);
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) {
        std::printf("output recorder: cannot open %s\n", path.c_str());
        return;
    }
    if (std::fwrite(data, 1, size, f) != size)
        std::printf("output recorder: short write to %s\n", path.c_str());
    std::fclose(f);
}

} // namespace

void EmOutputRecorder::frame(const unsigned char* data, std::size_t size) {
    append(VIDEO_FILE, data, size);
}

void EmOutputRecorder::audio(const unsigned char* plane1, const unsigned char* plane2, std::size_t samples) {
    const char* folder = std::getenv(VARIABLE);
    if (!folder || !*folder)
        return;
    std::vector<unsigned char> pcm(samples * 6);
    for (std::size_t i = 0; i < samples; ++i) {
        for (int b = 0; b < 3; ++b) {
            pcm[6 * i + b] = plane1[3 * i + b];
            pcm[6 * i + 3 + b] = plane2[3 * i + b];
        }
    }
    append(AUDIO_FILE, pcm.data(), pcm.size());
}

} // namespace avsim
