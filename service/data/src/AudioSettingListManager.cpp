#include "AudioSettingListManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IXMLLoader.h>

#include <cstdint>
#include <sys/stat.h>

using namespace LAAudioDefine;

namespace {

bool pathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && lstat(path.c_str(), &st) == 0;
}

} // namespace

bool AudioSettingListManager::initialize(std::string path) {
    if (!m_XmlLoader)
        m_XmlLoader = IXMLLoader::getInstance();
    const int code = BSXMLLoadByOldName(path, *this);
    m_FilePath = std::move(path);
    return code == 0;
}

bool AudioSettingListManager::save() {
    return BSXMLWriteByOldName(m_FilePath, *this) == 0;
}

// ---- the older file ---------------------------------------------------------------------------

bool AudioSettingListManager::loadAudioXmlFile(std::string path) {
    if (!m_XmlLoader)
        m_XmlLoader = IXMLLoader::getInstance();
    if (!m_XmlLoader)
        return false;
    if (!m_XmlLoader->load(path)) {
        // Only a project that has no audio settings at all gets the default file: an older file that
        // cannot be parsed, or a B file that cannot be read, may still be mended by hand and is kept.
        if (pathExists(path) || pathExists(BSXMLOldToBName(path))) {
            LOG_EVENT(std::string("AudioSettingListManager::loadAudioXmlFile"), 446,
                      "file:" + path + " cannot be read; the audio settings are left as they are", 3);
            return false;
        }
        CommonFunction::createDir(path);
        if (!m_XmlLoader->createAudioXML(path))
            LOG_EVENT(std::string("AudioSettingListManager::loadAudioXmlFile"), 446,
                      "file:" + path + " default file could not be written", 3);
        return true;
    }
    return loadAudioMixerData() && loadAudioInputListData() && loadAudioInstantStartData() &&
           loadAudioSetupData() && loadAudioAccessData();
}

bool AudioSettingListManager::selectRootChildNode(std::string name) {
    m_XmlLoader->selectRootNode();
    return m_XmlLoader->selectNode(name);
}

bool AudioSettingListManager::loadAudioMixerData() {
    m_MixerData.initializeBeforeLoad();
    if (!selectRootChildNode("fader_number"))
        return false;
    setPGMLevel("fader_PGMOUT");
    setMIXLevel("fader_MIXOUT");
    return true;
}

bool AudioSettingListManager::setPGMLevel(std::string) {
    return m_MixerData.setPGMFaderLevel(0);
}

bool AudioSettingListManager::setMIXLevel(std::string) {
    return m_MixerData.setMIXFaderLevel(0);
}

bool AudioSettingListManager::loadAudioInputListData() {
    if (!selectRootChildNode("AudioInputList"))
        return false;
    return setInputListDataInfo("AudioInputListData");
}

bool AudioSettingListManager::loadAudioInstantStartData() {
    if (!selectRootChildNode("AudioInstantStart"))
        return false;
    return setInstantDataInfo("AudioInstantStartData");
}

bool AudioSettingListManager::loadAudioSetupData() {
    return readSetupInfo() && readMicOrLineInfo() && readOutputInfo() && readOutPutDelayInfo() &&
           readSetupOSCInfo();
}

bool AudioSettingListManager::readSetupInfo() {
    for (int index = 0; index < AudioSetupData::kChannels; ++index) {
        if (!selectRootChildNode("fader_number") ||
            !m_XmlLoader->selectNode(attributeConnectNumber("fader", index)))
            return false;
        setInputChannelInfo(index, "assign");
    }
    return true;
}

bool AudioSettingListManager::readMicOrLineInfo() {
    if (!selectRootChildNode("MICORLINE_number"))
        return false;
    for (int index = 0; index < AudioSetupData::kChannels; ++index)
        setMicLineInfo(index, attributeConnectNumber("MICORLINE", index));
    return true;
}

bool AudioSettingListManager::readOutputInfo() {
    for (int index = 0; index < AudioSetupData::kChannels; ++index) {
        if (!selectRootChildNode("fader_number") ||
            !m_XmlLoader->selectNode(attributeConnectNumber("fader", index)))
            return false;
        setOutPutInfo(index, "output");
    }
    return true;
}

