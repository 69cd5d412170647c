// The main panel's binding to the GPU renderer: the renderer's GL contexts (sharing the panel's
// widget context), the scenes, takes, stills and logos the back-end sends, and the renderer's
// frame-done notice passed to the video view manager. GUI thread, except onRenderDone (render thread).
#pragma once

#include <mainpanelvideo/IVideoViewManager.h>

#include <gpucompose/IGPURenderer.h>
#include <gpucompose/ImageWrapper.h>
#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>
#include <payload/SceneCommonDefineNext.h>
#include <payload/SystemSetupDef.h>
#include <ptc/DropLog.h>

#include <QGLWidget>
#include <QImage>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QGLContext;

// An image for the renderer that shares ownership of its pixels: the renderer's reference keeps them
// alive after the binding has let the picture go.
class ImageWrapperQImage : public GPURenderer::ImageWrapper {
public:
    explicit ImageWrapperQImage(std::shared_ptr<const QImage> image) : mImage(std::move(image)) {}
    const uint32_t* getImagePtr() const override;
    int32_t getWidth() const override { return mImage ? mImage->width() : 0; }
    int32_t getHeight() const override { return mImage ? mImage->height() : 0; }
    int32_t getPitch() const override { return mImage ? mImage->bytesPerLine() : 0; }

private:
    std::shared_ptr<const QImage> mImage;
};

class IGPUVideoUIController {
public:
    static IGPUVideoUIController* getGPUVideoUIControllerInstance();
    virtual ~IGPUVideoUIController() = default;
    virtual void initialize(SystemSetupDef::emSystemFormat format) = 0;
    virtual void unInitialize() = 0;
    virtual int getIndexFromMonitorEnum(int monitor) = 0;
    virtual int getIndexFromThumbnailEnum(int thumbnail) = 0;
    virtual void getTextureIdGroup(std::vector<unsigned int>& monitorTexIds,
                                   std::vector<unsigned int>& thumbnailTexIds) = 0;
    virtual void setCurrentGLContext(void* shareContext) = 0;
    virtual void setListener(IVideoViewManager* manager) = 0;
    virtual void setDirectMode(bool on) = 0;
    virtual void setStillImage(SceneCommonDefine::tagImageInfo info) = 0;
    virtual void setLogoImage(SceneCommonDefine::tagImageInfo info) = 0;
    virtual void take() = 0;
    virtual void takeCut() = 0;
    virtual void takeMix(float duration) = 0;
    virtual void takeWipe(SceneCommonDefine::tagWipeInfo info) = 0;
    virtual void setNextScene(SceneCommonDefine::tagSceneDesc desc) = 0;
    virtual void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc desc) = 0;
    virtual void setProgramScene(SceneCommonDefine::tagSceneDesc desc) = 0;
    virtual void disableComponentsInClean(unsigned int mask) = 0;
    virtual void setProgramCompositionWithHardware(bool on) = 0;
    virtual std::wstring GetVersion() = 0;
    virtual void setAutoChromaKeySampleArea(SceneCommonDefine::tagChromakeyAutoArea area) = 0;
    virtual void getChromakeyAutoInfo(SceneCommonDefine::tagChromakeyAutoInfo& info) = 0;
    // Whether the running renderer has finished a frame since its start (its textures hold a picture).
    virtual bool hasRenderedFrame() const { return false; }
};

class GPUVideoUIController : public IGPUVideoUIController {
public:
    static GPUVideoUIController* getGPUVideoUIControllerInstance();

    void initialize(SystemSetupDef::emSystemFormat format) override;
    void unInitialize() override;
    int getIndexFromMonitorEnum(int monitor) override;
    int getIndexFromThumbnailEnum(int thumbnail) override;
    void getTextureIdGroup(std::vector<unsigned int>& monitorTexIds,
                           std::vector<unsigned int>& thumbnailTexIds) override;
    void setCurrentGLContext(void* shareContext) override;
    void setListener(IVideoViewManager* manager) override { mListener.store(manager); }
    void setDirectMode(bool on) override;
    void setStillImage(SceneCommonDefine::tagImageInfo info) override;
    void setLogoImage(SceneCommonDefine::tagImageInfo info) override;
    void take() override;
    void takeCut() override;
    void takeMix(float duration) override;
    void takeWipe(SceneCommonDefine::tagWipeInfo info) override;
    void setNextScene(SceneCommonDefine::tagSceneDesc desc) override;
    void setNextThumbnailScene(SceneCommonDefine::tagSceneDesc desc) override;
    void setProgramScene(SceneCommonDefine::tagSceneDesc desc) override;
    void disableComponentsInClean(unsigned int mask) override;
    void setProgramCompositionWithHardware(bool on) override;
    std::wstring GetVersion() override;
    void setAutoChromaKeySampleArea(SceneCommonDefine::tagChromakeyAutoArea area) override;
    void getChromakeyAutoInfo(SceneCommonDefine::tagChromakeyAutoInfo& info) override;
    bool hasRenderedFrame() const override { return mRunning && mFramed.load(); }

