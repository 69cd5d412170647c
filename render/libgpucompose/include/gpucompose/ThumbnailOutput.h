// One source drawn scaled down into a small ring of framebuffer textures: the thumbnail of an input
// or a still. RESIZE_XY_2x1 filters as RESIZE_XY (its third parameter component only marks the clean
// picture).
#pragma once

#include <gpucompose/RenderObjectResize.h>
#include <gpucompose/RenderTarget.h>

#include <fwqor/PerfMeasure.h>

#include <vector>

class ThumbnailOutput : public OutputDisplay {
public:
    typedef std::shared_ptr<ThumbnailOutput> Ptr;

    ThumbnailOutput(std::string name, int posX, int posY, int width, int height, uint32_t numFBO,
                    RenderObjectResize::ResizeType resizeType);
    ~ThumbnailOutput() override;

    void render(int srcTexIndex, int tgtFBOIndex);
    void renderContents(int srcTexIndex, int tgtFBOIndex);
    void renderScreenContents(int) override {}
    void setSrcTexture(const Texture::Ptr& tex) { mRenderObjectResize->setTexture(tex); }
    const Texture::Ptr& getTgtTexture() const { return mRenderTarget->getTexture(); }
    void fillPBOAndGLTexFromVideoInBufData() { mRenderObjectResize->fillPBOAndGLTexFromVideoInBufData(); }
    void copyVideoInBufToGLTex(int h, int g) { mRenderObjectResize->copyVideoInBufToGLTex(h, g); }
    void copyVideoInPBOToGLTex(int p, int g) { mRenderObjectResize->copyVideoInPBOToGLTex(p, g); }
    void copyVideoInBufToPBO(int h, int p) { mRenderObjectResize->copyVideoInBufToPBO(h, p); }

    void setEnableDbgPrint(bool en) { mEnableDbgPrint = en; }
    void setPerfData(const std::vector<PerfMeasure::ProcTimeData>& procTime) { mProcTime = procTime; }
    void dbgPrint();

private:
    void init();

    uint32_t mNumFBO;
    RenderTarget::Ptr mRenderTarget;
    RenderObjectResize::Ptr mRenderObjectResize;
    std::vector<PerfMeasure::ProcTimeData> mProcTime;
    bool mEnableDbgPrint = false;
    RenderObjectResize::ResizeType mResizeType;
};

// The debug overlay of an output: nothing unless two timing records are given.
void printOutputPerf(const std::vector<PerfMeasure::ProcTimeData>& procTime, int width, int height);
