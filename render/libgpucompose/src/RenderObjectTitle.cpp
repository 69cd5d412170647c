// The title layer.
#include <gpucompose/RenderObjectTitle.h>

// Presents one title layer backed by two render objects, one keyed by source alpha and one by
// luma. Placement, texture, blend, wipe and key settings go to both, so the object not in use is
// up to date when the key mode changes. Drawing and the single-buffer copies go just to the object
// that the mode selects.
RenderObjectTitle::RenderObjectTitle(int numFB, bool isOwnTexture) {
    // With isOwnTexture set, each of the two objects builds its own test texture.
    mRenderObjTexMapAlpha = std::make_shared<RenderObjectTexMap>(numFB, isOwnTexture, true, true, 0.5625f);
    mRenderObjLumaKey = std::make_shared<RenderObjectLumaKey>(numFB, isOwnTexture);
    init();
}

void RenderObjectTitle::init() {
    // The alpha object is built with the border program, so the border is turned off by its
    // parameters and not by the choice of program.
    setBorderMode(ParamBorder::OFF);
}

void RenderObjectTitle::setBorderMode(ParamBorder::BorderMode val) {
    mRenderObjLumaKey->setBorderMode(val);
    mRenderObjTexMapAlpha->setBorderMode(val);
}

void RenderObjectTitle::setKeyMode(RenderObjectFg::KeyMode mode) {
    // The lock covers the mode alone; the settings relayed to the two objects are not held under
    // it.
    std::lock_guard<std::mutex> lock(mMutex);
    mKeyMode = mode;
}

int RenderObjectTitle::getKeyMode() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mKeyMode;
}

// The mode is read afresh on each call and the lock is released before the object is used, so a
// change takes effect at the next call. Modes other than LUMA fall back to the alpha object. The
// pointer is borrowed from the shared pointers held here.
RenderObject* RenderObjectTitle::selected() {
    if (getKeyMode() == RenderObjectFg::LUMA)
        return mRenderObjLumaKey.get();
    return mRenderObjTexMapAlpha.get();
}

void RenderObjectTitle::render(int frameIndex) {
    selected()->render(frameIndex);
}

// The same three values drive both keys. The alpha key also has an offset, which this call leaves
// as it is.
void RenderObjectTitle::setLumaKeyParam(float clip, float gain, float density) {
    mRenderObjLumaKey->setLumaKeyClip(clip);
    mRenderObjLumaKey->setLumaKeyGain(gain);
    mRenderObjLumaKey->setLumaKeyDensity(density);
    mRenderObjTexMapAlpha->setAlphaKeyClip(clip);
    mRenderObjTexMapAlpha->setAlphaKeyGain(gain);
    mRenderObjTexMapAlpha->setAlphaKeyDensity(density);
}

#define TITLE_RELAY(name, type)                                                                              \
    void RenderObjectTitle::name(type val) {                                                                 \
        mRenderObjLumaKey->name(val);                                                                        \
        mRenderObjTexMapAlpha->name(val);                                                                    \
    }
TITLE_RELAY(setTexture, const Texture::Ptr&)
TITLE_RELAY(setBlendEnabled, bool)
TITLE_RELAY(setInvVert, bool)
TITLE_RELAY(setLocX, float)
TITLE_RELAY(setLocY, float)
TITLE_RELAY(setLocZ, float)
TITLE_RELAY(setRotX, float)
TITLE_RELAY(setRotY, float)
TITLE_RELAY(setRotZ, float)
TITLE_RELAY(setScale, float)
TITLE_RELAY(setVideoGain, float)
TITLE_RELAY(setVideoOffset, float)
TITLE_RELAY(setWipeParam, RenderObject::TransArgs)
#undef TITLE_RELAY

void RenderObjectTitle::setBlendType(uint32_t src, uint32_t dst) {
    mRenderObjLumaKey->setBlendType(src, dst);
    mRenderObjTexMapAlpha->setBlendType(src, dst);
}

// Unlike the copies below, this fills both objects whatever the mode.
void RenderObjectTitle::fillPBOAndGLTexFromVideoInBufData() {
    mRenderObjLumaKey->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjTexMapAlpha->fillPBOAndGLTexFromVideoInBufData();
}

// Both steps of a copy, host buffer to PBO and PBO to texture, look up the selected object
// separately, so the mode should stay the same between them.
void RenderObjectTitle::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    selected()->copyVideoInBufToPBO(fidHostBuf, fidPBO);
}

void RenderObjectTitle::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    selected()->copyVideoInPBOToGLTex(fidPBO, fidGLTex);
}

void RenderObjectTitle::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    selected()->copyVideoInBufToGLTex(fidHostBuf, fidGLTex);
}
