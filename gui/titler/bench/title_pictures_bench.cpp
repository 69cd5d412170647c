// A title's four pictures from its render (the big render on the GUI thread, the four files on the
// picture thread) against the ffmpeg program writing the same four PNGs (1920 x 1080, 960 x 540 and two
// 240 x 135) from the same 1920 x 1080 picture, in the same run, in turns for nine rounds: titles per
// second each, and the median of the rounds' ratios with their quartiles (goal at least 1). Also the
// middle render's milliseconds, the title list's wait per edit.
// Runs off screen in a temporary root holding a copy of the factory data set.
#include <benchfigure/RatioRounds.h>
#include <titler/ThumbnailRender.h>
#include <titler/TitleStatusReport.h>

#include <fixtures/TempRoot.h>
#include <imaging/ImageResizer.h>
#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QProcess>
#include <QThread>

#include <j4sys.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {
std::unique_ptr<testing_support::TempRootGuard> gRoot;
constexpr int kRounds = 9;
std::atomic<int> gReports{0};

fs::path folder() {
    return gRoot->data() / "defaultuser" / "data" / "Titles" / "Bench";
}

Archive benchTitle() {
    Archive a;
    a.setPath((folder() / "Bench.xml").string());
    a.setThumbnailBig("Bench_1920.png");
    a.setThumbnailMiddle("Bench_960.png");
    a.setThumbnailSmall("Bench_240.png");
    a.setThumbnailBlack("Bench_240S.png");
    std::vector<TText*> texts;
    const char* lines[] = {"Title Goes Here", "Second line of the title"};
    for (int k = 0; k < 2; ++k) {
        auto* t = new TText();
        t->setTextObjectID(k + 1);
        t->setXValue(100);
        t->setYValue(400 + 120 * k);
        t->setZValue(k + 1);
        std::vector<TextStyle*> runs;
        for (const char* c = lines[k]; *c; ++c) {
            auto* run = new TextStyle();
            run->setText(std::string(1, *c));
            run->setFontSize(96);
            run->setIsTextEdge(1);
            runs.push_back(run);
        }
        t->setTextItems(runs);
        texts.push_back(t);
    }
    a.setText(texts);
    return a;
}

// Seconds of one title's four pictures by the titler.
double titleOnce(ThumbnailRender& render, Archive& title) {
    QElapsedTimer t;
    t.start();
    render.makeThumbnail(&title, true);
    while (!render.makePictureThreadIsFinished())
        QThread::usleep(200);
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Seconds of ffmpeg making the same four pictures from the title's 1920 x 1080 picture, rendered by
// the titler itself; negative when it failed.
double ffmpegOnce() {
    const fs::path source = folder() / "Bench_1920.png";
    if (!fs::exists(source))
        return -1;
    const QString out = QString::fromStdString((folder() / "ffmpeg").string());
    QDir().mkpath(out);
    const QStringList args = {"-v",
                              "error",
                              "-y",
                              "-i",
                              QString::fromStdString(source.string()),
                              "-filter_complex",
                              "[0]split=4[big][m][s][k];[m]scale=960:540[mid];[s]scale=240:135[small];"
                              "[k]scale=240:135[black]",
                              "-map",
                              "[big]",
                              out + "/f_1920.png",
                              "-map",
                              "[mid]",
                              out + "/f_960.png",
                              "-map",
                              "[small]",
                              out + "/f_240.png",
                              "-map",
                              "[black]",
                              out + "/f_240S.png"};
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(FFMPEG, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

void BM_MiddleRender(benchmark::State& state) {
    ThumbnailRender render;
    Archive title = benchTitle();
    for (auto _ : state)
        render.makeThumbnail(&title, false);
}

} // namespace

BENCHMARK(BM_MiddleRender)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    gRoot = std::make_unique<testing_support::TempRootGuard>();
    fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", gRoot->data() / "defaultuser",
             fs::copy_options::recursive);
    fs::create_directories(folder());
    j4sys_exit();
    j4sys_init();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString((gRoot->root() / "tmp").string()));
    QApplication app(argc, argv);
    // The renders' rectangle lines would bury the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
        QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
    ImageResizer resizer;
    titlestatus::setReporter([](FileManagerDefine::_emTITLECHANGE_TYPE, QString) { ++gReports; });

    int status = 0;
    {
        // The two in turns, the one that goes first changing from round to round (the titler's first
        // title makes the picture ffmpeg starts from).
        ThumbnailRender render;
        Archive title = benchTitle();
        titleOnce(render, title);
        benchfigure::RatioRounds figure(benchfigure::Goal::atLeast(1.0));
        for (int r = 0; r < kRounds && status == 0; ++r) {
            double ours = 0, theirs = 0;
            if (r % 2 == 0) {
                ours = titleOnce(render, title);
                theirs = ffmpegOnce();
            } else {
                theirs = ffmpegOnce();
                ours = titleOnce(render, title);
            }
            if (theirs < 0) {
                std::fprintf(stderr, "title_pictures_bench: ffmpeg failed\n");
                status = 1;
                break;
            }
            figure.add(1 / ours, 1 / theirs);
            std::printf("round %d: titler %.2f titles/s, ffmpeg %.2f titles/s, ratio %.2f\n", r + 1, 1 / ours,
                        1 / theirs, theirs / ours);
        }
        if (status == 0)
            figure.print("a title's four pictures, titles/s (peer: ffmpeg program)", 2);
    }
    // The middle render alone, for the log.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    titlestatus::setReporter({});
    gRoot.reset();
    return status;
}
