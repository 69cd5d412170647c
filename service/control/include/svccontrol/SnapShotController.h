// Camera snapshots of the selected camera (interface 94): store the camera's present position under a
// snapshot, rename a snapshot, delete it from the camera, the list and the scenes that recall it. Any
// caller may use it; the selected camera is shared by every panel.
#pragma once

#include "ISnapShotController.h"

class ICameraSettingListManager;
class IDataListManager;
class IProjectCameraSsListManager;

class SnapShotController : public ISnapShotController {
public:
    SnapShotController();
    explicit SnapShotController(IDataListManager* registry);

    void selectCamID(CameraCtrl::tagSelectCamID camera) override;
    void saveSnapShot(CameraCtrl::tagSaveSnapShot snapshot) override;
    void renameSnapShot(CameraCtrl::tagRenameSnapShot snapshot) override;
    void deleteSnapShot(CameraCtrl::tagDeleteSnapShot snapshot) override;

    int selectedCamera() const { return mCamera; }

private:
    // Whether the scene source of that input id is fed by the selected camera.
    bool feedsSelectedCamera(int input);
    bool saveList(const char* op);

    int mCamera = 0;
    IProjectCameraSsListManager* mList;
    IDataListManager* mRegistry;
    ICameraSettingListManager* mSettings;
};
