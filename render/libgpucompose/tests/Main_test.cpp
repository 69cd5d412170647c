// The renderer's facade: one object behind both factories with one revision line per object, the
// version strings, init after its two-second pause returning once the render thread is initialised,
// shutdown joining it, and a host that lets go without shutdown.
#include "GlSupport.h"

#include "../J4IO/CmdIf.h"

#include <gpucompose/GPURendererCtrl.h>
#include <gpucompose/GPURendererMain.h>

#include <j4sys_nap.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace gpucomposetest;
using GPURenderer::CCommandIf;

std::atomic<long> gNapUs{0};
std::atomic<int> gNaps{0};
std::atomic<long> gFirstNapUs{-1};
int countNap(const struct timespec* d, void*) {
    const long us = static_cast<long>(d->tv_sec) * 1000000 + d->tv_nsec / 1000;
    long none = -1;
    gFirstNapUs.compare_exchange_strong(none, us);
    gNapUs += us;
    ++gNaps;
    return 0;
}

std::atomic<int> gFrames{0};
std::atomic<int> gThreadsEnded{0};
std::atomic<int> gMakeCurrent{0};
void imageProcessed(void*) {
    ++gFrames;
}

// The render thread's context, shared with the test thread's; its end is counted.
struct RenderContext {
    std::unique_ptr<xvfb::GlContext> context = xvfb::GlContext::shared();
    ~RenderContext() {
        context.reset();
        ++gThreadsEnded;
    }
};
void makeCurrent(void*) {
    thread_local RenderContext rc;
    ++gMakeCurrent;
    if (rc.context)
        rc.context->makeCurrent();
}

bool waitFor(const std::function<bool()>& done,
             std::chrono::steady_clock::duration bound = std::chrono::seconds(30)) {
    const auto guard = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::yield();
    }
    return true;
}

int revisionLines(const LogCapture& log) {
    int n = 0;
    for (const auto& l : log.lines())
        n += l.text.find("GPUR 001:Revision=12603 (1.10)") != std::string::npos;
    return n;
}

TEST(GpuFacade, BothFactoriesGiveOneObjectWithOneRevisionLine) {
    testing_support::TempRootGuard root;
    LogCapture log;
    EXPECT_STREQ("1.10", GPURenderer::IGPURenderer::getVersion());
    EXPECT_STREQ("1.10", GPURenderer::IVideoControllerGPU::getVersion());
    {
        auto a = GPURenderer::IGPURenderer::createInstance();
        auto b = GPURenderer::IGPURenderer::createInstance();
        auto c = GPURenderer::IVideoControllerGPU::createInstance();
        EXPECT_EQ(a, b);
        EXPECT_EQ(dynamic_cast<GPURenderer::GPURendererMain*>(a.get()),
                  dynamic_cast<GPURenderer::GPURendererMain*>(c.get()));
        EXPECT_EQ(1, revisionLines(log));
        a.reset();
        b.reset();
        EXPECT_EQ(c.get(), GPURenderer::IVideoControllerGPU::createInstance().get()) << "alive through c";
        EXPECT_EQ(1, revisionLines(log));
    }
    auto again = GPURenderer::IVideoControllerGPU::createInstance();
    EXPECT_EQ(2, revisionLines(log)) << "a new object after the release";
}

class FacadeGl : public GlObjects {
protected:
    void SetUp() override {
        GlObjects::SetUp();
        if (IsSkipped())
            return;
        const auto dst = tempRoot.prefix() / "share/orvanta/test_images";
        std::filesystem::create_directories(dst);
        for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_TEST_IMAGES))
            std::filesystem::copy_file(e.path(), dst / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        CCommandIf::setLibraryFactory([](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(); });
        gNapUs = 0;
        gNaps = 0;
        gFirstNapUs = -1;
        gFrames = 0;
        gThreadsEnded = 0;
        gMakeCurrent = 0;
        j4sys_set_nap_hook(&countNap, nullptr);
    }
    void TearDown() override {
        j4sys_set_nap_hook(nullptr, nullptr);
        CCommandIf::setLibraryFactory({});
        GPURenderer::GPURendererCtrl::setPausedFrameWait(
            std::chrono::milliseconds(GPURenderer::GPURendererCtrl::kPausedFrameWaitMs));
        GlObjects::TearDown();
    }
    std::shared_ptr<GPURenderer::IGPURenderer> started() {
        auto r = GPURenderer::IGPURenderer::createInstance();
        r->setCallbackMakeCurrent(&makeCurrent, nullptr);
        r->setCallbackImageProcessed(&imageProcessed, nullptr);
        r->init(2);
        return r;
    }
};

