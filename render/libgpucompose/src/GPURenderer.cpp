/*
 * Runs the renderer's frame loop and owns the inputs, outputs, image memories and links to the
 * card and the tracker. Set-up makes the pictures first, then the tracker link, then starts the
 * card, because each step uses what the one before made. Each pass of render() takes the newest
 * filled buffer per card input, draws the outputs from the textures uploaded one pass earlier,
 * uploads the taken buffers and then publishes the finished output slot. Card workers meet the
 * render thread in mHandOver; new stills and logos wait under a mutex until the end of a pass.
 */
#include <gpucompose/GPURenderer.h>

#include <fwqor/VideoTestImage.h>

#include "../J4IO/CmdIf.h"

#include <j4sys.h>
#include <j4sys_nap.h>

#include <epoxy/gl.h>

#include <boost/thread/lock_guard.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// The attribute keeps the string in the binary even though no code uses its value.
const char kIdentification[] __attribute__((used)) = "GPU Renderer : Rev.12603";
std::atomic<bool> gForcePBO{false};

// An unset variable gives an empty string; building a std::string from the null pointer of getenv
// would be undefined.
std::string envOrEmpty(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}
} // namespace

extern "C" const char* getLibGPUComposeVersion() {
    (void)kIdentification;
    // The same number stands in kIdentification, so change both together.
    return "12603";
}

