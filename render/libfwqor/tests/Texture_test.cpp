// Textures: buffer ring and masking, host buffer layout, half floats, the PBO upload and read-back
// paths (built here on llvmpipe), the missing-PBO messages and the black mat of an unreadable file.
#include "GlTestSupport.h"

#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace fwqortest;

// Builds textures from test patterns or file names and follows their bytes between host buffers,
// pixel buffer objects and GL textures. argsOf() gives the common arguments, which a test then
// changes for half floats, fields, PBOs or mip maps before constructing. hostBytes() and
// textureBytes() both return rows without padding, so the two sides of a transfer can be compared
// directly. The other tests check sizes, index masking, pixel byte order and what is logged when a
// buffer or file cannot be had.
Texture::TexArgs argsOf(uint32_t w, uint32_t h, uint32_t buffers = 1) {
    Texture::TexArgs a;
    Texture::setDefaultValue(a);
    a.width = w;
    a.height = h;
    a.pitchInPix = w;
    a.numBuffers = buffers;
    return a;
}

// The host buffer's rows without their padding.
std::vector<uint8_t> hostBytes(const Texture& t, uint32_t buf) {
    const size_t row = static_cast<size_t>(t.getWidth()) * t.getBytePerPix();
    std::vector<uint8_t> out;
    for (uint32_t y = 0; y < t.getHeight(); ++y) {
        // Rows start a pitch apart, and the pitch may be larger than the row's own bytes, so each
        // row is copied separately.
        const uint8_t* p = t.getAddress(buf) + static_cast<size_t>(y) * t.getPitch();
        out.insert(out.end(), p, p + row);
    }
    return out;
}

// Reads level 0 of one GL texture. The pack alignment of 1 keeps GL from padding the rows, which
// would overrun the vector sized here. Half-float textures are read as half floats, so no
// conversion alters the bytes.
std::vector<uint8_t> textureBytes(const Texture& t, uint32_t buf) {
    std::vector<uint8_t> out(static_cast<size_t>(t.getWidth()) * t.getHeight() * t.getBytePerPix());
    glBindTexture(GL_TEXTURE_2D, t.getGLTexID(buf));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, t.getIsFp16() ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
}

class TextureGl : public GlTest {};

TEST_F(TextureGl, BufferIndexesAreMasked) {
    Texture t(static_cast<uint32_t>(VideoTestImage::H_RAMP), argsOf(64, 16, 2));
    EXPECT_EQ(t.getNumBuffers(), 2u);
    EXPECT_NE(t.getGLTexID(0), t.getGLTexID(1));
    // With two buffers the index is taken modulo 2: 5 and 7 mean buffer 1, and 4 means buffer 0.
    EXPECT_EQ(t.getGLTexID(5), t.getGLTexID(1));
    EXPECT_EQ(t.getGLTexID(4), t.getGLTexID(0));
    EXPECT_EQ(t.getHostBufPtr(7), t.getHostBufPtr(1));
    Texture three(static_cast<uint32_t>(VideoTestImage::H_RAMP), argsOf(8, 8, 3));
    EXPECT_EQ(three.getNumBuffers(), 4u); // a ring is a power of two
    EXPECT_EQ(three.getGLTexID(7), three.getGLTexID(3));
}

TEST_F(TextureGl, HostBuffersAreAlignedAndRounded) {
    auto a = argsOf(100, 10);
    Texture plain(static_cast<uint32_t>(VideoTestImage::H_RAMP), a);
    EXPECT_EQ(plain.getPitch(), 400u);
    EXPECT_EQ(plain.getHostBufSize(), 4096u); // 4000 rounded up to 128
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plain.getHostBufPtr(0)) % 128, 0u);
    a.isMipMapped = true;
    Texture mip(static_cast<uint32_t>(VideoTestImage::H_RAMP), a);
    // The doubling for mip maps comes after the rounding: 2 x 4096 = 8192. Doubling 4000 first and
    // then rounding to 128 would give 8064.
    EXPECT_EQ(mip.getHostBufSize(), 8192u);
    // Despite its name this receives the width of level 1, half of 100. It would stay 0 if the
    // level did not exist.
    GLint levels = 0;
    glBindTexture(GL_TEXTURE_2D, mip.getGLTexID(0));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levels);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(levels, 50); // level 1 exists
}

