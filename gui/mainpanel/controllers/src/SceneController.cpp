/*
 * Keeps the panel's copy of the scene list in step with the scene service and marks scenes whose
 * inputs, titles, logos or AUX sources are gone. The client id starts the first load: the total
 * comes back, batches fill mList, and loadEnded tells the panes. Edits go to the service, and most
 * are also applied to the local scene. Changes to media arrive through the slotUpdate slots, which
 * rewrite the stored ids and collect scene ids in mWarned and mCleared for reportWarnings. Those
 * two lists are shared, so each pass empties them before it begins.
 */
#include <mainpanelcontrollers/SceneController.h>

#include <mainpanelcontrollers/INextControllerForLists.h>
#include <mainpanelcontrollers/MainCurrentStatusManagerCallBack.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SceneController> gInstance;
constexpr long kServiceId = 90;

using SceneCommonDefine::tagSceneItem;

// A field refers to a listed id when it holds the id or its missing form; "none" and "gone" never do.
bool refers(int field, int id) {
    // An id of 1005 matches 1005 and -1005. The two markers are ruled out first, because otherwise
    // ids 1 and 2 would match -1 and -2 through the negated comparison.
    return field != -1 && field != -2 && (field == id || field == -id);
}

// The chroma key of a scene's first foreground is stored neutral: no automatic mode, others on.
void neutralKey(tagSceneItem& s) {
    s.sceneItemEffect.fg1.chromakey.eMode = static_cast<decltype(s.sceneItemEffect.fg1.chromakey.eMode)>(0);
    s.sceneItemEffect.fg1.chromakey.bDisableOthers = false;
}
} // namespace

// Fits the shared batch loader to the scene list. The base calls back through the two lambdas to
// ask for a batch and to tell that the load has ended; this class only empties and fills mList.
class SceneController::Load : public mainpanel::BatchedListLoad {
public:
    explicit Load(SceneController* c)
        : BatchedListLoad(
              "SceneController", [c](int start, int count) { c->requestBatch(start, count); },
              [c] { c->loadEnded(); }),
          mController(c) {}
    // The old list stays until a total is accepted, so a total that takeTotal turns down leaves
    // the rows alone.
    void onTotal(int total) {
        if (takeTotal(total))
            clearItems();
    }
    // A batch that is not to be appended is dropped before the list is touched.
    void onBatch(const SceneCommonDefine::tagGetSceneList& list) {
        if (checkBatch(list.start, static_cast<long>(list.items.size()), list.remaining) != Verdict::Append)
            return;
        for (const tagSceneItem& received : list.items) {
            auto item = std::make_shared<tagSceneItem>(received);
            // Checked before it joins the list, so no scene stands there with the warning flag it
            // was received with.
            mController->checkReceived(*item);
            mController->mList.push_back(item);
        }
        // Passes the position just past this batch: a start of 20 with 10 scenes gives 30.
        afterAppend(static_cast<long>(list.start) + static_cast<long>(list.items.size()));
    }

protected:
    // A pane that still holds a scene keeps it; the list only lets go of its handles.
    void clearItems() override { mController->mList.clear(); }

private:
    SceneController* mController;
};

ISceneController* ISceneController::getInstance() {
    return SceneController::getInstance();
}

void ISceneController::clearInstance() {
    SceneController::clearInstance();
}

SceneController* SceneController::getInstance() {
    return gInstance.get([] { return new SceneController(); });
}

void SceneController::clearInstance() {
    gInstance.reset();
}

SceneController::SceneController() : mLoad(std::make_unique<Load>(this)) {}

SceneController::~SceneController() {
    mList.clear();
    // An id of -1 means none was ever received, so there is nothing to unregister. The call needs
    // the proxy and has to come before the delete.
    if (mClientID != -1 && mSceneManager)
        mSceneManager->unregisterCallBack(mClientID);
    // Of the raw pointers here only the proxy is owned; the others are merely let go.
    delete mSceneManager;
    mSceneManager = nullptr;
    mNext = nullptr;
    mFactory = nullptr;
    mStatus = nullptr;
}

// A null factory changes nothing. A second call renews the status manager and the factory but
// keeps the proxy, so callbacks are registered once. As the proxy is a void pointer, kServiceId
// and the cast belong together.
void SceneController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mStatus = MainCurrentStatusManagerCallBack::getInstance();
    mFactory = factory;
    if (mSceneManager)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mSceneManager = static_cast<ISceneManager*>(proxy);
    mSceneManager->registerCallBack(static_cast<ISceneManagerCallBack*>(this));
}

