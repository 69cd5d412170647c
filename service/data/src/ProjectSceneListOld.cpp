// Reader of the older scene list "SceneList.xml" (attribute form), used once to migrate a project
// whose B file is missing or unreadable.
#include "OldFormValues.h"
#include "ProjectSceneListManager.h"
#include <cmnfw/XMLLoader.h>

using namespace oldform;

namespace {

// Makes the index-th "Scene" child of the root the current element. The loader has no way back up
// from a child, so each scene is found again from the root.
bool selectScene(XMLLoader& x, int index) {
    x.selectRootNode();
    if (!x.selectNode("Scene"))
        return false;
    for (int i = 0; i < index; ++i)
        if (!x.getNext("Scene"))
            return false;
    return true;
}

} // namespace

bool ProjectSceneListManager::loadOld(std::string path) {
    XMLLoader& x = *mXmlLoader;
    if (!x.load(path))
        return false; // a missing or broken older file is a failed read, never an empty list
    for (int index = 0; selectScene(x, index); ++index) {
        auto* scene = new ProjectScene();
        loadSceneAttribuate(scene);
        loadFileWarning(scene);
        loadTitle1(scene);
        loadTitle2(scene);
        loadLogo1(scene);
        loadLogo2(scene);
        loadTrans(scene);
        loadAux(scene);
        loadTranslationtype(scene);
        loadEffect(scene);
        scene->getSceneItemEffectNonConst().ConvertDataFromScene_V1_0(*scene);
        // Repeated ids: the scene read first stays.
        if (!mArrayScene.emplace(scene->getID(), scene).second)
            delete scene;
    }
    x.selectRootNode();
    mSceneOrder = x.getAttribute("SceneOrder", "order");
    return true;
}

void ProjectSceneListManager::loadSceneAttribuate(ProjectScene* s) {
    XMLLoader& x = *mXmlLoader;
    s->setID(toInt(x.getAttribute("SceneAttribute", "ID")));
    s->setName(toText(x.getAttribute("SceneAttribute", "name")));
    s->setThumbnail(toText(x.getAttribute("SceneAttribute", "thumbnailPath")));
    s->setInput(toInt(x.getAttribute("SceneAttribute", "input")));
    s->setIsAnimate(toBool(x.getAttribute("SceneAttribute", "isAnimate")));
    s->setBGSnapShot(toInt(x.getAttribute("SceneAttribute", "snapShot")));
    s->setIsBGSnapShotExist(toBool(x.getAttribute("SceneAttribute", "isSnapShotExist")));
    s->setLastSnapShotID(toInt(x.getAttribute("SceneAttribute", "lastSnapShotID")));
}

void ProjectSceneListManager::loadFileWarning(ProjectScene* s) {
    s->setIsFileWarningExist(toBool(mXmlLoader->getAttribute("FileWarning", "isExist")));
}

