#include <svchardware/AudioCmdMaker.h>
#include <svchardware/ZQMCmdMaker.h>

#include <cmath>

namespace AudioProtocol {
const unsigned char AUDIO_AudioType[10] = {0x09, 0x0A, 0x03, 0x04, 0x07, 0x08, 0x05, 0x06, 0x01, 0x02};
const unsigned char AUDIO_AudioSource_Value[19] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                                   0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x13, 0x14};
const unsigned char AUDIO_InputRType_Fader[12] = {0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C,
                                                  0x0E, 0x0E, 0x11, 0x12, 0x13, 0x14};
const unsigned char AUDIO_InputLType_Fader[12] = {0x01, 0x03, 0x05, 0x07, 0x09, 0x0B,
                                                  0x0D, 0x0D, 0x11, 0x12, 0x13, 0x14};
const unsigned char AUDIO_InputRTYPE_Value[14] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                  0x0C, 0x10, 0x0A, 0x0E, 0x12, 0x14, 0x08};
const unsigned char AUDIO_InputLTYPE_Value[14] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                                  0x0B, 0x0F, 0x09, 0x0D, 0x11, 0x13, 0x07};

// Templates: the body length, then the body with its default operands.
const unsigned char AUDIO_PanIn[] = {0x03, 0x32, 0x00, 0x01};
const unsigned char AUDIO_AudioOutputMtx[] = {0x03, 0x51, 0x17, 0x13};
const unsigned char AUDIO_Camera_Incom_Mute[] = {0x03, 0x4F, 0x00, 0x3F};
const unsigned char AUDIO_InCom_Rcv_Level[] = {0x03, 0x4C, 0x00, 0x00};
const unsigned char AUDIO_AudioSource[] = {0x03, 0x57, 0x00, 0x00};
const unsigned char AUDIO_faderAutoTransition[] = {18,   0x58, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const unsigned char AUDIO_UseOSCOUT[] = {0x03, 0x48, 0x00, 0x00};
const unsigned char AUDIO_OSCLevel[] = {0x03, 0x46, 0x00, 0x00};
const unsigned char AUDIO_OSCFreq[] = {0x03, 0x47, 0x00, 0x00};
const unsigned char AUDIO_MIXOutputDelay[] = {0x03, 0x16, 0x08, 0x00};
const unsigned char AUDIO_PGMOutputDelay[] = {0x03, 0x16, 0x07, 0x00};
const unsigned char AUDIO_MICORLINELevel[] = {0x03, 0x39, 0x00, 0x01};
const unsigned char AUDIO_IsMIXOut[] = {0x03, 0x35, 0x00, 0x00};
const unsigned char AUDIO_IsPGMOut[] = {0x03, 0x34, 0x00, 0x00};
const unsigned char AUDIO_InputRType[] = {0x03, 0x50, 0x00, 0x00};
const unsigned char AUDIO_InputLType[] = {0x03, 0x50, 0x00, 0x00};
const unsigned char AUDIO_MoniterObject[] = {0x03, 0x43, 0x00, 0x01};
const unsigned char AUDIO_PLFStatus[] = {0x03, 0x45, 0x00, 0x00};
const unsigned char AUDIO_ChannelStatus[] = {0x03, 0x13, 0x00, 0x00};
const unsigned char AUDIO_MoniterLevel[] = {0x03, 0x40, 0x00, 0x00};
const unsigned char AUDIO_MixOutFaderLevel[] = {0x03, 0x12, 0x00, 0x00};
const unsigned char AUDIO_CustomFaderLevel[] = {0x09, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
const unsigned char AUDIO_SCENESOLO[] = {0x03, 0x44, 0x00, 0x00};
const unsigned char AUDIO_InputTrimValue[] = {0x03, 0x14, 0x00, 0x00};
const unsigned char AUDIO_PanValue[] = {0x03, 0x33, 0x00, 0x00};
const unsigned char AUDIO_ExpanderChange[] = {0x03, 0x31, 0x00, 0x00};
const unsigned char AUDIO_ExpanderRange[] = {0x03, 0x30, 0x00, 0x00};
const unsigned char AUDIO_ExpanderRatio[] = {0x03, 0x2F, 0x00, 0x00};
const unsigned char AUDIO_ExpanderRelease[] = {0x03, 0x2E, 0x00, 0x00};
const unsigned char AUDIO_ExpanderAttack[] = {0x03, 0x2D, 0x00, 0x00};
const unsigned char AUDIO_ExpanderThresHold[] = {0x03, 0x2C, 0x00, 0x00};
const unsigned char AUDIO_ExpanderOff[] = {0x03, 0x2B, 0x00, 0x00};
const unsigned char AUDIO_LimiterCompressorRelease[] = {0x03, 0x27, 0x00, 0x00};
const unsigned char AUDIO_LimiterCompressorAttack[] = {0x03, 0x26, 0x00, 0x00};
const unsigned char AUDIO_LimiterCompressorThresHold[] = {0x03, 0x25, 0x00, 0x00};
const unsigned char AUDIO_LimiterCompressorRatio[] = {0x03, 0x28, 0x00, 0x00};
const unsigned char AUDIO_LimiterCompressorOff[] = {0x03, 0x24, 0x00, 0x00};
const unsigned char AUDIO_FilterLowCut[] = {0x03, 0x17, 0x00, 0x00};
const unsigned char AUDIO_FilterHighCut[] = {0x03, 0x18, 0x00, 0x00};
const unsigned char AUDIO_EQLowLevel[] = {0x03, 0x1C, 0x00, 0x00};
const unsigned char AUDIO_EQLowFreq[] = {0x03, 0x1B, 0x00, 0x00};
const unsigned char AUDIO_EQMiddleLevel[] = {0x03, 0x1F, 0x00, 0x00};
const unsigned char AUDIO_EQMiddleFreq[] = {0x03, 0x1E, 0x00, 0x00};
const unsigned char AUDIO_EQHighLevel[] = {0x03, 0x23, 0x00, 0x00};
const unsigned char AUDIO_EQHighFreq[] = {0x03, 0x22, 0x00, 0x00};
const unsigned char AUDIO_EQLOWOnOff[] = {0x03, 0x19, 0x00, 0x00};
const unsigned char AUDIO_EQMIDOnOff[] = {0x03, 0x1D, 0x00, 0x00};
const unsigned char AUDIO_EQHIGHOnOff[] = {0x03, 0x20, 0x00, 0x00};
} // namespace AudioProtocol

using namespace AudioProtocol;

namespace {

template <size_t N> bool inTable(const unsigned char (&)[N], int index) {
    return index >= 0 && static_cast<size_t>(index) < N;
}

// Template copied, then bytes 1 and 2 set (when given).
bool body3(unsigned char* buf, int& len, const unsigned char* templ, int b1, int b2) {
    if (!buf) {
        len = 0;
        return false;
    }
    len = BaseCmdMaker::copyCmd(buf, templ);
    if (b1 >= 0)
        BaseCmdMaker::setByteValue(buf, 1, b1);
    if (b2 >= 0)
        BaseCmdMaker::setByteValue(buf, 2, b2);
    return true;
}

bool levelBody(unsigned char* buf, int& len, const unsigned char* templ, int ch, float level) {
    if (!buf) {
        len = 0;
        return false;
    }
    unsigned char v;
    if (!AudioCmdMaker::levelByte(level, v))
        return false;
    return body3(buf, len, templ, ch & 0xFF, v);
}

} // namespace

bool AudioCmdMaker::levelByte(float level, unsigned char& out) {
    if (!std::isfinite(level))
        return false;
    double t = std::trunc(static_cast<double>(level));
    if (t < -2147483648.0 || t > 2147483647.0)
        return false;
    out = static_cast<unsigned char>(static_cast<int>(t) & 0xFF);
    return true;
}

bool AudioCmdMaker::makePanInCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_PanIn, ch & 0xFF, flag);
}
bool AudioCmdMaker::makeMoniterOutputMtx(unsigned char* buf, int& len, bool a, bool b) {
    return body3(buf, len, AUDIO_AudioOutputMtx, a ? 0x17 : 0x18, a ? (b ? 0x15 : 0x13) : (b ? 0x16 : 0x14));
}
bool AudioCmdMaker::makeCameraIncomMuteCmd(unsigned char* buf, int& len, bool mute) {
    return body3(buf, len, AUDIO_Camera_Incom_Mute, 0x00, mute ? 0x3C : 0x3F);
}
bool AudioCmdMaker::makeIncomRchLevelCmd(unsigned char* buf, int& len, int, int level) {
    return body3(buf, len, AUDIO_InCom_Rcv_Level, 0x00, level & 0xFF);
}
bool AudioCmdMaker::makeAudioSourceCmd(unsigned char* buf, int& len, int type, int value) {
    if (buf && (!inTable(AUDIO_AudioType, type) || !inTable(AUDIO_AudioSource_Value, value)))
        return false;
    return body3(buf, len, AUDIO_AudioSource, buf ? AUDIO_AudioType[type] : -1,
                 buf ? AUDIO_AudioSource_Value[value] : -1);
}

