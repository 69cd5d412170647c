// GPURendererCtrl, the render controller: owns the renderer core and the render thread's body. Once
// per frame, under the scene lock, it turns the programme, next and next-thumbnail scenes into the
// settings of the five composed outputs (sources, enables, keys, transforms, transition arguments,
// stacking), runs the take state machine, then lets the core render and calls the host back.
//
// Threads: the host's thread calls the public operations (scenes, takes and the clean mask under the
// scene lock; images, accents, texture ids and the hardware flag straight to the core) and waits in
// the two handshakes; the render thread runs operator() and everything it calls.
#pragma once

#include <gpucompose/GPURenderer.h>
#include <gpucompose/GPURendererScene.h>

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace GPURenderer {

class TakeRecorder;

class GPURendererCtrl {
public:
    enum ProcMode : int { PGM = 0, NEXT = 1, THRU = 2 };
    enum TransitionState : int { IDLE = 0, START = 1, IN_TRANS = 2, END = 3 };
    enum TransMode : int { TRANS_CUT = 0, TRANS_FADEIN = 1, TRANS_FADEOUT = 2, TRANS_CUTOUT_CUTIN = 3 };
    typedef GPURenderer::OutputType OutputType;

    explicit GPURendererCtrl(uint32_t vfmt);
    GPURendererCtrl(const GPURendererCtrl&) = delete;
    GPURendererCtrl& operator=(const GPURendererCtrl&) = delete;
    virtual ~GPURendererCtrl() = default;

    // The render thread's body.
    void operator()();
    // Stops the frame loop, waits for the render thread to leave it, releases the outputs and the core.
    void shutdown();
    void waitForInitFinishMessage();
    // The host's set-up pause: from holdCardStart() until endPause() the card is not started. The
    // render thread sets up its pictures and outputs, reports its initialisation finished and renders
    // frames without the card (its inputs show what they show without one) until the pause is over,
    // then starts the card between two frames. Without holdCardStart() the card starts as soon as the
    // pictures are set up, before the initialisation is reported finished.
    void holdCardStart();
    void endPause();
    // In the pause a frame the host has not taken (getTexIdGroups) is drawn over unseen: the next one
    // waits for the take, the pause's end or the stop, kPausedFrameWaitMs at most (a host that waits
    // for its still pictures' upload before it takes a frame waits no longer than that).
    static constexpr int kPausedFrameWaitMs = 100;
    static void setPausedFrameWait(std::chrono::milliseconds wait);

    void setCallbackMakeCurrent(Callback callback, void* userdata);
    void setCallbackMakeCurrentIo(Callback callback, void* userdata);
    void setCallbackImageProcessed(Callback callback, void* userdata);

    void setNextScene(const SceneDesc& rDesc);
    void setNextThumbnailScene(const SceneDesc& rDesc);
    void setProgramScene(const SceneDesc& rDesc);
    void disableComponentsInClean(uint32_t bitmap);
    void take() { takeCut(); }
    void takeCut();
    // A duration below 1 counts as 1.
    void takeMix(int32_t duration);
    void takeWipe(int32_t duration, const WipeParam& rParam);
    void setAutoChromaKeySampleArea(const AutoChromaKeySampleAreaParam& rAreaParam,
                                    AutoChromaKeyParam& rAutoCRKParam);

    int32_t getNumMonitors() const { return mApp->getNumMonitors(); }
    int32_t getNumThumbnails() const { return mApp->getNumThumbnails(); }
    // The host taking the newest frame's textures; in the set-up pause the next frame waits for it.
    void getTexIdGroups(std::vector<uint32_t>& rMon, std::vector<uint32_t>& rThn) const {
        mApp->getTexIdGroups(rMon, rThn);
        frameTaken();
    }
    void setRenderingAccent(MonitorEnum monitor, RenderingAccent accent) {
        mApp->setRenderingAccent(monitor, accent);
    }
    int32_t getIndexFromThumbnailEnum(ThumbnailEnum t) const { return mApp->getIndexFromThumbnailEnum(t); }
    int32_t getIndexFromMonitorEnum(MonitorEnum m) const { return mApp->getIndexFromMonitorEnum(m); }
    int32_t getNumStillImageMemories() const { return mApp->getNumStillImageMemories(); }
    void setStillImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) {
        mApp->setStillImage(id, std::move(spImage));
    }
    int32_t getNumLogoImageMemories() const { return mApp->getNumLogoImageMemories(); }
    void setLogoImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) {
        mApp->setLogoImage(id, std::move(spImage));
    }
    void setProgramCompositionWithHardware(bool useHW) { mApp->setProgramCompositionWithHardware(useHW); }
    bool getProgramCompositionWithHardware() const { return mApp->getProgramCompositionWithHardware(); }

    // The take's state for traces (under the scene lock).
    struct TakeTrace {
        TransitionState state;
        int32_t curTime;
        int32_t duration;
        float progress;
        bool request;
        RenderObjectBg::BgType type;
    };
    TakeTrace getTakeTrace() const;
    const std::shared_ptr<GPURenderer>& getCore() const { return mApp; }

protected:
    // One frame: the scenes onto the outputs, then the core's pass.
    void init();
    void render();
    bool pauseIsOver();
    // Starts the card once, when the host's pause is over (on the render thread, between frames).
    void startCardOncePaused();
    // In the set-up pause (no card to feed), after a frame: until the host has taken it, the pause is
    // over, the thread is stopped or the frame's wait has passed.
    void waitForTakeWhilePaused();

