// Colour correction and accent: gain 1, offset 0 and correction off until set.
#include <gpucompose/ParamCcrEz.h>

ParamCcrEz::ParamCcrEz() {
    init();
}

ParamCcrEz::~ParamCcrEz() = default;

// These defaults leave the picture unchanged: RenderObject passes mGain on as VideoGain and mLum
// as VideoOffset, and picks the shorter ACCENT_UNITY program only when they are exactly 1 and 0.
void ParamCcrEz::init() {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams = std::make_shared<Params>(Params{});
    mParams->mCcrEzOn = false;
    mParams->mLum = 0.0f;
    mParams->mSat = 1.0f;
    mParams->mHue = 0.0f;
    mParams->mGain = 1.0f;
}

// Copies all fields under one lock, so the result is one consistent state that later setters do
// not touch. An empty pointer gets a new block; an existing block is overwritten in place, which
// others sharing it will see.
void ParamCcrEz::copyToParams(ParamsPtr& dstParams) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!dstParams)
        dstParams = std::make_shared<Params>(Params{});
    *dstParams = *mParams;
}

void ParamCcrEz::setCcrEzOn(bool val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mCcrEzOn = val;
}

bool ParamCcrEz::getCcrEzOn() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mParams->mCcrEzOn;
}

// Defines a setter and a getter for one float; the name must be that of the member without its
// leading m. Values are stored unchecked.
#define PARAMCCREZ_ACCESSORS(name)                                                                           \
    void ParamCcrEz::set##name(float val) {                                                                  \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        mParams->m##name = val;                                                                              \
    }                                                                                                        \
    float ParamCcrEz::get##name() {                                                                          \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        return mParams->m##name;                                                                             \
    }
PARAMCCREZ_ACCESSORS(Lum)
PARAMCCREZ_ACCESSORS(Sat)
PARAMCCREZ_ACCESSORS(Hue)
PARAMCCREZ_ACCESSORS(Gain)
#undef PARAMCCREZ_ACCESSORS
