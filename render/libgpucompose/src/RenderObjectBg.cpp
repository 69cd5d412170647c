// The background layer.
#include <gpucompose/RenderObjectBg.h>

// Draws the background as one of two pictures and lays the box overlay over it. The stored type
// selects the wipe object for WIPE and MIX and the texture map otherwise, and the same choice
// routes the video-in copies. Position, blending and video level go to both pictures and to the
// box, so a change of type finds the other picture already set up. mMutex covers the type and is
// released before a child is called.
RenderObjectBg::RenderObjectBg(int numFB, bool isOwnTexture) {
    mRenderObjWipe = std::make_shared<RenderObjectWipe>(numFB, isOwnTexture);
    mRenderObjTexMap = std::make_shared<RenderObjectTexMap>(numFB, isOwnTexture, false, false, 0.5625f);
    createAreaBox();
}

void RenderObjectBg::createAreaBox() {
    mRenderObjPtzBox = std::make_shared<RenderObjectPtzBox>();
}

void RenderObjectBg::setBgType(BgType type) {
    std::lock_guard<std::mutex> lock(mMutex);
    mBgType = type;
}

int RenderObjectBg::getBgType() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mBgType;
}

bool RenderObjectBg::transition() {
    // Read once into a local so that both comparisons see one value. With two reads, a change from
    // MIX to WIPE in between could fail both tests.
    const int type = getBgType();
    return type == WIPE || type == MIX;
}

void RenderObjectBg::render(int frameIndex) {
    if (transition())
        mRenderObjWipe->render(frameIndex);
    else
        mRenderObjTexMap->render(frameIndex);
    // Drawn last, whichever picture was chosen, so that the boxes lie on top.
    mRenderObjPtzBox->render(frameIndex);
}

#define BG_RELAY_ALL(name, type)                                                                             \
    void RenderObjectBg::name(type val) {                                                                    \
        mRenderObjWipe->name(val);                                                                           \
        mRenderObjTexMap->name(val);                                                                         \
        mRenderObjPtzBox->name(val);                                                                         \
    }
BG_RELAY_ALL(setBlendEnabled, bool)
BG_RELAY_ALL(setInvVert, bool)
BG_RELAY_ALL(setLocX, float)
BG_RELAY_ALL(setLocY, float)
BG_RELAY_ALL(setLocZ, float)
BG_RELAY_ALL(setRotX, float)
BG_RELAY_ALL(setRotY, float)
BG_RELAY_ALL(setRotZ, float)
BG_RELAY_ALL(setScale, float)
BG_RELAY_ALL(setVideoGain, float)
BG_RELAY_ALL(setVideoOffset, float)
#undef BG_RELAY_ALL

void RenderObjectBg::setBlendType(uint32_t src, uint32_t dst) {
    mRenderObjWipe->setBlendType(src, dst);
    mRenderObjTexMap->setBlendType(src, dst);
    mRenderObjPtzBox->setBlendType(src, dst);
}

void RenderObjectBg::setTexture(const Texture::Ptr& tex, int ch) {
    // The wipe object takes the texture of each channel; channel 0 is also the picture of the
    // plain texture map.
    mRenderObjWipe->setTexture(static_cast<uint32_t>(ch), tex);
    if (ch == 0)
        mRenderObjTexMap->setTexture(tex);
}

void RenderObjectBg::setWipeParam(RenderObject::TransArgs args) {
    mRenderObjWipe->setWipeParam(args);
}

void RenderObjectBg::setBoxParams(const std::vector<RenderObjectBox::BoxParam>& boxParams) {
    mRenderObjPtzBox->setBoxParams(boxParams);
}

void RenderObjectBg::fillPBOAndGLTexFromVideoInBufData() {
    // Both pictures are filled whatever the type, unlike in the copies below.
    mRenderObjWipe->fillPBOAndGLTexFromVideoInBufData();
    mRenderObjTexMap->fillPBOAndGLTexFromVideoInBufData();
}

void RenderObjectBg::copyVideoInBufToPBO(int fidHostBuf, int fidPBO) {
    // The type is read anew in each copy call. A copy to the PBO and the following copy to the
    // texture reach the same object only if the type stays the same between them.
    if (transition())
        mRenderObjWipe->copyVideoInBufToPBO(fidHostBuf, fidPBO);
    else
        mRenderObjTexMap->copyVideoInBufToPBO(fidHostBuf, fidPBO);
}

void RenderObjectBg::copyVideoInPBOToGLTex(int fidPBO, int fidGLTex) {
    if (transition())
        mRenderObjWipe->copyVideoInPBOToGLTex(fidPBO, fidGLTex);
    else
        mRenderObjTexMap->copyVideoInPBOToGLTex(fidPBO, fidGLTex);
}

void RenderObjectBg::copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex) {
    if (transition())
        mRenderObjWipe->copyVideoInBufToGLTex(fidHostBuf, fidGLTex);
    else
        mRenderObjTexMap->copyVideoInBufToGLTex(fidHostBuf, fidGLTex);
}
