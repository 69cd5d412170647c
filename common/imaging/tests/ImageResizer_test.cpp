#include "ImagingTestEnv.h"
#include <cmnfw/CommonFunction.h>
#include <imaging/ImageResizer.h>

#include <j4sys.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

using namespace imaging_test;
namespace fs = std::filesystem;

namespace {

QImage load(const fs::path& p) {
    return QImage(QString::fromStdString(p.string()));
}

void writePic(const fs::path& p, const QImage& img) {
    ASSERT_TRUE(img.save(QString::fromStdString(p.string())));
}

bool onlyFilesAre(const fs::path& dir, std::set<std::string> names) {
    std::set<std::string> seen;
    for (const auto& e : fs::directory_iterator(dir))
        seen.insert(e.path().filename().string());
    return seen == names;
}

struct FaultOff {
    ~FaultOff() { j4sys_fault_write_after(-1); }
};

} // namespace

TEST(ImageResizerNames, CheckerPathsComeFromTheDataRoot) {
    ImageResizer r;
    const std::string data = (root().data()).string();
    EXPECT_EQ(ImageResizer::checkerFname_in_title,
              data + "/defaultuser/resources/Templates/checker_240x135.png");
    EXPECT_EQ(ImageResizer::checkerFname_in_logo,
              data + "/defaultuser/resources/Templates/checker_135x135.png");
}

TEST(ImageResizerNames, TrimCollapsesSlashRuns) {
    EXPECT_EQ(trim("a//b///c"), "a/b/c");
    EXPECT_EQ(trim("//orvanta/"), "/orvanta/");
    EXPECT_EQ(trim(""), "");
}

