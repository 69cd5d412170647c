// A title's pictures: the middle render handed on as the list's picture, the big render's four files
// written by the picture thread (read by ffprobe and by ffmpeg as raw RGBA), the all-or-nothing
// replacement, the order of reports and the renderer's destruction with work queued.
#include "LibraryTestSupport.h"

#include <titler/PictureThread.h>
#include <titler/SceneThread.h>
#include <titler/ThumbnailRender.h>
#include <titler/TitleStatusReport.h>

#include <imaging/ImageResizer.h>
#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <QDir>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

using namespace librarytest;

namespace {
struct Picture {
    int width = 0, height = 0;
    std::string format;
    QByteArray rgba; // ffmpeg's decoding, 4 bytes a pixel
    const uchar* at(int x, int y) const {
        return reinterpret_cast<const uchar*>(rgba.constData()) + (y * width + x) * 4;
    }
};

Picture probe(const fs::path& file) {
    Picture p;
    const QString f = QString::fromStdString(file.string());
    const QList<QByteArray> fields =
        run("ffprobe", {"-v", "error", "-show_entries", "stream=width,height,pix_fmt", "-of", "csv=p=0", f})
            .trimmed()
            .split(',');
    if (fields.size() != 3)
        return p;
    p.width = fields[0].toInt();
    p.height = fields[1].toInt();
    p.format = fields[2].toStdString();
    p.rgba = run("ffmpeg", {"-v", "error", "-i", f, "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    return p;
}

// The first column and row holding a pixel that is not fully transparent; (-1, -1) when none.
QPoint firstInk(const Picture& p) {
    int left = -1, top = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)[3] != 0) {
                if (left < 0 || x < left)
                    left = x;
                if (top < 0)
                    top = y;
            }
    return QPoint(left, top);
}

struct Report {
    int type;
    QString path;
};

class ThumbnailTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        static bool fonts = false;
        if (!fonts) {
            fonts = true;
            for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
                QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
        }
        // The checker picture of this test's root (the resizer keeps the first root's path).
        ImageResizer resizer;
        ImageResizer::checkerFname_in_title = (templates() / "checker_240x135.png").string();
        titlestatus::setReporter([this](FileManagerDefine::_emTITLECHANGE_TYPE type, QString path) {
            std::lock_guard<std::mutex> lock(mReportMutex);
            mReports.push_back({int(type), path});
        });
        fs::create_directories(folder());
    }
    void TearDown() override {
        titlestatus::setReporter({});
        LibraryTest::TearDown();
    }
    fs::path folder() const { return user() / "data" / "Titles" / "Folder1"; }
    // A title "<stem>.xml" with one white text object at (x, y) in canvas pixels.
    Archive title(const std::string& stem, float x, float y, const std::string& text = "I") {
        Archive a;
        a.setPath((folder() / (stem + ".xml")).string());
        a.setThumbnailBig(stem + "_1920.png");
        a.setThumbnailMiddle(stem + "_960.png");
        a.setThumbnailSmall(stem + "_240.png");
        a.setThumbnailBlack(stem + "_240S.png");
        auto* t = new TText();
        t->setTextObjectID(1);
        t->setXValue(x);
        t->setYValue(y);
        t->setZValue(1);
        auto* run = new TextStyle();
        run->setText(text);
        run->setFontSize(96);
        run->setFontColor("#FFFFFF");
        t->setTextItems({run});
        a.setText({t});
        return a;
    }
    std::vector<Report> reports() {
        std::lock_guard<std::mutex> lock(mReportMutex);
        return mReports;
    }
    bool waitIdle(ThumbnailRender& r) {
        return QTest::qWaitFor([&] { return r.makePictureThreadIsFinished(); }, 30000);
    }
    fs::path file(const std::string& name) const { return folder() / name; }

    std::mutex mReportMutex;
    std::vector<Report> mReports;
};
} // namespace

