// The renderer binding on a recording renderer (the renderer's two faces, recording every call): the
// scene fix-ups, the clean mask, the transition lengths, the wipe kinds, descriptors of a wrong size,
// and stills and logos of any file format reaching the renderer at its size and pitch.
#include <mainpanelvideo/GPUVideoUIController.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/DropClock.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <xvfb/QtEnvironment.h>

#include <QCoreApplication>
#include <QGLWidget>
#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

std::mutex gLogLock;
std::vector<std::string> gLog;
void hook(int, const char* line, void*) {
    std::lock_guard<std::mutex> g(gLogLock);
    gLog.emplace_back(line);
}

struct Recorder : GPURenderer::IGPURenderer, GPURenderer::IVideoControllerGPU {
    void init(uint32_t vfmt) override { inits.push_back(vfmt); }
    void shutdown() override { ++shutdowns; }
    void setCallbackMakeCurrent(GPURenderer::Callback c, void* d) override {
        makeCurrent = c;
        makeCurrentData = d;
    }
    void setCallbackMakeCurrentIo(GPURenderer::Callback c, void* d) override {
        makeCurrentIo = c;
        makeCurrentIoData = d;
    }
    GPURenderer::Callback makeCurrent = nullptr, makeCurrentIo = nullptr;
    void* makeCurrentData = nullptr;
    void* makeCurrentIoData = nullptr;
    void setCallbackImageProcessed(GPURenderer::Callback c, void* d) override {
        done = c;
        doneData = d;
    }
    int32_t getNumMonitors() override { return 2; }
    int32_t getNumThumbnails() override { return 10; }
    void getTexIdGroups(std::vector<uint32_t>& m, std::vector<uint32_t>& t) override {
        m = {1, 2};
        t.assign(10, 3);
    }
    void setRenderingAccent(GPURenderer::MonitorEnum m, GPURenderer::RenderingAccent a) override {
        accents.emplace_back(m, a);
    }
    int32_t getIndexFromThumbnailEnum(GPURenderer::ThumbnailEnum t) override { return t; }
    int32_t getIndexFromMonitorEnum(GPURenderer::MonitorEnum m) override { return m; }
    int32_t getNumStillImageMemories() override { return 4; }
    void setStillImage(int32_t id, std::shared_ptr<GPURenderer::ImageWrapper> i) override {
        stills.emplace_back(id, i);
    }
    int32_t getNumLogoImageMemories() override { return 2; }
    void setLogoImage(int32_t id, std::shared_ptr<GPURenderer::ImageWrapper> i) override {
        logos.emplace_back(id, i);
    }
    void setNextScene(const GPURenderer::SceneDesc& d) override { scenes.push_back(d); }
    void setNextThumbnailScene(const GPURenderer::SceneDesc& d) override { scenes.push_back(d); }
    void take() override {}
    void takeCut() override {}
    void takeMix(int32_t n) override { mixes.push_back(n); }
    void takeWipe(int32_t n, const GPURenderer::WipeParam& p) override { wipes.emplace_back(n, p.pattern); }
    void setProgramScene(const GPURenderer::SceneDesc& d) override { scenes.push_back(d); }
    void disableComponentsInClean(uint32_t m) override { cleanMasks.push_back(m); }
    void setProgramCompositionWithHardware(bool) override {}
    bool getProgramCompositionWithHardware() override { return false; }
    void setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam&,
                                    GPURenderer::AutoChromaKeyParam& r) override {
        r.hue = 25;
    }

    std::vector<uint32_t> inits;
    int shutdowns = 0;
    GPURenderer::Callback done = nullptr;
    void* doneData = nullptr;
    std::vector<std::pair<int, int>> accents;
    std::vector<std::pair<int, std::shared_ptr<GPURenderer::ImageWrapper>>> stills, logos;
    std::vector<GPURenderer::SceneDesc> scenes;
    std::vector<int> mixes;
    std::vector<std::pair<int, int>> wipes;
    std::vector<uint32_t> cleanMasks;
};

