// The current project's twelve lists and their load from the working folder.
#include "ProjectResourceManager.h"

#include "EffectListLookup.h"
#include "ProjectAuxListManager.h"
#include "ProjectCameraSsListManager.h"
#include "ProjectChromakeyListManager.h"
#include "ProjectEffectListManager.h"
#include "ProjectEffectPatternListManager.h"
#include "ProjectInputListManager.h"
#include "ProjectLogoListManager.h"
#include "ProjectSceneListManager.h"
#include "ProjectTitleListManager.h"
#include "ProjectTransListManager.h"
#include <cmnfw/CommonFunction.h>

namespace {

template <class T> void destroy(T*& list) {
    delete list;
    list = nullptr;
}

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

} // namespace

ProjectResourceManager::~ProjectResourceManager() {
    // The effect conversion must not reach a list that is gone.
    if (mEffectList)
        setEffectListLookup(nullptr);
    destroy(mAuxList);
    destroy(mCameraSsList);
    destroy(mEffectList);
    destroy(mInputList);
    destroy(mSceneList);
    destroy(mTransList);
    destroy(mLogo1List);
    destroy(mLogo2List);
    destroy(mTitle1List);
    destroy(mTitle2List);
    destroy(mChromakeyList);
    destroy(mEffectPatternList);
}

void ProjectResourceManager::initialize() {
    if (!mAuxList)
        mAuxList = new ProjectAuxListManager;
    if (!mCameraSsList)
        mCameraSsList = new ProjectCameraSsListManager;
    if (!mEffectList)
        mEffectList = new ProjectEffectListManager;
    if (!mInputList)
        mInputList = new ProjectInputListManager;
    if (!mSceneList)
        mSceneList = new ProjectSceneListManager;
    if (!mTransList)
        mTransList = new ProjectTransListManager;
    initializeEx();
}

void ProjectResourceManager::initializeEx() {
    if (!mLogo1List)
        mLogo1List = new ProjectLogoListManager;
    if (!mLogo2List)
        mLogo2List = new ProjectLogoListManager;
    if (!mTitle1List)
        mTitle1List = new ProjectTitleListManager;
    if (!mTitle2List)
        mTitle2List = new ProjectTitleListManager;
    if (!mChromakeyList)
        mChromakeyList = new ProjectChromakeyListManager;
    if (!mEffectPatternList)
        mEffectPatternList = new ProjectEffectPatternListManager;
}

bool ProjectResourceManager::loadResource(SceneCommonDefine::optionPath& paths, bool isDefaultProject) {
    if (!mAuxList || !mLogo1List)
        return false;
    bool ok = true;
    ok = mAuxList->load(mb(paths.auxPath)) && ok;
    ok = mCameraSsList->initialize(mb(paths.cameraSsPath)) && ok;
    ok = mEffectList->load(mb(paths.effectPath)) && ok;
    ok = mInputList->load(mb(paths.inputPath)) && ok;
    ok = mLogo1List->initialize(paths.logo1Path) && ok;
    ok = mLogo2List->initialize(paths.logo2Path) && ok;
    ok = mSceneList->loadSceneList(paths.scenePath) && ok;
    ok = mTitle1List->initialize(paths.title1Path) && ok;
    ok = mTitle2List->initialize(paths.title2Path) && ok;
    ok = mTransList->load(mb(paths.transPath)) && ok;
    ok = mChromakeyList->load(paths.chromakeyPath) && ok;
    // Patterns a project without them gets are converted from this project's effect list.
    IProjectEffectListManager* effects = mEffectList;
    setEffectListLookup([effects](int id, EffectListEntry& entry) {
        ProjectEffect* e = effects->getEffect(id);
        if (!e)
            return false;
        entry.size = e->getSize();
        entry.fg1PosX = e->getFGPosX1();
        entry.fg1PosY = e->getFGPosY1();
        return true;
    });
    ok = mEffectPatternList->load(paths.effectPatternPath, isDefaultProject) && ok;
    return ok;
}