// Takes the id in and starts the first load with it. Without a proxy the id is only remembered and
// no load begins.
void SceneController::getClientID(int clientID) {
    mClientID = clientID;
    if (mSceneManager)
        mSceneManager->getTotalOfSceneList(clientID);
}

// Dropping a waiting refresh loses nothing, since this load reads the whole list anyway.
void SceneController::reloadSceneDataFromCommon() {
    // A project's load reads the whole list and ends as a first load does.
    mRefreshing = mRefreshPending = false;
    if (mSceneManager)
        mSceneManager->getTotalOfSceneList(mClientID);
}

// Called by Load for each stretch it wants. The scenes come back through
// getSceneListBatchCallBack, not from this call.
void SceneController::requestBatch(int start, int count) {
    if (!mSceneManager)
        return;
    SceneCommonDefine::tagGetSceneList request;
    request.clientID = mClientID;
    request.start = start;
    request.count = count;
    mSceneManager->getSceneListBatch(request);
}

// Ends both kinds of load: a refresh tells the panes that the list changed, any other load tells
// them to initialise.
void SceneController::loadEnded() {
    if (mRefreshing) {
        mRefreshing = false;
        emit signalSceneListChanged();
    } else {
        // The flag is up only while the signal is being emitted, so only slots that run directly
        // within it can see it.
        mInitialisePending = true;
        emit signalsInitializeSceneCtrl();
        mInitialisePending = false;
    }
    // Left until the panes have been told of the load that just ended. However many orders came in
    // meanwhile, they lead to one further read.
    if (mRefreshPending) {
        mRefreshPending = false;
        refresh();
    }
}

// The back-end sends the stored order when another client changed the scenes or their order (and to
// this panel when the order it sent was completed): a list that no longer stands in that order is
// read again, so that the rows, and every order stored from them, follow the back-end's.
void SceneController::getSceneSortListCallBack(SceneCommonDefine::tagSceneSortList order) {
    if (mClientID == -1)
        return;
    // Halfway through a load mList is incomplete and would differ from any full order, so the
    // comparison is put off and a fresh read is made at the end.
    if (mLoad->loading()) {
        mRefreshPending = true;
        return;
    }
    std::vector<int> held;
    for (const Scene& s : mList)
        held.push_back(s->iSceneID);
    // Compares length and sequence: held 3, 1, 2 against a sent 1, 2, 3 leads to a new read, as
    // does an added or removed scene. An equal order costs nothing.
    if (std::vector<int>(order.sceneIDs.begin(), order.sceneIDs.end()) != held)
        refresh();
}

void SceneController::refresh() {
    if (!mSceneManager)
        return;
    // Set before the request, so that loadEnded finds it and reports a change instead of an
    // initialisation.
    mRefreshing = true;
    mSceneManager->getTotalOfSceneList(mClientID);
}

void SceneController::getTotalOfSceneListCallBack(int count) {
    if (mClientID == -1)
        return;
    mLoad->onTotal(count);
}

void SceneController::getSceneListBatchCallBack(SceneCommonDefine::tagGetSceneList list) {
    if (mClientID == -1)
        return;
    mLoad->onBatch(list);
}

// Any negative id counts as gone; other ids are put to NEXT, and without NEXT they count as
// present. With an effect the background and first foreground decide, and iInput is not looked at.
bool SceneController::inputMissing(const tagSceneItem& s) {
    auto gone = [this](int id) { return id < 0 || (mNext && !mNext->isInputItemExitByInputID(id)); };
    if (s.bIsEffectExist) {
        if (gone(s.iBGInput) || gone(s.iFGInput1))
            return true;
        // The second foreground matters only for effects of type 2. For other types a stale id in
        // iFGInput2 does not mark the scene.
        return mNext && mNext->getEffectTypeByEffectId(s.iEffect) == 2 && gone(s.iFGInput2);
    }
    // Unlike a title's, logo's or AUX's "none", a scene without an input (-1) is marked too: taken to
    // NEXT it has no picture to show. The mark says nothing of the scene's own thumbnail, which the row
    // shows whenever its file is there.
    return gone(s.iInput);
}