TEST(ImageResizerNames, JpeExtensionTable) {
    ImageResizer r;
    struct Case {
        const wchar_t* path;
        bool jpe;
        const wchar_t* twin;
    } cases[] = {
        {L"/data/jpeg/pic.jpe", true, L"/data/jpeg/pic.jpeg"},
        {L"/data/pic.JPE", true, L"/data/pic.jpeg"},
        {L"/data/pic.jPe", true, L"/data/pic.jpeg"},
        {L"/data/pic.jpeg", false, L"/data/pic.jpeg"},
        {L"/data/pic.jpg", false, L"/data/pic.jpeg"},
        {L"/data.jpe/pic", false, L"/data.jpe/pic.jpeg"},
        {L"/data/pic", false, L"/data/pic.jpeg"},
        {L"/data/a.b.jpe", true, L"/data/a.b.jpeg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.checkJPE(c.path), c.jpe) << std::string(c.path, c.path + wcslen(c.path));
        EXPECT_EQ(r.changeJPEToJPEG(c.path), c.twin);
    }
}

TEST(ImageResizerSave, JpeDestinationIsJpegAndTheTwinIsGone) {
    ImageResizer r;
    const auto dir = freshDir("jpe");
    writePic(dir / "src.png", solid(64, 48, 0xff3366cc));
    testing_support::TempRootGuard::writeFile(dir / "out.jpeg", "old twin");
    ASSERT_TRUE(r.copyImage(w(dir / "src.png"), w(dir / "out.JPE")));
    EXPECT_TRUE(onlyFilesAre(dir, {"src.png", "out.JPE"}));
    const std::string bytes = readAll(dir / "out.JPE");
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
    EXPECT_EQ(load(dir / "out.JPE").size(), QSize(64, 48));
}

TEST(ImageResizerSave, CopyReencodesByDestinationExtension) {
    ImageResizer r;
    const auto dir = freshDir("copy");
    writePic(dir / "src.png", solid(10, 10, 0xff00ff00));
    ASSERT_TRUE(r.copyImage(w(dir / "src.png"), w(dir / "dst.jpg")));
    const std::string bytes = readAll(dir / "dst.jpg");
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
}

TEST(ImageResizerSave, CopyFromMissingOrBrokenSourceKeepsTheDestination) {
    ImageResizer r;
    const auto dir = freshDir("keep");
    writePic(dir / "dst.png", solid(10, 10, 0xff00ff00));
    const std::string before = readAll(dir / "dst.png");
    testing_support::TempRootGuard::writeFile(dir / "broken.png", "not a picture");
    EXPECT_FALSE(r.copyImage(w(dir / "missing.png"), w(dir / "dst.png")));
    EXPECT_FALSE(r.copyImage(w(dir / "broken.png"), w(dir / "dst.png")));
    EXPECT_EQ(readAll(dir / "dst.png"), before);
}

// Every writer reports a failed write, leaves the old picture byte for byte and no temporary file.
TEST(ImageResizerSave, FailedWritesAreReportedAndLoseNothing) {
    ImageResizer r;
    const auto dir = freshDir("fail");
    writePic(dir / "logo.png", solid(100, 100, 0xffff0000));
    writePic(dir / "frame.png", solid(1920, 1080, 0x80ff0000));
    writePic(dir / "quad.png", solid(960, 540, 0x80ff0000));
    writePic(dir / "old.png", solid(7, 7, 0xff123456));
    writePic(dir / "old2.png", solid(7, 7, 0xff654321));
    const std::string old = readAll(dir / "old.png");
    const std::string old2 = readAll(dir / "old2.png");
    const std::wstring dst = w(dir / "old.png");
    const std::wstring dst2 = w(dir / "old2.png");

    struct Op {
        const char* name;
        std::function<bool()> run;
    } ops[] = {
        {"copyImage", [&] { return r.copyImage(w(dir / "logo.png"), dst); }},
        {"createFullSizeLogo", [&] { return r.createFullSizeLogo(w(dir / "logo.png"), dst, 320, 320); }},
        {"resizeLogo", [&] { return r.resizeLogo(w(dir / "logo.png"), dst, 160, 160); }},
        {"resizeLogoToThumbnail",
         [&] { return r.resizeLogoToThumbnail(w(dir / "logo.png"), dst, 240, 135); }},
        {"createFullSizeImage", [&] { return r.createFullSizeImage(w(dir / "frame.png"), dst, 1920, 1080); }},
        {"resizeImageForTitlerTemplate",
         [&] { return r.resizeImageForTitlerTemplate(w(dir / "frame.png"), dst, 1280, 720); }},
        {"resizeImage", [&] { return r.resizeImage(w(dir / "frame.png"), dst, 960, 540); }},
        {"resizeImageToThumbnail6",
         [&] {
             return r.resizeImageToThumbnail(w(dir / "frame.png"), w(dir / "quad.png"), dst, dst2, 240, 135);
         }},
        {"resizeImageToThumbnail5",
         [&] { return r.resizeImageToThumbnail(w(dir / "quad.png"), dst, dst2, 240, 135); }},
        {"resizeImageToThumbnailForTitlerTemplate",
         [&] { return r.resizeImageToThumbnailForTitlerTemplate(w(dir / "frame.png"), dst, 240, 135); }},
    };
    FaultOff restore;
    for (long k : {0L, 1L, 100L}) {
        for (const auto& op : ops) {
            j4sys_fault_write_after(k);
            EXPECT_FALSE(op.run()) << op.name << " k=" << k;
            j4sys_fault_write_after(-1);
            EXPECT_EQ(readAll(dir / "old.png"), old) << op.name;
            EXPECT_EQ(readAll(dir / "old2.png"), old2) << op.name;
        }
    }
    EXPECT_TRUE(onlyFilesAre(dir, {"logo.png", "frame.png", "quad.png", "old.png", "old2.png"}));
    // Sanity: without the fault every operation succeeds.
    for (const auto& op : ops)
        EXPECT_TRUE(op.run()) << op.name;
}

TEST(ImageResizerSave, MissingDestinationFolderIsAFailure) {
    ImageResizer r;
    const auto dir = freshDir("nofolder");
    writePic(dir / "logo.png", solid(100, 100, 0xffff0000));
    EXPECT_FALSE(r.createFullSizeLogo(w(dir / "logo.png"), w(dir / "absent/full.png"), 320, 320));
    EXPECT_FALSE(r.resizeLogoToThumbnail(w(dir / "logo.png"), w(dir / "absent/thumb.png"), 240, 135));
    EXPECT_FALSE(fs::exists(dir / "absent"));
}

TEST(ImageResizerScaler, MeanOfTheFirstTwoRowsOfEachBlock) {
    QImage src = solid(8, 8, 0, QImage::Format_ARGB32);
    for (int x = 0; x < 4; ++x) {
        src.setPixel(x, 0, qRgba(10, 20, 0, 255));
        src.setPixel(x, 1, qRgba(10, 21, 255, 0));
        src.setPixel(x, 2, qRgba(200, 200, 200, 200)); // rows 2 and 3 are never read
        src.setPixel(x, 3, qRgba(99, 99, 99, 99));
    }
    src.setPixel(4, 4, qRgba(80, 0, 0, 255)); // one of eight samples of block (1,1)
    QImage dst = solid(2, 2, 0x12345678, QImage::Format_ARGB32);
    ImageResizer::scaledToQuaterSizeWithAAF(src, dst);
    const QRgb p = dst.pixel(0, 0);
    EXPECT_EQ(qBlue(p), 127);
    EXPECT_EQ(qRed(p), 10);
    EXPECT_EQ(qGreen(p), 20); // (4*20 + 4*21) / 8 = 20.5, rounded down
    EXPECT_EQ(qAlpha(p), 127);
    EXPECT_EQ(qRed(dst.pixel(1, 1)), 10);
    EXPECT_EQ(qAlpha(dst.pixel(1, 1)), 31);
}

TEST(ImageResizerScaler, SourcesThatAreNotMultiplesOfFourStayInside) {
    // Run under the sanitizers: nothing outside the source may be read.
    QImage src = solid(9, 5, 0xffffffff, QImage::Format_ARGB32);
    QImage dst = solid(3, 3, 0, QImage::Format_ARGB32);
    ImageResizer::scaledToQuaterSizeWithAAF(src, dst);
    EXPECT_EQ(dst.pixel(0, 0), 0xffffffffu);
    EXPECT_EQ(dst.pixel(1, 0), 0xffffffffu);
    EXPECT_EQ(dst.pixel(2, 0), 0u); // columns 8..11 are not a whole block
    EXPECT_EQ(dst.pixel(0, 1), 0u); // row 5 does not exist
    EXPECT_EQ(dst.pixel(0, 2), 0u);
}

TEST(ImageResizerFrames, NarrowPictureIsCentredBetweenBlackColumns) {
    ImageResizer r;
    const auto dir = freshDir("narrow");
    writePic(dir / "src.png", solid(1024, 768, 0xffff0000, QImage::Format_RGB32));
    ASSERT_TRUE(r.createFullSizeImage(w(dir / "src.png"), w(dir / "full.png"), 1920, 1080));
    const QImage out = load(dir / "full.png");
    ASSERT_EQ(out.size(), QSize(1920, 1080));
    EXPECT_FALSE(out.hasAlphaChannel());
    for (int y : {0, 540, 1079}) {
        EXPECT_EQ(out.pixel(0, y), 0xff000000u);
        EXPECT_EQ(out.pixel(239, y), 0xff000000u);
        EXPECT_EQ(out.pixel(240, y), 0xffff0000u);
        EXPECT_EQ(out.pixel(1679, y), 0xffff0000u);
        EXPECT_EQ(out.pixel(1680, y), 0xff000000u);
        EXPECT_EQ(out.pixel(1919, y), 0xff000000u);
    }
}

TEST(ImageResizerFrames, WidePictureShowsItsMiddleColumns) {
    ImageResizer r;
    const auto dir = freshDir("wide");
    QImage src(2560, 1080, QImage::Format_RGB32);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 2560; ++x)
            src.setPixel(x, y, qRgb(x % 256, x / 256, 7));
    writePic(dir / "src.png", src);
    ASSERT_TRUE(r.createFullSizeImage(w(dir / "src.png"), w(dir / "full.png"), 1920, 1080));
    const QImage out = load(dir / "full.png");
    ASSERT_EQ(out.size(), QSize(1920, 1080));
    EXPECT_EQ(out.pixel(0, 5), src.pixel(320, 5));
    EXPECT_EQ(out.pixel(1919, 5), src.pixel(2239, 5));
}

