// Changes of the camera snapshot list and of the scenes' snapshot references, for the snapshot
// service outside this library. Nothing here saves: the caller saves the lists it changed.
#pragma once

#include <functional>
#include <string>

class ICameraSettingListManager;
class IProjectCameraSsListManager;
class IProjectSceneListManager;

namespace SnapShotEdits {

bool exists(IProjectCameraSsListManager* list, int camera, int id);
// The snapshot now holds a stored position: pan/tilt and zoom enabled, not empty. The name stays.
bool markStored(IProjectCameraSsListManager* list, int camera, int id);
bool markEmpty(IProjectCameraSsListManager* list, int camera, int id);
bool rename(IProjectCameraSsListManager* list, int camera, int id, const std::wstring& name);
bool hasCameraSetting(ICameraSettingListManager* settings, int camera);

// In every scene, sets to -1 the background and foreground 1 and 2 snapshot references equal to id
// whose source input passes feedsCamera (given the input id). The number of references cleared.
int clearSceneReferences(IProjectSceneListManager* scenes, int id, const std::function<bool(int input)>& feedsCamera);

} // namespace SnapShotEdits
