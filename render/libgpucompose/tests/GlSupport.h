// What the renderer's GL tests share: a test root with the renderer's programs staged where the
// render objects look for them, the log, a current context on the private display, and textures
// filled on the host.
#pragma once

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>
#include <xvfb/GlContext.h>

#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace gpucomposetest {

// Copies the installed programs into <root><prefix>/lib64/orvanta/Cg.
inline void stagePrograms(const std::filesystem::path& prefix) {
    const auto dst = prefix / "lib64/orvanta/Cg";
    std::filesystem::create_directories(dst);
    for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_PROGRAMS))
        if (e.path().extension() == ".cg")
            std::filesystem::copy_file(e.path(), dst / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
}

// A w x h RGBA texture of n buffers (no PBO, progressive) filled with one colour per buffer.
inline Texture::Ptr solidTexture(uint32_t w, uint32_t h, uint32_t n, const uint8_t (*rgba)[4]) {
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    a.width = w;
    a.height = h;
    a.pitchInPix = w;
    a.numBuffers = n;
    auto t = std::make_shared<Texture>(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
    for (uint32_t i = 0; i < n; ++i) {
        // Bytes in R, G, B, A order, as the texture uploads them.
        for (uint32_t y = 0; y < h; ++y) {
            uint8_t* row = t->getAddress(i) + static_cast<size_t>(y) * t->getPitch();
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(row + x * 4, rgba[i], 4);
        }
        t->copyHostBufToGLTex(i);
    }
    return t;
}

inline Texture::Ptr solidTexture(uint32_t w, uint32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t c[1][4] = {{r, g, b, a}};
    return solidTexture(w, h, 1, c);
}

class GlObjects : public testing_support::TempRoot {
protected:
    void SetUp() override {
        XVFB_REQUIRE_GL();
        stagePrograms(tempRoot.prefix());
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (xvfb::GlContext::main()) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    bool logged(const std::string& fragment) const { return log.contains(fragment); }

    LogCapture log;
};

// One pixel of a read-back, rows counted from the first row GL wrote (the picture's top when the
// object draws inverted).
inline const uint8_t* px(const std::vector<uint8_t>& pixels, int width, int x, int row) {
    return xvfb::GlFbo::pixel(pixels, width, x, row);
}

} // namespace gpucomposetest
