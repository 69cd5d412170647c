// The streaming-settings and encode-preset services' request and reply records.
#pragma once

#include <cstdint>
#include <string>

namespace LAStreamingDefine {

struct _tagAddSaveEncodePresetParam {
    int32_t clientID = 0;
    _tagEncodeParam encodeParam;
};
struct _tagDeleteEncodePresetParam {
    int32_t clientID = 0;
    int32_t encodeID = 0;
};
// The preset list: the presets packed one after another, the number the store holds and the bytes.
struct _tagEncodeParamList {
    std::string encodeParam;
    int32_t count = 0;
    int32_t dataSize = 0;
};
struct _tagStrandIntParam {
    int32_t clientID = 0;
    std::wstring text;
};
struct _tagUrlIsFull {
    int32_t clientID = 0;
    bool isFull = false;
};
struct _tagEncodePresetID {
    int32_t clientID = 0;
    int32_t encodePresetID = -1;
};
struct _tagStreamingVideoSource {
    int32_t clientID = 0;
    _emVideoSourceType videoSource = VIDEO_SOURCE_UNKNOW;
};
struct _tagStreamingAudioSource {
    int32_t clientID = 0;
    _emAudioSourceType audioSource = AUDIO_SOURCE_UNKNOW;
};
struct _tagStreamingInfo {
    std::wstring streamingURL;
    std::wstring streamingKey;
    bool isFull = false;
    int32_t encodePresetID = -1;
    _emVideoSourceType videoSource = VIDEO_SOURCE_UNKNOW;
    _emAudioSourceType audioSource = AUDIO_SOURCE_UNKNOW;
    std::wstring VODFileName;
    std::wstring fileTail;
};

} // namespace LAStreamingDefine
