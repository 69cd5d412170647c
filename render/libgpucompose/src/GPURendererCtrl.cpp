/*
 * Runs a GPURenderer on a thread of its own: operator() sets it up, then turns scene descriptions
 * into layer settings and draws a frame per loop until shutdown() ends it. Host threads store
 * scenes, take requests and the clean mask under mMutexScene, the lock processScene() holds while
 * it steps a running take and passes the layers to the outputs. A take ends by copying the next
 * scene over the programme scene; until then ctrlTransisiton() picks which of the two a key layer
 * is drawn from. The make-current callback has to be set before the thread starts, and the card
 * starts only once the host's pause is over.
 */
#include <gpucompose/GPURendererCtrl.h>

#include "TakeRecorder.h"

#include <boost/thread/lock_guard.hpp>

#include <atomic>

namespace GPURenderer {

namespace {

// One value for all controllers in the process. It is atomic because it can be set from one thread
// while a render thread reads it for its next wait.
std::atomic<int64_t> gPausedFrameWaitMs{GPURendererCtrl::kPausedFrameWaitMs};

// The resting state of a layer that takes no part in a transition. init() fills all three argument
// lists with it, and the two lists for the next outputs keep it, so those outputs are always drawn
// as a cut.
const RenderObject::TransArgs kCutArgs = {true, 0, RenderObject::OFF_TO_ON, 0, 0, 0};

// Decides whether a take leaves a key layer alone, so a field missing here cannot make two layers
// differ. Fields count even when their switch is off: two keys with rotOn false but different rotX
// are not the same, and an enabled one is then cut out during the take.
bool same(const DMEKeyDesc& a, const DMEKeyDesc& b) {
    return a.cropOn == b.cropOn && a.cropParam.top == b.cropParam.top &&
           a.cropParam.bottom == b.cropParam.bottom && a.cropParam.left == b.cropParam.left &&
           a.cropParam.right == b.cropParam.right && a.edgeOn == b.edgeOn &&
           a.edgeParam.color.luminance == b.edgeParam.color.luminance &&
           a.edgeParam.color.saturation == b.edgeParam.color.saturation &&
           a.edgeParam.color.hue == b.edgeParam.color.hue && a.edgeParam.softness == b.edgeParam.softness &&
           a.edgeParam.softOn == b.edgeParam.softOn && a.edgeParam.width == b.edgeParam.width &&
           a.enabled == b.enabled && a.keyType == b.keyType && a.locX == b.locX && a.locY == b.locY &&
           a.lumKeyParam.clip == b.lumKeyParam.clip && a.lumKeyParam.density == b.lumKeyParam.density &&
           a.lumKeyParam.gain == b.lumKeyParam.gain && a.rotOn == b.rotOn &&
           a.rotParam.perspective == b.rotParam.perspective && a.rotParam.rotAxis == b.rotParam.rotAxis &&
           a.rotParam.rotX == b.rotParam.rotX && a.rotParam.rotY == b.rotParam.rotY && a.size == b.size &&
           a.srcId == b.srcId && a.srcType == b.srcType;
}

// The title counterpart of the test above. Comparisons are exact, so the smallest change of clip,
// gain or density makes the title a different one.
bool same(const SimpleKeyDesc& a, const SimpleKeyDesc& b) {
    return a.enabled == b.enabled && a.keyType == b.keyType && a.lumKeyParam.clip == b.lumKeyParam.clip &&
           a.lumKeyParam.density == b.lumKeyParam.density && a.lumKeyParam.gain == b.lumKeyParam.gain &&
           a.srcId == b.srcId && a.srcType == b.srcType;
}

bool same(const LogoKeyDesc& a, const LogoKeyDesc& b) {
    return a.enabled == b.enabled && a.locX == b.locX && a.locY == b.locY && a.srcId == b.srcId;
}

// The layer's own enabled flag in a scene (key layers only).
bool layerEnabled(const SceneDesc& s, PGMOutput::Layer layer) {
    // The two entries of each description array belong to the A/B or 1/2 layers in that order.
    // Backgrounds have no switch of their own and count as enabled.
    switch (layer) {
    case PGMOutput::FGA:
        return s.dmeKeyDesc[0].enabled;
    case PGMOutput::FGB:
        return s.dmeKeyDesc[1].enabled;
    case PGMOutput::TITLE1:
        return s.simpleKeyDesc[0].enabled;
    case PGMOutput::TITLE2:
        return s.simpleKeyDesc[1].enabled;
    case PGMOutput::LOGO1:
        return s.logoKeyDesc[0].enabled;
    case PGMOutput::LOGO2:
        return s.logoKeyDesc[1].enabled;
    default:
        return true;
    }
}

} // namespace

GPURendererCtrl::GPURendererCtrl(uint32_t vfmt) : mApp(std::make_shared<GPURenderer>(vfmt)) {}

// ---------------------------------------------------------------------------------------------------
// Thread body and handshakes.

void GPURendererCtrl::operator()() {
    // The context has to be current before init() creates pictures and before anything is drawn,
    // so this call comes first.
    callbackMakeCurrent();
    setIsRunning(true);
    init();
    // Sent before the first frame, so a host blocked in waitForInitFinishMessage() goes on without
    // waiting for a picture.
    sendInitFinishMessage();
    while (getIsRunning()) {
        startCardOncePaused();
        render();
        // The host hears of the frame before the thread may wait for it to be taken. A
        // frameTaken() that arrives before the wait begins is not lost, because it leaves
        // mFrameTaken set.
        callbackImageProcessed();
        waitForTakeWhilePaused();
    }
    // Released before the message goes out, so when shutdown() returns the render objects have
    // already been let go on this thread.
    releaseRenderObjects();
    sendShutdownFinishMessage();
}

// The render objects go on the render thread, its context current: their GL objects live in the
// host's share group, and deleted from another thread they reached no context (a GUI thread between
// its paints has none current), or another's. Every texture, buffer and framebuffer of the renderer
// then stayed in the share group for good, tens of MB at each start (a new system format).
void GPURendererCtrl::releaseRenderObjects() {
    mPGMOutput.clear();
    mThumbnailOutput.clear();
    mStillThumbnailOutput.clear();
    mInputVideo.clear();
    mInputMovie.clear();
    mInputPgmClean.clear();
    mInputStill.clear();
    mInputLogo.clear();
    mInputSG.clear();
    // The renderer goes last, after the lists taken from it in init() have dropped their
    // references. From here on mApp is null, so nothing may call through it.
    mApp.reset();
}

// Blocks until the render thread has finished init(). The flag makes the order of the two threads
// irrelevant: a message sent before this call is still found.
void GPURendererCtrl::waitForInitFinishMessage() {
    boost::unique_lock<boost::mutex> lock(mInitFinishMutex);
    while (!mInitFinish)
        mInitFinishCondition.wait(lock);
    // The message is used up here, so a second call would wait for another init() rather than
    // return at once.
    mInitFinish = false;
}

// Has an effect only if called before the card is started: startCardOncePaused() starts it once,
// and clearing mPauseOver later does not stop it.
void GPURendererCtrl::holdCardStart() {
    boost::lock_guard<boost::mutex> lock(mPauseMutex);
    mPauseOver = false;
}

// Lets the render thread start the card on its next loop, and wakes it if it is waiting for a
// frame to be taken, so the start is not put off until that wait runs out.
void GPURendererCtrl::endPause() {
    boost::lock_guard<boost::mutex> lock(mPauseMutex);
    mPauseOver = true;
    mPauseCondition.notify_all();
}

void GPURendererCtrl::setPausedFrameWait(std::chrono::milliseconds wait) {
    gPausedFrameWaitMs = static_cast<int64_t>(wait.count());
}

void GPURendererCtrl::frameTaken() const {
    boost::lock_guard<boost::mutex> lock(mPauseMutex);
    // After the pause no frame waits: the host's refreshes wake nobody.
    if (mPauseOver)
        return;
    // Kept as a flag and not just a notification, so that a take during render() or the image
    // callback still counts when the thread comes to wait.
    mFrameTaken = true;
    mPauseCondition.notify_all();
}

// Until the card is started nothing but the host's views shows the frames, and a frame the host has
// not taken is drawn over unseen: rendered at the pass's own pace, those took the processor from the
// host's start (the views' first picture comes later on a busy machine).
void GPURendererCtrl::waitForTakeWhilePaused() {
    if (mCardStarted)
        return;
    // The deadline is fixed once, outside the loop, so spurious wakeups do not lengthen the wait.
    // With a wait of 100 ms and a wakeup after 30 ms, 70 ms remain.
    const auto bound =
        boost::chrono::steady_clock::now() + boost::chrono::milliseconds(gPausedFrameWaitMs.load());
    boost::unique_lock<boost::mutex> lock(mPauseMutex);
    // Three things end the wait early: the frame was taken, the pause is over, or the thread is to
    // stop. getIsRunning() takes mMutexIsRunning while mPauseMutex is held, so no code may take
    // these two in the opposite order.
    while (!mFrameTaken && !mPauseOver && getIsRunning())
        if (mPauseCondition.wait_until(lock, bound) == boost::cv_status::timeout)
            break;
    // Cleared after a timeout too, so each take lets one frame through. Several takes of the same
    // frame count as one.
    mFrameTaken = false;
}

bool GPURendererCtrl::pauseIsOver() {
    boost::lock_guard<boost::mutex> lock(mPauseMutex);
    return mPauseOver;
}

void GPURendererCtrl::startCardOncePaused() {
    // mCardStarted is read and written on the render thread alone, in init() and in the loop, and
    // so needs no lock. It also keeps initCard() from being run again on later loops.
    if (mCardStarted || !pauseIsOver())
        return;
    // Called with mPauseMutex already released by pauseIsOver(), so a slow card start does not
    // block a host thread in frameTaken() or endPause().
    mApp->initCard();
    mCardStarted = true;
}

void GPURendererCtrl::sendInitFinishMessage() {
    boost::lock_guard<boost::mutex> lock(mInitFinishMutex);
    mInitFinish = true;
    mInitFinishCondition.notify_one();
}

void GPURendererCtrl::sendShutdownFinishMessage() {
    boost::lock_guard<boost::mutex> lock(mShutdownFinishMutex);
    mShutdownOngoing = false;
    mShutdownFinishCondition.notify_one();
}

// Blocks until the render thread has left its loop and released its objects. It must not be called
// on the render thread, which would then wait for itself, nor without a running thread to answer
// it.
void GPURendererCtrl::shutdown() {
    boost::unique_lock<boost::mutex> lock(mShutdownFinishMutex);
    // Set with the mutex held, which is given up only inside the wait below. The render thread
    // therefore cannot clear the flag before the wait has begun.
    mShutdownOngoing = true;
    setIsRunning(false);
    {
        // The lock closes a gap: the render thread checks getIsRunning() with mPauseMutex held, so
        // it either sees the false set above or is already waiting when this notification comes.
        // Without the lock it could miss both and sleep until its deadline.
        boost::lock_guard<boost::mutex> pause(mPauseMutex);
        mPauseCondition.notify_all();
    }
    while (mShutdownOngoing)
        mShutdownFinishCondition.wait(lock);
}

bool GPURendererCtrl::getIsRunning() {
    boost::lock_guard<boost::mutex> lock(mMutexIsRunning);
    return mIsRunning;
}

void GPURendererCtrl::setIsRunning(bool running) {
    boost::lock_guard<boost::mutex> lock(mMutexIsRunning);
    mIsRunning = running;
}

void GPURendererCtrl::setCallbackMakeCurrent(Callback callback, void* userdata) {
    // Stored without a lock, so it has to be in place before the thread starts: operator() makes
    // this call first of all.
    mCallbackMakeCurrent.callback = callback;
    mCallbackMakeCurrent.userdata = userdata;
}

void GPURendererCtrl::setCallbackMakeCurrentIo(Callback callback, void* userdata) {
    // Goes straight to the renderer and so needs mApp, which exists from construction until the
    // render thread releases it.
    mApp->setCallbackMakeCurrentIo(callback, userdata);
}

void GPURendererCtrl::setCallbackImageProcessed(Callback callback, void* userdata) {
    mCallbackImageProcessed.callback = callback;
    mCallbackImageProcessed.userdata = userdata;
}

void GPURendererCtrl::callbackMakeCurrent() {
    if (mCallbackMakeCurrent.callback)
        mCallbackMakeCurrent.callback(mCallbackMakeCurrent.userdata);
}

void GPURendererCtrl::callbackImageProcessed() {
    if (mCallbackImageProcessed.callback)
        mCallbackImageProcessed.callback(mCallbackImageProcessed.userdata);
}

// ---------------------------------------------------------------------------------------------------
// Host requests.

void GPURendererCtrl::setNextScene(const SceneDesc& rDesc) {
    // The lock is held by processScene() for a whole pass of layer settings, so a new scene takes
    // effect between two passes and never halfway through one.
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    mNextScene.setSceneExceptFgVfAB(rDesc);
}

void GPURendererCtrl::setNextThumbnailScene(const SceneDesc& rDesc) {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    mNextThumbnailScene.setScene(rDesc);
}

void GPURendererCtrl::setProgramScene(const SceneDesc& rDesc) {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    mPgmScene.setScene(rDesc);
}

void GPURendererCtrl::disableComponentsInClean(uint32_t bitmap) {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    // The whole mask is replaced, not added to: a component left out of the new bitmap is shown
    // again in the clean output from the next pass.
    mCleanMask = bitmap;
}

void GPURendererCtrl::takeCut() {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    // A cut runs through the same states as a mix, but TEXMAP is not a type isTransitionActive()
    // accepts, so no layer blends. The first pass after the request counts to 1, the second to 2,
    // which is not below the duration of 1, and copies the next scene.
    mTransDuration = 1;
    mTransType = RenderObjectBg::TEXMAP;
    mTransStartRequest = true;
}

void GPURendererCtrl::takeMix(int32_t duration) {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    mTransType = RenderObjectBg::MIX;
    // The progress divides by the duration: none below one frame.
    mTransDuration = duration < 1 ? 1 : duration;
    // Only a request: the render thread picks it up in the next processSceneTransitionState(),
    // which finds type and duration already stored under the same lock.
    mTransStartRequest = true;
}

void GPURendererCtrl::takeWipe(int32_t duration, const WipeParam& rParam) {
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    mTransType = RenderObjectBg::WIPE;
    mTransDuration = duration < 1 ? 1 : duration;
    mTransStartRequest = true;
    mWipeParam = rParam;
}

void GPURendererCtrl::setAutoChromaKeySampleArea(const AutoChromaKeySampleAreaParam& rAreaParam,
                                                 AutoChromaKeyParam& rAutoCRKParam) {
    // The list is empty before init() and after the release, and then the call does nothing and
    // leaves rAutoCRKParam as it was. The area is sampled on the next output, the one that
    // setChromaKeyParam() may put in automatic mode.
    if (mPGMOutput.size() > GPURenderer::OUTPUT_NEXT)
        mPGMOutput[GPURenderer::OUTPUT_NEXT]->setAutoChromaKeySampleArea(rAreaParam, rAutoCRKParam);
}

GPURendererCtrl::TakeTrace GPURendererCtrl::getTakeTrace() const {
    // All fields are read under one lock, so they belong to the same moment. progress() takes no
    // lock itself and relies on its callers here.
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    return {mTransState, mTransCurTime, mTransDuration, progress(), mTransStartRequest, mTransType};
}

// ---------------------------------------------------------------------------------------------------
// Initialisation and the frame.

void GPURendererCtrl::init() {
    // The pictures have to exist before the getters below hand out the outputs and inputs made
    // from them.
    mApp->initPictures();
    mApp->initPTZTracker();
    mNextScene.init();
    mNextThumbnailScene.init();
    mPgmScene.init();
    mPGMOutput = mApp->getPGMOutput();
    mTakeRecorder = TakeRecorder::fromEnvironment();
    mThumbnailOutput = mApp->getThumbnailOutput();
    mStillThumbnailOutput = mApp->getStillThumbnailOutput();
    mInputVideo = mApp->getInputVideo();
    mInputMovie = mApp->getInputMovie();
    mInputPgmClean = mApp->getInputPgmClean();
    mInputStill = mApp->getInputStill();
    mInputLogo = mApp->getInputLogo();
    mInputSG = mApp->getInputSG();
    // One entry for each layer, indexed directly by the Layer value.
    mTransArgsPgm.assign(8, kCutArgs);
    mTransArgsNext.assign(8, kCutArgs);
    mTransArgsNextThu.assign(8, kCutArgs);
    // The thumbnail links need both the input and the thumbnail lists, and setProcMode() needs
    // mPGMOutput, so these calls follow the getters.
    initInputTextureThumbnail();
    initInputTextureStillThumbnail();
    setProcMode(GPURenderer::OUTPUT_PGM, THRU);
    setProcMode(GPURenderer::OUTPUT_NEXT, NEXT);
    setProcMode(GPURenderer::OUTPUT_NEXT_THU, PGM);
    setProcMode(GPURenderer::OUTPUT_PGM_THU_SIM, NEXT);
    setProcMode(GPURenderer::OUTPUT_CLN_THU_SIM, NEXT);
    mNextScene.setBlack();
    mNextThumbnailScene.setBlack();
    mPgmScene.setBlack();
    // The card is started only after the host's set-up pause (the pictures above need no card); a
    // pause still running is not waited for here: the frames begin without the card.
    startCardOncePaused();
}

void GPURendererCtrl::render() {
    processScene();
    // Without a recorder the trace is not even read, so normal running pays nothing for it.
    if (!mTakeRecorder) {
        mApp->render();
        return;
    }
    // Read before drawing, so that the record carries the take's position from the processScene()
    // call just made.
    const TakeTrace t = getTakeTrace();
    mApp->render();
    // At rest there is no take to follow, so passes are skipped unless the recorder asks for every
    // one.
    if (t.state == IDLE && !mTakeRecorder->everyPass())
        return;
    const auto& pgm = mPGMOutput[GPURenderer::OUTPUT_PGM];
    // lastRenderedSlot() is asked after mApp->render(), so the framebuffer handed over is the one
    // just drawn.
    mTakeRecorder->record(static_cast<uint32_t>(t.state), t.curTime, t.duration,
                          static_cast<uint32_t>(t.type),
                          pgm->getTgtTexture()->getFboID(static_cast<uint32_t>(mApp->lastRenderedSlot())),
                          pgm->getWidth(), pgm->getHeight());
}

void GPURendererCtrl::initInputTextureThumbnail() {
    for (size_t n = 0; n < mInputVideo.size(); ++n)
        mThumbnailOutput[getThumbnailNum(0, static_cast<int>(n))]->setSrcTexture(
            mInputVideo[n]->getTexture());
    for (size_t n = 0; n < mInputMovie.size(); ++n)
        mThumbnailOutput[getThumbnailNum(1, static_cast<int>(n))]->setSrcTexture(
            mInputMovie[n]->getTexture());
    for (size_t n = 0; n < mInputPgmClean.size(); ++n)
        mThumbnailOutput[getThumbnailNum(2, static_cast<int>(n))]->setSrcTexture(
            mInputPgmClean[n]->getTexture());
}

void GPURendererCtrl::initInputTextureStillThumbnail() {
    for (size_t n = 0; n < mInputStill.size(); ++n) {
        const auto& thumb = mStillThumbnailOutput[getStillThumbnailNum(3, static_cast<int>(n))];
        thumb->setSrcTexture(mInputStill[n]->getTexture());
        // Stills are drawn to their thumbnails right here, so setSrcTexture() has a small picture
        // to use for OUTPUT_NEXT_THU from the first pass.
        thumb->render(0, 0);
    }
}

// The thumbnails lie in one list: videos, then movies, then the clean programme inputs. With 8
// videos and 2 movies, movie 1 is at 8 + 1 = 9 and clean input 0 at 8 + 2 + 0 = 10. A number out
// of range gives 0, the first thumbnail, and not a neighbour from the next group: movie 2 would
// otherwise land on 10.
int GPURendererCtrl::getThumbnailNum(int inType, int srcNum) const {
    const int video = static_cast<int>(mInputVideo.size());
    const int movie = static_cast<int>(mInputMovie.size());
    const int pgmClean = static_cast<int>(mInputPgmClean.size());
    if (srcNum < 0)
        return 0;
    switch (inType) {
    case 0:
        return srcNum < video ? srcNum : 0;
    case 1:
        return srcNum < movie ? video + srcNum : 0;
    case 2:
        return srcNum < pgmClean ? video + movie + srcNum : 0;
    default:
        return 0;
    }
}

int GPURendererCtrl::getStillThumbnailNum(int inType, int srcNum) const {
    return inType == 3 && srcNum >= 0 && srcNum < static_cast<int>(mInputStill.size()) ? srcNum : 0;
}

// Sets the layer switches an output starts from: THRU shows BGA alone, NEXT all but BGB, PGM all
// eight. The key layers are switched again on each pass that goes through processSceneLayers(), so
// the choice made here lasts only for the two backgrounds.
void GPURendererCtrl::setProcMode(OutputType type, ProcMode mode) {
    const auto& out = mPGMOutput[type];
    out->setBgType(mode == PGM ? RenderObjectBg::WIPE : RenderObjectBg::TEXMAP);
    for (int l = 0; l < 8; ++l) {
        const Layer layer = static_cast<Layer>(l);
        bool en;
        if (mode == THRU)
            en = layer == PGMOutput::BGA;
        else if (mode == NEXT)
            en = layer != PGMOutput::BGB;
        else
            en = true;
        out->setRenderEnable(layer, en);
    }
}

void GPURendererCtrl::processSceneLayers(OutputType t) {
    processSceneBg(t);
    processSceneFg(t, PGMOutput::FGA);
    processSceneFg(t, PGMOutput::FGB);
    processSceneTitle(t, PGMOutput::TITLE1);
    processSceneTitle(t, PGMOutput::TITLE2);
    processSceneLogo(t, PGMOutput::LOGO1);
    processSceneLogo(t, PGMOutput::LOGO2);
    processSceneLayerPriority(t);
}

void GPURendererCtrl::processScene() {
    // Held over all outputs, so each of them is built from the same scenes and the same step of
    // the take.
    boost::lock_guard<boost::mutex> lock(mMutexScene);
    processSceneLayers(GPURenderer::OUTPUT_NEXT);
    processSceneLayers(GPURenderer::OUTPUT_NEXT_THU);
    // In this mode the programme output just shows the first clean programme input, with its key
    // layers switched off. The two simulated thumbnails are not updated.
    if (mApp->getProgramCompositionWithHardware()) {
        setProcMode(GPURenderer::OUTPUT_PGM, THRU);
        setSrcTexture(GPURenderer::OUTPUT_PGM, PGMOutput::BGA, 2, 0);
        // The board composes the programme: a take asked for meanwhile completes at once, without a
        // transition, instead of waiting to play whenever the GPU composes again.
        if (mTransStartRequest) {
            // The request flag stays set until a take has ended, so this also finishes a take that
            // was already running when the board took over.
            mPgmScene = mNextScene;
            mTransStartRequest = false;
            mTransState = IDLE;
            mTransCurTime = 0;
        }
        return;
    }
    // Stepped once per pass, before the three programme outputs are set, so all of them show the
    // same position and the last step already shows the new programme scene.
    processSceneTransition();
    processSceneLayers(GPURenderer::OUTPUT_PGM);
    processSceneLayers(GPURenderer::OUTPUT_PGM_THU_SIM);
    processSceneLayers(GPURenderer::OUTPUT_CLN_THU_SIM);
}

// ---------------------------------------------------------------------------------------------------
// Takes.

void GPURendererCtrl::processSceneTransition() {
    processSceneTransitionState();
}

void GPURendererCtrl::processSceneTransitionState() {
    // A mix of 4 frames goes: first pass START with time 1 (25 %), then IN_TRANS with 2 (50 %) and
    // 3 (75 %). The fourth pass reaches 4, which is not below the duration, so the scene is copied
    // and the state becomes END.
    switch (mTransState) {
    case IDLE:
        if (mTransStartRequest) {
            mTransCurTime = 1;
            mTransState = START;
        } else {
            mTransCurTime = 0;
        }
        break;
    case START:
    case IN_TRANS:
        mTransCurTime += 1;
        if (mTransCurTime < mTransDuration) {
            mTransState = IN_TRANS;
        } else {
            mPgmScene = mNextScene;
            mTransState = END;
        }
        break;
    case END:
        // Cleared at the end and not at the start, so a request made while a take runs is absorbed
        // by it and does not queue a second one. The time goes back to 0 on the following IDLE
        // pass, unless a new take sets it to 1.
        mTransStartRequest = false;
        mTransState = IDLE;
        break;
    }
}

float GPURendererCtrl::progress() const {
    // In percent. The take functions keep the duration at 1 or more, which this division depends
    // on.
    return static_cast<float>(mTransCurTime) * 100.0f / static_cast<float>(mTransDuration);
}

// START counts as active, since the first frame of a mix or wipe is already partly through. END
// does not: the programme scene is the new one by then and is drawn as a cut.
bool GPURendererCtrl::isTransitionActive() const {
    return (mTransType == RenderObjectBg::MIX || mTransType == RenderObjectBg::WIPE) &&
           (mTransState == START || mTransState == IN_TRANS);
}

// Chooses the scene a key layer is drawn from, passes its transition arguments to the output and
// reports in isEnable whether it may be seen at all. The caller combines isEnable with the layer's
// own switch in the returned scene, which is a reference to a member and so is valid only under
// mMutexScene.
const GPURendererScene& GPURendererCtrl::ctrlTransisiton(OutputType t, Layer layer, bool& isEnable) {
    isEnable = true;
    if (t == GPURenderer::OUTPUT_NEXT) {
        setWipeParam(t, layer, mTransArgsNext[layer]);
        return mNextScene;
    }
    if (t == GPURenderer::OUTPUT_NEXT_THU) {
        setWipeParam(t, layer, mTransArgsNextThu[layer]);
        return mNextThumbnailScene;
    }
    // Shared by the three programme outputs. Each call works the values out again from the same
    // take position, so the order of the outputs does not matter.
    RenderObject::TransArgs& a = mTransArgsPgm[layer];
    const GPURendererScene* scene = &mPgmScene;
    auto asCut = [&a] {
        a.isCut = true;
        a.direction = RenderObject::OFF_TO_ON;
    };
    auto asTransition = [&](RenderObject::TransDirection direction) {
        a.isCut = false;
        a.wipePtn = mTransType == RenderObjectBg::WIPE ? static_cast<int>(mWipeParam.pattern) : 0;
        a.direction = direction;
    };
    if (!isTransitionActive()) {
        asCut();
    } else {
        const TransMode mode = getTransMode(layer);
        // Logos do not fade. One that goes is read from the next scene, where it is disabled, and
        // vanishes on the first frame; one that comes stays on the programme scene, where it is
        // disabled, until the take has ended.
        if (layer == PGMOutput::LOGO1 || layer == PGMOutput::LOGO2) {
            asCut();
            if (mode == TRANS_FADEOUT) {
                scene = &mNextScene;
            } else if (mode == TRANS_CUTOUT_CUTIN) {
                scene = &mNextScene;
                // A logo that is on in both scenes but changed is hidden for the length of the
                // take, and shows in its new form once the scene is copied.
                isEnable = false;
            }
        } else {
            switch (mode) {
            case TRANS_FADEIN:
                // A layer coming in is disabled in the programme scene, so its settings have to
                // come from the next one. A layer going out is the reverse and keeps the programme
                // scene.
                scene = &mNextScene;
                asTransition(RenderObject::OFF_TO_ON);
                break;
            case TRANS_FADEOUT:
                asTransition(RenderObject::ON_TO_OFF);
                break;
            case TRANS_CUTOUT_CUTIN:
                // One layer cannot show the old and the new key at once, so it is hidden while the
                // take runs.
                scene = &mNextScene;
                asCut();
                isEnable = false;
                break;
            case TRANS_CUT:
                asCut();
                break;
            }
        }
    }
    a.trans = progress();
    setWipeParam(t, layer, a);
    return *scene;
}

GPURendererCtrl::TransMode GPURendererCtrl::getTransMode(Layer layer) const {
    // An unchanged layer must stay as it is during a mix, so this is tested before the switches:
    // enabled and equal in both scenes would otherwise end as TRANS_CUTOUT_CUTIN and blink off.
    if (isPgmNextSceneSame(layer))
        return TRANS_CUT;
    // The blend between backgrounds is set up in processSceneBg(), not through this mode.
    if (layer == PGMOutput::BGA || layer == PGMOutput::BGB)
        return TRANS_CUT;
    const bool pgm = layerEnabled(mPgmScene.getScene(), layer);
    const bool next = layerEnabled(mNextScene.getScene(), layer);
    if (!pgm && next)
        return TRANS_FADEIN;
    if (pgm && !next)
        return TRANS_FADEOUT;
    if (pgm && next)
        return TRANS_CUTOUT_CUTIN;
    // Off in both scenes but with different settings: nothing is visible, so there is nothing to
    // blend.
    return TRANS_CUT;
}

bool GPURendererCtrl::isPgmNextSceneSame(Layer layer) const {
    const SceneDesc& p = mPgmScene.getScene();
    const SceneDesc& n = mNextScene.getScene();
    switch (layer) {
    case PGMOutput::BGA:
    case PGMOutput::BGB:
        return p.bgSrcType == n.bgSrcType && p.bgSrcId == n.bgSrcId;
    case PGMOutput::FGA:
        return same(p.dmeKeyDesc[0], n.dmeKeyDesc[0]);
    case PGMOutput::FGB:
        return same(p.dmeKeyDesc[1], n.dmeKeyDesc[1]);
    case PGMOutput::TITLE1:
        return same(p.simpleKeyDesc[0], n.simpleKeyDesc[0]);
    case PGMOutput::TITLE2:
        return same(p.simpleKeyDesc[1], n.simpleKeyDesc[1]);
    case PGMOutput::LOGO1:
        return same(p.logoKeyDesc[0], n.logoKeyDesc[0]);
    case PGMOutput::LOGO2:
        return same(p.logoKeyDesc[1], n.logoKeyDesc[1]);
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Layers.

void GPURendererCtrl::setWipeParam(OutputType t, Layer layer, const RenderObject::TransArgs& args) {
    const auto& out = mPGMOutput[t];
    // BGA also decides how the background is drawn. WIPE serves every transition, a mix included,
    // which comes here with pattern 0.
    if (layer == PGMOutput::BGA)
        out->setBgType(args.isCut ? RenderObjectBg::TEXMAP : RenderObjectBg::WIPE);
    out->setWipeParam(layer, args);
}

void GPURendererCtrl::processSceneBg(OutputType t) {
    if (t == GPURenderer::OUTPUT_NEXT) {
        setSrcTexture(t, PGMOutput::BGA, mNextScene);
        setWipeParam(t, PGMOutput::BGA, mTransArgsNext[PGMOutput::BGA]);
        return;
    }
    if (t == GPURenderer::OUTPUT_NEXT_THU) {
        setSrcTexture(t, PGMOutput::BGA, mNextThumbnailScene);
        setWipeParam(t, PGMOutput::BGA, mTransArgsNextThu[PGMOutput::BGA]);
        return;
    }
    RenderObject::TransArgs& a = mTransArgsPgm[PGMOutput::BGA];
    const bool bothStills =
        mPgmScene.getScene().bgSrcType == VIDEO_STILL && mNextScene.getScene().bgSrcType == VIDEO_STILL;
    // When both scenes have a still as background no blend is made, even between different stills:
    // the old one stays until the take ends and is then replaced at once.
    if (isTransitionActive() && !bothStills) {
        setSrcTexture(t, PGMOutput::BGA, mPgmScene);
        // BGB gets the incoming picture only while a blend runs. Otherwise it keeps its last
        // texture, and the cut arguments have BGA drawn alone as a plain texture.
        setSrcTexture(t, PGMOutput::BGB, mNextScene);
        a.isCut = false;
        a.wipePtn = mTransType == RenderObjectBg::WIPE ? static_cast<int>(mWipeParam.pattern) : 0;
        a.direction = RenderObject::OFF_TO_ON;
    } else {
        a.isCut = true;
        a.wipePtn = 0;
        a.direction = RenderObject::OFF_TO_ON;
        setSrcTexture(t, PGMOutput::BGA, mPgmScene);
    }
    a.trans = progress();
    setWipeParam(t, PGMOutput::BGA, a);
}

RenderObjectFg::KeyMode GPURendererCtrl::keyModeOf(int32_t keyType) {
    switch (keyType) {
    case KEY_INPUT_ALWAYS:
        return RenderObjectFg::INT;
    case KEY_INPUT_ALPHA:
        return RenderObjectFg::ALPHA;
    case KEY_INPUT_LUM:
        return RenderObjectFg::LUMA;
    // Any value not listed above is treated as a chroma key.
    default:
        return RenderObjectFg::CHROMA;
    }
}

void GPURendererCtrl::processSceneFg(OutputType t, Layer layer) {
    bool isEnable;
    const GPURendererScene& s = ctrlTransisiton(t, layer, isEnable);
    const DMEKeyDesc& d = s.getScene().dmeKeyDesc[layer == PGMOutput::FGB ? 1 : 0];
    // Both must hold: the take may hide a layer that its scene has switched on, but cannot show
    // one that is switched off.
    setRenderEnable(t, layer, isEnable && d.enabled);
    setSrcTexture(t, layer, s);
    setLocX(t, layer, d.locX);
    setLocY(t, layer, d.locY);
    setScale(t, layer, d.size);
    // With rotation off the angles are set to 0 and not left out, since the output would otherwise
    // keep those of an earlier scene.
    setRotX(t, layer, d.rotOn ? d.rotParam.rotX : 0.0f);
    setRotY(t, layer, d.rotOn ? d.rotParam.rotY : 0.0f);
    // The edge depends on the crop: with cropOn false there is no border even if edgeOn is set.
    // Crop with edge gives BORDER, crop alone gives CROP.
    setBorderMode(t, layer,
                  !d.cropOn ? ParamBorder::OFF : (d.edgeOn ? ParamBorder::BORDER : ParamBorder::CROP));
    setCrop(t, layer, d.cropParam.left, d.cropParam.right, d.cropParam.top, d.cropParam.bottom);
    setBorderWidth(t, layer, d.edgeParam.width);
    setBorderSoft(t, layer, d.edgeParam.softness, d.edgeParam.softness);
    setBorderColour(t, layer, d.edgeParam.color.luminance, d.edgeParam.color.saturation,
                    d.edgeParam.color.hue);
    setKeyMode(t, layer, keyModeOf(d.keyType));
    setLumaKeyParam(t, layer, d.lumKeyParam.clip, d.lumKeyParam.gain, d.lumKeyParam.density);
    setChromaKeyParam(t, layer, s.getScene());
}

void GPURendererCtrl::processSceneTitle(OutputType t, Layer layer) {
    bool isEnable;
    const GPURendererScene& s = ctrlTransisiton(t, layer, isEnable);
    const SimpleKeyDesc& k = s.getScene().simpleKeyDesc[layer == PGMOutput::TITLE2 ? 1 : 0];
    setRenderEnable(t, layer, isEnable && k.enabled);
    setSrcTexture(t, layer, s);
    setKeyMode(t, layer, keyModeOf(k.keyType));
    setLumaKeyParam(t, layer, k.lumKeyParam.clip, k.lumKeyParam.gain, k.lumKeyParam.density);
}

void GPURendererCtrl::processSceneLogo(OutputType t, Layer layer) {
    bool isEnable;
    const GPURendererScene& s = ctrlTransisiton(t, layer, isEnable);
    const LogoKeyDesc& k = s.getScene().logoKeyDesc[layer == PGMOutput::LOGO2 ? 1 : 0];
    setRenderEnable(t, layer, isEnable && k.enabled);
    setSrcTexture(t, layer, s);
    setLocX(t, layer, k.locX);
    setLocY(t, layer, k.locY);
    // The scene supplies a logo's position, but its size is fixed at one sixth.
    setScale(t, layer, 0.16666667f);
}

void GPURendererCtrl::processSceneLayerPriority(OutputType t) {
    bool isEnable;
    // The stacking order follows the scene that FGA is drawn from. If FGA fades in or is cut out
    // during a take, the next scene's order holds from the first frame; otherwise the old order
    // stays until the take ends. isEnable is of no interest here.
    const GPURendererScene& s = ctrlTransisiton(t, PGMOutput::FGA, isEnable);
    setLayerPriority(t, s);
}

void GPURendererCtrl::setLayerPriority(OutputType t, const GPURendererScene& scene) {
    const auto& out = mPGMOutput[t];
    const int n = out->getNumLayer();
    for (int i = 0; i < n && i < kLayerCount; ++i) {
        const int32_t v = scene.getScene().layerId[i];
        // Only the values 3 to 7 are cast to a layer; anything else becomes FGA. An entry of 9
        // therefore gives FGA, while 5 stays layer 5.
        out->setLayerPriority(i, v >= 3 && v <= 7 ? static_cast<Layer>(v) : PGMOutput::FGA);
    }
}

void GPURendererCtrl::setSrcTexture(OutputType t, Layer layer, const GPURendererScene& scene) {
    const SceneDesc& s = scene.getScene();
    int32_t type;
    int32_t id;
    switch (layer) {
    case PGMOutput::BGA:
    case PGMOutput::BGB:
        type = s.bgSrcType, id = s.bgSrcId;
        break;
    case PGMOutput::FGA:
    case PGMOutput::FGB:
        type = s.dmeKeyDesc[layer == PGMOutput::FGB ? 1 : 0].srcType;
        id = s.dmeKeyDesc[layer == PGMOutput::FGB ? 1 : 0].srcId;
        break;
    case PGMOutput::TITLE1:
    case PGMOutput::TITLE2:
        type = s.simpleKeyDesc[layer == PGMOutput::TITLE2 ? 1 : 0].srcType;
        id = s.simpleKeyDesc[layer == PGMOutput::TITLE2 ? 1 : 0].srcId;
        break;
    default: {
        const int32_t memory = s.logoKeyDesc[layer == PGMOutput::LOGO2 ? 1 : 0].srcId;
        // The scene names a logo memory, which the renderer translates to the picture that holds
        // it. Stills go through the same kind of translation below.
        setSrcTexture(t, layer, 4, mApp->getLogoImagePhysicalId(memory));
        return;
    }
    }
    switch (type) {
    case VIDEO_INPUT:
        setSrcTexture(t, layer, 0, id);
        break;
    case VIDEO_MOVIE:
        setSrcTexture(t, layer, 1, id);
        break;
    case VIDEO_STILL:
        setSrcTexture(t, layer, 3, mApp->getStillImagePhysicalId(id));
        break;
    case VIDEO_SG:
        setSrcTexture(t, layer, 5, id);
        break;
    default:
        // An unknown source type shows video input 0 rather than whatever the layer had before.
        setSrcTexture(t, layer, 0, 0);
        break;
    }
}

// inType is an index: 0 video, 1 movie, 2 clean programme, 3 still, 4 logo, 5 SG. The order has to
// match the lists array below and the numbers used by getThumbnailNum() and
// getStillThumbnailNum().
void GPURendererCtrl::setSrcTexture(OutputType t, Layer layer, int inType, int srcNum) {
    const auto& out = mPGMOutput[t];
    auto pick = [srcNum](const std::vector<InputImage::Ptr>& v) -> const InputImage* {
        // The cast to unsigned covers negative numbers too: -1 becomes a huge value and fails the
        // size test, giving null.
        return static_cast<unsigned>(srcNum) < v.size() ? v[static_cast<size_t>(srcNum)].get() : nullptr;
    };
    if (t == GPURenderer::OUTPUT_NEXT_THU) {
        // The next thumbnail draws from the thumbnail-sized pictures.
        switch (inType) {
        case 0:
        case 1:
        case 2:
            // A number out of range falls back to thumbnail 0 here, whereas for the other outputs
            // the layer keeps its previous texture.
            out->setSrcTexture(layer, mThumbnailOutput[getThumbnailNum(inType, srcNum)]->getTgtTexture());
            return;
        case 3:
            out->setSrcTexture(layer,
                               mStillThumbnailOutput[getStillThumbnailNum(3, srcNum)]->getTgtTexture());
            return;
        case 4:
        case 5:
            // Logos and SG pictures have no thumbnails, so their full pictures are used.
            if (const InputImage* in = pick(inType == 4 ? mInputLogo : mInputSG))
                out->setSrcTexture(layer, in->getTexture());
            return;
        default:
            return;
        }
    }
    const std::vector<InputImage::Ptr>* lists[6] = {&mInputVideo, &mInputMovie, &mInputPgmClean,
                                                    &mInputStill, &mInputLogo,  &mInputSG};
    if (inType < 0 || inType > 5)
        return;
    if (const InputImage* in = pick(*lists[inType]))
        out->setSrcTexture(layer, in->getTexture());
}

// ---------------------------------------------------------------------------------------------------
// Routing.

void GPURendererCtrl::setCrop(OutputType t, Layer l, float left, float right, float top, float bottom) {
    const auto& out = mPGMOutput[t];
    out->setCropL(l, left);
    out->setCropR(l, right);
    out->setCropT(l, top);
    out->setCropB(l, bottom);
}

void GPURendererCtrl::setBorderSoft(OutputType t, Layer l, float crop, float inner) {
    mPGMOutput[t]->setCropSoft(l, crop);
    mPGMOutput[t]->setInnerSoft(l, inner);
}

void GPURendererCtrl::setBorderColour(OutputType t, Layer l, float lum, float sat, float hue) {
    mPGMOutput[t]->setBorderLum(l, lum);
    mPGMOutput[t]->setBorderSat(l, sat);
    mPGMOutput[t]->setBorderHue(l, hue);
}

void GPURendererCtrl::setRenderEnable(OutputType t, Layer l, bool en) {
    // The clean output can leave out titles and logos by mask. FGA and FGB have no bit and always
    // pass. The mask can only hide: a layer that is off in the scene stays off. mCleanMask is
    // covered by the lock processScene() holds.
    if (t == GPURenderer::OUTPUT_CLN_THU_SIM) {
        const uint32_t bit = l == PGMOutput::TITLE1   ? MASK_TITLE_0
                             : l == PGMOutput::TITLE2 ? MASK_TITLE_1
                             : l == PGMOutput::LOGO1  ? MASK_LOGO_0
                             : l == PGMOutput::LOGO2  ? MASK_LOGO_1
                                                      : 0;
        if (bit && (mCleanMask & bit))
            en = false;
    }
    mPGMOutput[t]->setRenderEnable(l, en);
}

void GPURendererCtrl::setChromaKeyParam(OutputType t, Layer l, const SceneDesc& scene) {
    // Only the two DME keys carry chroma settings; for another layer the index below would pick
    // the wrong key.
    if (l != PGMOutput::FGA && l != PGMOutput::FGB)
        return;
    const ChromaKeyParam& c = scene.dmeKeyDesc[l == PGMOutput::FGB ? 1 : 0].chromaKeyParam;
    const auto& out = mPGMOutput[t];
    out->setKeyInv(l, c.keyInvOn ? 1 : 0);
    out->setColorCancel(l, c.colCancelOn ? 1 : 0);
    out->setYBalance(l, c.ybOn ? 1 : 0);
    ParamCrk::AutoChromakey mode;
    if (c.mode == CRK_MODE_AUTO)
        mode = t == GPURenderer::OUTPUT_NEXT ? ParamCrk::AUTO : ParamCrk::MANUAL;
    else if (c.mode == CRK_MODE_MANUAL)
        mode = ParamCrk::MANUAL;
    else
        mode = ParamCrk::OFF;
    out->setAutoChromaKey(l, mode);
    out->setClip(l, c.clip);
    out->setGain(l, c.gain);
    out->setDensity(l, c.density);
    out->setCentHue(l, c.hue);
    out->setCrop(l, c.crop);
    out->setAngle(l, c.angle);
    out->setCcClip(l, c.ccClip);
    out->setCcGain(l, c.ccGain);
    out->setCcLum(l, c.ccLum);
    out->setCcSat(l, c.ccSat);
    out->setCcHue(l, c.ccHue);
    out->setYbLum(l, c.ybLum);
    out->setYbClip(l, c.ybClip);
    out->setYbGain(l, c.ybGain);
}

} // namespace GPURenderer
