/*
 * Keeps a cached list of AUX items in step with the back-end service and tells the panes about
 * changes by signals. setMainPanelFactory creates the service proxy and registers for replies;
 * getClientID then registers for notices and asks for the first total. A total makes mList ask for
 * batches, and the finished load ends in loadDone, which picks the signal from two shared flags:
 * mList.updating and mEditMode. Removing and sorting change the cache first and then tell the
 * service. Titler creation runs separately, through the titler dialog and the media file manager.
 */
#include <mainpanelcontrollers/AuxController.h>

#include <mainpanelcontrollers/IMainMediaFileManagerCallBack.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

namespace {
LazySingleton<AuxController> gInstance;
constexpr long kServiceId = 18;

// Every field but the client id and the density of the key values travels into the cached item.
void copyAux(SceneCommonDefine::tagAuxItem& to, const SceneCommonDefine::tagAuxItem& from) {
    // The two fields that belong to the cached item are saved around a whole-struct assignment, so
    // a field added to tagAuxItem later travels without a change here.
    const int32_t client = to.iClientID;
    const float density = to.fDensity;
    to = from;
    to.iClientID = client;
    to.fDensity = density;
}

QList<int> toList(const std::vector<int>& ids, int count) {
    QList<int> out;
    // The count is raised to 0 before the cast: a count of -1 would otherwise become a huge size_t
    // and let the whole vector through. With 3 ids, a count of 5 gives 3, a count of 2 gives 2 and
    // a count of -1 gives none.
    const size_t n = std::min(ids.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        out << ids[i];
    return out;
}
} // namespace

IAuxController* IAuxController::getInstance() {
    return AuxController::getInstance();
}

void IAuxController::clearInstance() {
    AuxController::clearInstance();
}

AuxController* AuxController::getInstance() {
    return gInstance.get([] { return new AuxController(); });
}

void AuxController::clearInstance() {
    gInstance.reset();
    // The titler goes after the controller, so the controller's destructor runs while the titler
    // still exists.
    TitlerCallBack::clearInstance();
}

AuxController::AuxController()
    : mList(
          "AuxController",
          [this](int start, int count) {
              if (!mService)
                  return;
              SceneCommonDefine::tagGetAuxList request;
              request.clientID = mClientID;
              request.start = start;
              request.count = count;
              mService->getAUXListBatched(request);
          },
          [this] { loadDone(); }, [](const SceneCommonDefine::tagAuxItem& a) { return a.iAuxID; }, copyAux) {}

AuxController::~AuxController() {
    mList.items().clear();
    mList.added().clear();
    // The service was handed pointers to this object, so both registrations are taken back before
    // the proxy is deleted. They are keyed by the client id, hence the test for -1.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotifyCallBack(mClientID);
    }
    // The controller owns the proxy that the factory created for it.
    delete mService;
    mService = nullptr;
    mFactory = nullptr;
    mProjectNotify = nullptr;
    mMediaFile = nullptr;
    mTitler = nullptr;
    mSubPanel = nullptr;
}

// Can be called repeatedly: each step is skipped once its pointer is set, so no signal gets
// connected twice. If the factory yields no proxy, mService stays null and a later call tries
// again.
void AuxController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    if (!mProjectNotify) {
        mProjectNotify = MainProjectDataManagerNotify::getInstance();
        // A string-based connection is matched at run time, so renaming the signal or the slot
        // still compiles but breaks the reload after a project is loaded.
        connect(mProjectNotify, SIGNAL(signalProjectAUXData()), this, SLOT(slotProjectLoadAUXData()));
    }
    if (!mMediaFile) {
        mMediaFile = IMainMediaFileManagerCallBack::getInstance();
        connect(mMediaFile, &IMainMediaFileManagerCallBack::signalAuxMaxNumberError, this,
                &IAuxController::signalAuxMaxNumberError);
    }
    if (mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<IAuxManager*>(proxy);
    // The cast picks the callback base explicitly, because with several bases its address can
    // differ from this. Registering loads nothing yet; the first load starts in getClientID.
    mService->registerCallBack(static_cast<IAuxManagerCallBack*>(this));
}

