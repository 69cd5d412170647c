// The GL views fed by the view manager on the private X server: textures of known colours stand for
// the renderer's outputs (given by a fake renderer behind the binding); what the X server shows is
// compared with them.
#include <mainpanelvideo/GLNextVideoView.h>
#include <mainpanelvideo/GPUVideoUIController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <j4sys_nap.h>
#include <xvfb/QtEnvironment.h>

#include <mainpaneltest/FixedTextures.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using Textures = mpvideo_testing::FixedTextures;
using mpvideo_testing::waitFor;

class ViewsTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"mainpanelvideo");
        share = std::make_unique<QGLWidget>();
        share->resize(16, 16);
        share->makeCurrent();
        // Twelve textures of distinct colours: PGM, NEXT, then the ten thumbnails.
        for (int i = 0; i < 12; ++i) {
            QImage img(GLVideoView::kThumbnailWidth, GLVideoView::kThumbnailHeight, QImage::Format_ARGB32);
            img.fill(colour(i));
            textures.push_back(share->bindTexture(img, GL_TEXTURE_2D, GL_RGBA, QGLContext::NoBindOption));
        }
        fake = std::make_shared<Textures>();
        fake->monitors = {textures[0], textures[1]};
        fake->thumbnails.assign(textures.begin() + 2, textures.end());
        GPUVideoUIController::setRendererMakersForTest([this] { return fake; }, [this] { return fake; });
        binding = GPUVideoUIController::getGPUVideoUIControllerInstance();
        binding->resetForTest();
        binding->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        binding->waitForStart();
        manager = std::make_unique<VideoViewManager>(binding);
        binding->setListener(manager.get());
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1200, 700);
        pgm = new GLPgmVideoView(window.get(), share.get());
        pgm->setGeometry(0, 0, 400, 225);
        next = new GLVideoView(window.get(), share.get(), nullptr);
        next->setGeometry(420, 0, 400, 225);
        for (int id = 3; id <= 11; ++id) {
            auto* v = new GLVideoView(window.get(), share.get(), nullptr);
            v->setVideoID(id);
            v->setGeometry((id - 3) * 120, 300, 107, 60);
            inputs.insert(v);
        }
        option = new GLVideoView(window.get(), share.get(), nullptr);
        option->setVideoID(1);
        option->setGeometry(0, 500, 107, 60);
        manager->addPGMVideoView(pgm);
        manager->addNextVideoView(next);
        manager->slotOnSwitchToInputViewBegin();
        manager->addInputVideoView(inputs);
        std::set<GLVideoView*> options = {option};
        manager->addOptionVideoView(options);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        if (!binding)
            return;
        binding->unInitialize();
        window.reset();
        manager.reset();
        binding->resetForTest();
        GPUVideoUIController::setRendererMakersForTest({}, {});
        share.reset();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_exit();
    }
    static QColor colour(int i) { return QColor::fromHsv(i * 30, 255, 200); }
    // One frame from the render thread, then the GUI's refresh and repaint.
    void frame() {
        std::thread render([this] { fake->done(fake->doneData); });
        render.join(); // returns without the GUI thread: the render thread never waits for it
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The colour the X server shows at the centre of a view.
    static QColor shown(QWidget* w) {
        const QImage screen = xvfb::grabScreen();
        return screen.pixelColor(w->mapToGlobal(w->rect().center()));
    }
    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
               std::abs(a.blue() - b.blue()) <= 2;
    }

    std::unique_ptr<QGLWidget> share;
    std::vector<GLuint> textures;
    std::shared_ptr<Textures> fake;
    GPUVideoUIController* binding = nullptr;
    std::unique_ptr<VideoViewManager> manager;
    std::unique_ptr<QWidget> window;
    GLVideoView* pgm = nullptr;
    GLVideoView* next = nullptr;
    GLVideoView* option = nullptr;
    std::set<GLVideoView*> inputs;
};

