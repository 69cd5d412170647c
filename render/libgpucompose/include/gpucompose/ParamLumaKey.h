// Clip, gain, offset and density of a luma key or of a texture's alpha key. Clip, offset and density
// convert to fractions; the gain (-100 to 100) goes through the four-segment mix-gain curve, 0 giving
// the unity value 1.1696174.
#pragma once

#include <memory>
#include <mutex>

class ParamLumaKey {
public:
    typedef std::shared_ptr<ParamLumaKey> Ptr;
    struct Params {
        float mClip;
        float mGain;
        float mOffset;
        float mDensity;
    };
    typedef std::shared_ptr<Params> ParamsPtr;

    // The converted gain that leaves a key signal unchanged.
    static constexpr float UNITY_GAIN = 1.1696174f;

    ParamLumaKey();
    ~ParamLumaKey();
    ParamLumaKey(const ParamLumaKey&) = delete;
    ParamLumaKey& operator=(const ParamLumaKey&) = delete;

    void init();
    void printParams() const {}

    void setClip(float val);
    void setGain(float val);
    void setOffset(float val);
    void setDensity(float val);
    float getClip(bool isConvParam);
    float getGain(bool isConvParam);
    float getOffset(bool isConvParam);
    float getDensity(bool isConvParam);

    // The mix gain of a raw gain (the curve alone, for callers that want it without a set).
    static float mixGain(float gain);

private:
    void convertGain(); // with mMutex held
    float get(float Params::*field, bool isConvParam);

    std::mutex mMutex;
    ParamsPtr mParams;
    ParamsPtr mParamsConv;
};
