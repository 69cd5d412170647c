// The foreground keyer layer.
#include <gpucompose/RenderObjectFg.h>

// Keeps four complete keyer passes, one per key mode, and draws the one the current mode selects.
// Common settings are relayed to all four, so a change of mode needs no settings to be carried
// over, while the video-in copies reach just the selected pass. The mode is read under mMutex
// through selected(), which render() and the copies call anew each time.
RenderObjectFg::RenderObjectFg(int numFB, bool isOwnTexture) {
    mRenderObjTexMap = std::make_shared<RenderObjectTexMap>(numFB, isOwnTexture, true, true, 0.5625f);
    mRenderObjTexMapAlpha = std::make_shared<RenderObjectTexMap>(numFB, isOwnTexture, true, true, 0.5625f);
    mRenderObjLumaKey = std::make_shared<RenderObjectLumaKey>(numFB, isOwnTexture);
    mRenderObjChromaKey = std::make_shared<RenderObjectKey>(numFB, isOwnTexture);
    // INT: the alpha-key stage made opaque by its offset.
    mRenderObjTexMap->setAlphaKeyOffset(100.0f);
    mRenderObjTexMap->setTranslateScrnCoord(true);
    mRenderObjTexMapAlpha->setTranslateScrnCoord(true);
    mRenderObjLumaKey->setTranslateScrnCoord(true);
    mRenderObjChromaKey->setTranslateScrnCoord(true);
}

void RenderObjectFg::setKeyMode(KeyMode mode) {
    std::lock_guard<std::mutex> lock(mMutex);
    mKeyMode = mode;
}

int RenderObjectFg::getKeyMode() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyMode;
}

// Returns a plain pointer; the shared pointer member keeps the object alive. A mode that is none
// of the three named ones falls back to mRenderObjTexMap, so the result is one of the four passes
// built in the constructor.
RenderObject* RenderObjectFg::selected() {
    switch (getKeyMode()) {
    case CHROMA:
        return mRenderObjChromaKey.get();
    case LUMA:
        return mRenderObjLumaKey.get();
    case ALPHA:
        return mRenderObjTexMapAlpha.get();
    default:
        return mRenderObjTexMap.get();
    }
}

void RenderObjectFg::render(int frameIndex) {
    selected()->render(frameIndex);
}

// The density also goes to mRenderObjTexMap, so it acts in the default mode as well as in LUMA.
// Clip and gain concern the luma keyer alone, and mRenderObjTexMapAlpha receives none of the
// three.
void RenderObjectFg::setLumaKeyParam(float clip, float gain, float density) {
    mRenderObjLumaKey->setLumaKeyClip(clip);
    mRenderObjLumaKey->setLumaKeyGain(gain);
    mRenderObjLumaKey->setLumaKeyDensity(density);
    mRenderObjTexMap->setAlphaKeyDensity(density);
}

// Generates one setter per line below, each passing its value to all four passes. For setTexture
// this means that the passes are given the same texture.
#define FG_RELAY_ALL(name, type)                                                                             \
    void RenderObjectFg::name(type val) {                                                                    \
        mRenderObjChromaKey->name(val);                                                                      \
        mRenderObjTexMap->name(val);                                                                         \
        mRenderObjTexMapAlpha->name(val);                                                                    \
        mRenderObjLumaKey->name(val);                                                                        \
    }
FG_RELAY_ALL(setTexture, const Texture::Ptr&)
FG_RELAY_ALL(setBlendEnabled, bool)
FG_RELAY_ALL(setInvVert, bool)
FG_RELAY_ALL(setLocX, float)
FG_RELAY_ALL(setLocY, float)
FG_RELAY_ALL(setLocZ, float)
FG_RELAY_ALL(setRotX, float)
FG_RELAY_ALL(setRotY, float)
FG_RELAY_ALL(setRotZ, float)
FG_RELAY_ALL(setScale, float)
FG_RELAY_ALL(setVideoGain, float)
FG_RELAY_ALL(setVideoOffset, float)
FG_RELAY_ALL(setCropL, float)
FG_RELAY_ALL(setCropR, float)
FG_RELAY_ALL(setCropT, float)
FG_RELAY_ALL(setCropB, float)
FG_RELAY_ALL(setCropSoft, float)
FG_RELAY_ALL(setBorderMode, ParamBorder::BorderMode)
FG_RELAY_ALL(setWipeParam, RenderObject::TransArgs)
#undef FG_RELAY_ALL

void RenderObjectFg::setBlendType(uint32_t src, uint32_t dst) {
    mRenderObjChromaKey->setBlendType(src, dst);
    mRenderObjTexMap->setBlendType(src, dst);
    mRenderObjTexMapAlpha->setBlendType(src, dst);
    mRenderObjLumaKey->setBlendType(src, dst);
}

// Fills all four passes, whereas the copies further down serve the selected one.
void RenderObjectFg::fillPBOAndGLTexFromVideoInBufData() {
    mRenderObjChromaKey->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjTexMap->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjTexMapAlpha->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjLumaKey->fillPBOAndGLTexFromVideoInBufData();
}

// Border settings go to the two texture maps; the chroma and luma keyers do not receive them.
#define FG_RELAY_MAPS(name)                                                                                  \
    void RenderObjectFg::name(float val) {                                                                   \
        mRenderObjTexMap->name(val);                                                                         \
        mRenderObjTexMapAlpha->name(val);                                                                    \
    }
FG_RELAY_MAPS(setBorderWidth)
FG_RELAY_MAPS(setInnerSoft)
FG_RELAY_MAPS(setBorderLum)
FG_RELAY_MAPS(setBorderSat)
FG_RELAY_MAPS(setBorderHue)
#undef FG_RELAY_MAPS

void RenderObjectFg::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    // The mode is looked up per call. The two steps from host buffer to PBO and from PBO to
    // texture, and the render() after them, work on the same pass only while the mode is
    // unchanged.
    selected()->copyVideoInBufToPBO(fidHostBuf, fidPBO);
}

void RenderObjectFg::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    selected()->copyVideoInPBOToGLTex(fidPBO, fidGLTex);
}

void RenderObjectFg::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    selected()->copyVideoInBufToGLTex(fidHostBuf, fidGLTex);
}