TEST_F(TextureGl, InterlacedBuffersHoldFields) {
    auto a = argsOf(1920, 1080, 2);
    a.isInterlaced = true;
    Texture t(static_cast<uint32_t>(VideoTestImage::CENTRE), a);
    EXPECT_EQ(t.getWidth(), 1920u);
    EXPECT_EQ(t.getHeight(), 540u);
    // The offset is half a line of the full 1080-line frame, and its sign changes from one field
    // to the other. Index 2 is the first field again.
    EXPECT_FLOAT_EQ(t.getInterlacedTextureOffset(0), 0.5f / 1080.0f);
    EXPECT_FLOAT_EQ(t.getInterlacedTextureOffset(1), -0.5f / 1080.0f);
    EXPECT_FLOAT_EQ(t.getInterlacedTextureOffset(2), 0.5f / 1080.0f);
    const uint32_t x = 100;
    EXPECT_EQ(t.getAddress(0)[(270 * 1920 + x) * 4], 254);
    EXPECT_EQ(t.getAddress(0)[(269 * 1920 + x) * 4], 0);
    EXPECT_EQ(t.getAddress(1)[(269 * 1920 + x) * 4], 254);
    EXPECT_EQ(t.getAddress(1)[(270 * 1920 + x) * 4], 0);
    Texture p(static_cast<uint32_t>(VideoTestImage::CENTRE), argsOf(1920, 1080));
    EXPECT_EQ(p.getInterlacedTextureOffset(1), 0.0f);
}

TEST_F(TextureGl, HalfFloatTextureHoldsItsHostData) {
    auto a = argsOf(32, 8);
    a.isFp16 = true;
    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_BAR_75), a);
    EXPECT_EQ(t.getBytesPerColour(), 2u);
    EXPECT_EQ(t.getBytePerPix(), 8u);
    GLint internal = 0;
    glBindTexture(GL_TEXTURE_2D, t.getGLTexID(0));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(internal, GL_RGBA16F);
    const uint16_t* h = reinterpret_cast<const uint16_t*>(t.getAddress(0));
    EXPECT_EQ(h[0], 0x3C00);         // white bar: 255 is 1.0
    // The index is in half floats, four to a pixel: pixel 4, component 2.
    EXPECT_EQ(h[4 * 4 + 2], 0x0000); // second bar (yellow) has no blue
    t.copyHostBufToGLTex(0);
    EXPECT_EQ(textureBytes(t, 0), hostBytes(t, 0));
}

TEST_F(TextureGl, UploadThroughThePboGivesBackTheBytes) {
    auto a = argsOf(48, 20, 2);
    a.isPBO = true;
    Texture t(static_cast<uint32_t>(VideoTestImage::HV_RAMP), a);
    for (uint32_t i = 0; i < 2; ++i) {
        t.mapPbo(i);
        // The address GL maps need not be aligned, so the texture keeps an offset to the first
        // aligned byte. The aligned pointer must lie exactly that far from the mapped one.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(t.getAlignedPboPtr(i)) % 16, 0u);
        EXPECT_EQ(static_cast<uint8_t*>(t.getAlignedPboPtr(i)) - static_cast<uint8_t*>(t.getPboPtr(i)),
                  static_cast<long>(t.getPboOffset(i)));
        // GL refuses to fill a texture from a buffer that is still mapped, so each one is unmapped
        // before the copies below.
        t.unmapPbo(i);
    }
    // Host buffer 1 goes through PBO 0 into GL texture 0, so the index is chosen separately at
    // each step.
    t.copyHostBufToPBO(1, 0);
    t.copyPBOToGLTex(0, 0);
    EXPECT_EQ(textureBytes(t, 0), hostBytes(t, 1));
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(TextureGl, ReadBackThroughBothPbosGivesBackTheBytes) {
    auto a = argsOf(40, 12, 2);
    a.isPBO = true;
    a.isFBO = true;
    a.pboAccessType = Texture::ACCESS_READ_ONLY;
    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MATS), a);
    EXPECT_NE(t.getPboOnDeviceID(0), 0u);
    EXPECT_NE(t.getFboID(0), 0u);
    const auto original = hostBytes(t, 0);
    // Both host buffers start with the same pattern. Without this overwrite the final comparison
    // would pass even if nothing had been read back.
    std::memset(t.getAddress(1), 0x5A, t.getHostBufSize());
    t.copyHostBufToGLTex(0);
    // The order matters: the texture goes to the PBO first, and only then can the PBO's bytes go
    // to host buffer 1.
    t.readbackGLTexToPBO(0, 0);
    t.readbackPBOToHostBuf(0, 1);
    EXPECT_EQ(hostBytes(t, 1), original);
    EXPECT_EQ(log.size(), 0u);
}

