// Streaming records and enumerations shared by the back-end, the panels and the streaming service.
#pragma once

#include <cstdint>

namespace LAStreamingDefine {

// Picture sent to the stream: 1 programme, 2 AUX, 0 none.
enum _emVideoSourceType : int32_t { VIDEO_SOURCE_UNKNOW = 0, VIDEO_SOURCE_PGM = 1, VIDEO_SOURCE_AUX = 2 };
// Sound sent to the stream: 1 programme, 2 mix, 0 none.
enum _emAudioSourceType : int32_t { AUDIO_SOURCE_UNKNOW = 0, AUDIO_SOURCE_PGM = 1, AUDIO_SOURCE_MIX = 2 };

// Codecs of a streaming encode preset: 1 H.264 / AAC, 0 none or not recognised.
enum _emVideoCodecType : int32_t { VIDEO_CODEC_UNKNOWN = 0, VIDEO_CODEC_H264 = 1 };
enum _emAudioCodecType : int32_t { AUDIO_CODEC_UNKNOWN = 0, AUDIO_CODEC_AAC = 1 };

} // namespace LAStreamingDefine
