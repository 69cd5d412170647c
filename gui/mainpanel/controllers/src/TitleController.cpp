/*
 * Caches the titles of two layers, keeps them in step with a back-end service and reports changes
 * as signals. Layer 0 or 1 runs through the same code, and the index picks the matching service
 * call and signal. A load begins with a request for the total; the answer goes to the layer's
 * list, which fetches through requestBatch and ends in loadDone, where the shared flags decide
 * what is announced. New titles take another path: the titler's result comes in through
 * TitlerCallBack and is handed to the media file manager.
 */
#include <mainpanelcontrollers/TitleController.h>

#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/Singleton.h>

#include <QDir>
#include <QString>

namespace {
LazySingleton<TitleController> gInstance;
constexpr long kServiceId = 119;
constexpr int kLiveInput = 1;

// The fields a cached title takes from a received one.
void copyTitle(SceneCommonDefine::tagTitleItem& to, const SceneCommonDefine::tagTitleItem& from) {
    // Given to each layer's list as its copy function, so a field left out here would not reach a
    // title cached through it.
    to.iTitleID = from.iTitleID;
    to.wstrName = from.wstrName;
    to.wstrMiddleImagePath = from.wstrMiddleImagePath;
    to.wstrDetail = from.wstrDetail;
    to.wstrThumbnailAlphaPath = from.wstrThumbnailAlphaPath;
    to.fClip = from.fClip;
    to.fGain = from.fGain;
    to.fDensity = from.fDensity;
    to.bSpare = from.bSpare;
    to.bSpare2 = from.bSpare2;
    to.iSpare = from.iSpare;
    to.iSpare2 = from.iSpare2;
    to.wstrTitlerImagePath = from.wstrTitlerImagePath;
    to.wstrXmlPath = from.wstrXmlPath;
    to.iPortNum = from.iPortNum;
    to.bIsInput = from.bIsInput;
    to.iType = from.iType;
}

// Takes no more ids than count asks for or the vector holds. Three ids with a count of 5 give
// three, and a count of -1 gives an empty list.
QList<int> toList(const std::vector<int>& ids, int count) {
    QList<int> out;
    // The count is raised to zero before the cast, because a negative value would turn into a huge
    // size_t and let every id through.
    const size_t n = std::min(ids.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        out << ids[i];
    return out;
}

bool folderExists(const std::wstring& path) {
    // The empty path is refused first, since QDir takes an empty string for the current directory,
    // which would pass as existing.
    return !path.empty() && QDir(QString::fromStdWString(path)).exists();
}
} // namespace

ITitleController* ITitleController::getInstance() {
    return TitleController::getInstance();
}

void ITitleController::clearInstance() {
    TitleController::clearInstance();
}

TitleController* TitleController::getInstance() {
    return gInstance.get([] { return new TitleController(); });
}

void TitleController::clearInstance() {
    gInstance.reset();
    TitlerCallBack::clearInstance();
}

// Titles are told apart by iTitleID, and copyTitle moves the received fields into the cached ones.
TitleController::Layer::Layer(mainpanel::MergedListLoad<SceneCommonDefine::tagTitleItem>::Request request,
                              mainpanel::MergedListLoad<SceneCommonDefine::tagTitleItem>::Done done,
                              const char* name)
    : list(
          name, std::move(request), std::move(done),
          [](const SceneCommonDefine::tagTitleItem& t) { return t.iTitleID; }, copyTitle) {}

// The index captured by each layer's callbacks must match its place in mLayers; otherwise one list
// would be filled with the other layer's titles.
TitleController::TitleController()
    : mLayers{Layer([this](int s, int c) { requestBatch(0, s, c); }, [this] { loadDone(0); },
                    "TitleController 1"),
              Layer([this](int s, int c) { requestBatch(1, s, c); }, [this] { loadDone(1); },
                    "TitleController 2")} {}

TitleController::~TitleController() {
    for (Layer& l : mLayers) {
        l.list.items().clear();
        l.list.added().clear();
        l.editIds.clear();
        l.deleteIds.clear();
    }
    // Unregistering needs both a received id and a live service, and has to come before the
    // delete. The service is the only pointer deleted here; the others are just dropped.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotifyCallBack(mClientID);
    }
    delete mService;
    mService = nullptr;
    mFactory = nullptr;
    mProjectNotify = nullptr;
    mTitler = nullptr;
    mSubPanel = nullptr;
    mMediaFile = nullptr;
}

