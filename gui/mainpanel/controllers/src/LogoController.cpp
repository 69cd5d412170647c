/*
 * Manages two logo layers with the same code, each with its own cached list, pending ids and
 * flags, selected by a layer index of 0 or 1. A notice or a project load asks the service for a
 * layer's total; the total leads to batches, and the finished list arrives in loadDone. There the
 * two loaded flags decide whether both layers are announced together as an initialisation or one
 * layer as an update. Only the calls to the service and the signals split by layer.
 */
#include <mainpanelcontrollers/LogoController.h>

#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<LogoController> gInstance;
constexpr long kServiceId = 48;

// The fields a cached logo takes from a received one; its client id and layer stay its own.
void copyLogo(SceneCommonDefine::tagLOGOItem& to, const SceneCommonDefine::tagLOGOItem& from) {
    // The fields are copied one by one, so a field added to tagLOGOItem reaches an already cached
    // logo only if it is added here too.
    to.iLogoID = from.iLogoID;
    to.fPosX = from.fPosX;
    to.fPosY = from.fPosY;
    to.iYear = from.iYear;
    to.iMonth = from.iMonth;
    to.iDay = from.iDay;
    to.iWidth = from.iWidth;
    to.iHeight = from.iHeight;
    to.wstrName = from.wstrName;
    to.wstrMiddlePath = from.wstrMiddlePath;
    to.wstrThumbnailPath = from.wstrThumbnailPath;
}

QList<int> toList(const std::vector<int>& ids, int count) {
    QList<int> out;
    // The smaller of the vector's size and the count wins, and a negative count becomes 0 before
    // the cast, which would otherwise turn it into a huge number. With 3 ids, a count of 2 gives 2
    // and a count of -1 gives none.
    const size_t n = std::min(ids.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i)
        out << ids[i];
    return out;
}
} // namespace

ILogoController* ILogoController::getInstance() {
    return LogoController::getInstance();
}

void ILogoController::clearInstance() {
    LogoController::clearInstance();
}

LogoController* LogoController::getInstance() {
    return gInstance.get([] { return new LogoController(); });
}

void LogoController::clearInstance() {
    gInstance.reset();
}

LogoController::Layer::Layer(mainpanel::MergedListLoad<SceneCommonDefine::tagLOGOItem>::Request request,
                             mainpanel::MergedListLoad<SceneCommonDefine::tagLOGOItem>::Done done,
                             const char* name)
    : list(
          name, std::move(request), std::move(done),
          [](const SceneCommonDefine::tagLOGOItem& l) { return l.iLogoID; }, copyLogo) {}

// Each entry's lambdas carry a fixed index that must match the entry's place in mLayers; swapped,
// the replies of one layer would be handled as the other's.
LogoController::LogoController()
    : mLayers{
          Layer([this](int s, int c) { requestBatch(0, s, c); }, [this] { loadDone(0); }, "LogoController 1"),
          Layer([this](int s, int c) { requestBatch(1, s, c); }, [this] { loadDone(1); },
                "LogoController 2")} {}

LogoController::~LogoController() {
    for (Layer& l : mLayers) {
        l.list.items().clear();
        l.list.added().clear();
        l.editIds.clear();
        l.deleteIds.clear();
    }
    // The service holds pointers to this object, so both registrations are withdrawn before the
    // owned proxy is deleted.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotifyCallBack(mClientID);
    }
    delete mService;
    mService = nullptr;
    mFactory = nullptr;
    mSubPanel = nullptr;
    mProjectNotify = nullptr;
}

// Connection and proxy are each made once, guarded by their pointers. If the factory returns no
// proxy, nothing is registered and the next call tries again.
void LogoController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    if (!mProjectNotify) {
        mProjectNotify = MainProjectDataManagerNotify::getInstance();
        // Checked by name at run time, so a renamed slot compiles but no longer reloads the logos
        // with a project.
        connect(mProjectNotify, SIGNAL(signalProjectLogoData()), this, SLOT(slotProjectLoadLogoData()));
    }
    if (mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<ILogoManager*>(proxy);
    mService->registerCallBack(static_cast<ILogoManagerCallBack*>(this));
}

// Index 0 is the service's Logo1 list; any other value goes to Logo2.
void LogoController::requestTotal(int layer) {
    if (!mService)
        return;
    if (layer == 0)
        mService->getTotalOfLogo1List(mClientID);
    else
        mService->getTotalOfLogo2List(mClientID);
}

void LogoController::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagLogoManagerNotify record;
    record.notify = static_cast<ILogoManagerNotify*>(this);
    record.clientID = clientID;
    mService->registerNotifyCallBack(record);
    // Both layers are requested together, and loadDone holds back its signal until the second one
    // has finished, in whichever order they end.
    requestTotal(0);
    requestTotal(1);
}

void LogoController::slotProjectLoadLogoData() {
    requestTotal(0);
    requestTotal(1);
}

