// GL for tests on the private X server: GlEnvironment starts Xvfb (XvfbEnvironment), opens the display
// with Xlib's thread support and makes a GLX pbuffer context current on the test thread. A further
// thread takes a GlContext made with GlContext::shared(), which shares textures, buffers and programs
// with the test thread's. GlFbo is a colour target to draw into and read back.
#pragma once

#include <xvfb/XvfbServer.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace xvfb {

class GlContext {
public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // A context sharing the test thread's objects; null (with the reason) when none can be made.
    static std::unique_ptr<GlContext> shared(std::string* why = nullptr);
    // The test thread's context (null before GlEnvironment::SetUp or without a display).
    static GlContext* main();

    bool makeCurrent();
    void release(); // no context current on the calling thread

private:
    GlContext() = default;
    static std::unique_ptr<GlContext> create(GlContext* shareWith, std::string* why);
    void* context_ = nullptr;   // GLXContext
    unsigned long pbuffer_ = 0; // GLXPbuffer
    friend class GlEnvironment;
};

class GlEnvironment : public XvfbEnvironment {
public:
    void SetUp() override;
    void TearDown() override;
};

// A w x h RGBA8 texture behind a framebuffer object.
class GlFbo {
public:
    GlFbo(int width, int height);
    ~GlFbo();
    GlFbo(const GlFbo&) = delete;
    GlFbo& operator=(const GlFbo&) = delete;

    void bind();   // framebuffer and viewport
    void unbind(); // back to the default framebuffer
    void clear(float r, float g, float b, float a);
    // RGBA bytes, bottom row first (as GL counts rows).
    std::vector<uint8_t> read();
    // One pixel of a read(): x from the left, y from the bottom.
    static const uint8_t* pixel(const std::vector<uint8_t>& pixels, int width, int x, int y) {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }

    GLuint texture() const { return texture_; }
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
    GLuint texture_ = 0;
    GLuint fbo_ = 0;
};

} // namespace xvfb

// Skips a test when the program has no GL context (no display, or GLX failed).
#define XVFB_REQUIRE_GL()                                                                                    \
    do {                                                                                                     \
        XVFB_REQUIRE_DISPLAY();                                                                              \
        if (!::xvfb::GlContext::main())                                                                      \
            GTEST_SKIP() << "no GL context on the test display";                                             \
    } while (0)
