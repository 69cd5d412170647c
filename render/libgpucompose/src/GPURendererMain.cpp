#include <gpucompose/GPURendererMain.h>

#include <j4sys.h>
#include <j4sys_nap.h>

#include <mutex>

namespace GPURenderer {

namespace {

std::weak_ptr<GPURendererMain> wpGPURendererMain;
std::mutex s_instanceMutex;
const char* const gpuRendererVersion = "1.10";

std::shared_ptr<GPURendererMain> instance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (auto live = wpGPURendererMain.lock())
        return live;
    j4sys_syslog(6, "GPUR 001:Revision=%s (%s)\n", getLibGPUComposeVersion(), gpuRendererVersion);
    auto made = std::make_shared<GPURendererMain>();
    wpGPURendererMain = made;
    return made;
}

} // namespace

std::shared_ptr<IGPURenderer> IGPURenderer::createInstance() {
    return instance();
}

std::shared_ptr<IVideoControllerGPU> IVideoControllerGPU::createInstance() {
    return instance();
}

const char* IGPURenderer::getVersion() {
    return gpuRendererVersion;
}

const char* IVideoControllerGPU::getVersion() {
    return gpuRendererVersion;
}

GPURendererMain::~GPURendererMain() {
    if (mApp)
        shutdown();
}

void GPURendererMain::init(uint32_t vfmt) {
    // A host that starts the renderer again (a new system format) gets the running thread stopped
    // and joined first: a running thread object is never replaced.
    if (mApp)
        shutdown();
    // The set-up pause of two seconds runs on a thread of its own: the render thread meanwhile sets up
    // its pictures and outputs (GL work that needs no card), reports them ready, which ends init, and
    // renders frames without the card until the pause is over, each once the host has taken the last;
    // then it starts the card. The host's views show the renderer's pictures from its first frames
    // instead of two seconds later.
    auto ctrl = std::make_shared<GPURendererCtrl>(vfmt);
    mApp = std::make_shared<GPURendererThreadHolder>(ctrl);
    ctrl->setCallbackMakeCurrent(mCallbackMakeCurrent.callback, mCallbackMakeCurrent.userdata);
    ctrl->setCallbackImageProcessed(mCallbackImageProcessed.callback, mCallbackImageProcessed.userdata);
    ctrl->setCallbackMakeCurrentIo(mCallbackMakeCurrentIo.callback, mCallbackMakeCurrentIo.userdata);
    ctrl->holdCardStart();
    std::shared_ptr<GPURendererThreadHolder> holder = mApp;
    mPauseThr = std::make_shared<std::thread>([ctrl] {
        struct timespec pause = {2, 0};
        j4sys_nap(&pause);
        ctrl->endPause();
    });
    mAppThr = std::make_shared<std::thread>([holder] { (*holder)(); });
    ctrl->waitForInitFinishMessage();
}

void GPURendererMain::shutdown() {
    if (!mApp)
        return;
    mApp->ctrl()->shutdown();
    if (mAppThr && mAppThr->joinable())
        mAppThr->join();
    // A stop within the pause waits for its end; the card was never started.
    if (mPauseThr && mPauseThr->joinable())
        mPauseThr->join();
    mPauseThr.reset();
    mApp.reset();
    mAppThr.reset();
}

void GPURendererMain::setCallbackMakeCurrent(Callback callback, void* userdata) {
    mCallbackMakeCurrent.callback = callback;
    mCallbackMakeCurrent.userdata = userdata;
}

void GPURendererMain::setCallbackMakeCurrentIo(Callback callback, void* userdata) {
    mCallbackMakeCurrentIo.callback = callback;
    mCallbackMakeCurrentIo.userdata = userdata;
}

void GPURendererMain::setCallbackImageProcessed(Callback callback, void* userdata) {
    mCallbackImageProcessed.callback = callback;
    mCallbackImageProcessed.userdata = userdata;
}

} // namespace GPURenderer
