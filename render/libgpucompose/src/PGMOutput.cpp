// The programme output composer: routing table and composition.
#include <gpucompose/PGMOutput.h>
#include <gpucompose/ThumbnailOutput.h>

#include <epoxy/gl.h>

PGMOutput::PGMOutput(std::string name, int posX, int posY, int width, int height, bool isInterlaced,
                     bool isFp16FBO, int numFBO)
    : OutputDisplay(std::move(name), posX, posY, width, height, numFBO, isInterlaced),
      mIsInterlaced(isInterlaced), mIsFp16FBO(isFp16FBO) {
    init();
    setViewPort();
}

PGMOutput::~PGMOutput() = default;

void PGMOutput::init() {
    mRenderTarget = std::make_shared<RenderTarget>(mNumFB, mWinWidth, mWinHeight, mIsInterlaced, mIsFp16FBO);
    mRenderObjectBg = std::make_shared<RenderObjectBg>(mNumFB, false);
    mRenderObjectBg->setInvVert(true);
    mRenderObjectBg->setBlendEnabled(false);
    mRenderObjectFgA = std::make_shared<RenderObjectFg>(mNumFB, false);
    mRenderObjectFgB = std::make_shared<RenderObjectFg>(mNumFB, false);
    for (auto& fg : {mRenderObjectFgA, mRenderObjectFgB}) {
        fg->setInvVert(true);
        fg->setBlendEnabled(true);
        fg->setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    mRenderObjectTitle1 = std::make_shared<RenderObjectTitle>(mNumFB, false);
    mRenderObjectTitle2 = std::make_shared<RenderObjectTitle>(mNumFB, false);
    for (auto& t : {mRenderObjectTitle1, mRenderObjectTitle2}) {
        t->setInvVert(true);
        t->setBlendEnabled(true);
        t->setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    mRenderObjectLogo1 = std::make_shared<RenderObjectTexMap>(mNumFB, false, false, true, 1.0f);
    mRenderObjectLogo2 = std::make_shared<RenderObjectTexMap>(mNumFB, false, false, true, 1.0f);
    for (auto& l : {mRenderObjectLogo1, mRenderObjectLogo2}) {
        l->setInvVert(true);
        l->setBlendEnabled(true);
        l->setBlendType(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    mLayerPriority = {FGA, FGB, TITLE1, TITLE2, LOGO1, LOGO2};
}

void PGMOutput::render(int srcTexIndex, int tgtFBOIndex) {
    if (!mDisplayActive)
        return;
    setViewPort();
    renderContents(srcTexIndex, tgtFBOIndex);
}

void PGMOutput::renderContents(int srcTexIndex, int tgtFBOIndex) {
    // A waiting automatic chroma-key request is answered on this thread whatever the keyers draw.
    mRenderObjectFgA->getChromaKey()->processPendingSampling();
    mRenderObjectFgB->getChromaKey()->processPendingSampling();
    mRenderTarget->setFBOAsRenderTarget(tgtFBOIndex);
    if (mEnBgA || mEnBgB)
        mRenderObjectBg->render(srcTexIndex);
    for (Layer layer : mLayerPriority) {
        if (!getRenderEnable(layer))
            continue;
        switch (layer) {
        case FGA:
            mRenderObjectFgA->render(srcTexIndex);
            break;
        case FGB:
            mRenderObjectFgB->render(srcTexIndex);
            break;
        case TITLE1:
            mRenderObjectTitle1->render(srcTexIndex);
            break;
        case TITLE2:
            mRenderObjectTitle2->render(srcTexIndex);
            break;
        case LOGO1:
            mRenderObjectLogo1->render(srcTexIndex);
            break;
        case LOGO2:
            mRenderObjectLogo2->render(srcTexIndex);
            break;
        default: // the background is drawn first, never from the list
            break;
        }
    }
    setViewPort();
    if (mEnableDbgPrint)
        dbgPrint();
    mRenderTarget->resetRenderTarget();
}

bool* PGMOutput::enableFlag(Layer layer) {
    switch (layer) {
    case BGA:
        return &mEnBgA;
    case BGB:
        return &mEnBgB;
    case FGA:
        return &mEnFgA;
    case FGB:
        return &mEnFgB;
    case TITLE1:
        return &mEnTitle1;
    case TITLE2:
        return &mEnTitle2;
    case LOGO1:
        return &mEnLogo1;
    case LOGO2:
        return &mEnLogo2;
    default:
        return nullptr;
    }
}

void PGMOutput::setRenderEnable(Layer layer, bool en) {
    if (bool* f = enableFlag(layer))
        *f = en;
}

bool PGMOutput::getRenderEnable(Layer layer) const {
    bool* f = const_cast<PGMOutput*>(this)->enableFlag(layer);
    return f ? *f : false;
}

void PGMOutput::setLayerPriority(int num, Layer layer) {
    if (num >= 0 && num < getNumLayer())
        mLayerPriority[static_cast<size_t>(num)] = layer;
}

void PGMOutput::setSrcTexture(Layer layer, const Texture::Ptr& srcTex) {
    switch (layer) {
    case BGA:
        mRenderObjectBg->setTexture(srcTex, 0);
        break;
    case BGB:
        mRenderObjectBg->setTexture(srcTex, 1);
        break;
    case FGA:
    case FGB:
        keyer(layer)->setTexture(srcTex);
        break;
    case TITLE1:
    case TITLE2:
        getTitle(layer)->setTexture(srcTex);
        break;
    case LOGO1:
    case LOGO2:
        getLogo(layer)->setTexture(srcTex);
        break;
    default:
        break;
    }
}

RenderObjectFg* PGMOutput::keyer(Layer layer) const {
    if (layer == FGA)
        return mRenderObjectFgA.get();
    if (layer == FGB)
        return mRenderObjectFgB.get();
    return nullptr;
}

// The setters every layer takes (3D placement): background for BGA and BGB, else the layer's object.
#define PGM_ROUTE_ALL(name)                                                                                  \
    void PGMOutput::name(Layer layer, float val) {                                                           \
        switch (layer) {                                                                                     \
        case BGA:                                                                                            \
        case BGB:                                                                                            \
            mRenderObjectBg->name(val);                                                                      \
            break;                                                                                           \
        case FGA:                                                                                            \
        case FGB:                                                                                            \
            keyer(layer)->name(val);                                                                         \
            break;                                                                                           \
        case TITLE1:                                                                                         \
        case TITLE2:                                                                                         \
            getTitle(layer)->name(val);                                                                      \
            break;                                                                                           \
        case LOGO1:                                                                                          \
        case LOGO2:                                                                                          \
            getLogo(layer)->name(val);                                                                       \
            break;                                                                                           \
        default:                                                                                             \
            break;                                                                                           \
        }                                                                                                    \
    }
PGM_ROUTE_ALL(setLocX)
PGM_ROUTE_ALL(setLocY)
PGM_ROUTE_ALL(setLocZ)
PGM_ROUTE_ALL(setRotX)
PGM_ROUTE_ALL(setRotY)
PGM_ROUTE_ALL(setRotZ)
PGM_ROUTE_ALL(setScale)
#undef PGM_ROUTE_ALL

void PGMOutput::setWipeParam(Layer layer, RenderObject::TransArgs transArgs) {
    switch (layer) {
    case BGA: // one wipe for both background sources
        mRenderObjectBg->setWipeParam(transArgs);
        break;
    case FGA:
    case FGB:
        keyer(layer)->setWipeParam(transArgs);
        break;
    case TITLE1:
    case TITLE2:
        getTitle(layer)->setWipeParam(transArgs);
        break;
    case LOGO1:
    case LOGO2:
        getLogo(layer)->setWipeParam(transArgs);
        break;
    default:
        break;
    }
}

void PGMOutput::setKeyMode(Layer layer, RenderObjectFg::KeyMode mode) {
    if (RenderObjectFg* k = keyer(layer))
        k->setKeyMode(mode);
    else if (layer == TITLE1 || layer == TITLE2)
        getTitle(layer)->setKeyMode(mode);
}

void PGMOutput::setLumaKeyParam(Layer layer, float clip, float gain, float density) {
    if (RenderObjectFg* k = keyer(layer))
        k->setLumaKeyParam(clip, gain, density);
    else if (layer == TITLE1 || layer == TITLE2)
        getTitle(layer)->setLumaKeyParam(clip, gain, density);
}

// Border, crop and chroma-key settings reach the keyers only.
#define PGM_ROUTE_KEYER(name, type)                                                                          \
    void PGMOutput::name(Layer layer, type val) {                                                            \
        if (RenderObjectFg* k = keyer(layer))                                                                \
            k->name(val);                                                                                    \
    }
PGM_ROUTE_KEYER(setBorderMode, ParamBorder::BorderMode)
PGM_ROUTE_KEYER(setCropL, float)
PGM_ROUTE_KEYER(setCropR, float)
PGM_ROUTE_KEYER(setCropT, float)
PGM_ROUTE_KEYER(setCropB, float)
PGM_ROUTE_KEYER(setBorderWidth, float)
PGM_ROUTE_KEYER(setCropSoft, float)
PGM_ROUTE_KEYER(setInnerSoft, float)
PGM_ROUTE_KEYER(setBorderLum, float)
PGM_ROUTE_KEYER(setBorderSat, float)
PGM_ROUTE_KEYER(setBorderHue, float)
PGM_ROUTE_KEYER(setMixMode, ParamCrk::MixMode)
PGM_ROUTE_KEYER(setAutoChromaKey, ParamCrk::AutoChromakey)
PGM_ROUTE_KEYER(setKeyInv, int)
PGM_ROUTE_KEYER(setColorCancel, int)
PGM_ROUTE_KEYER(setYBalance, int)
PGM_ROUTE_KEYER(setShadowKey, int)
#undef PGM_ROUTE_KEYER

#define PGM_DEFINE_CRK(name)                                                                                 \
    void PGMOutput::set##name(Layer layer, float val) {                                                      \
        if (RenderObjectFg* k = keyer(layer))                                                                \
            k->set##name(val);                                                                               \
    }                                                                                                        \
    float PGMOutput::get##name(Layer layer) {                                                                \
        RenderObjectFg* k = keyer(layer);                                                                    \
        return k ? k->get##name() : 0.0f;                                                                    \
    }
KEY_FLOAT_RELAYS(PGM_DEFINE_CRK)
#undef PGM_DEFINE_CRK

#define PGM_INT_GETTER(name, expr)                                                                           \
    int PGMOutput::name(Layer layer) {                                                                       \
        RenderObjectFg* k = keyer(layer);                                                                    \
        return k ? static_cast<int>(k->expr) : 0;                                                            \
    }
PGM_INT_GETTER(getMixMode, getMixMode())
PGM_INT_GETTER(getKeyInv, getKeyInv())
PGM_INT_GETTER(getColorCancel, getColorCancel())
PGM_INT_GETTER(getYBalance, getYBalance())
PGM_INT_GETTER(getShadowKey, getShadowKey())
PGM_INT_GETTER(getAutoChromaKey, getAutoChromaKey())
#undef PGM_INT_GETTER

void PGMOutput::setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam& rAreaParam,
                                           GPURenderer::AutoChromaKeyParam& rAutoCRKParam) {
    if (RenderObjectFg* k = keyer(static_cast<Layer>(rAreaParam.layerId)))
        k->setAutoChromaKeySampleArea(rAreaParam, rAutoCRKParam);
}

void PGMOutput::setRenderingAccent(GPURenderer::RenderingAccent accent) {
    const float gain = accent == GPURenderer::DIM ? 0.15f : 1.0f;
    const float offset = accent == GPURenderer::DIM ? 0.1f : 0.0f;
    mRenderObjectBg->setVideoGain(gain);
    mRenderObjectBg->setVideoOffset(offset);
    for (auto& fg : {mRenderObjectFgA, mRenderObjectFgB}) {
        fg->setVideoGain(gain);
        fg->setVideoOffset(offset);
    }
    for (auto& t : {mRenderObjectTitle1, mRenderObjectTitle2}) {
        t->setVideoGain(gain);
        t->setVideoOffset(offset);
    }
    for (auto& l : {mRenderObjectLogo1, mRenderObjectLogo2}) {
        l->setVideoGain(gain);
        l->setVideoOffset(offset);
    }
}

void PGMOutput::fillPBOAndGLTexFromVideoInBufData() {
    mRenderObjectBg->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectFgA->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectFgB->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectTitle1->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectTitle2->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectLogo1->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjectLogo2->fillPBOAndGLTexFromVideoInBufData();
}

#define PGM_ROUTE_COPY(name)                                                                                 \
    void PGMOutput::name(Layer layer, int a, int b) {                                                        \
        switch (layer) {                                                                                     \
        case BGA:                                                                                            \
        case BGB:                                                                                            \
            mRenderObjectBg->name(a, b);                                                                     \
            break;                                                                                           \
        case FGA:                                                                                            \
        case FGB:                                                                                            \
            keyer(layer)->name(a, b);                                                                        \
            break;                                                                                           \
        case TITLE1:                                                                                         \
        case TITLE2:                                                                                         \
            getTitle(layer)->name(a, b);                                                                     \
            break;                                                                                           \
        case LOGO1:                                                                                          \
        case LOGO2:                                                                                          \
            getLogo(layer)->name(a, b);                                                                      \
            break;                                                                                           \
        default:                                                                                             \
            break;                                                                                           \
        }                                                                                                    \
    }
PGM_ROUTE_COPY(copyVideoInBufToGLTex)
PGM_ROUTE_COPY(copyVideoInPBOToGLTex)
PGM_ROUTE_COPY(copyVideoInBufToPBO)
#undef PGM_ROUTE_COPY

void PGMOutput::dbgPrint() {
    printOutputPerf(mProcTime, mWinWidth, mWinHeight);
}
