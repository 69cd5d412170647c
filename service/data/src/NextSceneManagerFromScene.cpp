// The live scene state: filled from a project scene.
#include "NextSceneManager.h"
#include "NextSceneManagerParts.h"

#include "ProjectEffectPattern.h"
#include "ProjectLogo.h"
#include "ProjectScene.h"
#include "ProjectTitle.h"
#include <cmnfw/CommonFunction.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

using KeyDefine::FG_NO_t;
using KeyDefine::LOGO_NO_t;
using KeyDefine::TITLE_NO_t;
using nextscene::Guard;
using nextscene::isFirst;
using nextscene::kTitleKindImage;
using nextscene::kTitleKindResource;

bool NextSceneManager::selectScene(int id) {
    Guard g(mMutex);
    miISelectedSceneID = id;
    if (!mLinks)
        return false;
    IProjectSceneListManager* scenes = mLinks->getSceneList();
    IProjectLogoListManager* logo1 = mLinks->getLogoList(KeyDefine::LOGO1);
    IProjectLogoListManager* logo2 = mLinks->getLogoList(KeyDefine::LOGO2);
    IProjectTitleListManager* title1 = mLinks->getTitleList(KeyDefine::TITLE1);
    IProjectTitleListManager* title2 = mLinks->getTitleList(KeyDefine::TITLE2);
    ILogoLibrary* logos = mLinks->getLogoLibrary();
    ITitleLibrary* resources = mLinks->getTitleResourceLibrary();
    ITitleLibrary* images = mLinks->getTitleImageLibrary();
    if (!scenes || !logo1 || !logo2 || !title1 || !title2 || !logos || !resources || !images)
        return false;
    ProjectScene* scene = scenes->getScene(id);
    if (!scene)
        return false;
    getSceneData(scene);
    getLogosData(logo1, logo2);
    getTitleData(KeyDefine::TITLE1, title1, resources, images);
    getTitleData(KeyDefine::TITLE2, title2, resources, images);
    ProjectEffectPattern* pattern = getProjectEffectPattern(miTheEffect);
    if (!pattern)
        return false;
    pattern->setSceneItemEffect(mSceneItemEffect);
    pattern->save();
    return true;
}

void NextSceneManager::getSceneData(const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && !setup->getLogoIsProtected(KeyDefine::LOGO1))
        setLogoData(KeyDefine::LOGO1, scene);
    if (setup && !setup->getLogoIsProtected(KeyDefine::LOGO2))
        setLogoData(KeyDefine::LOGO2, scene);
    if (setup && !setup->getTitleIsProtected(KeyDefine::TITLE1))
        setTitleData(KeyDefine::TITLE1, scene);
    if (setup && !setup->getTitleIsProtected(KeyDefine::TITLE2))
        setTitleData(KeyDefine::TITLE2, scene);
    setInput(scene);
    setEffect(scene);
    setEffectBGInput(scene);
    setEffectFGInput(KeyDefine::FG1, scene);
    setEffectFGInput(KeyDefine::FG2, scene);
    setAuxData(scene);
    miTheCameraSs = scene->getBGSnapShot();
    mbIsCamSsExist = scene->getIsBGSnapShotExist();
    miTheTrans = scene->getTrans();
    msCamUUID = CommonFunction::intToStringType(scene->getInput());
    mftitle1PosX = 0.0f;
    mftitle1PosY = 0.0f;
    mbIsTransExist = scene->getIsTransExist();
    mbIsCamSsDisplay = scene->getIsEffectDisplay();
    mfTransSpeed = scene->getTranlationType();
    miLastSs = scene->getLastSnapShotID();
}

void NextSceneManager::setTitleData(TITLE_NO_t no, const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const int id = scene->getTitle(no);
    layerFromScene(titleLayer(no, *setup), *setup, id, id >= 0 && getTitleIsExist(no, id),
                   scene->getIsTitleDisplay(no), scene->getIsTitleExist(no));
}