TEST_F(FacadeGl, InitPausesTwoSecondsAndReturnsAfterTheRenderThreadsInit) {
    auto r = started();
    EXPECT_EQ(2000000, gFirstNapUs.load()) << "the two-second pause comes first";
    EXPECT_EQ(1, gMakeCurrent.load()) << "the render thread made its context current";
    // Initialised: the core's outputs exist and the texture lists are full.
    std::vector<uint32_t> mon, thn;
    r->getTexIdGroups(mon, thn);
    EXPECT_EQ(5u, mon.size());
    EXPECT_EQ(10u, thn.size());
    EXPECT_NE(0u, mon[0]);
    EXPECT_EQ(5, r->getNumMonitors());
    EXPECT_EQ(10, r->getNumThumbnails());
    auto v = GPURenderer::IVideoControllerGPU::createInstance();
    EXPECT_EQ(8, v->getNumStillImageMemories());
    EXPECT_EQ(4, v->getNumLogoImageMemories());
    EXPECT_TRUE(waitFor([] { return gFrames.load() >= 3; })) << "frames are rendered";
    v->takeMix(3);
    r->shutdown();
    EXPECT_EQ(1, gThreadsEnded.load()) << "shutdown joined the render thread";
    const int frames = gFrames.load();
    EXPECT_EQ(nullptr, std::dynamic_pointer_cast<GPURenderer::GPURendererMain>(r)->controller());
    EXPECT_EQ(frames, gFrames.load());
}

// The renderer's GL objects live in the host's share group: a host that stops it from a thread with no
// context current (a GUI thread between its paints) must not leave them there, tens of MB at each start.
TEST_F(FacadeGl, AShutdownFromAThreadWithNoContextLeavesNoneOfTheRenderersTextures) {
    auto r = started();
    std::vector<uint32_t> mon, thn;
    r->getTexIdGroups(mon, thn);
    std::vector<uint32_t> ids;
    for (const auto* group : {&mon, &thn})
        for (uint32_t id : *group)
            if (id != 0) // a list's unused place
                ids.push_back(id);
    ASSERT_FALSE(ids.empty());
    for (uint32_t id : ids)
        ASSERT_TRUE(glIsTexture(id)) << "texture " << id << " of the running renderer";
    xvfb::GlContext::main()->release();
    r->shutdown();
    ASSERT_TRUE(xvfb::GlContext::main()->makeCurrent());
    int left = 0;
    for (uint32_t id : ids)
        left += glIsTexture(id) == GL_TRUE;
    EXPECT_EQ(0, left) << "of the renderer's " << ids.size()
                       << " textures, in the share group after its shutdown";
}

// A second init (a new system format) stops and joins the running thread before it starts the next.
TEST_F(FacadeGl, ASecondInitStopsTheRunningThreadFirst) {
    auto r = started();
    EXPECT_TRUE(waitFor([] { return gFrames.load() >= 2; }));
    r->init(3);
    EXPECT_EQ(1, gThreadsEnded.load()) << "the first render thread was joined";
    EXPECT_EQ(2, gMakeCurrent.load()) << "a second render thread started";
    const int before = gFrames.load();
    EXPECT_TRUE(waitFor([before] { return gFrames.load() >= before + 2; })) << "the new thread renders";
    std::vector<uint32_t> mon, thn;
    r->getTexIdGroups(mon, thn);
    EXPECT_EQ(5u, mon.size());
    r->shutdown();
    EXPECT_EQ(2, gThreadsEnded.load());
}

TEST_F(FacadeGl, ReleasingWithoutShutdownStopsTheRenderThread) {
    {
        auto r = started();
        auto v = GPURenderer::IVideoControllerGPU::createInstance();
        EXPECT_TRUE(waitFor([] { return gFrames.load() >= 2; }));
        GPURenderer::SceneDesc s = {};
        v->setNextScene(s);
        v->takeCut();
    }
    EXPECT_EQ(1, gThreadsEnded.load()) << "the last release stopped and joined the thread";
}

} // namespace

