// New items of the current project's lists, for the services outside this library (and their tests),
// which see the lists only through their interfaces. Each maker builds the item, hands it to the list
// (which gives it its id) and returns that id, or -1 when the list is null or refuses the item (the
// item is freed then). Nothing is saved; the caller saves the list.
#pragma once

#include <payload/KeyDefine.h>

#include <string>
#include <vector>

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

// Items with every field the add services set, placed directly after anchorId in the display order
// (appended when the list has no such item).
struct NewInput {
    int type = 0; // SceneCommonDefine::emCommonInputType
    int port = -1;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnail;
};
int addInput(IProjectInputListManager* list, const NewInput& input, int anchorId);

struct NewTitle {
    int type = 0; // SceneCommonDefine::emTitleType
    int port = -1;
    std::wstring name;
    std::wstring path;
    KeyDefine::TitleInfo_t info{};
};
int addTitle(IProjectTitleListManager* list, const NewTitle& title, int anchorId);

struct NewAux {
    int type = 0; // SceneCommonDefine::AUXTYPE
    int inputId = -1;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnail;
    bool animate = true;
    bool locked = false;
};
int addAux(IProjectAuxListManager* list, const NewAux& aux, int anchorId);

struct NewLogo {
    std::wstring name;
    std::wstring path;
};
int addLogo(IProjectLogoListManager* list, const NewLogo& logo, int anchorId);

// The ids of a list in the order the list stores its items (empty without a list).
std::vector<int> inputIdsAsStored(IProjectInputListManager* list);
std::vector<int> auxIdsAsStored(IProjectAuxListManager* list);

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
