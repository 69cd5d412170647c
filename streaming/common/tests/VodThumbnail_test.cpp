// Recording thumbnail: names, pixels and the BMP header, read back by Python's struct.
#include "StreamingTestSupport.h"

#include <streaming_common/VodThumbnail.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>
#include <j4sys_capture/LogCapture.h>

namespace {

using testing_support::TempRoot;
namespace fs = std::filesystem;

// Feeds generated grey frames to createThumbnail and checks the files it leaves in a temporary
// directory. An outside script reads the BMP header and a pixel, so the writer is not checked by
// its own code. The other tests cover how the output name is formed, which inputs are refused, and
// the pixel conversion called directly without a file. createThumbnail and yuvToBGR return 1 for
// success and 0 for refusal or failure.
class VodThumbnailTest : public TempRoot {
protected:
    std::string at(const std::string& name) { return (tempRoot.root() / name).string(); }
    // Two bytes per pixel, chroma at even and luma at odd offsets. Chroma 128 is neutral, so the
    // three colour channels come out equal.
    std::vector<uint8_t> grey(unsigned w, unsigned h, uint8_t y) {
        std::vector<uint8_t> f(size_t(w) * h * 2);
        for (size_t i = 0; i < f.size(); i += 2)
            f[i] = 128, f[i + 1] = y;
        return f;
    }
};

TEST_F(VodThumbnailTest, MidGreyFrameAsPythonReadsIt) {
    auto frame = grey(960, 540, 128);
    // 960 * 540 * 3 makes 1555200 pixel bytes, and the 54 header bytes bring the file to 1555254.
    // The height is stored as -540, which in a BMP means that the top row comes first.
    ASSERT_EQ(VodThumbnail::createThumbnail(frame.data(), at("thumbnail.bmp").c_str(), 960, 540), 1);
    // Starts as a failure, so a script that could not be started does not pass.
    int status = -1;
    const std::string out = stest::py("bmp_check.py", stest::quote(at("thumbnail.bmp")), &status);
    ASSERT_EQ(status, 0);
    // file size, size field, width, height, bits, ppm x, ppm y, data offset, data size, pixels
    EXPECT_EQ(stest::trim(out), "1555254 1555254 960 -540 24 2834 2834 54 1555200 110,110,110");
    // The mode is exactly 0644, so others can read the thumbnail but not write it.
    EXPECT_EQ(fs::status(at("thumbnail.bmp")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(VodThumbnailTest, RowsArePaddedToFourBytes) {
    // A row takes 962 * 3 = 2886 bytes and is padded to 2888, the next multiple of 4. Two rows
    // make 5776, and with the header 5830.
    auto frame = grey(962, 2, 255);
    ASSERT_EQ(VodThumbnail::createThumbnail(frame.data(), at("pad.bmp").c_str(), 962, 2), 1);
    const std::string out = stest::trim(stest::py("bmp_check.py", stest::quote(at("pad.bmp"))));
    EXPECT_EQ(out, "5830 5830 962 -2 24 2834 2834 54 5776 219,219,219");
    const auto bytes = stest::readBytes(at("pad.bmp"));
    // The two padding bytes of the first row, right after its pixels, must be zero.
    EXPECT_EQ(bytes[54 + 2886], 0);
    EXPECT_EQ(bytes[54 + 2887], 0);
}

TEST_F(VodThumbnailTest, NameRule) {
    // An extension is replaced only when its dot is neither the first nor the last character of
    // the file name. Otherwise ".bmp" is appended, and a dot in a directory name does not count.
    const struct {
        const char* name;
        const char* written;
    } cases[] = {{"thumbnail.bmp", "thumbnail.bmp"}, {"clip.f4v", "clip.bmp"}, {"clip", "clip.bmp"},
                 {".hidden", ".hidden.bmp"},         {"a.", "a..bmp"},         {"v1.2/clip", "v1.2/clip.bmp"},
                 {"v1.2/.h", "v1.2/.h.bmp"}};
    // The directory must exist beforehand, since a missing one makes createThumbnail fail.
    fs::create_directories(tempRoot.root() / "v1.2");
    auto frame = grey(4, 2, 16);
    for (const auto& c : cases) {
        ASSERT_EQ(VodThumbnail::createThumbnail(frame.data(), at(c.name).c_str(), 4, 2), 1) << c.name;
        EXPECT_TRUE(fs::exists(at(c.written))) << c.name;
        // Two rows write clip.bmp, so a leftover file could make the second one pass wrongly.
        fs::remove(at(c.written));
    }
}

TEST_F(VodThumbnailTest, RefusalsWriteNothing) {
    INIT_LOGGING(L"StreamingService");
    LogCapture capture;
    auto frame = grey(4, 2, 16);
    EXPECT_EQ(VodThumbnail::createThumbnail(nullptr, at("x.bmp").c_str(), 4, 2), 0);
    EXPECT_EQ(VodThumbnail::createThumbnail(frame.data(), nullptr, 4, 2), 0);
    EXPECT_EQ(VodThumbnail::createThumbnail(frame.data(), at("x.bmp").c_str(), 0, 2), 0);
    EXPECT_EQ(VodThumbnail::createThumbnail(frame.data(), "", 4, 2), 0);
    EXPECT_EQ(VodThumbnail::createThumbnail(frame.data(), "x", 4, 2), 0);
    EXPECT_TRUE(capture.contains("StreamingComponent 340: createThumbnail ThumbnailName Err"));
    EXPECT_TRUE(capture.contains("StreamingComponent 310: createThumbnail  ThumbnailName Err"));
    EXPECT_FALSE(fs::exists(at("x.bmp")));
    testing::internal::CaptureStderr();
    // The name is acceptable here, but the file cannot be opened, which is reported on standard
    // error.
    EXPECT_EQ(VodThumbnail::createThumbnail(frame.data(), at("no/such/dir/t.bmp").c_str(), 4, 2), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't wite "), std::string::npos);
    UNINIT_LOGGING();
}

TEST(VodThumbnail, PixelConversion) {
    // The pixel is packed with red in the low byte, then green, then blue. Full luma gives 219,
    // not 255.
    EXPECT_EQ(VodThumbnail::convertYuvToRgbPixel(255, 128, 128), 219u | 219u << 8 | 219u << 16);
    EXPECT_EQ(VodThumbnail::convertYuvToRgbPixel(0, 128, 128), 0u);
    // Pure red-ish: V high gives R above G and B; every channel stays in 0..219.
    const uint32_t p = VodThumbnail::convertYuvToRgbPixel(81, 90, 240);
    EXPECT_GT(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_LE(p & 0xFF, 219u);
    // Four bytes hold two pixels that share their chroma pair, and they become six output bytes.
    unsigned char group[4] = {128, 255, 128, 255};
    unsigned char out[8] = {};
    ASSERT_EQ(VodThumbnail::yuvToBGR(group, out, 2, 1), 1);
    EXPECT_EQ(std::vector<unsigned char>(out, out + 6), std::vector<unsigned char>(6, 219));
    EXPECT_EQ(VodThumbnail::yuvToBGR(nullptr, out, 2, 1), 0);
}

} // namespace
