#include <svcdata/IDataLogoManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/IProjectTransListManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/ListItemReaders.h>

#include "DataLogo.h"
#include "DataTitle.h"
#include "ProjectAux.h"
#include "ProjectCameraSs.h"
#include "ProjectEffectPattern.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include "ProjectTrans.h"

namespace ListItemReaders {

bool readTrans(IProjectTransListManager* list, int id, TransInfo& out) {
    ProjectTrans* trans = list ? list->getTrans(id) : nullptr;
    if (!trans)
        return false;
    out.id = trans->getID();
    out.thumbnail = trans->getThumbnail();
    out.name = trans->getName();
    out.detail = trans->getDetail();
    return true;
}

bool readEffectPattern(IProjectEffectPatternListManager* list, int number,
                       SceneCommonDefine::tagEffectPattern_t& out) {
    ProjectEffectPattern* pattern = list ? list->getEffect(number) : nullptr;
    if (!pattern)
        return false;
    out = pattern->getPattern();
    return true;
}

namespace {
bool copySnapshot(const ProjectCameraSs* ss, CameraSsInfo& out) {
    if (!ss)
        return false;
    out.id = ss->getID();
    out.uuid = ss->getUUID();
    out.name = ss->getName();
    out.thumbnail = ss->getThumbnailPath();
    out.isEmpty = ss->getIsEmpty();
    return true;
}
} // namespace

bool readCameraSs(IProjectCameraSsListManager* list, int camera, int number, CameraSsInfo& out) {
    return list && copySnapshot(list->getProjectCamera(camera, number), out);
}

bool readCameraSsAt(IProjectCameraSsListManager* list, int index, CameraSsInfo& out) {
    auto* all = list ? list->getCameraSsList() : nullptr;
    if (!all || index < 0 || index >= static_cast<int>(all->size()))
        return false;
    return copySnapshot((*all)[index], out);
}

int cameraSsListSize(IProjectCameraSsListManager* list) {
    auto* all = list ? list->getCameraSsList() : nullptr;
    return all ? static_cast<int>(all->size()) : 0;
}

bool readAuxItem(IProjectAuxListManager* list, int id, AuxItemInfo& out) {
    ProjectAux* aux = list ? list->getAux(id) : nullptr;
    if (!aux)
        return false;
    out.id = aux->getID();
    out.type = static_cast<int>(aux->getType());
    out.inputId = aux->getInputID();
    out.name = aux->getName();
    out.path = aux->getPath();
    out.thumbnail = aux->getThumbnailPath();
    out.locked = aux->getIsLock();
    return true;
}

namespace {
bool copyTitle(DataTitle* title, LibraryTitleInfo& out) {
    if (!title)
        return false;
    out.name = title->getName();
    out.detail = title->getDetail();
    out.middleImagePath = title->getMiddleImagePath();
    out.thumbnailPath = title->getThumbnailPath();
    out.xmlPath = title->getXmlPath();
    out.path = title->getPath();
    out.thumbnailAlphaPath = title->getThumbnailAlphaPath();
    out.year = title->getYear();
    out.month = title->getMonth();
    out.day = title->getDay();
    out.size = title->getSize();
    out.locked = title->getIsLocked();
    out.clip = title->getClip();
    out.gain = title->getGain();
    out.density = title->getDensity();
    return true;
}
} // namespace

bool readTitleResource(ITitleResourceManager* library, const std::wstring& path, LibraryTitleInfo& out) {
    return library && copyTitle(library->getTitle(path), out);
}

bool readTitleImage(ITitleImageManager* library, const std::wstring& path, LibraryTitleInfo& out) {
    return library && copyTitle(library->getTitle(path), out);
}

bool renameTitleResource(ITitleResourceManager* library, const std::wstring& path, const std::wstring& name) {
    DataTitle* title = library ? library->getTitle(path) : nullptr;
    if (!title)
        return false;
    title->setName(name);
    return title->save();
}

bool renameTitleImage(ITitleImageManager* library, const std::wstring& path, const std::wstring& name) {
    DataTitle* title = library ? library->getTitle(path) : nullptr;
    if (!title)
        return false;
    title->setName(name);
    return title->save();
}

bool readSceneAux(IProjectSceneListManager* list, int sceneId, int& aux) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene)
        return false;
    aux = scene->getAux();
    return true;
}

bool writeSceneAux(IProjectSceneListManager* list, int sceneId, int aux) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene)
        return false;
    scene->setAux(aux);
    return true;
}

bool readInputItem(IProjectInputListManager* list, int id, InputItemInfo& out) {
    ProjectInput* input = list ? list->getInput(id) : nullptr;
    if (!input)
        return false;
    out.id = input->getID();
    out.type = static_cast<int>(input->getType());
    out.port = input->getPortNum();
    out.name = input->getName();
    out.path = input->getPath();
    out.thumbnail = input->getThumbnailPath();
    return true;
}

