/*
 * Drives the one player for the service. Setters store a request's parameters under mLock; the
 * slots, started by the service's signals, copy them out and call the player after releasing the
 * lock. A parameter must therefore be stored before the signal that uses it is emitted. Results go
 * back by signal: getStatus leaves a snapshot to be fetched with status(), while a player
 * notification travels inside its signal.
 */
#include "MediaPlayerController.h"

#include "MediaServiceMain.h"

#include <cmnfw/ILogManager.h>

#include <QThread>

#include <cstdio>

namespace {
// Every part of the player the library offers (video, audio and their outputs).
constexpr uint32_t kPlayerMask = 15;

void record(const std::string& text) {
    LOG_EVENT(std::string("MediaPlayerService"), 101, text, 6);
}

void say(const char* text) {
    std::printf("%s\n", text);
    // Flushed at once, because stdout is fully buffered when it is not a terminal.
    std::fflush(stdout);
}
} // namespace

MediaPlayerController::MediaPlayerController()
    : mPlayer(LibPlayCore::InterfaceFactory::createPlayer(nullptr, kPlayerMask)) {
    INIT_LOGGING(L"MediaPlayerService");
    mSeek.iClientID = -1;
    // A queued connection copies its arguments through Qt's type system, so the type must be
    // registered before the handler below can emit a notification from the library's thread.
    qRegisterMetaType<MediaServiceDefine::_tagMediaPlayerNotify>();
    if (mPlayer)
        mPlayer->registerNotify([this](LibPlayCore::MediaPlayerNotify& n) { openNotify(n); });
}

// mPlayer is declared last and so destroyed first, while mLock and mLastNotify, which its handler
// uses, still exist.
MediaPlayerController::~MediaPlayerController() = default;

void MediaPlayerController::setFileName(const std::wstring& name) {
    std::lock_guard<std::mutex> lock(mLock);
    mFileName = name;
}

// Only the latest request is kept; seek() reads it when it runs, not when its signal was emitted.
void MediaPlayerController::setSeek(const MediaServiceDefine::_tagSeekParam& seek) {
    std::lock_guard<std::mutex> lock(mLock);
    mSeek = seek;
}

void MediaPlayerController::setStatusRequester(int clientID) {
    std::lock_guard<std::mutex> lock(mLock);
    mStatusRequester = clientID;
}

int MediaPlayerController::statusRequester() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mStatusRequester;
}

void MediaPlayerController::setSystemFormat(int code) {
    std::lock_guard<std::mutex> lock(mLock);
    mSystemFormat = code;
}

MediaServiceDefine::_tagMediaPlayerStatus MediaPlayerController::status() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mStatus;
}

// The format is copied under the lock and the player opened outside it, so setters on other
// threads do not wait for the open. A format set during an open counts from the next one. Returns
// -1 without a player.
int MediaPlayerController::openPlayer(const std::wstring& name) {
    int format = 2;
    {
        std::lock_guard<std::mutex> lock(mLock);
        format = mSystemFormat;
    }
    return mPlayer ? mPlayer->open(name, format) : -1;
}

// Opens a black picture for about a second and closes it again. The two sleeps hold up the calling
// thread, so other queued slots wait about two seconds. It replaces the stored file name and
// returns 0 whatever the player answered.
int MediaPlayerController::initialize() {
    record("MediaPlayerController::initializePlayer");
    say("MediaPlayerController::initialize");
    QThread::sleep(1);
    std::wstring name;
    MediaServiceMain::getSystemQvPrefixPath(name);
    name += L"/share/mediaplayer/images/black.jpg";
    setFileName(name);
    record("MediaPlayerController::initializePlayer open " + MediaServiceMain::wstringToStringType(name));
    openPlayer(name);
    QThread::sleep(1);
    record("MediaPlayerController::initializePlayer close");
    if (mPlayer)
        mPlayer->close();
    return 0;
}

int MediaPlayerController::open() {
    std::wstring name;
    {
        std::lock_guard<std::mutex> lock(mLock);
        name = mFileName;
    }
    record("MediaPlayerController::open " + MediaServiceMain::wstringToStringType(name));
    say("MediaPlayerController::open");
    return openPlayer(name);
}

int MediaPlayerController::close() {
    record("MediaPlayerController::close");
    say("MediaPlayerController::close");
    return mPlayer ? mPlayer->close() : -1;
}

int MediaPlayerController::play() {
    say("MediaPlayerController::play");
    return mPlayer ? mPlayer->play() : -1;
}

int MediaPlayerController::pause() {
    say("MediaPlayerController::pause");
    return mPlayer ? mPlayer->pause() : -1;
}

int MediaPlayerController::seek() {
    say("MediaPlayerController::seek");
    MediaServiceDefine::_tagSeekParam request;
    {
        std::lock_guard<std::mutex> lock(mLock);
        request = mSeek;
    }
    return mPlayer ? mPlayer->seek(request.position, request.seekMode) : -1;
}

int MediaPlayerController::getStatus() {
    LibPlayCore::MediaPlayerStatus got;
    const int result = mPlayer ? mPlayer->getStatus(&got) : -1;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStatus.result = result;
        mStatus.position = mPlayer ? got.position : 0;
        mStatus.duration = mPlayer ? got.duration : 0;
    }
    // Emitted after the lock is released: a receiver on this same thread is called directly and
    // takes mLock again through statusRequester() and status(), which would deadlock on a
    // non-recursive mutex.
    emit retPlayerStatus_signal();
    return result;
}

void MediaPlayerController::openNotify(LibPlayCore::MediaPlayerNotify& notify) {
    record("MediaPlayerController::openNotify");
    say("MediaPlayerController::openNotify");
    MediaServiceDefine::_tagMediaPlayerNotify notice;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mLastNotify.notifyType = notify.type;
        mLastNotify.error_code = notify.error_code;
        mLastNotify.detailText = notify.error_string;
        mLastNotify.detailValue1 = notify.old_state;
        mLastNotify.detailValue2 = notify.new_state;
        mLastNotify.detailValue3 = notify.pending_state;
        mLastNotify.detailValue4 = notify.dropped;
        mLastNotify.detailValue5 = notify.processed;
        // Copied while the lock is held, so the emitted notice is one consistent record even if
        // another notification overwrites mLastNotify.
        notice = mLastNotify;
    }
    emit openNotify_signal(notice);
}
