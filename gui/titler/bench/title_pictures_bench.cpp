// A title's four pictures from its render (the big render on the GUI thread, the four files on the
// picture thread) against the ffmpeg program writing the same four PNGs (1920 x 1080, 960 x 540 and two
// 240 x 135) from the same 1920 x 1080 picture, in the same run: titles per second each and their
// ratio (goal at least 1). Also the middle render's milliseconds, the title list's wait per edit.
// Runs off screen in a temporary root holding a copy of the factory data set.
#include <titler/ThumbnailRender.h>
#include <titler/TitleStatusReport.h>

#include <fixtures/TempRoot.h>
#include <imaging/ImageResizer.h>
#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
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
double gTitlesPerSecond = 0, gFfmpegPerSecond = 0;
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

void BM_TitlePictures(benchmark::State& state) {
    ThumbnailRender render;
    Archive title = benchTitle();
    for (auto _ : state) {
        render.makeThumbnail(&title, true);
        while (!render.makePictureThreadIsFinished())
            QThread::usleep(200);
    }
    state.counters["titles/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FfmpegPictures(benchmark::State& state) {
    // The same title's 1920 x 1080 picture, rendered once by the titler itself.
    const fs::path source = folder() / "Bench_1920.png";
    if (!fs::exists(source)) {
        state.SkipWithError("the titler's own 1920 x 1080 picture is missing (run BM_TitlePictures first)");
        return;
    }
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
    for (auto _ : state) {
        QProcess p;
        p.start(FFMPEG, args);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
    }
    state.counters["titles/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MiddleRender(benchmark::State& state) {
    ThumbnailRender render;
    Archive title = benchTitle();
    for (auto _ : state)
        render.makeThumbnail(&title, false);
}

// Keeps each benchmark's rate for the ratio printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto it = r.counters.find("titles/s");
            if (it == r.counters.end())
                continue;
            const std::string name = r.benchmark_name();
            if (name.find("BM_TitlePictures") == 0)
                gTitlesPerSecond = it->second.value;
            else if (name.find("BM_FfmpegPictures") == 0)
                gFfmpegPerSecond = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
} // namespace

BENCHMARK(BM_TitlePictures)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_FfmpegPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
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

    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    int status = 0;
    if (gTitlesPerSecond > 0 && gFfmpegPerSecond > 0) {
        const double ratio = gTitlesPerSecond / gFfmpegPerSecond;
        std::printf("title pictures: %.2f titles/s, ffmpeg: %.2f titles/s, ratio %.2f (goal at least 1)\n",
                    gTitlesPerSecond, gFfmpegPerSecond, ratio);
        // The line scripts/bench.sh gathers into its table.
        std::printf(
            "figure\ta title's four pictures, titles/s (peer: ffmpeg program)\t%.2f\t%.2f\t%.2f\t>= 1\t%s\n",
            gTitlesPerSecond, gFfmpegPerSecond, ratio, ratio >= 1 ? "met" : "MISSED");
    } else {
        std::fprintf(stderr, "title_pictures_bench: a side measured nothing (titles %.2f/s, ffmpeg %.2f/s)\n",
                     gTitlesPerSecond, gFfmpegPerSecond);
        status = 1;
    }
    titlestatus::setReporter({});
    gRoot.reset();
    return status;
}
