// The current project's lists: one instance of each, created once and reloaded in place from the
// working folder whenever a project becomes current, so pointers to them stay valid.
#pragma once

#include <payload/SceneCommonDefineLists.h>

class IProjectAuxListManager;
class IProjectCameraSsListManager;
class IProjectChromakeyListManager;
class IProjectEffectListManager;
class IProjectEffectPatternListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;
class IProjectTransListManager;

class ProjectResourceManager {
public:
    ProjectResourceManager() = default;
    ~ProjectResourceManager();
    ProjectResourceManager(const ProjectResourceManager&) = delete;
    ProjectResourceManager& operator=(const ProjectResourceManager&) = delete;

    // Creates the lists that do not exist yet; existing instances stay.
    void initialize();
    void initializeEx();
    // Loads every list from its path (each one even when an earlier one failed); true only when all
    // twelve loaded. isDefaultProject reaches only the effect patterns.
    bool loadResource(SceneCommonDefine::optionPath& paths, bool isDefaultProject);

    IProjectAuxListManager* getAuxList() const { return mAuxList; }
    IProjectCameraSsListManager* getCameraSsList() const { return mCameraSsList; }
    IProjectEffectListManager* getEffectList() const { return mEffectList; }
    IProjectInputListManager* getInputList() const { return mInputList; }
    IProjectSceneListManager* getSceneList() const { return mSceneList; }
    IProjectTransListManager* getTransList() const { return mTransList; }
    IProjectLogoListManager* getLogo1List() const { return mLogo1List; }
    IProjectLogoListManager* getLogo2List() const { return mLogo2List; }
    IProjectTitleListManager* getTitle1List() const { return mTitle1List; }
    IProjectTitleListManager* getTitle2List() const { return mTitle2List; }
    IProjectChromakeyListManager* getChromakeyList() const { return mChromakeyList; }
    IProjectEffectPatternListManager* getEffectPatternList() const { return mEffectPatternList; }

private:
    IProjectAuxListManager* mAuxList = nullptr;
    IProjectCameraSsListManager* mCameraSsList = nullptr;
    IProjectEffectListManager* mEffectList = nullptr;
    IProjectInputListManager* mInputList = nullptr;
    IProjectSceneListManager* mSceneList = nullptr;
    IProjectTransListManager* mTransList = nullptr;
    IProjectLogoListManager* mLogo1List = nullptr;
    IProjectLogoListManager* mLogo2List = nullptr;
    IProjectTitleListManager* mTitle1List = nullptr;
    IProjectTitleListManager* mTitle2List = nullptr;
    IProjectChromakeyListManager* mChromakeyList = nullptr;
    IProjectEffectPatternListManager* mEffectPatternList = nullptr;
};
