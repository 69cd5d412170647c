// The media player list.
#include "MediaPlayerManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/XMLLoader.h>

#include <memory>

using MediaPlayDefine::_tagMovieStatus;

MediaPlayerManager::MediaPlayerManager() : mXMLLoader(new XMLLoader()) {}

MediaPlayerManager::~MediaPlayerManager() {
    cleanMovieList();
    delete mXMLLoader;
}

void MediaPlayerManager::cleanMovieList() {
    for (auto& kv : mMovieList)
        delete kv.second;
    mMovieList.clear();
}

bool MediaPlayerManager::initialize(std::wstring path) {
    mFilePath = std::move(path);
    mReadFromBFile = false;
    const std::string older = CommonFunction::wstringToStringType(mFilePath);
    if (BSXMLLoadByOldName(older, *this) != 0)
        return false;
    if (mReadFromBFile)
        keepInRange(BSXMLOldToBName(older));
    return true;
}

bool MediaPlayerManager::reload() {
    cleanMovieList();
    return initialize(mFilePath);
}

bool MediaPlayerManager::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

namespace {
// The fader's positions, and the level the media-play controller gives every entry it creates.
constexpr int32_t kMaxFaderLevel = 255;
constexpr int32_t kNewEntryLevel = 194;
} // namespace

void MediaPlayerManager::keepInRange(const std::string& file) {
    std::string used;
    auto note = [&used](int key, const std::string& what) {
        used += (used.empty() ? "" : "; ") + ("entry " + std::to_string(key) + " ") + what;
    };
    for (auto it = mMovieList.begin(); it != mMovieList.end();) {
        _tagMovieStatus* s = it->second;
        const int key = it->first;
        if (!s) {
            ++it;
            continue;
        }
        if (s->type < MediaPlayDefine::MEDIA_PLAY_FILE_STILL || s->type > MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE) {
            note(key, "of kind " + std::to_string(static_cast<int32_t>(s->type)) + ": left out");
            delete s;
            it = mMovieList.erase(it);
            continue;
        }
        if (s->ID != key) {
            note(key, "id " + std::to_string(s->ID) + ": " + std::to_string(key) + " used");
            s->ID = key;
        }
        if (s->volume < 0 || s->volume > kMaxFaderLevel) {
            note(key, "fader level " + std::to_string(s->volume) + ": " + std::to_string(kNewEntryLevel) + " used");
            s->volume = kNewEntryLevel;
        }
        ++it;
    }
    if (!used.empty())
        LOG_EVENT(3, "MediaPlayerManager", 300, "%s holds values out of range: %s", file.c_str(), used.c_str());
}

int MediaPlayerManager::createNewMovieStatus() {
    int id = 1;
    while (mMovieList.count(id))
        ++id;
    auto* status = new _tagMovieStatus();
    status->ID = id;
    mMovieList.emplace(id, status);
    return id;
}

_tagMovieStatus* MediaPlayerManager::find(int id) {
    auto it = mMovieList.find(id);
    return it == mMovieList.end() ? nullptr : it->second;
}

std::map<int, _tagMovieStatus*>::iterator MediaPlayerManager::findPath(const std::wstring& path) {
    for (auto it = mMovieList.begin(); it != mMovieList.end(); ++it)
        if (it->second && it->second->path == path)
            return it;
    return mMovieList.end();
}

bool MediaPlayerManager::getMovieStatus(_tagMovieStatus& status) {
    auto it = findPath(status.path);
    if (it == mMovieList.end())
        return false;
    status = *it->second;
    status.ID = it->first;
    return true;
}

void MediaPlayerManager::setMovieStatus(_tagMovieStatus status) {
    if (_tagMovieStatus* s = find(status.ID)) {
        s->position = status.position;
        s->duration = status.duration;
    }
}

void MediaPlayerManager::setMovieFaderLevel(_tagMovieStatus status) {
    if (_tagMovieStatus* s = find(status.ID))
        s->volume = status.volume;
}

void MediaPlayerManager::setMoviePosition(_tagMovieStatus status) {
    if (_tagMovieStatus* s = find(status.ID))
        s->position = status.position;
}

void MediaPlayerManager::setMovieInfo(int id, std::wstring name, std::wstring path,
                                      std::wstring thumbnailPath,
                                      MediaPlayDefine::_emMediaPlayFileType type) {
    if (_tagMovieStatus* s = find(id)) {
        s->name = std::move(name);
        s->path = std::move(path);
        s->thumbnailPath = std::move(thumbnailPath);
        s->type = type;
    }
}

void MediaPlayerManager::removeMovieStatus(std::wstring path) {
    auto it = findPath(path);
    if (it == mMovieList.end())
        return;
    delete it->second;
    mMovieList.erase(it);
}

int MediaPlayerManager::getMediaPlayerID(std::wstring path) {
    auto it = findPath(path);
    return it == mMovieList.end() ? -1 : it->first;
}

bool MediaPlayerManager::loadOld(std::string path) {
    if (!mXMLLoader->load(path))
        return false;
    XMLLoader& x = *mXMLLoader;
    x.selectRootNode();
    if (!x.selectNode("Movie"))
        return true;
    x.selectRootNode();
    x.getAttribute("Movie", "id"); // the first "Movie" becomes the list item
    do {
        std::unique_ptr<_tagMovieStatus> s(new _tagMovieStatus());
        s->ID = oldform::toInt(x.getNextNodeAttribute("id"));
        s->name = oldform::toText(x.getNextNodeAttribute("name"));
        s->path = oldform::toText(x.getNextNodeAttribute("path"));
        s->thumbnailPath = oldform::toText(x.getNextNodeAttribute("thumbnailpath"));
        s->type = static_cast<MediaPlayDefine::_emMediaPlayFileType>(
            oldform::toInt(x.getNextNodeAttribute("type")));
        s->volume = oldform::toInt(x.getNextNodeAttribute("volume"));
        s->bIsPlay = oldform::toBool(x.getNextNodeAttribute("isPlay"));
        s->position = CommonFunction::stringToInt64(x.getNextNodeAttribute("position"));
        s->duration = CommonFunction::stringToInt64(x.getNextNodeAttribute("duration"));
        // An id seen before keeps the entry read first.
        if (mMovieList.emplace(s->ID, s.get()).second)
            s.release();
    } while (x.getNextNode("Movie"));
    return true;
}
