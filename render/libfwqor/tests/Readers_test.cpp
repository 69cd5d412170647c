// The image readers: choice by name, PPM and PNG sizes and fills, fields, and files that are cut,
// corrupt or claim sizes they cannot hold (refused before anything is sized by them).
#include "GlTestSupport.h"
#include "ImageWriters.h"

#include <fwqor/PngFile.h>
#include <fwqor/PpmFile.h>
#include <fwqor/Texture.h>
#include <fwqor/VideoTestImage.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace fwqortest;

class ReadersGl : public GlTest {
protected:
    std::string path(const std::string& name) const { return (tempRoot.root() / name).string(); }
    std::string writePpm(const std::string& name, const std::string& bytes) const {
        testing_support::TempRootGuard::writeFile(path(name), bytes);
        return path(name);
    }
    static Texture::TexArgs args(uint32_t w, uint32_t h) {
        Texture::TexArgs a;
        Texture::setDefaultValue(a);
        a.width = w;
        a.height = h;
        a.pitchInPix = w;
        return a;
    }
    // Other pixels for the same file: every byte of the picture with some bits flipped.
    static std::vector<uint8_t> changed(const std::vector<uint8_t>& pixels, uint8_t flip) {
        std::vector<uint8_t> out(pixels);
        for (uint8_t& b : out)
            b = static_cast<uint8_t>(b ^ flip);
        return out;
    }
    // The picture's rows of a host buffer (without the padding after them).
    static std::vector<uint8_t> hostCopy(const Texture& t, uint32_t buf = 0) {
        return std::vector<uint8_t>(t.getAddress(buf),
                                    t.getAddress(buf) + size_t{t.getHeight()} * t.getPitch());
    }
};

TEST_F(ReadersGl, PpmWithCommentsReadsAsWithout) {
    const auto rgb = positionPixels(6, 4, 3);
    const std::string plain = writePpm("plain.ppm", ppmBytes(6, 4, rgb));
    const std::string commented = writePpm("commented.ppm", ppmBytes(6, 4, rgb, "255", true));
    uint32_t w = 0, h = 0, bpc = 0;
    ASSERT_EQ(getWidthHeightFromPpmFile(commented, &w, &h, &bpc), 0);
    EXPECT_EQ(w, 6u);
    EXPECT_EQ(h, 4u);
    EXPECT_EQ(bpc, 1u);
    Texture a(plain, args(1, 1));
    Texture b(commented, args(1, 1));
    ASSERT_TRUE(a.getIsFromFile());
    ASSERT_TRUE(b.getIsFromFile());
    EXPECT_EQ(hostCopy(a), hostCopy(b));
    const uint8_t* p = b.getAddress(0) + (2 * 6 + 5) * 4;
    EXPECT_EQ(p[0], rgb[(2 * 6 + 5) * 3]);
    EXPECT_EQ(p[1], rgb[(2 * 6 + 5) * 3 + 1]);
    EXPECT_EQ(p[2], rgb[(2 * 6 + 5) * 3 + 2]);
    EXPECT_EQ(p[3], 255);
}

TEST_F(ReadersGl, PpmOfMaxval65535IsReadAsBytesButReportsTwo) {
    const auto rgb = positionPixels(4, 2, 3);
    const std::string f = writePpm("deep.ppm", ppmBytes(4, 2, rgb, "65535"));
    uint32_t w = 0, h = 0, bpc = 0;
    ASSERT_EQ(VideoTestImage::getWidthHeightFromFile(f, &w, &h, &bpc), 0);
    EXPECT_EQ(bpc, 2u);
    Texture t(f, args(1, 1));
    EXPECT_EQ(t.getBytesPerColour(), 1u);
    EXPECT_EQ(t.getAddress(0)[4], rgb[3]);
}

TEST_F(ReadersGl, PpmSizesOutsideOneTo16384AreRefused) {
    struct Case {
        const char* name;
        std::string header;
    } cases[] = {{"huge", "P6\n100000 100000\n255\n"}, {"zero", "P6\n0 10\n255\n"},
                 {"above", "P6\n16385 1\n255\n"},      {"negative", "P6\n-1 10\n255\n"},
                 {"no space", "P6\n1010\n255\n"},      {"not P6", "P3\n4 4\n255\n"},
                 {"cut header", "P6\n4 4\n"},          {"letters", "P6\n4x 4\n255\n"}};
    for (const auto& c : cases) {
        const std::string f = writePpm(std::string(c.name) + ".ppm", c.header + std::string(64, '\x10'));
        uint32_t w = 7, h = 7, bpc = 7;
        EXPECT_EQ(getWidthHeightFromPpmFile(f, &w, &h, &bpc), -1) << c.name;
        EXPECT_EQ(w, 7u) << c.name;
        Texture t(f, args(8, 2));
        EXPECT_FALSE(t.getIsFromFile()) << c.name;
        EXPECT_EQ(t.getWidth(), 8u) << c.name;
    }
    uint32_t w = 0, h = 0, bpc = 0;
    EXPECT_EQ(getWidthHeightFromPpmFile(writePpm("max.ppm", "P6\n16384 16384\n255\n"), &w, &h, &bpc), 0);
    EXPECT_EQ(w, 16384u);
}

