// Render targets, the output base, input rings and the interlaced-to-progressive converter under the
// test Xvfb.
#include "GlSupport.h"

#include <gpucompose/InputImage.h>
#include <gpucompose/RenderTarget.h>

namespace {

using namespace gpucomposetest;

// Builds render targets, outputs and input images at small or full-HD sizes, runs their passes on
// the test's GL context and checks the result by reading pixels or GL state back. Pixels come back
// through readFbo or directly from a texture, while Probe counts the passes that reach an output's
// drawing hook. Input tests write or generate host buffers first, upload them, and only then
// render, since the passes sample the uploaded textures.
class InputsGl : public GlObjects {};

// Returns tightly packed RGBA rows, the first being GL's row 0. It leaves framebuffer 0 bound, so
// a caller that wants to go on drawing into a target must bind it again.
std::vector<uint8_t> readFbo(GLuint fbo, int w, int h) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

// Counts calls of the drawing hook, which shows whether onRender went through to the contents or
// stopped early.
struct Probe : OutputDisplay {
    using OutputDisplay::OutputDisplay;
    int drawn = 0;
    void renderScreenContents(int) override { ++drawn; }
};

TEST_F(InputsGl, RenderTargetSlotsClearToOpaqueBlack) {
    RenderTarget t(4, 64, 36, false, false);
    const auto& tex = t.getTexture();
    EXPECT_EQ(tex->getNumBuffers(), 4u);
    EXPECT_TRUE(tex->getIsFBO());
    EXPECT_TRUE(tex->getIsPBO());
    // Paint slot 3 red, then select frame 7: slot 3 again, black and opaque.
    glBindFramebuffer(GL_FRAMEBUFFER, tex->getFboID(3));
    // Alpha is cleared to 0 along with the red, so the later checks for 0 in red and 255 in alpha
    // can both fail if the slot was not cleared again.
    glClearColor(1, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // Frame numbers wrap over the ring: 7 % 4 = 3, the slot just painted.
    t.setFBOAsRenderTarget(7);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), tex->getFboID(3));
    t.resetRenderTarget();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    const auto p = readFbo(tex->getFboID(3), 64, 36);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[3], 255);
    RenderTarget fields(2, 1920, 1080, true, false);
    EXPECT_EQ(fields.getTexture()->getHeight(), 540u);
}

TEST_F(InputsGl, OutputViewportAndActivity) {
    Probe interlaced("PGM GUI Out", 0, 0, 1920, 1080, 2, true);
    int x, y, w, h;
    interlaced.getViewPortParam(x, y, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 540);
    // The halving is an integer division, so an odd height loses its last line: 1081 / 2 = 540.
    Probe odd("odd", 0, 0, 1920, 1081, 2, true);
    odd.getViewPortParam(x, y, w, h);
    EXPECT_EQ(h, 540);
    Probe plain;
    plain.getViewPortParam(x, y, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 540);
    EXPECT_EQ(plain.getNumFB(), 2);

    // A viewport no output here would set. If its width of 3 is still there after onRender, the
    // inactive output left GL state alone.
    glViewport(1, 2, 3, 4);
    plain.setDisplayActive(false);
    plain.onRender(0);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 3) << "an inactive output sets no viewport";
    EXPECT_EQ(plain.drawn, 0);
    plain.setDisplayActive(true);
    plain.setViewPortParam(5, 6, 70, 80);
    plain.onRender(0);
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 5);
    EXPECT_EQ(vp[3], 80);
    EXPECT_EQ(plain.drawn, 1);
}

