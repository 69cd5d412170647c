// The main panel's views refreshed by the view manager, frame by frame, against a bare QGLWidget loop
// drawing the same textured quads into the same number of GL widgets of the same sizes (PGM and NEXT
// 960 x 540, ten thumbnails 214 x 120), on the same Xvfb, in the same run, rounds interleaved (the one
// that goes first changing from round to round). Frames come from a render thread reporting through
// the renderer binding, unthrottled (figure 1: refresh rates and the median of the rounds' ratios with
// their quartiles, goal at least 0.8) and at the 29.97 Hz card rate (figure 2: refreshes per rendered
// frame, goal 1.0). The frame source stands behind the binding's renderer seam
// and hands out fixed textures, so what is measured is the views' refresh path, not the renderer's
// composition. Unthrottled means no card pacing: a frame every millisecond, far above any refresh
// rate (a thread reporting in a busy loop would only measure the core it takes from the X server).
#include <benchfigure/RatioRounds.h>
#include <mainpanelvideo/GPUVideoUIController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <mainpaneltest/FixedTextures.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

const double kSeconds = 2.0;
const int kRounds = 5;

// The renderer's two faces, handing out fixed texture ids and reporting frames from a thread of its
// own.
struct FrameSource : mpvideo_testing::FixedTextures {
    void shutdown() override { stop(); }

