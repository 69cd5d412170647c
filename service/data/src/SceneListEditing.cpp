#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/SceneListEditing.h>

#include "ProjectScene.h"

namespace SceneListEditing {

void SceneDeleter::operator()(ProjectScene* scene) const {
    delete scene;
}

SceneCommonDefine::tagSceneItem itemOf(const ProjectScene& scene) {
    return scene.toSceneItem();
}

bool readScene(IProjectSceneListManager* list, int id, SceneCommonDefine::tagSceneItem& out) {
    ProjectScene* scene = list ? list->getScene(id) : nullptr;
    if (!scene)
        return false;
    out = scene->toSceneItem();
    return true;
}

OwnedScene createFromState(IProjectSceneListManager* list, const INextSceneManager* state) {
    if (!list || !state)
        return nullptr;
    OwnedScene scene(list->createScene());
    if (scene && !state->setCurrentScene(*scene))
        return nullptr;
    return scene;
}

bool overwriteFromState(IProjectSceneListManager* list, int id, const INextSceneManager* state) {
    ProjectScene* scene = list && state ? list->getScene(id) : nullptr;
    return scene && state->setCurrentScene(*scene);
}

void apply(ProjectScene& scene, const Derived& derived) {
    scene.setIsAnimate(derived.animate);
    scene.setLastSnapShotID(derived.lastSnapshot);
    scene.setEffectCurrentSelect(derived.effectSelect);
}

bool applyTo(IProjectSceneListManager* list, int id, const Derived& derived) {
    ProjectScene* scene = list ? list->getScene(id) : nullptr;
    if (!scene)
        return false;
    apply(*scene, derived);
    return true;
}

bool rename(IProjectSceneListManager* list, int id, const std::wstring& name) {
    ProjectScene* scene = list ? list->getScene(id) : nullptr;
    if (!scene)
        return false;
    scene->setName(name);
    return true;
}

bool add(IProjectSceneListManager* list, OwnedScene scene) {
    if (!list || !scene)
        return false;
    ProjectScene* raw = scene.get();
    list->addScene(raw);
    if (list->getScene(raw->getID()) != raw)
        return false; // the list kept its own scene of that id; ours is dropped
    scene.release();
    return true;
}

} // namespace SceneListEditing
