#include "TakeRecorder.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace GPURenderer {

std::shared_ptr<TakeRecorder> TakeRecorder::fromEnvironment() {
    for (const bool everyPass : {true, false}) {
        const char* path =
            std::getenv(everyPass ? "GPURENDER_TEST_PGM_RECORD" : "GPURENDER_TEST_TAKE_RECORD");
        if (!path || !*path)
            continue;
        std::FILE* f = std::fopen(path, "ab");
        return f ? std::shared_ptr<TakeRecorder>(new TakeRecorder(f, everyPass)) : nullptr;
    }
    return {};
}

TakeRecorder::~TakeRecorder() {
    std::fclose(mFile);
}

void TakeRecorder::record(uint32_t state, int32_t step, int32_t steps, uint32_t type, uint32_t framebuffer,
                          int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    mPixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // RGBA rows meet the default pack alignment: the context's pixel-store state is left as it is.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    uint8_t head[28];
    std::memcpy(head, "TAKE", 4);
    const uint32_t words[6] = {state, static_cast<uint32_t>(step),  static_cast<uint32_t>(steps),
                               type,  static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    for (int i = 0; i < 6; ++i)
        for (int b = 0; b < 4; ++b)
            head[4 + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    // Out at once: a reader polling the file meets at most its last record still being written.
    std::fwrite(head, 1, sizeof head, mFile);
    std::fwrite(mPixels.data(), 1, mPixels.size(), mFile);
    std::fflush(mFile);
}

} // namespace GPURenderer
