/*
 * Keeps the state of the one open clip and passes commands and replies between the user interface
 * and the back-end services. Service stubs are set up in steps, each waiting for a client id or a
 * reply: the discoverer first, then the play control, whose id triggers the request for the last
 * data. Opening runs from execOpen() through openFileNotify() to getLastDataInfoCallBack(), which
 * fills the shared file and play records, seeks and, for clips with streams, starts the metadata
 * query. Notices then update the same records, and signals tell the display to read them again.
 */
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <subpanelshell/SubPanelController.h>
#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <QDebug>

#include <syslog.h>

#include <cstdio>

namespace {

LazySingleton<ISubMediaPlayerController> gPlayer;

// The player library's message and state codes that the tab follows.
constexpr int kMessageEos = 1;
constexpr int kMessageStateChanged = 64;
constexpr int kStatePaused = 3;
constexpr int kStatePlaying = 4;

// Each logged step goes to the event log and, quoted, to the debug output.
template <class... Args> void logStep(const char* format, Args... args) {
    // Longer texts are cut to 1023 characters, and snprintf still ends them with a zero.
    char text[1024];
    std::snprintf(text, sizeof text, format, args...);
    LOG_EVENT(LOG_INFO, "SubMediaPlayerController", 101, "%s", text);
    qDebug() << text;
}

std::string narrow(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

// Adds one half and cuts off the fraction: 12.5 gives 13 and 12.4 gives 12. This suits values from
// zero up; -1.2 would give 0.
int64_t rounded(float value) {
    return static_cast<int64_t>(static_cast<double>(value) + 0.5);
}

} // namespace

// For example 30000 and 1001 give "29.97 fps". A zero denominator is caught before the division.
std::wstring mediaFrameRateText(int numerator, int denominator) {
    if (denominator == 0)
        return L"Not Recognize";
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f fps", static_cast<double>(numerator) / static_cast<double>(denominator));
    return text;
}

std::wstring mediaFrameSizeText(int width, int height, const char* separator) {
    return std::to_wstring(width) + CommonFunction::stringToWstring(separator) + std::to_wstring(height);
}

std::wstring mediaSampleRateText(int rate) {
    return std::to_wstring(rate) + L"Hz";
}

ISubMediaPlayerController* ISubMediaPlayerController::getInstance() {
    // The way to create the object is passed in here alone; peekInstance() passes none, so its
    // callers must be ready for null.
    return gPlayer.get([] { return new SubMediaPlayerController(); });
}
ISubMediaPlayerController* ISubMediaPlayerController::peekInstance() {
    return gPlayer.peek();
}
void ISubMediaPlayerController::clearInstance() {
    gPlayer.reset();
}

SubMediaPlayerController::SubMediaPlayerController() = default;

// The services hold pointers to this object, so it signs off before it goes. An id of -1 means
// that no registration was completed. Only the play control and the player had a notify record
// registered, so only they have one to remove.
SubMediaPlayerController::~SubMediaPlayerController() {
    if (mClientId != -1 && mPlayControl) {
        mPlayControl->unregisterCallBack(mClientId);
        mPlayControl->unregisterNotify(mClientId);
    }
    if (mAudioClientId != -1 && mAudioInputList)
        mAudioInputList->unregisterCallBack(mAudioClientId);
    if (mDiscovererClientId != -1 && mDiscoverer)
        mDiscoverer->unregisterCallBack(mDiscovererClientId);
    if (mPlayerClientId != -1 && mPlayer) {
        mPlayer->unregisterCallBack(mPlayerClientId);
        mPlayer->unregisterNotify(mPlayerClientId);
    }
}

void SubMediaPlayerController::setSubPanelFactoryInstance(SubPanelFactory* factory) {
    // Takes effect once: a null factory or a second call changes nothing, so the stubs and their
    // registrations are not replaced.
    if (!factory || mFactory)
        return;
    mFactory = factory;
    mAudioInputList.reset(factory->createStub<IAudioInputListController>(7));
    if (mAudioInputList)
        mAudioInputList->registerCallBack(static_cast<IAudioInputListControllerCallBack*>(this));
    mDiscoverer.reset(factory->createStub<IMediaDiscovererService>(51));
    if (mDiscoverer)
        mDiscoverer->registerCallBack(static_cast<IMediaDiscovererServiceCallBack*>(this));
    mPlayer.reset(factory->createStub<IMediaPlayerService>(62));
    if (mPlayer)
        mPlayer->registerCallBack(static_cast<IMediaPlayerServiceCallBack*>(this));
}

// ---- registration chain -------------------------------------------------------------------------

void SubMediaPlayerController::setDiscovererClientID(int clientID) {
    // Stored before the discoverer is initialised, because the later metadata calls identify this
    // client by it.
    mDiscovererClientId = clientID;
    if (mDiscoverer)
        mDiscoverer->initializeDiscoverer(clientID);
}

void SubMediaPlayerController::initializeDiscovererCallBack(int) {
    // The player control is reached only once the discoverer knows this client.
    if (!mFactory || mPlayControl)
        return;
    mPlayControl.reset(mFactory->createStub<IMediaPlayController>(59));
    if (mPlayControl)
        mPlayControl->registerCallBack(static_cast<IMediaPlayControllerCallBack*>(this));
}

void SubMediaPlayerController::setClientID(int clientID) {
    mClientId = clientID;
    if (!mPlayControl)
        return;
    // The record is registered before the last data is requested, so that notices which follow
    // from the answer already have a receiver. The request itself is what lets a clip left open be
    // found at start.
    _tagMediaPlayNotify record;
    record.notify = this;
    record.clientID = clientID;
    mPlayControl->registerNotify(record);
    mPlayControl->getLastDataInfo(clientID);
}

void SubMediaPlayerController::setPlayerClientID(int clientID) {
    mPlayerClientId = clientID;
    if (!mPlayer)
        return;
    // As with the play control, the receiver is registered before the player is started.
    _tagIMediaPlayerServiceNotify record;
    record.notify = this;
    record.clientID = clientID;
    mPlayer->registerNotify(record);
    mPlayer->initializePlayer(clientID);
}

// ---- opening and restoring ----------------------------------------------------------------------

void SubMediaPlayerController::resetFile() {
    mFile = _tagMediaFileInfo();
}

void SubMediaPlayerController::resetPlay() {
    // mEnded is kept outside the record and needs its own reset; otherwise a new clip would take
    // over the end of the previous one and be rewound on its first play.
    mPlay = _tagMediaPlayInfo();
    mEnded = false;
}

// Shows the new clip at once with the names from the row; duration and stream details follow with
// the replies. Old file and play data are reset first, so nothing of the previous clip remains on
// display. A null row changes nothing.
void SubMediaPlayerController::execOpen(FileManagerDefine::_tagFileInfo* row,
                                        MediaPlayDefine::_emMediaPlayFileType type) {
    if (!row)
        return;
    logStep("### execOpen() called: %s", narrow(row->wstrFilePath).c_str());
    mNoPlayerInput = false;
    resetFile();
    mFile.isOpen = true;
    mFile.name = row->wstrName;
    mFile.path = row->wstrFilePath;
    mFile.thumbnailPath = row->wstrThumbnailPath;
    mFile.fileType = type;
    emit signalMediaFileUpdate();
    resetPlay();
    emit signalMediaPlayUpdate();
    if (mPlayControl) {
        MediaPlayDefine::_tagMediaPlayFileType file;
        file.iClientID = mClientId;
        file.emType = type;
        file.wstrFilePath = mFile.path;
        file.wstrName = mFile.name;
        file.wstrThumbnailPath = mFile.thumbnailPath;
        mPlayControl->openFile(file);
    }
    SubPanelController::getInstance()->MediaPlayerOpenNotify(true);
}

void SubMediaPlayerController::openFileNotify(MediaPlayDefine::_tagMediaPlayFileType file) {
    logStep("### openFileNotify() called: %s", narrow(file.wstrFilePath).c_str());
    // The notice itself carries too little for the display, such as no position or volume, so the
    // last data is requested and its reply fills the records.
    if (mPlayControl)
        mPlayControl->getLastDataInfo(mClientId);
}

// Takes one of three ways: a failure ends any pending open request, a pending request opens the
// reported clip again, and otherwise the data fills the records and goes on to metadata.
void SubMediaPlayerController::getLastDataInfoCallBack(MediaPlayDefine::_tagMediaPlayLastDataInfo info) {
    logStep("### getLastDataInfoCallBack() called: %d", info.result);
    if (info.result != 0) {
        mOpenRequest = false;
        // A clip the operator opened has no last data only when no media player input takes it.
        if (mFile.isOpen && !mNoPlayerInput) {
            mNoPlayerInput = true;
            emit signalMediaPlayUpdate();
        }
        return;
    }
    mNoPlayerInput = false;
    // The flag must be cleared in this branch. The open leads to another reply through
    // openFileNotify(), and with the flag still set that reply would open the clip once more
    // instead of showing it.
    if (mOpenRequest) {
        // The clip left open on the back-end is opened again rather than shown: the open notice
        // that follows brings the last data that fills the display.
        logStep("### -> openFile() because it's first call!!");
        if (mPlayControl) {
            MediaPlayDefine::_tagMediaPlayFileType file;
            file.iClientID = mClientId;
            file.emType = info.type;
            file.wstrFilePath = info.path;
            file.wstrName = info.name;
            file.wstrThumbnailPath = info.thumbnailPath;
            mPlayControl->openFile(file);
        }
        SubPanelController::getInstance()->MediaPlayerOpenNotify(true);
        mOpenRequest = false;
        return;
    }
    resetFile();
    mFile.isOpen = true;
    mFile.name = info.name;
    mFile.path = info.path;
    mFile.thumbnailPath = info.thumbnailPath;
    mFile.fileType = info.type;
    mFile.duration = rounded(info.duration);
    emit signalMediaFileUpdate();
    resetPlay();
    mPlay.duration = rounded(info.duration);
    mPlay.position = rounded(info.position);
    // Worked out from the rounded values so that the three agree: a duration of 100.4 and a
    // position of 40.6 give 100, 41 and 59.
    mPlay.remaining = mPlay.duration - mPlay.position;
    emit signalMediaPlayUpdate();
    // Types up to the title type go without a metadata query, so the opened signal is sent here,
    // with level 0. For the others it waits for getMetaDataCallBack().
    if (info.type <= MediaPlayDefine::MEDIA_PLAY_FILE_TITLE) {
        mFaderLevel = 0;
        emit signalMediaFileOpened(0);
        execSeek(0);
    } else {
        // A clip saved at its end starts again from the beginning.
        execSeek(mPlay.remaining != 0 ? static_cast<long>(mPlay.position) : 0);
        // Starts the chain openDiscoverer(), openDiscovererCallBack(), getMetadata(),
        // getMetaDataCallBack().
        if (mDiscoverer) {
            MediaServiceDefine::_tagFileName name;
            name.iClientID = mDiscovererClientId;
            name.fileName = info.path;
            mDiscoverer->openDiscoverer(name);
        }
        // The saved volume is kept here and sent out with the opened signal when the metadata
        // arrives.
        mFaderLevel = info.volume;
    }
    emit signalAudioFaderUpdate();
}

// ---- metadata -----------------------------------------------------------------------------------

void SubMediaPlayerController::openDiscovererCallBack(int result) {
    logStep("### openDiscovererCallback() called: %d", result);
    // After a failed open no metadata is requested, so the chain stops here and no opened signal
    // follows.
    if (result == 0 && mDiscoverer)
        mDiscoverer->getMetadata(mDiscovererClientId);
}

void SubMediaPlayerController::getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) {
    logStep("### getMetaDataCallback() called: %d", meta.result);
    // The discoverer is closed before the result is tested, so a failed query releases it too.
    if (mDiscoverer)
        mDiscoverer->closeDiscoverer(mDiscovererClientId);
    if (meta.result != 0)
        return;
    mFile.duration = meta.length;
    // This flag opens the way for position updates: getUCSPlayStatus() asks nothing, and
    // getStatusNotify() ignores positions, while it is false.
    mPlay.isValid = meta.flag2; // seekable
    // The counts are checked against the streams actually unpacked.
    mFile.hasVideo = meta.videoCount > 0 && !meta.video.empty();
    if (mFile.hasVideo) {
        // The first stream stands for the clip; further ones are not shown.
        const MediaServiceDefine::_tagVideoMetaInfo& v = meta.video.front();
        mFile.videoCodec = v.type;
        mFile.frameRate = mediaFrameRateText(v.framerate_num, v.framerate_denom);
        mFile.frameSize = mediaFrameSizeText(v.width, v.height, "x");
    }
    mFile.hasAudio = meta.audioCount > 0 && !meta.audio.empty();
    if (mFile.hasAudio) {
        const MediaServiceDefine::_tagAudioMetaInfo& a = meta.audio.front();
        mFile.audioCodec = a.type;
        mFile.sampleRate = mediaSampleRateText(a.sample_rate);
    }
    emit signalMediaFileUpdate();
    emit signalMediaPlayUpdate();
    // Rounds to the nearest step, so 79.6 is announced as 80.
    emit signalMediaFileOpened(static_cast<int>(mFaderLevel + 0.5f));
}

