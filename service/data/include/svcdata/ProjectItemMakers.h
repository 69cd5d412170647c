// New items of the current project's lists, for the services outside this library (and their tests),
// which see the lists only through their interfaces. Each maker builds the item, hands it to the list
// (which gives it its id) and returns that id, or -1 when the list is null or refuses the item (the
// item is freed then). Nothing is saved; the caller saves the list.
#pragma once

#include <payload/KeyDefine.h>

#include <string>

class IProjectAuxListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;

namespace ProjectItemMakers {

// type: SceneCommonDefine::emCommonInputType.
int addInput(IProjectInputListManager* list, int type, int port, const std::wstring& name,
             const std::wstring& path = std::wstring());
// type: SceneCommonDefine::emTitleType; info: the item's own clip, gain and density.
int addTitle(IProjectTitleListManager* list, int type, int port, const std::wstring& path,
             const KeyDefine::TitleInfo_t& info);
int addLogo(IProjectLogoListManager* list, float x, float y, const std::wstring& path);
// type: SceneCommonDefine::AUXTYPE.
int addAux(IProjectAuxListManager* list, int type, int inputId, const std::wstring& path = std::wstring());

// A stored scene's references; -1 leaves that part out of the scene.
struct SceneParts {
    int input = -1;
    int title1 = -1;
    int title2 = -1;
    int logo1 = -1;
    int logo2 = -1;
    int bgSnapshot = -1;
};
// A new scene of the list (its next id) with those references; -1 when the list is null or full.
int addScene(IProjectSceneListManager* list, const SceneParts& parts);
} // namespace ProjectItemMakers
