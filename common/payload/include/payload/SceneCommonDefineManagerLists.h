// The records of the back-end's list services: items in their list form and the batch and
// whole-list records that carry them. Reply blocks hold the items themselves; the stubs pack them.
#pragma once

#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>
#include <payload/SceneCommonDefineNext.h>
#include <payload/SceneCommonDefineNotices.h>

#include <cstdint>
#include <string>
#include <vector>

namespace SceneCommonDefine {

// One scene transition (cut, mix, a wipe pattern).
struct tagTransItem {
    int32_t clientID = 0;
    int32_t transID = -1;
    std::wstring thumbnailPath;
    bool flag = false;
    std::wstring name;
    std::wstring detail;
};

// One effect pattern with its full scene effect.
struct tagEffectItem {
    int32_t clientID = 0;
    tagSceneItemEffect effect;
    std::wstring name;
    std::wstring detail;
    std::wstring thumbnailPath;
};

// Removal of one item of a list; listNo picks list 1 or 2 of titles and logos.
struct tagRemoveOption {
    int32_t clientID = 0;
    int32_t itemID = 0;
    int32_t listNo = 1;
};

// A range of a list: the request names start and count, the reply adds the items.
template <typename Item> struct tagGetList {
    int32_t clientID = 0;
    int32_t start = 0;
    int32_t count = 0;
    int32_t remaining = 0;
    std::vector<Item> items;
    int32_t itemCount = 0;
    int32_t dataSize = 0;
};

// A whole list in one reply.
template <typename Item> struct tagItemParam {
    int32_t clientID = 0;
    std::vector<Item> items;
    int32_t dataSize = 0;
    int32_t count = 0;
};

using tagGetTransList = tagGetList<tagTransItem>;
using tagTransItemParam = tagItemParam<tagTransItem>;
using tagGetEffectList = tagGetList<tagEffectItem>;
using tagEffectItemParam = tagItemParam<tagEffectItem>;
using tagGetAuxList = tagGetList<tagAuxItem>;
using tagAUXItemParam = tagItemParam<tagAuxItem>;
using tagGetInputList = tagGetList<tagInputItem>;
using tagGetLogoList = tagGetList<tagLOGOItem>;
using tagGetSceneList = tagGetList<tagSceneItem>;
using tagGetTitleList = tagGetList<tagTitleItem>;
using tagTitleItemParam = tagItemParam<tagTitleItem>;

struct tagRenameTitle {
    int32_t clientID = 0;
    int32_t titleID = 0;
    int32_t listNo = 0;
    std::wstring name;
};

struct tagdeleteTItle {
    int32_t clientID = 0;
    int32_t titleID = 0;
};

struct tagTitlerGetPath {
    int32_t clientID = 0;
    int32_t titleID = 0;
    int32_t reserved = 0;
};

// Titler archives of a folder to take in; listNo names the list whose panels are told.
struct tagTitlerCreatNew {
    int32_t clientID = 0;
    int32_t listNo = 0;
    int32_t reserved = 0;
    std::wstring folderPath;
};

struct tagTitlerEdit {
    int32_t clientID = 0;
    std::wstring folderPath;
};
using tagSceneList = tagItemParam<tagSceneItem>;

// Reply of a scene creation: 1 when the disk was too full to create one, then the new scene.
struct tagCreateSceneParam {
    int32_t isDiskFull = 0;
    tagSceneItem item;
};

// A scene of a request, and the client that sent it.
struct tagsceneIDandClientID {
    int32_t clientID = 0;
    int32_t sceneID = 0;
};
using tagRemoveScene = tagsceneIDandClientID;
using tagSaveScene = tagsceneIDandClientID;

struct tagRenameSceneStruct {
    int32_t clientID = 0;
    int32_t sceneID = 0;
    std::wstring name;
};

// Scenes to mark (or clear) as referring to a missing file.
struct tagSceneFileWarning {
    int32_t clientID = 0;
    std::vector<int> sceneIDs;
    int32_t count = 0;
    int32_t dataSize = 0;
};

// The scenes in display order.
struct tagSceneSortList {
    int32_t clientID = 0;
    std::vector<int> sceneIDs;
    int32_t dataSize = 0;
};
using tagLogoItemParam = tagItemParam<tagLOGOItem>;

// A new name for a logo of list 1 or 2.
struct tagrenameLogo {
    int32_t clientID = 0;
    int32_t listNo = 1;
    int32_t logoID = 0;
    std::wstring name;
};

// Deletion of a logo of list 1 or 2.
struct tagdeleteLogo {
    int32_t clientID = 0;
    int32_t logoID = 0;
    int32_t listNo = 1;
};

// A new display order of a list: the item ids in order.
struct tagOptionSortList {
    int32_t clientID = 0;
    std::vector<int> itemIDs;
    int32_t dataSize = 0; // bytes of itemIDs on the wire: 4 per id
};

} // namespace SceneCommonDefine
