// Video gain and offset with an optional simple colour correction. As a render object's accent its
// gain is the video gain and its luminance the video offset.
#pragma once

#include <memory>
#include <mutex>

class ParamCcrEz {
public:
    typedef std::shared_ptr<ParamCcrEz> Ptr;
    struct Params {
        bool mCcrEzOn;
        float mLum;
        float mSat;
        float mHue;
        float mGain;
    };
    typedef std::shared_ptr<Params> ParamsPtr;

    ParamCcrEz();
    ~ParamCcrEz();
    ParamCcrEz(const ParamCcrEz&) = delete;
    ParamCcrEz& operator=(const ParamCcrEz&) = delete;

    void init();
    void printParams() const {}
    // The whole record under one lock (a private copy receives it; a null pointer gets a new record).
    void copyToParams(ParamsPtr& dstParams);

    void setCcrEzOn(bool val);
    void setLum(float val);
    void setSat(float val);
    void setHue(float val);
    void setGain(float val);
    bool getCcrEzOn();
    float getLum();
    float getSat();
    float getHue();
    float getGain();

private:
    std::mutex mMutex;
    ParamsPtr mParams;
};