// A title the scene does not use is never missing. Below -1 lie both forms written by updatePlain,
// -2 and a negated id such as -3005; -1 alone is not taken as missing here but is still put to
// NEXT.
bool SceneController::title1Missing(const tagSceneItem& s) {
    return s.bIsTitle1Exist && (s.iTitle1 < -1 || (mNext && !mNext->isStillTitle1FileIsExit(s.iTitle1)));
}

bool SceneController::title2Missing(const tagSceneItem& s) {
    return s.bIsTitle2Exist && (s.iTitle2 < -1 || (mNext && !mNext->isStillTitle2FileIsExit(s.iTitle2)));
}

// Logos have a single missing form, -2, because updateLogo never stores a negated id.
bool SceneController::logo1Missing(const tagSceneItem& s) {
    return s.bIsLogo1Exist && (s.iLogo1 == -2 || (mNext && !mNext->isLogo1FileIsExit(s.iLogo1)));
}

bool SceneController::logo2Missing(const tagSceneItem& s) {
    return s.bIsLogo2Exist && (s.iLogo2 == -2 || (mNext && !mNext->isLogo2FileIsExit(s.iLogo2)));
}

bool SceneController::auxMissing(const tagSceneItem& s) {
    return s.bIsAuxExist && (s.iAux < -1 || (mNext && !mNext->isStillAuxFileIsExit(s.iAux)));
}

bool SceneController::fileMissing(const tagSceneItem& s) {
    return inputMissing(s) || title1Missing(s) || title2Missing(s) || logo1Missing(s) || logo2Missing(s) ||
           auxMissing(s);
}

// Reports the scene's state even when the flag did not change, unlike reEvaluate. It empties the
// shared lists, so it must not be called while a slot is still collecting in them.
void SceneController::checkReceived(tagSceneItem& s) {
    s.bIsFileWarningExist = fileMissing(s);
    mWarned.clear();
    mCleared.clear();
    (s.bIsFileWarningExist ? mWarned : mCleared).append(s.iSceneID);
    reportWarnings();
}

// Notes the scene only when its state flips, which keeps unchanged scenes out of the message. The
// caller has to call reportWarnings afterwards.
void SceneController::reEvaluate(tagSceneItem& s) {
    const bool missing = fileMissing(s);
    if (missing == s.bIsFileWarningExist)
        return;
    s.bIsFileWarningExist = missing;
    (missing ? mWarned : mCleared).append(s.iSceneID);
}

void SceneController::reportWarnings() {
    if (!mSceneManager)
        return;
    auto send = [this](const QList<int>& ids, bool set) {
        // An empty list sends no message, so a pass that changed nothing stays silent.
        if (ids.isEmpty())
            return;
        SceneCommonDefine::tagSceneFileWarning w;
        w.clientID = mClientID;
        w.sceneIDs.assign(ids.begin(), ids.end());
        w.count = ids.size();
        // The size is in bytes at four per id: three scenes give a count of 3 and a size of 12.
        w.dataSize = 4 * ids.size();
        if (set)
            mSceneManager->setSceneFileWarning(w);
        else
            mSceneManager->resetSceneFileWarning(w);
    };
    send(mWarned, true);
    send(mCleared, false);
}

// Sets the warning without asking fileMissing, so a scene whose id is kept as it is, such as input
// 1009, is marked as well. The field must be one of this same scene's.
void SceneController::mark(tagSceneItem& s, int32_t& field, int value) {
    field = value;
    s.bIsFileWarningExist = true;
    mWarned.append(s.iSceneID);
    emit signalShowWarningInfo(s.iSceneID, true);
}

// Getting one item back does not have to clear the warning, as another may still be missing. The
// signal therefore carries the flag worked out anew.
void SceneController::restore(tagSceneItem& s, int32_t& field, int id) {
    field = id;
    reEvaluate(s);
    emit signalShowWarningInfo(s.iSceneID, s.bIsFileWarningExist);
}