// Can be called repeatedly. Each connection and the service are set up once, and if the factory
// yields no service, the next call tries again. A null factory changes nothing.
void TitleController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    if (!mProjectNotify) {
        mProjectNotify = MainProjectDataManagerNotify::getInstance();
        connect(mProjectNotify, SIGNAL(signalProjectTitleData()), this, SLOT(slotProjectLoadTitleData()));
    }
    if (!mMediaFile) {
        mMediaFile = IMainMediaFileManagerCallBack::getInstance();
        // Signal is tied to signal, so the error is passed on without a slot in between.
        connect(mMediaFile, &IMainMediaFileManagerCallBack::signalTitle1MaxNumberError, this,
                &ITitleController::signalTitle1MaxNumberError);
        connect(mMediaFile, &IMainMediaFileManagerCallBack::signalTitle2MaxNumberError, this,
                &ITitleController::signalTitle2MaxNumberError);
    }
    if (mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<ITitlerManager*>(proxy);
    mService->registerCallBack(static_cast<ITitlerManagerCallBack*>(this));
}

// Moves the two result connections to another titler. The old links are cut first, so a replaced
// titler can't create titles here any more, and setting the same one twice still leaves one
// connection per signal.
void TitleController::setTitlerCallBack(TitlerCallBack* titler) {
    if (!titler)
        return;
    if (mTitler) {
        disconnect(mTitler, &TitlerCallBack::signalTitle1CreateNewCallBack, this,
                   &TitleController::slotTitle1CreateNewCallBack);
        disconnect(mTitler, &TitlerCallBack::signalTitle2CreateNewCallBack, this,
                   &TitleController::slotTitle2CreateNewCallBack);
    }
    mTitler = titler;
    connect(mTitler, &TitlerCallBack::signalTitle1CreateNewCallBack, this,
            &TitleController::slotTitle1CreateNewCallBack);
    connect(mTitler, &TitlerCallBack::signalTitle2CreateNewCallBack, this,
            &TitleController::slotTitle2CreateNewCallBack);
}

// First step of a load for one layer; the answer is handled in onTotal. Without a service no load
// starts.
void TitleController::requestTotal(int layer) {
    if (!mService)
        return;
    if (layer == 0)
        mService->getTotalOfTitle1List(mClientID);
    else
        mService->getTotalOfTitle2List(mClientID);
}

void TitleController::getClientID(int clientID) {
    // Set before the totals are requested, so that loadDone waits for both layers and announces
    // them together.
    mInitialising = true;
    mClientID = clientID;
    if (!mService)
        return;
    _tagTitleManagerNotify record;
    record.notify = static_cast<ITitlerManagerNotify*>(this);
    record.clientID = clientID;
    mService->registerNotifyCallBack(record);
    requestTotal(0);
    requestTotal(1);
}

// Repeats the first load for both layers under the id already held, so the panes get the
// initialise signal again.
void TitleController::slotProjectLoadTitleData() {
    if (!mService)
        return;
    mInitialising = true;
    requestTotal(0);
    requestTotal(1);
}

void TitleController::onUpdate(int layer) {
    // Marks the coming load as an update before it is requested; loadDone stays silent for a load
    // that is neither this nor part of initialising.
    mLayers[layer].list.updating = true;
    requestTotal(layer);
}

// Called by a layer's list for its next stretch of titles; the service's answer comes back through
// onBatch.
void TitleController::requestBatch(int layer, int start, int count) {
    if (!mService)
        return;
    SceneCommonDefine::tagGetTitleList request;
    request.clientID = mClientID;
    request.start = start;
    request.count = count;
    if (layer == 0)
        mService->getTitle1ListBatched(request);
    else
        mService->getTitle2ListBatched(request);
}

// Answers that arrive while there is no client id are dropped, here and in onBatch.
void TitleController::onTotal(int layer, int total) {
    if (mClientID != -1)
        mLayers[layer].list.onTotal(total);
}

void TitleController::onBatch(int layer, const SceneCommonDefine::tagGetTitleList& list) {
    if (mClientID != -1)
        mLayers[layer].list.onBatch(list);
}

// The mode tells listeners why the ids are sent: 0 for titles reported deleted by the service, 1
// for a removal made here, 2 for titles just added.
void TitleController::emitRemove(int layer, const QList<int>& ids, int mode) {
    if (layer == 0)
        emit signalsRemoveTitle1(ids, mode);
    else
        emit signalsRemoveTitle2(ids, mode);
}