TEST(ImageResizerFrames, TransparentPictureKeepsTransparentSides) {
    ImageResizer r;
    const auto dir = freshDir("alpha");
    writePic(dir / "src.png", solid(1024, 768, 0x80ff0000));
    ASSERT_TRUE(r.createFullSizeImage(w(dir / "src.png"), w(dir / "full.png"), 1920, 1080));
    const QImage out = load(dir / "full.png").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(out.pixel(100, 100)), 0);
    EXPECT_EQ(qAlpha(out.pixel(960, 540)), 0x80);
}

TEST(ImageResizerFrames, TemplateCentresOnItsOwnWidth) {
    ImageResizer r;
    const auto dir = freshDir("template");
    writePic(dir / "src.png", solid(1024, 768, 0xff00ff00, QImage::Format_RGB32));
    ASSERT_TRUE(r.resizeImageForTitlerTemplate(w(dir / "src.png"), w(dir / "t720.png"), 1280, 720));
    const QImage out = load(dir / "t720.png");
    ASSERT_EQ(out.size(), QSize(1280, 720));
    // 960 x 720 centred: x = 160
    EXPECT_EQ(out.pixel(159, 360), 0xff000000u);
    EXPECT_EQ(out.pixel(160, 360), 0xff00ff00u);
    EXPECT_EQ(out.pixel(1119, 360), 0xff00ff00u);
    EXPECT_EQ(out.pixel(1120, 360), 0xff000000u);
}