// One loop serves titles, AUX and inputs, the pointer to member choosing the field. Mode 2 brings
// ids back, modes 0 and 1 mark them as missing, and other modes do nothing. It walks mList, which
// slotUpdateSceneDataByInput relies on.
void SceneController::updatePlain(const QList<int>& ids, int mode, Kind kind, int32_t tagSceneItem::*field) {
    if (mode < 0 || mode > 2)
        return;
    for (const Scene& scene : mList) {
        tagSceneItem& s = *scene;
        int32_t& f = s.*field;
        for (int id : ids) {
            if (!refers(f, id))
                continue;
            // The listed id's range tells whether its missing form can be kept (inputs above 1000,
            // AUX sources above 2000, titles above 3000); the media player's own input and AUX
            // source stay as they are when their clip is deleted.
            const int floor = kind == Kind::Title ? 3000 : kind == Kind::Aux ? 2000 : 1000;
            // A title stored as -3005 becomes 3005 again when 3005 is listed. One stored as -2 has
            // lost its id and never gets past refers, so it cannot be brought back this way.
            if (mode == 2) {
                if (kind == Kind::Input || id > floor)
                    restore(s, f, id);
            } else if (mode == 1 || kind == Kind::Title) {
                // Title 3005 becomes -3005, from which the id can be recovered, while title 3000
                // becomes -2.
                mark(s, f, id > floor ? -id : -2);
            } else if (kind == Kind::Aux) {
                // In mode 0, AUX 2000 becomes -2, 2005 becomes -2005, and 2009 or above keeps its
                // id.
                mark(s, f, id <= 2000 ? -2 : id < 2009 ? -id : id);
            } else {
                // In mode 0, input 1000 becomes -2, 1005 becomes -1005, and 1009 keeps its id.
                mark(s, f, id == 1009 ? id : id > 1000 ? -id : -2);
            }
            // A field holds one reference, so the remaining ids must not be compared with the
            // value just written.
            break;
        }
    }
}

// Matches the plain id only and always stores -2. The old id is lost, so there is no restoring
// counterpart as updatePlain has in mode 2.
void SceneController::updateLogo(const QList<int>& ids, int32_t tagSceneItem::*field) {
    for (const Scene& scene : mList)
        for (int id : ids)
            if ((*scene).*field == id) {
                mark(*scene, (*scene).*field, -2);
                break;
            }
}

// The ids of all scenes touched are gathered first, so one update sends at most two messages, one
// for warned and one for cleared scenes. The slots below follow the same order: empty, update,
// report.
void SceneController::slotUpdateSceneDataByTitle1(QList<int> ids, int mode) {
    mWarned.clear();
    mCleared.clear();
    updatePlain(ids, mode, Kind::Title, &tagSceneItem::iTitle1);
    reportWarnings();
}

void SceneController::slotUpdateSceneDataByTitle2(QList<int> ids, int mode) {
    mWarned.clear();
    mCleared.clear();
    updatePlain(ids, mode, Kind::Title, &tagSceneItem::iTitle2);
    reportWarnings();
}

void SceneController::slotUpdateSceneDataByAux(QList<int> ids, int mode) {
    mWarned.clear();
    mCleared.clear();
    updatePlain(ids, mode, Kind::Aux, &tagSceneItem::iAux);
    reportWarnings();
}

// The second argument is unused, as logos are handled the same way whatever it says.
void SceneController::slotUpdateSceneDataByLogo1(QList<int> ids, bool) {
    mWarned.clear();
    mCleared.clear();
    updateLogo(ids, &tagSceneItem::iLogo1);
    reportWarnings();
}

void SceneController::slotUpdateSceneDataByLogo2(QList<int> ids, bool) {
    mWarned.clear();
    mCleared.clear();
    updateLogo(ids, &tagSceneItem::iLogo2);
    reportWarnings();
}