// ---- playback state -----------------------------------------------------------------------------

void SubMediaPlayerController::mediaPlayerNotify(MediaServiceDefine::_tagMediaPlayerNotify notice) {
    if (notice.notifyType == kMessageEos) {
        // The clip is at its end: the transport offers play, which starts it from the beginning.
        mEnded = true;
        // The mark is set on a real change from playing to stopped, so repeated messages do not
        // cause the position to be saved again.
        if (mPlay.isPlaying)
            mPauseSeen = true;
        mPlay.isPlaying = false;
        emit signalMediaPlayUpdate();
        return;
    }
    if (notice.notifyType != kMessageStateChanged)
        return;
    // The record's second state is the new one.
    const int state = notice.detailValue2;
    if (state == kStatePlaying) {
        mPlay.isPlaying = true;
    } else if (state == kStatePaused) {
        if (mPlay.isPlaying)
            mPauseSeen = true;
        mPlay.isPlaying = false;
    } else {
        // Other states change nothing and send no signal.
        return;
    }
    emit signalMediaPlayUpdate();
}

void SubMediaPlayerController::getStatusNotify(MediaPlayDefine::_tagMediaPlayStatus status) {
    // Negative values are not taken over, so the last good position stays on display.
    if (mFile.isOpen && mPlay.isValid && status.position >= 0 && status.duration >= 0) {
        mPlay.duration = status.duration;
        mPlay.position = status.position;
        mPlay.remaining = status.duration - status.position;
        emit signalMediaPlayUpdate();
    }
    // Saving waits for the first status after the pause, so that the stored position is the fresh
    // one: with 40 known, a pause and then a report of 42, the value saved is 42. The mark is
    // cleared so that this happens once per pause.
    if (!mPauseSeen)
        return;
    mPauseSeen = false;
    // The back-end keeps where the clip was paused: the last data returns it later.
    if (mPlayControl) {
        MediaPlayDefine::_tagMediaPlayerStatusInfo info;
        info.clientID = mClientId;
        info.path = mFile.path;
        info.thumbnailPath = mFile.thumbnailPath;
        info.type = static_cast<MediaPlayDefine::_emMediaPlayFileType>(mFile.fileType);
        info.position = mPlay.position;
        info.duration = mPlay.duration;
        mPlayControl->setStatus(info);
    }
}