TEST_F(ReadersGl, PpmCutRasterFillsTheRowsItHas) {
    const auto rgb = positionPixels(5, 6, 3);
    std::string bytes = ppmBytes(5, 6, rgb);
    bytes.resize(bytes.size() - 5 * 3 * 2 - 4); // row 3 is cut, rows 4 and 5 are missing
    const std::string f = writePpm("cut.ppm", bytes);
    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_WHITE), args(5, 6));
    EXPECT_EQ(fillTextureFromPpmFile(f, &t, 0, 2, 0, false), 0);
    EXPECT_EQ(t.getAddress(0)[(2 * 5 + 4) * 4 + 1], rgb[(2 * 5 + 4) * 3 + 1]); // row 2 read
    for (uint32_t y = 3; y < 6; ++y)
        EXPECT_EQ(t.getHostBufData(0, 1, y), 0xFFFFFFFFu) << y; // rows 3 to 5 as they were
}

TEST_F(ReadersGl, PpmOfAnotherWidthLeavesTheBufferUntouched) {
    const std::string f = writePpm("wide.ppm", ppmBytes(6, 4, positionPixels(6, 4, 3)));
    Texture t(static_cast<uint32_t>(VideoTestImage::HV_RAMP), args(5, 4));
    const auto before = hostCopy(t);
    EXPECT_EQ(fillTextureFromPpmFile(f, &t, 0, 2, 0, false), -1);
    EXPECT_EQ(hostCopy(t), before);
}

TEST_F(ReadersGl, PpmFieldsTakeEverySecondRow) {
    const auto rgb = positionPixels(3, 8, 3);
    const std::string f = writePpm("fields.ppm", ppmBytes(3, 8, rgb));
    auto a = args(1, 1);
    a.isInterlaced = true;
    a.numBuffers = 2;
    Texture t(f, a);
    ASSERT_EQ(t.getHeight(), 4u);
    for (uint32_t r = 0; r < 4; ++r) {
        EXPECT_EQ(t.getAddress(0)[r * 3 * 4 + 1], rgb[(2 * r) * 3 * 3 + 1]) << r;
        EXPECT_EQ(t.getAddress(1)[r * 3 * 4 + 1], rgb[(2 * r + 1) * 3 * 3 + 1]) << r;
    }
}

// Within a decode-once scope each file is read once for every buffer of the same form: a second ring of
// the file copies the first one's picture (the file, changed on disk meanwhile, is not read again),
// the fields of an interlaced ring are still each their own, and once the scope is over the file is
// read as it is now.
TEST_F(ReadersGl, WithinADecodeOnceScopeAFileIsReadOncePerForm) {
    const auto first = positionPixels(4, 6, 3);
    const auto second = changed(first, 0x5A);
    const std::string f = writePpm("ring.ppm", ppmBytes(4, 6, first));
    auto ring = args(1, 1);
    ring.numBuffers = 2;
    auto fields = ring;
    fields.isInterlaced = true;
    {
        VideoTestImage::DecodeOnce once;
        Texture a(f, ring);
        writePpm("ring.ppm", ppmBytes(4, 6, second));
        Texture b(f, ring);
        EXPECT_EQ(hostCopy(b, 0), hostCopy(a, 0));
        EXPECT_EQ(hostCopy(b, 1), hostCopy(a, 1));
        EXPECT_EQ(b.getAddress(0)[1], first[1]);
        Texture c(f, fields); // another form: the file as it is now, a field in each buffer
        EXPECT_EQ(c.getAddress(0)[1], second[1]);
        EXPECT_EQ(c.getAddress(1)[1], second[4 * 3 + 1]);
    }
    Texture d(f, ring);
    EXPECT_EQ(d.getAddress(0)[1], second[1]);
}