TEST_F(ViewsTest, ViewsGetTheirTexturesAndPgmStaysBlackUntilTheFirstTake) {
    frame();
    EXPECT_EQ(next->textureId(), textures[1]);
    EXPECT_EQ(pgm->textureId(), GLVideoView::kNoTexture);
    for (GLVideoView* v : inputs) {
        const int id = v->getVideoID();
        if (id <= 9)
            EXPECT_EQ(v->textureId(), textures[2 + id]) << id;
        else
            EXPECT_EQ(v->textureId(), GLVideoView::kNoTexture) << id;
    }
    EXPECT_EQ(option->textureId(), GLVideoView::kNoTexture); // NEXT in an option view: never a texture
    ASSERT_TRUE(waitFor([&] { return near(shown(next), colour(1)); })) << shown(next).name().toStdString();
    EXPECT_TRUE(near(shown(pgm), Qt::black)) << shown(pgm).name().toStdString();
    GLVideoView* fourth =
        *std::find_if(inputs.begin(), inputs.end(), [](GLVideoView* v) { return v->getVideoID() == 4; });
    EXPECT_TRUE(waitFor([&] { return near(shown(fourth), colour(6)); }))
        << shown(fourth).name().toStdString();
    // Colour bars for video id 11 (the first bar, white at 75 %), black for 10.
    auto byId = [&](int id) {
        return *std::find_if(inputs.begin(), inputs.end(),
                             [id](GLVideoView* v) { return v->getVideoID() == id; });
    };
    EXPECT_TRUE(waitFor([&] {
        const QImage s = xvfb::grabScreen();
        const QPoint o = byId(11)->mapToGlobal(QPoint(0, 0));
        return near(s.pixelColor(o + QPoint(5, 30)), QColor(191, 191, 191)) &&
               near(s.pixelColor(o + QPoint(40, 30)), QColor(191, 191, 0));
    }));
    EXPECT_TRUE(near(shown(byId(10)), Qt::black));
    const QString dir = qEnvironmentVariable("VX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        xvfb::grabScreen().copy(0, 0, 1200, 700).save(dir + QStringLiteral("/views-before-take.png"));

    manager->setVideoViewsTake(true);
    frame();
    EXPECT_EQ(pgm->textureId(), textures[0]);
    EXPECT_TRUE(waitFor([&] { return near(shown(pgm), colour(0)); })) << shown(pgm).name().toStdString();

    // Stopped: the thumbnails keep what they have, NEXT and PGM go on.
    manager->slotStopUpdateVideoView();
    std::swap(fake->thumbnails[1], fake->thumbnails[2]);
    std::swap(fake->monitors[0], fake->monitors[1]);
    frame();
    EXPECT_EQ(fourth->textureId(), textures[6]);
    EXPECT_EQ(next->textureId(), textures[0]);
    // The views of the modes saved at the stop are still the ones on screen.
    EXPECT_EQ(manager->getShowVideoViews().size(), inputs.size() + 1);
}

// Until its first picture a view stands black on the screen, its window filled by the X server, and has
// made no GL context and drawn nothing: every GL paint of black made the view's context current and
// put the picture on the screen, round trips to the X server on the GUI thread (the PGM, NEXT and
// input views each painted black before NEXT's first picture, PGM at every frame until a take). NEXT's
// own view (a GLNextVideoView) makes its context as it is shown, so that its first picture takes no
// set-up. A view that has shown a picture draws black when it has none again.
TEST_F(ViewsTest, UntilTheirFirstPicturesTheViewsStandBlackWithoutDrawing) {
    auto* monitor = new GLNextVideoView(nullptr, window.get(), share.get());
    monitor->setGeometry(840, 0, 300, 169);
    monitor->show();
    QCoreApplication::processEvents();
    std::set<GLVideoView*> black = inputs;
    black.insert({pgm, next, option});
    const QImage before = xvfb::grabScreen();
    for (GLVideoView* v : black) {
        if (v->getVideoID() == 11)
            continue; // colour bars: drawn at once
        const QColor at = before.pixelColor(v->mapToGlobal(v->rect().center()));
        EXPECT_TRUE(near(at, Qt::black)) << v->getVideoID() << " " << at.name().toStdString();
        EXPECT_FALSE(v->isValid()) << v->getVideoID();
    }
    EXPECT_TRUE(near(before.pixelColor(monitor->mapToGlobal(monitor->rect().center())), Qt::black));
    EXPECT_TRUE(monitor->isValid());
    frame();
    ASSERT_TRUE(waitFor([&] { return near(shown(next), colour(1)); })) << shown(next).name().toStdString();
    EXPECT_TRUE(next->isValid());
    EXPECT_FALSE(pgm->isValid()); // black until the first take
    next->setTextureId(GLVideoView::kNoTexture);
    next->update();
    EXPECT_TRUE(waitFor([&] { return near(shown(next), Qt::black); })) << shown(next).name().toStdString();
}

TEST_F(ViewsTest, ManyFramesWhileTheGuiIsBusyGiveOneRefresh) {
    int refreshes = 0;
    QObject::connect(manager.get(), &VideoViewManager::signalVideoViewGPURenderDone, [&] { ++refreshes; });
    std::thread render([this] {
        for (int i = 0; i < 100; ++i)
            fake->done(fake->doneData);
    });
    render.join();
    EXPECT_EQ(refreshes, 1);
    QCoreApplication::processEvents();
    frame();
    EXPECT_EQ(refreshes, 2);
    // After unInitialize no frame reaches the manager.
    binding->unInitialize();
    std::thread late([this] { fake->done(fake->doneData); });
    late.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ViewsTest, SaveTextureReadsTheThumbnailRegion) {
    QImage out;
    GLVideoView* third =
        *std::find_if(inputs.begin(), inputs.end(), [](GLVideoView* v) { return v->getVideoID() == 3; });
    manager->getInputThumbnail(third, &out);
    ASSERT_EQ(out.size(), QSize(214, 120));
    EXPECT_TRUE(near(out.pixelColor(100, 60), colour(5))) << out.pixelColor(100, 60).name().toStdString();
    QImage nextThumb;
    manager->getNextThumbnail(&nextThumb);
    ASSERT_EQ(nextThumb.size(), QSize(214, 120));
    EXPECT_TRUE(near(nextThumb.pixelColor(0, 0), colour(3)));
}

TEST_F(ViewsTest, SaveTextureOfALargeTextureReadsOnlyTheThumbnailRegion) {
    // A full-frame texture with a different colour in every pixel of the region read.
    QImage big(1920, 1080, QImage::Format_ARGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x * 7 + y * 13) & 0xff));
    share->makeCurrent();
    const GLuint id = share->bindTexture(big, GL_TEXTURE_2D, GL_RGBA, QGLContext::NoBindOption);
    QImage out;
    next->saveTexture(&out, id);
    ASSERT_EQ(out.size(), QSize(214, 120));
    // Bound without flipping: texture row 0 is the image's first row.
    const QImage expected = big.copy(0, 0, 214, 120).convertToFormat(QImage::Format_RGB32);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 214; ++x)
            wrong += out.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(wrong, 0);
    share->makeCurrent();
    share->deleteTexture(id);
}