TEST_F(ThumbnailTest, TheMiddleRenderHandsOnTheListPictureAndWritesNothing) {
    ThumbnailRender render;
    QSignalSpy spy(&render, &ThumbnailRender::saveHalfThumbnailsOK);
    Archive t = title("A", 100, 50);
    render.makeThumbnail(nullptr, false);
    EXPECT_EQ(spy.count(), 0);
    render.makeThumbnail(&t, false);
    ASSERT_EQ(spy.count(), 1) << "emitted before the call returns";
    EXPECT_EQ(spy[0][0].toString().toStdString(), t.getPath());
    const QImage small = spy[0][1].value<QImage>();
    EXPECT_EQ(small.size(), QSize(240, 135));
    // White ink from the text somewhere, the rest clear.
    int ink = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            ink += qAlpha(small.pixel(x, y)) != 0;
    EXPECT_GT(ink, 0);
    EXPECT_EQ(qAlpha(small.pixel(239, 134)), 0);
    EXPECT_TRUE(fs::is_empty(folder())) << "nothing is written";
    EXPECT_TRUE(render.makePictureThreadIsFinished());
    EXPECT_TRUE(reports().empty());
}

TEST_F(ThumbnailTest, TheBigRenderWritesFourPicturesAndReportsTheSave) {
    ThumbnailRender render;
    Archive t = title("A", 100, 50);
    render.makeThumbnail(&t, true);
    EXPECT_FALSE(render.makePictureThreadIsFinished()) << "busy from the moment the title is queued";
    ASSERT_TRUE(waitIdle(render));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].type, FileManagerDefine::TITLECHANGE_SAVE);
    EXPECT_EQ(reports()[0].path.toStdString(), t.getPath());

    const Picture big = probe(file("A_1920.png"));
    const Picture middle = probe(file("A_960.png"));
    const Picture black = probe(file("A_240S.png"));
    const Picture small = probe(file("A_240.png"));
    EXPECT_EQ(QSize(big.width, big.height), QSize(1920, 1080));
    EXPECT_EQ(QSize(middle.width, middle.height), QSize(960, 540));
    EXPECT_EQ(QSize(black.width, black.height), QSize(240, 135));
    EXPECT_EQ(QSize(small.width, small.height), QSize(240, 135));
    ASSERT_EQ(big.rgba.size(), 1920 * 1080 * 4);
    ASSERT_EQ(small.rgba.size(), 240 * 135 * 4);
    ASSERT_EQ(black.rgba.size(), 240 * 135 * 4);

    // A title without background is clear where it has no text.
    EXPECT_EQ(big.format, "rgba");
    EXPECT_EQ(big.at(1919, 1079)[3], 0);
    EXPECT_EQ(big.at(0, 0)[3], 0);
    // The small picture: every pixel opaque, the factory checker where the title is clear.
    bool opaque = true;
    for (int k = 3; k < small.rgba.size(); k += 4)
        opaque = opaque && uchar(small.rgba[k]) == 255;
    EXPECT_TRUE(opaque);
    const Picture checker = probe(templates() / "checker_240x135.png");
    ASSERT_EQ(checker.rgba.size(), 240 * 135 * 4);
    for (QPoint p : {QPoint(0, 0), QPoint(20, 3), QPoint(239, 134), QPoint(200, 100)})
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(small.at(p.x(), p.y())), 4),
                  QByteArray(reinterpret_cast<const char*>(checker.at(p.x(), p.y())), 4))
            << p.x() << "," << p.y();
    // The black picture: where the title is clear, opaque black (the resizer drops its transparency).
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(black.at(239, 134)), 4), QByteArray("\0\0\0\xff", 4));
    // The text's white reaches both small pictures.
    auto hasWhite = [](const Picture& p) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y)[0] > 200 && p.at(x, y)[1] > 200 && p.at(x, y)[2] > 200 &&
                    p.at(x, y)[0] == p.at(x, y)[2] && p.at(x, y)[0] > 0xcc)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasWhite(small));
    EXPECT_TRUE(hasWhite(black));
    // No temporary file is left beside them (neither a twin nor a writer's temporary).
    for (auto& e : fs::directory_iterator(folder()))
        EXPECT_NE(e.path().filename().string().rfind(".", 0), 0u) << e.path();
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        for (const char* name : {"A_1920.png", "A_960.png", "A_240.png", "A_240S.png"})
            fs::copy_file(file(name), qEnvironmentVariable("TITLER_SHOT").toStdString() + "-" + name,
                          fs::copy_options::overwrite_existing);
}