void LogoController::onUpdate(int layer) {
    // Marks the coming load as an update of this layer alone, so loadDone does not wait for the
    // other one.
    mLayers[layer].list.updating = true;
    requestTotal(layer);
}

void LogoController::requestBatch(int layer, int start, int count) {
    if (!mService)
        return;
    SceneCommonDefine::tagGetLogoList request;
    request.clientID = mClientID;
    request.start = start;
    request.count = count;
    if (layer == 0)
        mService->getLogo1ListBatched(request);
    else
        mService->getLogo2ListBatched(request);
}

void LogoController::onTotal(int layer, int total) {
    if (mClientID != -1)
        mLayers[layer].list.onTotal(total);
}

void LogoController::onBatch(int layer, const SceneCommonDefine::tagGetLogoList& list) {
    if (mClientID != -1)
        mLayers[layer].list.onBatch(list);
}

// In a full load the first layer to finish only sets its loaded flag and returns; the second finds
// that flag, clears both and raises signalsInitializeLogoCtrl once. In an update of one layer the
// other's flag is false, so the code goes on to that layer's own signals.
void LogoController::loadDone(int layer) {
    Layer& l = mLayers[layer];
    Layer& other = mLayers[1 - layer];
    l.loaded = true;
    if (other.loaded) {
        l.loaded = other.loaded = false;
        // The initialisation covers both layers, so updates still marked on either are absorbed by
        // it and not reported separately.
        l.list.updating = other.list.updating = false;
        emit signalsInitializeLogoCtrl();
        return;
    }
    if (!l.list.updating)
        return;
    // Left set, this flag would make the other layer's next load look like the second half of a
    // full load.
    l.loaded = false;
    l.list.updating = false;
    if (l.editPending) {
        l.editPending = false;
        emit layer == 0 ? signalsEditLogo1() : signalsEditLogo2();
    }
    // An edit notice that came while an add's fetch was under way shares that fetch: the logos it
    // brought are reported too (as the title controller does).
    if (!l.list.added().empty())
        emit layer == 0 ? signalsUpdateLogo1() : signalsUpdateLogo2();
}

// Has no early return for an empty notice: a count of 0 gives an empty editIds but still reloads
// the layer. editPending makes loadDone raise the edit signal once the new values are cached.
void LogoController::editNotice(int layer, const std::vector<int>& ids, int count) {
    Layer& l = mLayers[layer];
    l.editIds = toList(ids, count);
    if (mClientID != -1)
        requestTotal(layer);
    l.list.updating = true;
    l.editPending = true;
}

void LogoController::deleteNotice(int layer, const std::vector<int>& ids, int count) {
    Layer& l = mLayers[layer];
    // Cleared before the count is tested, so an empty notice also discards the ids of the previous
    // one.
    l.deleteIds.clear();
    if (count < 1)
        return;
    l.deleteIds = toList(ids, count);
    if (layer == 0) {
        emit signalsDeleteLogo1();
        // The flag tells the source of the removal: false for a notice from the service, true when
        // removeItem started it.
        emit signalsRemoveLogo1(l.deleteIds, false);
    } else {
        emit signalsDeleteLogo2();
        emit signalsRemoveLogo2(l.deleteIds, false);
    }
}

void LogoController::removeItem(int layer, int id) {
    Layer& l = mLayers[layer];
    l.list.erase(id);
    if (mService) {
        SceneCommonDefine::tagRemoveOption option;
        option.clientID = mClientID;
        option.itemID = id;
        // The service counts the lists from 1, so layer 0 becomes list 1 and layer 1 becomes list
        // 2.
        option.listNo = layer + 1;
        mService->removeLogo(option);
    }
    l.deleteIds = QList<int>{id};
    if (layer == 0)
        emit signalsRemoveLogo1(l.deleteIds, true);
    else
        emit signalsRemoveLogo2(l.deleteIds, true);
}

// An unknown id gives false, unlike the similar check for AUX items, which gives true.
bool LogoController::fileExists(int layer, int id) {
    auto item = mLayers[layer].list.find(id);
    return item && !item->wstrThumbnailPath.empty();
}

void LogoController::removeSubTab() {
    if (mSubPanel)
        mSubPanel->removeSubTab();
}

void LogoController::showSubTab(int layer) {
    const int id = mLayers[layer].current;
    // Shows nothing while no logo is selected, which is -1, or when the selected one has no
    // thumbnail path.
    if (id == -1 || !mSubPanel || !fileExists(layer, id))
        return;
    auto item = mLayers[layer].list.find(id);
    if (!item)
        return;
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.iLogoID = id;
    data.fPosX = item->fPosX;
    data.fPosY = item->fPosY;
    // Passed on counting from 0, unlike the listNo that removeItem sends to the service.
    data.iLayer = layer;
    mSubPanel->selectLogo(data);
}
