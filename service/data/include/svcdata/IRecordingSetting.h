// The project's settings for recording the programme to MXF files, stored in
// "RecordingSettingB.xml" beside the older "RecordingSetting.xml". The setters only change memory;
// save() writes the file.
#pragma once

#include <payload/RecordingDefine.h>
#include <payload/SystemSetupDef.h>

#include <cstdint>
#include <string>

class IRecordingSetting {
public:
    virtual ~IRecordingSetting() = default;
    // path is the project's "RecordingSetting.xml"; true when the B file or the older file was read.
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual SystemSetupDef::emSystemVideoSourceType getVideoSource() = 0;
    virtual SystemSetupDef::emSystemAudioSourceType getAudioSource() = 0;
    virtual RecordingDefine::_emBitRate getBitRate() = 0;
    virtual int getRemainTime() = 0;
    virtual std::wstring getFileName() = 0;
    virtual RecordingDefine::_emTImeCodeMode getTimeCodeMode() = 0;
    virtual RecordingDefine::_emDisplayMode getDisplayMode() = 0;
    virtual RecordingDefine::_tagTImeStruct getStartTimePreset() = 0;
    virtual void setVideoSource(SystemSetupDef::emSystemVideoSourceType source) = 0;
    virtual void setAudioSource(SystemSetupDef::emSystemAudioSourceType source) = 0;
    virtual void setBitRate(RecordingDefine::_emBitRate bitRate) = 0;
    virtual void setRemainTime(int time) = 0;
    virtual void setFileName(std::wstring name) = 0;
    virtual void setTimeCodeMode(RecordingDefine::_emTImeCodeMode mode) = 0;
    virtual void setDisplayMode(RecordingDefine::_emDisplayMode mode) = 0;
    virtual void setStartTimePreset(RecordingDefine::_tagTImeStruct time) = 0;
    // "HH:MM:SS": a "0" before every number below 10; the client id is not written.
    virtual std::string timeStructToString(RecordingDefine::_tagTImeStruct time) = 0;
    virtual RecordingDefine::_tagTImeStruct getSystemTimeCode() = 0;
    virtual void setSystemTimeCode(RecordingDefine::_tagTImeStruct time) = 0;
    virtual void setFileTail(std::wstring tail) = 0;
    virtual std::wstring getFileTail() = 0;
};
