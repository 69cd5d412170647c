// Two threads, each with its own context of one share group, compile, link and draw at once.
#include "GlTestSupport.h"

#include <fwqor/VertexListPlane.h>

#include <atomic>
#include <thread>

namespace {

using namespace fwqortest;

class ThreadsGl : public GlTest {};

// Draws the plane in one solid colour ten times; true when every picture had that colour.
bool drawSolid(float red, std::atomic<int>* ready, std::string* why) {
    // Each thread builds its own shaders and plane before the meeting point below, and the share
    // group means both do this against common GL objects at the same time.
    Shader v(Shader::TYPE_VERTEX, shaderPath("plane_v.glsl"), "main");
    setUpPlaneVertex(v, scale(1.0f, 1.0f / 0.5625f));
    Shader f(Shader::TYPE_FRAGMENT, shaderPath("solid_f.glsl"), "main");
    f.addCgParam("Colour", 4, 1, red, 0.0f, 0.0f, 1.0f);
    f.getNamedCgParameterAll();
    VertexListPlane plane(2, 2, 0.5625f, &v);
    // Counts this thread in and spins until the count is 2, so the ten rounds of both threads
    // overlap rather than run one after the other.
    ready->fetch_add(1);
    while (ready->load() < 2) {
        std::this_thread::yield();
    }
    // The compare below is exact: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
    const int want = static_cast<int>(red * 255.0f + 0.5f);
    for (int i = 0; i < 10; ++i) {
        xvfb::GlFbo fbo(16, 16);
        // Cleared to blue, so a pixel the plane missed fails the blue check even if its red
        // happened to fit.
        fbo.clear(0, 0, 1, 1);
        drawWith(v, f, plane);
        auto px = fbo.read();
        fbo.unbind();
        for (size_t p = 0; p < px.size(); p += 4) {
            if (px[p] != want || px[p + 2] != 0) {
                *why = "pixel " + std::to_string(p / 4) + " red " + std::to_string(px[p]);
                return false;
            }
        }
    }
    return true;
}

TEST_F(ThreadsGl, SharedContextsDrawAtOnce) {
    std::atomic<int> ready{0};
    bool otherOk = false;
    std::string otherWhy;
    std::thread other([&] {
        auto ctx = xvfb::GlContext::shared(&otherWhy);
        if (!ctx || !ctx->makeCurrent()) {
            // Counts in for the drawing that will not happen, otherwise the main thread would spin
            // in drawSolid() without end.
            ready.fetch_add(1);
            return;
        }
        otherOk = drawSolid(1.0f, &ready, &otherWhy);
        ctx->release();
    });
    std::string why;
    const bool ok = drawSolid(0.5f, &ready, &why);
    // The join comes before otherOk and otherWhy are read, as the other thread writes both without
    // a lock.
    other.join();
    EXPECT_TRUE(ok) << why;
    EXPECT_TRUE(otherOk) << otherWhy;
}

} // namespace