TEST(ImageResizerLogos, FullSizeLogoHasTheSourceTopLeftOnTransparency) {
    ImageResizer r;
    const auto dir = freshDir("logo");
    writePic(dir / "src.png", solid(100, 100, 0xffff0000));
    ASSERT_TRUE(r.createFullSizeLogo(w(dir / "src.png"), w(dir / "full.png"), 320, 320));
    const QImage out = load(dir / "full.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(out.size(), QSize(320, 320));
    EXPECT_EQ(out.pixel(99, 99), 0xffff0000u);
    EXPECT_EQ(qAlpha(out.pixel(100, 100)), 0);
    ASSERT_TRUE(r.resizeLogo(w(dir / "full.png"), w(dir / "gpu.png"), 160, 160));
    EXPECT_EQ(load(dir / "gpu.png").size(), QSize(160, 160));
}

TEST(ImageResizerLogos, ThumbnailIsACheckerSquareCentredOnBlack) {
    ImageResizer r;
    const auto dir = freshDir("logothumb");
    writePic(dir / "src.png", solid(100, 100, 0xffff0000));
    ASSERT_TRUE(r.resizeLogoToThumbnail(w(dir / "src.png"), w(dir / "thumb.png"), 240, 135));
    const QImage out = load(dir / "thumb.png");
    ASSERT_EQ(out.size(), QSize(240, 135));
    EXPECT_EQ(out.pixel(51, 10), 0xff000000u);      // black left of the square
    EXPECT_EQ(out.pixel(187, 10), 0xff000000u);     // black right of it
    EXPECT_EQ(out.pixel(52 + 10, 10), 0xffff0000u); // the logo, 100 * 135 / 320 = 42 pixels wide
    const QRgb checker = out.pixel(52 + 100, 100);
    EXPECT_TRUE(checker == kCheckLight || checker == kCheckDark) << std::hex << checker;
}

TEST(ImageResizerThumbnails, OpaqueReferenceGivesTwoIdenticalThumbnails) {
    ImageResizer r;
    const auto dir = freshDir("thumb6");
    writePic(dir / "copy.jpg", solid(1920, 1080, 0xff0000ff, QImage::Format_RGB32));
    writePic(dir / "quad.png", solid(960, 540, 0xff0000ff, QImage::Format_RGB32));
    ASSERT_TRUE(r.resizeImageToThumbnail(w(dir / "copy.jpg"), w(dir / "quad.png"), w(dir / "black.png"),
                                         w(dir / "checker.png"), 240, 135));
    const QImage black = load(dir / "black.png");
    const QImage checker = load(dir / "checker.png");
    EXPECT_EQ(black.size(), QSize(240, 135));
    EXPECT_EQ(black, checker);
    EXPECT_FALSE(black.hasAlphaChannel());
}

TEST(ImageResizerThumbnails, TransparentReferenceShowsCheckerAndBlack) {
    ImageResizer r;
    const auto dir = freshDir("thumb6a");
    QImage quad = solid(960, 540, 0, QImage::Format_ARGB32);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 480; ++x)
            quad.setPixel(x, y, 0xffffff00);
    writePic(dir / "copy.png", quad);
    writePic(dir / "quad.png", quad);
    ASSERT_TRUE(r.resizeImageToThumbnail(w(dir / "copy.png"), w(dir / "quad.png"), w(dir / "black.png"),
                                         w(dir / "checker.png"), 240, 135));
    const QImage black = load(dir / "black.png");
    const QImage checker = load(dir / "checker.png");
    ASSERT_EQ(black.size(), QSize(240, 135));
    ASSERT_EQ(checker.size(), QSize(240, 135));
    EXPECT_EQ(black.pixel(10, 10), 0xffffff00u);
    EXPECT_EQ(black.pixel(200, 10), 0xff000000u);
    EXPECT_EQ(checker.pixel(10, 10), 0xffffff00u);
    EXPECT_EQ(checker.pixel(200, 10), kCheckLight); // (200/8 + 10/8) is odd? 25 + 1 = 26: light
    EXPECT_EQ(checker.pixel(192, 10), kCheckDark);  // 24 + 1 = 25: dark
}