// Positions of the big render are canvas positions times 1.5: an object at (100, 50) begins 150 and 75
// pixels further right and down than the same object at (0, 0).
TEST_F(ThumbnailTest, BigRenderPositionsAreOneAndAHalfTimesTheCanvasPositions) {
    ThumbnailRender render;
    Archive origin = title("O", 0, 0);
    Archive moved = title("M", 100, 50);
    render.makeThumbnail(&origin, true);
    render.makeThumbnail(&moved, true);
    ASSERT_TRUE(waitIdle(render));
    const QPoint a = firstInk(probe(file("O_1920.png")));
    const QPoint b = firstInk(probe(file("M_1920.png")));
    ASSERT_GE(a.x(), 0);
    EXPECT_EQ(b - a, QPoint(150, 75));
    // Reported in the order they were queued.
    const std::vector<Report> r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].path.toStdString(), origin.getPath());
    EXPECT_EQ(r[1].path.toStdString(), moved.getPath());
}

// A write that fails leaves the previous four files byte for byte and reports nothing.
TEST_F(ThumbnailTest, AFailedWriteKeepsTheOldPicturesAndReportsNothing) {
    const char* const names[] = {"A_960.png", "A_1920.png", "A_240S.png", "A_240.png"};
    for (const char* failing : names) {
        SCOPED_TRACE(failing);
        mReports.clear();
        fs::remove_all(folder());
        fs::create_directories(folder());
        ThumbnailRender render;
        Archive first = title("A", 100, 50, "I");
        render.makeThumbnail(&first, true);
        ASSERT_TRUE(waitIdle(render));
        ASSERT_EQ(reports().size(), 1u);
        const std::map<std::string, std::string> before = snapshot(folder());
        ASSERT_EQ(before.size(), 4u);

        render.pictureThread()->setFaultHook([&](const std::string& name) { return name == failing; });
        Archive second = title("A", 300, 200, "W");
        render.makeThumbnail(&second, true);
        ASSERT_TRUE(waitIdle(render));
        EXPECT_EQ(snapshot(folder()), before);
        EXPECT_EQ(reports().size(), 1u) << "no second report";
    }
}

// The twins a cut left between a title's pictures being written and renamed in (empty, as a cut leaves
// them): the titler's start removes them in the folder and below it, and nothing else.
TEST_F(ThumbnailTest, TheStartRemovesPictureTwinsACutLeft) {
    fs::create_directories(folder() / "Sub");
    for (const fs::path& p :
         {folder() / ".~7_1920.png", folder() / ".~7_960.png", folder() / "Sub/.~8_240.png"})
        std::ofstream(p.string()).close();
    for (const fs::path& p : {folder() / "A_960.png", folder() / ".hidden", folder() / "Sub/B.xml"})
        std::ofstream(p.string()) << "kept";
    EXPECT_EQ(PictureThread::removeTemporaries(folder().string()), 3);
    std::vector<std::string> left;
    for (auto& e : fs::recursive_directory_iterator(folder()))
        left.push_back(fs::relative(e.path(), folder()).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".hidden", "A_960.png", "Sub", "Sub/B.xml"}));
    EXPECT_EQ(PictureThread::removeTemporaries((folder() / "none").string()), 0);
}