void SubMediaPlayerController::getUCSPlayStatus() {
    // The answer arrives in getStatusNotify(), which applies the same two conditions.
    if (mFile.isOpen && mPlay.isValid && mPlayControl)
        mPlayControl->getStatus(mClientId);
}

void SubMediaPlayerController::getUCSLastData() {
    if (mPlayControl)
        mPlayControl->getLastDataInfo(mClientId);
}

// ---- transport and level ------------------------------------------------------------------------

void SubMediaPlayerController::execPlay(int exec) {
    if (!mPlayControl)
        return;
    // Play or toggle at the end of a clip has to rewind first, or there would be nothing left to
    // play. execSeek() also clears mEnded, so the next play goes on from where the clip is.
    if (exec != MEDIA_PLAY_EXEC_PAUSE && !mPlay.isPlaying && mEnded)
        execSeek(0);
    // isPlaying is not changed here; it follows when mediaPlayerNotify() reports the new state.
    switch (exec) {
    case MEDIA_PLAY_EXEC_PLAY:
        if (!mPlay.isPlaying)
            mPlayControl->play(mClientId);
        break;
    case MEDIA_PLAY_EXEC_PAUSE:
        if (mPlay.isPlaying)
            mPlayControl->pause(mClientId);
        break;
    case MEDIA_PLAY_EXEC_TOGGLE:
        if (mPlay.isPlaying)
            mPlayControl->pause(mClientId);
        else
            mPlayControl->play(mClientId);
        break;
    default:
        break;
    }
}

