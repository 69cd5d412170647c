#include <svcdata/ProjectItemMakers.h>

#include "ProjectAux.h"
#include "ProjectInput.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <memory>

namespace ProjectItemMakers {

namespace {
// The list takes the item only when it gives it an id.
template <typename Item, typename Add> int hand(std::unique_ptr<Item> item, Add add) {
    const int id = add(item.get());
    if (id >= 0)
        item.release();
    return id;
}
} // namespace

int addInput(IProjectInputListManager* list, int type, int port, const std::wstring& name,
             const std::wstring& path) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectInput> item(new ProjectInput);
    item->setType(static_cast<SceneCommonDefine::emCommonInputType>(type));
    item->setPortNum(port);
    item->setName(name);
    item->setPath(path);
    return hand(std::move(item), [list](ProjectInput* p) { return list->addInput(p, -1); });
}

int addTitle(IProjectTitleListManager* list, int type, int port, const std::wstring& path,
             const KeyDefine::TitleInfo_t& info) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectTitle> item(new ProjectTitle);
    item->setType(static_cast<SceneCommonDefine::emTitleType>(type));
    item->setPortNum(port);
    item->setPath(path);
    item->setClip(info.fClip);
    item->setGain(info.fGain);
    item->setDensity(info.fDensity);
    return hand(std::move(item), [list](ProjectTitle* p) { return list->add(p, -1); });
}

int addLogo(IProjectLogoListManager* list, float x, float y, const std::wstring& path) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectLogo> item(new ProjectLogo);
    item->setPosX(x);
    item->setPosY(y);
    item->setPath(path);
    return hand(std::move(item), [list](ProjectLogo* p) { return list->add(p, -1); });
}

int addAux(IProjectAuxListManager* list, int type, int inputId, const std::wstring& path) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectAux> item(new ProjectAux);
    item->setType(static_cast<SceneCommonDefine::AUXTYPE>(type));
    item->setInputID(inputId);
    item->setPath(path);
    return hand(std::move(item), [list](ProjectAux* p) { return list->addAux(p, -1); });
}

int addInput(IProjectInputListManager* list, const NewInput& input, int anchorId) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectInput> item(new ProjectInput);
    item->setType(static_cast<SceneCommonDefine::emCommonInputType>(input.type));
    item->setPortNum(input.port);
    item->setName(input.name);
    item->setPath(input.path);
    item->setThumbnailPath(input.thumbnail);
    return hand(std::move(item), [list, anchorId](ProjectInput* p) { return list->addInput(p, anchorId); });
}

int addTitle(IProjectTitleListManager* list, const NewTitle& title, int anchorId) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectTitle> item(new ProjectTitle);
    item->setType(static_cast<SceneCommonDefine::emTitleType>(title.type));
    item->setPortNum(title.port);
    item->setName(title.name);
    item->setPath(title.path);
    item->setClip(title.info.fClip);
    item->setGain(title.info.fGain);
    item->setDensity(title.info.fDensity);
    return hand(std::move(item), [list, anchorId](ProjectTitle* p) { return list->add(p, anchorId); });
}

int addAux(IProjectAuxListManager* list, const NewAux& aux, int anchorId) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectAux> item(new ProjectAux);
    item->setType(static_cast<SceneCommonDefine::AUXTYPE>(aux.type));
    item->setInputID(aux.inputId);
    item->setName(aux.name);
    item->setPath(aux.path);
    item->setThumbnailPath(aux.thumbnail);
    item->setIsAnimate(aux.animate);
    item->setIsLock(aux.locked);
    return hand(std::move(item), [list, anchorId](ProjectAux* p) { return list->addAux(p, anchorId); });
}

int addLogo(IProjectLogoListManager* list, const NewLogo& logo, int anchorId) {
    if (!list)
        return -1;
    std::unique_ptr<ProjectLogo> item(new ProjectLogo);
    item->setName(logo.name);
    item->setPath(logo.path);
    return hand(std::move(item), [list, anchorId](ProjectLogo* p) { return list->add(p, anchorId); });
}

std::vector<int> inputIdsAsStored(IProjectInputListManager* list) {
    std::vector<int> ids;
    if (auto* all = list ? list->getInputList() : nullptr)
        for (ProjectInput* input : *all)
            if (input)
                ids.push_back(input->getID());
    return ids;
}

std::vector<int> auxIdsAsStored(IProjectAuxListManager* list) {
    std::vector<int> ids;
    if (auto* all = list ? list->getAuxList() : nullptr)
        for (ProjectAux* aux : *all)
            if (aux)
                ids.push_back(aux->getID());
    return ids;
}

int addScene(IProjectSceneListManager* list, const SceneParts& parts) {
    std::unique_ptr<ProjectScene> scene(list ? list->createScene() : nullptr);
    if (!scene)
        return -1;
    scene->setInput(parts.input);
    for (KeyDefine::TITLE_NO_t no : {KeyDefine::TITLE1, KeyDefine::TITLE2}) {
        const int id = no == KeyDefine::TITLE1 ? parts.title1 : parts.title2;
        scene->setTitle(no, id);
        scene->setIsTitleExist(no, id >= 0);
    }
    for (KeyDefine::LOGO_NO_t no : {KeyDefine::LOGO1, KeyDefine::LOGO2}) {
        const int id = no == KeyDefine::LOGO1 ? parts.logo1 : parts.logo2;
        scene->setLogo(no, id);
        scene->setIsLogoExist(no, id >= 0);
    }
    scene->setBGSnapShot(parts.bgSnapshot);
    const int id = scene->getID();
    if (!list->addScene(scene.get()) || list->getScene(id) != scene.get())
        return -1;
    scene.release();
    // The display order lists it last ("id,...,#").
    std::string order = list->getSceneOrder();
    if (!order.empty() && order.back() == '#')
        order.pop_back();
    list->setSceneOrder(order + std::to_string(id) + ",#");
    return id;
}

} // namespace ProjectItemMakers
