// The project's audio mixer settings: five objects held by value and stored together in "AudioB.xml"
// (class version 1; the objects at version 0). The older "Audio.xml" is read once, when the B file
// cannot be read.
#pragma once

#include "AudioAccessData.h"
#include "AudioInputListData.h"
#include "AudioInstantStartData.h"
#include "AudioMixerData.h"
#include "AudioSetupData.h"
#include "BSXML.h"
#include <svcdata/IAudioSettingListManager.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <string>

class IXMLLoader;

class AudioSettingListManager : public IAudioSettingListManager {
public:
    AudioSettingListManager() = default;
    AudioSettingListManager(const AudioSettingListManager&) = delete;
    AudioSettingListManager& operator=(const AudioSettingListManager&) = delete;

    bool initialize(std::string path) override;
    bool save() override;
    IAudioAccessData* getAudioAccessDataInstance() override { return &m_AccessData; }
    IAudioInputListData* getAudioInputListDataInstance() override { return &m_InputListData; }
    IAudioInstantStartData* getAudioInstantStartDataInstance() override { return &m_InstantStartData; }
    IAudioMixerData* getAudioMixerDataInstance() override { return &m_MixerData; }
    IAudioSetupData* getAudioSetupDataInstance() override { return &m_SetupData; }

    // The older "Audio.xml". Where neither it nor the B file exists, writes the default file and
    // reports success with the objects as they are; a file that exists but cannot be parsed fails and
    // is left as it is. Otherwise reads the five objects, failing at the first required element
    // that is missing (what was read before it stays stored).
    bool loadAudioXmlFile(std::string path);
    bool selectRootChildNode(std::string name);
    bool loadAudioMixerData();
    bool loadAudioInputListData();
    bool loadAudioInstantStartData();
    bool loadAudioSetupData();
    bool readSetupInfo();
    bool readMicOrLineInfo();
    bool readOutputInfo();
    bool readOutPutDelayInfo();
    bool readSetupOSCInfo();
    bool loadAudioAccessData();

    // Readers of one child element of the element under the loader's cursor.
    bool setInputChannelInfo(int index, std::string name);
    bool setOutPutInfo(int index, std::string name);
    bool setEqInfo(int index, std::string name);
    bool setFilterInfo(int index, std::string name);
    bool setLimCprInfo(int index, std::string name);
    bool setTrimInfo(int index, std::string name);
    bool setPanInfo(int index, std::string name);
    bool setMicLineInfo(int index, std::string name);
    bool setInputListDataInfo(std::string name);
    bool setInstantDataInfo(std::string name);
    bool setOutDelayInfo(std::string name);
    bool setOSCInfo(std::string name);
    // The older file keeps no master levels: both always read as 0.
    bool setPGMLevel(std::string name);
    bool setMIXLevel(std::string name);

    // Text tables of the older file (exact, case-sensitive comparison of the whole text).
    static LAAudioDefine::_emINPUTASSIGNTYPE stringToInputAssignType(const std::string& text);
    static LAAudioDefine::_emINPUTASSIGNTYPE compareMicOrline(const std::string& text);
    static LAAudioDefine::_emINPUTASSIGNTYPE compareHDMI(const std::string& text);
    static LAAudioDefine::_emINPUTASSIGNTYPE compareSDI(const std::string& text);
    static LAAudioDefine::_emLIMITTER_TYPE stringToLimitterType(const std::string& text);
    static LAAudioDefine::_emFREQ_TYPE stringToFreqType(const std::string& text);
    static LAAudioDefine::_emMICORLINE_LEVEL stringToMicOrLineType(const std::string& text);
    // A decimal number of the older file: the 64-bit prefix's low 32 bits, as a float step.
    static float stringToStep(const std::string& text);
    static std::string attributeConnectNumber(const std::string& prefix, int index);

    // Members only at class version 1; an archive of version 0 holds none.
    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AudioSettingListManager>(version);
        if (version != 1)
            return;
        ar& BOOST_SERIALIZATION_NVP(m_MixerData);
        ar& BOOST_SERIALIZATION_NVP(m_InputListData);
        ar& BOOST_SERIALIZATION_NVP(m_InstantStartData);
        ar& BOOST_SERIALIZATION_NVP(m_SetupData);
        ar& BOOST_SERIALIZATION_NVP(m_AccessData);
    }

private:
    AudioMixerData m_MixerData;
    AudioInputListData m_InputListData;
    AudioInstantStartData m_InstantStartData;
    AudioSetupData m_SetupData;
    AudioAccessData m_AccessData;
    IXMLLoader* m_XmlLoader = nullptr; // the process-wide loader; not owned
    std::string m_FilePath;
};

BOOST_CLASS_VERSION(AudioSettingListManager, 1)

inline bool BSXMLReadOldForm(AudioSettingListManager& manager, const std::string& oldPath) {
    return manager.loadAudioXmlFile(oldPath);
}
