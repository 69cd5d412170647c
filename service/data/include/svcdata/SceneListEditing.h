// The scene service's work on the current project's scene list, for the services outside this
// library, which see the scenes only through their interfaces: scenes as list items, new scenes and
// overwritten scenes taken from a live state, and the values the service works out for a scene.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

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

// Display orders. The ids of an order text ("3,1,2,#": each entry before a comma, up to an entry "#";
// what follows the last comma is not read), and the text of ids.
std::vector<int> orderIds(const std::string& text);
std::string orderText(const std::vector<int>& ids);
// The order in which every scene of the list stands once: the wanted ids that name a scene, each at
// its first place, then the scenes they leave out in id order.
std::vector<int> completeOrder(const std::vector<int>& wanted, const std::map<int, ProjectScene*>& scenes);
// Stores the complete order of the wanted ids in the list (not saved); true when the list's order
// text changed.
bool storeCompleteOrder(IProjectSceneListManager* list, const std::vector<int>& wanted);

} // namespace SceneListEditing
