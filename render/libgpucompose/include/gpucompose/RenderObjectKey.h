// The chroma keyer: a foreground keyed on its colour (key inversion, KEY or ADD mixing, colour
// cancel, Y balance, shadow key, crop, colour correction, video gain and offset, wipe), and the
// automatic chroma key, which samples a square area of the source, derives the key settings from its
// mean and spread and outlines the area (the CRK box) while the key is in the automatic mode.
//
// The automatic sampling is always done on the render thread, between passes, from buffer 0 of the
// texture as it is drawn (read back from GL): the host buffers belong to the card threads, which
// refill them meanwhile. A caller on another thread hands its request over and waits, bounded, for
// the next pass (or processPendingSampling) to answer it; the render thread itself samples at once.
#pragma once

#include <gpucompose/GPURendererTypes.h>
#include <gpucompose/ParamCcrEz.h>
#include <gpucompose/ParamCrk.h>
#include <gpucompose/RenderObject.h>

#include <fwqor/VertexListBox.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class RenderObjectKey : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectKey> Ptr;

    // How long a caller on another thread waits for the render thread to sample.
    static constexpr std::chrono::milliseconds SAMPLING_WAIT{2000};

    RenderObjectKey(int numFB, bool isOwnTexure);

    void render(int frameIndex) override;

    void setMixMode(ParamCrk::MixMode val) { mCrkParam->setMixMode(val); }
    void setKeyInv(int val) { mCrkParam->setKeyInv(val); }
    void setColorCancel(int val) { mCrkParam->setColorCancel(val); }
    void setYBalance(int val) { mCrkParam->setYBalance(val); }
    void setShadowKey(int val) { mCrkParam->setShadowKey(val); }
    void setAutoChromaKey(ParamCrk::AutoChromakey val) { mCrkParam->setAutoChromaKey(val); }
#define KEY_FLOAT_RELAYS(X)                                                                                  \
    X(Clip)                                                                                                  \
    X(Gain)                                                                                                  \
    X(Density)                                                                                               \
    X(CentHue)                                                                                               \
    X(Crop)                                                                                                  \
    X(Angle)                                                                                                 \
    X(CcClip) X(CcGain) X(CcLum) X(CcSat) X(CcHue) X(YbLum) X(YbClip) X(YbGain) X(ShdwClip) X(ShdwGain)      \
        X(ShdwDens) X(ShdwThreshold) X(StartX) X(NumX) X(StartY) X(NumY)
#define KEY_DECLARE_RELAY(name)                                                                              \
    void set##name(float val) {                                                                              \
        mCrkParam->set##name(val);                                                                           \
    }                                                                                                        \
    float get##name() {                                                                                      \
        return mCrkParam->get##name();                                                                       \
    }
    KEY_FLOAT_RELAYS(KEY_DECLARE_RELAY)
#undef KEY_DECLARE_RELAY
    ParamCrk::MixMode getMixMode() {
        return static_cast<ParamCrk::MixMode>(mCrkParam->getMixMode());
    }
    int getKeyInv() {
        return mCrkParam->getKeyInv();
    }
    int getColorCancel() {
        return mCrkParam->getColorCancel();
    }
    int getYBalance() {
        return mCrkParam->getYBalance();
    }
    int getShadowKey() {
        return mCrkParam->getShadowKey();
    }
    int getAutoChromaKey() {
        return mCrkParam->getAutoChromaKey();
    }

    // Samples the area on the render thread, derives and stores the key settings and returns them;
    // false when the render thread did not answer within SAMPLING_WAIT (the result then holds the
    // settings as they are) or there is no source.
    bool setAutoChromaKeySampleArea(const GPURenderer::AutoChromaKeySampleAreaParam& area,
                                    GPURenderer::AutoChromaKeyParam& result);
    // Answers a waiting sampling request; the render thread calls it between passes (render does).
    void processPendingSampling();

    const ParamCrk::Ptr& getCrkParam() const {
        return mCrkParam;
    }
    const ParamCcrEz::Ptr& getCcrEzParam() const {
        return mCcrEzParam;
    }
    // The working copy of the last pass (the values its program received).
    const ParamCrk::ParamsPtr& getCrkParamTmp() const {
        return mCrkParamTmp;
    }
    float getKeyInvF() const {
        return mKeyInvF;
    }
    // The CRK box corners in plane coordinates: start X, end X, start Y, end Y.
    void getCrkBox(float box[4]);

    // The key settings from sums over a window (the calculation alone, on the set's stored sums).
    void chromaKeyCalculation();

protected:
    void init() override;
    // The names of the program's #ifdef blocks that the current parameters allow: KEY_PLAIN (no
    // inversion), YB_NONE, CC_NONE, SHADOW_NONE and CCR_NONE (those steps off), TARGET_UNORM (the
    // target clamps what it is given).
    std::string fragmentVariant(bool interior) const;
    void updateFShaderParams();
    void renderCrkBox(int frameIndex);
    void setCrkBoxLocation(int width, int height, int startX, int endX, int startY, int endY);
    // Sums over the set's window of buffer 0 as drawn; false without a source.
    bool chromaKeySamplingVin();
    bool sampleNow(const GPURenderer::AutoChromaKeySampleAreaParam& area,
                   GPURenderer::AutoChromaKeyParam& result);
    void readResult(GPURenderer::AutoChromaKeyParam& result);

    std::shared_ptr<VertexListBox> mVertexListBox;
    std::shared_ptr<Shader> mShaderVBox;
    std::shared_ptr<Shader> mShaderFBox;
    ParamCrk::Ptr mCrkParam;
    ParamCrk::ParamsPtr mCrkParamTmp;
    bool mTargetUnorm = false;
    ParamCcrEz::Ptr mCcrEzParam;
    ParamCcrEz::ParamsPtr mCcrEzParamTmp;
    bool mIsBGRA = false;
    float mKeyInvF = 0.0f;
    const float mGpuUnity = 1.0f;

private:
    std::thread::id mRenderThread;
    std::mutex mBoxMutex;
    float mBox[4] = {-0.25f, 0.25f, -0.25f, 0.25f};

    // One sampling request handed over to the render thread.
    std::mutex mCallerMutex; // one request at a time
    std::mutex mRequestMutex;
    std::condition_variable mRequestDone;
    bool mRequestPending = false;
    bool mRequestAnswered = false;
    bool mRequestOk = false;
    GPURenderer::AutoChromaKeySampleAreaParam mRequestArea{};
    GPURenderer::AutoChromaKeyParam mRequestResult{};
};
