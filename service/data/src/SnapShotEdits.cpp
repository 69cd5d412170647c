#include <svcdata/SnapShotEdits.h>

#include "ProjectCameraSs.h"
#include "ProjectScene.h"
#include <svcdata/ICameraSettingListManager.h>
#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/IProjectSceneListManager.h>

namespace SnapShotEdits {

namespace {
ProjectCameraSs* find(IProjectCameraSsListManager* list, int camera, int id) {
    return list ? list->getProjectCamera(camera, id) : nullptr;
}
} // namespace

bool exists(IProjectCameraSsListManager* list, int camera, int id) {
    return find(list, camera, id) != nullptr;
}

bool markStored(IProjectCameraSsListManager* list, int camera, int id) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    s->setIsPanTiltEnable(true);
    s->setIsZoomEnable(true);
    s->setIsEmpty(false);
    return true;
}

bool markEmpty(IProjectCameraSsListManager* list, int camera, int id) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    s->setIsEmpty(true);
    return true;
}

bool rename(IProjectCameraSsListManager* list, int camera, int id, const std::wstring& name) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    s->setName(name);
    return true;
}

bool hasCameraSetting(ICameraSettingListManager* settings, int camera) {
    return settings && settings->getCameraSetting(camera) != nullptr;
}

int clearSceneReferences(IProjectSceneListManager* scenes, int id, const std::function<bool(int input)>& feedsCamera) {
    const std::map<int, ProjectScene*>* all = scenes ? scenes->getSceneList() : nullptr;
    if (!all)
        return 0;
    int cleared = 0;
    for (const auto& entry : *all) {
        ProjectScene* scene = entry.second;
        if (!scene)
            continue;
        if (scene->getBGSnapShot() == id && feedsCamera(scene->getInput())) {
            scene->setBGSnapShot(-1);
            ++cleared;
        }
        for (KeyDefine::FG_NO_t fg : {KeyDefine::FG1, KeyDefine::FG2}) {
            if (scene->getFGSnapShot(fg) == id && feedsCamera(scene->getEffectFGInput(fg))) {
                scene->setFGSnapShot(fg, -1);
                ++cleared;
            }
        }
    }
    return cleared;
}

} // namespace SnapShotEdits
