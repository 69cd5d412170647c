// GPURenderer::GPURenderer, the renderer core: owns the input images, the five composed outputs, the
// input and still thumbnails, the output ring index and the card input, and runs one render pass per
// frame on the render thread (with the renderer's GL context current). Without a usable card it runs
// on test pictures, paced by a pause instead of the card's frame sync.
//
// Threads: init, render, calcPerf and the still and logo uploads on the render thread; getTexIdGroups,
// the still and logo setters, the hardware-composition flag and the queries from GUI threads; the
// buffer services from the card's threads. Every pause goes through j4sys_nap.
#pragma once

#include <gpucompose/CardBufferServices.h>
#include <gpucompose/GPURendererTypes.h>
#include <gpucompose/ImageWrapper.h>
#include <gpucompose/InputHandOver.h>
#include <gpucompose/InputImage.h>
#include <gpucompose/PGMOutput.h>
#include <gpucompose/RenderObjectBox.h>
#include <gpucompose/TexNumManager.h>
#include <gpucompose/ThumbnailOutput.h>

#include <fwqor/PerfMeasure.h>
#include <fwqor/Texture.h>

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/IPtzTracker.h>

#include <boost/thread/mutex.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) const char* getLibGPUComposeVersion();

namespace GPURenderer {

class CCommandIf;

class GPURenderer : public CardBufferServices {
public:
    enum OutputType : int {
        OUTPUT_PGM = 0,
        OUTPUT_NEXT = 1,
        OUTPUT_NEXT_THU = 2,
        OUTPUT_PGM_THU_SIM = 3,
        OUTPUT_CLN_THU_SIM = 4
    };
    enum SrcType : int { SRC_FILE = 0, SRC_TEST_PAT = 1, SRC_BLACK = 2, SRC_NO_FILL = 3 };
    enum AVIOInputNum : int {
        AVIO_KRB512_SDI = 0,
        AVIO_KRB512_HDMI_RGB = 1,
        AVIO_KRB511_SDI = 2,
        AVIO_KRB511_HDMI_RGB = 3,
        AVIO_KRB510_SDI1 = 4,
        AVIO_KRB510_SDI2 = 5,
        AVIO_ZQM_PGM = 6,
        AVIO_ZQM_CLEAN = 7,
        AVIO_ZQM_MOVIE = 8
    };

    explicit GPURenderer(unsigned int videoFormat);
    // Stops the card input before anything its threads use goes.
    ~GPURenderer() override;
    GPURenderer(const GPURenderer&) = delete;
    GPURenderer& operator=(const GPURenderer&) = delete;

    // The whole set-up: initPictures(), initPTZTracker(), then initCard().
    void init();
    // The GL side: the input pictures and test patterns, the outputs and the thumbnails.
    void initPictures();
    // The card's I/O (the inputs' textures to the card), after initPictures(); the tracker is told of
    // the frames from here on.
    void initCard();
    void render();

    int getNumMonitors() const { return mNumOutputMon; }
    int getNumThumbnails() const { return mNumOutputThumbnail + 1; }
    int getNumInputVideo() const { return mNumInputVideo; }
    int getNumInputMovie() const { return mNumInputMovie; }
    int getNumInputPgmClean() const { return mNumInputPgmClean; }
    int getNumInputStill() const { return mNumInputStill; }
    int getNumInputLogo() const { return mNumInputLogo; }
    int getNumInputSG() const { return mNumInputSG; }
    int32_t getNumStillImageMemories() const { return mNumInputStill / 2; }
    int32_t getNumLogoImageMemories() const { return mNumInputLogo / 2; }

    int32_t getIndexFromMonitorEnum(MonitorEnum monitor) const;
    int32_t getIndexFromThumbnailEnum(ThumbnailEnum thumbnail) const;
    void getTexIdGroups(std::vector<unsigned int>& rVecMonitorTexId,
                        std::vector<unsigned int>& rVecThumbnailTexId) const;
    void setRenderingAccent(MonitorEnum monitor, RenderingAccent accent);
    void setProgramCompositionWithHardware(bool useHW) { mIsUseHW.store(useHW, std::memory_order_release); }
    bool getProgramCompositionWithHardware() const { return mIsUseHW.load(std::memory_order_acquire); }

