/*
 * Serves the export views: it lists recordings and streaming files, starts their export to a
 * device and passes on the user's answers when an export meets an error. Requests, lists and
 * errors run through mLink.callBack, while export notices arrive through mLink.notify, which is
 * registered once a client id is known. Signals from both are forwarded unchanged, and the views
 * then fetch the records by getter. Before using the controller, initialize must have run; with no
 * receiver, requests do nothing and getters return null.
 */
#include <subpanelcommon/SubExportController.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/FileManagerControllerNotify.h>

#include <subpanelshell/ShowTitlerController.h>

#include <cmnfw/Singleton.h>

using namespace FileManagerDefine;

namespace {
LazySingleton<ISubExportController> gExport;
} // namespace

ISubExportController* ISubExportController::getInstance() {
    return gExport.get([] { return new SubExportController(); });
}

ISubExportController* ISubExportController::peekInstance() {
    return gExport.peek();
}

void ISubExportController::clearInstance() {
    // unInitialize runs while the object is still whole, before the singleton lets it go.
    if (ISubExportController* c = gExport.peek())
        c->unInitialize();
    gExport.reset();
}

SubExportController::~SubExportController() {
    // Also covers destruction without clearInstance; the null tests in unInitialize allow it to
    // run after an earlier call.
    unInitialize();
}

void SubExportController::initialize(SubPanelFactory* factory) {
    // Fills mLink before cb and n are taken from it. Both are plain pointers for use within this
    // method; mLink remains the holder.
    mLink.initialize(factory);
    FileManagerControllerCallBack* cb = mLink.callBack.get();
    FileManagerControllerNotify* n = mLink.notify.get();
    using CB = FileManagerControllerCallBack;
    using N = FileManagerControllerNotify;
    using I = ISubExportController;
    // Makes Qt reject a connection that already exists, so calling initialize again does not make
    // a view handle one export notice twice.
    const auto u = Qt::UniqueConnection;
    connect(cb, &CB::signalsGetRecodingResourceOK, this, &I::signalsGetRecodingResourceOK, u);
    connect(cb, &CB::signalsGetStreamingResourceOK, this, &I::signalsGetStreamingResourceOK, u);
    connect(cb, &CB::signalsExportErrorCallBack, this, &I::signalsExportErrorCallBack, u);
    connect(cb, &CB::signalsDoCancelOK, this, &I::signalsDoCancelOK, u);
    // Handled here rather than forwarded: the id completes the registration of the notice
    // receiver, without which the export notices connected below are not requested.
    connect(cb, &CB::signalsClientID, this, &SubExportController::slotsClientID, u);
    connect(n, &N::signalsExportRecordingNotify, this, &I::signalsExportRecordingNotify, u);
    connect(n, &N::signalsExportStreamingNotify, this, &I::signalsExportStreamingNotify, u);
    connect(n, &N::signalsUpdateFolderNameNotify, this, &I::signalsUpdateFolderNameNotify, u);
    connect(n, &N::signalsFolderOpenStatusNotify, this, &I::signalsFolderOpenStatusNotify, u);
    connect(n, &N::signalsFolderCloseStatusNotify, this, &I::signalsFolderCloseStatusNotify, u);
    connect(n, &N::signalsUpdateTitlerStatusNotify, this, &I::signalsUpdateTitlerStatusNotify, u);
}

void SubExportController::unInitialize() {
    // Disconnecting with a null signal and a null slot removes every connection from that receiver
    // to this object, so new connections in initialize need no counterpart here.
    if (mLink.callBack)
        disconnect(mLink.callBack.get(), nullptr, this, nullptr);
    if (mLink.notify)
        disconnect(mLink.notify.get(), nullptr, this, nullptr);
    // Comes last because both disconnects need the pointers that mLink gives up.
    mLink.release();
}

void SubExportController::slotsClientID(int32_t id) {
    // An export started before this id has arrived runs ahead of the notice registration.
    mLink.registerNotice(id);
}

void SubExportController::getRecodingResource() {
    // The list is not returned; signalsGetRecodingResourceOK tells when getRecodingData can be
    // read.
    if (mLink.callBack)
        mLink.callBack->getRecodingList();
}

void SubExportController::getStreamingResource() {
    if (mLink.callBack)
        mLink.callBack->getStreamingList();
}

_tagFileParam* SubExportController::getRecodingData() {
    return mLink.callBack ? mLink.callBack->getRecodingData() : nullptr;
}

_tagFileParam* SubExportController::getStreamingData() {
    return mLink.callBack ? mLink.callBack->getStreamingData() : nullptr;
}

void SubExportController::doCancel() {
    // The request only asks for the stop. signalsDoCancelOK reports the answer, and
    // getDoCancelData then gives its details.
    if (mLink.callBack)
        mLink.callBack->doCancel();
}

_tagCancelCallbackInfo* SubExportController::getDoCancelData() {
    return mLink.callBack ? mLink.callBack->getDoCancelData() : nullptr;
}

void SubExportController::showTitler() {
    if (mLink.showTitler)
        mLink.showTitler->showTitler();
}

void SubExportController::exportRecording(std::wstring& exportPath, int* ids, int count,
                                          std::wstring& deviceUUID) {
    // ids has to hold count entries, as both are forwarded without a check. Progress comes back on
    // a different route: signalsExportRecordingNotify, then getExportRecordingData.
    if (mLink.callBack)
        mLink.callBack->exportRecording(exportPath, ids, count, deviceUUID);
}

void SubExportController::exportStreaming(std::wstring& exportPath, int* ids, int count,
                                          std::wstring& deviceUUID) {
    // Streaming exports have their own notice and record, so a view must pair this call with
    // getExportStreamingData and not with the recording getter.
    if (mLink.callBack)
        mLink.callBack->exportStreaming(exportPath, ids, count, deviceUUID);
}

_tagExportNotify* SubExportController::getExportRecordingData() {
    // Read from the notice receiver; the error record below comes from the request receiver, so
    // either one can be present without the other.
    return mLink.notify ? mLink.notify->getExportRecordingData() : nullptr;
}

_tagExportNotify* SubExportController::getExportStreamingData() {
    return mLink.notify ? mLink.notify->getExportStreamingData() : nullptr;
}

_tagFileManagerErrorMsgParam* SubExportController::getExportErrorCallBack() {
    return mLink.callBack ? mLink.callBack->getExportErrorCallBack() : nullptr;
}

// The controller and the receiver use the same method name, so one argument is enough:
// EXPORT_CHOICE(exportPause) defines exportPause(), which calls exportPause() on the receiver. A
// name missing on either side fails to compile.
#define EXPORT_CHOICE(Name)                                                                                  \
    void SubExportController::Name() {                                                                       \
        if (mLink.callBack)                                                                                  \
            mLink.callBack->Name();                                                                          \
    }
// The names ending in One or All are separate calls without parameters, so the scope of an answer
// lies in which method the view picks.
EXPORT_CHOICE(exportPause)
EXPORT_CHOICE(exportResume)
EXPORT_CHOICE(exportExistErrorOverWriteOne)
EXPORT_CHOICE(exportExistErrorOverWriteAll)
EXPORT_CHOICE(exportExistErrorSkipOne)
EXPORT_CHOICE(exportExistErrorSkipAll)
EXPORT_CHOICE(exportDiskFullErrorSkipOne)
EXPORT_CHOICE(exportDiskFullErrorSkipAll)
#undef EXPORT_CHOICE
