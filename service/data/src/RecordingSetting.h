// The project's recording settings, stored in "RecordingSettingB.xml" (class version 0) beside the
// older "RecordingSetting.xml".
#pragma once

#include "BSXML.h"
#include "RecordingDefineSerialize.h"
#include <svcdata/IRecordingSetting.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class IXMLLoader;

class RecordingSetting : public IRecordingSetting {
public:
    RecordingSetting();

    bool initialize(std::wstring path) override;
    bool save() override;
    SystemSetupDef::emSystemVideoSourceType getVideoSource() override { return mVideoSource; }
    SystemSetupDef::emSystemAudioSourceType getAudioSource() override { return mAudioSource; }
    RecordingDefine::_emBitRate getBitRate() override { return mBitRate; }
    int getRemainTime() override { return mRemainingTime; }
    std::wstring getFileName() override { return mFileName; }
    RecordingDefine::_emTImeCodeMode getTimeCodeMode() override { return mTimeCodeMode; }
    RecordingDefine::_emDisplayMode getDisplayMode() override { return mDisplayMode; }
    RecordingDefine::_tagTImeStruct getStartTimePreset() override { return mTagTimeCode; }
    void setVideoSource(SystemSetupDef::emSystemVideoSourceType source) override { mVideoSource = source; }
    void setAudioSource(SystemSetupDef::emSystemAudioSourceType source) override { mAudioSource = source; }
    void setBitRate(RecordingDefine::_emBitRate bitRate) override { mBitRate = bitRate; }
    void setRemainTime(int time) override { mRemainingTime = time; }
    void setFileName(std::wstring name) override { mFileName = std::move(name); }
    void setTimeCodeMode(RecordingDefine::_emTImeCodeMode mode) override { mTimeCodeMode = mode; }
    void setDisplayMode(RecordingDefine::_emDisplayMode mode) override { mDisplayMode = mode; }
    void setStartTimePreset(RecordingDefine::_tagTImeStruct time) override { mTagTimeCode = time; }
    std::string timeStructToString(RecordingDefine::_tagTImeStruct time) override;
    RecordingDefine::_tagTImeStruct getSystemTimeCode() override { return mSystemTimeCode; }
    void setSystemTimeCode(RecordingDefine::_tagTImeStruct time) override { mSystemTimeCode = time; }
    void setFileTail(std::wstring tail) override { mFileTail = std::move(tail); }
    std::wstring getFileTail() override { return mFileTail; }

    // The older "RecordingSetting.xml": false when it cannot be read or parsed; nothing is created.
    bool loadOld(std::string path);
    static SystemSetupDef::emSystemVideoSourceType stringToVideoSourceType(const std::string& text);
    static SystemSetupDef::emSystemAudioSourceType stringToAudioSourceType(const std::string& text);
    static RecordingDefine::_emBitRate stringToBitRate(const std::string& text);
    static RecordingDefine::_emTImeCodeMode stringToTimeCodeMode(const std::string& text);
    static RecordingDefine::_emDisplayMode stringToDisplayMode(const std::string& text);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<RecordingSetting>(version);
        ar& BOOST_SERIALIZATION_NVP(mVideoSource);
        ar& BOOST_SERIALIZATION_NVP(mAudioSource);
        ar& BOOST_SERIALIZATION_NVP(mBitRate);
        ar& BOOST_SERIALIZATION_NVP(mFileName);
        ar& BOOST_SERIALIZATION_NVP(mFileTail);
        ar& BOOST_SERIALIZATION_NVP(mTimeCodeMode);
        ar& BOOST_SERIALIZATION_NVP(mDisplayMode);
        ar& BOOST_SERIALIZATION_NVP(mRemainingTime);
        ar& BOOST_SERIALIZATION_NVP(mTagTimeCode);
        ar& BOOST_SERIALIZATION_NVP(mTagDisplayTime);
        ar& BOOST_SERIALIZATION_NVP(mSystemTimeCode);
    }

private:
    std::wstring mFilePath;
    IXMLLoader* mXmlLoader = nullptr; // the process-wide loader; not owned
    SystemSetupDef::emSystemVideoSourceType mVideoSource =
        static_cast<SystemSetupDef::emSystemVideoSourceType>(-1);
    SystemSetupDef::emSystemAudioSourceType mAudioSource =
        static_cast<SystemSetupDef::emSystemAudioSourceType>(-1);
    RecordingDefine::_emBitRate mBitRate = RecordingDefine::BITRATE_NORMAL;
    std::wstring mFileName = L"CLIP";
    std::wstring mFileTail;
    RecordingDefine::_emTImeCodeMode mTimeCodeMode = RecordingDefine::TIMECODE_NONE;
    RecordingDefine::_emDisplayMode mDisplayMode = RecordingDefine::DISPLAY_NONE;
    int mRemainingTime = 0;
    RecordingDefine::_tagTImeStruct mTagTimeCode;
    RecordingDefine::_tagTImeStruct mTagDisplayTime; // read and stored; nothing else uses it
    RecordingDefine::_tagTImeStruct mSystemTimeCode;
};

inline bool BSXMLReadOldForm(RecordingSetting& setting, const std::string& oldPath) {
    return setting.loadOld(oldPath);
}
