/*
 * Holds the effect list fetched from the back-end and passes the selected effect on to the sub
 * panel. setMainPanelFactory creates the service proxy, getClientID asks for the first total, and
 * mFetcher gathers the batches until signalsInitializeEffectCtrl is raised. After that most
 * methods work on the item that mCurrentEffectID selects, reading or changing the cached record
 * without calling the service. mSubTab is the shared record in which clip, gain and density go to
 * the sub panel.
 */
#include <mainpanelcontrollers/EffectController.h>

#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <payload/KeyDefine.h>

#include <syslog.h>

namespace {
LazySingleton<EffectController> gInstance;
constexpr long kServiceId = 31;
constexpr int32_t kChromaModeProp = 0x08000203;
constexpr int32_t kChromaDisableOthersProp = 0x04000202;
} // namespace

IEffectController* IEffectController::getInstance() {
    return EffectController::getInstance();
}

void IEffectController::clearInstance() {
    EffectController::clearInstance();
}

EffectController* EffectController::getInstance() {
    return gInstance.get([] { return new EffectController(); });
}

void EffectController::clearInstance() {
    gInstance.reset();
}

EffectController::EffectController()
    : mFetcher(
          "EffectController",
          [this](int start, int count) {
              // Without a service the request is silently skipped; no batch will come for it.
              if (!mService)
                  return;
              SceneCommonDefine::tagGetEffectList request;
              request.clientID = mClientID;
              request.start = start;
              request.count = count;
              mService->getEffectListBatched(request);
          },
          [this] { emit signalsInitializeEffectCtrl(); }) {
    // What gettagEffectData returns while no effect is selected: effect 0, no clip or gain, full
    // density of 1.
    mSubTab.iClientID = 2;
    mSubTab.iEffectID = 0;
    mSubTab.fClip = 0.0f;
    mSubTab.fGain = 0.0f;
    mSubTab.fDensity = 1.0f;
}

EffectController::~EffectController() {
    mFetcher.items().clear();
    // Unregistered before the delete below, because the service was given a pointer to this
    // object; the registration is keyed by the client id.
    if (mClientID != -1 && mService)
        mService->unregisterCallBack(mClientID);
    delete mService;
    mService = nullptr;
    mFactory = nullptr;
    mProjectNotify = nullptr;
    mSubPanel = nullptr;
}

// Repeated calls are harmless to the connection and the proxy, since each is made only while its
// pointer is null. A failed creation leaves mService null, so a later call tries again.
void EffectController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    if (!mProjectNotify) {
        mProjectNotify = MainProjectDataManagerNotify::getInstance();
        // Matched by name at run time: renaming either end still compiles, but effects are then no
        // longer reloaded with a project.
        connect(mProjectNotify, SIGNAL(signalProjectEffectData()), this, SLOT(slotProjectLoadEffectData()));
    }
    if (mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<IEffectManager*>(proxy);
    mService->registerCallBack(static_cast<IEffectManagerCallBack*>(this));
}

void EffectController::getClientID(int clientID) {
    // Stored before the total is requested, since both reply handlers ignore what comes in while
    // the id is -1.
    mClientID = clientID;
    if (mService)
        mService->getTotalOfEffectList(clientID);
}

void EffectController::slotProjectLoadEffectData() {
    if (mService)
        mService->getTotalOfEffectList(mClientID);
}

void EffectController::getTotalOfEffectListCallBack(int total) {
    if (mClientID != -1)
        mFetcher.onTotal(total);
}

void EffectController::getEffectListBatchedCallBack(SceneCommonDefine::tagGetEffectList list) {
    if (mClientID != -1)
        mFetcher.onBatch(list);
}

// Looks up by position, counting from 1: id 3 means items[2], while 0 or an id past the end gives
// null. The raw pointer stays owned by the list, so use it at once and do not keep it across a
// reload.
SceneCommonDefine::tagEffectItem* EffectController::current() {
    const auto& items = mFetcher.items();
    if (mCurrentEffectID < 1 || static_cast<size_t>(mCurrentEffectID) > items.size())
        return nullptr;
    return items[static_cast<size_t>(mCurrentEffectID - 1)].get();
}

// Looks up by the record's own iID, not by position as current() does, so the two agree only while
// the list is ordered by ids counting from 1. The returned shared_ptr keeps the item alive even if
// the list drops it.
std::shared_ptr<SceneCommonDefine::tagEffectItem> EffectController::getEffectDataItem(int id) {
    for (const auto& item : mFetcher.items())
        if (item->effect.iID == id)
            return item;
    return nullptr;
}

// Counts the keys in use, with fg1 as the precondition: fg1 alone gives 1, both give 2, and fg2
// without fg1 gives 0, as does an unknown id.
int EffectController::getEffectTypeByEffectId(int id) {
    auto item = getEffectDataItem(id);
    if (!item || !item->effect.fg1.bIsKeyOn)
        return 0;
    return item->effect.fg2.bIsKeyOn ? 2 : 1;
}