    // period 0: unthrottled (a frame every millisecond).
    void start(std::chrono::nanoseconds period) {
        running = true;
        frames = 0;
        thread = std::thread([this, period] {
            auto next = std::chrono::steady_clock::now();
            while (running.load()) {
                done(doneData);
                ++frames;
                if (period.count() > 0) {
                    next += period;
                    std::this_thread::sleep_until(next);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
        });
    }
    void stop() {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<bool> running{false};
    std::atomic<long> frames{0};
    std::thread thread;
};

class CountedView : public GLVideoView {
public:
    using GLVideoView::GLVideoView;
    long paints = 0;

protected:
    void paintGL() override {
        GLVideoView::paintGL();
        ++paints;
    }
};

// The peer: a plain GL widget drawing one texture over its viewport.
class BareView : public QGLWidget {
public:
    BareView(QWidget* parent, const QGLWidget* share, GLuint texture)
        : QGLWidget(parent, share), mTexture(texture) {
        setAutoFillBackground(false);
    }
    long paints = 0;

protected:
    void paintGL() override {
        glViewport(0, 0, width(), height());
        drawTexture(QRectF(-1, -1, 2, 2), mTexture, GL_TEXTURE_2D);
        ++paints;
    }

private:
    GLuint mTexture;
};

const QRect kMonitors[2] = {{0, 0, 960, 540}, {960, 0, 960, 540}};
QRect thumbnailRect(int i) {
    return {(i % 5) * 230, 560 + (i / 5) * 140, 214, 120};
}

void runFor(double seconds) {
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

struct Rig {
    std::unique_ptr<QGLWidget> share;
    std::vector<GLuint> textures;
    std::shared_ptr<FrameSource> source = std::make_shared<FrameSource>();
    GPUVideoUIController* binding = nullptr;
    std::unique_ptr<VideoViewManager> manager;
    std::unique_ptr<QWidget> ours, peer;
    CountedView* next = nullptr;
    BareView* bareNext = nullptr;
    std::vector<BareView*> bare;

    Rig() {
        share = std::make_unique<QGLWidget>();
        share->resize(16, 16);
        share->makeCurrent();
        for (int i = 0; i < 12; ++i) {
            QImage img(i < 2 ? 1920 : 214, i < 2 ? 1080 : 120, QImage::Format_ARGB32);
            img.fill(QColor::fromHsv(i * 30, 255, 200));
            textures.push_back(share->bindTexture(img, GL_TEXTURE_2D, GL_RGBA, QGLContext::NoBindOption));
        }
        source->monitors = {textures[0], textures[1]};
        source->thumbnails.assign(textures.begin() + 2, textures.end());
        GPUVideoUIController::setRendererMakersForTest([this] { return source; }, [this] { return source; });
        binding = GPUVideoUIController::getGPUVideoUIControllerInstance();
        binding->resetForTest();
        binding->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        binding->waitForStart();
        manager = std::make_unique<VideoViewManager>(binding);
        binding->setListener(manager.get());
        manager->setVideoViewsTake(true); // PGM shows its texture

        ours = std::make_unique<QWidget>();
        ours->setGeometry(0, 0, 1920, 860);
        auto* pgm = new CountedView(ours.get(), share.get(), nullptr);
        pgm->setGeometry(kMonitors[0]);
        next = new CountedView(ours.get(), share.get(), nullptr);
        next->setGeometry(kMonitors[1]);
        std::set<GLVideoView*> inputs;
        for (int i = 0; i < 10; ++i) {
            auto* v = new CountedView(ours.get(), share.get(), nullptr);
            v->setVideoID(3 + i % 7); // the ids that carry a thumbnail texture
            v->setGeometry(thumbnailRect(i));
            inputs.insert(v);
        }
        manager->addPGMVideoView(pgm);
        manager->addNextVideoView(next);
        manager->slotOnSwitchToInputViewBegin();
        manager->addInputVideoView(inputs);

        peer = std::make_unique<QWidget>();
        peer->setGeometry(0, 0, 1920, 860);
        for (int i = 0; i < 12; ++i) {
            auto* v = new BareView(peer.get(), share.get(), textures[size_t(i)]);
            v->setGeometry(i < 2 ? kMonitors[i] : thumbnailRect(i - 2));
            bare.push_back(v);
        }
        bareNext = bare[1];
    }
    ~Rig() {
        source->stop();
        binding->unInitialize();
        ours.reset();
        peer.reset();
        manager.reset();
        binding->resetForTest();
        GPUVideoUIController::setRendererMakersForTest({}, {});
        share.reset();
    }

    // NEXT refreshes per second, and frames reported in the same time.
    std::pair<double, double> oursRate(std::chrono::nanoseconds period) {
        peer->hide();
        ours->show();
        runFor(0.5);
        source->start(period);
        runFor(0.5); // settled
        const long p0 = next->paints, f0 = source->frames;
        QElapsedTimer t;
        t.start();
        runFor(kSeconds);
        const long p1 = next->paints, f1 = source->frames;
        const double s = t.nsecsElapsed() / 1e9;
        source->stop();
        QCoreApplication::processEvents();
        return {(p1 - p0) / s, (f1 - f0) / s};
    }
    // The bare loop: every view updated again as soon as the event loop is free, as fast as it goes.
    double peerRate() {
        ours->hide();
        peer->show();
        // Set again once shown: the GL windows of a second top-level shown after the first kept Qt's
        // default 100 x 30 drawable, so the loop drew small patches and seemed five times faster.
        for (size_t i = 0; i < bare.size(); ++i)
            bare[i]->setGeometry(i < 2 ? kMonitors[i] : thumbnailRect(int(i) - 2));
        runFor(0.5);
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [this] {
            for (BareView* v : bare)
                v->update();
        });
        tick.start();
        runFor(0.5);
        const long p0 = bareNext->paints;
        QElapsedTimer t;
        t.start();
        runFor(kSeconds);
        const long p1 = bareNext->paints;
        const double s = t.nsecsElapsed() / 1e9;
        tick.stop();
        return (p1 - p0) / s;
    }
};

void figure(const char* what, double ours, const char* peerText, double peer, const char* goal, bool met) {
    char peerField[32] = "-", ratioField[32] = "-";
    if (peer > 0) {
        std::snprintf(peerField, sizeof peerField, "%.2f", peer);
        std::snprintf(ratioField, sizeof ratioField, "%.2f", ours / peer);
    }
    std::printf("figure\t%s%s\t%.2f\t%s\t%s\t%s\t%s\n", what, peerText, ours, peerField, ratioField, goal,
                met ? "met" : "MISSED");
    std::fflush(stdout);
}

void BM_ViewRefresh(benchmark::State& state) {
    for (auto _ : state) {
        Rig rig;
        benchfigure::RatioRounds free(benchfigure::Goal::atLeast(0.80));
        for (int r = 0; r < kRounds; ++r) {
            std::pair<double, double> ours;
            double peer = 0;
            if (r % 2 == 0) {
                ours = rig.oursRate(std::chrono::nanoseconds(0));
                peer = rig.peerRate();
            } else {
                peer = rig.peerRate();
                ours = rig.oursRate(std::chrono::nanoseconds(0));
            }
            free.add(ours.first, peer);
            std::printf(
                "round %d: views %.2f refreshes/s (%.0f frames/s reported), bare loop %.2f refreshes/s\n",
                r + 1, ours.first, ours.second, peer);
        }
        state.counters["ratio"] = free.ratio().median;
        free.print(
            "PGM, NEXT and ten thumbnail views refreshed from an unthrottled frame source, refreshes/s "
            "(peer: bare QGLWidget loop drawing the same 12 textured quads)",
            2);
        // 30000 / 1001 frames a second.
        const auto period = std::chrono::nanoseconds(1001000000LL / 30);
        const auto paced = rig.oursRate(period);
        const double perFrame = paced.first / paced.second;
        std::printf("card rate: %.2f frames/s reported, %.2f NEXT refreshes/s\n", paced.second, paced.first);
        state.counters["per_frame"] = perFrame;
        figure("NEXT view refreshes per rendered frame at the 29.97 Hz card rate, refreshes/frame", perFrame,
               "", 0, "1.00", perFrame >= 0.98 && perFrame <= 1.02);
    }
}

BENCHMARK(BM_ViewRefresh)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The software GL that stands in for the panel's GPU starts a rasteriser thread per core; for
    // twelve small windows those threads spend a refresh meeting each other (from 25 to 65 rounds a
    // second on one machine, either side): four, as the encoders take, unless the caller says.
    setenv("LP_NUM_THREADS", "4", 0);
    testing_support::TempRootGuard root; // the binding's log lines go there
    xvfb::QtEnvironment env;
    env.SetUp();
    if (xvfb::XvfbEnvironment::display().empty()) {
        std::fprintf(stderr, "view_refresh_bench: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 0;
    }
    j4sys_init();
    INIT_LOGGING(L"mainpanelvideo");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    env.TearDown();
    return 0;
}