TEST_F(TextureGl, PboCallsWithoutPbosLogOnceEach) {
    Texture t(static_cast<uint32_t>(VideoTestImage::H_RAMP), argsOf(16, 4));
    // Kept for the last check: none of the failing calls may change the texture.
    auto before = textureBytes(t, 0);
    // The two forms of copyPBOToGLTex() log different numbers, 456 with one index and 454 with
    // two, so each form has its own case.
    struct Case {
        const char* line;
        std::function<void()> call;
    } cases[] = {
        {"GPUR 456: Texture::copyPBOToGLTex: ERROR No PBO in this texture\n", [&] { t.copyPBOToGLTex(0); }},
        {"GPUR 454: Texture::copyPBOToGLTex: ERROR No PBO in this texture\n",
         [&] { t.copyPBOToGLTex(0, 0); }},
        {"GPUR 455: Texture::copyHostBufToPBO: ERROR No PBO in this texture\n",
         [&] { t.copyHostBufToPBO(0, 0); }},
    };
    for (const auto& c : cases) {
        log.clear();
        c.call();
        ASSERT_EQ(log.size(), 1u) << c.line;
        EXPECT_EQ(log.lines()[0].text, c.line);
        EXPECT_EQ(log.lines()[0].priority, 3);
    }
    // The one-index copy asks for a mapping, which fails; the unmapping then finds none.
    log.clear();
    t.copyHostBufToPBO(0);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "GPUR 457: Texture::mapPbo : glMapBuffer() failed\n");
    EXPECT_EQ(lines[1].text, "GPUR 458: Texture::unmapPbo(): mPboPtrs[0] = NULL\n");
    EXPECT_EQ(textureBytes(t, 0), before);
}

TEST_F(TextureGl, NoTestPatternStillMakesEveryGlObject) {
    auto a = argsOf(16, 16, 2);
    a.isPBO = true;
    a.isFBO = true;
    a.pboAccessType = Texture::ACCESS_READ_ONLY;
    std::vector<GLuint> names;
    {
        // The texture lives only in this inner block, so that the names gathered from it can be
        // tested after its destructor has run.
        Texture t(static_cast<uint32_t>(VideoTestImage::NO_TEST_PATTERN), a);
        EXPECT_EQ(t.getTestPattern(), static_cast<uint32_t>(VideoTestImage::NO_TEST_PATTERN));
        for (uint32_t i = 0; i < 2; ++i) {
            EXPECT_NE(t.getHostBufPtr(i), nullptr);
            // GL reports a name as an object only once it has been bound, so these checks need
            // more than a generated number.
            EXPECT_TRUE(glIsTexture(t.getGLTexID(i)));
            EXPECT_TRUE(glIsBuffer(t.getPboID(i)));
            EXPECT_TRUE(glIsBuffer(t.getPboOnDeviceID(i)));
            EXPECT_TRUE(glIsFramebuffer(t.getFboID(i)));
            // Three names are stored for each buffer, the texture first and then two buffer
            // objects. The loop after the block steps by 3 and relies on this order.
            names.push_back(t.getGLTexID(i));
            names.push_back(t.getPboID(i));
            names.push_back(t.getPboOnDeviceID(i));
        }
    }
    // every GL object goes with the texture
    for (size_t i = 0; i < names.size(); i += 3) {
        EXPECT_FALSE(glIsTexture(names[i]));
        EXPECT_FALSE(glIsBuffer(names[i + 1]));
        EXPECT_FALSE(glIsBuffer(names[i + 2]));
    }
}

