// Pattern, progress, angle and softness of a mix or wipe, with the ramp the wipe programs evaluate:
// GainX u + GainY v + TotalOffset over the layer's normalised coordinates, recomputed at every set.
#pragma once

#include <memory>
#include <mutex>

class ParamWipe {
public:
    typedef std::shared_ptr<ParamWipe> Ptr;
    struct Params {
        int mWipePattern;
        float mTrans;
        float mAngle;
        float mSoft;
        float mGainX;
        float mGainY;
        float mTotalOffset;
    };
    typedef std::shared_ptr<Params> ParamsPtr;

    ParamWipe();
    ~ParamWipe();
    ParamWipe(const ParamWipe&) = delete;
    ParamWipe& operator=(const ParamWipe&) = delete;

    void init();
    void printParams() const {}

    void setWipePattern(int val);
    void setTrans(float val);
    void setAngle(float val);
    void setSoft(float val);
    int getWipePattern();
    float getTrans();
    float getAngle();
    float getSoft();
    float getGainX();
    float getGainY();
    float getTotalOffset();

private:
    void convParam(); // with mMutex held

    std::mutex mMutex;
    ParamsPtr mParams;
};
