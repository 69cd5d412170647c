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

} // namespace RecordingServiceDefine
