#include "AudioAccessData.h"

#include "AudioChannels.h"

using namespace LAAudioDefine;

AudioAccessData::AudioAccessData() {
    for (int i = 0; i < kChannels; ++i) {
        m_abEQEnable[i] = false;
        m_afHighFreq[i] = 15;
        m_afHighLevel[i] = 15;
        m_afMiddleFreq[i] = 15;
        m_afMiddleLevel[i] = 15;
        m_afLowFreq[i] = 15;
        m_afLowLevel[i] = 15;
        m_abHighCut[i] = false;
        m_abLowCut[i] = false;
        m_abLimtterEType[i] = LIMITTER_OFF;
        m_afLcThreshold[i] = 10;
        m_afLcAttack[i] = 12;
        m_afLcRelease[i] = 15;
        m_afGainReduction[i] = 15;
        m_bGainStatus[i] = false;
        m_abExpanderEType[i] = EXPANDER_OFF;
        m_afExpThreshold[i] = 10;
        m_afExpAttack[i] = 15;
        m_afExpRelease[i] = 15;
        m_afExpRatio[i] = 15;
        m_afExpRange[i] = 15;
        m_afTrimValue[i] = 15;
        m_afPanValue[i] = 15;
    }
}

// Each accessor pair reaches one per-channel array; out of range the getter gives the fallback.
#define AUDIO_ACCESS_PAIR(Name, Type, member, fallback)                                                      \
    Type AudioAccessData::get##Name(int channel) const {                                                     \
        return audiochannel::get(member, channel, static_cast<Type>(fallback));                              \
    }                                                                                                        \
    bool AudioAccessData::set##Name(int channel, Type value) {                                               \
        return audiochannel::set(member, channel, value);                                                    \
    }

AUDIO_ACCESS_PAIR(EQEnable, bool, m_abEQEnable, false)
AUDIO_ACCESS_PAIR(HighFreq, float, m_afHighFreq, 0)
AUDIO_ACCESS_PAIR(HighLevel, float, m_afHighLevel, 0)
AUDIO_ACCESS_PAIR(MiddleFreq, float, m_afMiddleFreq, 0)
AUDIO_ACCESS_PAIR(MiddleLevel, float, m_afMiddleLevel, 0)
AUDIO_ACCESS_PAIR(LowFreq, float, m_afLowFreq, 0)
AUDIO_ACCESS_PAIR(LowLevel, float, m_afLowLevel, 0)
AUDIO_ACCESS_PAIR(HighCut, bool, m_abHighCut, false)
AUDIO_ACCESS_PAIR(LowCut, bool, m_abLowCut, false)
AUDIO_ACCESS_PAIR(LimtterType, _emLIMITTER_TYPE, m_abLimtterEType, LIMITTER_NONE)
AUDIO_ACCESS_PAIR(LcThreshold, float, m_afLcThreshold, 0)
AUDIO_ACCESS_PAIR(LcAttack, float, m_afLcAttack, 0)
AUDIO_ACCESS_PAIR(LcRelease, float, m_afLcRelease, 0)
AUDIO_ACCESS_PAIR(ExpanderType, _emEXPANDER_TYPE, m_abExpanderEType, EXPANDER_NONE)
AUDIO_ACCESS_PAIR(ExpThreshold, float, m_afExpThreshold, 0)
AUDIO_ACCESS_PAIR(ExpAttack, float, m_afExpAttack, 0)
AUDIO_ACCESS_PAIR(ExpRelease, float, m_afExpRelease, 0)
AUDIO_ACCESS_PAIR(ExpRatio, float, m_afExpRatio, 0)
AUDIO_ACCESS_PAIR(ExpRange, float, m_afExpRange, 0)
AUDIO_ACCESS_PAIR(GainReduction, float, m_afGainReduction, 0)
AUDIO_ACCESS_PAIR(GainStatus, bool, m_bGainStatus, false)
AUDIO_ACCESS_PAIR(TrimValue, float, m_afTrimValue, 0)
AUDIO_ACCESS_PAIR(PanValue, float, m_afPanValue, 0)

#undef AUDIO_ACCESS_PAIR
