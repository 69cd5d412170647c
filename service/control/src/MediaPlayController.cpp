#include <svccontrol/MediaPlayController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <ptc/PTC.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IMediaPlayerManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/MediaItemReaders.h>
#include <svchardware/AudioDeviceController.h>

#include <dirent.h>

#include <algorithm>
#include <cwctype>

namespace {
using MediaPlayDefine::_tagMediaPlayFileInfo;

// A batch stays well inside one frame's payload (20424 bytes) whatever the paths hold.
constexpr size_t kBatchBytes = 18000;

size_t packedSize(const _tagMediaPlayFileInfo& i) {
    auto text = [](const std::wstring& w) { return CommonFunction::wstringToStringType(w).size() + 6; };
    return 13 * 5 + 1 + text(i.name) + text(i.path) + text(i.thumbnailPath);
}

template <class Clip> _tagMediaPlayFileInfo clipItem(const Clip& c, bool withFrame) {
    _tagMediaPlayFileInfo i;
    i.ID = c.id;
    i.name = c.fileName;
    i.path = c.folder + L"/" + c.fileName;
    i.thumbnailPath = c.thumbnail;
    i.size = c.size;
    i.year = c.year;
    i.month = c.month;
    i.day = c.day;
    i.hour = c.hour;
    i.minute = c.minute;
    i.second = c.second;
    if (withFrame) {
        i.frameSizeHeight = c.frameHeight;
        i.frameSizeWide = c.frameWide;
    }
    return i;
}
} // namespace

MediaPlayController::MediaPlayController(const Parts& parts)
    : mRegistry(parts.registry), mAudio(parts.audio), mDataFolder(parts.dataFolder) {
    if (parts.factory) {
        void* p = nullptr;
        parts.factory->createInstance(62, &p);
        mPlayer = static_cast<IMediaPlayerService*>(p);
    }
    mRegistration.setCounter(parts.playerConnections ? parts.playerConnections
                                                     : WorkerRegistration::connectionsOf(mPlayer));
    // The movie clips lie in the folder of the "Movie" key, where the file library's import puts them;
    // a data folder given by the caller holds them in its "Movie" folder.
    if (!mDataFolder.empty())
        mMovieFolder = mDataFolder + L"/Movie";
    else if (IPathManagerEx* paths = IPathManagerEx::getInstance())
        mMovieFolder = paths->getMPMoviesPath();
}

