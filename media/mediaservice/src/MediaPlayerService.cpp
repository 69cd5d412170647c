/*
 * Turns client requests into work for the player controller and carries the answers back. A
 * playback request looks up the client's callback, checks the client, stores its parameters in the
 * controller, emits a signal and answers at once, so 0 means handed over, not carried out.
 * Outcomes arrive later in two slots: openNotify passes on the player's notifications, and
 * retPlayerStatus answers a status request. mOpened links the two sides: initialize, open and
 * close clear it, a notification without error sets it, and status requests are refused while it
 * is false.
 */
#include "MediaPlayerService.h"

#include <cmnfw/ILogManager.h>

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdio>

namespace {
const char* const kModule = "MediaPlayerService";

void say(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}
} // namespace

// The connections are automatic: a signal emitted on the receiver's thread is queued to the thread
// the controller was created on, and one emitted on that same thread calls the slot directly. The
// service must therefore be created on the thread that runs the event loop. The controller has no
// parent, so the destructor deletes it.
MediaPlayerService::MediaPlayerService() {
    INIT_LOGGING(L"MediaPlayerService");
    mpMediaPlayerController = new MediaPlayerController();
    auto* c = mpMediaPlayerController;
    connect(this, &MediaPlayerService::initialize_signal, c, &MediaPlayerController::initialize);
    connect(this, &MediaPlayerService::open_signal, c, &MediaPlayerController::open);
    connect(this, &MediaPlayerService::close_signal, c, &MediaPlayerController::close);
    connect(this, &MediaPlayerService::play_signal, c, &MediaPlayerController::play);
    connect(this, &MediaPlayerService::pause_signal, c, &MediaPlayerController::pause);
    connect(this, &MediaPlayerService::seek_signal, c, &MediaPlayerController::seek);
    connect(this, &MediaPlayerService::getStatus_signal, c, &MediaPlayerController::getStatus);
    connect(c, &MediaPlayerController::openNotify_signal, this, &MediaPlayerService::openNotify);
    connect(c, &MediaPlayerController::retPlayerStatus_signal, this, &MediaPlayerService::retPlayerStatus);
}

// The controller goes first: deleting it drops its connections, so its signals can no longer reach
// the slots that use the proxies released next.
MediaPlayerService::~MediaPlayerService() {
    delete mpMediaPlayerController;
    for (auto* p : mCallbacks)
        delete p;
    for (auto* p : mNotifies)
        delete p;
}

// The cast relies on registerCallBack putting only IMediaPlayerServiceCallBack proxies into
// mClients. Callers test the result for null before they answer.
IMediaPlayerServiceCallBack* MediaPlayerService::callbackOf(int iClientID) {
    return static_cast<IMediaPlayerServiceCallBack*>(mClients.getCurrentMethod(iClientID));
}

// The proxy is stored for release before it is registered, so its ownership is settled before a
// request can find it. The new id is then handed to the client, which has to quote it in its later
// requests. mLock guards the list only and is not held during the call to the client.
void MediaPlayerService::registerCallBack(IMediaPlayerServiceCallBack* callback) {
    if (!callback)
        return;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mCallbacks.push_back(callback);
    }
    callback->setPlayerClientID(mClients.registerClient(callback));
}

// No new id is made here: the notify proxy is filed under the id the record brings.
void MediaPlayerService::registerNotify(_tagIMediaPlayerServiceNotify record) {
    if (!record.notify)
        return;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mNotifies.push_back(record.notify);
    }
    mClients.registerNotifyClient(record.clientID, record.notify);
}

void MediaPlayerService::unregisterCallBack(int iClientID) {
    mClients.unregisterClient(iClientID);
}

void MediaPlayerService::unregisterNotify(int iClientID) {
    mClients.unregisterNotifyClient(iClientID);
}

// The callback is looked up before the check so that a refusal can be answered too: 1 is refused,
// 0 is handed over. The other playback requests follow the same pattern.
void MediaPlayerService::initializePlayer(int iClientID) {
    say("MediaPlayerService::initializePlayer");
    IMediaPlayerServiceCallBack* cb = callbackOf(iClientID);
    if (!accepted(iClientID)) {
        if (cb)
            cb->initializePlayerCallBack(1);
        return;
    }
    mOpened = false;
    emit initialize_signal();
    if (cb)
        cb->initializePlayerCallBack(0);
}

void MediaPlayerService::openPlayer(MediaServiceDefine::_tagFileName file) {
    say("MediaPlayerService::openPlayer");
    IMediaPlayerServiceCallBack* cb = callbackOf(file.iClientID);
    if (!accepted(file.iClientID)) {
        if (cb)
            cb->openPlayerCallBack(1);
        return;
    }
    // From here status requests are refused until a notification without error arrives. The flag
    // is cleared before the signal is emitted; the other way round, the clearing could wipe out a
    // true already set by this very open's notification.
    mOpened = false;
    // No clip named: the player is closed, and the open is answered as failed.
    if (file.fileName.empty()) {
        emit close_signal();
        if (cb)
            cb->openPlayerCallBack(1);
        return;
    }
    // Stored before the emit, because the controller's open() takes the name from there when it
    // runs.
    mpMediaPlayerController->setFileName(file.fileName);
    emit open_signal();
    if (cb)
        cb->openPlayerCallBack(0);
}

