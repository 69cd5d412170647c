// Records of the media service's interface used for clip import: the conversion request and the
// descriptions of a clip's audio and video streams.
#pragma once

#include <cstdint>
#include <string>

namespace MediaServiceDefine {

// Convert wstrSourcePath into the clip file wstrDestinationPath.
struct _tagImportParam {
    int32_t iClientID = 0;
    std::wstring wstrSourcePath;
    std::wstring wstrDestinationPath;
};

// One audio stream of a clip; the service fills the numbers, the panels show `type`.
struct _tagAudioMetaInfo {
    std::wstring mime_type;
    std::wstring type;
    int32_t channels = 0;
    int32_t sample_rate = 0; // hertz
    int32_t depth = 0;
    int32_t bitrate = 0;
    int32_t max_bitrate = 0;
};

// One video stream of a clip; the frame rate is framerate_num / framerate_denom, and a denominator
// of 0 means the rate was not recognised.
struct _tagVideoMetaInfo {
    std::wstring mime_type;
    std::wstring type;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t framerate_num = 0;
    int32_t framerate_denom = 0;
    int32_t par_num = 0;
    int32_t par_denom = 0;
    bool is_interlaced = false;
    int32_t bitrate = 0;
    int32_t max_bitrate = 0;
    bool is_image = false;
};

} // namespace MediaServiceDefine
