// The project's streaming settings, stored in "StreamingSettingB.xml" (class version 0) beside the
// older "StreamingSetting.xml". The file holds the stream key and the extra key, so it is written
// readable by the back-end only (0600) and no value of it is ever logged.
#pragma once

#include "BSXML.h"
#include <svcdata/IStreamingSetting.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>
#include <sys/types.h>

class IXMLLoader;

class StreamingSetting : public IStreamingSetting {
public:
    static constexpr mode_t kFileMode = 0600;

    bool initialize(std::wstring path) override;
    bool save() override;
    std::wstring getStreamingURL() override { return mStreamingURL; }
    std::wstring getStreamingKey() override { return mStreamingKey; }
    bool getIsFull() override { return mIsFull; }
    std::wstring getVODFileName() override { return mVODFileName; }
    LAStreamingDefine::_emVideoSourceType getVideoSource() override { return mVideoSource; }
    LAStreamingDefine::_emAudioSourceType getAudioSource() override { return mAudioSource; }
    int getEncodePresets() override { return mEncodePresets; }
    void setStreamingURL(std::wstring url) override { mStreamingURL = std::move(url); }
    void setStreamingKey(std::wstring key) override { mStreamingKey = std::move(key); }
    void setIsFull(bool full) override { mIsFull = full; }
    void setVODFileName(std::wstring name) override { mVODFileName = std::move(name); }
    void setVideoSource(LAStreamingDefine::_emVideoSourceType source) override { mVideoSource = source; }
    void setAudioSource(LAStreamingDefine::_emAudioSourceType source) override { mAudioSource = source; }
    void setEncodePresets(int id) override { mEncodePresets = id; }
    void setAddKey(std::wstring key) override { mAddKey = std::move(key); }
    std::wstring getAddKey() override { return mAddKey; }
    void setFileTail(std::wstring tail) override { mFileTail = std::move(tail); }
    std::wstring getFileTail() override { return mFileTail; }

    // The older "StreamingSetting.xml" at the path given to initialize (the argument is the same path
    // when the B-file layer calls it): false when it cannot be read or parsed; nothing is created.
    bool loadOld(std::string path);
    static LAStreamingDefine::_emVideoSourceType stringToVideoSourceType(const std::string& text);
    static LAStreamingDefine::_emAudioSourceType stringToAudioSourceType(const std::string& text);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<StreamingSetting>(version);
        ar& BOOST_SERIALIZATION_NVP(mStreamingURL);
        ar& BOOST_SERIALIZATION_NVP(mStreamingKey);
        ar& BOOST_SERIALIZATION_NVP(mIsFull);
        ar& BOOST_SERIALIZATION_NVP(mVODFileName);
        ar& BOOST_SERIALIZATION_NVP(mVideoSource);
        ar& BOOST_SERIALIZATION_NVP(mAudioSource);
        ar& BOOST_SERIALIZATION_NVP(mEncodePresets);
        ar& BOOST_SERIALIZATION_NVP(mAddKey);
        ar& BOOST_SERIALIZATION_NVP(mFileTail);
    }

private:
    std::wstring mFilePath;
    std::wstring mStreamingURL;
    std::wstring mStreamingKey;
    bool mIsFull = false;
    std::wstring mVODFileName;
    LAStreamingDefine::_emVideoSourceType mVideoSource = LAStreamingDefine::VIDEO_SOURCE_UNKNOW;
    LAStreamingDefine::_emAudioSourceType mAudioSource = LAStreamingDefine::AUDIO_SOURCE_UNKNOW;
    int mEncodePresets = 0;
    std::wstring mAddKey;
    std::wstring mFileTail;
    IXMLLoader* mXmlLoader = nullptr; // the process-wide loader; not owned
};

inline bool BSXMLReadOldForm(StreamingSetting& setting, const std::string& oldPath) {
    return setting.loadOld(oldPath);
}
inline mode_t BSXMLFileMode(const StreamingSetting&) {
    return StreamingSetting::kFileMode;
}
