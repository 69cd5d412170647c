// Streaming records and enumerations shared by the back-end, the panels and the streaming service.
#pragma once

#include <cstdint>

namespace LAStreamingDefine {

// Picture sent to the stream: 1 programme, 2 AUX, 0 none.
enum _emVideoSourceType : int32_t { VIDEO_SOURCE_UNKNOW = 0, VIDEO_SOURCE_PGM = 1, VIDEO_SOURCE_AUX = 2 };
// Sound sent to the stream: 1 programme, 2 mix, 0 none.
enum _emAudioSourceType : int32_t { AUDIO_SOURCE_UNKNOW = 0, AUDIO_SOURCE_PGM = 1, AUDIO_SOURCE_MIX = 2 };

} // namespace LAStreamingDefine