TEST_F(TextureGl, UnreadableFileGivesTheBlackMatAtTheArgumentSize) {
    // Missing files of both formats, names too short to carry an ending, and an ending that
    // belongs to neither format.
    const char* names[] = {"/no/such/picture.png", "/no/such/picture.ppm", "x", "", "picture.jpg"};
    for (const char* n : names) {
        Texture t(std::string(n), argsOf(24, 6));
        EXPECT_FALSE(t.getIsFromFile()) << n;
        EXPECT_EQ(t.getFileName(), n);
        EXPECT_EQ(t.getTestPattern(), static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK));
        ASSERT_EQ(t.getWidth(), 24u) << n;
        ASSERT_EQ(t.getHeight(), 6u) << n;
        // p counts through the picture row by row: with a width of 24, pixel 25 is column 1 of row
        // 1. The expected value is black with full alpha in the top byte.
        for (uint32_t p = 0; p < 24 * 6; ++p)
            ASSERT_EQ(t.getHostBufData(0, p % 24, p / 24), 0xFF000000u) << n << " pixel " << p;
    }
}

TEST_F(TextureGl, RectangleFillWritesBlueGreenRedAlphaInsideThePicture) {
    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), argsOf(8, 4));
    // The 5 x 5 rectangle starts at column 6, row 2 of an 8 x 4 picture, so only columns 6 and 7
    // of rows 2 and 3 are written and the rest is cut off.
    t.setHostBufData(0, 6, 2, 5, 5, 10, 20, 30, 40);
    EXPECT_EQ(t.getHostBufData(0, 6, 2), 0x280A141Eu); // bytes 30, 20, 10, 40
    EXPECT_EQ(t.getHostBufData(0, 7, 3), 0x280A141Eu);
    EXPECT_EQ(t.getHostBufData(0, 5, 2), 0xFF000000u);
    EXPECT_EQ(t.getHostBufData(0, 6, 1), 0xFF000000u);
    EXPECT_EQ(t.getHostBufData(0, 8, 100), 0u); // outside the buffer
}

TEST_F(TextureGl, ColourFillNeedsFourOneByteComponents) {
    auto a = argsOf(8, 4);
    a.isFp16 = true;
    Texture half(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), a);
    // Two bytes per component are refused with a single log line.
    VideoTestImage::fillTextureColour(&half, 1, 2, 3, 4, 2);
    EXPECT_EQ(
        countLines("VideoTestImage::fillTextureColourPartial(): numColours=4 or numBytesPerColour=2 is not "
                   "supported!!, Does nothing\n"),
        1u);

    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), argsOf(8, 4));
    VideoTestImage::fillTextureColour(&t, 10, 20, 30, 40, 0, 0, 8, 4, 1); // field 1: lines 1 and 3
    EXPECT_EQ(t.getHostBufData(0, 0, 0), 0xFF000000u);
    // Here red is the first byte: 10, 20, 30, 40 are 0A, 14, 1E, 28 in memory and read as
    // 0x281E140A. setHostBufData() puts blue first instead.
    EXPECT_EQ(t.getHostBufData(0, 0, 1), 0x281E140Au);
    EXPECT_EQ(t.getHostBufData(0, 7, 3), 0x281E140Au);
    EXPECT_EQ(t.getHostBufData(0, 0, 2), 0xFF000000u);
}

TEST_F(TextureGl, HostAllocationFailureIsLoggedPerBufferAndConstructionGoesOn) {
    auto a = argsOf(16, 4, 2);
    a.bufAlignByte = 48; // no power of two: no aligned allocation can be had
    Texture t(static_cast<uint32_t>(VideoTestImage::H_RAMP), a);
    EXPECT_EQ(countLines("GPUR 453: Texture::createTexture():: bufNum=0, Cannot allocate texture memory\n"),
              1u);
    EXPECT_EQ(countLines("GPUR 453: Texture::createTexture():: bufNum=1, Cannot allocate texture memory\n"),
              1u);
    EXPECT_EQ(t.getHostBufPtr(0), nullptr);
    EXPECT_TRUE(glIsTexture(t.getGLTexID(1)));
    // Without host memory a read gives 0, and the fill and the upload after it only have to return
    // without touching the null buffer.
    EXPECT_EQ(t.getHostBufData(1, 0, 0), 0u);
    t.setHostBufData(0, 0, 0, 4, 4, 1, 2, 3, 4);
    t.copyHostBufToGLTex(0);
}

} // namespace