TEST(ImageResizerThumbnails, FiveArgumentFormWithAlpha) {
    ImageResizer r;
    const auto dir = freshDir("thumb5");
    writePic(dir / "quad.png", solid(960, 540, 0x00000000));
    ASSERT_TRUE(r.resizeImageToThumbnail(w(dir / "quad.png"), w(dir / "black.png"), w(dir / "checker.png"),
                                         240, 135));
    const QImage black = load(dir / "black.png");
    const QImage checker = load(dir / "checker.png");
    EXPECT_EQ(black.size(), QSize(240, 135));
    EXPECT_EQ(black.pixel(5, 5), 0xff000000u);
    EXPECT_EQ(checker.size(), QSize(240, 135));
    EXPECT_EQ(checker.pixel(0, 0), kCheckLight);
}

TEST(ImageResizerThumbnails, TitlerTemplateThumbnail) {
    ImageResizer r;
    const auto dir = freshDir("tmplthumb");
    writePic(dir / "opaque.png", solid(1280, 720, 0xff00ff00, QImage::Format_RGB32));
    writePic(dir / "alpha.png", solid(1920, 1080, 0x00000000));
    ASSERT_TRUE(r.resizeImageToThumbnailForTitlerTemplate(w(dir / "opaque.png"), w(dir / "o.png"), 240, 135));
    ASSERT_TRUE(r.resizeImageToThumbnailForTitlerTemplate(w(dir / "alpha.png"), w(dir / "a.png"), 240, 135));
    const QImage o = load(dir / "o.png");
    const QImage a = load(dir / "a.png");
    ASSERT_EQ(o.size(), QSize(240, 135));
    ASSERT_EQ(a.size(), QSize(240, 135));
    EXPECT_EQ(o.pixel(120, 60), 0xff00ff00u);
    EXPECT_EQ(a.pixel(0, 0), kCheckLight);
}

TEST(ImageResizerProbes, DecodeAndSize) {
    ImageResizer r;
    const auto dir = freshDir("probe");
    writePic(dir / "p.png", solid(33, 17, 0xff000000));
    testing_support::TempRootGuard::writeFile(dir / "t.png", "text, not a picture\n");
    EXPECT_TRUE(r.isAvailableImage(w(dir / "p.png")));
    EXPECT_FALSE(r.isAvailableImage(w(dir / "t.png")));
    EXPECT_FALSE(r.isAvailableImage(w(dir / "missing.png")));
    EXPECT_EQ(r.getImageWidth(w(dir / "p.png")), 33u);
    EXPECT_EQ(r.getImageHeight(w(dir / "p.png")), 17u);
    EXPECT_EQ(r.getImageWidth(w(dir / "missing.png")), 0u);
    EXPECT_EQ(r.getImageHeight(w(dir / "t.png")), 0u);
}

TEST(ImageResizerProbes, CommonFunctionPictureProbes) {
    const auto dir = freshDir("cf");
    writePic(dir / "p.png", solid(33, 17, 0xff000000));
    testing_support::TempRootGuard::writeFile(dir / "t.png", "text");
    EXPECT_TRUE(CommonFunction::getPathIsAvailable(w(dir / "p.png")));
    EXPECT_FALSE(CommonFunction::getPathIsAvailable(w(dir / "t.png")));
    EXPECT_FALSE(CommonFunction::getPathIsAvailable(w(dir / "missing.png")));
    struct PicSize {
        int32_t width, height;
    } size{-1, -1};
    CommonFunction::getPictureSize(w(dir / "p.png"), size);
    EXPECT_EQ(size.width, 33);
    EXPECT_EQ(size.height, 17);
    CommonFunction::getPictureSize(w(dir / "t.png"), size);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
}
