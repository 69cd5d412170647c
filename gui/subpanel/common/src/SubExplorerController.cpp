/*
 * Serves the explorer views: it requests resource lists, renames and deletes entries, and reads
 * the metadata of a single media file. List and delete requests go out through mLink.callBack,
 * whose signals are forwarded to the views; mLink.notify brings changes that arrive as notices,
 * such as folder or titler status. Metadata takes a separate path through the discoverer stub,
 * which calls back into this object, fills mFileInfo and ends in signalGetMetaData. initialize
 * sets up both paths, and the client id received afterwards is what registers the notice receiver.
 */
#include <subpanelcommon/SubExplorerController.h>

#include <subpanelcommon/FileManagerControllerCallBack.h>
#include <subpanelcommon/FileManagerControllerNotify.h>

#include <subpanelshell/ShowTitlerController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubProjectDataManager.h>

#include <cmnfw/Singleton.h>

using namespace FileManagerDefine;

namespace {
LazySingleton<ISubExplorerController> gExplorer;
} // namespace

ISubExplorerController* ISubExplorerController::getInstance() {
    return gExplorer.get([] { return new SubExplorerController(); });
}

ISubExplorerController* ISubExplorerController::peekInstance() {
    return gExplorer.peek();
}

void ISubExplorerController::clearInstance() {
    // Without an existing controller there is nothing to disconnect, so none is created here.
    if (ISubExplorerController* c = gExplorer.peek())
        c->unInitialize();
    gExplorer.reset();
}

SubExplorerController::~SubExplorerController() {
    unInitialize();
}

void SubExplorerController::initialize(SubPanelFactory* factory) {
    // Has to come before the two pointers below, which are read from mLink just once and then used
    // for every connection to the receivers.
    mLink.initialize(factory);
    FileManagerControllerCallBack* cb = mLink.callBack.get();
    FileManagerControllerNotify* n = mLink.notify.get();
    using CB = FileManagerControllerCallBack;
    using N = FileManagerControllerNotify;
    using I = ISubExplorerController;
    // The same connection type is used throughout, so a repeated initialize does not double a
    // signal from the same receiver.
    const auto u = Qt::UniqueConnection;
    connect(cb, &CB::signalsGetTitleResourceOK, this, &I::signalsGetTitleResourceOK, u);
    connect(cb, &CB::signalsGetMovieResourceOK, this, &I::signalsGetMovieResourceOK, u);
    connect(cb, &CB::signalsGetLogoResourceOK, this, &I::signalsGetLogoResourceOK, u);
    connect(cb, &CB::signalsGetRecodingResourceOK, this, &I::signalsGetRecodingResourceOK, u);
    connect(cb, &CB::signalsGetStreamingResourceOK, this, &I::signalsGetStreamingResourceOK, u);
    connect(cb, &CB::signalsGetProjectResourceOK, this, &I::signalsGetProjectResourceOK, u);
    connect(cb, &CB::signalsGetFontResourceOK, this, &I::signalsGetFontResourceOK, u);
    connect(cb, &CB::signalsGetTitlerTemplateResourceOK, this, &I::signalsGetTitlerTemplateResourceOK, u);
    connect(cb, &CB::signalsDeleteErrorCallBack, this, &I::signalsDeleteErrorCallBack, u);
    connect(cb, &CB::signalsDoCancelOK, this, &I::signalsDoCancelOK, u);
    // The client id comes from the request receiver but is needed to register the notice receiver,
    // so it passes through slotsClientID instead of going to the views.
    connect(cb, &CB::signalsClientID, this, &SubExplorerController::slotsClientID, u);
    connect(n, &N::signalsDeleteNotify, this, &I::signalsDeleteNotify, u);
    // Unlike its neighbours this notice is not forwarded. It triggers a new list request, and
    // views learn of the change through signalsGetTitlerTemplateResourceOK once the list has
    // arrived.
    connect(n, &N::signalsUpdateTitlerTemplateNotify, this,
            &SubExplorerController::slotRefreshTitlerTemplateList, u);
    connect(n, &N::signalsUpdateFolderNameNotify, this, &I::signalsUpdateFolderNameNotify, u);
    connect(n, &N::signalsFolderOpenStatusNotify, this, &I::signalsFolderOpenStatusNotify, u);
    connect(n, &N::signalsFolderCloseStatusNotify, this, &I::signalsFolderCloseStatusNotify, u);
    connect(n, &N::signalsUpdateTitlerStatusNotify, this, &I::signalsUpdateTitlerStatusNotify, u);
    connect(n, &N::signalsUpdateTitlerOrderNotify, this, &I::signalsUpdateTitlerOrderNotify, u);
    // The project notifier may be absent; the other connections do not depend on it.
    if (SubProjectDataManagerNotify* project = SubProjectDataManagerNotify::getInstance())
        connect(project, &SubProjectDataManagerNotify::signalSaveProjectNotify, this,
                &I::signalSaveProjectNotify, u);
    // The stub is created once and kept when initialize runs again. Registering this object as the
    // callback is what makes getMetaDataCallBack reachable.
    if (factory && !mDiscoverer) {
        mDiscoverer.reset(factory->createStub<IMediaDiscovererService>(51));
        if (mDiscoverer)
            mDiscoverer->registerCallBack(this);
    }
}