void MediaPlayerService::closePlayer(int iClientID) {
    say("MediaPlayerService::closePlayer");
    IMediaPlayerServiceCallBack* cb = callbackOf(iClientID);
    if (!accepted(iClientID)) {
        if (cb)
            cb->closePlayerCallBack(1);
        return;
    }
    mOpened = false;
    emit close_signal();
    if (cb)
        cb->closePlayerCallBack(0);
}

// mOpened is not consulted, so play, pause and seek are handed over even before an open has been
// confirmed. The slot's return value is lost in the signal: a -1 from the controller does not
// reach the client.
void MediaPlayerService::play(int iClientID) {
    say("MediaPlayerService::play");
    IMediaPlayerServiceCallBack* cb = callbackOf(iClientID);
    if (!accepted(iClientID)) {
        if (cb)
            cb->playCallBack(1);
        return;
    }
    emit play_signal();
    if (cb)
        cb->playCallBack(0);
}

void MediaPlayerService::pause(int iClientID) {
    say("MediaPlayerService::pause");
    IMediaPlayerServiceCallBack* cb = callbackOf(iClientID);
    // A refused pause answers 1 like every other refusal: a client must not take it as done.
    if (!accepted(iClientID)) {
        if (cb)
            cb->pauseCallBack(1);
        return;
    }
    emit pause_signal();
    if (cb)
        cb->pauseCallBack(0);
}

void MediaPlayerService::seek(MediaServiceDefine::_tagSeekParam request) {
    say("MediaPlayerService::seek");
    IMediaPlayerServiceCallBack* cb = callbackOf(request.iClientID);
    if (!accepted(request.iClientID)) {
        if (cb)
            cb->seekCallBack(1);
        return;
    }
    mpMediaPlayerController->setSeek(request);
    emit seek_signal();
    if (cb)
        cb->seekCallBack(0);
}

// A refusal is answered at once with result 2, where the other requests use 1. An accepted request
// gets no answer here; it comes from retPlayerStatus once the controller has asked the player.
void MediaPlayerService::getPlayerStatus(int iClientID) {
    IMediaPlayerServiceCallBack* cb = callbackOf(iClientID);
    if (!mClients.isEnableID(iClientID) || !mOpened) {
        if (cb) {
            MediaServiceDefine::_tagMediaPlayerStatus refusal;
            refusal.result = 2;
            cb->getPlayerStatusCallBack(refusal);
        }
        return;
    }
    // Must precede the signal, since retPlayerStatus reads the requester to find whom to answer.
    mpMediaPlayerController->setStatusRequester(iClientID);
    emit getStatus_signal();
}

// The request carries no client id, so none is checked, and the code holds for the one player that
// the clients share. An open already under way keeps its format.
void MediaPlayerService::setSystemFormat(int format) {
    LOG_EVENT(6, kModule, 100, "MediaPlayerService::setSystemFormat() Enter.");
    const int code = format != 0 ? 2 : 3;
    mSystemFormat = code;
    if (mpMediaPlayerController)
        mpMediaPlayerController->setSystemFormat(code);
    LOG_EVENT(6, kModule, 101, "MediaPlayerService::setSystemFormat() : systemFormat = %d", code);
}

void MediaPlayerService::openNotify(const MediaServiceDefine::_tagMediaPlayerNotify& notice) {
    say("MediaPlayerService::openNotify");
    for (const auto& [id, proxy] : mClients.getNotifyClients()) {
        std::printf("####### LOOP(%d)\n", id);
        std::fflush(stdout);
        static_cast<IMediaPlayerServiceNotify*>(proxy)->mediaPlayerNotify(notice);
    }
    // The type of the notification does not matter here. One with an error leaves the flag as it
    // was instead of clearing it.
    if (notice.error_code == 0)
        mOpened = true;
}

// Called through the controller's signal after its snapshot is stored. The status is a copy, so
// resetting iReserved leaves the controller's record alone. If the requester has no callback, the
// status is dropped.
void MediaPlayerService::retPlayerStatus() {
    const int requester = mpMediaPlayerController->statusRequester();
    if (IMediaPlayerServiceCallBack* cb = callbackOf(requester)) {
        MediaServiceDefine::_tagMediaPlayerStatus status = mpMediaPlayerController->status();
        status.iReserved = 0;
        cb->getPlayerStatusCallBack(status);
    }
}

// The quit is only posted to the main thread, so this method goes on to call the client back
// without waiting for the event loop to end. An id that is not enabled cannot end the process and
// gets no callback.
void MediaPlayerService::powerOffMediaPlayer(int iClientID) {
    LOG_EVENT(6, kModule, 900, "MediaPlayerService::powerOffMediaPlayer() is called.");
    if (!mClients.isEnableID(iClientID)) {
        LOG_EVENT(3, kModule, 400,
                  "MediaPlayerService::powerOffMediaPlayer() is called, but clientID %d is not enabled.",
                  iClientID);
        return;
    }
    // Requests run on the event receiver's thread; the event loop is the main thread's.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    LOG_EVENT(6, kModule, 901, "MediaPlayerService::powerOffMediaPlayer() : QApplication::quit() finished.");
    if (IMediaPlayerServiceCallBack* cb = callbackOf(iClientID)) {
        LOG_EVENT(6, kModule, 902, "MediaPlayerService::powerOffMediaPlayer() : calling the callback func.");
        cb->powerOffMediaPlayerCallBack();
    }
    LOG_EVENT(6, kModule, 903, "MediaPlayerService::powerOffMediaPlayer() finished.");
}