namespace GPURenderer {

// Read once, in initPictures, so it has an effect only when set before the set-up. It can turn
// pixel buffers on but not off: with false the GL vendor still decides.
void GPURenderer::setForcePBO(bool force) {
    gForcePBO.store(force);
}

// The two variables are put together as they are, with no separator added: "/r" and "/usr" give
// "/r/usr/share/orvanta/test_images". The image memories are set up here without GL, so
// setStillImage and setLogoImage can be called before init; the upload then waits for the first
// pass.
GPURenderer::GPURenderer(unsigned int videoFormat)
    : mVfmt(videoFormat),
      mImageFilePath(envOrEmpty("QV_ROOT") + envOrEmpty("QV_PREFIX") + "/share/orvanta/test_images") {
    initOnConstruct();
}

GPURenderer::~GPURenderer() {
    // The card's threads write into the input textures: they end before anything goes.
    if (mIoCmd && mIoCmd->bbInOut())
        mIoCmd->cmd_bbinout_stop();
    // The tracker reads the input buffers and calls back into this object.
    shutdownPTZTracker();
    mIoCmd.reset();
}

void GPURenderer::nap(double milliseconds) const {
    if (milliseconds <= 0)
        return;
    // Whole seconds and the rest are split because tv_nsec must stay below one billion: 1500 ms
    // becomes 1500000 us, then 1 s and 500000000 ns.
    const long us = static_cast<long>(milliseconds * 1000.0);
    struct timespec ts;
    ts.tv_sec = us / 1000000;
    ts.tv_nsec = (us % 1000000) * 1000;
    j4sys_nap(&ts);
}

// The order matters: the tracker link and the card set-up both take textures out of mInputVideo,
// which initPictures fills. The parts can also run separately, with passes between them, as long
// as the order is kept.
void GPURenderer::init() {
    initPictures();
    initPTZTracker();
    initCard();
}

void GPURenderer::initPictures() {
    // Many rings show the same few test pictures: each file is decoded once for them all.
    VideoTestImage::DecodeOnce decodeOnce;
    // Needs a current GL context; without one the vendor string can be null, which is why it is
    // tested before the search.
    const GLubyte* vendor = glGetString(GL_VENDOR);
    mIsUsePBO = (vendor && std::strstr(reinterpret_cast<const char*>(vendor), "NVIDIA")) || gForcePBO.load();

    // Slots 0 to 5 are for the video inputs, 6 to 9 repeat IN_1 to IN_4, 10 to 12 are for the
    // stills and 15 and 16 for the logos. The other slots stay empty and are not read below.
    mSrcFileName.assign(20, std::string());
    for (int i = 0; i < 6; ++i)
        mSrcFileName[i] = mImageFilePath + "/IN_" + std::to_string(i + 1) + "_960x540.ppm";
    for (int i = 0; i < 4; ++i)
        mSrcFileName[6 + i] = mImageFilePath + "/IN_" + std::to_string(i + 1) + "_960x540.ppm";
    mSrcFileName[10] = mImageFilePath + "/lower-third-halvern-1_960x540.png";
    mSrcFileName[11] = mImageFilePath + "/lower-third-halvern-2_960x540.png";
    mSrcFileName[12] = mImageFilePath + "/lower-third-tokyo_960x540.png";
    mSrcFileName[15] = mImageFilePath + "/logo_160x160.png";
    mSrcFileName[16] = mImageFilePath + "/logo_160x160-1.png";
    mSrcTestPattern.resize(23);
    for (uint32_t i = 0; i < 22; ++i)
        mSrcTestPattern[i] = i;
    mSrcTestPattern[22] = 0xFFFFFFFFu;

    // The card's inputs and the tracker read and write their rings' host buffers; the stills, logos
    // and signal generator pictures are replaced on the GPU only, so theirs (27 buffers, some 33 MB)
    // would be written once at the start and never again (host: false).
    auto fromFile = [](std::vector<InputImage::Ptr>& v, const std::string& file, bool pbo, uint32_t n,
                       uint32_t w, uint32_t h, bool host = true) {
        v.push_back(std::make_shared<InputImage>(file, false, false, false, false, pbo, n, w, h, host));
        v.back()->fillPBOAndGLTexFromVideoInBufData();
    };
    auto fromPattern = [](std::vector<InputImage::Ptr>& v, uint32_t pattern, bool pbo, uint32_t n, uint32_t w,
                          uint32_t h, bool host = true) {
        v.push_back(std::make_shared<InputImage>(pattern, false, false, false, false, pbo, n, w, h, host));
        v.back()->fillPBOAndGLTexFromVideoInBufData();
    };
    // The card inputs get rings of two buffers, so that one can be filled while the other is
    // uploaded. The count has to stay a power of two, since readBackTrackedInput picks the buffer
    // with a bit mask.
    for (int i = 0; i < mNumInputVideo; ++i)
        fromFile(mInputVideo, mSrcFileName[i], mIsUsePBO, 2, 960, 540);
    fromFile(mInputMovie, mSrcFileName[7], mIsUsePBO, 2, 960, 540);
    fromFile(mInputPgmClean, mSrcFileName[8], mIsUsePBO, 2, 960, 540);
    fromPattern(mInputPgmClean, mSrcTestPattern[9], mIsUsePBO, 2, 480, 270);
    // Physical images 2n and 2n + 1 belong to memory n, so i / 2 gives both the same picture:
    // images 0 and 1 take file 10, 2 and 3 file 11, 4 and 5 file 12, and 6 and 7 file 10 again.
    for (int i = 0; i < mNumInputStill; ++i)
        fromFile(mInputStill, mSrcFileName[10 + (i / 2) % 3], false, 1, 960, 540, false);
    // Pairs as for the stills, with two files: images 0 and 1 take file 15, 2 and 3 file 16, 4 and
    // 5 file 15 again.
    for (int i = 0; i < mNumInputLogo; ++i)
        fromFile(mInputLogo, mSrcFileName[15 + (i / 2) % 2], false, 1, 160, 160, false);
    for (uint32_t p : {20u, 17u, 18u})
        fromPattern(mInputSG, mSrcTestPattern[p], false, 1, 192, 108, false);

    const struct {
        const char* name;
        int w, h;
    } outputs[] = {{"PGM GUI Out", 640, 360},
                   {"NEXT GUI Out", 640, 360},
                   {"NEXT Thumbnail GUI Out", 214, 120},
                   {"PGM Thumbnail GUI Out", 214, 120},
                   {"Clean Thumbnail GUI Out", 214, 120}};
    // The position in the table is the index into mOutputMon, so the order must agree with the
    // OUTPUT_ constants and with getIndexFromMonitorEnum, which counts on PGM at 0 and NEXT at 1.
    for (const auto& o : outputs) {
        mOutputMon.push_back(std::make_shared<PGMOutput>(o.name, 0, 0, o.w, o.h, false, false, mNumBufFBO));
        if (mOutputMon.size() == 1)
            mAutoTrackingBoxParams.assign(static_cast<size_t>(mNumAutoTrackingBox),
                                          RenderObjectBox::BoxParam{});
    }

    // These rings have as many slots as those of the monitor outputs, so the one slot number of a
    // pass is valid for all of them. Index 8 is the clean picture, hence its own resize type.
    for (int i = 0; i < mNumOutputThumbnail; ++i)
        mOutputThumbnail.push_back(std::make_shared<ThumbnailOutput>(
            "THUMBNAIL Out", 0, 0, 214, 120, static_cast<uint32_t>(mNumBufFBO),
            i == 8 ? RenderObjectResize::RESIZE_XY_2x1 : RenderObjectResize::RESIZE_XY));
    // One thumbnail per physical still with a single slot, since it is redrawn only when its still
    // is replaced and not in every pass.
    for (int i = 0; i < mNumInputStill; ++i) {
        mOutputStillThumbnail.push_back(std::make_shared<ThumbnailOutput>(
            "STILL THUMBNAIL Out", 0, 0, 214, 120, 1, RenderObjectResize::RESIZE_XY));
        // Still thumbnail p shows physical still image p.
        mOutputStillThumbnail.back()->setSrcTexture(mInputStill[i]->getTexture());
    }

    // Must be given the same count as the output rings, because its numbers are used directly as
    // their slots.
    mTexNumManager = std::make_shared<TexNumManager>(mNumBufFBO);
}

void GPURenderer::initCard() {
    initIO();
    mProcTime.assign(7, PerfMeasure::ProcTimeData());
    // Opens the gate in executePTZTracker: passes run before this point do not announce frames to
    // the tracker.
    mPTZTrackerFed = true;
}

void GPURenderer::initIO() {
    mIoCmd = std::make_shared<CCommandIf>(mVfmt);
    // The loop below dereferences every entry, so each of the mNumIo channels needs a texture
    // here: six videos, PGM, clean and movie. ioInput has to map the channels in the same way.
    mIoTexture.assign(mNumIo, nullptr);
    for (int i = 0; i < 6; ++i)
        mIoTexture[i] = mInputVideo[i]->getTexture();
    mIoTexture[AVIO_ZQM_PGM] = mInputPgmClean[0]->getTexture();
    mIoTexture[AVIO_ZQM_CLEAN] = mInputPgmClean[1]->getTexture();
    mIoTexture[AVIO_ZQM_MOVIE] = mInputMovie[0]->getTexture();
    mHandOver.clear();
    // One hand-over per channel, in channel order and sized to that channel's ring, so that the
    // channel number indexes both lists.
    for (const auto& t : mIoTexture)
        mHandOver.emplace_back(static_cast<int>(t->getNumBuffers()));

    const int r = mIoCmd->initialise();
    // No card, or the card emulation: the card inputs show the still images (on the emulation all but
    // the movie picture). The emulation is no fault of the card: initialise has said once, as
    // information, that it runs on it ("GPUR 449").
    if (r != 0 && r != CCommandIf::MOVIE_PICTURE_ONLY)
        j4sys_syslog(4, "GPUR 300: GPURenderer::%s():AVIO board init error! => use still image\n", "initIO");
    if (r != 0 && r != CCommandIf::MOVIE_PICTURE_ONLY) {
        // Without a card no worker is started. The passes then keep their own time, and the PGM
        // and clean thumbnails are drawn here instead of coming from card inputs.
        mIsIOBoard = false;
        mIsUseHW.store(false);
        for (auto& t : mIoTexture)
            t->setColFormat(GL_RGBA);
        return;
    }
    // On the card emulation only the movie picture comes from the card, into the movie input's buffers;
    // everything else stays as without a card: the passes keep their own pace and frame count (the
    // panel's timing is the one of a box without a card), the thumbnails the GPU's own.
    mIsIOBoard = r == 0;
    // Decides in render and getTexIdGroups alike where the PGM and clean thumbnails come from.
    // With the emulation it is false, although the card threads are started below.
    mIsUseHW.store(r == 0);
    const std::vector<bool> enabled = mIoCmd->getIsResourceEnable();
    // Channels the card feeds carry BGRA, the others keep their RGBA file pictures. A list shorter
    // than mNumIo counts as disabled for the rest.
    for (uint32_t i = 0; i < mNumIo; ++i)
        mIoTexture[i]->setColFormat(i < enabled.size() && enabled[i] ? GL_BGRA : GL_RGBA);
    // Started last, because the card's threads call back into this object for buffers and need the
    // textures, colour formats and hand-overs to be in place.
    mIoCmd->cmd_bbinout_init(this, mIsUsePBO);
    mIoCmd->cmd_bbinout_start();
    mIoCmd->waitForInitFinishMessage();
}

void GPURenderer::render() {
    // 1. Frame sync (bounded: a card that stops syncing leaves the pass with the last frame id).
    if (mIsIOBoard) {
        mStartTime = PerfMeasure::getCurrentTimeInSec();
        // A negative result leaves mFcnt as it was, so the pass goes on with the last frame id
        // instead of stopping.
        const int fcnt = mIoCmd->waitForFSyncMessage(1000);
        if (fcnt >= 0)
            mFcnt = fcnt;
        mEndTime = PerfMeasure::getCurrentTimeInSec();
        mFSyncWaitTime = mEndTime - mStartTime;
    } else {
        // Stands in for the wait on the card. The padding at the end counts from after this nap,
        // so a pass without a card lasts about 12 + 20 = 32 ms if its work fits into 20 ms.
        nap(12);
    }
    // Each card input's newest whole picture, taken from its worker: this pass uploads it, the tracker
    // reads it, and the worker fills another buffer meanwhile (without a new one, the last is repeated).
    int uploadBuffer[9];
    // The array above has nine places, so mNumIo must not grow past nine without it. The buffers
    // are taken once and kept for the whole pass, so the tracker and the upload use the same
    // picture.
    for (uint32_t ch = 0; ch < mNumIo; ++ch)
        uploadBuffer[ch] = mHandOver[ch].take(mFcnt);
    // 2. The tracker learns of the frame.
    mAdjCallbackStartTime = PerfMeasure::getCurrentTimeInSec();
    executePTZTracker(trackedBuffer(uploadBuffer));

    // 3.-4. The outputs, from the inputs uploaded in the previous pass.
    mStartTime = PerfMeasure::getCurrentTimeInSec();
    const int fboNum = mTexNumManager->getNextWrTexNum();
    mFboNum = fboNum;
    // Shows which slot is being drawn until it is set back to -1 at the end of the pass.
    mRenderingSlot.store(fboNum, std::memory_order_release);
    // The outputs lag the inputs by one pass. If the last pass uploaded frame 41 and this one has
    // frame 42, the outputs draw from 41, which the last glFinish completed, and 42 is uploaded
    // afterwards.
    const int srcFcnt = mUploadedFcnt;
    mOutputMon[OUTPUT_PGM]->render(srcFcnt, fboNum);
    mOutputMon[OUTPUT_NEXT]->render(srcFcnt, fboNum);
    // Thumbnails 7 and 8 show the card's PGM and clean inputs. Without the card they are left out
    // and the two SIM outputs below take their place; getTexIdGroups has to make the same choice.
    const int numThumbToRender = mIsUseHW.load(std::memory_order_acquire) ? 9 : 7;
    for (int i = 0; i < numThumbToRender; ++i)
        mOutputThumbnail[i]->render(srcFcnt, fboNum);
    mOutputMon[OUTPUT_NEXT_THU]->render(srcFcnt, fboNum);
    if (!mIsUseHW.load(std::memory_order_acquire)) {
        mOutputMon[OUTPUT_PGM_THU_SIM]->render(srcFcnt, fboNum);
        mOutputMon[OUTPUT_CLN_THU_SIM]->render(srcFcnt, fboNum);
    }
    mEndTime = PerfMeasure::getCurrentTimeInSec();
    mRenderingTime = mEndTime - mStartTime;
    mStartTime = mEndTime;

    // 6. This frame's inputs: each the buffer taken above, into the textures of frame id mFcnt.
    for (const uint32_t ch : {AVIO_KRB512_SDI, AVIO_KRB512_HDMI_RGB, AVIO_KRB511_SDI, AVIO_KRB511_HDMI_RGB,
                              AVIO_KRB510_SDI1, AVIO_KRB510_SDI2, AVIO_ZQM_MOVIE, AVIO_ZQM_PGM, AVIO_ZQM_CLEAN}) {
        InputImage& in = ioInput(ch);
        if (mIsUsePBO)
            in.copyVideoInPBOToGLTex(uploadBuffer[ch], mFcnt);
        else
            in.copyVideoInBufToGLTex(uploadBuffer[ch], mFcnt);
        in.render(mFcnt);
    }
    // Moves on only after all nine uploads, so the next pass finds every input under the same
    // frame id.
    mUploadedFcnt = mFcnt;
    // 7. Stills, logos and the signal generator once.
    if (mFirstPass) {
        // These pictures do not change from frame to frame. Later on, a still or logo is rendered
        // again only when its memory gets a new picture.
        mFirstPass = false;
        for (auto* v : {&mInputStill, &mInputLogo, &mInputSG})
            for (auto& in : *v)
                in->render(mFcnt);
    }
    // Waits until the GPU has done all the work of the pass. The slot published below is then
    // complete for readers on other contexts, and the time measured here includes the GPU's share.
    glFinish();
    mEndTime = PerfMeasure::getCurrentTimeInSec();
    mTexDownloadTime = mEndTime - mStartTime;

    // 9. End the pass about 20 ms after the frame sync.
    mAdjCallbackEndTime = PerfMeasure::getCurrentTimeInSec();
    mAdjCallbackTime = mAdjCallbackEndTime - mAdjCallbackStartTime;
    // After 8 ms of work the pass naps 12 ms; after 25 ms the result is -5, which becomes 0, and
    // the pass ends late without a nap.
    mAdjTime = 20.0 - 1000.0 * mAdjCallbackTime;
    if (mAdjTime < 0)
        mAdjTime = 0;
    // Reached only if the clock went back by more than 10 ms during the pass; it keeps such a jump
    // from turning into a long sleep.
    if (mAdjTime > 30)
        mAdjTime = 30;
    nap(mAdjTime);

    mRenderingSlot.store(-1, std::memory_order_release);
    // Readers get the new slot only here, after the nap, so it appears about 20 ms after the frame
    // sync however short the drawing was.
    mTexNumManager->setLatestWrTexNum(fboNum);
    // Waiting stills and logos are uploaded after the outputs are drawn, so this thread does not
    // change a picture in the middle of a pass.
    copyStillImagesToGLTexs();
    copyLogoImagesToGLTexs();
    // Without a card nobody delivers frame ids, so they are counted here and go from 255 back to
    // 0.
    if (!mIsIOBoard)
        mFcnt = (mFcnt + 1) % 256;
}

int32_t GPURenderer::getIndexFromMonitorEnum(MonitorEnum monitor) const {
    return monitor == MON_NEXT ? 1 : 0;
}

// The enum value serves as the index. Anything outside THN_PGM to THN_VIN_6 gives -1, which the
// caller must test before indexing.
int32_t GPURenderer::getIndexFromThumbnailEnum(ThumbnailEnum thumbnail) const {
    return (thumbnail >= THN_PGM && thumbnail <= THN_VIN_6) ? static_cast<int32_t>(thumbnail) : -1;
}

void GPURenderer::getTexIdGroups(std::vector<unsigned int>& rVecMonitorTexId,
                                 std::vector<unsigned int>& rVecThumbnailTexId) const {
    // The slot is taken once for all textures, so the monitors and thumbnails handed out belong to
    // the same pass.
    const int texNum = getNextRdTexNum();
    const uint32_t t = static_cast<uint32_t>(texNum);
    rVecMonitorTexId.resize(static_cast<size_t>(mNumOutputMon), 0);
    rVecMonitorTexId[getIndexFromMonitorEnum(MON_PGM)] =
        mOutputMon[OUTPUT_PGM]->getTgtTexture()->getGLTexID(t);
    rVecMonitorTexId[getIndexFromMonitorEnum(MON_NEXT)] =
        mOutputMon[OUTPUT_NEXT]->getTgtTexture()->getGLTexID(t);
    // The extra entry makes room for THN_NEXT, which is drawn by a monitor output and has no place
    // in mOutputThumbnail.
    rVecThumbnailTexId.resize(static_cast<size_t>(mNumOutputThumbnail + 1), 0);
    const ThumbnailEnum vin[6] = {THN_VIN_1, THN_VIN_2, THN_VIN_3, THN_VIN_4, THN_VIN_5, THN_VIN_6};
    for (int i = 0; i < 6; ++i)
        rVecThumbnailTexId[vin[i]] = mOutputThumbnail[i]->getTgtTexture()->getGLTexID(t);
    rVecThumbnailTexId[THN_MOVIE_IN_1] = mOutputThumbnail[6]->getTgtTexture()->getGLTexID(t);
    const bool hw = mIsUseHW.load(std::memory_order_acquire);
    rVecThumbnailTexId[THN_PGM] = hw ? mOutputThumbnail[7]->getTgtTexture()->getGLTexID(t)
                                     : mOutputMon[OUTPUT_PGM_THU_SIM]->getTgtTexture()->getGLTexID(t);
    rVecThumbnailTexId[THN_CLEAN] = hw ? mOutputThumbnail[8]->getTgtTexture()->getGLTexID(t)
                                       : mOutputMon[OUTPUT_CLN_THU_SIM]->getTgtTexture()->getGLTexID(t);
    rVecThumbnailTexId[THN_NEXT] = mOutputMon[OUTPUT_NEXT_THU]->getTgtTexture()->getGLTexID(t);
}

void GPURenderer::setRenderingAccent(MonitorEnum monitor, RenderingAccent accent) {
    mOutputMon[getIndexFromMonitorEnum(monitor)]->setRenderingAccent(accent);
}

// Stored without a lock, so set it before initCard starts the card's threads, which use it to make
// their GL context current.
void GPURenderer::setCallbackMakeCurrentIo(Callback callback, void* userdata) {
    mCallbackMakeCurrentIo.callback = callback;
    mCallbackMakeCurrentIo.userdata = userdata;
}

void GPURenderer::calcPerf() {
    const double currentTime = PerfMeasure::getCurrentTimeInSec();
    const double interval = currentTime - mPerfPrevStart;
    mPerfPrevStart = currentTime;
    ++mPerfFcnt;
    if (mProcTime.size() < 7)
        mProcTime.resize(7);
    // The names and averaging lengths are set once, when the counter has passed 100. The seventh
    // record gets lengths but no name, as there are only six names.
    if (mPerfFcnt > 100 && mPerfFirstTime) {
        const char* names[6] = {"FPS        ", "Texture Download", "Rendering  ",
                                "Total      ", "FSyncWait  ",      "SleepBeforeCallback"};
        for (size_t i = 0; i < mProcTime.size(); ++i) {
            PerfMeasure::initProcTimeData(mProcTime[i]);
            mProcTime[i].aveInterval = 30;
            mProcTime[i].minMaxInterval = 150;
            if (i < 6)
                mProcTime[i].name = names[i];
        }
        mPerfFirstTime = false;
    }
    // A call interval of 25 ms gives 40 frames per second here and 25 ms in record 3. An interval
    // of zero gives 0 instead of a division by zero.
    mProcTime[0].time = static_cast<float>(interval > 0 ? 1.0 / interval : 0.0);
    mProcTime[1].time = static_cast<float>(1000.0 * mTexDownloadTime);
    mProcTime[2].time = static_cast<float>(1000.0 * mRenderingTime);
    mProcTime[3].time = static_cast<float>(1000.0 * interval);
    mProcTime[4].time = static_cast<float>(1000.0 * mFSyncWaitTime);
    // Already in milliseconds, unlike the other times, which are kept in seconds and multiplied by
    // 1000.
    mProcTime[5].time = static_cast<float>(mAdjTime);
    for (auto& p : mProcTime)
        PerfMeasure::avarageProcTime(p);
}

// ---------------------------------------------------------------------------------------------------
// PTZ tracker link.

// Before the card starts (initPictures made the inputs' buffers): the main panel starts the tracker's
// thread as soon as the renderer's init has returned, and the thread takes the buffers it is started with.
void GPURenderer::initPTZTracker() {
    std::printf("called 000\n");
    std::fflush(stdout);
    // One input supplies width, height and pitch for all rings. This holds because initPictures
    // makes every video input 960 x 540; an input of another size would be read with the wrong
    // geometry.
    const Texture::Ptr& geometry = mInputVideo[AVIO_KRB510_SDI2]->getTexture();
    std::printf("called 001\n");
    std::fflush(stdout);
    mPTZTracker = PtzTracker::IPtzTracker::createInstance();
    mPTZAutoTracking = PtzTracker::IAutoTracking::createInstance();
    std::printf("called 002\n");
    std::fflush(stdout);
    mPTZTracker->setCallbackProcessFinished(&GPURenderer::callbackPTZTrackerProcessFinished, this);
    // The tracker reads host buffers; on the pixel-buffer path each pass copies the tracked input's frame
    // into its host buffer first (readBackTrackedInput).
    if (mIsUsePBO)
        j4sys_syslog(4, "GPURenderer::%s():PBO is not supported for PTZTracker input buffer!\n",
                     "initPTZTracker");
    mPTZTrackerInitParam.width = static_cast<int32_t>(geometry->getWidth());
    mPTZTrackerInitParam.height = static_cast<int32_t>(geometry->getHeight());
    mPTZTrackerInitParam.pitch = static_cast<int32_t>(geometry->getPitch());
    mPTZTrackerInitParam.bytePerPix = static_cast<int32_t>(geometry->getBytePerPix());
    mPTZTrackerInitParam.inBuf.clear();
    for (uint32_t i = 0; i < geometry->getNumBuffers(); ++i)
        mPTZTrackerInitParam.inBuf.push_back(geometry->getAddress(i));
    // Indexed by input number, the same number getTrackedInput returns. The tracker gets plain
    // addresses, so the textures have to stay alive until shutdownPTZTracker has taken the list
    // back.
    mPTZTrackerInitParam.inBufArry.resize(static_cast<size_t>(mNumInputVideo));
    for (int v = 0; v < mNumInputVideo; ++v) {
        std::vector<void*> ring;
        const Texture::Ptr& t = mInputVideo[static_cast<size_t>(v)]->getTexture();
        for (uint32_t i = 0; i < t->getNumBuffers(); ++i)
            ring.push_back(t->getAddress(i));
        mPTZTrackerInitParam.inBufArry[static_cast<size_t>(v)] = ring;
    }
    mPTZTracker->setInitParam(mPTZTrackerInitParam);
}

// The frames of the set-up pause, before the card starts, are the host's views' alone.
void GPURenderer::executePTZTracker(int srcId) {
    if (!mPTZTracker || !mPTZTrackerFed)
        return;
    // The copy is made only if the tracker took the last announced frame, so a tracker that takes
    // none does not cost a read-back in every pass.
    if (mIsUsePBO && mPTZTrackerTookFrame)
        readBackTrackedInput(srcId);
    mPTZTrackerTookFrame = mPTZTracker->sendInputDataReadyMessage(srcId, mPTZStartAreaNum);
}

int GPURenderer::trackedBuffer(const int* uploadBuffer) const {
    int id = -1;
    // Falls back to the frame id when no valid input is tracked. Otherwise the tracker is told the
    // very buffer this pass uploads for that input.
    if (!mPTZTracker || !mPTZTrackerFed || !mPTZTracker->getTrackedInput(id) || id < 0 || id >= mNumInputVideo)
        return mFcnt;
    return uploadBuffer[id];
}

void GPURenderer::readBackTrackedInput(int srcId) {
    int id = -1;
    if (!mPTZTracker || !mPTZTracker->getTrackedInput(id) || id < 0 || id >= mNumInputVideo)
        return;
    const Texture::Ptr& t = mIoTexture[static_cast<size_t>(id)];
    if (!t || !t->getIsPBO())
        return;
    // The buffer the card's threads filled, which this pass uploads: the tracker sees the picture the
    // outputs draw from the next pass on, as on the host-buffer path.
    const uint32_t i = static_cast<uint32_t>(srcId) & (t->getNumBuffers() - 1);
    void* host = t->getHostBufPtr(i);
    if (!host)
        return;
    // The smaller of buffer size and picture size, so the copy cannot write past the host buffer.
    const size_t size = std::min(t->getHostBufSize(), static_cast<size_t>(t->getPitch()) * t->getHeight());
    glBindBuffer(GL_COPY_READ_BUFFER, t->getPboID(i));
    // Returns only when the data is in host memory, so the frame can be announced to the tracker
    // right afterwards. The offset leads to the start of the picture inside the pixel buffer.
    glGetBufferSubData(GL_COPY_READ_BUFFER, static_cast<GLintptr>(t->getPboOffset(i)),
                       static_cast<GLsizeiptr>(size), host);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
}

void GPURenderer::shutdownPTZTracker() {
    if (!mPTZTracker)
        return;
    mPTZTracker->shutdown();
    // The tracker object outlives this core (the main panel shares it): a thread started later must
    // neither call back into this object nor read its buffers.
    mPTZTracker->setCallbackProcessFinished(nullptr, nullptr);
    mPTZTracker->setInitParam(PtzTracker::PtzTrackerInitParam());
}

// The tracker takes a plain function, so the object travels as userData, set in initPTZTracker.
// After the shutdown that pointer is null and nothing is called.
void GPURenderer::callbackPTZTrackerProcessFinished(void* userData) {
    if (userData)
        static_cast<GPURenderer*>(userData)->PTZTrackerProcessFinished();
}

void GPURenderer::fillAutoTrackingBoxes(const PtzTracker::PtzTrackerResult& result,
                                        std::vector<RenderObjectBox::BoxParam>& boxes) {
    // The list only grows, never shrinks. Two entries are needed for the writes below, and
    // RenderObjectPtzBox ignores a shorter list.
    if (boxes.size() < 2)
        boxes.resize(2, RenderObjectBox::BoxParam{});
    float r, g, b;
    // The status picks the colour of the target box: green while running, amber (220 / 255 =
    // 0.8627451 in green) when lost, red on failure and grey (179 / 255 = 0.7019608) for anything
    // else.
    switch (result.status) {
    case PtzTracker::PTZ_TRACKER_STATUS_RUNNING:
    case PtzTracker::PTZ_TRACKER_STATUS_RUNNING_CHANGING_POSTURE:
        r = 0.0f, g = 1.0f, b = 0.0f;
        break;
    case PtzTracker::PTZ_TRACKER_STATUS_RUNNING_LOST:
        r = 1.0f, g = 0.8627451f, b = 0.0f;
        break;
    case PtzTracker::PTZ_TRACKER_STATUS_RUNNING_FAILURE:
        r = 1.0f, g = 0.0f, b = 0.0f;
        break;
    default:
        r = g = b = 0.7019608f;
        break;
    }
    RenderObjectBox::BoxParam& target = boxes[0];
    target.enable = result.is_display;
    target.isBorder = true;
    target.line.r = r, target.line.g = g, target.line.b = b, target.line.a = 1.0f;
    target.line.lineWidth = 2.0f;
    target.border.r = 0.0f, target.border.g = 0.0f, target.border.b = 0.0f, target.border.a = 1.0f;
    target.border.lineWidth = 4.0f;
    target.centX = result.targetArea.centX;
    target.centY = result.targetArea.centY;
    target.sizeX = result.targetArea.sizeX;
    target.sizeY = result.targetArea.sizeY;

    // Entry 1 goes to the corner marks, which stay red in every state. Both entries are switched
    // by is_display, so they appear and vanish together.
    RenderObjectBox::BoxParam& search = boxes[1];
    search.enable = result.is_display;
    search.isBorder = false;
    search.line.r = 1.0f, search.line.g = 0.0f, search.line.b = 0.0f, search.line.a = 1.0f;
    search.line.lineWidth = 2.0f;
    search.centX = result.searchArea.centX;
    search.centY = result.searchArea.centY;
    search.sizeX = result.searchArea.sizeX;
    search.sizeY = result.searchArea.sizeY;
}

void GPURenderer::PTZTrackerProcessFinished() {
    if (!mPTZTracker)
        return;
    mPTZTracker->getResult(mPtzTrackerResult);
    fillAutoTrackingBoxes(mPtzTrackerResult, mAutoTrackingBoxParams);
    // Only the NEXT output gets the boxes; PGM stays free of tracking marks. The size test covers
    // a result that comes in when the outputs do not exist.
    if (mOutputMon.size() > OUTPUT_NEXT)
        mOutputMon[OUTPUT_NEXT]->setBoxParams(mAutoTrackingBoxParams);
}

// ---------------------------------------------------------------------------------------------------
// Card buffer services.

void GPURenderer::makeIOBoardContextCurrent() {
    if (mCallbackMakeCurrentIo.callback)
        mCallbackMakeCurrentIo.callback(mCallbackMakeCurrentIo.userdata);
}

// The channel is not checked in these services, so it must lie between 0 and mNumIo - 1.
int GPURenderer::getNumPbo(int ch) {
    return mIoTexture[static_cast<size_t>(ch)]->getNumBuffers();
}

unsigned char* GPURenderer::mapPbo(int ch, int id) {
    const auto& t = mIoTexture[static_cast<size_t>(ch)];
    // The buffer must be mapped before its aligned address is asked for. A null result is logged
    // and still returned, so the caller has to test it, and unmapPbo ends the mapping.
    t->mapPbo(static_cast<uint32_t>(id));
    auto* ptr = static_cast<unsigned char*>(t->getAlignedPboPtr(static_cast<uint32_t>(id)));
    if (!ptr)
        j4sys_syslog(3, "GPUR 407:GPURenderer::%s: Error, ptr=%p\n", "mapPbo", static_cast<void*>(ptr));
    return ptr;
}

void GPURenderer::unmapPbo(int ch, int id) {
    mIoTexture[static_cast<size_t>(ch)]->unmapPbo(static_cast<uint32_t>(id));
}

// Opens a fill and returns the hand-over's answer for this frame. filledBuffer closes it, with
// stored telling whether a picture was really written; until then the render thread works from
// another buffer.
int GPURenderer::fillBuffer(int ch, int frameBuffer) {
    return mHandOver[static_cast<size_t>(ch)].begin(frameBuffer);
}

void GPURenderer::filledBuffer(int ch, int id, bool stored) {
    // The mapped buffer's writes are done on the worker's context before the render thread's context
    // uploads from it.
    if (mIsUsePBO)
        glFinish();
    mHandOver[static_cast<size_t>(ch)].end(id, stored);
}

InputImage& GPURenderer::ioInput(uint32_t ch) {
    if (ch < 6)
        return *mInputVideo[ch];
    if (ch == AVIO_ZQM_MOVIE)
        return *mInputMovie[0];
    // Relies on AVIO_ZQM_CLEAN following AVIO_ZQM_PGM directly: PGM gives 0 and clean gives 1, as
    // they were assigned in initIO.
    return *mInputPgmClean[ch - AVIO_ZQM_PGM];
}

unsigned char* GPURenderer::getInBufAddr(int ch, int id) {
    auto* ptr = static_cast<unsigned char*>(
        mIoTexture[static_cast<size_t>(ch)]->getHostBufPtr(static_cast<uint32_t>(id)));
    // No host buffer: the channel skips this frame (the process goes on).
    if (!ptr)
        j4sys_syslog(3, "GPUR 406:GPURenderer::%s: Error, ptr=%p\n", "getInBufAddr", static_cast<void*>(ptr));
    return ptr;
}

// ---------------------------------------------------------------------------------------------------
// Still and logo memories.

namespace {

std::shared_ptr<ImageWrapper> sharedBlack(std::mutex& mutex, std::weak_ptr<ImageWrapper>& weak, int32_t w,
                                          int32_t h, int32_t pitch) {
    std::lock_guard<std::mutex> lock(mutex);
    // The cache holds no ownership: the image lives as long as some memory uses it and is made
    // anew after the last one lets go. The size arguments count only when it is made, so each size
    // needs its own weak pointer.
    if (auto live = weak.lock())
        return live;
    // The empty parentheses set all pixels to zero, which is black with alpha 0. Without them the
    // memory would hold arbitrary values.
    std::shared_ptr<const uint32_t[]> pixels(new uint32_t[static_cast<size_t>(w) * h]());
    auto image = std::make_shared<ImageWrapperDefault>(pixels, w, h, pitch);
    weak = image;
    return image;
}

std::mutex gBlackStillMutex, gBlackLogoMutex;
std::weak_ptr<ImageWrapper> gBlackStill, gBlackLogo;

} // namespace

std::shared_ptr<ImageWrapper> GPURenderer::getBlackTransparentStill() {
    return sharedBlack(gBlackStillMutex, gBlackStill, mStillImageWidth, mStillImageHeight, mStillImagePitch);
}

std::shared_ptr<ImageWrapper> GPURenderer::getBlackTransparentLogo() {
    return sharedBlack(gBlackLogoMutex, gBlackLogo, mLogoImageWidth, mLogoImageHeight, mLogoImagePitch);
}

void GPURenderer::initOnConstruct() {
    {
        boost::lock_guard<boost::mutex> lock(mStillImageMutex);
        // Half as many memories as physical images, because each memory owns two. All start with
        // the same shared black image and nothing pending, so it is not uploaded over the start
        // pictures.
        for (int i = 0; i < mNumInputStill / 2; ++i) {
            mVecSpStillImage.push_back(getBlackTransparentStill());
            mVecSetStillImage.push_back(false);
        }
        mIsSetStillImage.store(false);
    }
    {
        boost::lock_guard<boost::mutex> lock(mLogoImageMutex);
        for (int i = 0; i < mNumInputLogo / 2; ++i) {
            mVecSpLogoImage.push_back(getBlackTransparentLogo());
            mVecSetLogoImage.push_back(false);
        }
        mIsSetLogoImage.store(false);
    }
    mStillImagePhyId.resize(8);
    mLogoImagePhyId.resize(4);
    // Each memory starts on the even image of its pair: memory 3 uses image 6 and has 7 as its
    // spare. With eight memories the highest image is 15, so sixteen stills must exist.
    for (int32_t n = 0; n < 8; ++n)
        mStillImagePhyId[n] = 2 * n;
    for (int32_t n = 0; n < 4; ++n)
        mLogoImagePhyId[n] = 2 * n;
}

namespace {

// Tests the exact size and pitch at the door, so a wrong picture is dropped without a message and
// never replaces the stored one.
bool acceptable(const std::shared_ptr<ImageWrapper>& image, int32_t w, int32_t h, int32_t pitch) {
    return image && image->getWidth() == w && image->getHeight() == h && image->getPitch() == pitch &&
           image->getImagePtr();
}

void setPending(boost::mutex& mutex, std::atomic<bool>& isSet,
                std::vector<std::shared_ptr<ImageWrapper>>& images, std::vector<bool>& pending, int32_t id,
                std::shared_ptr<ImageWrapper>& spImage) {
    boost::lock_guard<boost::mutex> lock(mutex);
    if (id < 0 || static_cast<size_t>(id) >= images.size() || static_cast<size_t>(id) >= pending.size())
        return;
    // Set under the same mutex as the picture. The render thread clears it under that mutex too,
    // so a picture put in during its run cannot lose its flag.
    isSet.store(true, std::memory_order_release);
    // The swap moves the old picture into the caller's argument, so if this was its last owner it
    // is freed after the lock is released. Of two pictures set before the same upload, only the
    // later one is shown.
    images[static_cast<size_t>(id)].swap(spImage);
    pending[static_cast<size_t>(id)] = true;
}

} // namespace

void GPURenderer::setStillImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) {
    if (!acceptable(spImage, mStillImageWidth, mStillImageHeight, mStillImagePitch))
        return;
    setPending(mStillImageMutex, mIsSetStillImage, mVecSpStillImage, mVecSetStillImage, id, spImage);
}

