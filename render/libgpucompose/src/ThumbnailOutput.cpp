// Thumbnail outputs and the outputs' debug overlay.
#include <gpucompose/ThumbnailOutput.h>

#include <fwqor/FWDebugFont.h>

ThumbnailOutput::ThumbnailOutput(std::string name, int posX, int posY, int width, int height, uint32_t numFBO,
                                 RenderObjectResize::ResizeType resizeType)
    : OutputDisplay(std::move(name), posX, posY, width, height, static_cast<int>(numFBO), false),
      mNumFBO(numFBO), mResizeType(resizeType) {
    init();
    // Makes GL calls, so the constructor needs a current context.
    setViewPort();
}

ThumbnailOutput::~ThumbnailOutput() = default;

void ThumbnailOutput::init() {
    // The target has the window's size, which equals the initial viewport because the base is told
    // the output is not interlaced.
    mRenderTarget = std::make_shared<RenderTarget>(mNumFB, mWinWidth, mWinHeight, false, false);
    mRenderObjectResize = std::make_shared<RenderObjectResize>(mResizeType);
}

void ThumbnailOutput::render(int srcTexIndex, int tgtFBOIndex) {
    if (!mDisplayActive)
        return;
    // Comes before renderContents() because the scissor box set here also bounds the target's
    // clear when the scissor test is on.
    setViewPort();
    renderContents(srcTexIndex, tgtFBOIndex);
}

void ThumbnailOutput::renderContents(int srcTexIndex, int tgtFBOIndex) {
    mRenderTarget->setFBOAsRenderTarget(tgtFBOIndex);
    mRenderObjectResize->render(srcTexIndex);
    // The overlay is drawn while the target is still bound; after resetRenderTarget() it would
    // land in the default framebuffer.
    if (mEnableDbgPrint)
        dbgPrint();
    mRenderTarget->resetRenderTarget();
}

void ThumbnailOutput::dbgPrint() {
    printOutputPerf(mProcTime, mWinWidth, mWinHeight);
}

void printOutputPerf(const std::vector<PerfMeasure::ProcTimeData>& procTime, int width, int height) {
    // Entry 0 is printed as the frame rate and entry 1 as the time, so with fewer than two nothing
    // is drawn, not even the title.
    if (procTime.size() < 2)
        return;
    FWDebugFont::setPosition(10, 20);
    FWDebugFont::setColor(0.5f, 1.0f, 0.5f, 1.0f);
    FWDebugFont::setScreenRes(static_cast<float>(width), static_cast<float>(height));
    FWDebugFont::printf("QOR2 Video Proc");
    const auto& a = procTime[0];
    const auto& b = procTime[1];
    FWDebugFont::printf("FPS: %.2f (%.2f,%.2f), Time: %4.2f (%4.2f,%4.2f) msec",
                        static_cast<double>(a.aveTime), static_cast<double>(a.minTime),
                        static_cast<double>(a.maxTime), static_cast<double>(b.aveTime),
                        static_cast<double>(b.minTime), static_cast<double>(b.maxTime));
}
