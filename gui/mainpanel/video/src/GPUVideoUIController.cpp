#include <mainpanelvideo/GPUVideoUIController.h>

#include <mainpanelvideo/InPlaceGLContext.h>

#include <cmnfw/ILogManager.h>

#include <QCoreApplication>
#include <QFile>
#include <QGLContext>
#include <QGLWidget>
#include <QTransform>

#include <chrono>
#include <cmath>
#include <thread>

#include <syslog.h>

namespace {

const char* const kModule = "GPUVideoUIController";
constexpr int kStillWidth = 960;
constexpr int kStillHeight = 540;
constexpr int kLogoWidth = 160;
constexpr int kLogoHeight = 160;

GPUVideoUIController::RendererMaker gRendererMaker;
GPUVideoUIController::BridgeStarter gAutoTrackingBridge;
GPUVideoUIController::BridgeStarter gCameraBridge;
GPUVideoUIController::ControllerMaker gControllerMaker;

void callbackMakeCurrent(void* self) {
    auto* c = static_cast<QGLContext*>(self);
    if (c)
        c->makeCurrent();
}

void callbackOnImageProcessed(void* self) {
    static_cast<GPUVideoUIController*>(self)->onRenderDone();
}

// The picture of a file at the size the renderer takes, as 32-bit ARGB (blue, green, red, alpha in
// memory, the renderer's order), whatever the file's own format (paletted, 24-bit, with or without
// alpha); null when the file gives no picture.
QImage loadScaled(const std::wstring& path, int width, int height, bool* hasAlpha) {
    QImage image(QString::fromStdWString(path));
    *hasAlpha = false;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return QImage();
    *hasAlpha = image.hasAlphaChannel();
    QImage scaled = image.transformed(
        QTransform::fromScale(double(width) / image.width(), double(height) / image.height()),
        Qt::FastTransformation);
    if (scaled.size() != QSize(width, height))
        scaled = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return scaled.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

const uint32_t* ImageWrapperQImage::getImagePtr() const {
    return mImage ? reinterpret_cast<const uint32_t*>(mImage->constBits()) : nullptr;
}

IGPUVideoUIController* IGPUVideoUIController::getGPUVideoUIControllerInstance() {
    return GPUVideoUIController::getGPUVideoUIControllerInstance();
}

GPUVideoUIController* GPUVideoUIController::getGPUVideoUIControllerInstance() {
    static GPUVideoUIController instance;
    return &instance;
}

GPUVideoUIController::GPUVideoUIController() = default;

// At the process's exit without a shut-down (the X connection broke, exit() elsewhere) the render
// thread still runs: it is stopped before the libraries' own exit handlers take the GL state from under
// it. A frame notice under way that waits on a GUI thread no longer running its loop keeps the thread
// parked there, away from GL; then it is left where it is (joining it would never return).
GPUVideoUIController::~GPUVideoUIController() {
    mShuttingDown.store(true);
    joinStart();
    if (mRunning && mRenderer) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (mNotices.load() > 0 && std::chrono::steady_clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (mNotices.load() == 0) {
            mRenderer->shutdown();
            mRunning = false;
        } else {
            new std::shared_ptr<GPURenderer::IGPURenderer>(mRenderer); // never released: no join at exit
        }
    }
    for (auto& w : mWrappers)
        w.reset();
    for (auto& i : mImages)
        i.reset();
    mController.reset();
    mRenderer.reset();
}

void GPUVideoUIController::setRendererMakersForTest(RendererMaker renderer, ControllerMaker controller) {
    gRendererMaker = std::move(renderer);
    gControllerMaker = std::move(controller);
}

void GPUVideoUIController::resetForTest() {
    joinStart();
    mPending.clear();
    releaseContexts();
    for (int k = 0; k < KINDS; ++k) {
        mWrappers[k].reset();
        mImages[k].reset();
        mHasAlpha[k] = false;
    }
    mController.reset();
    mRenderer.reset();
    mListener.store(nullptr);
    mFramed.store(false);
    mShuttingDown.store(false);
    mRestarting.store(false);
    mRunning = false;
    mRemembered = Remembered();
    mDirectMode = false;
    mChroma = {};
}

int GPUVideoUIController::transitionFrames(float duration, SystemSetupDef::emSystemFormat format) {
    // Durations travel in sixtieths of a second; the renderer counts frames of the card's rate.
    const double rate = format == SystemSetupDef::SYSTEM_FORMAT_50 ? 25.0 : 30000.0 / 1001.0;
    const double frames = std::round(double(duration) * rate / 60.0);
    if (!(frames >= 1.0))
        return 1;
    return frames > 1e6 ? 1000000 : static_cast<int>(frames);
}

unsigned int GPUVideoUIController::rendererCleanMask(unsigned int wire) {
    unsigned int out = 0;
    if (wire & SceneCommonDefine::CLEAN_WIRE_TITLE1_OFF)
        out |= GPURenderer::MASK_TITLE_0;
    if (wire & SceneCommonDefine::CLEAN_WIRE_TITLE2_OFF)
        out |= GPURenderer::MASK_TITLE_1;
    if (wire & SceneCommonDefine::CLEAN_WIRE_LOGO1_OFF)
        out |= GPURenderer::MASK_LOGO_0;
    if (wire & SceneCommonDefine::CLEAN_WIRE_LOGO2_OFF)
        out |= GPURenderer::MASK_LOGO_1;
    return out;
}

void GPUVideoUIController::setCurrentGLContext(void* shareContext) {
    auto* share = static_cast<QGLContext*>(shareContext);
    if (!share)
        return;
    // A renderer started before (the system format changed) still draws in these contexts.
    stopRenderer();
    releaseContexts();
    // The renderer makes these contexts current on its own render and card threads, which cannot
    // take them over (a context is moved to a thread only from the thread it belongs to); without
    // this Qt ends the program at the renderer's first frame.
    QCoreApplication::setAttribute(Qt::AA_DontCheckOpenGLContextThreadAffinity);
    // Each on a window of its own, never the sharing widget's that the GUI thread binds: the software
    // renderer keeps one set of buffers per window for all the contexts bound to it and checks and
    // replaces them without a lock between threads, so two threads binding one window at once
    // corrupt its heap. The windows are hidden and 1 x 1, made where they stay (under the sharing
    // widget's parent's window) before their contexts, which then draw on them as they are.
    auto* device = dynamic_cast<QGLWidget*>(share->device());
    QWidget* parent = device ? device->parentWidget() : nullptr;
    struct {
        QGLContext** context;
        QPointer<QWidget>* window;
    } made[] = {{&mGpuContext, &mGpuWindow}, {&mIoContext, &mIoWindow}};
    for (auto& m : made) {
        *m.window = new QWidget(parent);
        (*m.window)->setGeometry(0, 0, 1, 1);
        (*m.window)->hide();
        InPlaceGLContext::makeWindow(m.window->data(), share->format());
        *m.context = new QGLContext(share->format(), m.window->data());
        (*m.context)->create(share);
    }
}

void GPUVideoUIController::releaseContexts() {
    for (QGLContext** c : {&mIoContext, &mGpuContext}) {
        if (*c) {
            (*c)->doneCurrent();
            delete *c;
            *c = nullptr;
        }
    }
    // (A window its parent has already taken with it is gone from its pointer.)
    for (QPointer<QWidget>* w : {&mIoWindow, &mGpuWindow}) {
        delete w->data();
        *w = nullptr;
    }
}

void GPUVideoUIController::setBridgeStarters(BridgeStarter autoTracking, BridgeStarter camera) {
    gAutoTrackingBridge = std::move(autoTracking);
    gCameraBridge = std::move(camera);
}

void GPUVideoUIController::initialize(SystemSetupDef::emSystemFormat format) {
    if (mShuttingDown.load())
        return;
    // A second system format restarts the renderer in it, with what the first one was given.
    stopRenderer();
    mFramed.store(false);
    mStartIsRestart = mRenderer && mController;
    mFormat = format;
    if (!mRenderer)
        mRenderer = gRendererMaker ? gRendererMaker() : GPURenderer::IGPURenderer::createInstance();
    if (!mRenderer)
        return;
    mRenderer->setCallbackMakeCurrent(callbackMakeCurrent, mGpuContext);
    mRenderer->setCallbackMakeCurrentIo(callbackMakeCurrent, mIoContext);
    mRenderer->setCallbackImageProcessed(callbackOnImageProcessed, this);
    const unsigned int code = format == SystemSetupDef::SYSTEM_FORMAT_50 ? 3 : 2;
    mStarting = true;
    const unsigned generation = ++mStartGeneration;
    std::shared_ptr<GPURenderer::IGPURenderer> renderer = mRenderer;
    // The renderer's init waits out its own pause before it sets up; the GUI thread meanwhile goes on
    // with the panel's start (the current status, the window's first paint), and the start completes
    // on the GUI thread when the init has returned.
    BridgeStarter autoTracking = gAutoTrackingBridge, camera = gCameraBridge;
    mStartThread = std::thread([this, renderer, code, generation, autoTracking, camera] {
        renderer->init(code);
        if (autoTracking)
            autoTracking();
        if (camera)
            camera();
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [this, generation] {
                    if (generation == mStartGeneration)
                        finishStart();
                },
                Qt::QueuedConnection);
    });
    if (!QCoreApplication::instance())
        finishStart();
}

void GPUVideoUIController::waitForStart() {
    finishStart();
}

void GPUVideoUIController::joinStart() {
    if (!mStartThread.joinable())
        return;
    mStartThread.join();
    mStarting = false;
    mRunning = true;
}

void GPUVideoUIController::finishStart() {
    if (!mStartThread.joinable())
        return;
    joinStart();
    if (mShuttingDown.load()) {
        mPending.clear();
        return;
    }
    mRestarting.store(false);
    if (mStartIsRestart) {
        LOG_EVENT(LOG_INFO, kModule, 200,
                  "[GPUVideoUIController][initialize] renderer restarted for format %d",
                  static_cast<int>(mFormat));
        restoreRenderer();
    } else {
        mController =
            gControllerMaker ? gControllerMaker() : GPURenderer::IVideoControllerGPU::createInstance();
    }
    // In the order they came; each now reaches the renderer as it would have had it been up.
    std::vector<std::function<void()>> pending;
    pending.swap(mPending);
    for (auto& call : pending)
        call();
    // A frame announced before the start completed found the renderer's textures not yet on offer;
    // announced again, its views take it now (until they do, the renderer in its set-up pause waits).
    if (mFramed.load())
        if (IVideoViewManager* l = mListener.load())
            l->onGPURenderDone();
}

bool GPUVideoUIController::deferWhileStarting(std::function<void()> call) {
    if (!mStarting)
        return false;
    mPending.push_back(std::move(call));
    return true;
}

void GPUVideoUIController::drainNotices() {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool told = false;
    while (mNotices.load() > 0) {
        QCoreApplication::sendPostedEvents(nullptr, 0);
        if (!told && std::chrono::steady_clock::now() > bound) {
            LOG_EVENT(LOG_WARNING, kModule, 302,
                      "[GPUVideoUIController][drainNotices] the render thread is still in its frame notice "
                      "after 10 s; waiting on");
            told = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GPUVideoUIController::stopRenderer() {
    // A start under way ends first: its renderer is then the one stopped.
    finishStart();
    if (!mRunning || !mRenderer)
        return;
    mRestarting.store(true);
    drainNotices();
    mRenderer->shutdown();
    mRunning = false;
}

void GPUVideoUIController::restoreRenderer() {
    if (!mController)
        return;
    for (int k = 0; k < KINDS; ++k) {
        if (mRemembered.memoryNo[k] < 0 || !mWrappers[k])
            continue;
        if (k == LOGO1 || k == LOGO2)
            mController->setLogoImage(mRemembered.memoryNo[k], mWrappers[k]);
        else
            mController->setStillImage(mRemembered.memoryNo[k], mWrappers[k]);
    }
    if (mRemembered.cleanMaskSet)
        mController->disableComponentsInClean(mRemembered.cleanMask);
    if (mRemembered.hardwareSet)
        mController->setProgramCompositionWithHardware(mRemembered.hardware);
    if (mDirectMode)
        mRenderer->setRenderingAccent(GPURenderer::MON_NEXT, GPURenderer::DIM);
    GPURenderer::SceneDesc d;
    if (mRemembered.program) {
        d = mRemembered.programScene;
        setSceneDesc(d);
        mController->setProgramScene(d);
    }
    if (mRemembered.nextThumbnail) {
        d = mRemembered.nextThumbnailScene;
        setSceneDesc(d);
        mController->setNextThumbnailScene(d);
    }
    if (mRemembered.next) {
        d = mRemembered.nextScene;
        setSceneDesc(d);
        mController->setNextScene(d);
    }
}

void GPUVideoUIController::unInitialize() {
    mShuttingDown.store(true);
    // A renderer still starting is waited for, so that it is stopped like a running one; what was
    // kept for it is dropped.
    joinStart();
    mPending.clear();
    QCoreApplication::sendPostedEvents(nullptr, 0);
    // The render thread stops before its contexts and textures go.
    drainNotices();
    if (mRenderer && mRunning)
        mRenderer->shutdown();
    mRunning = false;
    releaseContexts();
    mRenderer.reset();
    mController.reset();
}

void GPUVideoUIController::onRenderDone() {
    // Counted before the flags are read: a stop that set its flag waits for this notice to end.
    ++mNotices;
    if (!mShuttingDown.load() && !mRestarting.load()) {
        mFramed.store(true);
        if (IVideoViewManager* l = mListener.load())
            l->onGPURenderDone();
    }
    --mNotices;
}

// Between a stop and the next start (a new system format) the renderer has no frame to name.
int GPUVideoUIController::getIndexFromMonitorEnum(int monitor) {
    return mRenderer && mRunning
               ? mRenderer->getIndexFromMonitorEnum(static_cast<GPURenderer::MonitorEnum>(monitor))
               : -1;
}

int GPUVideoUIController::getIndexFromThumbnailEnum(int thumbnail) {
    return mRenderer && mRunning
               ? mRenderer->getIndexFromThumbnailEnum(static_cast<GPURenderer::ThumbnailEnum>(thumbnail))
               : -1;
}

void GPUVideoUIController::getTextureIdGroup(std::vector<unsigned int>& monitor,
                                             std::vector<unsigned int>& thumbnail) {
    if (!mRenderer || !mRunning)
        return;
    std::vector<uint32_t> m, t;
    mRenderer->getTexIdGroups(m, t);
    monitor.assign(m.begin(), m.end());
    thumbnail.assign(t.begin(), t.end());
}

void GPUVideoUIController::setDirectMode(bool on) {
    if (deferWhileStarting([this, on] { setDirectMode(on); }))
        return;
    mDirectMode = on;
    if (mRenderer)
        mRenderer->setRenderingAccent(GPURenderer::MON_NEXT, on ? GPURenderer::DIM : GPURenderer::NORMAL);
}

void GPUVideoUIController::replaceImage(Kind kind, const QImage& scaled) {
    mWrappers[kind].reset();
    mImages[kind].reset();
    if (!scaled.isNull())
        mImages[kind] = std::make_shared<const QImage>(scaled);
    mWrappers[kind] = std::make_shared<ImageWrapperQImage>(mImages[kind]);
}

void GPUVideoUIController::setStillImage(SceneCommonDefine::tagImageInfo info) {
    if (deferWhileStarting([this, info] { setStillImage(info); }))
        return;
    // No context is made current for it: the renderer only keeps the picture, which its render
    // thread uploads between two frames.
    if (!mController || !mGpuContext || info.memoryNo < 0 ||
        info.memoryNo >= mController->getNumStillImageMemories())
        return;
    Kind kind = KINDS;
    switch (info.imageType) {
    case SceneCommonDefine::IMAGE_TYPE_TITLE1:
        kind = TITLE1;
        break;
    case SceneCommonDefine::IMAGE_TYPE_TITLE2:
        kind = TITLE2;
        break;
    case SceneCommonDefine::IMAGE_TYPE_BKGD:
        kind = STILL;
        break;
    default:
        break;
    }
    if (kind != KINDS) {
        bool alpha = false;
        QImage scaled = loadScaled(info.path, kStillWidth, kStillHeight, &alpha);
        if (!QFile::exists(QString::fromStdWString(info.path)))
            scaled = QImage();
        replaceImage(kind, scaled);
        mHasAlpha[kind] = alpha && !scaled.isNull();
        mRemembered.memoryNo[kind] = info.memoryNo;
        mController->setStillImage(info.memoryNo, mWrappers[kind]);
    }
}

void GPUVideoUIController::setLogoImage(SceneCommonDefine::tagImageInfo info) {
    if (deferWhileStarting([this, info] { setLogoImage(info); }))
        return;
    bool alpha = false;
    QImage scaled = loadScaled(info.path, kLogoWidth, kLogoHeight, &alpha);
    if (!mController || !mGpuContext || info.memoryNo < 0 ||
        info.memoryNo >= mController->getNumLogoImageMemories())
        return;
    Kind kind = info.imageType == SceneCommonDefine::IMAGE_TYPE_LOGO1   ? LOGO1
                : info.imageType == SceneCommonDefine::IMAGE_TYPE_LOGO2 ? LOGO2
                                                                        : KINDS;
    if (kind != KINDS) {
        if (!QFile::exists(QString::fromStdWString(info.path)))
            scaled = QImage();
        replaceImage(kind, scaled);
        mHasAlpha[kind] = alpha && !scaled.isNull();
        mRemembered.memoryNo[kind] = info.memoryNo;
        mController->setLogoImage(info.memoryNo, mWrappers[kind]);
    }
}

// A take ends with the renderer's programme scene made of its NEXT scene.
void GPUVideoUIController::rememberTake() {
    if (mRemembered.next) {
        mRemembered.program = true;
        mRemembered.programScene = mRemembered.nextScene;
    }
}

void GPUVideoUIController::take() {
    if (deferWhileStarting([this] { take(); }))
        return;
    rememberTake();
    if (mController)
        mController->take();
}

void GPUVideoUIController::takeCut() {
    if (deferWhileStarting([this] { takeCut(); }))
        return;
    rememberTake();
    if (mController)
        mController->takeCut();
}

void GPUVideoUIController::takeMix(float duration) {
    if (deferWhileStarting([this, duration] { takeMix(duration); }))
        return;
    rememberTake();
    if (mController)
        mController->takeMix(transitionFrames(duration, mFormat));
}

void GPUVideoUIController::takeWipe(SceneCommonDefine::tagWipeInfo info) {
    if (deferWhileStarting([this, info] { takeWipe(info); }))
        return;
    rememberTake();
    if (!mController)
        return;
    GPURenderer::WipeParam p{};
    p.pattern = (info.pattern >= 2 && info.pattern <= 4) ? static_cast<GPURenderer::WipePattern>(info.pattern)
                                                         : GPURenderer::WIPE_LEFT_TO_RIGHT;
    mController->takeWipe(transitionFrames(info.speed, mFormat), p);
}

bool GPUVideoUIController::checkScene(const SceneCommonDefine::tagSceneDesc& desc, const char* what) const {
    if (desc.length == static_cast<int32_t>(GPURenderer::kSceneDescImageSize))
        return true;
    // A peer's scenes of the wrong size, without end, cost one line a second for each kind of scene.
    mDrops.logAs(kModule, what, -1, LOG_WARNING, 301, "[GPUVideoUIController][%s] scene of %d bytes dropped",
                 what, static_cast<int>(desc.length));
    return false;
}

void GPUVideoUIController::setSceneDesc(GPURenderer::SceneDesc& d) const {
    if (d.bgSrcType == GPURenderer::VIDEO_STILL && !mImages[STILL]) {
        d.bgSrcType = GPURenderer::VIDEO_SG;
        d.bgSrcId = 0;
    }
    const Kind titles[2] = {TITLE1, TITLE2};
    for (int i = 0; i < 2; ++i) {
        GPURenderer::SimpleKeyDesc& k = d.simpleKeyDesc[i];
        if (k.srcType != GPURenderer::VIDEO_STILL)
            continue;
        if (!mImages[titles[i]])
            k.enabled = false;
        else if (k.enabled)
            k.keyType = mHasAlpha[titles[i]] ? GPURenderer::KEY_INPUT_ALPHA : GPURenderer::KEY_INPUT_ALWAYS;
    }
    if (!mImages[LOGO1])
        d.logoKeyDesc[0].enabled = false;
    if (!mImages[LOGO2])
        d.logoKeyDesc[1].enabled = false;
}

void GPUVideoUIController::setNextScene(SceneCommonDefine::tagSceneDesc desc) {
    if (deferWhileStarting([this, desc] { setNextScene(desc); }))
        return;
    if (!mController || !checkScene(desc, "setNextScene"))
        return;
    mRemembered.next = true;
    mRemembered.nextScene = desc.data;
    setSceneDesc(desc.data);
    mController->setNextScene(desc.data);
}

void GPUVideoUIController::setNextThumbnailScene(SceneCommonDefine::tagSceneDesc desc) {
    if (deferWhileStarting([this, desc] { setNextThumbnailScene(desc); }))
        return;
    if (!mController || !checkScene(desc, "setNextThumbnailScene"))
        return;
    mRemembered.nextThumbnail = true;
    mRemembered.nextThumbnailScene = desc.data;
    setSceneDesc(desc.data);
    mController->setNextThumbnailScene(desc.data);
}

void GPUVideoUIController::setProgramScene(SceneCommonDefine::tagSceneDesc desc) {
    if (deferWhileStarting([this, desc] { setProgramScene(desc); }))
        return;
    if (!mController || !checkScene(desc, "setProgramScene"))
        return;
    mRemembered.program = true;
    mRemembered.programScene = desc.data;
    setSceneDesc(desc.data);
    mController->setProgramScene(desc.data);
}

void GPUVideoUIController::disableComponentsInClean(unsigned int mask) {
    if (deferWhileStarting([this, mask] { disableComponentsInClean(mask); }))
        return;
    mRemembered.cleanMaskSet = true;
    mRemembered.cleanMask = rendererCleanMask(mask);
    if (mController)
        mController->disableComponentsInClean(rendererCleanMask(mask));
}

void GPUVideoUIController::setProgramCompositionWithHardware(bool on) {
    if (deferWhileStarting([this, on] { setProgramCompositionWithHardware(on); }))
        return;
    mRemembered.hardwareSet = true;
    mRemembered.hardware = on;
    if (mController)
        mController->setProgramCompositionWithHardware(on);
}

std::wstring GPUVideoUIController::GetVersion() {
    const char* v = GPURenderer::IGPURenderer::getVersion();
    std::wstring out;
    for (const char* p = v; p && *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

void GPUVideoUIController::setAutoChromaKeySampleArea(SceneCommonDefine::tagChromakeyAutoArea area) {
    if (deferWhileStarting([this, area] { setAutoChromaKeySampleArea(area); }))
        return;
    if (!mController)
        return;
    GPURenderer::AutoChromaKeySampleAreaParam p{};
    p.layerId = GPURenderer::LAYER_FGA;
    p.centX = area.fCentX;
    p.centY = area.fCentY;
    p.size = area.fSize;
    mController->setAutoChromaKeySampleArea(p, mChroma);
}

void GPUVideoUIController::getChromakeyAutoInfo(SceneCommonDefine::tagChromakeyAutoInfo& out) {
    out.fClip = mChroma.clip;
    out.fGain = mChroma.gain;
    out.fHue = mChroma.hue;
    out.ccParam.fccClip = mChroma.ccClip;
    out.ccParam.fccGain = mChroma.ccGain;
    out.ccParam.fccLum = mChroma.ccLum;
    out.ccParam.fccSat = mChroma.ccSat;
    out.ccParam.fccHue = mChroma.ccHue;
    out.ccParam.fybLum = mChroma.ybLum;
    out.ccParam.fybClip = mChroma.ybClip;
    out.ccParam.fybGain = mChroma.ybGain;
}