bool readSceneInputs(IProjectSceneListManager* list, int sceneId, SceneInputs& out) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene)
        return false;
    out.background = scene->getInput();
    out.hasEffect = scene->getIsEffectExist();
    out.fg1 = scene->getEffectFGInput(KeyDefine::FG1);
    out.fg2 = scene->getEffectFGInput(KeyDefine::FG2);
    return true;
}

bool writeSceneInputs(IProjectSceneListManager* list, int sceneId, const SceneInputs& in) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene)
        return false;
    scene->setInput(in.background);
    scene->setEffectFGInput(KeyDefine::FG1, in.fg1);
    scene->setEffectFGInput(KeyDefine::FG2, in.fg2);
    return true;
}

bool readProjectLogo(IProjectLogoListManager* list, int id, ProjectLogoInfo& out) {
    ProjectLogo* logo = list ? list->getLogo(id) : nullptr;
    if (!logo)
        return false;
    out.id = logo->getID();
    out.x = logo->getPosX();
    out.y = logo->getPosY();
    out.path = logo->getPath();
    return true;
}

bool renameProjectLogo(IProjectLogoListManager* list, int id, const std::wstring& name) {
    ProjectLogo* logo = list ? list->getLogo(id) : nullptr;
    if (!logo)
        return false;
    logo->setName(name);
    return true;
}

namespace {
DataLogo* libraryLogo(IDataLogoManager* library, const std::wstring& path) {
    return library ? library->get(path) : nullptr;
}
KeyDefine::LOGO_NO_t logoLayer(int layer) {
    return layer == 0 ? KeyDefine::LOGO1 : KeyDefine::LOGO2;
}
} // namespace

bool readLibraryLogo(IDataLogoManager* library, const std::wstring& path, LibraryLogoInfo& out) {
    DataLogo* logo = libraryLogo(library, path);
    if (!logo)
        return false;
    out.year = logo->getYear();
    out.month = logo->getMonth();
    out.day = logo->getDay();
    out.width = logo->getWidth();
    out.height = logo->getHeight();
    out.name = logo->getName();
    out.middlePath = logo->getMiddlePath();
    out.thumbnailPath = logo->getThumbnailPath();
    out.x = logo->getPosX();
    out.y = logo->getPosY();
    return true;
}

bool renameLibraryLogo(IDataLogoManager* library, const std::wstring& path, const std::wstring& name) {
    DataLogo* logo = libraryLogo(library, path);
    if (!logo)
        return false;
    logo->setName(name);
    return true;
}

bool placeLibraryLogo(IDataLogoManager* library, const std::wstring& path, float x, float y) {
    DataLogo* logo = libraryLogo(library, path);
    if (!logo)
        return false;
    logo->setPosX(x);
    logo->setPosY(y);
    return true;
}

bool readSceneLogo(IProjectSceneListManager* list, int sceneId, int layer, int& logo) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene || (layer != 0 && layer != 1))
        return false;
    logo = scene->getLogo(logoLayer(layer));
    return true;
}

bool writeSceneLogo(IProjectSceneListManager* list, int sceneId, int layer, int logo) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene || (layer != 0 && layer != 1))
        return false;
    scene->setLogo(logoLayer(layer), logo);
    return true;
}

bool readProjectTitle(IProjectTitleListManager* list, int id, ProjectTitleInfo& out) {
    ProjectTitle* title = list ? list->getTitle(id) : nullptr;
    if (!title)
        return false;
    out.id = title->getID();
    out.type = static_cast<int>(title->getType());
    out.port = title->getPortNum();
    out.name = title->getName();
    out.path = title->getPath();
    out.clip = title->getClip();
    out.gain = title->getGain();
    out.density = title->getDensity();
    return true;
}

bool renameProjectTitle(IProjectTitleListManager* list, int id, const std::wstring& name) {
    ProjectTitle* title = list ? list->getTitle(id) : nullptr;
    if (!title)
        return false;
    title->setName(name);
    return true;
}

bool readSceneTitle(IProjectSceneListManager* list, int sceneId, int layer, int& title) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene || (layer != 0 && layer != 1))
        return false;
    title = scene->getTitle(layer == 0 ? KeyDefine::TITLE1 : KeyDefine::TITLE2);
    return true;
}

bool writeSceneTitle(IProjectSceneListManager* list, int sceneId, int layer, int title) {
    ProjectScene* scene = list ? list->getScene(sceneId) : nullptr;
    if (!scene || (layer != 0 && layer != 1))
        return false;
    scene->setTitle(layer == 0 ? KeyDefine::TITLE1 : KeyDefine::TITLE2, title);
    return true;
}

} // namespace ListItemReaders
