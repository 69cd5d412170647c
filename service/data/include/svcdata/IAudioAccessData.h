// The four channel strips (channel 0 to 3): EQ, filters, limiter/compressor, gain reduction,
// expander, input trim and pan. A channel out of range reads as false or 0 (the limiter and expander
// types as 3, no mode) and is never stored; values are not checked or clamped.
#pragma once

#include <payload/LAAudioDefine.h>

class IAudioAccessData {
public:
    virtual ~IAudioAccessData() = default;
    virtual bool getEQEnable(int channel) const = 0;
    virtual float getHighFreq(int channel) const = 0;
    virtual float getHighLevel(int channel) const = 0;
    virtual float getMiddleFreq(int channel) const = 0;
    virtual float getMiddleLevel(int channel) const = 0;
    virtual float getLowFreq(int channel) const = 0;
    virtual float getLowLevel(int channel) const = 0;
    virtual bool getHighCut(int channel) const = 0;
    virtual bool getLowCut(int channel) const = 0;
    virtual LAAudioDefine::_emLIMITTER_TYPE getLimtterType(int channel) const = 0;
    virtual float getLcThreshold(int channel) const = 0;
    virtual float getLcAttack(int channel) const = 0;
    virtual float getLcRelease(int channel) const = 0;
    virtual LAAudioDefine::_emEXPANDER_TYPE getExpanderType(int channel) const = 0;
    virtual float getExpThreshold(int channel) const = 0;
    virtual float getExpAttack(int channel) const = 0;
    virtual float getExpRelease(int channel) const = 0;
    virtual float getExpRatio(int channel) const = 0;
    virtual float getExpRange(int channel) const = 0;
    virtual float getGainReduction(int channel) const = 0;
    virtual bool getGainStatus(int channel) const = 0;
    virtual float getTrimValue(int channel) const = 0;
    virtual float getPanValue(int channel) const = 0;
    virtual bool setEQEnable(int channel, bool on) = 0;
    virtual bool setHighFreq(int channel, float value) = 0;
    virtual bool setHighLevel(int channel, float value) = 0;
    virtual bool setMiddleFreq(int channel, float value) = 0;
    virtual bool setMiddleLevel(int channel, float value) = 0;
    virtual bool setLowFreq(int channel, float value) = 0;
    virtual bool setLowLevel(int channel, float value) = 0;
    virtual bool setHighCut(int channel, bool on) = 0;
    virtual bool setLowCut(int channel, bool on) = 0;
    virtual bool setLimtterType(int channel, LAAudioDefine::_emLIMITTER_TYPE type) = 0;
    virtual bool setLcThreshold(int channel, float value) = 0;
    virtual bool setLcAttack(int channel, float value) = 0;
    virtual bool setLcRelease(int channel, float value) = 0;
    virtual bool setExpanderType(int channel, LAAudioDefine::_emEXPANDER_TYPE type) = 0;
    virtual bool setExpThreshold(int channel, float value) = 0;
    virtual bool setExpAttack(int channel, float value) = 0;
    virtual bool setExpRelease(int channel, float value) = 0;
    virtual bool setExpRatio(int channel, float value) = 0;
    virtual bool setExpRange(int channel, float value) = 0;
    virtual bool setGainReduction(int channel, float value) = 0;
    virtual bool setGainStatus(int channel, bool on) = 0;
    virtual bool setTrimValue(int channel, float value) = 0;
    virtual bool setPanValue(int channel, float value) = 0;
};
