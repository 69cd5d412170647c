// A title layer: the title keyed on its own alpha (every mode but LUMA) or as a luma key, with border
// mode OFF on both objects. setLumaKeyParam drives the luma key and the alpha key alike, so a title
// keyed on its alpha follows the scene's luma-key values.
#pragma once

#include <gpucompose/RenderObjectFg.h>

#include <mutex>

class RenderObjectTitle {
public:
    typedef std::shared_ptr<RenderObjectTitle> Ptr;

    RenderObjectTitle(int numFB, bool isOwnTexture);

    void setKeyMode(RenderObjectFg::KeyMode mode);
    int getKeyMode();
    void render(int frameIndex);
    void setLumaKeyParam(float clip, float gain, float density);

    void setTexture(const Texture::Ptr& tex);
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
    void setWipeParam(RenderObject::TransArgs args);
    void fillPBOAndGLTexFromVideoInBufData();
    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);

    const RenderObjectTexMap::Ptr& getTexMapAlpha() const { return mRenderObjTexMapAlpha; }
    const RenderObjectLumaKey::Ptr& getLumaKey() const { return mRenderObjLumaKey; }

private:
    void init();
    void setBorderMode(ParamBorder::BorderMode val);
    RenderObject* selected();

    std::mutex mMutex;
    RenderObjectFg::KeyMode mKeyMode = RenderObjectFg::ALPHA;
    RenderObjectTexMap::Ptr mRenderObjTexMapAlpha;
    RenderObjectLumaKey::Ptr mRenderObjLumaKey;
};
