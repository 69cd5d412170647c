// The lists of every saved project, by project id, loaded from each project's own folder, so that
// library changes (renamed or deleted files) can be carried into the saved projects too.
//
// A project whose lists do not all load is reported and left out: none of its lists is kept, so
// nothing can write a half-read list back over that project's files.
#pragma once

#include <map>
#include <string>
#include <vector>

class AudioSettingListManager;
class IProjectAuxListManager;
class IProjectCameraSsListManager;
class IProjectDataListManager;
class IProjectEffectListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;
class IProjectTransListManager;
class ISystemSetup;
class IMediaPlayerManager;

// The file paths of one project's lists.
struct _tagOptionPath {
    std::wstring scenePath;
    std::wstring inputPath;
    std::wstring cameraSsPath;
    std::wstring auxPath;
    std::wstring effectPath;
    std::wstring logo1Path;
    std::wstring logo2Path;
    std::wstring title1Path;
    std::wstring title2Path;
    std::wstring transPath;
    std::wstring audioPath;
    std::wstring systemSetupPath;
    std::wstring streamingSettingPath;
};

class OtherProjectResourceManager {
public:
    OtherProjectResourceManager();
    ~OtherProjectResourceManager();
    OtherProjectResourceManager(const OtherProjectResourceManager&) = delete;
    OtherProjectResourceManager& operator=(const OtherProjectResourceManager&) = delete;

    // Loads the lists of project id from folder; false (and nothing kept) when any list fails. An
    // id that is already held keeps its first instances.
    bool initialize(int id, std::wstring folder);
    // One saved project: its id and its folder.
    struct Saved {
        int id;
        std::wstring folder;
    };
    // The saved projects of the list, in id order, each with its folder below projectsFolder.
    static std::vector<Saved> savedProjects(IProjectDataListManager& projects,
                                            const std::wstring& projectsFolder);
    // Loads every project of the list, in id order, going on past broken ones; returns the ids of
    // those that could not be loaded (each is logged).
    std::vector<int> initializeAll(IProjectDataListManager& projects, const std::wstring& projectsFolder);
    std::vector<int> initializeAll(const std::vector<Saved>& projects);

    static void setAllOptionPath(std::wstring folder, _tagOptionPath& paths);
    bool initializePartsResources(IProjectAuxListManager* aux, IProjectCameraSsListManager* camera,
                                  IProjectEffectListManager* effect, IProjectInputListManager* input,
                                  IProjectSceneListManager* scene, IProjectTransListManager* trans,
                                  _tagOptionPath paths);

    void cleanUpAux();
    void cleanUpCamera();
    void cleanUpEffect();
    void cleanUpInput();
    void cleanUpScene();
    void cleanUpTrans();
    void cleanUpLogo1();
    void cleanUpLogo2();
    void cleanUpTitle1();
    void cleanUpTitle2();
    void cleanUpAudio();
    void cleanUpSystemSetup();
    void cleanUpMediaPlayerManager();
    void cleanUpAll();

    std::map<int, IProjectTitleListManager*>* getOtherProjectTitle1List() { return &mTitle1Map; }
    std::map<int, IProjectTitleListManager*>* getOtherProjectTitle2List() { return &mTitle2Map; }
    std::map<int, IProjectAuxListManager*>* getOtherProjectAuxList() { return &mAuxMap; }
    std::map<int, IProjectInputListManager*>* getOtherProjectInputList() { return &mInputMap; }
    std::map<int, IProjectLogoListManager*>* getOtherProjectLogo1List() { return &mLogo1Map; }
    std::map<int, IProjectLogoListManager*>* getOtherProjectLogo2List() { return &mLogo2Map; }
    std::map<int, IProjectSceneListManager*>* getOtherProjectSceneList() { return &mSceneMap; }
    std::map<int, IMediaPlayerManager*>* getOtherProjectMediaPlayerList() { return &mMediaPlayerMap; }
    std::map<int, ISystemSetup*>* getOtherProjectSystemSetupInfo() { return &mSystemSetupMap; }

private:
    std::map<int, IProjectTitleListManager*> mTitle1Map;
    std::map<int, IProjectTitleListManager*> mTitle2Map;
    std::map<int, IProjectAuxListManager*> mAuxMap;
    std::map<int, IProjectInputListManager*> mInputMap;
    std::map<int, IProjectLogoListManager*> mLogo1Map;
    std::map<int, IProjectLogoListManager*> mLogo2Map;
    std::map<int, IProjectSceneListManager*> mSceneMap;
    std::map<int, IMediaPlayerManager*> mMediaPlayerMap;
    std::map<int, ISystemSetup*> mSystemSetupMap;
    std::map<int, IProjectCameraSsListManager*> mCameraSsMap;
    std::map<int, IProjectEffectListManager*> mEffectMap;
    std::map<int, IProjectTransListManager*> mTransMap;
    std::map<int, AudioSettingListManager*> mAudioMap;
};