    std::vector<PGMOutput::Ptr>& getPGMOutput() { return mOutputMon; }
    std::vector<ThumbnailOutput::Ptr>& getThumbnailOutput() { return mOutputThumbnail; }
    std::vector<ThumbnailOutput::Ptr>& getStillThumbnailOutput() { return mOutputStillThumbnail; }
    std::vector<InputImage::Ptr>& getInputVideo() { return mInputVideo; }
    std::vector<InputImage::Ptr>& getInputMovie() { return mInputMovie; }
    std::vector<InputImage::Ptr>& getInputPgmClean() { return mInputPgmClean; }
    std::vector<InputImage::Ptr>& getInputStill() { return mInputStill; }
    std::vector<InputImage::Ptr>& getInputLogo() { return mInputLogo; }
    std::vector<InputImage::Ptr>& getInputSG() { return mInputSG; }
    int getNextRdTexNum() const { return mTexNumManager ? mTexNumManager->getNextRdTexNum() : 0; }

    void setCallbackMakeCurrentIo(Callback callback, void* userdata);
    void calcPerf();
    const std::vector<PerfMeasure::ProcTimeData>& getPerfData() const { return mProcTime; }

    // Buffer services of the card's threads (ch 0 to 8, an AVIOInputNum).
    void makeIOBoardContextCurrent() override;
    int getNumPbo(int ch) override;
    unsigned char* mapPbo(int ch, int id) override;
    void unmapPbo(int ch, int id) override;
    unsigned char* getInBufAddr(int ch, int id) override;
    int fillBuffer(int ch, int frameBuffer) override;
    void filledBuffer(int ch, int id, bool stored) override;
    // The buffer of channel ch that the last pass uploaded (the render thread's).
    int uploadedBuffer(int ch) const { return mHandOver[static_cast<size_t>(ch)].held(); }

    // Still and logo memories.
    void setStillImage(int32_t id, std::shared_ptr<ImageWrapper> spImage);
    void setLogoImage(int32_t id, std::shared_ptr<ImageWrapper> spImage);
    int32_t getStillImagePhysicalId(int32_t logicId) const;
    int32_t getLogoImagePhysicalId(int32_t logicId) const;
    std::vector<int32_t> getStillImagePhysicalId() const { return mStillImagePhyId; }
    std::vector<int32_t> getLogoImagePhysicalId() const { return mLogoImagePhyId; }
    int32_t updateStillImagePhysicalId(int32_t logicId);
    int32_t updateLogoImagePhysicalId(int32_t logicId);
    void copyStillImagesToGLTexs();
    void copyLogoImagesToGLTexs();
    void copyStillImageToGLTex(int32_t stillImageId, const std::shared_ptr<ImageWrapper>& rSpImage);
    void copyLogoImageToGLTex(int32_t logoImageId, const std::shared_ptr<ImageWrapper>& rSpImage);
    bool waitStillAndLogoReady() const;
    std::shared_ptr<ImageWrapper> getBlackTransparentStill();
    std::shared_ptr<ImageWrapper> getBlackTransparentLogo();

    // The card's state as initIO settled it, and the source frame index.
    bool isIOBoard() const { return mIsIOBoard; }
    bool isUsePBO() const { return mIsUsePBO; }
    int getFcnt() const { return mFcnt; }
    // The ring slot the running pass renders into; -1 between passes (a slot is free for the GUI from
    // its publication on).
    int getRenderingSlot() const { return mRenderingSlot.load(std::memory_order_acquire); }
    // The framebuffer slot the last pass drew into (the render thread's).
    int lastRenderedSlot() const { return mFboNum; }
    const std::vector<Texture::Ptr>& getIoTexture() const { return mIoTexture; }
    // Test switch: the next init uploads through pixel buffers whatever the GL vendor.
    static void setForcePBO(bool force);

    // The PTZ tracker link: the tracker gets the frame geometry and the video inputs' buffers at init
    // and, once the card has started, a message per pass; its results become the two tracking boxes of
    // the NEXT output.
    void initPTZTracker();
    // srcId: the buffer of the tracked input's ring that the tracker reads.
    void executePTZTracker(int srcId);
    void shutdownPTZTracker();
    void PTZTrackerProcessFinished();
    static void callbackPTZTrackerProcessFinished(void* userData);
    void printAutoTrackingResult() {}
    // The two boxes of a result: the target (outlined, coloured by status) and the search area.
    static void fillAutoTrackingBoxes(const PtzTracker::PtzTrackerResult& result,
                                      std::vector<RenderObjectBox::BoxParam>& boxes);
    const PtzTracker::PtzTrackerInitParam& getPTZTrackerInitParam() const { return mPTZTrackerInitParam; }

protected:
    // The input-texture table, for tests that stand a channel's texture in.
    std::vector<Texture::Ptr>& ioTextures() { return mIoTexture; }

private:
    void initOnConstruct();
    void initIO();
    void nap(double milliseconds) const;
    // Pixel-buffer path: the card's frame of the tracked input into its host buffer.
    void readBackTrackedInput(int srcId);
    // The buffer of the tracked input that this pass uploads (of uploadBuffer, per channel); frame id
    // mFcnt when no video input is tracked.
    int trackedBuffer(const int* uploadBuffer) const;
    // The input image of card channel ch (an AVIOInputNum).
    InputImage& ioInput(uint32_t ch);

