#include "ImagingTestEnv.h"
#include <imaging/ImageResizer.h>

#include <j4sys.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <vector>

using namespace imaging_test;
namespace fs = std::filesystem;

namespace {

QImage pattern(int width, int height, bool alpha) {
    QImage img(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgba(x & 0xff, y & 0xff, (x + y) & 0xff, alpha ? (x * 7 + y) & 0xff : 255));
    return img;
}

} // namespace

TEST(FrameMemory, TransparentPngGivesBgraWithItsAlpha) {
    ImageResizer r;
    const auto dir = freshDir("bgra");
    const QImage src = pattern(320, 320, true);
    ASSERT_TRUE(src.save(QString::fromStdString((dir / "logo.png").string())));
    std::vector<unsigned char> block(409600, 0xEE);
    ASSERT_TRUE(r.ConvToFmData(w(dir / "logo.png"), block.data(), int(block.size()), 320, 320));
    for (int y : {0, 1, 200, 319})
        for (int x : {0, 3, 160, 319}) {
            const unsigned char* px = &block[size_t(y * 320 + x) * 4];
            const QRgb want = src.pixel(x, y);
            EXPECT_EQ(px[0], qBlue(want));
            EXPECT_EQ(px[1], qGreen(want));
            EXPECT_EQ(px[2], qRed(want));
            EXPECT_EQ(px[3], qAlpha(want)) << x << "," << y;
        }
}

TEST(FrameMemory, JpegHasOpaqueAlpha) {
    ImageResizer r;
    const auto dir = freshDir("jpeg");
    ASSERT_TRUE(pattern(320, 320, false).save(QString::fromStdString((dir / "logo.jpg").string())));
    std::vector<unsigned char> block(409600, 0);
    ASSERT_TRUE(r.ConvToFmData(w(dir / "logo.jpg"), block.data(), int(block.size()), 320, 320));
    for (size_t i = 3; i < block.size(); i += 4)
        ASSERT_EQ(block[i], 0xFF) << i;
}

TEST(FrameMemory, BlockLengthBoundaries) {
    ImageResizer r;
    const auto dir = freshDir("len");
    ASSERT_TRUE(pattern(8, 4, true).save(QString::fromStdString((dir / "p.png").string())));
    const int needed = 8 * 4 * 4;
    struct Case {
        int length;
        bool result;
        bool touched;
    } cases[] = {{needed - 1, false, false},
                 {0, false, false},
                 {-1, false, false},
                 {needed, true, true},
                 {needed + 1, false, true}};
    for (const auto& c : cases) {
        std::vector<unsigned char> block(size_t(std::max(c.length, 0)) + 8, 0xEE);
        EXPECT_EQ(r.ConvToFmData(w(dir / "p.png"), block.data(), c.length, 8, 4), c.result) << c.length;
        const bool touched = block[0] != 0xEE || block[3] != 0xEE;
        EXPECT_EQ(touched, c.touched) << c.length;
        if (c.touched) {
            EXPECT_EQ(block[size_t(needed)], 0xEE) << "wrote past width x height x 4";
        }
    }
    std::vector<unsigned char> block(needed);
    EXPECT_FALSE(r.ConvToFmData(w(dir / "p.png"), block.data(), needed, 0, 4));
    EXPECT_FALSE(r.ConvToFmData(w(dir / "p.png"), block.data(), needed, -8, -4));
    EXPECT_FALSE(r.ConvToFmData(w(dir / "p.png"), nullptr, needed, 8, 4));
}

TEST(FrameMemory, UndecodableOrSmallPictures) {
    ImageResizer r;
    const auto dir = freshDir("small");
    testing_support::TempRootGuard::writeFile(dir / "bad.png", "garbage");
    std::vector<unsigned char> block(4 * 4 * 4, 0xEE);
    EXPECT_FALSE(r.ConvToFmData(w(dir / "bad.png"), block.data(), int(block.size()), 4, 4));
    EXPECT_EQ(block, std::vector<unsigned char>(block.size(), 0)); // transparent black, no stale bytes

    ASSERT_TRUE(pattern(2, 2, false).save(QString::fromStdString((dir / "tiny.png").string())));
    std::fill(block.begin(), block.end(), 0xEE);
    EXPECT_TRUE(r.ConvToFmData(w(dir / "tiny.png"), block.data(), int(block.size()), 4, 4));
    EXPECT_EQ(block[3], 0xFF);                // inside the picture: opaque
    EXPECT_EQ(block[(0 * 4 + 3) * 4 + 3], 0); // right of it
    EXPECT_EQ(block[(3 * 4 + 0) * 4 + 3], 0); // below it
}

TEST(FrameMemory, WriteLineReturnsTheNextOffset) {
    ImageResizer r;
    const QImage img = pattern(4, 2, true);
    std::vector<unsigned char> block(64, 0xEE);
    EXPECT_EQ(r.fmWriteLineWithAlpha(img, 1, block.data(), 16, 4), 32);
    EXPECT_EQ(block[16], qBlue(img.pixel(0, 1)));
    EXPECT_EQ(block[19], qAlpha(img.pixel(0, 1)));
    EXPECT_EQ(r.fmWriteLineNoAlphaFf(img, 1, block.data(), 32, 4), 48);
    EXPECT_EQ(block[35], 0xFF);
    EXPECT_EQ(r.fmWriteLineNoAlphaFf(img, 0, block.data(), 48, 0), 48);
    EXPECT_EQ(block[48], 0xEE);
}

TEST(FrameMemory, CreateImageFromRawThumbnail) {
    ImageResizer r;
    const auto dir = freshDir("raw");
    std::string raw(240 * 135 * 4, '\0');
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = char(i % 4 == 3 ? 255 : (i * 13) & 0xff);
    testing_support::TempRootGuard::writeFile(dir / "thumb.raw", raw + "trailing bytes are ignored");
    ASSERT_TRUE(r.createImage(w(dir / "thumb.raw"), w(dir / "thumb.png"), 240, 135));
    const QImage out =
        QImage(QString::fromStdString((dir / "thumb.png").string())).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(240, 135));
    const QRgb p = out.pixel(5, 7);
    const size_t at = (7 * 240 + 5) * 4;
    EXPECT_EQ(qBlue(p), (unsigned char)raw[at]);
    EXPECT_EQ(qGreen(p), (unsigned char)raw[at + 1]);
    EXPECT_EQ(qRed(p), (unsigned char)raw[at + 2]);
}

TEST(FrameMemory, CreateImageFailures) {
    ImageResizer r;
    const auto dir = freshDir("rawfail");
    testing_support::TempRootGuard::writeFile(dir / "short.raw", std::string(240 * 135 * 4 - 1, 'x'));
    testing_support::TempRootGuard::writeFile(dir / "ok.raw", std::string(240 * 135 * 4, 'x'));
    EXPECT_FALSE(r.createImage(w(dir / "short.raw"), w(dir / "a.png"), 240, 135));
    EXPECT_FALSE(r.createImage(w(dir / "missing.raw"), w(dir / "b.png"), 240, 135));
    EXPECT_FALSE(r.createImage(w(dir / "ok.raw"), w(dir / "c.png"), -240, 135));
    EXPECT_FALSE(r.createImage(w(dir / "ok.raw"), w(dir / "absent/d.png"), 240, 135));
    j4sys_fault_write_after(10);
    EXPECT_FALSE(r.createImage(w(dir / "ok.raw"), w(dir / "e.png"), 240, 135));
    j4sys_fault_write_after(-1);
    for (const char* name : {"a.png", "b.png", "c.png", "e.png"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}
