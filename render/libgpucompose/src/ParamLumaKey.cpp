// Luma and alpha key parameters. The gain maps -100..100 onto a 16-bit volume and through four
// linear segments (0 .. unity .. 4 .. 16 .. 64), the mixer's gain curve.
#include <gpucompose/ParamLumaKey.h>

#include <cmath>
#include <cstdint>

ParamLumaKey::ParamLumaKey() {
    init();
}

ParamLumaKey::~ParamLumaKey() = default;

void ParamLumaKey::init() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mParams = std::make_shared<Params>(Params{});
        mParamsConv = std::make_shared<Params>(Params{});
    }
    setClip(0);
    setGain(0);
    setOffset(0);
    setDensity(100.0f);
}

float ParamLumaKey::mixGain(float gain) {
    // The volume is truncated towards zero; absurd inputs are held inside the integer range first so
    // that the conversion is defined (below -100 the curve goes on negative, without a lower clamp).
    double v = static_cast<double>((100.0f + gain) / 200.0f * 65536.0f);
    if (std::isnan(v))
        v = 0.0;
    if (v > 65535.0)
        v = 65535.0;
    if (v < -2147483648.0)
        v = -2147483648.0;
    const int64_t vol = static_cast<int64_t>(v);
    const float f = static_cast<float>(vol);
    if (vol <= 32767)
        return f * 1.1696174f / 32768.0f;
    if (vol <= 49151)
        return (f - 32768.0f) / 5787.2515f + 1.1696174f;
    if (vol <= 57343)
        return (f - 49152.0f) / 682.6667f + 4.0f;
    return (f - 57344.0f) / 170.64583f + 16.0f;
}

void ParamLumaKey::convertGain() {
    mParamsConv->mGain = mixGain(mParams->mGain);
}

void ParamLumaKey::setClip(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mClip = val;
    mParamsConv->mClip = val / 100.0f;
}

void ParamLumaKey::setGain(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mGain = val;
    convertGain();
}

void ParamLumaKey::setOffset(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mOffset = val;
    mParamsConv->mOffset = val / 100.0f;
}

void ParamLumaKey::setDensity(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mDensity = val;
    mParamsConv->mDensity = val / 100.0f;
}

float ParamLumaKey::get(float Params::*field, bool isConvParam) {
    std::lock_guard<std::mutex> lock(mMutex);
    return isConvParam ? (*mParamsConv).*field : (*mParams).*field;
}

float ParamLumaKey::getClip(bool isConvParam) {
    return get(&Params::mClip, isConvParam);
}
float ParamLumaKey::getGain(bool isConvParam) {
    return get(&Params::mGain, isConvParam);
}
float ParamLumaKey::getOffset(bool isConvParam) {
    return get(&Params::mOffset, isConvParam);
}
float ParamLumaKey::getDensity(bool isConvParam) {
    return get(&Params::mDensity, isConvParam);
}
