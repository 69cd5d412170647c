/*
 * Holds the snapshot lists of the cameras, the current camera and the snapshot chosen on each. A
 * client ID or a project load makes the manager start a load: initializeCallBack() receives the
 * total, requestBatch() asks for one batch at a time, and the list callback stores it and asks for
 * the next until the total is reached and signalsInitializeCameraCtrl is emitted. Save, rename and
 * delete go to the snapshot controller, and the last two are also written into the local lists.
 */
#include <mainpanelcontrollers/MainCameraController.h>

#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <algorithm>
#include <syslog.h>

namespace {
LazySingleton<MainCameraController> gInstance;
constexpr long kSsManagerId = 27;
constexpr long kSnapShotControllerId = 94;
} // namespace

IMainCameraController* IMainCameraController::getInstance() {
    return MainCameraController::getInstance();
}

void IMainCameraController::clearInstance() {
    MainCameraController::clearInstance();
}

MainCameraController* MainCameraController::getInstance() {
    return gInstance.get([] { return new MainCameraController(); });
}

void MainCameraController::clearInstance() {
    gInstance.reset();
}

MainCameraController::MainCameraController() = default;

MainCameraController::~MainCameraController() {
    if (mClientID != -1 && mSsManager)
        mSsManager->unregisterCallBack(mClientID);
    delete mSsManager;
    delete mSnapShotController;
    mSsManager = nullptr;
    mSnapShotController = nullptr;
}

void MainCameraController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    mMainPanelFactory = factory;
    // Qt would make a second connection on a repeated call and run the slot twice per signal,
    // hence the guard.
    if (!mProjectDataNotify) {
        mProjectDataNotify = MainProjectDataManagerNotify::getInstance();
        connect(mProjectDataNotify, SIGNAL(signalProjectCAMData()), this, SLOT(slotProjectLoadCAMData()));
    }
    if (!mSnapShotController) {
        void* proxy = nullptr;
        factory->createInstance(kSnapShotControllerId, &proxy);
        mSnapShotController = static_cast<ISnapShotController*>(proxy);
    }
    if (!mSsManager) {
        void* proxy = nullptr;
        factory->createInstance(kSsManagerId, &proxy);
        // Casting a null proxy gives a null pointer, so the check that follows covers a failed
        // creation, and a later call tries again.
        mSsManager = static_cast<ICameraSsManager*>(proxy);
        if (mSsManager)
            mSsManager->registerCallBack(static_cast<ICameraSsManagerCallBack*>(this));
    }
}

void MainCameraController::getClientID(int clientID) {
    mClientID = clientID;
    if (mSsManager)
        mSsManager->initialize(clientID);
}

void MainCameraController::slotProjectLoadCAMData() {
    // Initializing again under the same ID is how a loaded project gets its snapshots read afresh.
    if (mClientID != -1 && mSsManager)
        mSsManager->initialize(mClientID);
}

void MainCameraController::initializeCallBack(int count) {
    if (mClientID == -1)
        return;
    // The selections go together with the lists, as their IDs refer to the data being replaced.
    mLists.clear();
    mSelected.clear();
    mCurrentItem.reset();
    mCurrentCameraID = -1;
    mCurrentSnapshotID = -1;
    mTotal = std::max(count, 0);
    requestBatch(0, mTotal);
}

void MainCameraController::requestBatch(int start, int remaining) {
    // The expected start is stored before the request is sent, so even a reply delivered during
    // the call is matched against the right value.
    mNextStart = remaining > 0 ? start : 0;
    if (!mSsManager)
        return;
    CameraCtrl::tagCameraSsParam request;
    request.clientID = mClientID;
    request.start = mNextStart;
    // An empty list is still requested, with start 0 and count 0. Its empty reply gives next = 0,
    // equal to a total of 0, so the load completes and the signal is emitted as for a filled list.
    request.count = remaining > 0 ? std::min(remaining, kBatchSize) : 0;
    mSsManager->getCameraSnapshotsList(request);
}

void MainCameraController::getCameraSnapshotListListCallBack(CameraCtrl::tagSnapShotParam list) {
    if (mClientID == -1)
        return;
    const int count = static_cast<int>(list.items.size());
    // A batch that is not the one asked for, or that would run past the announced total, is not
    // this load's.
    if (mNextStart < 0 || list.start != mNextStart || count > kBatchSize || list.start + count > mTotal) {
        static const char kOutside[] =
            "[MainCameraController][getCameraSnapshotListListCallBack] batch at %d of "
            "%d items outside the list of %d dropped";
        mDrops.logAs("CameraCtrl", kOutside, -1, LOG_WARNING, 300, kOutside, list.start, count, mTotal);
        // mNextStart is left as it was, so the awaited batch is still accepted if it comes after
        // this one.
        return;
    }
    // One batch may hold snapshots of several cameras; iSsUUID is the key that sorts them into
    // their lists.
    for (const CameraCtrl::tagCameraSsData& item : list.items)
        mLists[item.iSsUUID].push_back(std::make_shared<CameraCtrl::tagCameraSsData>(item));
    // With 5 announced and 3 received at 0, next is 3 and requestBatch(3, 2) asks for the rest; 2
    // items at 3 then give 5, which ends the load.
    const int next = list.start + count;
    if (next == mTotal) {
        // -1 means no load is running, and it makes the check above refuse further batches until
        // initializeCallBack() starts a new load.
        mNextStart = -1;
        emit signalsInitializeCameraCtrl();
    } else if (count == 0) {
        // The back-end has fewer than it announced: the list ends as it stands.
        LOG_EVENT(LOG_WARNING, "CameraCtrl", 301,
                  "[MainCameraController][getCameraSnapshotListListCallBack] list ends at %d of %d announced",
                  next, mTotal);
        mNextStart = -1;
        emit signalsInitializeCameraCtrl();
    } else {
        requestBatch(next, mTotal - next);
    }
}