void NextSceneManager::setLogoData(LOGO_NO_t no, const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup)
        return;
    const int id = scene->getLogo(no);
    layerFromScene(logoLayer(no, *setup), *setup, id, id >= 0 && getLogoIsExist(no, id),
                   scene->getIsLogoDisplay(no), scene->getIsLogoExist(no));
}

void NextSceneManager::setInput(const ProjectScene* scene) {
    miISelectedInputID = getInputIsExist(scene->getInput()) ? scene->getInput() : -1;
}

void NextSceneManager::setEffectBGInput(const ProjectScene* scene) {
    mBGInput = getInputIsExist(scene->getInput()) ? scene->getInput() : -1;
}

void NextSceneManager::setEffectFGInput(FG_NO_t no, const ProjectScene* scene) {
    const int id = scene->getEffectFGInput(no);
    mFGInputArray[no == KeyDefine::FG1 ? 0 : 1] = getInputIsExist(id) ? id : -1;
}

void NextSceneManager::setEffect(const ProjectScene* scene) {
    if (getEffectIsExist(scene->getEffect())) {
        miTheEffect = scene->getEffect();
        mbIsEffectExist = scene->getIsEffectExist();
        mbIsEffectDisplay = scene->getIsEffectDisplay();
        mBGSnapShotInfo = scene->getBGSnapShotInfo();
        mFGSnapShotInfoArray[0] = scene->getFGSnapShotInfo(KeyDefine::FG1);
        mFGSnapShotInfoArray[1] = scene->getFGSnapShotInfo(KeyDefine::FG2);
        mSceneItemEffect = scene->getSceneItemEffect();
        return;
    }
    miTheEffect = -1;
    mbIsEffectExist = false;
    mbIsEffectDisplay = false;
    mBGSnapShotInfo = scene->getBGSnapShotInfo();
    mFGSnapShotInfoArray = {{{-1, false}, {-1, false}}};
}

void NextSceneManager::setAuxData(const ProjectScene* scene) {
    ISystemSetupLayers* setup = systemSetup();
    if (!setup || setup->getIsLocked())
        return;
    const int id = scene->getAux();
    if (id < 0) {
        miTheAux = -1;
        mbIsAuxExist = false;
        mbIsAuxDisplay = true;
    } else if (getAuxPointIsExist(id)) {
        miTheAux = id;
        mbIsAuxExist = scene->getIsAuxExist();
        mbIsAuxDisplay = scene->getIsAuxDisplay();
    } else {
        miTheAux = id;
        mbIsAuxExist = true;
        mbIsAuxDisplay = false;
    }
    setup->setAuxSelected(miTheAux);
    setup->save();
}

void NextSceneManager::getLogosData(IProjectLogoListManager* logo1, IProjectLogoListManager* logo2) {
    ProjectLogo* first = logo1->getLogo(miLogo1);
    if (!first)
        return;
    mflogo1PosX = first->getPosX();
    mflogo1PosY = first->getPosY();
    if (ProjectLogo* second = logo2->getLogo(miLogo2)) {
        mflogo2PosX = second->getPosX();
        mflogo2PoxY = second->getPosY();
    }
}

void NextSceneManager::getTitleData(TITLE_NO_t no, IProjectTitleListManager* list, ITitleLibrary* resources,
                                    ITitleLibrary* images) {
    ProjectTitle* title = list->getTitle(titleID(no));
    if (!title)
        return;
    const int type = static_cast<int>(title->getType());
    ITitleLibraryEntry* entry = nullptr;
    if (type == kTitleKindImage)
        entry = images->getTitle(title->getPath());
    else if (type == kTitleKindResource)
        entry = resources->getTitle(title->getPath());
    titleValue(no, KeyDefine::TITLE_PROP_CLIP) = entry ? entry->getClip() : 0.0f;
    titleValue(no, KeyDefine::TITLE_PROP_GAIN) = entry ? entry->getGain() : 0.0f;
    titleValue(no, KeyDefine::TITLE_PROP_DENSITY) = entry ? entry->getDensity() : kDefaultTitleDensity;
}

