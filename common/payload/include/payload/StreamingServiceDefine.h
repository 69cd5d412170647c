// Records the back-end sends to the streaming service.
#pragma once

#include <cstdint>
#include <string>

namespace StreamingServiceDefine {

// Codecs as the streaming service numbers them.
enum _emVideoCodecType : int32_t { VIDEO_CODEC_H264 = 0 };
enum _emAudioCodecType : int32_t { AUDIO_CODEC_AAC = 0 };

// The name of the next VOD file: base name and tail, and the clip folder.
struct _tagFileName {
    int32_t iClientID = 0;
    std::wstring fileName;
    std::wstring filePath;
};

// The destination of the live stream: URL and stream key joined.
struct _tagStreamingURL {
    int32_t iClientID = 0;
    std::wstring streamingURL;
};

// The encoder configuration of the stream.
struct _tagFlashConfig {
    int32_t iClientID = 0;
    std::wstring container;
    int32_t totalBitRate = 0;
    int32_t videoCodecType = VIDEO_CODEC_H264;
    int32_t videoBitRate = 0;
    int32_t frameRate = 0;
    int32_t frameSizeWide = 0;
    int32_t frameSizeHeight = 0;
    int32_t audioCodec = AUDIO_CODEC_AAC;
    int32_t audioBitRate = 0;
    int32_t sampleRate = 0;
};

struct _tagNetworkStatus {
    int32_t iClientID = 0;
    int32_t networkStatus = 0;
};

struct _tagBool {
    int32_t iClientID = -1;
    bool bValue = false;
};

} // namespace StreamingServiceDefine
