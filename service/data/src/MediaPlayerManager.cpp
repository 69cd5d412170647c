// The media player list.
#include "MediaPlayerManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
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
    return BSXMLLoadByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool MediaPlayerManager::reload() {
    cleanMovieList();
    return initialize(mFilePath);
}

bool MediaPlayerManager::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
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