bool AudioCmdMaker::makeFaderAutoTransitionCmd(unsigned char* buf, int& len, const ChannelOn& on,
                                               const ChannelLevel& level, int time) {
    if (!buf)
        return false;
    len = BaseCmdMaker::copyCmd(buf, AUDIO_faderAutoTransition);
    int mask = (on.bFader1 ? 0x01 : 0) | (on.bFader2 ? 0x02 : 0) | (on.bFader3 ? 0x04 : 0) |
               (on.bFader4 ? 0x08 : 0) | (on.bFader5 ? 0x10 : 0) | (on.bPGM ? 0x40 : 0) |
               (on.bMIX ? 0x80 : 0);
    BaseCmdMaker::setByteValue(buf, 1, mask);
    const int levels[8] = {level.iFader1, level.iFader2, level.iFader3, level.iFader4, level.iFader5, 0,
                           level.iPGM,    level.iMIX};
    for (int i = 0; i < 8; ++i) {
        BaseCmdMaker::setByteValue(buf, 2 + 2 * i, levels[i]);
        BaseCmdMaker::setByteValue(buf, 3 + 2 * i, time);
    }
    return true;
}

bool AudioCmdMaker::makeOSCOutCmd(unsigned char* buf, int& len,
                                  const AUDIO_DEVICE_RETURN::_tagOSCOUTData& out) {
    return body3(buf, len, AUDIO_UseOSCOUT, 0x00, (out.bOut1 ? 0x03 : 0) | (out.bOut2 ? 0x0C : 0));
}
bool AudioCmdMaker::makeOSCLevelCmd(unsigned char* buf, int& len, float level) {
    return levelBody(buf, len, AUDIO_OSCLevel, 0, level);
}
bool AudioCmdMaker::makeOSCFreqCmd(unsigned char* buf, int& len, int freq) {
    return body3(buf, len, AUDIO_OSCFreq, 0x00, freq == 2 ? 0x03 : freq == 3 ? 0x04 : (freq & 0xFF));
}
bool AudioCmdMaker::makeMIXOutputDelayCmd(unsigned char* buf, int& len, float delay) {
    return levelBody(buf, len, AUDIO_MIXOutputDelay, 0x08, delay);
}
bool AudioCmdMaker::makePGMOutputDelayCmd(unsigned char* buf, int& len, float delay) {
    return levelBody(buf, len, AUDIO_PGMOutputDelay, 0x07, delay);
}
bool AudioCmdMaker::makeMICORLINELevelCmd(unsigned char* buf, int& len, int ch, int level) {
    return body3(buf, len, AUDIO_MICORLINELevel, ch & 0xFF, level == 0 ? 0x02 : level == 1 ? 0x00 : 0x01);
}
bool AudioCmdMaker::makeMIXOutCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_IsMIXOut, ch & 0xFF, flag ? 0x03 : 0x00);
}
bool AudioCmdMaker::makeIsPGMOutCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_IsPGMOut, ch & 0xFF, flag ? 0x03 : 0x00);
}
bool AudioCmdMaker::makeInputRTypeCmd(unsigned char* buf, int& len, int fader, int type) {
    if (buf && (!inTable(AUDIO_InputRType_Fader, fader) || !inTable(AUDIO_InputRTYPE_Value, type)))
        return false;
    return body3(buf, len, AUDIO_InputRType, buf ? AUDIO_InputRType_Fader[fader] : -1,
                 buf ? AUDIO_InputRTYPE_Value[type] : -1);
}
bool AudioCmdMaker::makeInputLTypeCmd(unsigned char* buf, int& len, int fader, int type) {
    if (buf && (!inTable(AUDIO_InputLType_Fader, fader) || !inTable(AUDIO_InputLTYPE_Value, type)))
        return false;
    return body3(buf, len, AUDIO_InputLType, buf ? AUDIO_InputLType_Fader[fader] : -1,
                 buf ? AUDIO_InputLTYPE_Value[type] : -1);
}
bool AudioCmdMaker::makeMoniterObjectCmd(unsigned char* buf, int& len, int object) {
    return body3(buf, len, AUDIO_MoniterObject, 0x00, object == 0 ? 0x01 : object == 1 ? 0x02 : -1);
}
bool AudioCmdMaker::makePLFStatusCmd(unsigned char* buf, int& len,
                                     const AUDIO_DEVICE_RETURN::_tagPFLStatus& pfl) {
    return body3(buf, len, AUDIO_PLFStatus, 0x00,
                 (pfl.bPFL1 ? 0x01 : 0) | (pfl.bPFL2 ? 0x02 : 0) | (pfl.bPFL3 ? 0x04 : 0) |
                     (pfl.bPFL4 ? 0x08 : 0));
}
bool AudioCmdMaker::makeChannelStatuCmd(unsigned char* buf, int& len, int ch, bool on) {
    return body3(buf, len, AUDIO_ChannelStatus, ch & 0xFF, on ? 0x00 : 0x01);
}
bool AudioCmdMaker::makeMoniterLevelCmd(unsigned char* buf, int& len, float level) {
    return levelBody(buf, len, AUDIO_MoniterLevel, 0, level);
}
bool AudioCmdMaker::makeMixOutFaderLevelCmd(unsigned char* buf, int& len, float level) {
    return levelBody(buf, len, AUDIO_MixOutFaderLevel, 0, level);
}
bool AudioCmdMaker::makeCustomFaderLevelCmd(unsigned char* buf, int& len, const ChannelLevel& level) {
    if (!buf) {
        len = 0;
        return false;
    }
    len = BaseCmdMaker::copyCmd(buf, AUDIO_CustomFaderLevel);
    const int values[8] = {level.iFader1, level.iFader2, level.iFader3, level.iFader4, level.iFader5, 0, 0,
                           level.iPGM};
    for (int i = 0; i < 8; ++i)
        BaseCmdMaker::setByteValue(buf, 1 + i, values[i]);
    return true;
}
bool AudioCmdMaker::makeSCENESOLOCmd(unsigned char* buf, int& len, bool flag) {
    return body3(buf, len, AUDIO_SCENESOLO, 0x00, flag);
}
bool AudioCmdMaker::makeInputTrimValueCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_InputTrimValue, ch, level);
}
bool AudioCmdMaker::makePanValueCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_PanValue, ch, level);
}
bool AudioCmdMaker::makeExpanderChangeCmd(unsigned char* buf, int& len, int ch, int value) {
    return body3(buf, len, AUDIO_ExpanderChange, ch & 0xFF, value != 0);
}
bool AudioCmdMaker::makeExpanderRangeCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_ExpanderRange, ch, level);
}
bool AudioCmdMaker::makeExpanderRatioCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_ExpanderRatio, ch, level);
}
bool AudioCmdMaker::makeExpanderReleaseCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_ExpanderRelease, ch, level);
}
bool AudioCmdMaker::makeExpanderAttackCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_ExpanderAttack, ch, level);
}
bool AudioCmdMaker::makeExpanderThresHoldCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_ExpanderThresHold, ch, level);
}
bool AudioCmdMaker::makeExpanderOffCmd(unsigned char* buf, int& len, int ch, int value) {
    return body3(buf, len, AUDIO_ExpanderOff, ch & 0xFF, value != 0);
}
bool AudioCmdMaker::makeLimiterCompressorReleaseCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_LimiterCompressorRelease, ch, level);
}
bool AudioCmdMaker::makeLimiterCompressorAttackCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_LimiterCompressorAttack, ch, level);
}
bool AudioCmdMaker::makeLimiterCompressorThresHoldCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_LimiterCompressorThresHold, ch, level);
}
bool AudioCmdMaker::makeLimiterCompressorRatioCmd(unsigned char* buf, int& len, int ch, int type) {
    return body3(buf, len, AUDIO_LimiterCompressorRatio, ch & 0xFF, type == 1 ? 0x1E : type == 2 ? 0x04 : -1);
}
bool AudioCmdMaker::makeLimiterCompressorOffCmd(unsigned char* buf, int& len, int ch, int value) {
    return body3(buf, len, AUDIO_LimiterCompressorOff, ch & 0xFF, value != 0);
}
bool AudioCmdMaker::makeFilterLowCutCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_FilterLowCut, ch & 0xFF, flag);
}
bool AudioCmdMaker::makeFilterHighCutCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_FilterHighCut, ch & 0xFF, flag);
}
bool AudioCmdMaker::makeEQLowLevelCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQLowLevel, ch, level);
}
bool AudioCmdMaker::makeEQLowFreqCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQLowFreq, ch, level);
}
bool AudioCmdMaker::makeEQMiddleLevelCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQMiddleLevel, ch, level);
}
bool AudioCmdMaker::makeEQMiddleFreqCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQMiddleFreq, ch, level);
}
bool AudioCmdMaker::makeEQHighLevelCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQHighLevel, ch, level);
}
bool AudioCmdMaker::makeEQHighFreqCmd(unsigned char* buf, int& len, int ch, float level) {
    return levelBody(buf, len, AUDIO_EQHighFreq, ch, level);
}
bool AudioCmdMaker::makeEQLOWOnOffCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_EQLOWOnOff, ch & 0xFF, flag);
}
bool AudioCmdMaker::makeEQMIDOnOffCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_EQMIDOnOff, ch & 0xFF, flag);
}
bool AudioCmdMaker::makeEQHIGHOnOffCmd(unsigned char* buf, int& len, int ch, bool flag) {
    return body3(buf, len, AUDIO_EQHIGHOnOff, ch & 0xFF, flag);
}