void SceneController::slotUpdateSceneDataByInput(QList<int> ids, int mode) {
    mWarned.clear();
    mCleared.clear();
    if (mode < 0 || mode > 2) {
        // Both lists have just been emptied, so this sends nothing.
        reportWarnings();
        return;
    }
    // Scenes without effect follow the plain rule on their background input.
    SceneList plain, effect;
    for (const Scene& s : mList)
        (s->bIsEffectExist ? effect : plain).push_back(s);
    // updatePlain walks mList, so for its run the list holds only the scenes without effect. The
    // handles are shared and the edits reach the real scenes. The second swap must follow, or the
    // scenes with an effect would be lost from the list.
    std::swap(mList, plain);
    updatePlain(ids, mode, Kind::Input, &tagSceneItem::iInput);
    std::swap(mList, plain);
    for (const Scene& scene : effect) {
        tagSceneItem& s = *scene;
        // Without NEXT the effect's type is unknown and the second foreground is left untouched.
        const bool twoFG = mNext && mNext->getEffectTypeByEffectId(s.iEffect) == 2;
        bool changed = false;
        for (int id : ids) {
            auto apply = [&](int32_t& f, bool fg) {
                if (!refers(f, id))
                    return;
                int value;
                if (mode == 2)
                    value = id;
                else if (mode == 1)
                    value = id > 1000 ? -id : -2;
                else if (fg)
                    value = id >= 1009 ? id : id > 1000 ? -id : -2;
                else
                    value = id == 1009 ? id : id > 1000 ? -id : -2;
                if (f != value) {
                    f = value;
                    changed = true;
                } else if (mode != 2) {
                    changed = true; // a kept reference is still warned
                }
            };
            apply(s.iInput, false);
            apply(s.iBGInput, false);
            apply(s.iFGInput1, true);
            if (twoFG)
                apply(s.iFGInput2, true);
        }
        // Done once after all ids and fields, because several inputs of one scene may change in
        // the same update and the warning depends on them together.
        if (changed) {
            reEvaluate(s);
            emit signalShowWarningInfo(s.iSceneID, s.bIsFileWarningExist);
        }
    }
    reportWarnings();
}

// Nothing is added to the list here; the new scene, with its id, comes in through
// CreateSceneCallBack.
void SceneController::slotCreateScene() {
    if (mSceneManager)
        mSceneManager->createScene(mClientID);
}

// With a full disk no scene joins the list and the current one stays selected; the panes only hear
// that creation failed.
void SceneController::CreateSceneCallBack(SceneCommonDefine::tagCreateSceneParam param) {
    if (param.isDiskFull) {
        emit signalCreateSceneFinish(false);
        return;
    }
    const tagSceneItem& r = param.item;
    // The fields are copied one by one, so one that is not listed below keeps its default in the
    // local scene. A field added to the struct needs a line here and in saveScene if it is to be
    // carried over.
    auto item = std::make_shared<tagSceneItem>();
    item->iSceneID = r.iSceneID;
    item->wstrName = r.wstrName;
    item->iInput = r.iInput;
    item->wstrThumbnail = r.wstrThumbnail;
    item->bIsAnimate = r.bIsAnimate;
    item->iLogo1 = r.iLogo1;
    item->iLogo2 = r.iLogo2;
    item->iTitle1 = r.iTitle1;
    item->iTitle2 = r.iTitle2;
    item->iAux = r.iAux;
    item->iEffect = r.iEffect;
    item->iTrans = r.iTrans;
    item->bIsLogo1Display = r.bIsLogo1Display;
    item->bIsLogo2Display = r.bIsLogo2Display;
    item->bIsTitle1Display = r.bIsTitle1Display;
    item->bIsTitle2Display = r.bIsTitle2Display;
    item->bIsLogo1Exist = r.bIsLogo1Exist;
    item->bIsLogo2Exist = r.bIsLogo2Exist;
    item->bIsTitle1Exist = r.bIsTitle1Exist;
    item->bIsTitle2Exist = r.bIsTitle2Exist;
    item->bIsEffectExist = r.bIsEffectExist;
    item->bIsTransExist = r.bIsTransExist;
    item->bIsAuxExist = r.bIsAuxExist;
    item->bIsFileWarningExist = r.bIsFileWarningExist;
    item->iFGInput1 = r.iFGInput1;
    item->iFGInput2 = r.iFGInput2;
    item->iBGInput = r.iBGInput;
    item->eEffectSize = r.eEffectSize;
    item->wstrEffectCurrentSelect = r.wstrEffectCurrentSelect;
    item->FG1SnapShot = r.FG1SnapShot;
    item->FG2SnapShot = r.FG2SnapShot;
    item->BGSnapShot = r.BGSnapShot;
    item->eTranslationType = r.eTranslationType;
    item->sceneItemEffect = r.sceneItemEffect;
    // Only the list's copy gets the neutral key; the received item handed to NEXT keeps its own.
    neutralKey(*item);
    mCurrentSceneID = item->iSceneID;
    if (mNext)
        mNext->setSaveSceneItem(&param.item);
    mList.push_back(item);
    checkReceived(*item);
    // Emitted after the scene has been appended and checked, so a slot that calls
    // getCreateSceneItem gets this scene with its final warning flag.
    emit signalCreateSceneFinish(true);
}

