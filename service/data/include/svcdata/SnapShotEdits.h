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

// What an edit may change of one snapshot, to put it back when the list cannot be saved.
struct SnapShotState {
    std::wstring name;
    bool empty = true;
    bool panTilt = false;
    bool zoom = false;
};
bool capture(IProjectCameraSsListManager* list, int camera, int id, SnapShotState& out);
bool restore(IProjectCameraSsListManager* list, int camera, int id, const SnapShotState& state);

// In every scene, sets to -1 the background and foreground 1 and 2 snapshot references equal to id
// whose source input passes feedsCamera (given the input id). The number of references cleared.
int clearSceneReferences(IProjectSceneListManager* scenes, int id,
                         const std::function<bool(int input)>& feedsCamera);

// Set-up and reading of snapshots and scene references (new lists, checks).
// A new snapshot (camera, id) with that name, empty; false when it exists or cannot be added.
bool add(IProjectCameraSsListManager* list, int camera, int id, const std::wstring& name);
// Name and empty flag of a snapshot; false when there is none.
bool read(IProjectCameraSsListManager* list, int camera, int id, std::wstring& name, bool& empty);
struct SceneSnapshots {
    int bgInput = -1, bg = -1;
    int fg1Input = 0, fg1 = -1;
    int fg2Input = 0, fg2 = -1;
};
// A new scene holding these sources and snapshot references; its id, or -1.
int addScene(IProjectSceneListManager* scenes, const SceneSnapshots& refs);
bool readScene(IProjectSceneListManager* scenes, int id, SceneSnapshots& out);

} // namespace SnapShotEdits
