// The four channel strips of the audio access page (channel 1 at index 0).
#pragma once

#include "BSXML.h"
#include <svcdata/IAudioAccessData.h>

#include <boost/serialization/nvp.hpp>

class AudioAccessData : public IAudioAccessData {
public:
    static constexpr int kChannels = 4;

    AudioAccessData();

    bool getEQEnable(int channel) const override;
    float getHighFreq(int channel) const override;
    float getHighLevel(int channel) const override;
    float getMiddleFreq(int channel) const override;
    float getMiddleLevel(int channel) const override;
    float getLowFreq(int channel) const override;
    float getLowLevel(int channel) const override;
    bool getHighCut(int channel) const override;
    bool getLowCut(int channel) const override;
    LAAudioDefine::_emLIMITTER_TYPE getLimtterType(int channel) const override;
    float getLcThreshold(int channel) const override;
    float getLcAttack(int channel) const override;
    float getLcRelease(int channel) const override;
    LAAudioDefine::_emEXPANDER_TYPE getExpanderType(int channel) const override;
    float getExpThreshold(int channel) const override;
    float getExpAttack(int channel) const override;
    float getExpRelease(int channel) const override;
    float getExpRatio(int channel) const override;
    float getExpRange(int channel) const override;
    float getGainReduction(int channel) const override;
    bool getGainStatus(int channel) const override;
    float getTrimValue(int channel) const override;
    float getPanValue(int channel) const override;
    bool setEQEnable(int channel, bool on) override;
    bool setHighFreq(int channel, float value) override;
    bool setHighLevel(int channel, float value) override;
    bool setMiddleFreq(int channel, float value) override;
    bool setMiddleLevel(int channel, float value) override;
    bool setLowFreq(int channel, float value) override;
    bool setLowLevel(int channel, float value) override;
    bool setHighCut(int channel, bool on) override;
    bool setLowCut(int channel, bool on) override;
    bool setLimtterType(int channel, LAAudioDefine::_emLIMITTER_TYPE type) override;
    bool setLcThreshold(int channel, float value) override;
    bool setLcAttack(int channel, float value) override;
    bool setLcRelease(int channel, float value) override;
    bool setExpanderType(int channel, LAAudioDefine::_emEXPANDER_TYPE type) override;
    bool setExpThreshold(int channel, float value) override;
    bool setExpAttack(int channel, float value) override;
    bool setExpRelease(int channel, float value) override;
    bool setExpRatio(int channel, float value) override;
    bool setExpRange(int channel, float value) override;
    bool setGainReduction(int channel, float value) override;
    bool setGainStatus(int channel, bool on) override;
    bool setTrimValue(int channel, float value) override;
    bool setPanValue(int channel, float value) override;

    // Stored member order (the gain reduction before the gain status, unlike the accessors).
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioAccessData>(version);
        ar& BOOST_SERIALIZATION_NVP(m_abEQEnable);
        ar& BOOST_SERIALIZATION_NVP(m_afHighFreq);
        ar& BOOST_SERIALIZATION_NVP(m_afHighLevel);
        ar& BOOST_SERIALIZATION_NVP(m_afMiddleFreq);
        ar& BOOST_SERIALIZATION_NVP(m_afMiddleLevel);
        ar& BOOST_SERIALIZATION_NVP(m_afLowFreq);
        ar& BOOST_SERIALIZATION_NVP(m_afLowLevel);
        ar& BOOST_SERIALIZATION_NVP(m_abHighCut);
        ar& BOOST_SERIALIZATION_NVP(m_abLowCut);
        ar& BOOST_SERIALIZATION_NVP(m_abLimtterEType);
        ar& BOOST_SERIALIZATION_NVP(m_afLcThreshold);
        ar& BOOST_SERIALIZATION_NVP(m_afLcAttack);
        ar& BOOST_SERIALIZATION_NVP(m_afLcRelease);
        ar& BOOST_SERIALIZATION_NVP(m_afGainReduction);
        ar& BOOST_SERIALIZATION_NVP(m_bGainStatus);
        ar& BOOST_SERIALIZATION_NVP(m_abExpanderEType);
        ar& BOOST_SERIALIZATION_NVP(m_afExpThreshold);
        ar& BOOST_SERIALIZATION_NVP(m_afExpAttack);
        ar& BOOST_SERIALIZATION_NVP(m_afExpRelease);
        ar& BOOST_SERIALIZATION_NVP(m_afExpRatio);
        ar& BOOST_SERIALIZATION_NVP(m_afExpRange);
        ar& BOOST_SERIALIZATION_NVP(m_afTrimValue);
        ar& BOOST_SERIALIZATION_NVP(m_afPanValue);
    }

private:
    bool m_abEQEnable[kChannels];
    float m_afHighFreq[kChannels];
    float m_afHighLevel[kChannels];
    float m_afMiddleFreq[kChannels];
    float m_afMiddleLevel[kChannels];
    float m_afLowFreq[kChannels];
    float m_afLowLevel[kChannels];
    bool m_abHighCut[kChannels];
    bool m_abLowCut[kChannels];
    LAAudioDefine::_emLIMITTER_TYPE m_abLimtterEType[kChannels];
    float m_afLcThreshold[kChannels];
    float m_afLcAttack[kChannels];
    float m_afLcRelease[kChannels];
    float m_afGainReduction[kChannels];
    bool m_bGainStatus[kChannels];
    LAAudioDefine::_emEXPANDER_TYPE m_abExpanderEType[kChannels];
    float m_afExpThreshold[kChannels];
    float m_afExpAttack[kChannels];
    float m_afExpRelease[kChannels];
    float m_afExpRatio[kChannels];
    float m_afExpRange[kChannels];
    float m_afTrimValue[kChannels];
    float m_afPanValue[kChannels];
};
