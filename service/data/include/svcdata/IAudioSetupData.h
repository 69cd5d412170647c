// The six fader channels of the audio setup (channel 0 to 5), the output delays and the test
// oscillator. A channel out of range reads as empty, 0 or false and is never stored; nothing else is
// checked or clamped.
#pragma once

#include <payload/LAAudioDefine.h>

#include <string>

class IAudioSetupData {
public:
    virtual ~IAudioSetupData() = default;
    virtual std::wstring getInputChannelAssignFaderName(int channel) const = 0;
    virtual LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputL(int channel) const = 0;
    virtual LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputR(int channel) const = 0;
    virtual float getInputDelay(int channel) const = 0;
    virtual bool getInputIsPGMOut(int channel) const = 0;
    virtual bool getInputIsMIXOut(int channel) const = 0;
    virtual LAAudioDefine::_emMICORLINE_LEVEL getMicOrLineLevel(int channel) const = 0;
    virtual float getPGMOutDelay() const = 0;
    virtual float getMIXOutDelay() const = 0;
    virtual bool getOutputIsPGMOut(int channel) const = 0;
    virtual bool getOutputIsMIXOut(int channel) const = 0;
    virtual LAAudioDefine::_emFREQ_TYPE getOSCFreq() const = 0;
    virtual float getOSCLevel() const = 0;
    virtual bool getIsPGMOut() const = 0;
    virtual bool getIsMIXOut() const = 0;
    virtual bool setInputChannelAssignFaderName(int channel, std::wstring name) = 0;
    virtual bool setTypeInputL(int channel, LAAudioDefine::_emINPUTASSIGNTYPE type) = 0;
    virtual bool setTypeInputR(int channel, LAAudioDefine::_emINPUTASSIGNTYPE type) = 0;
    virtual bool setInputDelay(int channel, float delay) = 0;
    virtual bool setInputIsPGMOut(int channel, bool on) = 0;
    virtual bool setInputIsMIXOut(int channel, bool on) = 0;
    virtual bool setMicOrLineLevel(int channel, LAAudioDefine::_emMICORLINE_LEVEL level) = 0;
    virtual bool setPGMOutDelay(float delay) = 0;
    virtual bool setMIXOutDelay(float delay) = 0;
    virtual bool setOutputIsPGMOut(int channel, bool on) = 0;
    virtual bool setOutputIsMIXOut(int channel, bool on) = 0;
    virtual bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) = 0;
    virtual bool setOSCLevel(float level) = 0;
    virtual bool setIsPGMOut(bool on) = 0;
    virtual bool setIsMIXOut(bool on) = 0;
};
