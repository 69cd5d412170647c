// Chroma-key parameters. Fields without a documented default start at 0; nothing reads them before
// the scene processing or the sampling has set them.
#include <gpucompose/ParamCrk.h>

ParamCrk::ParamCrk() {
    init();
}

ParamCrk::~ParamCrk() = default;

// Starts from a fresh block, so a second call also drops everything set since the first.
void ParamCrk::init() {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams = std::make_shared<Params>(Params{});
    Params& p = *mParams;
    p.mKeyMode = CHROMA;
    p.mMixMode = KEY;
    p.mKeyInv = 0;
    p.mColorCancel = 0;
    p.mYBalance = 0;
    p.mShadowKey = 0;
    p.mAutoChromakey = MANUAL;
    // Several defaults belong together: the hue 201.92 stands in two fields and the luminance
    // 88.25 in three, and mCcSat is the length of the vector (mCcCb, mCcCr), the root of 99.61
    // squared plus 16.2 squared. The setters store each field alone, so whoever changes one has to
    // update the others.
    p.mClip = 17.57f;
    p.mGain = 27.42f;
    p.mCentHue = 201.92f;
    p.mCrop = 20.35f;
    p.mAngle = 97.55f;
    p.mCcClip = 100.0f;
    p.mCcGain = 0.990904f;
    p.mCcY = 88.25f;
    p.mCcCb = -99.61f;
    p.mCcCr = 16.2f;
    p.mCcLum = 88.25f;
    p.mCcSat = 100.91875f;
    p.mCcHue = 201.92f;
    p.mYbLum = 88.25f;
    p.mYbClip = 0.0f;
    p.mYbGain = 32.0f;
    p.mShdwClip = 0.0f;
    p.mShdwGain = 1.0f;
    p.mShdwDens = 0.0f;
    p.mStartX = 80.0f;
    p.mNumX = 16.0f;
    p.mStartY = 80.0f;
    p.mNumY = 16.0f;
}

// Hands out a snapshot of all fields taken under one lock, which separate getter calls could not
// guarantee. A block the caller already has is reused and overwritten; only an empty pointer leads
// to an allocation.
void ParamCrk::copyToParams(ParamsPtr& dstParams) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!dstParams)
        dstParams = std::make_shared<Params>(Params{});
    *dstParams = *mParams;
}

// Serves the switches and the three modes alike: the enum values are kept as plain int, which lets
// one member pointer type reach them all. No range is checked.
void ParamCrk::setInt(int Params::*field, int val) {
    std::lock_guard<std::mutex> lock(mMutex);
    (*mParams).*field = val;
}

int ParamCrk::getInt(int Params::*field) {
    std::lock_guard<std::mutex> lock(mMutex);
    return (*mParams).*field;
}

void ParamCrk::setFloat(float Params::*field, float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    (*mParams).*field = val;
}

float ParamCrk::getFloat(float Params::*field) {
    std::lock_guard<std::mutex> lock(mMutex);
    return (*mParams).*field;
}

// The enum parameter limits what callers can pass without a cast, while the getter returns the
// plain int to be compared with the enumerators.
void ParamCrk::setKeyMode(KeyMode val) {
    setInt(&Params::mKeyMode, val);
}
int ParamCrk::getKeyMode() {
    return getInt(&Params::mKeyMode);
}
void ParamCrk::setMixMode(MixMode val) {
    setInt(&Params::mMixMode, val);
}
int ParamCrk::getMixMode() {
    return getInt(&Params::mMixMode);
}
void ParamCrk::setAutoChromaKey(AutoChromakey val) {
    setInt(&Params::mAutoChromakey, val);
}
int ParamCrk::getAutoChromaKey() {
    return getInt(&Params::mAutoChromakey);
}
void ParamCrk::setKeyInv(int val) {
    setInt(&Params::mKeyInv, val);
}
int ParamCrk::getKeyInv() {
    return getInt(&Params::mKeyInv);
}
void ParamCrk::setColorCancel(int val) {
    setInt(&Params::mColorCancel, val);
}
int ParamCrk::getColorCancel() {
    return getInt(&Params::mColorCancel);
}
void ParamCrk::setYBalance(int val) {
    setInt(&Params::mYBalance, val);
}
int ParamCrk::getYBalance() {
    return getInt(&Params::mYBalance);
}
void ParamCrk::setShadowKey(int val) {
    setInt(&Params::mShadowKey, val);
}
int ParamCrk::getShadowKey() {
    return getInt(&Params::mShadowKey);
}

// Builds the accessors on setFloat and getFloat, so the locking stays in one place.
#define PARAMCRK_DEFINE_ACCESSORS(name)                                                                      \
    void ParamCrk::set##name(float val) {                                                                    \
        setFloat(&Params::m##name, val);                                                                     \
    }                                                                                                        \
    float ParamCrk::get##name() {                                                                            \
        return getFloat(&Params::m##name);                                                                   \
    }
// The field list applies the macro to each name it holds; a name without a matching float member
// in Params does not compile.
PARAMCRK_FLOAT_FIELDS(PARAMCRK_DEFINE_ACCESSORS)
#undef PARAMCRK_DEFINE_ACCESSORS
