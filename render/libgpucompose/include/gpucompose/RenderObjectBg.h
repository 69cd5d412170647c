// The background layer of a composed output: the plain picture of channel 0 (TEXMAP), or a mix or
// wipe between channels 0 and 1 (MIX, WIPE), then the PTZ tracking marks on top. A composite of three
// objects; only the type is its own, under its mutex, so a change from another thread shows at the
// next render. Everything else is relayed on the render thread.
#pragma once

#include <gpucompose/RenderObjectPtzBox.h>
#include <gpucompose/RenderObjectTexMap.h>
#include <gpucompose/RenderObjectWipe.h>

#include <mutex>
#include <vector>

class RenderObjectBg {
public:
    typedef std::shared_ptr<RenderObjectBg> Ptr;
    enum BgType : int { TEXMAP = 0, MIX = 1, WIPE = 2 };

    RenderObjectBg(int numFB, bool isOwnTexture);

    void setBgType(BgType type);
    int getBgType();
    void render(int frameIndex);

    void setBlendEnabled(bool val);
    void setBlendType(uint32_t src, uint32_t dst);
    void setInvVert(bool val);
    void setLocX(float val);
    void setLocY(float val);
    void setLocZ(float val);
    void setRotX(float val);
    void setRotY(float val);
    void setRotZ(float val);
    void setScale(float val);
    void setVideoGain(float val);
    void setVideoOffset(float val);
    // Channel 1 is the wipe's source B; channel 0 is source A and the plain picture.
    void setTexture(const Texture::Ptr& tex, int ch);
    void setWipeParam(RenderObject::TransArgs args);
    void setBoxParams(const std::vector<RenderObjectBox::BoxParam>& boxParams);
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);

    const RenderObjectWipe::Ptr& getWipe() const { return mRenderObjWipe; }
    const RenderObjectTexMap::Ptr& getTexMap() const { return mRenderObjTexMap; }
    const RenderObjectPtzBox::Ptr& getPtzBox() const { return mRenderObjPtzBox; }

private:
    void createAreaBox();
    bool transition();

    std::mutex mMutex;
    BgType mBgType = TEXMAP;
    RenderObjectWipe::Ptr mRenderObjWipe;
    RenderObjectTexMap::Ptr mRenderObjTexMap;
    RenderObjectPtzBox::Ptr mRenderObjPtzBox;
};