// A ring that keeps no host copy (a still, a logo) holds its file's picture on the GPU only, each of its
// buffers, within a decode-once scope (filled through the scope's staging buffer, which another ring of
// the same file then copies again from the first fill) and without one.
TEST_F(ReadersGl, ARingWithoutHostCopiesHoldsItsPictureOnTheGpuOnly) {
    const auto rgb = positionPixels(5, 3, 3);
    const std::string f = writePpm("still.ppm", ppmBytes(5, 3, rgb));
    auto kept = args(1, 1);
    kept.numBuffers = 2;
    auto gpuOnly = kept;
    gpuOnly.keepsHostBuffer = false;
    Texture reference(f, kept);
    auto gpuBytes = [](const Texture& t, uint32_t buf) {
        std::vector<uint8_t> out(size_t{t.getWidth()} * t.getHeight() * 4);
        glBindTexture(GL_TEXTURE_2D, t.getGLTexID(buf));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return out;
    };
    const auto want = hostCopy(reference, 0);
    for (bool scoped : {true, false}) {
        std::unique_ptr<VideoTestImage::DecodeOnce> once;
        if (scoped)
            once = std::make_unique<VideoTestImage::DecodeOnce>();
        Texture a(f, gpuOnly), b(f, gpuOnly);
        for (const Texture* t : {&a, &b})
            for (uint32_t buf = 0; buf < 2; ++buf) {
                EXPECT_EQ(t->getHostBufPtr(buf), nullptr) << scoped;
                EXPECT_EQ(gpuBytes(*t, buf), want) << "scope " << scoped << " buffer " << buf;
            }
        a.copyHostBufToGLTex(0); // nothing to upload: the picture stays
        EXPECT_EQ(gpuBytes(a, 0), want);
    }
}

// Within a scope, the picture of a first fill is taken from the host buffer it went into: once that
// ring is gone, the next ring of the file reads the file again (as it is now) rather than the freed
// buffer.
TEST_F(ReadersGl, AFirstFillWhoseRingWentIsReadAgainFromTheFile) {
    const auto first = positionPixels(4, 2, 3);
    const auto second = changed(first, 0x33);
    const std::string f = writePpm("gone.ppm", ppmBytes(4, 2, first));
    VideoTestImage::DecodeOnce once;
    auto a = std::make_unique<Texture>(f, args(1, 1));
    EXPECT_EQ(a->getAddress(0)[0], first[0]);
    a.reset();
    // Memory of the same size handed out again in between, as the heap may do.
    std::vector<uint8_t> filler(4 * 2 * 4 + 128, 0xEE);
    writePpm("gone.ppm", ppmBytes(4, 2, second));
    Texture b(f, args(1, 1));
    EXPECT_EQ(b.getAddress(0)[0], second[0]);
    EXPECT_EQ(b.getAddress(0)[4 * 4 + 1], second[4 * 3 + 1]);
}

TEST_F(ReadersGl, PpmIntoHalfFloats) {
    const auto rgb = positionPixels(2, 2, 3);
    const std::string f = writePpm("half.ppm", ppmBytes(2, 2, rgb));
    auto a = args(1, 1);
    a.isFp16 = true;
    Texture t(f, a);
    const uint16_t* h = reinterpret_cast<const uint16_t*>(t.getAddress(0));
    EXPECT_EQ(h[0], VideoTestImage::uint8ToFp16(rgb[0]));
    EXPECT_EQ(h[3], 0x3C00);
}

