// Records the back-end sends to the recording service.
#pragma once

#include <cstdint>
#include <string>

namespace RecordingServiceDefine {

// The configuration of one recording. The client id stands in tenth place: the service checks it
// before it accepts the configuration.
struct _tagRecordingServiceParam {
    int32_t audioSource = -1;
    int32_t videoSource = -1;
    int32_t bitRate = 0; // 1 for the high-quality mode, else 0
    int32_t timeCodeMode = 0;
    int32_t displayMode = 0;
    std::wstring mxfFileName;   // file name and tail of the recording
    std::wstring mxfFilePath;   // the recording's clip folder
    std::wstring startTimeCode; // HH:MM:SS
    int32_t iReserved = -1;     // always -1
    int32_t iClientID = -1;
    std::wstring systemTimeCode; // HH:MM:SS
};

// A request that names, beside the back-end's client id at the service, the panel the reply is for.
struct _tagInt {
    int32_t iClientID = 0;
    int32_t iRequestClientID = 0;
};

// A time of the service: the requester's client id, the panel the reply is for, then the time. In the
// remaining-time reply `min` carries the remaining minutes.
struct _tagTImeStruct {
    int32_t iClientID = 0;
    int32_t iRequestClientID = 0;
    int32_t hour = 0;
    int32_t min = 0;
    int32_t sec = 0;
};

// Remaining recording time of the MXF folder at the given bit-rate mode.
struct _tagRemainTimeParam {
    int32_t iClientID = 0;
    int32_t iRequestClientID = 0;
    std::wstring mxfRootPath;
    int32_t bitRate = 0;
};

struct tagVersion_t {
    int32_t iClientID = 0;
    std::wstring version;
};

// A finished recording file whose thumbnail is wanted.
struct tagCreateThumbnailParam_t {
    int32_t iClientID = -1;
    std::wstring wstrInputFileFullPath;
    std::wstring wstrOutputFileFullPath;
    int64_t position = 0;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace RecordingServiceDefine
