// The scene service's work on the current project's scene list, for the services outside this
// library, which see the scenes only through their interfaces: scenes as list items, new scenes and
// overwritten scenes taken from a live state, and the values the service works out for a scene.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <memory>
#include <string>

class INextSceneManager;
class IProjectSceneListManager;
class ProjectScene;

namespace SceneListEditing {

struct SceneDeleter {
    void operator()(ProjectScene* scene) const;
};
// A scene not yet in the list.
using OwnedScene = std::unique_ptr<ProjectScene, SceneDeleter>;

// The stored scene as a list item, its values as stored; false without the list or the scene.
bool readScene(IProjectSceneListManager* list, int id, SceneCommonDefine::tagSceneItem& out);
SceneCommonDefine::tagSceneItem itemOf(const ProjectScene& scene);

// A new scene of the list (the next free id, its default name and thumbnail) holding the live
// state's composition; null without list or state, or when the list holds 99 scenes.
OwnedScene createFromState(IProjectSceneListManager* list, const INextSceneManager* state);
// Copies the live state's composition over the stored scene; its name and thumbnail stay. False
// without list, state or scene.
bool overwriteFromState(IProjectSceneListManager* list, int id, const INextSceneManager* state);

// What the scene service works out for a scene it stores.
struct Derived {
    bool animate = false;
    int lastSnapshot = -1;
    std::wstring effectSelect = L"BG";
};
void apply(ProjectScene& scene, const Derived& derived);
bool applyTo(IProjectSceneListManager* list, int id, const Derived& derived);

// Renames a stored scene; false without the list or the scene.
bool rename(IProjectSceneListManager* list, int id, const std::wstring& name);

// Hands the scene to the list; false (the scene is dropped) when its id is taken already.
bool add(IProjectSceneListManager* list, OwnedScene scene);

} // namespace SceneListEditing
