#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/SceneListEditing.h>

#include "ProjectScene.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>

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

std::vector<int> orderIds(const std::string& text) {
    std::vector<int> ids;
    std::string::size_type start = 0, comma;
    while ((comma = text.find(',', start)) != std::string::npos) {
        const std::string entry = text.substr(start, comma - start);
        if (entry == "#")
            break;
        char* end = nullptr;
        const long id = std::strtol(entry.c_str(), &end, 10);
        // An entry that is no scene id names no scene: the completion leaves it out.
        if (!entry.empty() && *end == '\0' && id >= INT32_MIN && id <= INT32_MAX)
            ids.push_back(static_cast<int>(id));
        start = comma + 1;
    }
    return ids;
}

std::string orderText(const std::vector<int>& ids) {
    std::string text;
    for (int id : ids)
        text += std::to_string(id) + ",";
    return text + "#";
}

std::vector<int> completeOrder(const std::vector<int>& wanted, const std::map<int, ProjectScene*>& scenes) {
    std::vector<int> order;
    std::set<int> placed;
    for (int id : wanted)
        if (scenes.count(id) && placed.insert(id).second)
            order.push_back(id);
    for (const auto& kv : scenes)
        if (placed.insert(kv.first).second)
            order.push_back(kv.first);
    return order;
}

bool storeCompleteOrder(IProjectSceneListManager* list, const std::vector<int>& wanted) {
    const std::map<int, ProjectScene*>* scenes = list ? list->getSceneList() : nullptr;
    if (!scenes)
        return false;
    const std::string before = list->getSceneOrder();
    const std::vector<int> order = completeOrder(wanted, *scenes);
    const std::string text = orderText(order);
    // An empty list keeps the empty text it starts with.
    if (text == before || (order.empty() && before.empty()))
        return false;
    list->setSceneOrder(text);
    return true;
}

} // namespace SceneListEditing