namespace {

std::atomic<int> gCardOpened{0};
std::atomic<bool> gSetUpDuringPause{false};
std::atomic<int> gCardOpenedDuringPause{-1};
// The two-second pause: the render thread sets its pictures up meanwhile (its context made current),
// the card is not yet opened.
int watchPause(const struct timespec* d, void*) {
    if (d->tv_sec != 2)
        return 0;
    gSetUpDuringPause = waitFor([] { return gMakeCurrent.load() >= 1; }, std::chrono::seconds(5));
    gCardOpenedDuringPause = gCardOpened.load();
    return 0;
}

TEST_F(FacadeGl, TheRenderThreadSetsUpDuringThePauseAndOpensTheCardAfterIt) {
    gCardOpened = 0;
    gSetUpDuringPause = false;
    gCardOpenedDuringPause = -1;
    CCommandIf::setLibraryFactory([](int) {
        ++gCardOpened;
        return boost::shared_ptr<J4Avio::IJ4AvioLib>();
    });
    j4sys_set_nap_hook(&watchPause, nullptr);
    auto r = started();
    EXPECT_TRUE(gSetUpDuringPause.load()) << "the render thread started only after the pause";
    EXPECT_EQ(0, gCardOpenedDuringPause.load()) << "the card was opened during the pause";
    EXPECT_EQ(1, gCardOpened.load()) << "the card is opened once the pause is over";
    std::vector<uint32_t> mon, thn;
    r->getTexIdGroups(mon, thn);
    EXPECT_EQ(5u, mon.size());
    EXPECT_TRUE(waitFor([] { return gFrames.load() >= 2; }));
    r->shutdown();
}

// The pause holds the card back, not the pictures: init returns once the render thread has set up,
// and frames reach the host while the pause still runs; the card opens once it is over.
std::mutex gPauseLock;
std::condition_variable gPauseEnds;
bool gPauseReleased = false;
std::atomic<bool> gInPause{false};
std::atomic<bool> gPauseRanOut{false};
// The pause lasts until the case releases it: its bound only keeps a broken case from hanging, and lies
// well past the case's own waits (a bound of 20 s ran out at load 70 before the frames came, and the
// card then opened "during the pause").
int holdPause(const struct timespec* d, void*) {
    if (d->tv_sec != 2)
        return 0;
    gInPause = true;
    std::unique_lock<std::mutex> lock(gPauseLock);
    gPauseRanOut = !gPauseEnds.wait_for(lock, std::chrono::seconds(120), [] { return gPauseReleased; });
    gInPause = false;
    return 0;
}

void releasePause() {
    {
        std::lock_guard<std::mutex> lock(gPauseLock);
        gPauseReleased = true;
    }
    gPauseEnds.notify_all();
}

TEST_F(FacadeGl, FramesReachTheHostDuringThePauseAndTheCardOpensAfterIt) {
    gCardOpened = 0;
    gPauseReleased = false;
    gPauseRanOut = false;
    CCommandIf::setLibraryFactory([](int) {
        ++gCardOpened;
        return boost::shared_ptr<J4Avio::IJ4AvioLib>();
    });
    j4sys_set_nap_hook(&holdPause, nullptr);
    auto r = started();
    EXPECT_TRUE(gInPause.load()) << "init waited for the end of the pause";
    EXPECT_TRUE(waitFor([] { return gFrames.load() >= 3; })) << "no frame during the pause";
    EXPECT_EQ(0, gCardOpened.load()) << "the card was opened during the pause"
                                     << (gPauseRanOut.load() ? " (the pause ran out its bound)" : "");
    std::vector<uint32_t> mon, thn;
    r->getTexIdGroups(mon, thn);
    EXPECT_EQ(5u, mon.size());
    releasePause();
    EXPECT_TRUE(waitFor([] { return gCardOpened.load() == 1; })) << "the card did not open after the pause";
    const int frames = gFrames.load();
    EXPECT_TRUE(waitFor([frames] { return gFrames.load() >= frames + 2; })) << "no frame after the card";
    r->shutdown();
    EXPECT_EQ(1, gCardOpened.load());
}

// A start whose pause lasts until the case lets it go, and whose frames in the pause wait for a take
// with no bound of their own; it returns once the first frame has reached the host.
class PausedFramesGl : public FacadeGl {
protected:
    std::shared_ptr<GPURenderer::IGPURenderer> startedInAHeldPause() {
        gPauseReleased = false;
        gPauseRanOut = false;
        GPURenderer::GPURendererCtrl::setPausedFrameWait(std::chrono::seconds(120));
        j4sys_set_nap_hook(&holdPause, nullptr);
        auto r = started();
        EXPECT_TRUE(waitFor([] { return gFrames.load() >= 1; })) << "no first frame";
        return r;
    }
};

// In the pause nothing but the host shows the frames: one it has not taken is drawn over unseen, and
// frames rendered at the pass's own pace took the processor from the host's start. Each frame waits for
// the host's take, and frames follow at their pace once the pause is over.
TEST_F(PausedFramesGl, InThePauseEachFrameWaitsForTheHostsTake) {
    auto r = startedInAHeldPause();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(1, gFrames.load()) << "frames rendered in the pause that the host never took";
    std::vector<uint32_t> mon, thn;
    for (int k = 2; k <= 4; ++k) {
        r->getTexIdGroups(mon, thn);
        EXPECT_TRUE(waitFor([k] { return gFrames.load() >= k; })) << "no frame after take " << k - 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(4, gFrames.load()) << "one frame for each take";
    releasePause();
    EXPECT_TRUE(waitFor([] { return gFrames.load() >= 8; })) << "no frames after the pause without a take";
    r->shutdown();
    EXPECT_FALSE(gPauseRanOut.load());
}

// A stop in the pause ends the frame's wait for a take at once.
TEST_F(PausedFramesGl, AStopInThePauseEndsTheFramesWaitForATake) {
    auto r = startedInAHeldPause();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The facade's shutdown joins the pause's thread as well: it is let go only once the render thread
    // has ended (or not, within the bound), so that the pause's end cannot be what ends the wait.
    std::thread stopper([&r] { r->shutdown(); });
    const bool ended = waitFor([] { return gThreadsEnded.load() == 1; }, std::chrono::seconds(30));
    releasePause();
    stopper.join();
    EXPECT_TRUE(ended) << "the render thread went on waiting for a take after the stop";
    EXPECT_EQ(1, gFrames.load());
}

} // namespace
