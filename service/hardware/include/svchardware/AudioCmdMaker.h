// Audio mixer command bodies of the switcher board. Each encoder fills a caller's zeroed buffer,
// stores the body length and returns true; a null buffer gives length 0 and false. Indexes into the
// lookup tables are checked: one outside its table is refused (false, nothing written).
#pragma once

#include <payload/AudioDeviceReturn.h>

namespace AudioProtocol {
// Lookup tables (index -> byte).
extern const unsigned char AUDIO_AudioType[10];
extern const unsigned char AUDIO_AudioSource_Value[19];
extern const unsigned char AUDIO_InputRType_Fader[12];
extern const unsigned char AUDIO_InputLType_Fader[12];
extern const unsigned char AUDIO_InputRTYPE_Value[14];
extern const unsigned char AUDIO_InputLTYPE_Value[14];
} // namespace AudioProtocol

class AudioCmdMaker {
public:
    using ChannelOn = AUDIO_DEVICE_RETURN::_tagChannelOn;
    using ChannelLevel = AUDIO_DEVICE_RETURN::_tagChannelLevel;

    static bool makePanInCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeMoniterOutputMtx(unsigned char* buf, int& len, bool a, bool b);
    static bool makeCameraIncomMuteCmd(unsigned char* buf, int& len, bool mute);
    static bool makeIncomRchLevelCmd(unsigned char* buf, int& len, int unused, int level);
    static bool makeAudioSourceCmd(unsigned char* buf, int& len, int type, int value);
    static bool makeFaderAutoTransitionCmd(unsigned char* buf, int& len, const ChannelOn& on,
                                           const ChannelLevel& level, int time);
    static bool makeOSCOutCmd(unsigned char* buf, int& len, const AUDIO_DEVICE_RETURN::_tagOSCOUTData& out);
    static bool makeOSCLevelCmd(unsigned char* buf, int& len, float level);
    static bool makeOSCFreqCmd(unsigned char* buf, int& len, int freq);
    static bool makeMIXOutputDelayCmd(unsigned char* buf, int& len, float delay);
    static bool makePGMOutputDelayCmd(unsigned char* buf, int& len, float delay);
    static bool makeMICORLINELevelCmd(unsigned char* buf, int& len, int ch, int level);
    static bool makeMIXOutCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeIsPGMOutCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeInputRTypeCmd(unsigned char* buf, int& len, int fader, int type);
    static bool makeInputLTypeCmd(unsigned char* buf, int& len, int fader, int type);
    static bool makeMoniterObjectCmd(unsigned char* buf, int& len, int object);
    static bool makePLFStatusCmd(unsigned char* buf, int& len, const AUDIO_DEVICE_RETURN::_tagPFLStatus& pfl);
    static bool makeChannelStatuCmd(unsigned char* buf, int& len, int ch, bool on);
    static bool makeMoniterLevelCmd(unsigned char* buf, int& len, float level);
    static bool makeMixOutFaderLevelCmd(unsigned char* buf, int& len, float level);
    static bool makeCustomFaderLevelCmd(unsigned char* buf, int& len, const ChannelLevel& level);
    static bool makeSCENESOLOCmd(unsigned char* buf, int& len, bool flag);
    static bool makeInputTrimValueCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makePanValueCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderChangeCmd(unsigned char* buf, int& len, int ch, int value);
    static bool makeExpanderRangeCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderRatioCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderReleaseCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderAttackCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderThresHoldCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeExpanderOffCmd(unsigned char* buf, int& len, int ch, int value);
    static bool makeLimiterCompressorReleaseCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeLimiterCompressorAttackCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeLimiterCompressorThresHoldCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeLimiterCompressorRatioCmd(unsigned char* buf, int& len, int ch, int type);
    static bool makeLimiterCompressorOffCmd(unsigned char* buf, int& len, int ch, int value);
    static bool makeFilterLowCutCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeFilterHighCutCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeEQLowLevelCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQLowFreqCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQMiddleLevelCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQMiddleFreqCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQHighLevelCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQHighFreqCmd(unsigned char* buf, int& len, int ch, float level);
    static bool makeEQLOWOnOffCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeEQMIDOnOffCmd(unsigned char* buf, int& len, int ch, bool flag);
    static bool makeEQHIGHOnOffCmd(unsigned char* buf, int& len, int ch, bool flag);

    // Members of the interface that build nothing: true, buffer and length untouched.
    static bool makeLimiterCompressorSignleValueCmd(unsigned char*, int&) { return true; }
    static bool makeEmbeddedAudioCmd(unsigned char*, int&) { return true; }
    static bool makeFaderLevelCmd(unsigned char*, int&) { return true; }
    static bool makeInstantLevelCmd(unsigned char*, int&) { return true; }
    static bool makeFaderDelayCmd(unsigned char*, int&) { return true; }
    static bool makeAudioNoCmd(unsigned char*, int&) { return true; }
    static bool makeMICORLINEAudioNoCmd(unsigned char*, int&) { return true; }
    static bool makeFaderUsePGMOutPutDelayCmd(unsigned char*, int&) { return true; }
    static bool makeFaderUseMIXOutputDelayCmd(unsigned char*, int&) { return true; }

    // A level as the board takes it: the float truncated toward zero, low 8 bits. False for a value
    // that no int holds (NaN, infinities, beyond the int range).
    static bool levelByte(float level, unsigned char& out);
};