bool NextSceneManager::selectInput(int id) {
    Guard g(mMutex);
    const int value = getInputIsExist(id) ? id : -1;
    miISelectedInputID = value;
    mBGInput = value;
    return true;
}

bool NextSceneManager::selectEffectBGInput(int id) {
    return selectInput(id);
}

bool NextSceneManager::selectEffectFGInput(FG_NO_t no, int id) {
    if (no != KeyDefine::FG1 && no != KeyDefine::FG2)
        return false;
    Guard g(mMutex);
    mFGInputArray[no] = getInputIsExist(id) ? id : -1;
    return true;
}

bool NextSceneManager::selectEffect(int id) {
    Guard g(mMutex);
    miTheEffect = id;
    mbIsEffectExist = true;
    mBGInput = miISelectedInputID;
    ProjectEffectPattern* pattern = getProjectEffectPattern(id);
    if (!pattern)
        return false;
    mSceneItemEffect = pattern->getSceneItemEffect();
    return true;
}

void NextSceneManager::setCurrentSceneTitle(ProjectScene& scene, TITLE_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && setup->getTitleIsProtected(no)) {
        const int held = setup->getTitleSelected(no);
        scene.setIsTitleDisplay(no, setup->getIsTitleDisplay(no));
        scene.setTitle(no, held);
        scene.setIsTitleExist(no, held >= 0);
        return;
    }
    scene.setIsTitleDisplay(no, isFirst(no) ? mbisTitle1Display : mbisTitle2Display);
    scene.setTitle(no, isFirst(no) ? miTitle1 : miTitle2);
    scene.setIsTitleExist(no, isFirst(no) ? mbIsTitle1Exist : mbIsTitle2Exist);
}

void NextSceneManager::setCurrentSceneLogo(ProjectScene& scene, LOGO_NO_t no) const {
    ISystemSetupLayers* setup = systemSetup();
    if (setup && setup->getLogoIsProtected(no)) {
        const int held = setup->getLogoSelected(no);
        scene.setIsLogoDisplay(no, setup->getIsLogoDisplay(no));
        scene.setLogo(no, held);
        scene.setIsLogoExist(no, held >= 0);
        return;
    }
    scene.setIsLogoDisplay(no, isFirst(no) ? mbisLogo1Display : mbisLogo2Display);
    scene.setLogo(no, isFirst(no) ? miLogo1 : miLogo2);
    scene.setIsLogoExist(no, isFirst(no) ? mbIsLogo1Exist : mbIsLogo2Exist);
}

bool NextSceneManager::setCurrentScene(ProjectScene& scene) const {
    Guard g(mMutex);
    scene.setAux(miTheAux);
    scene.setEffect(miTheEffect);
    scene.setEffectFGInput(KeyDefine::FG1, mFGInputArray[0]);
    scene.setEffectFGInput(KeyDefine::FG2, mFGInputArray[1]);
    scene.setInput(miISelectedInputID);
    scene.setIsAuxDisplay(mbIsAuxDisplay);
    scene.setIsAuxExist(mbIsAuxExist);
    scene.setIsEffectDisplay(mbIsEffectDisplay);
    scene.setIsEffectExist(mbIsEffectExist);
    scene.setIsTransExist(mbIsTransExist);
    scene.setTranslationType(mfTransSpeed);
    setCurrentSceneTitle(scene, KeyDefine::TITLE1);
    setCurrentSceneTitle(scene, KeyDefine::TITLE2);
    setCurrentSceneLogo(scene, KeyDefine::LOGO1);
    setCurrentSceneLogo(scene, KeyDefine::LOGO2);
    scene.setTrans(miTheTrans);
    scene.setBGSnapShotInfo(mBGSnapShotInfo);
    scene.setFGSnapShotInfo(KeyDefine::FG1, mFGSnapShotInfoArray[0]);
    scene.setFGSnapShotInfo(KeyDefine::FG2, mFGSnapShotInfoArray[1]);
    scene.setSceneItemEffect(mSceneItemEffect);
    scene.setAutoTrackDisableOthers(mAutoTrackDisableOthers);
    return true;
}
