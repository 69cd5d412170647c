// Wipe and mix parameters. For a mix the ramp is flat at the progress; for a wipe it runs along the
// pattern's direction turned by the angle, 1/gain of the picture wide, and crosses 0.5 at the picture
// centre at 50 percent.
#include <gpucompose/ParamWipe.h>

#include <cmath>

ParamWipe::ParamWipe() {
    init();
}

ParamWipe::~ParamWipe() = default;

// The block is made under a lock of its own scope, as the setters below lock the same mutex again.
// They also run convParam, so the derived fields are valid once init returns.
void ParamWipe::init() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mParams = std::make_shared<Params>(Params{});
    }
    setTrans(0);
    setAngle(0);
    setSoft(0);
}

// Derives the gains and the offset from the raw values. The caller must hold mMutex; each setter
// calls this before it unlocks.
void ParamWipe::convParam() {
    Params& p = *mParams;
    // The gains must be exactly 0 here, as RenderObject tests for that to pick its flat wipe
    // programs. A progress of 25 gives the offset 0.25.
    if (p.mWipePattern == 0) {
        p.mGainX = 0;
        p.mGainY = 0;
        p.mTotalOffset = p.mTrans / 100.0f;
        return;
    }
    // Every 5 units of softness halve the gain: 0 gives 1024, 25 gives 32 and 50 gives 1.
    const float gain = static_cast<float>(std::pow(2.0, (50.0 - static_cast<double>(p.mSoft)) / 5.0));
    // The angle is in turns. At angle 0, pattern 1 runs towards -X, 3 towards -Y, 4 towards +Y,
    // and any other towards +X.
    float a = p.mAngle;
    switch (p.mWipePattern) {
    case 1:
        a += 0.5f;
        break;
    case 3:
        a += 0.75f;
        break;
    case 4:
        a += 0.25f;
        break;
    default:
        break;
    }
    p.mGainX = std::cos(6.2831855f * a) * gain;
    p.mGainY = std::sin(6.2831855f * a) * gain;
    // With gain 1 along +X, progress 0 gives the offset -1, so the ramp only reaches 0 at the far
    // edge; progress 100 gives 1, so it is at least 1 everywhere.
    p.mTotalOffset =
        0.5f - ((100.0f - p.mTrans) / 100.0f - 0.5f) * 2.0f * gain - 0.5f * (p.mGainX + p.mGainY);
}

void ParamWipe::setWipePattern(int val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mWipePattern = val;
    convParam();
}

void ParamWipe::setTrans(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mTrans = val;
    convParam();
}

void ParamWipe::setAngle(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mAngle = val;
    convParam();
}

void ParamWipe::setSoft(float val) {
    std::lock_guard<std::mutex> lock(mMutex);
    mParams->mSoft = val;
    convParam();
}

int ParamWipe::getWipePattern() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mParams->mWipePattern;
}

#define PARAMWIPE_GETTER(name)                                                                               \
    float ParamWipe::get##name() {                                                                           \
        std::lock_guard<std::mutex> lock(mMutex);                                                            \
        return mParams->m##name;                                                                             \
    }
PARAMWIPE_GETTER(Trans)
PARAMWIPE_GETTER(Angle)
PARAMWIPE_GETTER(Soft)
PARAMWIPE_GETTER(GainX)
PARAMWIPE_GETTER(GainY)
PARAMWIPE_GETTER(TotalOffset)
#undef PARAMWIPE_GETTER
