// Pictures checked by an outside reader: ffprobe for sizes, ffmpeg for the pixel bytes.
#include "ImagingTestEnv.h"
#include <imaging/ImageResizer.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <vector>

using namespace imaging_test;
namespace fs = std::filesystem;

namespace {

std::string probeSize(const fs::path& p) {
    int status = 0;
    std::string out =
        run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x '" +
                p.string() + "'",
            &status);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return status == 0 ? out : "ffprobe failed: " + out;
}

void makeFixture(const fs::path& p, const std::string& size, const std::string& filter) {
    int status = 0;
    run("ffmpeg -v error -y -f lavfi -i testsrc2=size=" + size + ":rate=1 -frames:v 1 -vf \"" + filter +
            "\" '" + p.string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << "ffmpeg could not make " << p;
}

} // namespace

TEST(PicturesExt, FrameMemoryBlockEqualsFfmpegBgra) {
    ImageResizer r;
    const auto dir = freshDir("bgra");
    struct Case {
        const char* name;
        const char* size;
        int width, height;
        const char* filter;
    } cases[] = {
        {"logo_alpha.png", "320x320", 320, 320,
         "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='mod(X*3+Y,256)'"},
        {"logo_rgb.png", "320x320", 320, 320, "format=rgb24"},
        {"frame.png", "1920x1080", 1920, 1080,
         "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='mod(Y,256)'"},
    };
    for (const auto& c : cases) {
        const fs::path pic = dir / c.name;
        makeFixture(pic, c.size, c.filter);
        std::vector<unsigned char> block(size_t(c.width) * c.height * 4);
        ASSERT_TRUE(r.ConvToFmData(w(pic), block.data(), int(block.size()), c.width, c.height)) << c.name;
        int status = 0;
        const std::string ref =
            run("ffmpeg -v error -i '" + pic.string() + "' -f rawvideo -pix_fmt bgra -", &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(ref.size(), block.size()) << c.name;
        EXPECT_TRUE(
            std::equal(block.begin(), block.end(), reinterpret_cast<const unsigned char*>(ref.data())))
            << c.name;
    }
}

TEST(PicturesExt, CreateImageWritesTheRawBytesLosslessly) {
    ImageResizer r;
    const auto dir = freshDir("raw");
    std::string raw(240 * 135 * 4, '\0');
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = char(i % 4 == 3 ? 255 : (i * 31 + i / 960) & 0xff);
    testing_support::TempRootGuard::writeFile(dir / "t.raw", raw);
    ASSERT_TRUE(r.createImage(w(dir / "t.raw"), w(dir / "t.png"), 240, 135));
    EXPECT_EQ(probeSize(dir / "t.png"), "240x135");
    int status = 0;
    const std::string back =
        run("ffmpeg -v error -i '" + (dir / "t.png").string() + "' -f rawvideo -pix_fmt bgra -", &status);
    EXPECT_EQ(back, raw);
}

TEST(PicturesExt, EveryLibraryPictureHasItsSize) {
    ImageResizer r;
    const auto dir = freshDir("sizes");
    makeFixture(dir / "logo_import.png", "200x150", "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='X'");
    makeFixture(dir / "title_import.png", "1024x768",
                "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='Y'");
    makeFixture(dir / "template_import.jpg", "1600x900", "format=yuvj420p");

    // Logo library.
    ASSERT_TRUE(r.copyImage(w(dir / "logo_import.png"), w(dir / "logo_copy.png")));
    ASSERT_TRUE(r.createFullSizeLogo(w(dir / "logo_copy.png"), w(dir / "logo_full.png"), 320, 320));
    ASSERT_TRUE(r.resizeLogo(w(dir / "logo_full.png"), w(dir / "logo_gpu.png"), 160, 160));
    ASSERT_TRUE(r.resizeLogoToThumbnail(w(dir / "logo_copy.png"), w(dir / "logo_thumb.png"), 240, 135));
    // Title-picture library.
    ASSERT_TRUE(r.copyImage(w(dir / "title_import.png"), w(dir / "title_copy.png")));
    ASSERT_TRUE(r.createFullSizeImage(w(dir / "title_copy.png"), w(dir / "title_full.png"), 1920, 1080));
    ASSERT_TRUE(r.resizeImage(w(dir / "title_full.png"), w(dir / "title_gpu.png"), 960, 540));
    ASSERT_TRUE(r.resizeImageToThumbnail(w(dir / "title_copy.png"), w(dir / "title_gpu.png"),
                                         w(dir / "title_thumb_black.png"), w(dir / "title_thumb_checker.png"),
                                         240, 135));
    ASSERT_TRUE(r.resizeImageToThumbnail(w(dir / "title_gpu.png"), w(dir / "title5_black.png"),
                                         w(dir / "title5_checker.png"), 240, 135));
    // User titler templates.
    ASSERT_TRUE(
        r.resizeImageForTitlerTemplate(w(dir / "template_import.jpg"), w(dir / "tmpl_1080.png"), 1920, 1080));
    ASSERT_TRUE(
        r.resizeImageForTitlerTemplate(w(dir / "template_import.jpg"), w(dir / "tmpl_720.JPE"), 1280, 720));
    ASSERT_TRUE(r.resizeImageToThumbnailForTitlerTemplate(w(dir / "template_import.jpg"),
                                                          w(dir / "tmpl_thumb.png"), 240, 135));

    const std::pair<const char*, const char*> expected[] = {
        {"logo_full.png", "320x320"},           {"logo_gpu.png", "160x160"},
        {"logo_thumb.png", "240x135"},          {"title_full.png", "1920x1080"},
        {"title_gpu.png", "960x540"},           {"title_thumb_black.png", "240x135"},
        {"title_thumb_checker.png", "240x135"}, {"title5_black.png", "240x135"},
        {"title5_checker.png", "240x135"},      {"tmpl_1080.png", "1920x1080"},
        {"tmpl_720.JPE", "1280x720"},           {"tmpl_thumb.png", "240x135"},
        {"logo_copy.png", "200x150"},           {"title_copy.png", "1024x768"},
    };
    for (const auto& [name, size] : expected)
        EXPECT_EQ(probeSize(dir / name), size) << name;
}
