// Streaming records and enumerations shared by the back-end, the panels and the streaming service.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Status and error codes of streaming: line states reached (0x2000xxxx), errors (0x8000xxxx,
// 0x8001xxxx) and recording events (0x4000xxxx). The back-end produces or acts on the first five; the
// streaming service reports the rest, and its remote-control server maps each to a reply.
enum _emErrorList : int32_t {
    STREAMING_START_REFUSED = 0x20000002, // also: the live line stopped
    VOD_RECORD_STOPPED = 0x20001023,
    VOD_NO_SPACE = static_cast<int32_t>(0x80002049u),
    NETWORK_CHECK_OTHER = static_cast<int32_t>(0x80010001u),
    NETWORK_LIVE_LOST = static_cast<int32_t>(0x80010013u),

    LIVE_RUNNING = 0x20000001,
    VOD_RECORD_RUNNING = 0x20000003,
    CAPTURE_RUNNING = 0x20000005,
    CAPTURE_STOPPED = 0x20000006,
    CAPTURE_STOP_FAILED = static_cast<int32_t>(0x80000022u),
    LIVE_START_FAILED = static_cast<int32_t>(0x80000007u),
    LIVE_STOP_FAILED = static_cast<int32_t>(0x80000008u),
    SOURCE_FILE_NOT_EXIST = static_cast<int32_t>(0x80000009u),
    SOURCE_F4V_MISMATCH = static_cast<int32_t>(0x80000010u),
    SOURCE_NOT_PCM = static_cast<int32_t>(0x80000011u),
    SOURCE_NOT_WAV = static_cast<int32_t>(0x80000012u),
    SOURCE_NOT_AAC = static_cast<int32_t>(0x80000013u),
    SOURCE_AUDIO_NOT_F4V = static_cast<int32_t>(0x80000014u),
    SOURCE_NOT_BMP = static_cast<int32_t>(0x80000016u),
    SOURCE_NOT_RGB = static_cast<int32_t>(0x80000017u),
    SOURCE_NOT_YUV = static_cast<int32_t>(0x80000018u),
    SOURCE_VIDEO_NOT_F4V = static_cast<int32_t>(0x80000019u),
    SOURCE_AVIO_NOT_SUPPORTED = static_cast<int32_t>(0x80000020u),
    SOURCE_TYPE_NOT_SUPPORTED = static_cast<int32_t>(0x80000021u),
    NETWORK_RTMP_AUTH_FAILED = static_cast<int32_t>(0x80010002u),
    NETWORK_RTMP_NOT_RESPONDING = static_cast<int32_t>(0x80010003u),
    NETWORK_RTMP_UNREACHABLE = static_cast<int32_t>(0x80010004u),
    NETWORK_LAN_NOT_CONFIGURED = static_cast<int32_t>(0x80010005u),
    NETWORK_INVALID_HOSTNAME = static_cast<int32_t>(0x80010008u),
    NETWORK_UNRESOLVABLE_HOSTNAME = static_cast<int32_t>(0x80010009u),
    NETWORK_NO_IPV4 = static_cast<int32_t>(0x80010010u),
    NETWORK_NO_IPV6 = static_cast<int32_t>(0x80010011u),
    NETWORK_NO_ROUTER = static_cast<int32_t>(0x80010012u),
    NETWORK_URL_EMPTY = static_cast<int32_t>(0x80010014u),
    VOD_SSD_CAPACITY_LOW = static_cast<int32_t>(0x80002021u),
    VOD_USB_DISAPPEARED = static_cast<int32_t>(0x80002019u),
    VOD_USB_UNMOUNTED_ERROR = static_cast<int32_t>(0x80002039u),
    VOD_INVALID_FILE = static_cast<int32_t>(0x80002042u),
    VOD_FILE_NAME_EMPTY = static_cast<int32_t>(0x80002043u),
    VOD_USB_UNMOUNTED = 0x40000028,
    VOD_REMAIN_TIME_WARNING = 0x40002009,
    VOD_OVER_SIX_HOURS = 0x40000029,
    VOD_REMAIN_TIME_ZERO = 0x40000025,
    VOD_RECORD_COMPLETE = 0x40000026,
};

// The base name of the next VOD recordings.
struct _tagSetStreamingName {
    int32_t iClientID = -1;
    std::wstring VODFileName;
};

// A streaming-settings file to import.
struct _tagImportXMLIDParam {
    int32_t iClientID = 0;
    std::wstring xmlID;
};

// What a start needs: the VOD flag, the encode preset, the destination and the VOD name.
struct _tagSetStreamingInfo {
    int32_t iClientID = 0;
    bool isVODRecord = false;
    int32_t encodePresets = 0;
    std::wstring streamingURL;
    std::wstring streamingKey;
    bool isFull = false;
    std::wstring VODFileName;
    int32_t videoSource = 0;
    int32_t audioSource = 0;
};

// The VOD name and the serial tail the next VOD recording gets.
struct _tagStreamingName {
    int32_t iClientID = -1;
    std::wstring VODFileName;
    std::wstring fileTail;
    bool hasTail = false;
};

// One importable streaming-settings file, dated by its modification time.
struct _tagXMLInfo {
    int32_t ID = 0;
    std::wstring fileName;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// Every importable streaming-settings file in one reply.
struct _tagImportXMLList {
    std::vector<_tagXMLInfo> items;
    int32_t size = 0;
    int32_t count = 0;
};

} // namespace LAStreamingDefine

#include <payload/LAStreamingRecords.h>
