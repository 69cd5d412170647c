// Read access to the items the switcher services look up (inputs, titles, logos, AUX sources, the
// scene of a live state) and to the panel status values they read and write, for the services
// outside this library, which see the data objects only through their interfaces.
#pragma once

#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefine.h>

#include <string>

class ICurrentStatusListManager;
class ITitleImageManager;
class ITitleResourceManager;
class IMediaPlayerManager;
class INextSceneManager;
class IProjectAuxListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;

namespace SceneItemReaders {

struct InputInfo {
    int type = -1; // SceneCommonDefine::emCommonInputType
    int port = -1;
    std::wstring path; // the library item the input shows (title image or titler title)
};
// False (out untouched) when the list is null or holds no input with that id.
bool readInput(IProjectInputListManager* list, int id, InputInfo& out);

struct TitleInfo {
    int type = 0; // SceneCommonDefine::emTitleType
    int port = -1;
    std::wstring path;
    KeyDefine::TitleInfo_t info{}; // the item's own clip, gain and density
};
bool readTitle(IProjectTitleListManager* list, int id, TitleInfo& out);

struct LogoInfo {
    float x = 0.0f;
    float y = 0.0f;
    std::wstring path;
};
bool readLogo(IProjectLogoListManager* list, int id, LogoInfo& out);

struct AuxInfo {
    int type = 0; // SceneCommonDefine::AUXTYPE
    int inputId = -1;
    std::wstring path;
};
bool readAux(IProjectAuxListManager* list, int id, AuxInfo& out);

// The scene of a live state as a scene item (the state's setCurrentScene, then the item form); false
// when the state is null or has no scene to give.
bool readSceneItem(const INextSceneManager* state, SceneCommonDefine::tagSceneItem& out);
// A stored scene of the scene list as a scene item; false when the list is null or has no such scene.
bool readStoredScene(IProjectSceneListManager* list, int id, SceneCommonDefine::tagSceneItem& out);

// The panel status values of embedded audio and the faders. Every reader gives false or 0 without
// a store or record; the writer does nothing then.
bool embeddedAudioAssigned(ICurrentStatusListManager* store, int source);
int embeddedAudioLevel(ICurrentStatusListManager* store, int source);
bool hasStatus(ICurrentStatusListManager* store);
// Faders 1 to 4 (fader 0 to 3 here).
bool faderAssigned(ICurrentStatusListManager* store, int fader);
int faderLevel(ICurrentStatusListManager* store, int fader);
void setFader5Level(ICurrentStatusListManager* store, int level);
void setEmbeddedAudio(ICurrentStatusListManager* store, int source, bool assigned, int level);

// The audio level of the media-player entry with that id; false without the list or the entry.
bool mediaPlayerVolume(IMediaPlayerManager* list, int id, int& volume);

// The files of one title of the title-image library (paths relative to the title-images folder) or
// of the titler-title library (full paths, with the titler archive's own path in xml).
struct TitleFiles {
    std::wstring path; // the full-size picture
    std::wstring middle;
    std::wstring thumbnail;
    std::wstring thumbnailAlpha;
    std::wstring xml;
};
// False when the library is null or has no readable entry under that name.
bool readImageTitleFiles(ITitleImageManager* library, const std::wstring& name, TitleFiles& out);
// The titler title whose archive is path (relative to the title resources folder); false when the
// library is null or the archive cannot be read.
bool readTitlerTitleFiles(ITitleResourceManager* library, const std::wstring& path, TitleFiles& out);
} // namespace SceneItemReaders