void MainCameraController::getCameraSsListCallBack(CameraCtrl::tagSnapShotItemParam list) {
    if (list.cameraNo == -1)
        return;
    // The new list is built aside and replaces the camera's old one as a whole. Snapshots still
    // held by callers stay alive through their shared pointers but are no longer part of the list.
    SnapshotList fresh;
    for (CameraCtrl::tagCameraSsData item : list.items) {
        item.iClientID = 0;
        fresh.push_back(std::make_shared<CameraCtrl::tagCameraSsData>(item));
    }
    mLists[list.cameraNo] = std::move(fresh);
}

// The result points into mLists, which initializeCallBack() clears, so it must not be kept across
// a reload. Null means that nothing is stored for the camera.
const IMainCameraController::SnapshotList* MainCameraController::loadCameraData(int cameraID) {
    auto it = mLists.find(cameraID);
    return it == mLists.end() ? nullptr : &it->second;
}

IMainCameraController::Snapshot MainCameraController::findInCamera(int cameraID, int snapshotID) {
    if (cameraID == -1 || snapshotID == -1)
        return nullptr;
    auto it = mLists.find(cameraID);
    if (it == mLists.end())
        return nullptr;
    // The shared pointer itself is returned, not a copy of the record, so what rename and delete
    // write through it shows in the list.
    for (const Snapshot& s : it->second)
        if (s->iSsID == snapshotID)
            return s;
    return nullptr;
}

IMainCameraController::Snapshot MainCameraController::getCameraDataItem(int snapshotID) {
    return findInCamera(mCurrentCameraID, snapshotID);
}

IMainCameraController::Snapshot MainCameraController::getCurrentCameraDataItem() {
    return mCurrentSnapshotID == -1 ? nullptr : getCameraDataItem(mCurrentSnapshotID);
}

void MainCameraController::setCurrentCameraDataItem(Snapshot item) {
    mCurrentItem = item;
    // A null item also drops the current ID, but the choice remembered in mSelected stays and
    // returns with the next setCamUUID() for that camera.
    if (!item)
        mCurrentSnapshotID = -1;
}

void MainCameraController::setCamUUID(int cameraID) {
    mCurrentCameraID = cameraID;
    auto it = mSelected.find(cameraID);
    // Each camera gets its last choice back: select 5 on camera 2, go to camera 3, and on return
    // to camera 2 the current snapshot is 5 again. A camera without a choice gives -1.
    mCurrentSnapshotID = (cameraID == -1 || it == mSelected.end()) ? -1 : it->second;
}

void MainCameraController::setCurrentSnapshotID(int snapshotID) {
    // The choice is filed under the current camera, so setCamUUID() has to be called first when
    // the camera changes too.
    mSelected[mCurrentCameraID] = snapshotID;
    mCurrentSnapshotID = snapshotID;
}

void MainCameraController::selectSnapshot(int snapshotID) {
    setCurrentSnapshotID(snapshotID);
}

void MainCameraController::saveSnapshot(int snapshotID) {
    selectSnapshot(snapshotID);
    if (!mSnapShotController)
        return;
    // The camera is selected first because the save request carries the snapshot's ID but not the
    // camera's. Rename and delete keep the same order.
    mSnapShotController->selectCamID({0, mCurrentCameraID});
    mSnapShotController->saveSnapShot({0, snapshotID});
}

void MainCameraController::renameSnapshot(int snapshotID, std::wstring name) {
    if (mSnapShotController) {
        mSnapShotController->selectCamID({0, mCurrentCameraID});
        CameraCtrl::tagRenameSnapShot request;
        request.snapshotID = snapshotID;
        request.name = name;
        mSnapShotController->renameSnapShot(request);
    }
    // The local record is changed even without a snapshot controller, so readers see the new name
    // without a reload.
    if (Snapshot s = getCameraDataItem(snapshotID))
        s->wstrSsName = name;
}

void MainCameraController::deleteSnapshot(int snapshotID) {
    // Deleting the current snapshot clears both the remembered and the current choice; otherwise
    // setCamUUID() would bring the deleted ID back.
    if (snapshotID == mCurrentSnapshotID) {
        mSelected[mCurrentCameraID] = -1;
        mCurrentSnapshotID = -1;
    }
    if (mSnapShotController) {
        mSnapShotController->selectCamID({0, mCurrentCameraID});
        mSnapShotController->deleteSnapShot({0, 0, snapshotID});
    }
    // The entry stays in the list, marked empty. getCameraDataItem() still finds it, while
    // isSnapshotItemExitBySnapshotId() reports false for it.
    if (Snapshot s = getCameraDataItem(snapshotID))
        s->bIsEmpty = true;
}

bool MainCameraController::isSnapshotItemExitBySnapshotId(int cameraID, int snapshotID) {
    Snapshot s = findInCamera(cameraID, snapshotID);
    return s && !s->bIsEmpty;
}
