// Records of the media service's interface used for clip import: the conversion request and the
// descriptions of a clip's audio and video streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A clip to open in the discoverer or the player.
struct _tagFileName {
    int32_t iClientID = 0;
    std::wstring fileName;
};

// A picture of a clip written to dstfile_name.
struct _tagImageParam {
    int32_t iClientID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int64_t position = 0;
    std::wstring dstfile_name;
    std::wstring auxName;
};

struct _tagSeekParam {
    int32_t iClientID = 0;
    int32_t seekMode = 0;
    int64_t position = 0;
};

struct _tagSupportedExtensions {
    std::wstring extensions;
    int32_t result = 0;
    int32_t count = 0;
};

struct _tagMediaImageInfo {
    int32_t result = -1;
    int32_t detail = 0;
    std::wstring imagePath;
    std::wstring imageText;
};

// What the discoverer found in a clip: the container and its video and audio streams.
struct _tagMediaMetaInfo {
    int32_t result = -1;
    int32_t error_code = 0;
    std::wstring containerName;
    std::wstring containerDetail;
    bool flag1 = false;
    bool flag2 = false;
    int64_t length = 0;
    std::vector<_tagVideoMetaInfo> video;
    int32_t videoSize = 0;
    int32_t videoCount = 0;
    std::vector<_tagAudioMetaInfo> audio;
    int32_t audioSize = 0;
    int32_t audioCount = 0;
};

struct _tagMediaImporterStatus {
    int32_t result = -1;
    int32_t iReserved = 0;
    int64_t position = 0;
    int64_t duration = 0;
};

struct _tagMediaImporterNotify {
    int32_t notifyType = 0;
    int32_t error_code = 0;
    std::wstring detailText1;
    std::wstring detailText2;
    std::wstring detailText3;
    int32_t detailValue1 = 0;
    int32_t detailValue2 = 0;
    int32_t detailValue3 = 0;
    int32_t detailValue4 = 0;
    int32_t detailValue5 = 0;
};

struct _tagMediaPlayerStatus {
    int32_t result = -1;
    int32_t iReserved = 0;
    int64_t position = 0;
    int64_t duration = 0;
};

struct _tagMediaPlayerNotify {
    int32_t notifyType = 0;
    int32_t error_code = 0;
    std::wstring detailText;
    int32_t detailValue1 = 0;
    int32_t detailValue2 = 0;
    int32_t detailValue3 = 0;
    uint64_t detailValue4 = 0;
    uint64_t detailValue5 = 0;
};

} // namespace MediaServiceDefine
