/*
 * Accepts import requests from registered clients, hands them to the controller as signals and
 * returns its answers. Initialize, import and cancel are acknowledged at once with 0, or with 1
 * when refused, so the acknowledgement says nothing of the outcome. Progress and errors of an
 * import go to the notify clients, while a status reply goes to the requester stored in the
 * controller. Callback and notify proxies are registered separately and kept until the service is
 * destroyed.
 */
#include "MediaImporterService.h"

#include <cmnfw/ILogManager.h>

#include <string>

namespace {
const char* const kModule = "MediaImporterService";
} // namespace

// The controller is made on the same thread as this object, so requests from the receiver's thread
// are queued to it, while its status signal calls retImporterStatus directly.
MediaImporterService::MediaImporterService() : mpMediaImporterController(new MediaImporterController()) {
    auto* c = mpMediaImporterController;
    connect(this, &MediaImporterService::initialize_signal, c, &MediaImporterController::initialize);
    connect(this, &MediaImporterService::import_signal, c, &MediaImporterController::import);
    connect(this, &MediaImporterService::cancel_signal, c, &MediaImporterController::cancel);
    connect(this, &MediaImporterService::getStatus_signal, c, &MediaImporterController::getStatus);
    connect(c, &MediaImporterController::importNotify_signal, this, &MediaImporterService::importNotify);
    connect(c, &MediaImporterController::retImporterStatus_signal, this,
            &MediaImporterService::retImporterStatus);
}

MediaImporterService::~MediaImporterService() {
    // Deleted before the proxies, since its signals lead to calls through them.
    delete mpMediaImporterController;
    for (auto* p : mCallbacks)
        delete p;
    for (auto* p : mNotifies)
        delete p;
}

IMediaImporterServiceCallBack* MediaImporterService::callbackOf(int iClientID) {
    return static_cast<IMediaImporterServiceCallBack*>(mClients.getCurrentMethod(iClientID));
}

// The caller supplies the event numbers and the level, so each operation keeps its own in the log:
// cancel logs a refusal with level 6, import with 3.
bool MediaImporterService::accepted(const char* operation, int iClientID, int codeUnknown,
                                    int codeNoController, int level) {
    if (!mClients.isEnableID(iClientID)) {
        LOG_EVENT(level, kModule, codeUnknown,
                  "MediaImporterService::%s Leave, Failed.(isEnableID(iClientID) == false)", operation);
        return false;
    }
    if (!mpMediaImporterController) {
        LOG_EVENT(level, kModule, codeNoController,
                  "MediaImporterService::%s Leave, Failed.(NULL == mpMediaImporterController)", operation);
        return false;
    }
    return true;
}

void MediaImporterService::registerCallBack(IMediaImporterServiceCallBack* callback) {
    if (!callback)
        return;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mCallbacks.push_back(callback);
    }
    // The client learns its number through the proxy and has to send it with each later request,
    // or accepted() refuses it.
    callback->setImporterClientID(mClients.registerClient(callback));
}

// Ties a second proxy to the client number in the record; importNotify reaches only proxies
// registered here.
void MediaImporterService::registerNotify(_tagIMediaImporterServiceNotify record) {
    if (!record.notify)
        return;
    {
        std::lock_guard<std::mutex> lock(mLock);
        mNotifies.push_back(record.notify);
    }
    mClients.registerNotifyClient(record.clientID, record.notify);
}

void MediaImporterService::unregisterCallBack(int iClientID) {
    // Only the registration ends. The proxy stays in mCallbacks, so a pointer already fetched for
    // a reply remains valid.
    mClients.unregisterClient(iClientID);
}

void MediaImporterService::unregisterNotify(int iClientID) {
    mClients.unregisterNotifyClient(iClientID);
}

void MediaImporterService::initializeImporter(int iClientID) {
    LOG_EVENT(6, kModule, 101, "MediaImporterService::initializeImporter Enter.");
    // Fetched before the check, so that a refused client which still has a proxy gets its answer.
    IMediaImporterServiceCallBack* cb = callbackOf(iClientID);
    if (!accepted("initializeImporter", iClientID, 401, 402, 3)) {
        if (cb)
            cb->initializeImporterCallBack(1);
        return;
    }
    emit initialize_signal();
    if (cb)
        cb->initializeImporterCallBack(0);
    LOG_EVENT(6, kModule, 102, "MediaImporterService::initializeImporter Leave, Success.");
}

void MediaImporterService::import(MediaServiceDefine::_tagImportParam param) {
    LOG_EVENT(6, kModule, 103, "MediaImporterService::import Enter.");
    IMediaImporterServiceCallBack* cb = callbackOf(param.iClientID);
    if (!accepted("import", param.iClientID, 403, 404, 3)) {
        if (cb)
            cb->importCallBack(1);
        return;
    }
    // Stored before the signal, because import() takes no arguments and reads the paths when it
    // runs on the main thread.
    mpMediaImporterController->setPaths(param.wstrSourcePath, param.wstrDestinationPath);
    emit import_signal();
    if (cb)
        cb->importCallBack(0);
    LOG_EVENT(6, kModule, 104, "MediaImporterService::import Leave, Success.");
}

void MediaImporterService::cancel(int iClientID) {
    LOG_EVENT(6, kModule, 105, "MediaImporterService::cancel Enter.");
    IMediaImporterServiceCallBack* cb = callbackOf(iClientID);
    if (!accepted("cancel", iClientID, 405, 406, 6)) {
        if (cb)
            cb->cancelCallBack(1);
        return;
    }
    // Runs on the main thread like import(), so a cancel sent while a source is being probed waits
    // until import() has returned.
    emit cancel_signal();
    if (cb)
        cb->cancelCallBack(0);
    LOG_EVENT(6, kModule, 106, "MediaImporterService::cancel Leave, Success.");
}

void MediaImporterService::getImporterStatus(int iClientID) {
    if (!mClients.isEnableID(iClientID)) {
        LOG_EVENT(3, kModule, 407,
                  "MediaImporterService::getImporterStatus Leave, Failed.(isEnableID(iClientID) == false)");
        if (IMediaImporterServiceCallBack* cb = callbackOf(iClientID)) {
            MediaServiceDefine::_tagMediaImporterStatus refusal;
            // Refusal is 2 here, unlike the 1 of the other requests, and travels in the result
            // field that otherwise holds the importer's own return code.
            refusal.result = 2;
            cb->getImporterStatusCallBack(refusal);
        }
        return;
    }
    // Has to precede the signal: retImporterStatus reads this number to find whom to answer.
    mpMediaImporterController->setStatusRequester(iClientID);
    emit getStatus_signal();
}

// Goes to all notify clients, whichever client asked for the import. The cast relies on
// registerNotify being the one place that adds these proxies.
void MediaImporterService::importNotify(const MediaServiceDefine::_tagMediaImporterNotify& notice) {
    for (const auto& [id, proxy] : mClients.getNotifyClients())
        static_cast<IMediaImporterServiceNotify*>(proxy)->mediaImporterNotify(notice);
}

void MediaImporterService::retImporterStatus() {
    const int requester = mpMediaImporterController->statusRequester();
    // Looked up at reply time; if the requester has no proxy by now, the status is dropped.
    if (IMediaImporterServiceCallBack* cb = callbackOf(requester)) {
        MediaServiceDefine::_tagMediaImporterStatus status = mpMediaImporterController->status();
        // Changes the local copy only; the controller's stored status is untouched.
        status.iReserved = 0;
        cb->getImporterStatusCallBack(status);
    }
}