class BindingTest : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        j4sys_set_log_hook(hook, nullptr);
        INIT_LOGGING(L"mainpanelvideo");
        gLog.clear();
        rec = std::make_shared<Recorder>();
        GPUVideoUIController::setRendererMakersForTest([this] { return rec; }, [this] { return rec; });
        c = GPUVideoUIController::getGPUVideoUIControllerInstance();
        c->resetForTest();
        if (!xvfb::XvfbEnvironment::display().empty()) {
            widget = std::make_unique<QGLWidget>();
            widget->resize(64, 64);
            widget->show();
            c->setCurrentGLContext(const_cast<QGLContext*>(widget->context()));
        }
        c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        c->waitForStart();
    }
    void TearDown() override {
        c->resetForTest();
        GPUVideoUIController::setRendererMakersForTest({}, {});
        widget.reset();
        UNINIT_LOGGING();
        ILogManager::clearUp();
        j4sys_set_log_hook(nullptr, nullptr);
        j4sys_exit();
    }
    std::string file(const char* name) const { return tempRoot.root().string() + "/" + name; }
    SceneCommonDefine::tagImageInfo image(const std::string& path, SceneCommonDefine::IMAGE_TYPE kind,
                                          int slot = 0) {
        SceneCommonDefine::tagImageInfo i;
        i.memoryNo = slot;
        i.path = QString::fromStdString(path).toStdWString();
        i.imageType = kind;
        return i;
    }
    static int logLines(const std::string& part) {
        std::lock_guard<std::mutex> g(gLogLock);
        int n = 0;
        for (const auto& l : gLog)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::shared_ptr<Recorder> rec;
    GPUVideoUIController* c = nullptr;
    std::unique_ptr<QGLWidget> widget;
};

SceneCommonDefine::tagSceneDesc stillScene() {
    SceneCommonDefine::tagSceneDesc d;
    d.data.bgSrcType = GPURenderer::VIDEO_STILL;
    d.data.bgSrcId = 3;
    for (auto& k : d.data.simpleKeyDesc) {
        k.enabled = true;
        k.srcType = GPURenderer::VIDEO_STILL;
        k.keyType = GPURenderer::KEY_INPUT_LUM;
    }
    for (auto& l : d.data.logoKeyDesc)
        l.enabled = true;
    return d;
}

TEST_F(BindingTest, TransitionLengthsAndWipeKinds) {
    EXPECT_EQ(rec->inits, std::vector<uint32_t>({2}));
    c->takeMix(12.9f);
    c->takeMix(0.0f);
    c->takeMix(-5.0f);
    c->takeMix(60.0f);
    EXPECT_EQ(rec->mixes, std::vector<int>({6, 1, 1, 30}));
    for (int kind : {0, 1, 5, -1, 2, 3, 4}) {
        SceneCommonDefine::tagWipeInfo w;
        w.speed = 60.0f;
        w.pattern = kind;
        c->takeWipe(w);
    }
    const std::vector<std::pair<int, int>> wipes = {{30, 1}, {30, 1}, {30, 1}, {30, 1},
                                                    {30, 2}, {30, 3}, {30, 4}};
    EXPECT_EQ(rec->wipes, wipes);
    EXPECT_EQ(GPUVideoUIController::transitionFrames(60.0f, SystemSetupDef::SYSTEM_FORMAT_50), 25);
    EXPECT_EQ(GPUVideoUIController::transitionFrames(12.9f, SystemSetupDef::SYSTEM_FORMAT_50), 5);
}