// A renderer whose render thread reports frames as fast as it can until shutdown joins it.
struct Spinning : Textures {
    void init(uint32_t) override {
        running = true;
        thread = std::thread([this] {
            while (running.load()) {
                done(doneData);
                ++frames;
            }
        });
    }
    void shutdown() override {
        running = false;
        if (thread.joinable())
            thread.join();
    }
    std::atomic<bool> running{false};
    std::atomic<long> frames{0};
    std::thread thread;
};

struct Counting : VideoViewManager {
    using VideoViewManager::VideoViewManager;
    void updateVideoViews() override {
        ++refreshes;
        VideoViewManager::updateVideoViews();
    }
    int refreshes = 0;
};

TEST_F(ViewsTest, ShutDownUnderLoadNeverWaitsAndNothingArrivesAfter) {
    binding->unInitialize();
    binding->resetForTest();
    for (int cycle = 0; cycle < 50; ++cycle) {
        auto spinning = std::make_shared<Spinning>();
        spinning->monitors = fake->monitors;
        spinning->thumbnails = fake->thumbnails;
        GPUVideoUIController::setRendererMakersForTest([&] { return spinning; }, [&] { return spinning; });
        binding->setCurrentGLContext(const_cast<QGLContext*>(share->context()));
        binding->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        binding->waitForStart();
        auto counting = std::make_unique<Counting>(binding);
        counting->addNextVideoView(next);
        binding->setListener(counting.get());
        ASSERT_TRUE(waitFor([&] { return counting->refreshes >= 2; })) << "cycle " << cycle;
        binding->unInitialize(); // joins the render thread, which never waited for the GUI
        EXPECT_FALSE(spinning->running.load());
        const int after = counting->refreshes;
        const long frames = spinning->frames.load();
        QCoreApplication::processEvents();
        // At most the one notice already posted before the flag went up is served.
        EXPECT_LE(counting->refreshes, after + 1);
        EXPECT_EQ(spinning->frames.load(), frames);
        binding->setListener(nullptr);
        counting.reset();
        binding->resetForTest();
    }
}

// The real renderer (no card here: it shows its test pictures) with its pauses taken away, so its
// render thread runs flat out; each cycle starts it, shows a window of views and stops it at once.
struct CountingNotices : Counting {
    using Counting::Counting;
    void onGPURenderDone() override {
        if (stopped.load())
            ++late;
        ++notices;
        Counting::onGPURenderDone();
    }
    std::atomic<bool> stopped{false};
    std::atomic<int> notices{0}, late{0};
};

int noNap(const struct timespec*, void*) {
    return 0;
}