void GPURenderer::setLogoImage(int32_t id, std::shared_ptr<ImageWrapper> spImage) {
    if (!acceptable(spImage, mLogoImageWidth, mLogoImageHeight, mLogoImagePitch))
        return;
    setPending(mLogoImageMutex, mIsSetLogoImage, mVecSpLogoImage, mVecSetLogoImage, id, spImage);
}

int32_t GPURenderer::getStillImagePhysicalId(int32_t logicId) const {
    if (logicId < 0 || static_cast<size_t>(logicId) >= mStillImagePhyId.size()) {
        j4sys_syslog(3, "GPUR 404: GPURenderer::%s(): Error!: logicId=%d out of range\n",
                     "getStillImagePhysicalId", logicId);
        return -1;
    }
    return mStillImagePhyId[static_cast<size_t>(logicId)];
}

int32_t GPURenderer::getLogoImagePhysicalId(int32_t logicId) const {
    if (logicId < 0 || static_cast<size_t>(logicId) >= mLogoImagePhyId.size()) {
        j4sys_syslog(3, "GPUR 405: GPURenderer::%s(): Error!: logicId=%d out of range\n",
                     "getLogoImagePhysicalId", logicId);
        return -1;
    }
    return mLogoImagePhyId[static_cast<size_t>(logicId)];
}