void AuxController::setTitlerCallBack(TitlerCallBack* titler) {
    if (!titler)
        return;
    // The old connection is dropped first. Otherwise setting the same titler twice would run the
    // slot twice per created titler, and a replaced one would still reach it.
    if (mTitler)
        disconnect(mTitler, &TitlerCallBack::signalAuxCreateNewCallBack, this,
                   &AuxController::slotAuxCreateNewCallBack);
    mTitler = titler;
    connect(mTitler, &TitlerCallBack::signalAuxCreateNewCallBack, this,
            &AuxController::slotAuxCreateNewCallBack);
}

// The id is needed by everything that follows: the notice registration carries it, and replies are
// ignored while it is -1.
void AuxController::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagIAuxManagerNotify record;
    record.notify = static_cast<IAuxManagerNotify*>(this);
    record.clientID = clientID;
    mService->registerNotifyCallBack(record);
    mService->getTotalOfAUXList(clientID);
}

// Does not set mList.updating, so a load started from here normally ends as a full initialisation.
// The media file name is cleared right after the request, without waiting for the list.
void AuxController::slotProjectLoadAUXData() {
    if (!mService)
        return;
    mService->getTotalOfAUXList(mClientID);
    emit signalClearMediaFilename();
}

void AuxController::getTotalOfAUXListCallBack(int total) {
    if (mClientID != -1)
        mList.onTotal(total);
    // Raised even without a client id, when the list itself ignores the total.
    emit signalGetTotalOfAuxCallbacked(total);
}

void AuxController::getAUXListBatchedCallBack(SceneCommonDefine::tagGetAuxList list) {
    if (mClientID == -1)
        return;
    mList.onBatch(list);
}

// Three outcomes: not updating means a full load, and the panes rebuild; updating with mEditMode
// reports an edit; updating alone reports new items, if the load brought some. Each flag is
// cleared before its signal goes out, so the next load starts from a clean state.
void AuxController::loadDone() {
    if (!mList.updating) {
        emit signalsInitializeAuxCtrl();
        return;
    }
    mList.updating = false;
    if (mEditMode) {
        mEditMode = false;
        emit signalsEditTitler();
        return;
    }
    if (mList.added().empty())
        return;
    emit signalsAddAux();
    // mDeleteInfo is reused to carry the added ids. The second argument of signalsRemoveAUX tells
    // the cases apart: 0 for a delete notice, 1 for removeAux, 2 for items added or a media file
    // opened.
    mDeleteInfo.clear();
    for (int id : mList.addedIds())
        mDeleteInfo << id;
    emit signalsRemoveAUX(mDeleteInfo, 2);
}

void AuxController::onUpdateAux() {
    if (!mService)
        return;
    // Set before the total is requested, so that the load it leads to is taken as an update and
    // not as a full rebuild.
    mList.updating = true;
    mService->getTotalOfAUXList(mClientID);
}

// Shared by the edit and replace notices. The ids are kept at once, but signalsEditTitler waits
// for loadDone, when the cache holds the new values.
void AuxController::editNotice(const std::vector<int>& ids, int count) {
    if (count < 1)
        return;
    mEditInfo = toList(ids, count);
    if (mClientID != -1 && mService) {
        mService->getTotalOfAUXList(mClientID);
        mList.updating = true;
        mEditMode = true;
    }
}

void AuxController::updateAuxEditNotify(std::vector<int> itemIDs, int count, int) {
    editNotice(itemIDs, count);
}

void AuxController::updateAuxReplaceNotify(std::vector<int> itemIDs, int count, int) {
    editNotice(itemIDs, count);
}

void AuxController::updateAuxDeleteNotify(std::vector<int> itemIDs, int count, int) {
    if (count < 1)
        return;
    // Filled before both signals, since signalsDeleteTitler carries no ids itself.
    mDeleteInfo = toList(itemIDs, count);
    emit signalsDeleteTitler();
    emit signalsRemoveAUX(mDeleteInfo, 0);
}

void AuxController::updateInputNameNotify(SceneCommonDefine::tagSystemModifyInputName info) {
    // Flag 1 names an input; only a live AUX source follows the name of its port.
    if (info.listType != 2)
        return;
    for (const auto& item : mList.items()) {
        // Stops at the first match. The signal below goes out whether or not an item matched, so
        // receivers cannot take it as proof that the cache changed.
        if (item->iType == 3 && item->iInputID == info.portNo) {
            item->wstrName = info.name;
            break;
        }
    }
    emit signalSetInputName(info);
}

