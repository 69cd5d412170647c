// A foreground keyer layer: one object per key mode (INT, ALPHA, LUMA, CHROMA), of which the mode
// draws one; settings go to every object they concern, so a mode switch keeps geometry, crop, video
// gain and offset, blending and transition. The mode is the layer's own, under its mutex.
#pragma once

#include <gpucompose/GPURendererTypes.h>
#include <gpucompose/RenderObjectKey.h>
#include <gpucompose/RenderObjectLumaKey.h>
#include <gpucompose/RenderObjectTexMap.h>

#include <mutex>

class RenderObjectFg {
public:
    typedef std::shared_ptr<RenderObjectFg> Ptr;
    enum KeyMode : int { INT = 0, ALPHA = 1, LUMA = 2, CHROMA = 3 };

    RenderObjectFg(int numFB, bool isOwnTexture);

    void setKeyMode(KeyMode mode);
    int getKeyMode();
    void render(int frameIndex);
    // Takes clip, gain and density together. The separate setClip, setGain and setDensity
    // generated further down change the chroma key's values, not the ones given here.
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
    void setCropL(float val);
    void setCropR(float val);
    void setCropT(float val);
    void setCropB(float val);
    void setCropSoft(float val);
    void setBorderMode(ParamBorder::BorderMode val);
    void setWipeParam(RenderObject::TransArgs args);
    void fillPBOAndGLTexFromVideoInBufData();
    void setBorderWidth(float val);
    void setInnerSoft(float val);
    void setBorderLum(float val);
    void setBorderSat(float val);
    void setBorderHue(float val);

    // The relays from here on go to the chroma key object alone, whatever the current mode is, and
    // they do not take mMutex. A value set while another mode is shown is stored there and is in
    // place when CHROMA is selected.
    void setMixMode(ParamCrk::MixMode val) { mRenderObjChromaKey->setMixMode(val); }
    void setKeyInv(int val) { mRenderObjChromaKey->setKeyInv(val); }
    void setColorCancel(int val) { mRenderObjChromaKey->setColorCancel(val); }
    void setYBalance(int val) { mRenderObjChromaKey->setYBalance(val); }
    void setShadowKey(int val) { mRenderObjChromaKey->setShadowKey(val); }
    void setAutoChromaKey(ParamCrk::AutoChromakey val) { mRenderObjChromaKey->setAutoChromaKey(val); }
#define FG_DECLARE_RELAY(name)                                                                               \
    void set##name(float val) {                                                                              \
        mRenderObjChromaKey->set##name(val);                                                                 \
    }                                                                                                        \
    float get##name() {                                                                                      \
        return mRenderObjChromaKey->get##name();                                                             \
    }
    // The name list lives in RenderObjectKey.h, which builds its own relays from it, so both
    // classes offer the same set. X(Clip), for example, becomes setClip(float) and getClip() here.
    // A name added to the list needs a matching pair in ParamCrk, as the calls end there.
    KEY_FLOAT_RELAYS(FG_DECLARE_RELAY)
#undef FG_DECLARE_RELAY
    ParamCrk::MixMode getMixMode() {
        return mRenderObjChromaKey->getMixMode();
    }
    int getKeyInv() {
        return mRenderObjChromaKey->getKeyInv();
    }
    int getColorCancel() {
        return mRenderObjChromaKey->getColorCancel();
    }
    int getYBalance() {
        return mRenderObjChromaKey->getYBalance();
    }
    int getShadowKey() {
        return mRenderObjChromaKey->getShadowKey();
    }
    int getAutoChromaKey() {
        return mRenderObjChromaKey->getAutoChromaKey();
    }
    // Can block: off the render thread the call waits up to SAMPLING_WAIT (2000 ms) for a pass to
    // do the sampling. On false the result is not a new measurement, so check the return value
    // before using it.
    bool setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam& area,
                                    GPURenderer::AutoChromaKeyParam& result) {
        return mRenderObjChromaKey->setAutoChromaKeySampleArea(area, result);
    }

    void copyVideoInBufToPBO(int fidHostBuf, int fidPBO);
    void copyVideoInPBOToGLTex(int fidPBO, int fidGLTex);
    void copyVideoInBufToGLTex(int fidHostBuf, int fidGLTex);

    // These accessors return a reference to the layer's own pointer. Copy the shared pointer if
    // the object has to outlive the layer. Settings made through it reach that one object only, so
    // the other modes do not follow.
    const RenderObjectTexMap::Ptr& getTexMap() const {
        return mRenderObjTexMap;
    }
    const RenderObjectTexMap::Ptr& getTexMapAlpha() const {
        return mRenderObjTexMapAlpha;
    }
    const RenderObjectLumaKey::Ptr& getLumaKey() const {
        return mRenderObjLumaKey;
    }
    const RenderObjectKey::Ptr& getChromaKey() const {
        return mRenderObjChromaKey;
    }

private:
    // The pointer is not owning: the object belongs to one of the four shared pointers below, so
    // use it only while the layer lives.
    RenderObject* selected();

    std::mutex mMutex;
    // A new layer starts in INT until setKeyMode is called.
    KeyMode mKeyMode = INT;
    RenderObjectTexMap::Ptr mRenderObjTexMap;
    RenderObjectTexMap::Ptr mRenderObjTexMapAlpha;
    RenderObjectLumaKey::Ptr mRenderObjLumaKey;
    RenderObjectKey::Ptr mRenderObjChromaKey;
};
