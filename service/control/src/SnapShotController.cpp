#include <svccontrol/SnapShotController.h>

#include <cmnfw/ILogManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svcdata/SnapShotEdits.h>
#include <svchardware/CameraDevicesController.h>

#include <syslog.h>

namespace {
const char kModule[] = "SnapShot";
// Video input ports whose remote camera the system setup knows.
constexpr int kCameraPorts = 6;
} // namespace

SnapShotController::SnapShotController() : SnapShotController(IDataListManager::getInstance()) {}

SnapShotController::SnapShotController(IDataListManager* registry)
    : mList(registry ? registry->getProjectCameraSerializerInstance() : nullptr), mRegistry(registry),
      mSettings(registry ? registry->getCameraSettingSerializerInstance() : nullptr) {}

void SnapShotController::selectCamID(CameraCtrl::tagSelectCamID camera) {
    mCamera = camera.camID;
}

// A list that cannot be saved is put back by the caller, and the camera is not asked.
bool SnapShotController::saveList(const char* op) {
    if (mList->save())
        return true;
    LOG_EVENT(LOG_ERR, kModule, 401, "%s: the camera snapshot list could not be saved", op);
    return false;
}

void SnapShotController::saveSnapShot(CameraCtrl::tagSaveSnapShot s) {
    if (!mList || !mSettings || !SnapShotEdits::exists(mList, mCamera, s.snapshotID) ||
        !SnapShotEdits::hasCameraSetting(mSettings, mCamera))
        return;
    SnapShotEdits::SnapShotState before;
    SnapShotEdits::capture(mList, mCamera, s.snapshotID, before);
    SnapShotEdits::markStored(mList, mCamera, s.snapshotID);
    if (!saveList("saveSnapShot")) {
        SnapShotEdits::restore(mList, mCamera, s.snapshotID, before);
        return;
    }
    if (ICameraDevicesController* camera = ICameraDevicesController::getInstance())
        camera->saveCameraSnapShot(mCamera, s.snapshotID);
}

void SnapShotController::renameSnapShot(CameraCtrl::tagRenameSnapShot s) {
    SnapShotEdits::SnapShotState before;
    if (!mList || !SnapShotEdits::capture(mList, mCamera, s.snapshotID, before) ||
        !SnapShotEdits::rename(mList, mCamera, s.snapshotID, s.name))
        return;
    if (!saveList("renameSnapShot"))
        SnapShotEdits::restore(mList, mCamera, s.snapshotID, before);
}

// A scene recalls a snapshot number on the camera that feeds its source, so only the references
// whose source comes from the selected camera are the deleted snapshot; the same number on another
// camera stays.
bool SnapShotController::feedsSelectedCamera(int input) {
    if (!mRegistry)
        return false;
    SceneItemReaders::InputInfo info;
    if (!SceneItemReaders::readInput(mRegistry->getProjectInputSerializerInstance(), input, info))
        return false;
    ISystemSetup* setup = mRegistry->getSystemSetupInstance();
    if (!setup || info.port < 0 || info.port >= kCameraPorts)
        return false;
    return static_cast<int>(setup->getRemoteControl(info.port)) == mCamera;
}

void SnapShotController::deleteSnapShot(CameraCtrl::tagDeleteSnapShot s) {
    SnapShotEdits::SnapShotState before;
    if (!mList || !SnapShotEdits::capture(mList, mCamera, s.snapshotID, before) ||
        !SnapShotEdits::markEmpty(mList, mCamera, s.snapshotID))
        return;
    // A deletion that cannot be stored is no deletion: the scenes and the camera keep the snapshot.
    if (!saveList("deleteSnapShot")) {
        SnapShotEdits::restore(mList, mCamera, s.snapshotID, before);
        return;
    }
    IProjectSceneListManager* scenes = mRegistry ? mRegistry->getProjectSceneSerializerInstance() : nullptr;
    if (scenes &&
        SnapShotEdits::clearSceneReferences(scenes, s.snapshotID,
                                            [this](int input) { return feedsSelectedCamera(input); }) > 0 &&
        !scenes->saveScene())
        LOG_EVENT(LOG_ERR, kModule, 402, "deleteSnapShot: the scene list could not be saved");
    if (ICameraDevicesController* camera = ICameraDevicesController::getInstance())
        camera->delCameraSnapShot(mCamera, s.snapshotID);
}