TEST_F(ReadersGl, PngRgbGetsOpaqueAlphaAndRgbaKeepsItsOwn) {
    const auto rgb = positionPixels(7, 3, 3);
    const auto rgba = positionPixels(7, 3, 4);
    ASSERT_TRUE(writePng(path("rgb.png"), 7, 3, PNG_COLOR_TYPE_RGB, 8, rgb));
    ASSERT_TRUE(writePng(path("rgba.png"), 7, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
    Texture t(path("rgb.png"), args(1, 1));
    Texture u(path("rgba.png"), args(1, 1));
    ASSERT_TRUE(t.getIsFromFile());
    ASSERT_EQ(t.getWidth(), 7u);
    ASSERT_EQ(t.getHeight(), 3u);
    for (size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(t.getAddress(0)[i * 4], rgb[i * 3]);
        EXPECT_EQ(t.getAddress(0)[i * 4 + 2], rgb[i * 3 + 2]);
        EXPECT_EQ(t.getAddress(0)[i * 4 + 3], 255);
        EXPECT_EQ(std::memcmp(u.getAddress(0) + i * 4, &rgba[i * 4], 4), 0);
    }
}

TEST_F(ReadersGl, PngOfSixteenBitsIsReducedToItsHighBytes) {
    std::vector<uint8_t> deep(4 * 2 * 6);
    for (size_t i = 0; i < deep.size(); ++i)
        deep[i] = static_cast<uint8_t>(i * 11 + 3);
    ASSERT_TRUE(writePng(path("deep.png"), 4, 2, PNG_COLOR_TYPE_RGB, 16, deep));
    uint32_t w = 0, h = 0, bpc = 0;
    ASSERT_EQ(getWidthHeightFromPngFile(path("deep.png"), &w, &h, &bpc), 0);
    EXPECT_EQ(bpc, 2u);
    Texture t(path("deep.png"), args(1, 1));
    for (size_t px = 0; px < 8; ++px) {
        EXPECT_EQ(t.getAddress(0)[px * 4], deep[px * 6]) << px;
        EXPECT_EQ(t.getAddress(0)[px * 4 + 1], deep[px * 6 + 2]) << px;
        EXPECT_EQ(t.getAddress(0)[px * 4 + 3], 255) << px;
    }
}

TEST_F(ReadersGl, PngWiderThanTheTextureFillsItsWidth) {
    const auto rgba = positionPixels(9, 2, 4);
    ASSERT_TRUE(writePng(path("wide.png"), 9, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, rgba));
    Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_BLACK), args(4, 2));
    EXPECT_EQ(fillTextureFromPngFile(path("wide.png"), &t, 0, 2, 0, false), 0);
    EXPECT_EQ(std::memcmp(t.getAddress(0) + 16, &rgba[9 * 4], 16), 0); // row 1 starts a pitch on
}

TEST_F(ReadersGl, CutAndCorruptPngsFailCleanly) {
    const auto rgb = positionPixels(32, 32, 3);
    ASSERT_TRUE(writePng(path("whole.png"), 32, 32, PNG_COLOR_TYPE_RGB, 8, rgb));
    const std::string whole = testing_support::TempRootGuard::readFile(path("whole.png"));
    testing_support::TempRootGuard::writeFile(path("cut.png"), whole.substr(0, whole.size() / 2));
    std::string corrupt = whole;
    corrupt[corrupt.size() / 2] ^= 0x55;
    testing_support::TempRootGuard::writeFile(path("corrupt.png"), corrupt);
    for (const char* n : {"cut.png", "corrupt.png"}) {
        Texture t(static_cast<uint32_t>(VideoTestImage::COLOUR_MAT_WHITE), args(32, 32));
        EXPECT_EQ(fillTextureFromPngFile(path(n), &t, 0, 2, 0, false), -1) << n;
        EXPECT_EQ(t.getHostBufData(0, 31, 31), 0xFFFFFFFFu) << n; // rows not decoded stay
    }
    // a header claiming 100000 x 100000 is refused by the size query
    std::string huge = whole;
    const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(&huge[16], side, 4);
    std::memcpy(&huge[20], side, 4);
    testing_support::TempRootGuard::writeFile(path("huge.png"), huge);
    uint32_t w = 0, h = 0, bpc = 0;
    EXPECT_EQ(getWidthHeightFromPngFile(path("huge.png"), &w, &h, &bpc), -1);
}

TEST_F(ReadersGl, PngOfAnotherColourTypeIsUnreadable) {
    std::vector<uint8_t> grey(4 * 4, 77);
    ASSERT_TRUE(writePng(path("grey.png"), 4, 4, PNG_COLOR_TYPE_GRAY, 8, grey));
    uint32_t w = 0, h = 0, bpc = 0;
    EXPECT_EQ(getWidthHeightFromPngFile(path("grey.png"), &w, &h, &bpc), -1);
    testing_support::TempRootGuard::writeFile(path("text.png"), "not a picture at all");
    EXPECT_EQ(getWidthHeightFromPngFile(path("text.png"), &w, &h, &bpc), -1);
}

TEST_F(ReadersGl, HeaderLinesAreCutAt255Characters) {
    const std::string f = path("long.txt");
    testing_support::TempRootGuard::writeFile(f, std::string(300, 'a') + "\n#note\nnext\n");
    FILE* fp = std::fopen(f.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    char line[256];
    ASSERT_EQ(getLine(fp, line, "test"), 0);
    EXPECT_EQ(std::strlen(line), 255u);
    ASSERT_EQ(getEffectiveLine(fp, line, "test"), 0);
    EXPECT_STREQ(line, "next");
    EXPECT_EQ(getLine(fp, line, "test"), -1);
    std::fclose(fp);
    EXPECT_TRUE(detComment("# x"));
    EXPECT_FALSE(detComment("P6"));
}

} // namespace
