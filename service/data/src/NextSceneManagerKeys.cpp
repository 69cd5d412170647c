// The live scene state: key, title and logo property edits.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "ProjectEffectPattern.h"
#include "ProjectLogo.h"
#include "ProjectTitle.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>

using KeyDefine::FG_NO_t;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;
using nextscene::kTitleKindImage;
using nextscene::kTitleKindResource;

bool NextSceneManager::changeFGProp(const SceneCommonDefine::tagFGProp& prop) {
    Guard g(mMutex);
    mSceneItemEffect.SetFGProp(prop);
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setFGProp(prop);
    if (prop.bIsSave)
        pattern->save();
    return true;
}

bool NextSceneManager::changeChromakeyCcParam(const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) {
    return changeChromakeyCcParam(KeyDefine::FG1, cc);
}

// An edit of FG2's colour cancel must land in FG2: the panel edits either key.
bool NextSceneManager::changeChromakeyCcParam(FG_NO_t no,
                                              const SceneCommonDefine::tagSceneItemFGChromakeyCcParam_t& cc) {
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    Guard g(mMutex);
    (no == KeyDefine::FG1 ? mSceneItemEffect.fg1 : mSceneItemEffect.fg2).chromakey.ccParam = cc;
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setFGChromakeyCcParam(no, cc);
    pattern->save();
    return true;
}

void NextSceneManager::setTitleProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    if (id == KeyDefine::TITLE_PROP_CLIP || id == KeyDefine::TITLE_PROP_GAIN ||
        id == KeyDefine::TITLE_PROP_DENSITY)
        titleValue(no, id) = value;
    setTitleProp(no, id, value, setup->getTitleIsProtected(no));
}

void NextSceneManager::setTitleProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                    bool useProtected) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    if (!setup || !list)
        return;
    const int titleId = useProtected ? setup->getTitleSelected(no) : getTitleID(no);
    ProjectTitle* title = list->getTitle(titleId);
    if (!title)
        return;
    switch (static_cast<int>(title->getType())) {
    case 1: // input
    case 4: // colour bar
    case 5: // black
        setTitleCaseAnimationProp(no, id, value, title);
        break;
    case kTitleKindImage:
        setTitleCaseImageProp(id, value, title->getPath());
        break;
    case kTitleKindResource:
        setTitleCaseResourceProp(id, value, title->getPath());
        break;
    default:
        break;
    }
}

void NextSceneManager::setTitleCaseAnimationProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                                 ProjectTitle* title) {
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(no) : nullptr;
    if (!list)
        return;
    title->setProp(id, value);
    list->save();
    checkTitleListProp(no, id, value, title->getPortNum());
}

// A title that keys a camera input carries the key values of that input in both title lists.
void NextSceneManager::checkTitleListProp(TITLE_NO_t no, KeyDefine::TITLE_PROP_ID_t id, float value,
                                          int port) {
    const TITLE_NO_t other = isFirst(no) ? KeyDefine::TITLE2 : KeyDefine::TITLE1;
    IProjectTitleListManager* list = mLinks ? mLinks->getTitleList(other) : nullptr;
    if (!list)
        return;
    std::map<int, ProjectTitle*>* titles = list->getProjectTitleList();
    if (!titles)
        return;
    for (auto& entry : *titles) {
        if (entry.second && entry.second->getPortNum() == port) {
            entry.second->setProp(id, value);
            list->save();
        }
    }
}

void NextSceneManager::setTitleCaseImageProp(KeyDefine::TITLE_PROP_ID_t id, float value, std::wstring path) {
    ITitleLibrary* library = mLinks ? mLinks->getTitleImageLibrary() : nullptr;
    ITitleLibraryEntry* entry = library ? library->getTitle(path) : nullptr;
    if (!entry)
        return;
    entry->setProp(id, value);
    entry->save();
}

void NextSceneManager::setTitleCaseResourceProp(KeyDefine::TITLE_PROP_ID_t id, float value,
                                                std::wstring path) {
    if (!mLinks || !mLinks->getTitleResourceLibrary())
        return;
    ITitleArchiveProps* archives = mLinks->getArchiveManager();
    IPathManagerEx* paths = mLinks->getPathManager();
    if (!archives || !paths)
        return;
    const std::string archive =
        CommonFunction::wstringToStringType(paths->getTitleResourcesPath() + L"/" + path);
    archives->modifyProp(id, archive, CommonFunction::floatToStringType(value));
}

bool NextSceneManager::changeLogoPos(LOGO_NO_t no, float x, float y) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return false;
    (isFirst(no) ? mflogo1PosX : mflogo2PosX) = x;
    (isFirst(no) ? mflogo1PosY : mflogo2PoxY) = y;
    setLogoPos(no, x, y, setup->getLogoIsProtected(no));
    return true;
}

void NextSceneManager::setLogoPos(LOGO_NO_t no, float x, float y, bool useProtected) {
    Guard g(mMutex);
    ISystemSetupLayers* setup = systemSetup();
    IProjectLogoListManager* list = mLinks ? mLinks->getLogoList(no) : nullptr;
    if (!setup || !list || !mLinks->getLogoLibrary())
        return;
    const int logoId = useProtected ? setup->getLogoSelected(no) : getLogoID(no);
    ProjectLogo* logo = list->getLogo(logoId);
    if (!logo)
        return;
    logo->setPosX(x);
    logo->setPosY(y);
    list->save();
}