IMediaPlayControllerCallBack* MediaPlayController::callbackOf(int clientID) {
    return static_cast<IMediaPlayControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

template <class F> void MediaPlayController::eachNotify(F f) {
    for (const auto& entry : mClients.getNotifyClients())
        if (auto* n = static_cast<IMediaPlayControllerNotify*>(entry.second))
            f(n);
}

// ---- registration

void MediaPlayController::registerCallBack(IMediaPlayControllerCallBack* callback) {
    if (callback)
        callback->setClientID(mClients.registerClient(callback));
    // One registration at the player: a new adapter per panel would leave the earlier ones answering.
    registerAtPlayer();
}

void MediaPlayController::registerAtPlayer() {
    if (!mPlayer || (mRegistration.done() && !mRegistration.needsAgain()))
        return;
    if (mRegistration.done())
        LOG_EVENT(6, "MediaPlayController", 101, "the media service was restarted: registering again");
    mPlayer->registerCallBack(static_cast<IMediaPlayerServiceCallBack*>(this));
    mRegistration.registered();
}

void MediaPlayController::registerNotify(_tagMediaPlayNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void MediaPlayController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void MediaPlayController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

void MediaPlayController::setPlayerClientID(int clientID) {
    mPlayerID = clientID;
    ISystemSetup* setup = mRegistry ? mRegistry->getSystemSetupInstance() : nullptr;
    if (mPlayer)
        mPlayer->setSystemFormat(setup ? static_cast<int>(setup->getSystemFormat()) : -1);
}

void MediaPlayController::playCallBack(int result) {
    eachNotify([result](IMediaPlayControllerNotify* n) { n->playNotify(result); });
}

void MediaPlayController::pauseCallBack(int result) {
    eachNotify([result](IMediaPlayControllerNotify* n) { n->pauseNotify(result); });
}

void MediaPlayController::seekCallBack(int result) {
    eachNotify([result](IMediaPlayControllerNotify* n) { n->seekNotify(result); });
}

void MediaPlayController::getPlayerStatusCallBack(MediaServiceDefine::_tagMediaPlayerStatus status) {
    MediaPlayDefine::_tagMediaPlayStatus s;
    s.playerID = status.result;
    s.status = status.iReserved;
    s.position = status.position;
    s.duration = status.duration;
    eachNotify([&s](IMediaPlayControllerNotify* n) { n->getStatusNotify(s); });
}

// ---- lists

void MediaPlayController::initializeStillList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mStills.clear();
    ITitleResourceManager* resources = mRegistry ? mRegistry->getTitleResourceInstance() : nullptr;
    if (std::map<int, tagTitleResourceFolder_t*>* folders =
            resources ? resources->getFolderList() : nullptr) {
        for (const auto& f : *folders) {
            if (!f.second)
                continue;
            _tagMediaPlayFileInfo folder;
            folder.ID = f.first;
            folder.isFolder = true;
            folder.name = f.second->name;
            folder.size = 0;
            folder.year = f.second->year;
            folder.month = f.second->month;
            folder.day = f.second->day;
            folder.hour = f.second->hour;
            folder.minute = f.second->minute;
            folder.second = f.second->second;
            mStills.emplace(folder.ID, folder);
            for (const MediaItemReaders::TitleInfo& t :
                 MediaItemReaders::titlesOfFolder(resources, f.first)) {
                _tagMediaPlayFileInfo i;
                i.ID = t.id;
                i.parentID = folder.ID;
                i.name = t.name;
                i.path = t.path;
                i.thumbnailPath = t.thumbnailAlpha;
                i.size = t.size;
                i.year = t.year;
                i.month = t.month;
                i.day = t.day;
                i.hour = t.hour;
                i.minute = t.minute;
                i.second = t.second;
                mStills.emplace(i.ID, i);
            }
        }
    }
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::wstring images = paths ? paths->getTitleImagesPath() : std::wstring();
    for (const MediaItemReaders::TitleInfo& t :
         MediaItemReaders::titleImages(mRegistry ? mRegistry->getTitleImageInstance() : nullptr)) {
        _tagMediaPlayFileInfo i;
        i.ID = t.id;
        i.name = t.name;
        i.size = t.imageSize;
        i.path = images + L"/" + t.path;
        i.thumbnailPath = images + L"/" + t.thumbnail;
        i.year = t.year;
        i.month = t.month;
        i.day = t.day;
        i.hour = t.hour;
        i.minute = t.minute;
        i.second = t.second;
        mStills.emplace(i.ID, i); // an id already present keeps its first item
    }
    mStillCount = static_cast<int>(mStills.size());
    if (IMediaPlayControllerCallBack* cb = callbackOf(clientID))
        cb->initializeStillListCallBack(mStillCount);
}

void MediaPlayController::initializeMovieList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mMovies.clear();
    const std::wstring folder = mMovieFolder;
    const std::string nfolder = CommonFunction::wstringToStringType(folder);
    if (DIR* d = opendir(nfolder.c_str())) {
        int id = 1;
        while (dirent* e = readdir(d)) {
            const std::wstring file = CommonFunction::stringToWstring(e->d_name);
            const size_t dot = file.rfind(L'.');
            if (dot == std::wstring::npos)
                continue;
            std::wstring ext = file.substr(dot + 1);
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
            if (ext != L"j4m")
                continue;
            _tagMediaPlayFileInfo i;
            i.ID = id++;
            i.name = file.substr(0, dot);
            i.path = folder + L"/" + file;
            i.thumbnailPath = folder + L"/" + i.name + L".rgb";
            i.size = CommonFunction::getFileSize(i.path) + CommonFunction::getFileSize(i.thumbnailPath);
            CommonFunction::fileModificationTime(CommonFunction::wstringToStringType(i.path), i.hour,
                                                 i.minute, i.second, i.year, i.month, i.day);
            mMovies.emplace(i.ID, i);
        }
        closedir(d);
    }
    mMovieCount = static_cast<int>(mMovies.size());
    if (IMediaPlayControllerCallBack* cb = callbackOf(clientID))
        cb->initializeMovieListCallBack(mMovieCount);
}