// The argument is ignored; mCurrentEffectID decides which effect is shown.
void EffectController::showEffectSubTab(int) {
    if (mCurrentEffectID < 1 || mCurrentEffectID > kEffectCount || !mSubPanel)
        return;
    SceneCommonDefine::tagEffectItem* item = current();
    if (!item)
        return;
    mSubTab.iEffectID = mCurrentEffectID;
    // The sub panel's record has no position fields of its own in use here: fClip carries the x
    // position, fGain the y position and fDensity the size of fg1. setEffectOneFGPos relies on the
    // same mapping.
    mSubTab.fClip = item->effect.fg1.tform.posParam.fPosX;
    mSubTab.fGain = item->effect.fg1.tform.posParam.fPosY;
    mSubTab.fDensity = item->effect.fg1.tform.fSize;
    mSubPanel->selectEffect(mSubTab);
}

// Refreshes the three values from the cached item first. With no current item the last stored
// values are returned, and iEffectID is not touched in either case.
SubCommonDefine::_tagEffectData EffectController::gettagEffectData() {
    if (SceneCommonDefine::tagEffectItem* item = current()) {
        mSubTab.fClip = item->effect.fg1.tform.posParam.fPosX;
        mSubTab.fGain = item->effect.fg1.tform.posParam.fPosY;
        mSubTab.fDensity = item->effect.fg1.tform.fSize;
    }
    return mSubTab;
}

void EffectController::setEffectOneFGPos(float x, float y) {
    SceneCommonDefine::tagEffectItem* item = current();
    if (!item)
        return;
    mSubTab.iEffectID = 1;
    mSubTab.fClip = x;
    mSubTab.fGain = y;
    // The cached item is changed along with mSubTab, because gettagEffectData copies the position
    // back from the item and would otherwise undo the change.
    item->effect.fg1.tform.posParam.fPosX = x;
    item->effect.fg1.tform.posParam.fPosY = y;
}

void EffectController::setEffectOneFGSize(float size) {
    if (!current())
        return;
    mSubTab.iEffectID = 1;
    mSubTab.fDensity = size;
}

void EffectController::setEffectChromakey(SceneCommonDefine::tagSceneItem scene) {
    // Replaces the whole record, iID included, and getEffectDataItem searches by that iID from
    // then on.
    if (SceneCommonDefine::tagEffectItem* item = current())
        item->effect = scene.sceneItemEffect;
}

void EffectController::setChromakeyFRGD1AutoInfo(SceneCommonDefine::tagChromakeyAutoInfo info) {
    // Only ccParam is taken over; the other chroma key settings of fg1 stay as they are.
    if (auto item = getEffectDataItem(mCurrentEffectID))
        item->effect.fg1.chromakey.ccParam = info.ccParam;
}

void EffectController::setFGProp(SceneCommonDefine::tagFGProp prop) {
    // The effect record's own store reads the property table: the selector picks the foreground
    // (the priority switch is the effect's), codes outside the table change nothing.
    if (auto item = getEffectDataItem(mCurrentEffectID))
        item->effect.SetFGProp(prop);
}

// Sends two properties for FG1 through the mNextFGProp hook and does nothing if none is set. The
// cached effect is not changed here.
void EffectController::resetAutoChromakey() {
    if (!mNextFGProp)
        return;
    SceneCommonDefine::tagFGProp mode;
    mode.eFGNo = KeyDefine::FG1;
    mode.ePropID = static_cast<KeyDefine::FG_PROP_ID_t>(kChromaModeProp);
    mode.bIsSave = true;
    // The value goes in the field that fits the property: iValue for the mode, bValue for the
    // switch below.
    mode.iValue = 0;
    mNextFGProp(mode);
    SceneCommonDefine::tagFGProp others;
    others.eFGNo = KeyDefine::FG1;
    others.ePropID = static_cast<KeyDefine::FG_PROP_ID_t>(kChromaDisableOthersProp);
    others.bIsSave = true;
    others.bValue = false;
    mNextFGProp(others);
}

void EffectController::removeEffectSubTab() {
    if (mSubPanel)
        mSubPanel->removeSubTab();
}

// The argument is ignored in favour of mCurrentEffectID. If that id is not in the list, the panel
// gets pattern 0 and no status; otherwise the status goes first and the pattern second.
void EffectController::slotChangeEffectStatus(int) {
    LOG_EVENT(LOG_DEBUG, "EffectController", 200, "### EffectController::slotChangeEffectStatus %d",
              mCurrentEffectID);
    if (!mSubPanel)
        return;
    auto item = getEffectDataItem(mCurrentEffectID);
    if (!item) {
        mSubPanel->setEffectPattern(0);
        return;
    }
    SceneCommonDefine::tagEffectStatus status;
    status.status = mCurrentEffectID;
    status.kind = mEffectSelect;
    status.effect = item->effect;
    mSubPanel->sendEffectStatus(status);
    mSubPanel->setEffectPattern(mCurrentEffectID);
}