TEST_F(ViewsTest, ShutDownOfTheRealRendererUnderLoadNeverWaitsAndNothingArrivesAfter) {
    binding->unInitialize();
    binding->resetForTest();
    GPUVideoUIController::setRendererMakersForTest({}, {});
    j4sys_set_nap_hook(&noNap, nullptr);
    int cyclesWithFrames = 0;
    for (int cycle = 0; cycle < 50; ++cycle) {
        binding->setCurrentGLContext(const_cast<QGLContext*>(share->context()));
        binding->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        binding->waitForStart();
        auto counting = std::make_unique<CountingNotices>(binding);
        binding->setListener(counting.get());
        QWidget shown;
        shown.setGeometry(0, 0, 900, 300);
        auto* p = new GLPgmVideoView(&shown, share.get());
        p->setGeometry(0, 0, 400, 225);
        auto* n = new GLVideoView(&shown, share.get(), nullptr);
        n->setGeometry(420, 0, 400, 225);
        counting->addPGMVideoView(p);
        counting->addNextVideoView(n);
        shown.show();
        QCoreApplication::processEvents();
        // Until a cycle has seen a frame, a cycle waits for its first one before the stop: on a loaded
        // machine (a sanitizer's build beside others) the renderer's start can outlast the window's
        // show in every cycle. The cycles after it stop the renderer as it starts, at any moment.
        if (cyclesWithFrames == 0)
            waitFor([&] { return counting->notices.load() > 0; });
        QElapsedTimer guard;
        guard.start();
        binding->unInitialize(); // joins the render thread, which never waited for the GUI
        counting->stopped = true;
        EXPECT_LT(guard.elapsed(), 30000) << "cycle " << cycle;
        cyclesWithFrames += counting->notices.load() > 0;
        const int after = counting->refreshes;
        QCoreApplication::processEvents();
        EXPECT_EQ(counting->late.load(), 0) << "cycle " << cycle;
        EXPECT_LE(counting->refreshes, after + 1) << "cycle " << cycle;
        binding->setListener(nullptr);
        counting.reset();
        binding->resetForTest();
    }
    j4sys_set_nap_hook(nullptr, nullptr);
    EXPECT_GT(cyclesWithFrames, 0) << "the renderer never got to a frame: not under load";
    GPUVideoUIController::setRendererMakersForTest([this] { return fake; }, [this] { return fake; });
}

} // namespace

// The program's X server and application come from the binding test's global environment.

namespace {

// What ffmpeg's x11grab shows of each view, read by Python: median colour and spread per view.
std::vector<std::pair<QColor, int>> grabbedByFfmpeg(const std::vector<QWidget*>& views) {
    const QSize screen = xvfb::grabScreen().size();
    QStringList args = {QStringLiteral(X11GRAB_COLOURS), QStringLiteral(FFMPEG),
                        QString::fromStdString(xvfb::XvfbEnvironment::display()),
                        QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height())};
    for (QWidget* v : views) {
        const QPoint o = v->mapToGlobal(QPoint(0, 0));
        args << QStringLiteral("%1,%2,%3,%4").arg(o.x()).arg(o.y()).arg(v->width()).arg(v->height());
    }
    QProcess p;
    p.start(QStringLiteral(PYTHON3), args);
    std::vector<std::pair<QColor, int>> out;
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return out;
    }
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(' ');
        out.emplace_back(QColor(f[0].toInt(), f[1].toInt(), f[2].toInt()), f[3].toInt());
    }
    return out;
}

TEST_F(ViewsTest, TheScreenAsFfmpegGrabsItShowsEachViewsTexture) {
    GLVideoView* byId[12] = {};
    for (GLVideoView* v : inputs)
        byId[v->getVideoID()] = v;
    std::vector<QWidget*> views = {pgm, next, option};
    for (int id = 3; id <= 11; ++id)
        views.push_back(byId[id]);
    // Expected: PGM, NEXT, the option view of NEXT (never a texture: black), ids 3 to 9 their
    // thumbnails, 10 black; 11 (colour bars) is checked only for not changing.
    auto expected = [&](bool taken) {
        std::vector<QColor> e = {taken ? colour(0) : QColor(Qt::black), colour(1), Qt::black};
        for (int id = 3; id <= 9; ++id)
            e.push_back(colour(2 + id));
        e.push_back(Qt::black);
        return e;
    };
    auto matches = [&](const std::vector<QColor>& e, std::string* why) {
        frame();
        const auto got = grabbedByFfmpeg(views);
        if (got.size() != views.size())
            return false;
        why->clear();
        for (size_t i = 0; i < e.size(); ++i)
            if (!near(got[i].first, e[i]) || got[i].second > 2)
                *why += std::to_string(i) + ": " + got[i].first.name().toStdString() + " spread " +
                        std::to_string(got[i].second) + "; ";
        return why->empty();
    };
    std::string why;
    EXPECT_TRUE(waitFor([&] { return matches(expected(false), &why); })) << why;
    manager->setVideoViewsTake(true);
    EXPECT_TRUE(waitFor([&] { return matches(expected(true), &why); })) << why;
    const QColor bars = grabbedByFfmpeg({byId[11]}).at(0).first;

    // Stopped: new thumbnail textures change nothing on screen.
    manager->slotStopUpdateVideoView();
    std::reverse(fake->thumbnails.begin(), fake->thumbnails.end());
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(matches(expected(true), &why)) << why;
    EXPECT_EQ(grabbedByFfmpeg({byId[11]}).at(0).first, bars);
}

} // namespace