TEST_F(InputsGl, MipMapRingsAndTheirUpload) {
    InputImage in(static_cast<uint32_t>(VideoTestImage::COLOUR_BAR_75), false, false, false, false, true, 2,
                  64, 36);
    ASSERT_TRUE(in.getMipMap());
    const auto& t = in.getTexture();
    EXPECT_EQ(t->getNumBuffers(), 2u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t->getHostBufPtr(0)) % 1024, 0u);
    in.fillPBOAndGLTexFromVideoInBufData();
    in.render(1); // no mipmaps: nothing
    std::vector<uint8_t> back(64 * 36 * 4);
    glBindTexture(GL_TEXTURE_2D, t->getGLTexID(1));
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // One memcmp over 64 * 36 * 4 = 9216 bytes, which holds only while the host buffer has no
    // padding between rows, that is, a pitch of 64 pixels.
    EXPECT_EQ(0, std::memcmp(back.data(), t->getAddress(1), back.size())) << "through the pixel buffers";
    InputImage fields(static_cast<uint32_t>(VideoTestImage::COLOUR_BAR_75), true, true, false, false, false,
                      2, 64, 36);
    EXPECT_EQ(fields.getTexture()->getHeight(), 18u);
    fields.fillPBOAndGLTexFromVideoInBufData();
    fields.render(0); // mipmaps of buffer 0
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Four fields of 64 x 18: field i, line l, column x holds (i * 60 + l, x, 200 + i, 255).
TEST_F(InputsGl, IpConvWeavesTheCurrentAndThePreviousField) {
    InputImage in(static_cast<uint32_t>(VideoTestImage::NO_TEST_PATTERN), false, false, false, true, false, 4,
                  64, 36);
    ASSERT_TRUE(in.getIpConvMipMap());
    const auto& conv = *in.getIpConvMipMap();
    const auto& ring = conv.getSrcTexture();
    ASSERT_EQ(ring->getHeight(), 18u);
    EXPECT_EQ(in.getTexture()->getHeight(), 36u) << "the progressive result";
    for (uint32_t i = 0; i < 4; ++i)
        for (uint32_t l = 0; l < 18; ++l)
            for (uint32_t x = 0; x < 64; ++x) {
                uint8_t* p = ring->getAddress(i) + l * ring->getPitch() + x * 4;
                // Field and line are both readable from this byte: the fields take 0-17, 60-77,
                // 120-137 and 180-197, so the ranges never overlap and the largest value still
                // fits in 8 bits.
                p[0] = static_cast<uint8_t>(i * 60 + l);
                p[1] = static_cast<uint8_t>(x);
                p[2] = static_cast<uint8_t>(200 + i);
                p[3] = 255;
            }
    in.fillPBOAndGLTexFromVideoInBufData();
    struct Row {
        int frame;
        uint32_t cur, prvFi, prvFr;
    };
    // Expected buffers follow from the frame modulo 4, then one and two steps back around the
    // ring. Frame 6 gives 2, 1, 0; frame 4 gives 0 and wraps to 3 and 2; frame 1 gives 1, 0 and
    // wraps to 3.
    for (const Row& r : {Row{6, 2, 1, 0}, Row{4, 0, 3, 2}, Row{1, 1, 0, 3}}) {
        // Must come before getLastSamplerBuffers, which reports the choice made by the latest
        // pass.
        in.render(r.frame);
        uint32_t cur, prvFi, prvFr;
        conv.getLastSamplerBuffers(cur, prvFi, prvFr);
        EXPECT_EQ(cur, r.cur);
        EXPECT_EQ(prvFi, r.prvFi);
        EXPECT_EQ(prvFr, r.prvFr);
        const auto out = readFbo(in.getTexture()->getFboID(0), 64, 36);
        // The weave: lines of the current field's parity from it, the others from the previous field.
        int wrong = 0;
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t field = (static_cast<uint32_t>(y) & 1) == (r.cur & 1) ? r.cur : r.prvFi;
                const uint8_t* p = out.data() + (static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 4;
                wrong +=
                    p[0] != field * 60 + static_cast<uint32_t>(y) / 2 || p[1] != x || p[2] != 200 + field;
            }
        EXPECT_EQ(wrong, 0) << "frame " << r.frame;
    }
    EXPECT_FALSE(logged("GPUR 45"));
}

} // namespace