int32_t GPURenderer::updateStillImagePhysicalId(int32_t logicId) {
    if (logicId < 0 || static_cast<size_t>(logicId) >= mStillImagePhyId.size()) {
        j4sys_syslog(3, "GPUR 402: GPURenderer::%s(): Error!: logicId=%d out of range\n",
                     "updateStillImagePhysicalId", logicId);
        return -1;
    }
    int32_t& p = mStillImagePhyId[static_cast<size_t>(logicId)];
    // Switches to the other image of the pair: memory 3 goes from 6 to 7 and back to 6. Call it
    // only after the other image has its picture, since readers of the id follow at once.
    p = (p % 2) ? 2 * logicId : 2 * logicId + 1;
    return p;
}

int32_t GPURenderer::updateLogoImagePhysicalId(int32_t logicId) {
    if (logicId < 0 || static_cast<size_t>(logicId) >= mLogoImagePhyId.size()) {
        j4sys_syslog(3, "GPUR 403: GPURenderer::%s(): Error!: logicId=%d out of range\n",
                     "updateLogoImagePhysicalId", logicId);
        return -1;
    }
    int32_t& p = mLogoImagePhyId[static_cast<size_t>(logicId)];
    // The same switch as for the stills: memory 1 goes from image 2 to 3 and back.
    p = (p % 2) ? 2 * logicId : 2 * logicId + 1;
    return p;
}