void MediaPlayController::initializeRecordingList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mRecordings.clear();
    for (const auto& c :
         MediaItemReaders::recordingClips(mRegistry ? mRegistry->getRecordingDataManager() : nullptr))
        mRecordings.emplace(c.id, clipItem(c, false));
    mRecordingCount = static_cast<int>(mRecordings.size());
    if (IMediaPlayControllerCallBack* cb = callbackOf(clientID))
        cb->initializeRecordingListCallBack(mRecordingCount);
}

void MediaPlayController::initializeStreamingList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    mStreamings.clear();
    for (const auto& c : MediaItemReaders::vodClips(mRegistry ? mRegistry->getVODDataManager() : nullptr))
        mStreamings.emplace(c.id, clipItem(c, true));
    mStreamingCount = static_cast<int>(mStreamings.size());
    if (IMediaPlayControllerCallBack* cb = callbackOf(clientID))
        cb->initializeStreamingListCallBack(mStreamingCount);
}

void MediaPlayController::sendBatch(
    const List& list, int total, const MediaPlayDefine::_tagMediaPlayDisplayInfo& info,
    void (IMediaPlayControllerCallBack::*reply)(MediaPlayDefine::_tagMediaPlayFileParam)) {
    if (!mClients.isEnableID(info.clientID))
        return;
    IMediaPlayControllerCallBack* cb = callbackOf(info.clientID);
    if (!cb)
        return;
    // Every request is answered: more than 20 is served as 20, a window at or past the end (or before
    // the start) gets an empty batch, and a batch is cut before it outgrows one frame.
    MediaPlayDefine::_tagMediaPlayFileParam batch;
    batch.clientID = info.clientID;
    batch.transPos = info.transPos;
    const int wanted = std::min(std::max(info.transNum, 0), kBatchMax);
    if (info.transPos >= 0) {
        size_t bytes = 0;
        int index = 0;
        for (const auto& entry : list) {
            if (static_cast<int>(batch.fileInfo.size()) >= wanted)
                break;
            if (index++ < info.transPos)
                continue;
            bytes += packedSize(entry.second);
            if (bytes > kBatchBytes && !batch.fileInfo.empty())
                break;
            batch.fileInfo.push_back(entry.second);
        }
    }
    batch.transNum = static_cast<int>(batch.fileInfo.size());
    batch.remainNum = std::max(0, total - std::max(info.transPos, 0) - batch.transNum);
    (cb->*reply)(batch);
}

void MediaPlayController::getStillList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) {
    sendBatch(mStills, mStillCount, info, &IMediaPlayControllerCallBack::getStillListCallBack);
}

void MediaPlayController::getMovieList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) {
    sendBatch(mMovies, mMovieCount, info, &IMediaPlayControllerCallBack::getMovieListCallBack);
}

void MediaPlayController::getRecordingList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) {
    sendBatch(mRecordings, mRecordingCount, info, &IMediaPlayControllerCallBack::getRecordingListCallBack);
}

void MediaPlayController::getStreamingList(MediaPlayDefine::_tagMediaPlayDisplayInfo info) {
    sendBatch(mStreamings, mStreamingCount, info, &IMediaPlayControllerCallBack::getStreamingListCallBack);
}

// ---- player

void MediaPlayController::applyVolume(int volume) {
    IAudioDeviceController* audio = mAudio ? mAudio : IAudioDeviceController::getInstance();
    if (audio)
        audio->setIncomRecLevel(0, volume);
    IMediaPlayerManager* players = mRegistry ? mRegistry->getMediaPlayerMgrInstance() : nullptr;
    if (!players)
        return;
    MediaPlayDefine::_tagMovieStatus s;
    s.ID = mCurrentEntry;
    s.volume = volume;
    players->setMovieFaderLevel(s);
    players->save();
}

void MediaPlayController::setFaderLevel(MediaPlayDefine::_tagMediaPlayFaderInfo fader) {
    if (mClients.isEnableID(fader.clientID))
        applyVolume(static_cast<int>(fader.level));
}