void SubMediaPlayerController::execSeek(long position) {
    if (!mPlayControl)
        return;
    // Any seek moves the clip away from its end, so a later play must not rewind it.
    mEnded = false;
    MediaPlayDefine::_tagMediaPlaySeekInfo seek;
    seek.clientID = mClientId;
    seek.position = position;
    seek.seekMode = 0;
    mPlayControl->seek(seek);
}

// Used for a level set from here: it goes both to the audio input and to the play control, and no
// update signal is sent.
void SubMediaPlayerController::execAudioFader(int level) {
    mFaderLevel = static_cast<float>(level);
    if (mAudioInputList) {
        LAAudioDefine::_tagFaderLevel fader;
        fader.level = mFaderLevel;
        fader.inputNumber = kMediaPlayerInputId;
        fader.clientID = mAudioClientId;
        mAudioInputList->setFaderLevel(fader);
    }
    if (mPlayControl) {
        MediaPlayDefine::_tagMediaPlayFaderInfo fader;
        fader.clientID = mClientId;
        fader.level = mFaderLevel;
        mPlayControl->setFaderLevel(fader);
    }
}

// The counterpart for a level that comes from elsewhere: the play control gets it and the display
// is told, but it is not sent to the audio input list.
void SubMediaPlayerController::setAudioFaderValue(float value) {
    mFaderLevel = value;
    if (mPlayControl) {
        MediaPlayDefine::_tagMediaPlayFaderInfo fader;
        fader.clientID = mClientId;
        fader.level = value;
        mPlayControl->setFaderLevel(fader);
    }
    emit signalAudioFaderUpdate();
}

