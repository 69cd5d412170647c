// The project's live-streaming and VOD settings, stored in "StreamingSettingB.xml" beside the older
// "StreamingSetting.xml". The file holds the stream key, so it is readable by the back-end only and
// its values are never logged. The setters only change memory; save() writes the file.
#pragma once

#include <payload/LAStreamingDefine.h>

#include <string>

class IStreamingSetting {
public:
    virtual ~IStreamingSetting() = default;
    // path is the project's "StreamingSetting.xml"; true when the B file or the older file was read.
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual std::wstring getStreamingURL() = 0;
    virtual std::wstring getStreamingKey() = 0;
    virtual bool getIsFull() = 0;
    virtual std::wstring getVODFileName() = 0;
    virtual LAStreamingDefine::_emVideoSourceType getVideoSource() = 0;
    virtual LAStreamingDefine::_emAudioSourceType getAudioSource() = 0;
    virtual int getEncodePresets() = 0;
    virtual void setStreamingURL(std::wstring url) = 0;
    virtual void setStreamingKey(std::wstring key) = 0;
    virtual void setIsFull(bool full) = 0;
    virtual void setVODFileName(std::wstring name) = 0;
    virtual void setVideoSource(LAStreamingDefine::_emVideoSourceType source) = 0;
    virtual void setAudioSource(LAStreamingDefine::_emAudioSourceType source) = 0;
    virtual void setEncodePresets(int id) = 0;
    virtual void setAddKey(std::wstring key) = 0;
    virtual std::wstring getAddKey() = 0;
    virtual void setFileTail(std::wstring tail) = 0;
    virtual std::wstring getFileTail() = 0;
};
