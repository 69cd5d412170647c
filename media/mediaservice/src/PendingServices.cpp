/*
 * Handles registration and power-off for the import and playback interfaces. The importer releases
 * each proxy it is given, and the player does the same with notify proxies. Callback proxies are
 * kept in mProxies for the player's lifetime, while mClients links them to client ids. Power-off
 * needs such an id, so a client has to register its callback first.
 */
#include "PendingServices.h"

#include <cmnfw/ILogManager.h>

#include <QCoreApplication>
#include <QMetaObject>

// A registration's proxy is the service's to keep; one that is not kept is released at once.
void MediaImporterService::registerCallBack(IMediaImporterServiceCallBack* callback) {
    // Deleting a null pointer does nothing, so no check is needed.
    delete callback;
}
void MediaImporterService::registerNotify(_tagIMediaImporterServiceNotify record) {
    delete record.notify;
}

// The list still holds the proxies of clients that have unregistered, because unregisterCallBack
// drops only the id.
MediaPlayerService::~MediaPlayerService() {
    for (IMediaPlayerServiceCallBack* proxy : mProxies)
        delete proxy;
}

void MediaPlayerService::registerCallBack(IMediaPlayerServiceCallBack* callback) {
    if (!callback)
        return;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mProxies.push_back(callback);
    }
    // Called outside the lock, so a slow client does not hold up another registration.
    callback->setPlayerClientID(mClients.registerClient(callback));
}

void MediaPlayerService::registerNotify(_tagIMediaPlayerServiceNotify record) {
    delete record.notify;
}

void MediaPlayerService::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

// An id that is not enabled is logged and cannot end the process. Otherwise the quit is posted to
// the main thread, and the client is called back without waiting for it.
void MediaPlayerService::powerOffMediaPlayer(int clientID) {
    LOG_EVENT(6, "MediaPlayerService", 900, "MediaPlayerService::powerOffMediaPlayer() is called.");
    if (!mClients.isEnableID(clientID)) {
        LOG_EVENT(3, "MediaPlayerService", 400,
                  "MediaPlayerService::powerOffMediaPlayer() is called, but clientID %d is not enabled.",
                  clientID);
        return;
    }
    // Requests run on the event receiver's thread; the event loop is the main thread's.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
    LOG_EVENT(6, "MediaPlayerService", 901,
              "MediaPlayerService::powerOffMediaPlayer() : QApplication::quit() finished.");
    if (auto* cb = static_cast<IMediaPlayerServiceCallBack*>(mClients.getCurrentMethod(clientID))) {
        LOG_EVENT(6, "MediaPlayerService", 902,
                  "MediaPlayerService::powerOffMediaPlayer() : calling the callback func.");
        cb->powerOffMediaPlayerCallBack();
    }
    LOG_EVENT(6, "MediaPlayerService", 903, "MediaPlayerService::powerOffMediaPlayer() finished.");
}
