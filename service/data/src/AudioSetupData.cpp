#include "AudioSetupData.h"

#include "AudioChannels.h"
#include <cmnfw/CommonFunction.h>

using namespace LAAudioDefine;

AudioSetupData::AudioSetupData() {
    static const _emINPUTASSIGNTYPE kSources[kChannels] = {INPUT_ASSIGN_MICORLINE1, INPUT_ASSIGN_MICORLINE2,
                                                           INPUT_ASSIGN_MICORLINE3, INPUT_ASSIGN_MICORLINE4,
                                                           INPUT_ASSIGN_HDMI2,      INPUT_ASSIGN_HDMI4};
    for (int i = 0; i < kChannels; ++i) {
        m_astrFaderName[i] =
            i < 4 ? CommonFunction::stringToWstring("MIC" + CommonFunction::intToStringType(i + 1))
                  : L"Output";
        m_etTypeInputL[i] = kSources[i];
        m_etTypeInputR[i] = kSources[i];
        m_afInputDelay[i] = 15;
        m_abInputIsPGMOut[i] = true;
        m_abInputIsMIXOut[i] = true;
        m_aeMicOrLineLevel[i] = MICORLINE_MIDDLE;
        m_abOutputIsPGMOut[i] = true;
        m_abOutputIsMIXOut[i] = true;
    }
}

std::wstring AudioSetupData::getInputChannelAssignFaderName(int channel) const {
    return audiochannel::get(m_astrFaderName, channel, std::wstring());
}
_emINPUTASSIGNTYPE AudioSetupData::getTypeInputL(int channel) const {
    return audiochannel::get(m_etTypeInputL, channel, INPUT_ASSIGN_NONE);
}
_emINPUTASSIGNTYPE AudioSetupData::getTypeInputR(int channel) const {
    return audiochannel::get(m_etTypeInputR, channel, INPUT_ASSIGN_NONE);
}
float AudioSetupData::getInputDelay(int channel) const {
    return audiochannel::get(m_afInputDelay, channel, 0.0f);
}
bool AudioSetupData::getInputIsPGMOut(int channel) const {
    return audiochannel::get(m_abInputIsPGMOut, channel, false);
}
bool AudioSetupData::getInputIsMIXOut(int channel) const {
    return audiochannel::get(m_abInputIsMIXOut, channel, false);
}
_emMICORLINE_LEVEL AudioSetupData::getMicOrLineLevel(int channel) const {
    return audiochannel::get(m_aeMicOrLineLevel, channel, MICORLINE_HIGH);
}
bool AudioSetupData::getOutputIsPGMOut(int channel) const {
    return audiochannel::get(m_abOutputIsPGMOut, channel, false);
}
bool AudioSetupData::getOutputIsMIXOut(int channel) const {
    return audiochannel::get(m_abOutputIsMIXOut, channel, false);
}

bool AudioSetupData::setInputChannelAssignFaderName(int channel, std::wstring name) {
    return audiochannel::set(m_astrFaderName, channel, std::move(name));
}
bool AudioSetupData::setTypeInputL(int channel, _emINPUTASSIGNTYPE type) {
    return audiochannel::set(m_etTypeInputL, channel, type);
}
bool AudioSetupData::setTypeInputR(int channel, _emINPUTASSIGNTYPE type) {
    return audiochannel::set(m_etTypeInputR, channel, type);
}
bool AudioSetupData::setInputDelay(int channel, float delay) {
    return audiochannel::set(m_afInputDelay, channel, delay);
}
bool AudioSetupData::setInputIsPGMOut(int channel, bool on) {
    return audiochannel::set(m_abInputIsPGMOut, channel, on);
}
bool AudioSetupData::setInputIsMIXOut(int channel, bool on) {
    return audiochannel::set(m_abInputIsMIXOut, channel, on);
}
bool AudioSetupData::setMicOrLineLevel(int channel, _emMICORLINE_LEVEL level) {
    return audiochannel::set(m_aeMicOrLineLevel, channel, level);
}
bool AudioSetupData::setPGMOutDelay(float delay) {
    m_afPGMOutDelay = delay;
    return true;
}
bool AudioSetupData::setMIXOutDelay(float delay) {
    m_afMIXOutDelay = delay;
    return true;
}
bool AudioSetupData::setOutputIsPGMOut(int channel, bool on) {
    return audiochannel::set(m_abOutputIsPGMOut, channel, on);
}
bool AudioSetupData::setOutputIsMIXOut(int channel, bool on) {
    return audiochannel::set(m_abOutputIsMIXOut, channel, on);
}
bool AudioSetupData::setOSCFreq(_emFREQ_TYPE freq) {
    m_eFreq = freq;
    return true;
}
bool AudioSetupData::setOSCLevel(float level) {
    fOSCLevel = level;
    return true;
}
bool AudioSetupData::setIsPGMOut(bool on) {
    bIsPGMOut = on;
    return true;
}
bool AudioSetupData::setIsMIXOut(bool on) {
    bIsMIXOut = on;
    return true;
}