void GPURenderer::copyStillImagesToGLTexs() {
    // Held through all uploads, so setStillImage waits meanwhile and cannot exchange a picture
    // that is being read.
    boost::lock_guard<boost::mutex> lock(mStillImageMutex);
    if (mIsSetStillImage.load(std::memory_order_acquire)) {
        for (size_t id = 0; id < mVecSetStillImage.size(); ++id)
            if (mVecSetStillImage[id]) {
                copyStillImageToGLTex(static_cast<int32_t>(id), mVecSpStillImage[id]);
                // Cleared even when the upload failed, so a refused picture is not tried again in
                // every pass.
                mVecSetStillImage[id] = false;
            }
    }
    // Cleared last, after every upload, because waitStillAndLogoReady takes a false flag to mean
    // that nothing is waiting.
    mIsSetStillImage.store(false, std::memory_order_release);
}

void GPURenderer::copyLogoImagesToGLTexs() {
    boost::lock_guard<boost::mutex> lock(mLogoImageMutex);
    if (mIsSetLogoImage.load(std::memory_order_acquire)) {
        for (size_t id = 0; id < mVecSetLogoImage.size(); ++id)
            if (mVecSetLogoImage[id]) {
                copyLogoImageToGLTex(static_cast<int32_t>(id), mVecSpLogoImage[id]);
                mVecSetLogoImage[id] = false;
            }
    }
    // As with the stills, the flag drops only after the last logo has been handled and while the
    // mutex is still held.
    mIsSetLogoImage.store(false, std::memory_order_release);
}

