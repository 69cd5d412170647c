// For the system tests: the programme output's picture of every pass rendered while a take runs, with
// the take's step, appended to the file that GPURENDER_TEST_TAKE_RECORD names; or of every pass, taken
// or not, to the file that GPURENDER_TEST_PGM_RECORD names (a pipe the test reads as the pictures come:
// a few seconds of pictures fill a gigabyte). The panels' views paint only the newest picture when they
// get to it, so on a busy machine the screen cannot show whether a take rendered all its steps, nor
// whether each picture on air was whole; this shows the rendered pictures themselves.
//
// Each record: "TAKE", then little-endian 32-bit state (0 no take, 1 start, 2 in the take, 3 end), step,
// steps, transition type (1 mix, 2 wipe, 0 cut), width and height, then the picture as RGBA rows from the
// bottom up (GL's order).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace GPURenderer {

class TakeRecorder {
public:
    // A recorder on the named file when one of the variables is set and the file opens (the every-pass
    // one first); null otherwise.
    static std::shared_ptr<TakeRecorder> fromEnvironment();
    ~TakeRecorder();
    TakeRecorder(const TakeRecorder&) = delete;
    TakeRecorder& operator=(const TakeRecorder&) = delete;

    // Every pass is recorded, not only those of a take.
    bool everyPass() const { return mEveryPass; }

    // Reads the framebuffer's picture (on the render thread, with its context current) and appends it.
    void record(uint32_t state, int32_t step, int32_t steps, uint32_t type, uint32_t framebuffer, int width,
                int height);

private:
    TakeRecorder(std::FILE* file, bool everyPass) : mFile(file), mEveryPass(everyPass) {}

    std::FILE* mFile;
    bool mEveryPass;
    std::vector<uint8_t> mPixels;
};

} // namespace GPURenderer