// Runs when a layer's list is complete. While initialising, the second layer to finish sends the
// one signal for both. Afterwards an update reports a pending edit first and then the titles it
// added.
void TitleController::loadDone(int layer) {
    Layer& l = mLayers[layer];
    Layer& other = mLayers[1 - layer];
    l.loaded = true;
    // If layer 0 finishes first, layer 1 is not loaded yet and nothing is announced here. When
    // layer 1 finishes, both flags are set, the signal goes out once and both are cleared for the
    // next round.
    if (mInitialising && other.loaded) {
        mInitialising = false;
        l.loaded = other.loaded = false;
        emit signalsInitializeTitleCtrl();
        return;
    }
    if (!l.list.updating)
        return;
    // The flags are cleared before the signals below, so a listener that starts another update
    // from its slot does not have its mark wiped afterwards.
    l.list.updating = false;
    l.loaded = false;
    if (l.editPending) {
        l.editPending = false;
        emit layer == 0 ? signalsEditTitle1Files() : signalsEditTitle2Files();
    }
    // An edit notice that came while an add's fetch was under way shares that fetch (the titler reports
    // a new title's pictures saved just after the title is added): the titles it brought are reported
    // too, or the pane would never show them.
    if (l.list.added().empty())
        return;
    emit layer == 0 ? signalsUpdateTitle1() : signalsUpdateTitle2();
    // deleteIds is reused to carry the ids of the added titles; mode 2 is what sets them apart
    // from deletions.
    l.deleteIds.clear();
    for (int id : l.list.addedIds())
        l.deleteIds << id;
    emitRemove(layer, l.deleteIds, 2);
}

// Notes the edited ids and fetches the layer again. The edit signal waits for loadDone, so
// listeners find the new data in the list when it comes.
void TitleController::editNotice(int layer, const std::vector<int>& ids, int count) {
    Layer& l = mLayers[layer];
    l.editIds = toList(ids, count);
    if (mClientID != -1)
        requestTotal(layer);
    l.list.updating = true;
    l.editPending = true;
}

void TitleController::deleteNotice(int layer, const std::vector<int>& ids, int count) {
    Layer& l = mLayers[layer];
    // The ids of the previous notice are dropped even if this one is empty and sends no signal.
    l.deleteIds.clear();
    if (count < 1)
        return;
    l.deleteIds = toList(ids, count);
    emit layer == 0 ? signalDeleteTitle1Files() : signalDeleteTitle2Files();
    emitRemove(layer, l.deleteIds, 0);
}

void TitleController::rename(int layer, const SceneCommonDefine::tagSystemModifyInputName& info) {
    // Layer 0 answers to list type 3 and layer 1 to list type 4.
    if (info.listType != 3 + layer)
        return;
    // Only the first live input on the port gets the new name. The signal below is sent even if
    // none matched.
    for (const auto& item : mLayers[layer].list.items()) {
        if (item->iType == kLiveInput && item->iPortNum == info.portNo) {
            item->wstrName = info.name;
            break;
        }
    }
    if (layer == 0)
        emit signalSetInputNameInTitle1(info);
    else
        emit signalSetInputNameInTitle2(info);
}

void TitleController::removeTitle(int layer, int id) {
    Layer& l = mLayers[layer];
    // The title leaves the local list before the service is told, so listeners of the signal at
    // the end no longer find it. This also holds without a service.
    l.list.erase(id);
    if (mService) {
        SceneCommonDefine::tagRemoveOption option;
        option.clientID = mClientID;
        option.itemID = id;
        // The service counts layers from one: layer 0 is sent as list 1 and layer 1 as list 2.
        option.listNo = layer + 1;
        mService->removeTitle(option);
    }
    l.deleteIds = QList<int>{id};
    emitRemove(layer, l.deleteIds, 1);
}

// Does not look at the disk: an input counts as present, and another title does if its alpha
// thumbnail path is set. An unknown id gives false.
bool TitleController::fileExists(int layer, int id) {
    auto item = mLayers[layer].list.find(id);
    if (!item)
        return false;
    return item->bIsInput || !item->wstrThumbnailAlphaPath.empty();
}

void TitleController::removeSubTab() {
    if (mSubPanel)
        mSubPanel->removeSubTab();
}