bool AudioSettingListManager::readOutPutDelayInfo() {
    if (!selectRootChildNode("OutPutDelay"))
        return false;
    return setOutDelayInfo("output");
}

bool AudioSettingListManager::readSetupOSCInfo() {
    if (!selectRootChildNode("SetupOSC"))
        return false;
    return setOSCInfo("SetupOSCData");
}

bool AudioSettingListManager::loadAudioAccessData() {
    for (int index = 0; index < AudioAccessData::kChannels; ++index) {
        if (!selectRootChildNode("fader_number") ||
            !m_XmlLoader->selectNode(attributeConnectNumber("fader", index)))
            return false;
        setEqInfo(index, "eq");
        setFilterInfo(index, "filter");
        setLimCprInfo(index, "limitter");
        setTrimInfo(index, "inputTrim");
        setPanInfo(index, "pan");
    }
    return true;
}

bool AudioSettingListManager::setInputChannelInfo(int index, std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_SetupData.setInputChannelAssignFaderName(index, oldform::toText(x.getAttribute(name, "name")));
    m_SetupData.setTypeInputL(index, stringToInputAssignType(x.getAttribute(name, "inputL")));
    m_SetupData.setTypeInputR(index, stringToInputAssignType(x.getAttribute(name, "inputR")));
    m_SetupData.setInputDelay(index, stringToStep(x.getAttribute(name, "inputDelay")));
    m_SetupData.setInputIsPGMOut(index, oldform::toBool(x.getAttribute(name, "pgmout")));
    m_SetupData.setInputIsMIXOut(index, oldform::toBool(x.getAttribute(name, "mixout")));
    return true;
}

bool AudioSettingListManager::setOutPutInfo(int index, std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_SetupData.setOutputIsPGMOut(index, oldform::toBool(x.getAttribute(name, "pgmout")));
    m_SetupData.setOutputIsMIXOut(index, oldform::toBool(x.getAttribute(name, "mixout")));
    return true;
}

bool AudioSettingListManager::setEqInfo(int index, std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_AccessData.setEQEnable(index, oldform::toBool(x.getAttribute(name, "enable")));
    m_AccessData.setHighFreq(index, stringToStep(x.getAttribute(name, "highFreq")));
    m_AccessData.setHighLevel(index, stringToStep(x.getAttribute(name, "highLevel")));
    m_AccessData.setMiddleFreq(index, stringToStep(x.getAttribute(name, "middleFreq")));
    m_AccessData.setMiddleLevel(index, stringToStep(x.getAttribute(name, "middleLevel")));
    m_AccessData.setLowFreq(index, stringToStep(x.getAttribute(name, "lowFreq")));
    m_AccessData.setLowLevel(index, stringToStep(x.getAttribute(name, "lowLevel")));
    return true;
}

bool AudioSettingListManager::setFilterInfo(int index, std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_AccessData.setHighCut(index, oldform::toBool(x.getAttribute(name, "highCut")));
    m_AccessData.setLowCut(index, oldform::toBool(x.getAttribute(name, "lowCut")));
    return true;
}

bool AudioSettingListManager::setLimCprInfo(int index, std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_AccessData.setLimtterType(index, stringToLimitterType(x.getAttribute(name, "type")));
    m_AccessData.setLcThreshold(index, stringToStep(x.getAttribute(name, "threshold")));
    m_AccessData.setGainReduction(index, stringToStep(x.getAttribute(name, "gainReduction")));
    return true;
}

bool AudioSettingListManager::setTrimInfo(int index, std::string name) {
    return m_AccessData.setTrimValue(index, stringToStep(m_XmlLoader->getAttribute(name, "trim")));
}

bool AudioSettingListManager::setPanInfo(int index, std::string name) {
    return m_AccessData.setPanValue(index, stringToStep(m_XmlLoader->getAttribute(name, "pan")));
}

bool AudioSettingListManager::setMicLineInfo(int index, std::string name) {
    return m_SetupData.setMicOrLineLevel(index,
                                         stringToMicOrLineType(m_XmlLoader->getAttribute(name, "level")));
}