std::wstring MediaPlayController::fullSizeTitlePath(const std::wstring& thumbnail) {
    const size_t under = thumbnail.rfind(L'_');
    const size_t dot = thumbnail.rfind(L'.');
    if (under == std::wstring::npos || dot == std::wstring::npos || dot < under)
        return thumbnail;
    return thumbnail.substr(0, under + 1) + L"1920" + thumbnail.substr(dot);
}

void MediaPlayController::openFile(MediaPlayDefine::_tagMediaPlayFileType file) {
    if (!mClients.isEnableID(file.iClientID))
        return;
    registerAtPlayer();
    const int kind = static_cast<int>(file.emType);
    // The kind becomes the type of the project's media-player input and AUX source: one outside the
    // five file kinds would give them a type that no longer names the media player, and the project
    // would lose its player input.
    if (kind < MediaPlayDefine::MEDIA_PLAY_FILE_STILL || kind > MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE) {
        LOG_EVENT(3, "MediaPlayController", 401, "openFile refused: file kind %d is none of 0 to 4", kind);
        return;
    }
    if (!mPlayer)
        return;
    MediaServiceDefine::_tagFileName open;
    open.iClientID = mPlayerID;
    open.fileName = file.wstrFilePath;
    mPlayer->openPlayer(open);
    if (kind == MediaPlayDefine::MEDIA_PLAY_FILE_TITLE) {
        const size_t last = file.wstrFilePath.rfind(L'/');
        const size_t before = last == std::wstring::npos || last == 0
                                  ? std::wstring::npos
                                  : file.wstrFilePath.rfind(L'/', last - 1);
        if (before == std::wstring::npos)
            return;
        file.wstrName = file.wstrFilePath.substr(before + 1);
    }
    if (kind == MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING ||
        kind == MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING) {
        const size_t dot = file.wstrName.rfind(L'.');
        if (dot != std::wstring::npos)
            file.wstrName = file.wstrName.substr(0, dot);
    }
    if (mRegistry) {
        const std::wstring inputPath =
            kind == MediaPlayDefine::MEDIA_PLAY_FILE_STILL ? file.wstrName : file.wstrFilePath;
        MediaItemReaders::setMediaPlayerInput(mRegistry->getProjectInputSerializerInstance(), file.wstrName,
                                              6 + kind, inputPath);
        MediaItemReaders::setMediaPlayerAux(mRegistry->getProjectAuxSerializerInstance(), file.wstrName,
                                            8 + kind, inputPath);
    }
    if (kind == MediaPlayDefine::MEDIA_PLAY_FILE_TITLE)
        file.wstrFilePath = fullSizeTitlePath(file.wstrThumbnailPath);

    IMediaPlayerManager* players = mRegistry ? mRegistry->getMediaPlayerMgrInstance() : nullptr;
    if (players && !file.wstrFilePath.empty()) {
        MediaPlayDefine::_tagMovieStatus s;
        s.path = file.wstrFilePath;
        if (players->getMovieStatus(s)) {
            mCurrentEntry = s.ID;
            if (kind >= 2 && kind <= 4)
                applyVolume(s.volume);
        } else {
            mCurrentEntry = players->createNewMovieStatus();
            MediaPlayDefine::_tagMovieStatus fresh;
            fresh.ID = mCurrentEntry;
            fresh.volume = kNewFileVolume;
            players->setMovieFaderLevel(fresh);
            players->setMovieInfo(mCurrentEntry, file.wstrName, file.wstrFilePath, file.wstrThumbnailPath,
                                  static_cast<MediaPlayDefine::_emMediaPlayFileType>(kind));
            fresh.name = file.wstrName;
            fresh.path = file.wstrFilePath;
            fresh.thumbnailPath = file.wstrThumbnailPath;
            fresh.type = static_cast<MediaPlayDefine::_emMediaPlayFileType>(kind);
            players->setMovieStatus(fresh);
            players->save();
        }
    }
    if (ISystemSetup* setup = mRegistry ? mRegistry->getSystemSetupInstance() : nullptr) {
        setup->setMediaPlayerID(mCurrentEntry);
        setup->save();
    }
    eachNotify([&file](IMediaPlayControllerNotify* n) { n->openFileNotify(file); });
}

