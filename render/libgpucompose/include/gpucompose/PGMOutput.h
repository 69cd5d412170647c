// One composed picture of the switcher (programme, next, clean and their thumbnails) into a ring of
// framebuffer textures: background, two keyers, two titles and two logos, drawn in a configurable
// order and alpha-blended (770 / 771) over the background. It routes every per-layer setting to the
// object of that layer and draws nothing itself. No lock: the objects' parameter sets lock themselves,
// and the enables and the order are written between frames on the render thread.
#pragma once

#include <gpucompose/GPURendererTypes.h>
#include <gpucompose/RenderObjectBg.h>
#include <gpucompose/RenderObjectFg.h>
#include <gpucompose/RenderObjectTitle.h>
#include <gpucompose/RenderTarget.h>

#include <fwqor/PerfMeasure.h>

#include <vector>

// Selects, by a Layer argument, the render object that a setting belongs to, and holds those
// objects by shared pointer: one background, and a pair each of keyers, titles and logos. The
// enable flags and the drawing order are kept here, while the background type and the boxes go
// straight to the background without a Layer. A frame is started through render with a source and
// a target index, and its result is reached through getTgtTexture. Settings made between two
// frames therefore shape the next one.
class PGMOutput : public OutputDisplay {
public:
    typedef std::shared_ptr<PGMOutput> Ptr;
    // BGA and BGB have an enable each but share the one mRenderObjectBg; the other six values each
    // have an object of their own.
    enum Layer : int32_t { BGA = 0, BGB = 1, FGA = 2, FGB = 3, TITLE1 = 4, TITLE2 = 5, LOGO1 = 6, LOGO2 = 7 };

    PGMOutput(std::string name, int posX, int posY, int width, int height, bool isInterlaced, bool isFp16FBO,
              int numFBO);
    ~PGMOutput() override;

    // The two indices are separate because the source buffer to read and the framebuffer to draw
    // into are chosen independently.
    void render(int srcTexIndex, int tgtFBOIndex);
    void renderContents(int srcTexIndex, int tgtFBOIndex);
    // The base class's hook carries a single index, too few for this class, so it is left empty
    // and drawing goes through renderContents with both.
    void renderScreenContents(int) override {}
    const Texture::Ptr& getTgtTexture() const { return mRenderTarget->getTexture(); }

    void setRenderEnable(Layer layer, bool en);
    bool getRenderEnable(Layer layer) const;
    // A position at or beyond getNumLayer() changes nothing.
    void setLayerPriority(int num, Layer layer);
    int getNumLayer() const { return static_cast<int>(mLayerPriority.size()); }
    // Unlike setLayerPriority, a position out of range throws std::out_of_range here. With 8
    // entries, 0 to 7 are valid and 8 throws; -1 throws too, since the cast turns it into the
    // largest size_t.
    Layer getLayerPriority(int num) const { return mLayerPriority.at(static_cast<size_t>(num)); }
    void setBgType(RenderObjectBg::BgType type) { mRenderObjectBg->setBgType(type); }
    void setBoxParams(const std::vector<RenderObjectBox::BoxParam>& boxParams) {
        mRenderObjectBg->setBoxParams(boxParams);
    }
    void setSrcTexture(Layer layer, const Texture::Ptr& srcTex);