    // Frames of a transition of `duration` sixtieths of a second at the system format (at least 1).
    static int transitionFrames(float duration, SystemSetupDef::emSystemFormat format);
    // The back-end's clean-output mask in the renderer's bits (title and logo layers swapped).
    static unsigned int rendererCleanMask(unsigned int wireMask);

    // The auto-tracking and camera bridges' initialize(), called in that order after every renderer
    // init has returned (a renderer started again for a new system format has stopped the tracker's
    // thread with its old core), before the video controller is taken. The bridges live with the
    // controllers, which build on this library: the program hands them over before its window starts
    // the renderer. They run on the thread of the renderer's init, before its card starts and the
    // tracker is told of frames. Empty: nothing is called.
    using BridgeStarter = std::function<void()>;
    static void setBridgeStarters(BridgeStarter autoTracking, BridgeStarter camera);

    // Test seam (owner: this binding's tests): the renderer's two faces in place of the library's
    // factories; empty functions restore them.
    using RendererMaker = std::function<std::shared_ptr<GPURenderer::IGPURenderer>()>;
    using ControllerMaker = std::function<std::shared_ptr<GPURenderer::IVideoControllerGPU>()>;
    static void setRendererMakersForTest(RendererMaker renderer, ControllerMaker controller);
    // Forgets every image and handle and clears the shutting-down flag (tests only).
    void resetForTest();

    void onRenderDone();

    // The renderer's init (its own set-up pause, then its render thread's set-up) runs on a thread
    // of its own, so that the GUI thread goes on with the panel's start meanwhile; what the binding
    // is given in that time is kept, in order, and handed to the renderer once it is up. True from
    // initialize() until then.
    bool isStarting() const { return mStarting; }
    // Waits for a start under way to end and completes it at once (its posted completion then does
    // nothing); nothing without one. GUI thread.
    void waitForStart();

    GPUVideoUIController();
    ~GPUVideoUIController() override;

private:
    enum Kind { TITLE1, TITLE2, LOGO1, LOGO2, STILL, KINDS };
    void setSceneDesc(GPURenderer::SceneDesc& desc) const;
    bool checkScene(const SceneCommonDefine::tagSceneDesc& desc, const char* what) const;
    void replaceImage(Kind kind, const QImage& scaled);
    void releaseContexts();
    // Stops a running renderer and joins its render thread; what it was given stays remembered.
    void stopRenderer();
    // Until the render thread is out of its frame notice: a notice waiting on the GUI thread is
    // delivered, so the thread is never joined while it waits for this one.
    void drainNotices();
    // What the renderer was given before a restart (a new system format), given to the new one.
    void restoreRenderer();
    void rememberTake();
    // While the renderer starts: keeps call for the end of the start and returns true.
    bool deferWhileStarting(std::function<void()> call);
    // Joins the start thread: the renderer runs from here.
    void joinStart();
    // The rest of initialize() once the renderer's init has returned, then the calls kept meanwhile.
    void finishStart();

    std::shared_ptr<GPURenderer::IGPURenderer> mRenderer;
    std::shared_ptr<GPURenderer::IVideoControllerGPU> mController;
    mutable PTC::DropLog mDrops;
    // The render thread's and the card thread's contexts, each on a hidden window of its own.
    QGLContext* mGpuContext = nullptr;
    QGLContext* mIoContext = nullptr;
    QPointer<QWidget> mGpuWindow, mIoWindow;
    std::atomic<IVideoViewManager*> mListener{nullptr};
    bool mDirectMode = false;
    std::atomic<bool> mShuttingDown{false};
    // Set while a running renderer is stopped for a restart; notices in that time are dropped.
    std::atomic<bool> mRestarting{false};
    // Render-thread notices under way (entered before the flags are read).
    std::atomic<int> mNotices{0};
    // A frame notice came from the renderer of the current start.
    std::atomic<bool> mFramed{false};
    bool mRunning = false;
    bool mStarting = false;
    bool mStartIsRestart = false;
    // Counts the starts, so that the completion posted by an earlier one does nothing.
    unsigned mStartGeneration = 0;
    std::thread mStartThread;
    std::vector<std::function<void()>> mPending;
    // The renderer's last scenes, image slots and switches, for a restarted renderer.
    struct Remembered {
        bool next = false, nextThumbnail = false, program = false;
        GPURenderer::SceneDesc nextScene{}, nextThumbnailScene{}, programScene{};
        int memoryNo[KINDS] = {-1, -1, -1, -1, -1};
        bool cleanMaskSet = false, hardwareSet = false;
        unsigned int cleanMask = 0;
        bool hardware = false;
    } mRemembered;
    SystemSetupDef::emSystemFormat mFormat = SystemSetupDef::SYSTEM_FORMAT_60;
    std::shared_ptr<const QImage> mImages[KINDS];
    bool mHasAlpha[KINDS] = {};
    std::shared_ptr<GPURenderer::ImageWrapper> mWrappers[KINDS];
    GPURenderer::AutoChromaKeyParam mChroma{};
};