TEST_F(BindingTest, CleanMaskSwapsTitleAndLogoLayers) {
    const struct {
        unsigned wire, renderer;
    } rows[] = {{0x00, 0},
                {0x01, GPURenderer::MASK_TITLE_1},
                {0x02, GPURenderer::MASK_TITLE_0},
                {0x10, GPURenderer::MASK_LOGO_1},
                {0x20, GPURenderer::MASK_LOGO_0},
                {0x33, GPURenderer::MASK_TITLE_0 | GPURenderer::MASK_TITLE_1 | GPURenderer::MASK_LOGO_0 |
                           GPURenderer::MASK_LOGO_1}};
    for (const auto& r : rows)
        c->disableComponentsInClean(r.wire);
    ASSERT_EQ(rec->cleanMasks.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(rec->cleanMasks[i], rows[i].renderer) << "wire 0x" << std::hex << rows[i].wire;
}

TEST_F(BindingTest, ScenesWithoutImagesFallBackAndWrongSizesAreDropped) {
    c->setNextScene(stillScene());
    ASSERT_EQ(rec->scenes.size(), 1u);
    const auto& d = rec->scenes[0];
    EXPECT_EQ(d.bgSrcType, GPURenderer::VIDEO_SG);
    EXPECT_EQ(d.bgSrcId, 0);
    EXPECT_FALSE(d.simpleKeyDesc[0].enabled);
    EXPECT_FALSE(d.simpleKeyDesc[1].enabled);
    EXPECT_FALSE(d.logoKeyDesc[0].enabled);
    EXPECT_FALSE(d.logoKeyDesc[1].enabled);
    // A peer's scenes of the wrong size: one line a second for each kind of scene, the next one with the
    // count of those left out.
    fixtures::DropClock clock;
    for (int length : {827, 829, 0, -1}) {
        auto s = stillScene();
        s.length = length;
        c->setNextScene(s);
        c->setProgramScene(s);
        c->setNextThumbnailScene(s);
    }
    EXPECT_EQ(rec->scenes.size(), 1u);
    EXPECT_EQ(logLines("scene of 827 bytes dropped"), 3);
    EXPECT_EQ(logLines("scene of 829 bytes dropped"), 0);
    clock.nextSecond();
    auto s = stillScene();
    s.length = 829;
    c->setNextScene(s);
    EXPECT_EQ(rec->scenes.size(), 1u);
    EXPECT_EQ(logLines("[setNextScene] scene of 829 bytes dropped (3 more like it not logged)"), 1);
}

TEST_F(BindingTest, TitlesKeyedByAlphaAndImagesOfAnyFormatReachTheRenderer) {
    XVFB_REQUIRE_DISPLAY();
    // A title with alpha, one without; a paletted and a 24-bit logo.
    QImage withAlpha(400, 300, QImage::Format_ARGB32);
    withAlpha.fill(QColor(10, 20, 30, 128));
    ASSERT_TRUE(withAlpha.save(QString::fromStdString(file("t1.png"))));
    QImage opaque(400, 300, QImage::Format_RGB888);
    opaque.fill(QColor(200, 100, 50));
    ASSERT_TRUE(opaque.save(QString::fromStdString(file("t2.png"))));
    QImage paletted(40, 30, QImage::Format_Indexed8);
    paletted.setColorCount(2);
    paletted.setColor(0, qRgb(255, 0, 0));
    paletted.setColor(1, qRgb(0, 0, 255));
    paletted.fill(1);
    ASSERT_TRUE(paletted.save(QString::fromStdString(file("logo8.png"))));
    QImage rgb24(33, 77, QImage::Format_RGB888);
    rgb24.fill(QColor(0, 255, 0));
    ASSERT_TRUE(rgb24.save(QString::fromStdString(file("logo24.png"))));

    c->setStillImage(image(file("t1.png"), SceneCommonDefine::IMAGE_TYPE_TITLE1, 0));
    c->setStillImage(image(file("t2.png"), SceneCommonDefine::IMAGE_TYPE_TITLE2, 1));
    c->setLogoImage(image(file("logo8.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1, 0));
    c->setLogoImage(image(file("logo24.png"), SceneCommonDefine::IMAGE_TYPE_LOGO2, 1));
    // Out of range slots and logo kinds as stills change nothing.
    c->setStillImage(image(file("t1.png"), SceneCommonDefine::IMAGE_TYPE_TITLE1, 4));
    c->setStillImage(image(file("logo8.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1, 0));
    c->setLogoImage(image(file("logo8.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1, 2));
    ASSERT_EQ(rec->stills.size(), 2u);
    ASSERT_EQ(rec->logos.size(), 2u);
    for (const auto& s : rec->stills) {
        EXPECT_EQ(s.second->getWidth(), 960);
        EXPECT_EQ(s.second->getHeight(), 540);
        EXPECT_EQ(s.second->getPitch(), 3840);
        EXPECT_NE(s.second->getImagePtr(), nullptr);
    }
    const uint32_t expect[2] = {0xff0000ffu, 0xff00ff00u}; // blue paletted, green 24-bit, as 0xAARRGGBB
    for (int i = 0; i < 2; ++i) {
        const auto& l = rec->logos[i].second;
        EXPECT_EQ(l->getWidth(), 160);
        EXPECT_EQ(l->getHeight(), 160);
        EXPECT_EQ(l->getPitch(), 640);
        ASSERT_NE(l->getImagePtr(), nullptr);
        EXPECT_EQ(l->getImagePtr()[160 * 80 + 80], expect[i]);
        // The memory order is blue, green, red, alpha.
        const auto* bytes = reinterpret_cast<const uint8_t*>(l->getImagePtr());
        EXPECT_EQ(bytes[3], 0xff);
    }
    // The renderer's reference keeps the pixels after the binding lets the logo go.
    auto kept = rec->logos[0].second;
    c->setLogoImage(image(file("missing.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1, 0));
    EXPECT_EQ(kept->getImagePtr()[0], expect[0]);
    EXPECT_EQ(rec->logos.back().second->getImagePtr(), nullptr);

    c->setNextScene(stillScene());
    const auto& d = rec->scenes.back();
    EXPECT_EQ(d.bgSrcType, GPURenderer::VIDEO_SG); // no background still
    EXPECT_TRUE(d.simpleKeyDesc[0].enabled);
    EXPECT_EQ(d.simpleKeyDesc[0].keyType, GPURenderer::KEY_INPUT_ALPHA);
    EXPECT_TRUE(d.simpleKeyDesc[1].enabled);
    EXPECT_EQ(d.simpleKeyDesc[1].keyType, GPURenderer::KEY_INPUT_ALWAYS);
    EXPECT_FALSE(d.logoKeyDesc[0].enabled); // logo 1 went with the missing file
    EXPECT_TRUE(d.logoKeyDesc[1].enabled);
}

struct Counter : IVideoViewManager {
    void onGPURenderDone() override { ++n; }
    std::atomic<int> n{0};
};

TEST_F(BindingTest, NoFrameNoticeAfterUnInitialize) {
    Counter counter;
    c->setListener(&counter);
    ASSERT_NE(rec->done, nullptr);
    rec->done(rec->doneData);
    EXPECT_EQ(counter.n.load(), 1);
    c->unInitialize();
    EXPECT_EQ(rec->shutdowns, 1);
    rec->done(rec->doneData);
    EXPECT_EQ(counter.n.load(), 1);
    c->setDirectMode(true); // no renderer any more: nothing happens
    EXPECT_TRUE(rec->accents.empty());
}

// A second system format: the running renderer is stopped once, started in the new format and given
// the scenes, images and switches the first one had; frame notices reach the same listener.
TEST_F(BindingTest, ASecondFormatRestartsTheRendererWithWhatItWasGiven) {
    Counter counter;
    c->setListener(&counter);
    QImage(40, 20, QImage::Format_RGB32).save(QString::fromStdString(file("bg.png")));
    c->setStillImage(image(file("bg.png"), SceneCommonDefine::IMAGE_TYPE_BKGD, 2));
    SceneCommonDefine::tagSceneDesc next = stillScene();
    next.data.bgSrcId = 5;
    c->setNextScene(next);
    c->take();
    next.data.bgSrcId = 6;
    c->setNextScene(next);
    c->disableComponentsInClean(SceneCommonDefine::CLEAN_WIRE_LOGO1_OFF);
    c->setDirectMode(true);
    const size_t scenes = rec->scenes.size(), stills = rec->stills.size();
    if (widget)
        c->setCurrentGLContext(const_cast<QGLContext*>(widget->context()));
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_50);
    c->waitForStart();
    EXPECT_EQ(rec->shutdowns, 1);
    EXPECT_EQ(rec->inits, (std::vector<uint32_t>{2, 3}));
    if (widget) {
        ASSERT_EQ(rec->stills.size(), stills + 1);
        EXPECT_EQ(rec->stills.back().first, 2);
    }
    // The programme is the scene taken (id 5), then NEXT is the last one (id 6).
    ASSERT_EQ(rec->scenes.size(), scenes + 2);
    EXPECT_EQ(rec->scenes[scenes].bgSrcId, 5);
    EXPECT_EQ(rec->scenes[scenes + 1].bgSrcId, 6);
    EXPECT_EQ(rec->cleanMasks.back(), rec->cleanMasks.front());
    EXPECT_EQ(rec->accents.back(), std::make_pair(int(GPURenderer::MON_NEXT), int(GPURenderer::DIM)));
    rec->done(rec->doneData);
    EXPECT_EQ(counter.n.load(), 1);
    c->unInitialize();
    EXPECT_EQ(rec->shutdowns, 2);
}

TEST_F(BindingTest, DirectModeDimsNextAndChromaResult) {
    c->setDirectMode(true);
    c->setDirectMode(false);
    const std::vector<std::pair<int, int>> accents = {{GPURenderer::MON_NEXT, GPURenderer::DIM},
                                                      {GPURenderer::MON_NEXT, GPURenderer::NORMAL}};
    EXPECT_EQ(rec->accents, accents);
    SceneCommonDefine::tagChromakeyAutoArea area;
    c->setAutoChromaKeySampleArea(area);
    SceneCommonDefine::tagChromakeyAutoInfo info;
    info.clientID = 7;
    c->getChromakeyAutoInfo(info);
    EXPECT_EQ(info.fHue, 25.0f);
    EXPECT_EQ(info.clientID, 7);
}

} // namespace

namespace {

// After each renderer init, a restart's too (the old core stopped the tracker's thread with it).
TEST_F(BindingTest, BridgesStartAfterEveryRendererInitAutoTrackingFirst) {
    std::vector<std::string> order;
    GPUVideoUIController::setBridgeStarters(
        [&] { order.push_back("tracking after init " + std::to_string(rec->inits.size())); },
        [&] { order.push_back("camera"); });
    c->resetForTest();
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_50);
    c->waitForStart();
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
    c->waitForStart();
    GPUVideoUIController::setBridgeStarters({}, {});
    EXPECT_EQ(order, std::vector<std::string>(
                         {"tracking after init 2", "camera", "tracking after init 3", "camera"}));
}

} // namespace

namespace {

// The renderer makes its contexts current on its own threads (render and card I/O): each must then
// be current there and draw, not abort the program for its thread affinity. They make them current at
// the same time as the GUI thread its own, each on a window of its own: the software renderer keeps one
// set of buffers per window for every context bound to it and checks and replaces them with no lock
// between threads, so two threads binding one window at once corrupt them.
TEST_F(BindingTest, RendererThreadsMakeTheirContextsCurrentEachOnAWindowOfItsOwn) {
    XVFB_REQUIRE_DISPLAY();
    c->resetForTest();
    c->setCurrentGLContext(const_cast<QGLContext*>(widget->context()));
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
    c->waitForStart();
    ASSERT_TRUE(rec->makeCurrent && rec->makeCurrentIo);
    std::vector<QSurface*> surfaces{static_cast<QSurface*>(widget->windowHandle())};
    for (auto [call, data] : {std::pair(rec->makeCurrent, rec->makeCurrentData),
                              std::pair(rec->makeCurrentIo, rec->makeCurrentIoData)}) {
        bool current = false;
        std::string vendor;
        QSurface* surface = nullptr;
        std::thread t([&, call = call, data = data] {
            call(data);
            current = QOpenGLContext::currentContext() != nullptr;
            if (const GLubyte* v = glGetString(GL_VENDOR))
                vendor = reinterpret_cast<const char*>(v);
            if (QOpenGLContext* ctx = QOpenGLContext::currentContext()) {
                surface = ctx->surface();
                ctx->doneCurrent();
            }
        });
        t.join();
        EXPECT_TRUE(current);
        EXPECT_FALSE(vendor.empty());
        surfaces.push_back(surface);
    }
    for (size_t i = 0; i < surfaces.size(); ++i)
        for (size_t j = i + 1; j < surfaces.size(); ++j)
            EXPECT_NE(surfaces[i], surfaces[j]) << "contexts " << i << " and " << j << " bind one window";
    c->unInitialize();
}

// Handing the renderer a still or a logo needs no context at all (the renderer uploads it on its own
// thread between two frames): the GUI thread's current context stays as it was, and no other is bound
// on the window the renderer's threads use.
TEST_F(BindingTest, AStillOrALogoLeavesTheGuiThreadsContextAsItWas) {
    XVFB_REQUIRE_DISPLAY();
    QImage picture(160, 160, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(file("picture.png"))));
    widget->makeCurrent();
    QOpenGLContext* gui = QOpenGLContext::currentContext();
    ASSERT_NE(gui, nullptr);
    c->setLogoImage(image(file("picture.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1));
    c->setStillImage(image(file("picture.png"), SceneCommonDefine::IMAGE_TYPE_TITLE1));
    EXPECT_EQ(rec->logos.size(), 1u);
    EXPECT_EQ(rec->stills.size(), 1u);
    EXPECT_EQ(QOpenGLContext::currentContext(), gui);
}

} // namespace

namespace {

// A renderer whose init (its pause and set-up) lasts until the test lets it go, or 3 s at most.
struct GatedRecorder : Recorder {
    void init(uint32_t vfmt) override {
        std::unique_lock<std::mutex> l(gate);
        releasedInTime = opened.wait_for(l, std::chrono::seconds(3), [this] { return open; });
        Recorder::init(vfmt);
    }
    void release() {
        std::lock_guard<std::mutex> l(gate);
        open = true;
        opened.notify_all();
    }
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    bool releasedInTime = false;
};

class StartTest : public BindingTest {
protected:
    void SetUp() override {
        BindingTest::SetUp();
        GPUVideoUIController::setRendererMakersForTest([this] { return gated; }, [this] { return gated; });
        freshController();
    }
    // The controller as it was never started, its next renderer a new gated one.
    void freshController() {
        c->resetForTest();
        gated = std::make_shared<GatedRecorder>();
        if (widget)
            c->setCurrentGLContext(const_cast<QGLContext*>(widget->context()));
    }
    void TearDown() override {
        gated->release();
        BindingTest::TearDown();
    }
    // Runs the GUI thread's events until the start has completed (5 s at most).
    bool started() {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (c->isStarting() && std::chrono::steady_clock::now() < bound)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !c->isStarting();
    }
    std::shared_ptr<GatedRecorder> gated;
};

// The renderer's start (its pause included) holds neither initialize() nor the GUI thread: what the
// back-end gives meanwhile waits, in order, and reaches the renderer once its init has returned.
TEST_F(StartTest, TheGuiThreadGoesOnWhileTheRendererStarts) {
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
    EXPECT_TRUE(c->isStarting());
    SceneCommonDefine::tagSceneDesc next;
    next.data.bgSrcType = GPURenderer::VIDEO_INPUT;
    next.data.bgSrcId = 4;
    c->setNextScene(next);
    c->setDirectMode(true);
    c->takeMix(60.0f);
    next.data.bgSrcId = 5;
    c->setNextScene(next);
    c->disableComponentsInClean(SceneCommonDefine::CLEAN_WIRE_LOGO1_OFF);
    if (widget)
        c->setLogoImage(image(file("missing.png"), SceneCommonDefine::IMAGE_TYPE_LOGO1, 1));
    // Nothing of the renderer is asked before it is up: no frame to name yet.
    EXPECT_EQ(c->getIndexFromMonitorEnum(GPURenderer::MON_NEXT), -1);
    EXPECT_TRUE(gated->scenes.empty());
    EXPECT_TRUE(gated->accents.empty());
    gated->release();
    ASSERT_TRUE(started());
    EXPECT_TRUE(gated->releasedInTime) << "initialize() waited for the renderer's init";
    EXPECT_EQ(gated->inits, std::vector<uint32_t>{2});
    ASSERT_EQ(gated->scenes.size(), 2u);
    EXPECT_EQ(gated->scenes[0].bgSrcId, 4);
    EXPECT_EQ(gated->scenes[1].bgSrcId, 5);
    EXPECT_EQ(gated->accents, (std::vector<std::pair<int, int>>{{GPURenderer::MON_NEXT, GPURenderer::DIM}}));
    EXPECT_EQ(gated->mixes, std::vector<int>{GPUVideoUIController::transitionFrames(
                                60.0f, SystemSetupDef::SYSTEM_FORMAT_60)});
    EXPECT_EQ(gated->cleanMasks.size(), 1u);
    if (widget) {
        EXPECT_EQ(gated->logos.size(), 1u);
    }
    EXPECT_EQ(c->getIndexFromMonitorEnum(GPURenderer::MON_NEXT), 1);
    c->unInitialize();
    EXPECT_EQ(gated->shutdowns, 1);
}

// Closing while the renderer starts waits for its init, stops it as a running one and hands it
// nothing of what was kept; its posted completion then does nothing.
TEST_F(StartTest, UnInitializeWhileStartingStopsTheStartedRenderer) {
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_50);
    c->setNextScene(SceneCommonDefine::tagSceneDesc());
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gated->release();
    });
    c->unInitialize();
    opener.join();
    EXPECT_FALSE(c->isStarting());
    EXPECT_EQ(gated->inits, std::vector<uint32_t>{3});
    EXPECT_EQ(gated->shutdowns, 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gated->scenes.empty());
    EXPECT_EQ(gated->shutdowns, 1);
}

// A second format while the first start runs: the first start completes, its renderer is stopped
// and the second start follows with what the first one was given.
TEST_F(StartTest, ASecondFormatWhileStartingRestartsAfterTheFirstStart) {
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
    SceneCommonDefine::tagSceneDesc next;
    next.data.bgSrcType = GPURenderer::VIDEO_INPUT;
    next.data.bgSrcId = 2;
    c->setNextScene(next);
    gated->release();
    c->initialize(SystemSetupDef::SYSTEM_FORMAT_50);
    ASSERT_TRUE(started());
    EXPECT_EQ(gated->inits, (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(gated->shutdowns, 1);
    // Given to the first renderer, then again to the restarted one.
    ASSERT_EQ(gated->scenes.size(), 2u);
    EXPECT_EQ(gated->scenes[1].bgSrcId, 2);
    c->unInitialize();
}

// A frame announced while the start runs finds no texture on offer (the renderer counts as up only once
// the start has completed), and in its set-up pause the renderer's next frame waits for the views to
// take that one: the completed start announces it again. A start with no frame announces none.
TEST_F(StartTest, AFrameAnnouncedWhileStartingIsAnnouncedAgainOnceTheStartCompletes) {
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "a frame during the start" : "no frame during the start");
        Counter counter;
        c->setListener(&counter);
        c->initialize(SystemSetupDef::SYSTEM_FORMAT_60);
        ASSERT_NE(gated->done, nullptr);
        if (framed) {
            gated->done(gated->doneData);
            std::vector<unsigned int> mon, thn;
            c->getTextureIdGroup(mon, thn);
            EXPECT_TRUE(mon.empty()) << "textures on offer before the start completed";
        }
        EXPECT_EQ(counter.n.load(), framed ? 1 : 0);
        gated->release();
        ASSERT_TRUE(started());
        EXPECT_EQ(counter.n.load(), framed ? 2 : 0);
        c->unInitialize();
        freshController();
    }
}

} // namespace