// Asks the service to save, then brings the local scene level with what NEXT currently shows.
// Without NEXT or a matching local scene only the request goes out. The id, name and thumbnail are
// not copied and stay the scene's own.
void SceneController::saveScene(int sceneID) {
    if (mSceneManager)
        mSceneManager->saveScene({mClientID, sceneID});
    if (!mNext)
        return;
    tagSceneItem* n = mNext->getCurrentSceneItem();
    Scene local = getSceneDataItem(sceneID);
    if (!n || !local)
        return;
    tagSceneItem& s = *local;
    s.iLogo1 = n->iLogo1;
    s.iLogo2 = n->iLogo2;
    s.iTitle1 = n->iTitle1;
    s.iTitle2 = n->iTitle2;
    s.bIsLogo1Display = n->bIsLogo1Display;
    s.bIsLogo2Display = n->bIsLogo2Display;
    s.bIsTitle1Display = n->bIsTitle1Display;
    s.bIsTitle2Display = n->bIsTitle2Display;
    s.iAux = n->iAux;
    s.iEffect = n->iEffect;
    s.iTrans = n->iTrans;
    s.eTranslationType = n->eTranslationType;
    s.iLastSnapShotID = n->iLastSnapShotID;
    s.eEffectSize = n->eEffectSize;
    s.iFGInput1 = n->iFGInput1;
    s.iFGInput2 = n->iFGInput2;
    s.iBGInput = n->iBGInput;
    s.FG1SnapShot = n->FG1SnapShot;
    s.FG2SnapShot = n->FG2SnapShot;
    s.BGSnapShot = n->BGSnapShot;
    s.bIsLogo1Exist = n->bIsLogo1Exist;
    s.bIsLogo2Exist = n->bIsLogo2Exist;
    s.bIsTitle1Exist = n->bIsTitle1Exist;
    s.bIsTitle2Exist = n->bIsTitle2Exist;
    s.bIsEffectExist = n->bIsEffectExist;
    s.bIsTransExist = n->bIsTransExist;
    s.bIsAuxExist = n->bIsAuxExist;
    s.bIsAuxDisplay = n->bIsAuxDisplay;
    s.bIsEffectDisplay = n->bIsEffectDisplay;
    s.sceneItemEffect = n->sceneItemEffect;
    neutralKey(s);
    if (n->bIsEffectExist) {
        // With an effect the background serves as the scene's input. NEXT's item is changed to
        // match below, so that both agree after the save.
        s.iInput = n->iBGInput;
        // A status other than 0, 1 or 2 leaves the earlier selection in place.
        switch (mNext->getEffectStatus()) {
        case 0:
            s.wstrEffectCurrentSelect = L"BG";
            break;
        case 1:
            s.wstrEffectCurrentSelect = L"FG1";
            break;
        case 2:
            s.wstrEffectCurrentSelect = L"FG2";
            break;
        default:
            break;
        }
        n->iInput = n->iBGInput;
    } else {
        // Without an effect the input doubles as the background: an input of 1003 also gives a
        // background of 1003, both here and in NEXT's item.
        s.wstrEffectCurrentSelect = L"BG";
        s.iInput = n->iInput;
        s.iBGInput = n->iInput;
        n->iBGInput = n->iInput;
    }
    // Items whose files have gone are left out of the saved scene rather than warned.
    if (title1Missing(s)) {
        s.iTitle1 = -1;
        s.bIsTitle1Exist = false;
        s.bIsTitle1Display = true;
    }
    if (title2Missing(s)) {
        s.iTitle2 = -1;
        s.bIsTitle2Exist = false;
        s.bIsTitle2Display = true;
    }
    if (logo1Missing(s)) {
        s.iLogo1 = -1;
        s.bIsLogo1Exist = false;
        s.bIsLogo1Display = true;
    }
    if (logo2Missing(s)) {
        s.iLogo2 = -1;
        s.bIsLogo2Exist = false;
        s.bIsLogo2Display = true;
    }
    if (auxMissing(s)) {
        s.iAux = -1;
        s.bIsAuxExist = false;
        s.bIsAuxDisplay = true;
    }
    // Only the inputs are left to check, since titles, logos and AUX that were missing have just
    // been removed from the scene.
    s.bIsFileWarningExist = inputMissing(s);
    mWarned.clear();
    mCleared.clear();
    (s.bIsFileWarningExist ? mWarned : mCleared).append(s.iSceneID);
    reportWarnings();
    // An effect, a background snapshot, a logo or a title makes the scene not animated at once.
    // Otherwise its input decides, and a still gives false.
    if (s.bIsEffectExist || s.BGSnapShot.bIsExist || s.bIsLogo1Exist || s.bIsLogo2Exist || s.bIsTitle1Exist ||
        s.bIsTitle2Exist)
        s.bIsAnimate = false;
    else
        s.bIsAnimate = !mNext->getStillByInputID(n->iInput);
    mCurrentSceneID = sceneID;
    // Comes last, so that NEXT receives the scene with missing items removed and its flags
    // settled.
    mNext->setSaveSceneItem(&s);
}

