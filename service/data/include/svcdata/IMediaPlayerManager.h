// One project's media player list: an entry per file opened in the media player, found by its path.
#pragma once

#include <payload/MediaPlayDefine.h>

#include <map>
#include <string>

class IMediaPlayerManager {
public:
    virtual ~IMediaPlayerManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    // Reads the list again from the file it was loaded from, so that after a failed save memory holds
    // what the file holds; false when the file cannot be read.
    virtual bool reload() = 0;
    virtual int createNewMovieStatus() = 0;
    virtual bool getMovieStatus(MediaPlayDefine::_tagMovieStatus& status) = 0;
    virtual void setMovieStatus(MediaPlayDefine::_tagMovieStatus status) = 0;
    virtual void setMovieFaderLevel(MediaPlayDefine::_tagMovieStatus status) = 0;
    virtual void setMoviePosition(MediaPlayDefine::_tagMovieStatus status) = 0;
    virtual void setMovieInfo(int id, std::wstring name, std::wstring path, std::wstring thumbnailPath,
                              MediaPlayDefine::_emMediaPlayFileType type) = 0;
    virtual void removeMovieStatus(std::wstring path) = 0;
    virtual std::map<int, MediaPlayDefine::_tagMovieStatus*>* getMovieList() = 0;
    // The id of the first entry with this path; -1 when no entry has it.
    virtual int getMediaPlayerID(std::wstring path) = 0;
};
