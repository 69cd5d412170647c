// Recording records and enumerations shared by the back-end, the panels and the recording service.
#pragma once

#include <cstdint>
#include <string>

namespace RecordingDefine {

// Bit-rate mode of a recording: normal, or the 35 Mbit/s high-quality mode.
enum _emBitRate : int32_t { BITRATE_NORMAL = 0, BITRATE_35M_HQ = 1 };
// Where the recording's time code starts: not set, the system time code, or the preset start time.
enum _emTImeCodeMode : int32_t { TIMECODE_NONE = 0, TIMECODE_SYSTEM = 1, TIMECODE_START_PRESET = 2 };
// What the panels show while recording: not set, the time code, or the duration.
enum _emDisplayMode : int32_t { DISPLAY_NONE = 0, DISPLAY_TIMECODE = 1, DISPLAY_DURATION = 2 };

// A time of day, with the client id of the request that carries it.
struct _tagTImeStruct {
    int32_t iClientID = 0;
    int32_t hour = 0;
    int32_t min = 0;
    int32_t sec = 0;
};

// The file name of the next recording as the recording controller hands it to a client.
struct _tagRecordingName {
    int32_t iClientID = 0;
    std::wstring fileName;
    std::wstring fileTail; // "_" and a two-digit serial number, or empty
};

// The recording settings as the panels receive them. The sources are the system setup's source
// types of output 3 (0 PGM, 1 AUX or MIX, -1 none).
struct _tagRecordingParam {
    int32_t audioSource = -1;
    int32_t videoSource = -1;
    int32_t bitRate = 0;
    std::wstring fileName;
    std::wstring fileTail;
    int32_t timeCodeMode = 0;
    int32_t displayMode = 0;
};

// Codes of the recording start and stop notices. The back-end itself produces only
// RECORDING_NO_SPACE; the recording service produces the others.
enum _emRecordingErrorCode : int32_t {
    RECORDING_NO_SPACE = 2,    // not started: too little free space
    RECORDING_MAX_LENGTH = 3,  // ended at the maximum length
    RECORDING_TEN_MINUTES = 7, // ten minutes left; recording goes on
    RECORDING_STOPPED = 8,     // the normal end of a recording
};

// Requests of one value from a panel, with the panel's client id first.
struct _tagVideoSource {
    int32_t iClientID = 0;
    int32_t videoSource = -1;
};
struct _tagAudioSource {
    int32_t iClientID = 0;
    int32_t audioSource = -1;
};
struct _tagBitRateParam {
    int32_t iClientID = 0;
    int32_t bitRate = 0;
};
struct _tagSetTImeCode {
    int32_t iClientID = 0;
    int32_t timeCodeMode = 0;
};
struct _tagSetDisMode {
    int32_t iClientID = 0;
    int32_t displayMode = 0;
};
// The base name of the next recordings.
struct _tagSetFileName {
    int32_t iClientID = 0;
    std::wstring fileName;
};

} // namespace RecordingDefine