// The item leaves the cache first, so a receiver of signalsRemoveAUX that reads the list no longer
// finds it. The sub panel is finally handed a default-constructed input item.
void AuxController::removeAux(int id) {
    mList.erase(id);
    if (mService) {
        SceneCommonDefine::tagRemoveOption option;
        option.clientID = mClientID;
        option.itemID = id;
        option.listNo = 0;
        mService->removeAux(option);
    }
    mDeleteInfo = QList<int>{id};
    emit signalsRemoveAUX(mDeleteInfo, 1);
    if (mSubPanel)
        mSubPanel->updatePGM(SceneCommonDefine::tagInputItem());
}

// Which path counts depends on the type. Types 8 to 12 need wstrPath, so type 9 with only a
// thumbnail gives false; other types pass if animated and else need a thumbnail. An unknown id
// gives true.
bool AuxController::isStillAuxFileExitByAuxId(int id) {
    auto item = mList.find(id);
    if (!item)
        return true;
    if (item->iType >= 8 && item->iType <= 12)
        return !item->wstrPath.empty();
    if (item->bIsAnimate)
        return true;
    return !item->wstrThumbnailPath.empty();
}

bool AuxController::isMediaPlayer(int id) const {
    auto item = mList.find(id);
    // Types 10 to 12 are a subset of the 8 to 12 that isStillAuxFileExitByAuxId judges by path;
    // keep the two ranges in step.
    return item && item->iType >= 10 && item->iType <= 12;
}

void AuxController::createTitler(int target) {
    if (!mTitler)
        return;
    mTitler->showTitlerCreate(CALL_TITLER_AUX);
    // Remembered here because the titler's later signal brings only the folder and the files;
    // slotAuxCreateNewCallBack needs the target as well.
    mTitlerTarget = target;
}

void AuxController::editAndDeleteTitler(std::wstring path) {
    if (!mTitler)
        return;
    _SHOW_TITLER_PARAMTER p;
    p.layer = 2;
    p.xmlPath = std::move(path);
    mTitler->showTitlerEdit(p);
}

// Reorders the cache at once, without waiting for the service. order must hold count ints; null or
// a count below 1 changes nothing.
void AuxController::sort(int* order, int count) {
    if (count < 1 || !order)
        return;
    std::vector<int> ids(order, order + count);
    mList.reorder(ids);
    if (!mService)
        return;
    SceneCommonDefine::tagOptionSortList sorted;
    sorted.clientID = mClientID;
    sorted.itemIDs = ids;
    // Four for each id, the size of an int: 3 ids give 12.
    sorted.dataSize = count * 4;
    mService->setAuxOrder(sorted);
}

// Repeats the last creation from the three kept values; the final true sets it apart from the
// first attempt, which passes false.
void AuxController::updateAddNumber() {
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1)
        return;
    mMediaFile->creatNewTitlerInAux(mTitlerFolder, mTitlerTarget, mTitlerFiles, true);
}

void AuxController::slotAuxCreateNewCallBack(std::wstring forderPath, VECTOR_STRING pathlist) {
    if (!mMediaFile || mMediaFile->getCurrentClientID() == -1)
        return;
    mTitlerFiles = std::move(pathlist);
    // The folder is passed on before it is moved into mTitlerFolder; the other way round the
    // manager would receive a moved-from string.
    mMediaFile->creatNewTitlerInAux(forderPath, mTitlerTarget, mTitlerFiles, false);
    mTitlerFolder = std::move(forderPath);
}

void AuxController::slotMediaFileOpenedAtSubPanel(std::wstring path, std::wstring name) {
    LOG_USER_OPERATE(L"AuxController", 111, L"[slotUpdateMediaFileName] " + path);
    LOG_USER_OPERATE(L"AuxController", 111, L"[slotUpdateMediaFileName] " + name);
    emit signalMediaFileOpenedAtSubPanel(path, name);
    // The list is not reloaded: the fixed media player id is reported with 2, the same code
    // loadDone uses for added items.
    mDeleteInfo = QList<int>{kMediaPlayerAuxId};
    emit signalsRemoveAUX(mDeleteInfo, 2);
}