void SubExplorerController::unInitialize() {
    // The signals are cut while the pointers are still held, because the release below gives them
    // up.
    if (mLink.callBack)
        disconnect(mLink.callBack.get(), nullptr, this, nullptr);
    if (mLink.notify)
        disconnect(mLink.notify.get(), nullptr, this, nullptr);
    mLink.release();
    // The discoverer is forgotten without unregistering; the stub is this controller's own.
    mDiscoverer.reset();
}

void SubExplorerController::slotsClientID(int32_t id) {
    // Notices can be registered only from here on, since the id is not yet known when initialize
    // runs.
    mLink.registerNotice(id);
}

void SubExplorerController::slotRefreshTitlerTemplateList() {
    getTitlerTemplateResource();
}

// Each use defines a request and the getter for its result. EXPLORER_LIST(getTitleResource,
// getTitleList, getTitleData) yields getTitleResource(), which calls getTitleList() on the
// receiver, and getTitleData(), which returns the receiver's record or null without a receiver.
// The record is meant to be read after the matching OK signal, as the request itself returns
// nothing.
#define EXPLORER_LIST(Resource, List, Data)                                                                  \
    void SubExplorerController::Resource() {                                                                 \
        if (mLink.callBack)                                                                                  \
            mLink.callBack->List();                                                                          \
    }                                                                                                        \
    _tagFileParam* SubExplorerController::Data() {                                                           \
        return mLink.callBack ? mLink.callBack->Data() : nullptr;                                            \
    }
EXPLORER_LIST(getTitleResource, getTitleList, getTitleData)
EXPLORER_LIST(getMovieResource, getMovieList, getMovieData)
EXPLORER_LIST(getLogoResource, getLogoList, getLogoData)
EXPLORER_LIST(getRecodingResource, getRecodingList, getRecodingData)
EXPLORER_LIST(getStreamingResource, getStreamingList, getStreamingData)
EXPLORER_LIST(getProjectResource, getProjectList, getProjectData)
EXPLORER_LIST(getFontResource, getFontList, getFontData)
EXPLORER_LIST(getTitlerTemplateResource, getTitlerTemplateList, getTitlerTemplateData)
#undef EXPLORER_LIST

void SubExplorerController::doCancel() {
    if (mLink.callBack)
        mLink.callBack->doCancel();
}

_tagCancelCallbackInfo* SubExplorerController::getDoCancelData() {
    return mLink.callBack ? mLink.callBack->getDoCancelData() : nullptr;
}

void SubExplorerController::showTitler() {
    if (mLink.showTitler)
        mLink.showTitler->showTitler();
}

void SubExplorerController::doRename(_emINFO_TYPE type, int id, std::wstring& name) {
    if (mLink.callBack)
        mLink.callBack->setName(type, id, name);
}

void SubExplorerController::deleteInfo(_emINFO_TYPE type, int* ids, int count) {
    // count tells the receiver how many entries ids holds; both are forwarded as given, so they
    // have to agree.
    if (mLink.callBack)
        mLink.callBack->deleteInfo(type, ids, count);
}

_tagDeleteNotify* SubExplorerController::getDeleteNotifyData() {
    // Delete notices are held by the notice receiver, while delete errors, read by the next
    // getter, are held by the request receiver. A view following a deletion needs both.
    return mLink.notify ? mLink.notify->getDeleteNotifyData() : nullptr;
}

_tagFileManagerErrorMsgParam* SubExplorerController::getDeleteErrorCallBack() {
    return mLink.callBack ? mLink.callBack->getDeleteErrorCallBack() : nullptr;
}

void SubExplorerController::deletePause() {
    if (mLink.callBack)
        mLink.callBack->deletePause();
}

void SubExplorerController::deleteResume() {
    if (mLink.callBack)
        mLink.callBack->deleteResume();
}

void SubExplorerController::getMetaData(std::wstring path) {
    // Done before the stub is tested, so the record is set up for the new path even when no
    // metadata can be requested.
    MediaFileText::reset(mFileInfo, path);
    if (!mDiscoverer)
        return;
    // Open, query and close use the same client id, so setDiscovererClientID has to have supplied
    // it beforehand. The result is not returned here but comes through getMetaDataCallBack.
    mDiscoverer->openDiscoverer(MediaServiceDefine::_tagFileName{mDiscovererClientID, path});
    mDiscoverer->getMetadata(mDiscovererClientID);
    mDiscoverer->closeDiscoverer(mDiscovererClientID);
}

void SubExplorerController::setDiscovererClientID(int clientID) {
    // The id is kept even without a stub, but initializeDiscoverer is sent only from here, so this
    // call belongs after initialize.
    mDiscovererClientID = clientID;
    if (mDiscoverer)
        mDiscoverer->initializeDiscoverer(clientID);
}

void SubExplorerController::getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) {
    // The record is filled before the signal, so a slot that reads it at once sees the new
    // metadata.
    MediaFileText::fill(mFileInfo, meta);
    emit signalGetMetaData();
}
