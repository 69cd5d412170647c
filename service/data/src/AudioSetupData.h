// The six fader channels of the audio setup (fader 1 at index 0), the PGM and MIX output delays and
// the test oscillator.
#pragma once

#include "BSXML.h"
#include <svcdata/IAudioSetupData.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class AudioSetupData : public IAudioSetupData {
public:
    static constexpr int kChannels = 6;

    AudioSetupData();

    std::wstring getInputChannelAssignFaderName(int channel) const override;
    LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputL(int channel) const override;
    LAAudioDefine::_emINPUTASSIGNTYPE getTypeInputR(int channel) const override;
    float getInputDelay(int channel) const override;
    bool getInputIsPGMOut(int channel) const override;
    bool getInputIsMIXOut(int channel) const override;
    LAAudioDefine::_emMICORLINE_LEVEL getMicOrLineLevel(int channel) const override;
    float getPGMOutDelay() const override { return m_afPGMOutDelay; }
    float getMIXOutDelay() const override { return m_afMIXOutDelay; }
    bool getOutputIsPGMOut(int channel) const override;
    bool getOutputIsMIXOut(int channel) const override;
    LAAudioDefine::_emFREQ_TYPE getOSCFreq() const override { return m_eFreq; }
    float getOSCLevel() const override { return fOSCLevel; }
    bool getIsPGMOut() const override { return bIsPGMOut; }
    bool getIsMIXOut() const override { return bIsMIXOut; }
    bool setInputChannelAssignFaderName(int channel, std::wstring name) override;
    bool setTypeInputL(int channel, LAAudioDefine::_emINPUTASSIGNTYPE type) override;
    bool setTypeInputR(int channel, LAAudioDefine::_emINPUTASSIGNTYPE type) override;
    bool setInputDelay(int channel, float delay) override;
    bool setInputIsPGMOut(int channel, bool on) override;
    bool setInputIsMIXOut(int channel, bool on) override;
    bool setMicOrLineLevel(int channel, LAAudioDefine::_emMICORLINE_LEVEL level) override;
    bool setPGMOutDelay(float delay) override;
    bool setMIXOutDelay(float delay) override;
    bool setOutputIsPGMOut(int channel, bool on) override;
    bool setOutputIsMIXOut(int channel, bool on) override;
    bool setOSCFreq(LAAudioDefine::_emFREQ_TYPE freq) override;
    bool setOSCLevel(float level) override;
    bool setIsPGMOut(bool on) override;
    bool setIsMIXOut(bool on) override;

    // Arrays are stored as a "count" and that many "item" elements; a count above the array's size
    // fails the read, a smaller one leaves the remaining channels as they were.
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioSetupData>(version);
        ar& BOOST_SERIALIZATION_NVP(m_astrFaderName);
        ar& BOOST_SERIALIZATION_NVP(m_etTypeInputL);
        ar& BOOST_SERIALIZATION_NVP(m_etTypeInputR);
        ar& BOOST_SERIALIZATION_NVP(m_afInputDelay);
        ar& BOOST_SERIALIZATION_NVP(m_abInputIsPGMOut);
        ar& BOOST_SERIALIZATION_NVP(m_abInputIsMIXOut);
        ar& BOOST_SERIALIZATION_NVP(m_aeMicOrLineLevel);
        ar& BOOST_SERIALIZATION_NVP(m_afPGMOutDelay);
        ar& BOOST_SERIALIZATION_NVP(m_afMIXOutDelay);
        ar& BOOST_SERIALIZATION_NVP(m_abOutputIsPGMOut);
        ar& BOOST_SERIALIZATION_NVP(m_abOutputIsMIXOut);
        ar& BOOST_SERIALIZATION_NVP(m_eFreq);
        ar& BOOST_SERIALIZATION_NVP(fOSCLevel);
        ar& BOOST_SERIALIZATION_NVP(bIsPGMOut);
        ar& BOOST_SERIALIZATION_NVP(bIsMIXOut);
    }

private:
    std::wstring m_astrFaderName[kChannels];
    LAAudioDefine::_emINPUTASSIGNTYPE m_etTypeInputL[kChannels];
    LAAudioDefine::_emINPUTASSIGNTYPE m_etTypeInputR[kChannels];
    float m_afInputDelay[kChannels];
    bool m_abInputIsPGMOut[kChannels];
    bool m_abInputIsMIXOut[kChannels];
    LAAudioDefine::_emMICORLINE_LEVEL m_aeMicOrLineLevel[kChannels];
    float m_afPGMOutDelay = 8;
    float m_afMIXOutDelay = 8;
    bool m_abOutputIsPGMOut[kChannels];
    bool m_abOutputIsMIXOut[kChannels];
    LAAudioDefine::_emFREQ_TYPE m_eFreq = LAAudioDefine::FREQ_OFF;
    float fOSCLevel = 20;
    bool bIsPGMOut = false;
    bool bIsMIXOut = false;
};