bool AudioSettingListManager::setInputListDataInfo(std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_InputListData.setEmbeddedAudioStatus(oldform::toBool(x.getAttribute(name, "EmbeddedAudio")));
    m_InputListData.setSOLOStatus(oldform::toBool(x.getAttribute(name, "SCENESOLO")));
    m_InputListData.setFaderLevel(stringToStep(x.getAttribute(name, "FaderLevel")));
    return true;
}

bool AudioSettingListManager::setInstantDataInfo(std::string name) {
    return m_InstantStartData.setInstantLevel(stringToStep(m_XmlLoader->getAttribute(name, "FaderLevel")));
}

bool AudioSettingListManager::setOutDelayInfo(std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_SetupData.setPGMOutDelay(stringToStep(x.getAttribute(name, "pgmoutDelay")));
    m_SetupData.setMIXOutDelay(stringToStep(x.getAttribute(name, "mixoutDelay")));
    return true;
}

bool AudioSettingListManager::setOSCInfo(std::string name) {
    IXMLLoader& x = *m_XmlLoader;
    m_SetupData.setOSCFreq(stringToFreqType(x.getAttribute(name, "OSCFreq")));
    m_SetupData.setOSCLevel(stringToStep(x.getAttribute(name, "OSCLevel")));
    m_SetupData.setIsPGMOut(oldform::toBool(x.getAttribute(name, "OSCOutPGM")));
    m_SetupData.setIsMIXOut(oldform::toBool(x.getAttribute(name, "OSCOutMIX")));
    return true;
}

// ---- text tables ------------------------------------------------------------------------------

_emINPUTASSIGNTYPE AudioSettingListManager::compareMicOrline(const std::string& text) {
    for (int n = 1; n <= 6; ++n)
        if (text == attributeConnectNumber("micorline", n - 1))
            return static_cast<_emINPUTASSIGNTYPE>(n);
    return INPUT_ASSIGN_NONE;
}

_emINPUTASSIGNTYPE AudioSettingListManager::compareHDMI(const std::string& text) {
    if (text == "hdmi2")
        return INPUT_ASSIGN_HDMI2;
    if (text == "hdmi4")
        return INPUT_ASSIGN_HDMI4;
    return INPUT_ASSIGN_NONE;
}

_emINPUTASSIGNTYPE AudioSettingListManager::compareSDI(const std::string& text) {
    if (text == "sdi1")
        return INPUT_ASSIGN_SDI1;
    if (text == "sdi3")
        return INPUT_ASSIGN_SDI3;
    if (text == "sdi5")
        return INPUT_ASSIGN_SDI5;
    if (text == "sdi6")
        return INPUT_ASSIGN_SDI6;
    return INPUT_ASSIGN_NONE;
}

_emINPUTASSIGNTYPE AudioSettingListManager::stringToInputAssignType(const std::string& text) {
    _emINPUTASSIGNTYPE type = compareMicOrline(text);
    if (type == INPUT_ASSIGN_NONE)
        type = compareHDMI(text);
    if (type == INPUT_ASSIGN_NONE)
        type = compareSDI(text);
    return type;
}

_emLIMITTER_TYPE AudioSettingListManager::stringToLimitterType(const std::string& text) {
    if (text == "Off")
        return LIMITTER_OFF;
    if (text == "Limitter")
        return LIMITTER_LIMITTER;
    if (text == "Compressor")
        return LIMITTER_COMPRESSOR;
    return LIMITTER_NONE;
}

_emFREQ_TYPE AudioSettingListManager::stringToFreqType(const std::string& text) {
    if (text == "100HZ")
        return FREQ_100HZ;
    if (text == "1KHZ")
        return FREQ_1KHZ;
    if (text == "10KHZ")
        return FREQ_10KHZ;
    return FREQ_OFF;
}

_emMICORLINE_LEVEL AudioSettingListManager::stringToMicOrLineType(const std::string& text) {
    if (text == "-Middle")
        return MICORLINE_MIDDLE;
    if (text == "-Low")
        return MICORLINE_LOW;
    return MICORLINE_HIGH;
}

float AudioSettingListManager::stringToStep(const std::string& text) {
    const uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(CommonFunction::stringToInt64(text)));
    return static_cast<float>(static_cast<int32_t>(low));
}

std::string AudioSettingListManager::attributeConnectNumber(const std::string& prefix, int index) {
    return prefix + CommonFunction::intToStringType(index + 1);
}
