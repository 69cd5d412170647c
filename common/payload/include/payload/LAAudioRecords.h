// The audio services' request, reply and notice records, as the panels and the back-end exchange
// them. Records of the same shape share one structure under each of their names.
#pragma once

#include <cstdint>
#include <string>

namespace LAAudioDefine {

// One channel and a switch: EQ on, filter cut, fader routing and the use of an output delay.
struct _tagChannelSwitch {
    int32_t faderNumber = 0;
    bool isOn = false;
    int32_t clientID = 0;
};
using _tagEQOnOff = _tagChannelSwitch;
using _tagFilterHighCut = _tagChannelSwitch;
using _tagFilterLowCut = _tagChannelSwitch;
using _tagIsPGMOut = _tagChannelSwitch;
using _tagMIXOut = _tagChannelSwitch;
using _tagFaderUsePGMOutPutDelay = _tagChannelSwitch;
using _tagFaderUseMIXOutPutDelay = _tagChannelSwitch;

// One channel and a value in the units of the board's command bytes.
struct _tagChannelValue {
    int32_t faderNumber = 0;
    float value = 0.0f;
    int32_t clientID = 0;
};
using _tagEQHighFreq = _tagChannelValue;
using _tagEQHighLevel = _tagChannelValue;
using _tagEQMiddleFreq = _tagChannelValue;
using _tagEQMiddleLevel = _tagChannelValue;
using _tagEQLowFreq = _tagChannelValue;
using _tagEQLowLevel = _tagChannelValue;
using _tagLcThresHold = _tagChannelValue;
using _tagLcAttack = _tagChannelValue;
using _tagLcRelease = _tagChannelValue;
using _tagExpThresHold = _tagChannelValue;
using _tagExpAttack = _tagChannelValue;
using _tagExpRelease = _tagChannelValue;
using _tagExpRatio = _tagChannelValue;
using _tagExpRange = _tagChannelValue;
using _tagPanValue = _tagChannelValue;
using _tagInputTrimValue = _tagChannelValue;
using _tagFaderDelay = _tagChannelValue;

struct _tagLcOff {
    int32_t faderNumber = 0;
    int32_t limitterType = 0; // _emLIMITTER_TYPE
    int32_t clientID = 0;
};
struct _tagExpOff {
    int32_t faderNumber = 0;
    int32_t expanderType = 0; // _emEXPANDER_TYPE
    int32_t clientID = 0;
};
// Two whole numbers: a channel and a value (gain reduction, audio numbers).
struct _tagChannelNumber {
    int32_t faderNumber = 0;
    int32_t value = 0;
    int32_t clientID = 0;
};
using _tagLcSignleValue = _tagChannelNumber;
using _tagAudioNo = _tagChannelNumber;
using _tagMICORLINEAudioNo = _tagChannelNumber;

// A status-sense reply of the board as a panel sends it back whole.
struct _tagDeviceStatusSenseReturn {
    int32_t clientID = 0;
    uint8_t statusBytes[23] = {};
};
// The gain reduction of channels 0 to 3.
struct _tagGainReduction {
    float gainReduction[4] = {};
};

// Mixer requests.
struct _tagCustomFaderLevel {
    int32_t faderNumber = 0;
    float level = 0.0f;
    int32_t clientID = 0;
};
// One level and the client id: MIX, PGM and monitor levels, delays, oscillator level.
struct _tagLevelValue {
    float level = 0.0f;
    int32_t clientID = 0;
};
using _tagMixOutFaderLevel = _tagLevelValue;
using _tagPGMFaderLevel = _tagLevelValue;
using _tagMoniterLevel = _tagLevelValue;
using _tagPGMOutputDelay = _tagLevelValue;
using _tagMIXOutputDelay = _tagLevelValue;
using _tagOSCLevel = _tagLevelValue;

struct _tagChannelStatus {
    int32_t faderNumber = 0;
    bool isOn = false;
    int32_t clientID = 0;
};
struct _tagPLFStatus {
    int32_t clientID = 0;
    bool pflStatus[4] = {};
};
struct _tagMoniterObject {
    int32_t monitorObject = 0; // _emMONITOR_OBJECT
    int32_t clientID = 0;
};
// A whole number and the client id: monitor numbers, enumerations of one value.
struct _tagIntValue {
    int32_t value = 0;
    int32_t clientID = 0;
};
using _tagMoniterLLevel = _tagIntValue;
using _tagMoniterRLevel = _tagIntValue;
using _tagOSCFreq = _tagIntValue; // _emFREQ_TYPE
// A switch and the client id.
struct _tagSwitchValue {
    bool isOn = false;
    int32_t clientID = 0;
};
using _tagUsePGM = _tagSwitchValue;
using _tagUseMIX = _tagSwitchValue;
using _tagSceneSolo = _tagSwitchValue;

struct _tagPGMLightValue {
    int32_t monitorNumberL = 0;
    int32_t monitorNumberR = 0;
    int32_t monitorPeakL = 0;
    int32_t monitorPeakR = 0;
};
struct _tagEmbeddedAudio {
    bool isAssigned = false;
    int32_t clientID = 0;
    int32_t inputNumber = -1;
};
struct _tagFaderLevel {
    float level = 0.0f;
    int32_t inputNumber = 0;
    int32_t clientID = 0;
};

// Setup requests.
struct _tagFaderName {
    int32_t faderNumber = 0;
    std::wstring name;
    int32_t clientID = 0;
};
// A channel and an enumeration: input assignment, mic/line level.
struct _tagChannelType {
    int32_t faderNumber = 0;
    int32_t type = 0;
    int32_t clientID = 0;
};
using _tagInputLType = _tagChannelType;     // _emINPUTASSIGNTYPE
using _tagInputRType = _tagChannelType;     // _emINPUTASSIGNTYPE
using _tagMICORLINELevel = _tagChannelType; // _emMICORLINE_LEVEL

// The audio manager's request and replies.
struct _tagGetAccessDataParam {
    int32_t clientID = 0;
    int32_t faderNumber = 0;
};
struct _tagAudioAccessData {
    int32_t faderNumber = 0;
    bool eqEnable = false;
    float highFreq = 0.0f;
    float highLevel = 0.0f;
    float middleFreq = 0.0f;
    float middleLevel = 0.0f;
    float lowFreq = 0.0f;
    float lowLevel = 0.0f;
    bool highCut = false;
    bool lowCut = false;
    int32_t limitterType = 0;
    float lcThreshold = 0.0f;
    float lcAttack = 0.0f;
    float lcRelease = 0.0f;
    float gainReduction = 0.0f;
    bool gainStatus = false;
    float reservedValues[5] = {};
    float trimValue = 0.0f;
    float panValue = 0.0f;
};
struct _tagInputInstantStartData {
    float instantLevel = 0.0f;
};
struct _tagInputListData {
    bool isSolo = false;
    std::string embeddedAudioAssigned; // one byte per input, input 1 first
    int32_t dataSize = 0;
    int32_t count = 0;
};
struct _tagFaderStatus {
    bool isAssigned = false;
    float level = 0.0f;
};
struct _tagAudioMixerData {
    _tagFaderStatus faders[6];
    float PGMFaderLevel = 0.0f;
    float MIXFaderLevel = 0.0f;
    float monitorLevel = 0.0f;
    int32_t monitorType = 0;
    int32_t monitorNumberL = 0;
    int32_t monitorNumberR = 0;
    int32_t monitorPeakL = 0;
    int32_t monitorPeakR = 0;
};
struct _tagFaderInputTypeOfAudioSetup {
    int32_t inputType[12] = {};
};
struct _tagFaderInputDelayOfAudioSetup {
    float inputDelay[6] = {};
};
struct _tagFaderOutOfAudioSetup {
    bool inputIsPGMOut[6] = {};
    bool inputIsMIXOut[6] = {};
    float PGMOutDelay = 0.0f;
    float MIXOutDelay = 0.0f;
    bool outputIsPGMOut[6] = {};
    bool outputIsMIXOut[6] = {};
    bool isPGMOut = false;
    bool isMIXOut = false;
};
struct _tagOSCAudioSetup {
    int32_t oscFreq = 0;
    float oscLevel = 0.0f;
};
struct _tagMICLineAudioSetup {
    int32_t micLineLevel[6] = {};
};
struct _tagInputFaderLevel {
    std::string embeddedAudioLevel; // six little-endian int32, input 1 first
    int32_t dataSize = 0;
    int32_t count = 0;
};

} // namespace LAAudioDefine