void MediaPlayController::play(int clientID) {
    if (!mClients.isEnableID(clientID) || !mPlayer)
        return;
    registerAtPlayer();
    mPlayer->pause(mPlayerID);
    mPlayer->play(mPlayerID);
}

void MediaPlayController::pause(int clientID) {
    if (mClients.isEnableID(clientID) && mPlayer)
        mPlayer->pause(mPlayerID);
}

void MediaPlayController::seek(MediaPlayDefine::_tagMediaPlaySeekInfo info) {
    if (!mClients.isEnableID(info.clientID))
        return;
    if (mPlayer) {
        MediaServiceDefine::_tagSeekParam p;
        p.iClientID = mPlayerID;
        p.seekMode = info.seekMode;
        p.position = info.position;
        mPlayer->seek(p);
    }
    if (IMediaPlayerManager* players = mRegistry ? mRegistry->getMediaPlayerMgrInstance() : nullptr) {
        MediaPlayDefine::_tagMovieStatus s;
        s.ID = mCurrentEntry;
        s.position = info.position;
        players->setMoviePosition(s);
        players->save();
    }
}

void MediaPlayController::getStatus(int clientID) {
    if (mClients.isEnableID(clientID) && mPlayer)
        mPlayer->getPlayerStatus(mPlayerID);
}

void MediaPlayController::setStatus(MediaPlayDefine::_tagMediaPlayerStatusInfo info) {
    IMediaPlayerManager* players = mRegistry ? mRegistry->getMediaPlayerMgrInstance() : nullptr;
    if (!mClients.isEnableID(info.clientID) || !players)
        return;
    MediaPlayDefine::_tagMovieStatus s;
    s.path = info.type == MediaPlayDefine::MEDIA_PLAY_FILE_TITLE ? fullSizeTitlePath(info.thumbnailPath)
                                                                 : info.path;
    if (!players->getMovieStatus(s))
        return;
    s.position = info.position;
    s.duration = info.duration;
    players->setMovieStatus(s);
    players->save();
}

void MediaPlayController::getLastDataInfo(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    MediaPlayDefine::_tagMediaPlayLastDataInfo reply;
    IProjectInputListManager* inputs = mRegistry ? mRegistry->getProjectInputSerializerInstance() : nullptr;
    IProjectAuxListManager* auxes = mRegistry ? mRegistry->getProjectAuxSerializerInstance() : nullptr;
    std::wstring inputName, auxName;
    const bool named = !inputs || !auxes ||
                       (MediaItemReaders::mediaPlayerInputName(inputs, inputName) && !inputName.empty()) ||
                       (MediaItemReaders::mediaPlayerAuxName(auxes, auxName) && !auxName.empty());
    IMediaPlayerManager* players = mRegistry ? mRegistry->getMediaPlayerMgrInstance() : nullptr;
    ISystemSetup* setup = mRegistry ? mRegistry->getSystemSetupInstance() : nullptr;
    if (named && players && setup) {
        std::map<int, MediaPlayDefine::_tagMovieStatus*>* list = players->getMovieList();
        const auto it = list ? list->find(setup->getMediaPlayerID())
                             : std::map<int, MediaPlayDefine::_tagMovieStatus*>::iterator();
        if (list && it != list->end() && it->second) {
            const MediaPlayDefine::_tagMovieStatus& s = *it->second;
            reply.result = 0;
            reply.type = s.type;
            reply.name = s.name + (s.type == MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING   ? L".f4v"
                                   : s.type == MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING ? L".mxf"
                                                                                          : L"");
            reply.path = s.path;
            reply.thumbnailPath = s.thumbnailPath;
            reply.volume = static_cast<float>(s.volume);
            reply.isPlay = s.bIsPlay;
            reply.position = static_cast<float>(s.position);
            reply.duration = static_cast<float>(s.duration);
        }
    }
    if (IMediaPlayControllerCallBack* cb = callbackOf(clientID))
        cb->getLastDataInfoCallBack(reply);
}
