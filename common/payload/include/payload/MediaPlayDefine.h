// Records of the media player: the entries of a project's media player list and the request to open
// a file in the player.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace MediaPlayDefine {

// Kind of a file opened in the media player. Kinds 2 to 4 carry sound.
enum _emMediaPlayFileType : int32_t {
    MEDIA_PLAY_FILE_STILL = 0,     // a title picture (still image)
    MEDIA_PLAY_FILE_TITLE = 1,     // a title of the titler
    MEDIA_PLAY_FILE_STREAMING = 2, // a file the streaming service recorded (".f4v")
    MEDIA_PLAY_FILE_RECORDING = 3, // a recording (".mxf")
    MEDIA_PLAY_FILE_MOVIE = 4,     // a converted clip of the clip library (".j4m")
};

// One entry of the media player list; entries are found by `path`.
struct _tagMovieStatus {
    int32_t ID = 0;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnailPath;
    _emMediaPlayFileType type = MEDIA_PLAY_FILE_STILL;
    int32_t volume = 0;
    bool bIsPlay = false;
    int64_t position = 0; // in the time unit of the media service's player status
    int64_t duration = 0;
};

// A request to open a file in the media player, and the notification that one was opened.
struct _tagMediaPlayFileType {
    int32_t iClientID = -1;
    _emMediaPlayFileType emType = MEDIA_PLAY_FILE_STILL;
    std::wstring wstrFilePath;
    std::wstring wstrName;
    std::wstring wstrThumbnailPath;
};

// One entry of a media-play list (still, movie, recording or VOD list).
struct _tagMediaPlayFileInfo {
    int32_t ID = -1;
    int32_t parentID = -1; // the title folder's id for a title inside a folder
    std::wstring name;
    std::wstring path;
    std::wstring thumbnailPath;
    int32_t size = 0; // kilobytes
    bool isFolder = false;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t frameSizeHeight = 0;
    int32_t frameSizeWide = 0;
    int32_t hour = -1;
    int32_t minute = -1;
    int32_t second = -1;
};

// A window of a list: up to transNum entries from transPos.
struct _tagMediaPlayDisplayInfo {
    int32_t clientID = 0;
    int32_t transPos = 0;
    int32_t transNum = 0;
};

// One batch of a list.
struct _tagMediaPlayFileParam {
    int32_t clientID = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t transPos = 0;
    int32_t transNum = 0;
    int32_t remainNum = 0;
    int32_t dataSize = 0;
    std::vector<_tagMediaPlayFileInfo> fileInfo;
};

struct _tagMediaPlayFaderInfo {
    int32_t clientID = -1;
    float level = 0;
};

struct _tagMediaPlaySeekInfo {
    int32_t clientID = -1;
    int64_t position = 0;
    int32_t seekMode = 0;
};

struct _tagMediaPlayerStatusInfo {
    int32_t clientID = -1;
    std::wstring path;
    std::wstring thumbnailPath;
    _emMediaPlayFileType type = MEDIA_PLAY_FILE_STILL;
    int64_t position = 0;
    int64_t duration = 0;
};

// The player status as the media service reported it.
struct _tagMediaPlayStatus {
    int32_t playerID = 0;
    int32_t status = 0;
    int64_t position = 0;
    int64_t duration = 0;
};

// The file the media player had last (result 0), or nothing to offer (result 1).
struct _tagMediaPlayLastDataInfo {
    int32_t reserved1 = -1;
    int32_t result = 1;
    int32_t reserved2 = 0;
    _emMediaPlayFileType type = MEDIA_PLAY_FILE_STILL;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnailPath;
    float volume = 0;
    bool isPlay = false;
    bool reserved3 = false;
    float position = 0;
    float duration = 0;
};

} // namespace MediaPlayDefine
