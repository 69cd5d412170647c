// Records of the media player: the entries of a project's media player list and the request to open
// a file in the player.
#pragma once

#include <cstdint>
#include <string>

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

} // namespace MediaPlayDefine