void TitleController::showSubTab(int layer) {
    const int id = mLayers[layer].current;
    if (id == -1 || !mSubPanel || !fileExists(layer, id))
        return;
    // fileExists only answered yes or no, so the title itself is looked up here for its key
    // values.
    auto item = mLayers[layer].list.find(id);
    if (!item)
        return;
    // The key page: kind 2, the title and its layer, then clip, gain and density.
    SubCommonDefine::_tagTitleData data;
    data.iClientID = 2;
    data.iTitleID = id;
    data.iLayer = layer;
    data.fPosX = item->fClip;
    data.fPosY = item->fGain;
    data.fSize = item->fDensity;
    mSubPanel->selectTitle(data);
}

void TitleController::createTitler(int layer, int position) {
    // Kept until the titler delivers its result, possibly much later; created() and readd() both
    // read it and refuse to run while it is -1.
    mLayers[layer].createPosition = position;
    if (mTitler)
        mTitler->showTitlerCreate(layer == 0 ? CALL_TITLER_TITLE1 : CALL_TITLER_TITLE2);
}

// Opens the titler on the XML path stored with the title; an unknown id or an absent titler is
// ignored.
void TitleController::editTitler(int layer, int id) {
    auto item = mLayers[layer].list.find(id);
    if (!item || !mTitler)
        return;
    _SHOW_TITLER_PARAMTER p;
    p.layer = layer;
    p.xmlPath = item->wstrXmlPath;
    mTitler->showTitlerEdit(p);
}

void TitleController::setSort(int layer, int* ids, int count) {
    if (count <= 0 || !ids)
        return;
    // The caller's array is copied, so it need not outlive the call. The local order changes at
    // once, with or without a service.
    std::vector<int> order(ids, ids + count);
    mLayers[layer].list.reorder(order);
    if (!mService)
        return;
    SceneCommonDefine::tagOptionSortList sorted;
    sorted.clientID = mClientID;
    sorted.itemIDs = order;
    // Four bytes are counted per id, so three ids give 12.
    sorted.dataSize = count * 4;
    if (layer == 0)
        mService->setTitle1Order(sorted);
    else
        mService->setTitle2Order(sorted);
}

// Does not test mMediaFile; both callers do so before they get here.
void TitleController::sendCreation(int layer, const std::wstring& folder, const VECTOR_STRING& paths,
                                   bool again) {
    if (layer == 0)
        mMediaFile->creatNewTitlerInTitle1(mLayers[layer].createPosition, folder, paths, again);
    else
        mMediaFile->creatNewTitlerInTitle2(mLayers[layer].createPosition, folder, paths, again);
}

// Takes the titler's finished pictures. The result is dropped if the media file manager is absent
// or has no client id, if no position was chosen, or if the folder does not exist.
void TitleController::created(int layer, const std::wstring& folder, const VECTOR_STRING& paths) {
    Layer& l = mLayers[layer];
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1 || l.createPosition == -1 ||
        !folderExists(folder))
        return;
    // The titler's path list is kept as this controller's own copy for a later re-add.
    l.lastPaths = paths;
    sendCreation(layer, folder, l.lastPaths, false);
    // Stored alongside lastPaths so that readd() sends a folder and path list that belong
    // together.
    l.lastFolder = folder;
}

// Repeats the last creation with the again flag set. The folder is checked anew because it may
// have gone since, and an empty lastFolder, with nothing created yet, fails the same check.
void TitleController::readd(int layer) {
    Layer& l = mLayers[layer];
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1 || l.createPosition == -1 ||
        !folderExists(l.lastFolder))
        return;
    sendCreation(layer, l.lastFolder, l.lastPaths, true);
}

void TitleController::slotTitle1CreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist) {
    created(0, folderPath, pathlist);
}

void TitleController::slotTitle2CreateNewCallBack(std::wstring folderPath, VECTOR_STRING pathlist) {
    created(1, folderPath, pathlist);
}

// Returns the first match or null. The pointer shares the cached title, so it stays valid after
// the list drops it, and a change made through it shows in the list.
std::shared_ptr<SceneCommonDefine::tagTitleItem> TitleController::byPath(int layer,
                                                                         const std::wstring& path) {
    for (const auto& item : mLayers[layer].list.items())
        if (item->wstrMiddleImagePath == path)
            return item;
    return nullptr;
}

// Compares the port alone, without the live-input test that rename() makes, so any type of title
// can match.
std::shared_ptr<SceneCommonDefine::tagTitleItem> TitleController::byPort(int layer, int port) {
    for (const auto& item : mLayers[layer].list.items())
        if (item->iPortNum == port)
            return item;
    return nullptr;
}
