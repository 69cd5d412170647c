// Streaming records and enumerations shared by the back-end, the panels and the streaming service.
#pragma once

#include <cstdint>
#include <string>

namespace LAStreamingDefine {

// Picture sent to the stream: 1 programme, 2 AUX, 0 none.
enum _emVideoSourceType : int32_t { VIDEO_SOURCE_UNKNOW = 0, VIDEO_SOURCE_PGM = 1, VIDEO_SOURCE_AUX = 2 };
// Sound sent to the stream: 1 programme, 2 mix, 0 none.
enum _emAudioSourceType : int32_t { AUDIO_SOURCE_UNKNOW = 0, AUDIO_SOURCE_PGM = 1, AUDIO_SOURCE_MIX = 2 };

// Codecs of a streaming encode preset: 1 H.264 / AAC, 0 none or not recognised.
enum _emVideoCodecType : int32_t { VIDEO_CODEC_UNKNOWN = 0, VIDEO_CODEC_H264 = 1 };
enum _emAudioCodecType : int32_t { AUDIO_CODEC_UNKNOWN = 0, AUDIO_CODEC_AAC = 1 };

// One encode preset as the panels and the clip libraries receive it.
struct _tagEncodeParam {
    int32_t miEncodeID = 0;
    std::wstring mWstrEncodeName;
    std::wstring mWstrContainer;
    int32_t miTotalBitRate = 0;
    _emVideoCodecType memVideoCodecType = VIDEO_CODEC_UNKNOWN;
    int32_t miVideoBitRate = 0;
    int32_t miFrameRate = 0;
    int32_t miFrameSizeWide = 0;
    int32_t miFrameSizeHeight = 0;
    _emAudioCodecType memAudioCodec = AUDIO_CODEC_UNKNOWN;
    int32_t miAudioBitRate = 0;
    int32_t miSampleRate = 0;
};

// What reading an imported streaming-settings file gave: the URL and stream key found (or empty),
// and 0 when a URL was found, 1 when none was found in a file that exists, 2 when the file is gone.
struct _tagImportXML {
    std::wstring streamingURL;
    std::wstring streamingKey;
    int32_t result = 0;
};

} // namespace LAStreamingDefine

#include <payload/LAStreamingRecords.h>