void SubMediaPlayerController::setEmbeddedPGMInputId(int id) {
    mEmbeddedPGMInputId = id;
    // The id has no signal of its own, so the file update makes the display read it again.
    emit signalMediaFileUpdate();
}

// ---- closing ------------------------------------------------------------------------------------

void SubMediaPlayerController::execClose() {
    logStep("### execClose() called.");
    // The records are emptied and announced before the player is called, so the display clears
    // even when there is no player stub.
    resetFile();
    emit signalMediaFileUpdate();
    resetPlay();
    emit signalMediaPlayUpdate();
    // The media service keeps one player for all its clients; the back-end is not told.
    if (mPlayer) {
        mPlayer->pause(mPlayerClientId);
        mPlayer->closePlayer(mPlayerClientId);
    }
}

void SubMediaPlayerController::deleteFile(FileManagerDefine::_emINFO_TYPE type, std::wstring name,
                                          bool isFolder) {
    using namespace MediaPlayDefine;
    if (!mFile.isOpen)
        return;
    // A matching name is not enough, as the same name can exist in several categories: deleting a
    // recording "a" does not close an open movie "a". The return then skips the folder test as
    // well.
    if (name == mFile.name) {
        const int t = mFile.fileType;
        if ((type == FileManagerDefine::INFO_TYPE_TITLE && t == MEDIA_PLAY_FILE_STILL) ||
            (type == FileManagerDefine::INFO_TYPE_MOVIE && t == MEDIA_PLAY_FILE_MOVIE) ||
            (type == FileManagerDefine::INFO_TYPE_RECORDING && t == MEDIA_PLAY_FILE_RECORDING) ||
            (type == FileManagerDefine::INFO_TYPE_STREAMING && t == MEDIA_PLAY_FILE_STREAMING))
            execClose();
        return;
    }
    if (!isFolder || mFile.fileType != MEDIA_PLAY_FILE_TITLE)
        return;
    // A title lives in its folder: deleting the folder deletes the open title.
    const std::wstring& path = mFile.path;
    // Finds the name of the folder that holds the file and drops its extension: "/t/Show.x/page"
    // gives the folder path "/t/Show.x", then "Show.x", then "Show". The name passed in is
    // compared as it is, so it must come without the extension.
    const size_t slash = path.rfind(L'/');
    // A path without a slash names no folder, so there is nothing to compare.
    if (slash == std::wstring::npos)
        return;
    const std::wstring folderPath = path.substr(0, slash);
    const size_t parentSlash = folderPath.rfind(L'/');
    std::wstring folder = parentSlash == std::wstring::npos ? folderPath : folderPath.substr(parentSlash + 1);
    const size_t dot = folder.rfind(L'.');
    if (dot != std::wstring::npos)
        folder = folder.substr(0, dot);
    if (folder == name)
        execClose();
}