    uint32_t mVfmt;
    int mFcnt = 0;
    const int mNumBufFBO = 4;
    const int mNumInputVideo = 6;
    const int mNumInputMovie = 1;
    const int mNumInputPgmClean = 2;
    const int mNumInputStill = 16;
    const int mNumInputLogo = 8;
    const int mNumInputSG = 3;
    const int mNumOutputMon = 5;
    const int mNumOutputThumbnail = 9;
    const std::string mImageFilePath;
    std::vector<int32_t> mStillImagePhyId;
    std::vector<int32_t> mLogoImagePhyId;
    std::vector<InputImage::Ptr> mInputPgmClean, mInputMovie, mInputVideo, mInputStill, mInputLogo, mInputSG;
    std::vector<PGMOutput::Ptr> mOutputMon;
    std::vector<ThumbnailOutput::Ptr> mOutputThumbnail;
    std::vector<ThumbnailOutput::Ptr> mOutputStillThumbnail;
    std::vector<std::string> mSrcFileName;
    std::vector<uint32_t> mSrcTestPattern;
    std::shared_ptr<TexNumManager> mTexNumManager;
    bool mIsUsePBO = false;
    CallbackData mCallbackMakeCurrentIo;
    // No card until initIO has opened one: frames rendered before it are paced as without a card.
    bool mIsIOBoard = false;
    std::shared_ptr<CCommandIf> mIoCmd;
    std::vector<Texture::Ptr> mIoTexture;
    const uint32_t mNumIo = 9;
    // Per channel: the buffer the render thread uploads and the one the card's worker fills.
    std::vector<InputHandOver> mHandOver = std::vector<InputHandOver>(9, InputHandOver(2));
    // The frame id the last pass uploaded into (-1 before the first): the next pass draws from it, so a
    // pass that missed frame syncs still draws the newest upload.
    int mUploadedFcnt = -1;
    std::vector<PerfMeasure::ProcTimeData> mProcTime;
    double mStartTime = 0, mEndTime = 0;
    double mFSyncWaitTime = 0, mRenderingTime = 0, mTexDownloadTime = 0;
    double mAdjCallbackStartTime = 0, mAdjCallbackEndTime = 0, mAdjCallbackTime = 0;
    double mAdjTime = 0;

    mutable boost::mutex mStillImageMutex;
    std::vector<std::shared_ptr<ImageWrapper>> mVecSpStillImage;
    std::vector<bool> mVecSetStillImage;
    const int32_t mStillImageWidth = 960;
    const int32_t mStillImageHeight = 540;
    const int32_t mStillImagePitch = 3840;
    std::atomic<bool> mIsSetStillImage{false};

    mutable boost::mutex mLogoImageMutex;
    std::vector<std::shared_ptr<ImageWrapper>> mVecSpLogoImage;
    std::vector<bool> mVecSetLogoImage;
    const int32_t mLogoImageWidth = 160;
    const int32_t mLogoImageHeight = 160;
    const int32_t mLogoImagePitch = 640;
    std::atomic<bool> mIsSetLogoImage{false};

    std::shared_ptr<PtzTracker::IPtzTracker> mPTZTracker;
    PtzTracker::PtzTrackerInitParam mPTZTrackerInitParam;
    PtzTracker::PtzTrackerResult mPtzTrackerResult;
    const int mNumAutoTrackingBox = 2;
    std::vector<RenderObjectBox::BoxParam> mAutoTrackingBoxParams;
    // The same tracker's user side: which input it tracks, for the pixel-buffer read-back.
    std::shared_ptr<PtzTracker::IAutoTracking> mPTZAutoTracking;
    // The tracker took the last frame message (its thread runs).
    bool mPTZTrackerTookFrame = false;
    // The card has started (initCard): from then on each pass tells the tracker of its frame.
    bool mPTZTrackerFed = false;

    const SrcType mDefaultSrcType = SRC_FILE;
    std::atomic<bool> mIsUseHW{false};
    int mPTZStartAreaNum = 0;

    // Ring position and first pass of this core (the system has one core per process).
    int mFboNum = 0;
    std::atomic<int> mRenderingSlot{-1};
    bool mFirstPass = true;
    // calcPerf's counters.
    int mPerfFcnt = 0;
    double mPerfPrevStart = 0;
    bool mPerfFirstTime = true;
};

} // namespace GPURenderer