namespace {

// Uploads a BGRA picture of w x h into the texture when the stored format and the texture agree.
bool upload(const Texture::Ptr& tex, const std::shared_ptr<ImageWrapper>& image, int32_t w, int32_t h,
            int32_t pitch) {
    // The picture itself must have the stored format too: a smaller one would be read past its end.
    if (!tex || !image || !image->getImagePtr() || w * 4 != pitch ||
        tex->getWidth() != static_cast<uint32_t>(w) || tex->getHeight() != static_cast<uint32_t>(h) ||
        image->getWidth() != w || image->getHeight() != h || image->getPitch() != pitch)
        return false;
    glBindTexture(GL_TEXTURE_2D, tex->getGLTexID(0));
    // Rows are tightly packed, as w * 4 equals the pitch, so an alignment of 4 always fits. No
    // pixel unpack buffer may be bound here, or GL would take the picture's address as an offset
    // into it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, image->getImagePtr());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

} // namespace

void GPURenderer::copyStillImageToGLTex(int32_t stillImageId, const std::shared_ptr<ImageWrapper>& rSpImage) {
    if (stillImageId < 0 || static_cast<size_t>(stillImageId) >= mStillImagePhyId.size())
        return;
    // The memory moves to its other physical image only when the picture got there: a failed upload
    // keeps the scene on the memory's current picture.
    const int32_t current = mStillImagePhyId[static_cast<size_t>(stillImageId)];
    // Must give the same image that updateStillImagePhysicalId switches to below, or the scene
    // would move to an image without the new picture.
    const int32_t next = (current % 2) ? 2 * stillImageId : 2 * stillImageId + 1;
    if (!upload(mInputStill[static_cast<size_t>(next)]->getTexture(), rSpImage, mStillImageWidth,
                mStillImageHeight, mStillImagePitch)) {
        j4sys_syslog(
            3,
            "GPUR 400: GPURenderer::%s: buffer dimension error! width=%d, height=%d, pitch=%d => Not "
            "supported!\n",
            "copyStillImageToGLTex", mStillImageWidth, mStillImageHeight, mStillImagePitch);
        return;
    }
    const int32_t phyId = updateStillImagePhysicalId(stillImageId);
    mInputStill[static_cast<size_t>(phyId)]->render(0);
    // Still and thumbnail share the physical index. Both are drawn at index 0 because their rings
    // have a single buffer.
    mOutputStillThumbnail[static_cast<size_t>(phyId)]->render(0, 0);
}

void GPURenderer::copyLogoImageToGLTex(int32_t logoImageId, const std::shared_ptr<ImageWrapper>& rSpImage) {
    if (logoImageId < 0 || static_cast<size_t>(logoImageId) >= mLogoImagePhyId.size())
        return;
    const int32_t current = mLogoImagePhyId[static_cast<size_t>(logoImageId)];
    const int32_t next = (current % 2) ? 2 * logoImageId : 2 * logoImageId + 1;
    // Writes to the spare image while the memory still points at the current one. On failure the
    // id is left alone and the old logo stays.
    if (!upload(mInputLogo[static_cast<size_t>(next)]->getTexture(), rSpImage, mLogoImageWidth,
                mLogoImageHeight, mLogoImagePitch)) {
        j4sys_syslog(
            3,
            "GPUR 401: GPURenderer::%s: buffer dimension error! width=%d, height=%d, pitch=%d => Not "
            "supported!\n",
            "copyLogoImageToGLTex", mLogoImageWidth, mLogoImageHeight, mLogoImagePitch);
        return;
    }
    const int32_t phyId = updateLogoImagePhysicalId(logoImageId);
    mInputLogo[static_cast<size_t>(phyId)]->render(0);
}

// Polls until the render thread has taken all waiting pictures, and returns at once when there are
// none. Call it from another thread: the passes clear the flags, so waiting on the render thread
// would only run into the limit. True does not mean that every upload succeeded.
bool GPURenderer::waitStillAndLogoReady() const {
    for (int sleeps = 0;; ++sleeps) {
        if (!mIsSetStillImage.load(std::memory_order_acquire) &&
            !mIsSetLogoImage.load(std::memory_order_acquire))
            return true;
        // Gives up after 101 naps of 10 ms, a little over one second, with pictures still waiting.
        if (sleeps == 101)
            return false;
        nap(10);
    }
}

} // namespace GPURenderer