private:
    typedef PGMOutput::Layer Layer;

    void processScene();
    void processSceneLayers(OutputType t);
    void processSceneTransition();
    void processSceneTransitionState();
    void processSceneBg(OutputType t);
    void processSceneFg(OutputType t, Layer layer);
    void processSceneTitle(OutputType t, Layer layer);
    void processSceneLogo(OutputType t, Layer layer);
    void processSceneLayerPriority(OutputType t);
    const GPURendererScene& ctrlTransisiton(OutputType t, Layer layer, bool& isEnable);
    TransMode getTransMode(Layer layer) const;
    bool isPgmNextSceneSame(Layer layer) const;
    bool isTransitionActive() const;
    float progress() const;
    void setProcMode(OutputType type, ProcMode mode);
    void setSrcTexture(OutputType t, Layer layer, const GPURendererScene& scene);
    void setSrcTexture(OutputType t, Layer layer, int inType, int srcNum);
    void setLayerPriority(OutputType t, const GPURendererScene& scene);
    void setWipeParam(OutputType t, Layer layer, const RenderObject::TransArgs& args);
    void initInputTextureThumbnail();
    void initInputTextureStillThumbnail();
    int getThumbnailNum(int inType, int srcNum) const;
    int getStillThumbnailNum(int inType, int srcNum) const;
    bool getIsRunning();
    void setIsRunning(bool running);
    void frameTaken() const;
    void sendInitFinishMessage();
    void sendShutdownFinishMessage();
    void releaseRenderObjects();
    void callbackMakeCurrent();
    void callbackImageProcessed();

    // Routing of one layer's values (the output of number type, for that layer).
    void setLocX(OutputType t, Layer l, float v) { mPGMOutput[t]->setLocX(l, v); }
    void setLocY(OutputType t, Layer l, float v) { mPGMOutput[t]->setLocY(l, v); }
    void setScale(OutputType t, Layer l, float v) { mPGMOutput[t]->setScale(l, v); }
    void setRotX(OutputType t, Layer l, float v) { mPGMOutput[t]->setRotX(l, v); }
    void setRotY(OutputType t, Layer l, float v) { mPGMOutput[t]->setRotY(l, v); }
    void setBorderMode(OutputType t, Layer l, ParamBorder::BorderMode m) {
        mPGMOutput[t]->setBorderMode(l, m);
    }
    void setCrop(OutputType t, Layer l, float left, float right, float top, float bottom);
    void setBorderWidth(OutputType t, Layer l, float w) { mPGMOutput[t]->setBorderWidth(l, w); }
    void setBorderSoft(OutputType t, Layer l, float crop, float inner);
    void setBorderColour(OutputType t, Layer l, float lum, float sat, float hue);
    void setKeyMode(OutputType t, Layer l, RenderObjectFg::KeyMode m) { mPGMOutput[t]->setKeyMode(l, m); }
    void setLumaKeyParam(OutputType t, Layer l, float clip, float gain, float density) {
        mPGMOutput[t]->setLumaKeyParam(l, clip, gain, density);
    }
    void setRenderEnable(OutputType t, Layer l, bool en);
    void setChromaKeyParam(OutputType t, Layer l, const SceneDesc& scene);
    static RenderObjectFg::KeyMode keyModeOf(int32_t keyType);

    std::shared_ptr<GPURenderer> mApp;
    std::vector<PGMOutput::Ptr> mPGMOutput;
    std::vector<ThumbnailOutput::Ptr> mThumbnailOutput;
    std::vector<ThumbnailOutput::Ptr> mStillThumbnailOutput;
    std::vector<InputImage::Ptr> mInputVideo, mInputMovie, mInputPgmClean, mInputStill, mInputLogo, mInputSG;
    mutable boost::mutex mMutexScene;
    GPURendererScene mNextScene, mNextThumbnailScene;
    boost::mutex mMutexIsRunning;
    bool mIsRunning = false;
    CallbackData mCallbackMakeCurrent, mCallbackImageProcessed;
    boost::mutex mInitFinishMutex;
    boost::condition_variable mInitFinishCondition;
    bool mInitFinish = false;
    // The pause, and the host's take of the last frame rendered in it.
    mutable boost::mutex mPauseMutex;
    mutable boost::condition_variable mPauseCondition;
    bool mPauseOver = true;
    mutable bool mFrameTaken = false;
    bool mCardStarted = false;
    boost::mutex mShutdownFinishMutex;
    boost::condition_variable mShutdownFinishCondition;
    bool mShutdownOngoing = false;
    GPURendererScene mPgmScene;
    int32_t mTransDuration = 1;
    int32_t mTransCurTime = 0;
    RenderObjectBg::BgType mTransType = RenderObjectBg::TEXMAP;
    TransitionState mTransState = IDLE;
    bool mTransStartRequest = false;
    WipeParam mWipeParam{WIPE_LEFT_TO_RIGHT};
    uint32_t mCleanMask = 0;
    std::vector<RenderObject::TransArgs> mTransArgsPgm, mTransArgsNext, mTransArgsNextThu;
    // The system tests' record of the programme pictures of takes (none unless asked for).
    std::shared_ptr<TakeRecorder> mTakeRecorder;
};

} // namespace GPURenderer