// A title's backgrounds: the big one drawn unscaled at (0, 0) under the big render, the middle one scaled
// to the whole 1280 x 720 canvas under the middle render; a background that does not read draws nothing.
TEST_F(ThumbnailTest, BackgroundsAreDrawnUnderTheTexts) {
    QImage red(1920, 1080, QImage::Format_ARGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(file("bg_1920.png").string())));
    QImage blue(640, 360, QImage::Format_ARGB32);
    blue.fill(QColor(0, 0, 200));
    ASSERT_TRUE(blue.save(QString::fromStdString(file("bg_1280.png").string())));

    ThumbnailRender render;
    Archive t = title("B", 100, 50);
    t.setBgResourceBig("bg_1920.png");
    t.setBgResource("bg_1280.png");
    t.setBgPointZ(-1);
    render.makeThumbnail(&t, true);
    ASSERT_TRUE(waitIdle(render));
    const Picture big = probe(file("B_1920.png"));
    ASSERT_EQ(big.rgba.size(), 1920 * 1080 * 4);
    for (QPoint p : {QPoint(0, 0), QPoint(1919, 1079), QPoint(960, 900)})
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(big.at(p.x(), p.y())), 4),
                  QByteArray("\xc8\0\0\xff", 4))
            << p.x() << "," << p.y();

    QSignalSpy spy(&render, &ThumbnailRender::saveHalfThumbnailsOK);
    render.makeThumbnail(&t, false);
    ASSERT_EQ(spy.count(), 1);
    const QImage small = spy[0][1].value<QImage>();
    EXPECT_EQ(small.pixel(0, 0), qRgb(0, 0, 200)) << "scaled over the whole canvas";
    EXPECT_EQ(small.pixel(239, 134), qRgb(0, 0, 200));

    t.setBgResource("missing.png");
    render.makeThumbnail(&t, false);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(qAlpha(spy[1][1].value<QImage>().pixel(239, 134)), 0);
}

// Destroying the renderer drops what is queued: of three titles only the one being written ends. The
// first write waits until the destructor has asked the thread to stop, so all three are queued then.
TEST_F(ThumbnailTest, DestroyingTheRendererWritesAtMostTheTitleInHand) {
    {
        ThumbnailRender render;
        PictureThread* thread = render.pictureThread();
        thread->setFaultHook([thread](const std::string&) {
            while (!thread->stopRequested())
                std::this_thread::yield();
            return false;
        });
        std::vector<Archive> titles;
        for (const char* stem : {"A", "B", "C"})
            titles.push_back(title(stem, 10, 10));
        for (Archive& t : titles)
            render.makeThumbnail(&t, true);
    }
    EXPECT_EQ(reports().size(), 1u);
    int written = 0;
    for (const char* stem : {"A", "B", "C"})
        written += fs::exists(file(std::string(stem) + "_1920.png"));
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(fs::exists(file("A_240.png")));
    for (auto& e : fs::directory_iterator(folder()))
        EXPECT_NE(e.path().filename().string().rfind(".~", 0), 0u) << e.path();
}

// The picture thread takes titles from several threads at once and writes each whole.
TEST_F(ThumbnailTest, TitlesQueuedFromSeveralThreadsAreEachWrittenOnce) {
    PictureThread thread;
    QImage big(1920, 1080, QImage::Format_ARGB32_Premultiplied),
        middle(960, 540, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    middle.fill(Qt::transparent);
    std::vector<std::thread> senders;
    for (int k = 0; k < 3; ++k)
        senders.emplace_back([&, k] {
            Archive t = title("T" + std::to_string(k), 0, 0);
            thread.addArchive(&t, {big, middle});
            thread.isThreadWaiting();
        });
    for (auto& s : senders)
        s.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread.isThreadWaiting(); }, 30000));
    EXPECT_EQ(reports().size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(fs::exists(file("T" + std::to_string(k) + "_240.png")));
    Archive t = title("X", 0, 0);
    thread.addArchive(&t, {big});
    thread.addArchive(nullptr, {big, middle});
    EXPECT_TRUE(thread.isThreadWaiting()) << "nothing queued without two images or a title";
}

// The scene thread writes a queued title to its own path; destroyed idle or with titles queued it ends.
TEST_F(ThumbnailTest, TheSceneThreadWritesAQueuedTitleAndEndsWhenDestroyed) {
    Archive t = title("S", 10, 20);
    {
        SceneThread thread;
        thread.addArchive(&t);
        thread.addArchive(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(t.getPath()); }, 30000));
    }
    EXPECT_TRUE(xmllintAccepts(t.getPath()));
    EXPECT_EQ(xpath(t.getPath(), "string(/manifest/@thumbnail-big)"), "S_1920.png");
    { SceneThread idle; }
    {
        SceneThread busy;
        for (int k = 0; k < 3; ++k)
            busy.addArchive(&t);
    }
}
