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

bool capture(IProjectCameraSsListManager* list, int camera, int id, SnapShotState& out) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    out.name = s->getName();
    out.empty = s->getIsEmpty();
    out.panTilt = s->getIsPanTiltEnable();
    out.zoom = s->getIsZoomEnable();
    return true;
}

bool restore(IProjectCameraSsListManager* list, int camera, int id, const SnapShotState& state) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    s->setName(state.name);
    s->setIsEmpty(state.empty);
    s->setIsPanTiltEnable(state.panTilt);
    s->setIsZoomEnable(state.zoom);
    return true;
}

int clearSceneReferences(IProjectSceneListManager* scenes, int id,
                         const std::function<bool(int input)>& feedsCamera) {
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

bool add(IProjectCameraSsListManager* list, int camera, int id, const std::wstring& name) {
    std::vector<ProjectCameraSs*>* all = list ? list->getCameraSsList() : nullptr;
    if (!all || find(list, camera, id))
        return false;
    auto* s = new ProjectCameraSs;
    s->setUUID(camera);
    s->setID(id);
    s->setName(name);
    s->setIsEmpty(true);
    all->push_back(s); // the list owns its entries
    return true;
}

bool read(IProjectCameraSsListManager* list, int camera, int id, std::wstring& name, bool& empty) {
    ProjectCameraSs* s = find(list, camera, id);
    if (!s)
        return false;
    name = s->getName();
    empty = s->getIsEmpty();
    return true;
}

int addScene(IProjectSceneListManager* scenes, const SceneSnapshots& refs) {
    ProjectScene* scene = scenes ? scenes->createScene() : nullptr;
    if (!scene)
        return -1;
    scene->setInput(refs.bgInput);
    scene->setBGSnapShot(refs.bg);
    scene->setEffectFGInput(KeyDefine::FG1, refs.fg1Input);
    scene->setFGSnapShot(KeyDefine::FG1, refs.fg1);
    scene->setEffectFGInput(KeyDefine::FG2, refs.fg2Input);
    scene->setFGSnapShot(KeyDefine::FG2, refs.fg2);
    const int id = scene->getID();
    scenes->addScene(scene);
    return scenes->getScene(id) == scene ? id : -1;
}

bool readScene(IProjectSceneListManager* scenes, int id, SceneSnapshots& out) {
    ProjectScene* scene = scenes ? scenes->getScene(id) : nullptr;
    if (!scene)
        return false;
    out.bgInput = scene->getInput();
    out.bg = scene->getBGSnapShot();
    out.fg1Input = scene->getEffectFGInput(KeyDefine::FG1);
    out.fg1 = scene->getFGSnapShot(KeyDefine::FG1);
    out.fg2Input = scene->getEffectFGInput(KeyDefine::FG2);
    out.fg2 = scene->getFGSnapShot(KeyDefine::FG2);
    return true;
}

} // namespace SnapShotEdits
