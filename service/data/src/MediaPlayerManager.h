// One project's media player list ("MediaPlayer.xml"; stored in MediaPlayerB.xml): an entry per
// file opened in the media player, keyed by id and found by path.
#pragma once

#include "BSXML.h"
#include "MediaPlayDefineSerialize.h"
#include <svcdata/IMediaPlayerManager.h>

#include <boost/serialization/map.hpp>

#include <map>
#include <string>

class XMLLoader;

class MediaPlayerManager : public IMediaPlayerManager {
public:
    MediaPlayerManager();
    ~MediaPlayerManager() override;
    MediaPlayerManager(const MediaPlayerManager&) = delete;
    MediaPlayerManager& operator=(const MediaPlayerManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    bool reload() override;
    int createNewMovieStatus() override;
    bool getMovieStatus(MediaPlayDefine::_tagMovieStatus& status) override;
    void setMovieStatus(MediaPlayDefine::_tagMovieStatus status) override;
    void setMovieFaderLevel(MediaPlayDefine::_tagMovieStatus status) override;
    void setMoviePosition(MediaPlayDefine::_tagMovieStatus status) override;
    void setMovieInfo(int id, std::wstring name, std::wstring path, std::wstring thumbnailPath,
                      MediaPlayDefine::_emMediaPlayFileType type) override;
    void removeMovieStatus(std::wstring path) override;
    std::map<int, MediaPlayDefine::_tagMovieStatus*>* getMovieList() override { return &mMovieList; }
    int getMediaPlayerID(std::wstring path) override;

    // Older-form reader: false only when the file cannot be read.
    bool loadOld(std::string path);
    // Deletes every entry.
    void cleanMovieList();
    // The entries read from the B file brought into their ranges, and what was used instead said in one
    // line naming the file: a kind of file out of 0 to 4 leaves its entry out, a fader level out of 0 to
    // 255 reads as 194, an id unlike its key as the key.
    void keepInRange(const std::string& file);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<MediaPlayerManager>(version);
        BSXMLOwnedContainer(ar, "mMovieList", mMovieList);
        if constexpr (Ar::is_loading::value)
            mReadFromBFile = true;
    }

private:
    MediaPlayDefine::_tagMovieStatus* find(int id);
    std::map<int, MediaPlayDefine::_tagMovieStatus*>::iterator findPath(const std::wstring& path);

    std::wstring mFilePath;
    XMLLoader* mXMLLoader;
    std::map<int, MediaPlayDefine::_tagMovieStatus*> mMovieList;
    bool mReadFromBFile = false; // the last load read the B file (not the older one)
};

inline bool BSXMLReadOldForm(MediaPlayerManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(MediaPlayerManager& list) {
    list.cleanMovieList();
}
