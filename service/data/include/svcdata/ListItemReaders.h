// Read access to single items of the project lists for the services outside this library, which
// see the lists only through their interfaces.
#pragma once

#include <payload/SceneCommonDefine.h>

#include <string>

class IProjectTransListManager;
class IProjectEffectPatternListManager;
class IProjectCameraSsListManager;
class IProjectAuxListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectTitleListManager;
class IDataLogoManager;
class IProjectSceneListManager;
class ITitleResourceManager;
class ITitleImageManager;

namespace ListItemReaders {

struct TransInfo {
    int id = -1;
    std::wstring thumbnail; // the stored name, relative to the current project's folder
    std::wstring name;
    std::wstring detail;
};

// False when the list is null or holds no transition with that id.
bool readTrans(IProjectTransListManager* list, int id, TransInfo& out);

// False when the list is null or holds no pattern with that number.
bool readEffectPattern(IProjectEffectPatternListManager* list, int number,
                       SceneCommonDefine::tagEffectPattern_t& out);

struct CameraSsInfo {
    int id = -1;  // the snapshot's number within its camera, 1 to 16
    int uuid = 0; // the camera number
    std::wstring name;
    std::wstring thumbnail; // the file name inside the project's snapshot folder
    bool isEmpty = true;
};

// The snapshot of (camera, number); false when the list is null or has none.
bool readCameraSs(IProjectCameraSsListManager* list, int camera, int number, CameraSsInfo& out);
// The snapshot at an index of the whole list; false outside the list.
bool readCameraSsAt(IProjectCameraSsListManager* list, int index, CameraSsInfo& out);
// The number of entries of the whole list (0 without a list).
int cameraSsListSize(IProjectCameraSsListManager* list);

// One AUX source as it is stored.
struct AuxItemInfo {
    int id = -1;
    int type = 0; // SceneCommonDefine::AUXTYPE
    int inputId = -1;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnail;
    bool locked = false;
};
// False when the list is null or holds no source with that id.
bool readAuxItem(IProjectAuxListManager* list, int id, AuxItemInfo& out);

// A title of the titler resources or of the title image library, as the lists show it. Paths are
// the library's own (title images: relative to the title images folder).
struct LibraryTitleInfo {
    std::wstring name;
    std::wstring detail;
    std::wstring middleImagePath;
    std::wstring thumbnailPath;
    std::wstring xmlPath;
    std::wstring path; // the title's own file
    std::wstring thumbnailAlphaPath;
    float clip = 0.0f;
    float gain = 0.0f;
    float density = 0.0f;
    int year = 0, month = 0, day = 0, size = 0;
    bool locked = false;
};
// Names the library title and saves its record; false without the library or the title.
bool renameTitleResource(ITitleResourceManager* library, const std::wstring& path, const std::wstring& name);
bool renameTitleImage(ITitleImageManager* library, const std::wstring& path, const std::wstring& name);
// The titler title stored at path; false without the library or the title.
bool readTitleResource(ITitleResourceManager* library, const std::wstring& path, LibraryTitleInfo& out);
// The title image named by path; false without the library or the title.
bool readTitleImage(ITitleImageManager* library, const std::wstring& path, LibraryTitleInfo& out);

// The AUX source of one scene; false when the list is null or holds no scene with that id.
bool readSceneAux(IProjectSceneListManager* list, int sceneId, int& aux);
bool writeSceneAux(IProjectSceneListManager* list, int sceneId, int aux);

// One input of the input list as it is stored.
struct InputItemInfo {
    int id = -1;
    int type = 0; // SceneCommonDefine::emCommonInputType
    int port = -1;
    std::wstring name;
    std::wstring path;
    std::wstring thumbnail;
};
// False when the list is null or holds no input with that id.
bool readInputItem(IProjectInputListManager* list, int id, InputItemInfo& out);

// The inputs one scene uses: its background and, when it has an effect, the effect's foregrounds.
struct SceneInputs {
    int background = -1;
    bool hasEffect = false;
    int fg1 = -1;
    int fg2 = -1;
};
bool readSceneInputs(IProjectSceneListManager* list, int sceneId, SceneInputs& out);
// Writes the background and the two foreground inputs.
bool writeSceneInputs(IProjectSceneListManager* list, int sceneId, const SceneInputs& in);

// One logo of a project logo list: its id, position and the library logo its path names.
struct ProjectLogoInfo {
    int id = -1;
    float x = 0.0f;
    float y = 0.0f;
    std::wstring path;
};
bool readProjectLogo(IProjectLogoListManager* list, int id, ProjectLogoInfo& out);
bool renameProjectLogo(IProjectLogoListManager* list, int id, const std::wstring& name);

// A logo of the logo library as the lists show it; paths relative to the logos folder.
struct LibraryLogoInfo {
    int year = 0, month = 0, day = 0;
    int width = 0, height = 0;
    std::wstring name;
    std::wstring middlePath;
    std::wstring thumbnailPath;
    float x = 0.0f;
    float y = 0.0f;
};
// The library logo that a project logo's path names; false without the library or the logo.
bool readLibraryLogo(IDataLogoManager* library, const std::wstring& path, LibraryLogoInfo& out);
bool renameLibraryLogo(IDataLogoManager* library, const std::wstring& path, const std::wstring& name);
bool placeLibraryLogo(IDataLogoManager* library, const std::wstring& path, float x, float y);

// The logo of one layer (0 logo 1, 1 logo 2) of a scene.
bool readSceneLogo(IProjectSceneListManager* list, int sceneId, int layer, int& logo);
bool writeSceneLogo(IProjectSceneListManager* list, int sceneId, int layer, int logo);

// One title of a project title list.
struct ProjectTitleInfo {
    int id = -1;
    int type = 0; // SceneCommonDefine::emTitleType
    int port = -1;
    std::wstring name;
    std::wstring path;
    float clip = 0.0f, gain = 0.0f, density = 100.0f;
};
bool readProjectTitle(IProjectTitleListManager* list, int id, ProjectTitleInfo& out);
bool renameProjectTitle(IProjectTitleListManager* list, int id, const std::wstring& name);

// The title of one layer (0 title 1, 1 title 2) of a scene.
bool readSceneTitle(IProjectSceneListManager* list, int sceneId, int layer, int& title);
bool writeSceneTitle(IProjectSceneListManager* list, int sceneId, int layer, int title);

} // namespace ListItemReaders