namespace {

void loadTitle(XMLLoader& x, ProjectScene* s, const char* element, KeyDefine::TITLE_NO_t no) {
    s->setIsTitleExist(no, toBool(x.getAttribute(element, "isExist")));
    s->setTitle(no, toInt(x.getAttribute(element, "ID")));
    s->setTitlePosX(no, toInt(x.getAttribute(element, "posX")));
    s->setTitlePosY(no, toInt(x.getAttribute(element, "posY")));
    s->setIsTitleDisplay(no, toBool(x.getAttribute(element, "isDisplay")));
}

void loadLogo(XMLLoader& x, ProjectScene* s, const char* element, KeyDefine::LOGO_NO_t no) {
    s->setIsLogoExist(no, toBool(x.getAttribute(element, "isExist")));
    s->setLogo(no, toInt(x.getAttribute(element, "ID")));
    s->setIsLogoDisplay(no, toBool(x.getAttribute(element, "isDisplay")));
}

// "PIP1"/"PIP2" under the current "Effect" element.
void loadPip(XMLLoader& x, ProjectScene* s, KeyDefine::FG_NO_t no) {
    const char* e = no == KeyDefine::FG1 ? "PIP1" : "PIP2";
    auto get = [&](const char* attr) { return x.getAttribute(e, attr); };
    s->setEffectFGPosX(no, toFloat(get("posX")));
    s->setEffectFGPosY(no, toFloat(get("posY")));
    s->setEffectFGWidth(no, toFloat(get("width")));
    s->setEffectFGHeight(no, toFloat(get("height")));
    s->setEffectFGInput(no, toInt(get("input")));
    s->setFGSnapShot(no, toInt(get("snapShot")));
    s->setIsFGSnapShotExist(no, toBool(get("isSnapShotExist")));
    SceneCommonDefine::tagSceneItemEffect& eff = s->getSceneItemEffectNonConst();
    SceneCommonDefine::tagSceneItemFG_t& fg = no == KeyDefine::FG1 ? eff.fg1 : eff.fg2;
    if (no == KeyDefine::FG1) {
        SceneCommonDefine::tagSceneItemFGChromakey_t& c = fg.chromakey;
        c.bColorCancel = toBool(get("isColorCancel"));
        c.bDisableOthers = toBool(get("isOnlyView"));
        c.fClip = toFloat(get("clip"));
        c.fGain = toFloat(get("gain"));
        c.fHue = toFloat(get("hue"));
        c.fDensity = toFloat(get("density"));
        c.ccParam.fccClip = toFloat(get("ccClip"));
        c.ccParam.fccGain = toFloat(get("ccGain"));
        c.ccParam.fccLum = toFloat(get("ccLum"));
        c.ccParam.fccSat = toFloat(get("ccSat"));
        c.ccParam.fccHue = toFloat(get("ccHue"));
        c.ccParam.fybLum = toFloat(get("ybLum"));
        c.ccParam.fybClip = toFloat(get("ybClip"));
        c.ccParam.fybGain = toFloat(get("ybGain"));
    }
    fg.crop.bIsOn = toBool(get("isCropOn"));
    if (no == KeyDefine::FG2)
        fg.border.bIsOn = toBool(get("isBorderOn"));
    fg.crop.cropParam.fLeft = toFloat(get("hundleLeft"));
    fg.crop.cropParam.fRight = toFloat(get("hundleRight"));
    fg.crop.cropParam.fTop = toFloat(get("hundleTop"));
    fg.crop.cropParam.fBottom = toFloat(get("hundleButtom"));
    fg.crop.eResetType = static_cast<SceneCommonDefine::enChromaKeyCropResetType>(
        CommonFunction::stringToResetType(get("reset")));
    fg.tform.bIsOn = toBool(get("isResizer"));
    fg.tform.fSize = toFloat(get("size"));
    fg.tform.posParam.fPosX = toFloat(get("hundleX"));
    fg.tform.posParam.fPosY = toFloat(get("hundleY"));
}

} // namespace

void ProjectSceneListManager::loadTitle1(ProjectScene* s) {
    loadTitle(*mXmlLoader, s, "Title1", KeyDefine::TITLE1);
}
void ProjectSceneListManager::loadTitle2(ProjectScene* s) {
    loadTitle(*mXmlLoader, s, "Title2", KeyDefine::TITLE2);
}
void ProjectSceneListManager::loadLogo1(ProjectScene* s) {
    loadLogo(*mXmlLoader, s, "Logo1", KeyDefine::LOGO1);
}
void ProjectSceneListManager::loadLogo2(ProjectScene* s) {
    loadLogo(*mXmlLoader, s, "Logo2", KeyDefine::LOGO2);
}

void ProjectSceneListManager::loadTrans(ProjectScene* s) {
    s->setIsTransExist(toBool(mXmlLoader->getAttribute("Trans", "isExist")));
    s->setTrans(toInt(mXmlLoader->getAttribute("Trans", "ID")));
}

void ProjectSceneListManager::loadAux(ProjectScene* s) {
    s->setIsAuxExist(toBool(mXmlLoader->getAttribute("Aux", "isExist")));
    s->setAux(toInt(mXmlLoader->getAttribute("Aux", "ID")));
    s->setIsAuxDisplay(toBool(mXmlLoader->getAttribute("Aux", "isDisplay")));
}

void ProjectSceneListManager::loadTranslationtype(ProjectScene* s) {
    s->setTranslationType(stringIntoEmTranslationType(mXmlLoader->getAttribute("Translation", "type")));
}

void ProjectSceneListManager::loadEffect(ProjectScene* s) {
    XMLLoader& x = *mXmlLoader;
    s->setIsEffectExist(toBool(x.getAttribute("Effect", "isExist")));
    s->setEffect(toInt(x.getAttribute("Effect", "ID")));
    s->setIsEffectDisplay(toBool(x.getAttribute("Effect", "isDisplay")));
    s->setEffectSize(static_cast<SceneCommonDefine::EFFECT_SIZE>(
        CommonFunction::stringToSIZE(x.getAttribute("Effect", "size"))));
    s->setEffectCurrentSelect(toText(x.getAttribute("Effect", "currentSelect")));
    if (x.selectNode("Effect")) {
        loadPip(x, s, KeyDefine::FG1);
        loadPip(x, s, KeyDefine::FG2);
    }
}