void SceneController::setDefualtThumbnail(int sceneID) {
    if (mSceneManager)
        mSceneManager->setDefualtThumbnail({mClientID, sceneID});
}

// Null for an unknown id, which callers have to check. The returned handle shares the scene, so
// changes made through it show in the list.
ISceneController::Scene SceneController::getSceneDataItem(int sceneID) {
    for (const Scene& s : mList)
        if (s->iSceneID == sceneID)
            return s;
    return nullptr;
}

// The row goes at once, without waiting for the service. Erasing invalidates the iterator, so the
// loop must end right there.
void SceneController::removeScene(int sceneID) {
    if (mSceneManager)
        mSceneManager->removeScene({mClientID, sceneID});
    for (auto it = mList.begin(); it != mList.end(); ++it)
        if ((*it)->iSceneID == sceneID) {
            mList.erase(it);
            return;
        }
}

void SceneController::renameScene(int sceneID, std::wstring name) {
    if (mSceneManager) {
        SceneCommonDefine::tagRenameSceneStruct request;
        request.clientID = mClientID;
        request.sceneID = sceneID;
        request.name = name;
        mSceneManager->renameScene(request);
    }
    if (Scene s = getSceneDataItem(sceneID))
        s->wstrName = name;
}

// The id is remembered even if no such scene is held; NEXT is told only when there is one.
void SceneController::selectScene(int sceneID) {
    mCurrentSceneID = sceneID;
    Scene s = getSceneDataItem(sceneID);
    if (mNext && s)
        mNext->setCurrentSceneItem(s.get());
}

// Sends count ids, at four bytes each, and leaves mList as it is. The list follows only when the
// service sends an order back and getSceneSortListCallBack finds it different.
void SceneController::sort(int* order, int count) {
    if (!mSceneManager || !order || count < 0)
        return;
    SceneCommonDefine::tagSceneSortList request;
    request.clientID = mClientID;
    request.sceneIDs.assign(order, order + count);
    request.dataSize = 4 * count;
    mSceneManager->setSceneOrder(request);
}

void SceneController::setTopSceneID(int sceneID) {
    if (mStatus)
        mStatus->setSceneTopID(sceneID);
}

// New scenes are appended, so the last one is the newest right after a creation; any reload may
// put another there. An empty list gives null.
ISceneController::Scene SceneController::getCreateSceneItem() {
    return mList.empty() ? nullptr : mList.back();
}

void SceneController::setSelectSceneTab() {
    if (mStatus)
        mStatus->setSceneInputTab(mTabName);
}

int SceneController::getPortNumByInputID(int inputID) {
    return mNext ? mNext->getPortNumByInputID(inputID) : 0;
}

void SceneController::saveSelectSceneID(int sceneID) {
    if (mStatus)
        mStatus->setSceneID(sceneID);
}

// The result is the second foreground's snapshot flag and not a sign of success; info is filled in
// either case.
bool SceneController::getSceneCheckInfo(SceneCommonDefine::tagSceneCheckInfo& info) {
    info = mCheckInfo;
    return mCheckInfo.bFG2SnapShot;
}

// Reads back what setTopSceneID, saveSelectSceneID and setSelectSceneTab left with the status
// manager. The signal comes after the members are set, so its slots see the new values; without a
// manager the old ones stay and it is still sent.
void SceneController::slotGetCurrentStatusCallBack() {
    if (mStatus) {
        mIsShow = mStatus->getSceneInputTab() == mTabName;
        mCurrentSceneID = mStatus->getSceneID();
        mTopSceneID = mStatus->getSceneTopID();
    }
    emit signalSetCurrentStatus();
}