    void setWipeParam(Layer layer, RenderObject::TransArgs transArgs);
    void setKeyMode(Layer layer, RenderObjectFg::KeyMode mode);
    void setLumaKeyParam(Layer layer, float clip, float gain, float density);
    void setLocX(Layer layer, float val);
    void setLocY(Layer layer, float val);
    void setLocZ(Layer layer, float val);
    void setRotX(Layer layer, float val);
    void setRotY(Layer layer, float val);
    void setRotZ(Layer layer, float val);
    void setScale(Layer layer, float val);
    void setBorderMode(Layer layer, ParamBorder::BorderMode val);
    void setCropL(Layer layer, float val);
    void setCropR(Layer layer, float val);
    void setCropT(Layer layer, float val);
    void setCropB(Layer layer, float val);
    void setBorderWidth(Layer layer, float val);
    void setCropSoft(Layer layer, float val);
    void setInnerSoft(Layer layer, float val);
    void setBorderLum(Layer layer, float val);
    void setBorderSat(Layer layer, float val);
    void setBorderHue(Layer layer, float val);
    void setMixMode(Layer layer, ParamCrk::MixMode val);
    void setAutoChromaKey(Layer layer, ParamCrk::AutoChromakey val);
    void setKeyInv(Layer layer, int val);
    void setColorCancel(Layer layer, int val);
    void setYBalance(Layer layer, int val);
    void setShadowKey(Layer layer, int val);
// Each name in KEY_FLOAT_RELAYS becomes a setter and getter pair: an entry Foo would declare
// setFoo(Layer, float) and getFoo(Layer). A name added to that list thus appears here by itself
// and needs both definitions as soon as it is called.
#define PGM_DECLARE_CRK(name)                                                                                \
    void set##name(Layer layer, float val);                                                                  \
    float get##name(Layer layer);
    KEY_FLOAT_RELAYS(PGM_DECLARE_CRK)
#undef PGM_DECLARE_CRK
    // For layers other than FGA and FGB the integer getters return 0.
    int getMixMode(Layer layer);
    int getKeyInv(Layer layer);
    int getColorCancel(Layer layer);
    int getYBalance(Layer layer);
    int getShadowKey(Layer layer);
    int getAutoChromaKey(Layer layer);
    // FGA and FGB only; any other layer leaves the result untouched.
    void setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam& rAreaParam,
                                    GPURenderer::AutoChromaKeyParam& rAutoCRKParam);

    void setRenderingAccent(GPURenderer::RenderingAccent accent);
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToGLTex(Layer layer, int fidHostBuf, int fidGLTex);
    void copyVideoInPBOToGLTex(Layer layer, int fidPBO, int fidGLTex);
    void copyVideoInBufToPBO(Layer layer, int fidHostBuf, int fidPBO);

    void setEnableDbgPrint(bool en) {
        mEnableDbgPrint = en;
    }
    // Copies the whole list, so the caller may reuse or change its own afterwards.
    void setPerfData(const std::vector<PerfMeasure::ProcTimeData>& procTime) {
        mProcTime = procTime;
    }
    void dbgPrint();

    const RenderObjectBg::Ptr& getBg() const {
        return mRenderObjectBg;
    }
    // Any layer other than FGB yields keyer A, even LOGO1, so the caller must pass a keyer layer.
    // The reference lasts as long as this object; copy the pointer to keep the keyer longer.
    const RenderObjectFg::Ptr& getFg(Layer layer) const {
        return layer == FGB ? mRenderObjectFgB : mRenderObjectFgA;
    }
    // As with getFg, the first of the pair is the fallback: only TITLE2 selects the second title.
    const RenderObjectTitle::Ptr& getTitle(Layer layer) const {
        return layer == TITLE2 ? mRenderObjectTitle2 : mRenderObjectTitle1;
    }
    const RenderObjectTexMap::Ptr& getLogo(Layer layer) const {
        return layer == LOGO2 ? mRenderObjectLogo2 : mRenderObjectLogo1;
    }

private:
    void init();
    // A plain pointer for use during a call; ownership stays with the shared pointers below.
    RenderObjectFg* keyer(Layer layer) const;
    // Points at the layer's own flag, so writing through it changes the enable. It is not const,
    // so the const getRenderEnable cannot call it on this object.
    bool* enableFlag(Layer layer);

    bool mIsInterlaced;
    bool mIsFp16FBO;
    RenderTarget::Ptr mRenderTarget;
    RenderObjectTitle::Ptr mRenderObjectTitle1;
    RenderObjectTitle::Ptr mRenderObjectTitle2;
    RenderObjectTexMap::Ptr mRenderObjectLogo1;
    RenderObjectTexMap::Ptr mRenderObjectLogo2;
    RenderObjectFg::Ptr mRenderObjectFgA;
    RenderObjectFg::Ptr mRenderObjectFgB;
    RenderObjectBg::Ptr mRenderObjectBg;
    std::vector<PerfMeasure::ProcTimeData> mProcTime;
    bool mEnableDbgPrint = false;
    // By these defaults FGB is the one layer that is off; the other seven are on.
    bool mEnBgA = true, mEnBgB = true, mEnFgA = true, mEnFgB = false;
    bool mEnTitle1 = true, mEnTitle2 = true, mEnLogo1 = true, mEnLogo2 = true;
    // Its size is what getNumLayer reports, so it also bounds the positions that the two priority
    // methods accept.
    std::vector<Layer> mLayerPriority;
};
