// The registry of stored data behind IDataListManager: owns every data object, creates them in a
// fixed order, loads them at start-up (default files from the factory data, the libraries, the
// system settings, the current project, the other projects, the current status and the live scenes),
// restores the resources folder once per run when a core load fails, backs it up at shut-down, and
// relays list changes to the list manager services.
#pragma once

#include "MiscProjData.h"
#include "TitleArchiveProps.h"
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneLinks.h>

#include <payload/SceneCommonDefineLists.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class AUXSetting;
class AudioSettingListManager;
class CameraSettingListManager;
class CurrentStatusListManager;
class DataLogoManager;
class EncodePresetDataManager;
class FontDataManager;
class IPathManagerEx;
class IXMLLoader;
class MPMovieDataManager;
class MediaPlayerManager;
class NextSceneManager;
class OtherProjectResourceManager;
class ProjectDataListManager;
class ProjectResourceManager;
class RecordingDataManager;
class RecordingSetting;
class StreamingSetting;
class SystemSettingListManager;
class SystemSetup;
class TitleImageManager;
class TitleResourceManager;
class UserTemplateFileManager;
class VODDataManager;
class VersionListManager;

class DataListManager : public IDataListManager {
public:
    static DataListManager* getInstance();
    static void cleanUp();

    // ---- IDataListManager ----
    bool initialize() override;
    IDataLogoManager* getDataLogoInstance() override;
    IVODDataManager* getVODDataManager() override;
    IRecordingDataManager* getRecordingDataManager() override;
    ITitleImageManager* getTitleImageInstance() override;
    ITitleResourceManager* getTitleResourceInstance() override;
    IFontDataManager* getFontDataManagerInstance() override;
    IMPMovieDataManager* getMPMovieDataManagerInstance() override;
    IMediaPlayerManager* getMediaPlayerMgrInstance() override;
    IUserTemplateFileManager* getUserTemplateFileManagerInstance() override;
    IAUXSetting* getAUXSettingInstance() override;
    ICameraSettingListManager* getCameraSettingSerializerInstance() override;
    IEncodePresetDataManager* getEncodePresetDataInstance() override;
    ISystemSettingListManager* getSystemSettingInstance() override;
    IVersionListManager* getVersionSerializerInstance() override;
    IProjectAuxListManager* getProjectAuxSerializerInstance() override;
    IProjectEffectListManager* getProjectEffectSerializerInstance() override;
    IProjectInputListManager* getProjectInputSerializerInstance() override;
    IProjectLogoListManager* getProjectLogoListInstance(KeyDefine::LOGO_NO_t no) override;
    IProjectLogoListManager* getProjectLogo1ListInstance() override;
    IProjectLogoListManager* getProjectLogo2ListInstance() override;
    IProjectSceneListManager* getProjectSceneSerializerInstance() override;
    IProjectCameraSsListManager* getProjectCameraSerializerInstance() override;
    IProjectTitleListManager* getProjectTitleListInstance(KeyDefine::TITLE_NO_t no) override;
    IProjectTitleListManager* getProjectTitle1ListInstance() override;
    IProjectTitleListManager* getProjectTitle2ListInstance() override;
    IProjectTransListManager* getProjectTransSerializerInstance() override;
    IAudioAccessData* getAudioAccessDataInstance() override;
    IAudioInputListData* getAudioInputListDataInstance() override;
    IAudioInstantStartData* getAudioInstantStartDataInstance() override;
    IAudioMixerData* getAudioMixerDataInstance() override;
    IAudioSetupData* getAudioSetupDataInstance() override;
    IAudioSettingListManager* getAudioSettingInstance() override;
    IProjectDataListManager* getProjectDataInstance() override;
    IStreamingSetting* getStreamSettingInstance() override;
    IRecordingSetting* getRecordingSettingInstance() override;
    IProjectChromakeyListManager* getProjectChromakeyListInstance() override;
    IProjectEffectPatternListManager* getProjectEffectPatternListInstance() override;
    ICurrentStatusListManager* getCurrentStatusInstance() override;
    ISystemSetup* getSystemSetupInstance() override;
    INextSceneManager* getNextSceneInstance() override;
    INextSceneManager* getPGMSceneInstance() override;

    std::map<int, IProjectTitleListManager*>* getOtherProjectTitleList(KeyDefine::TITLE_NO_t no) override;
    std::map<int, IProjectTitleListManager*>* getOtherProjectTitle1List() override;
    std::map<int, IProjectTitleListManager*>* getOtherProjectTitle2List() override;
    std::map<int, IProjectAuxListManager*>* getOtherProjectAuxList() override;
    std::map<int, IProjectInputListManager*>* getOtherProjectInputList() override;
    std::map<int, IProjectLogoListManager*>* getOtherProjectLogo1List() override;
    std::map<int, IProjectLogoListManager*>* getOtherProjectLogo2List() override;
    std::map<int, IProjectSceneListManager*>* getOtherProjectSceneList() override;
    std::map<int, IMediaPlayerManager*>* getOtherProjectMediaPlayerList() override;
    std::map<int, ISystemSetup*>* getOtherProjectSystemSetupInfo() override;

    void registerLogoDataCallBack(ILogoManagerNotices* manager) override;
    void registerTitleDataCallBack(ITitlerManagerNotices* manager) override;
    void registerInputDataCallBack(IInputManagerNotices* manager) override;
    void registerAuxDataCallBack(IAuxManagerNotices* manager) override;
    void unregisterLogoDataCallBack(int clientID) override;
    void unregisterTitleDataCallBack(int clientID) override;
    void unregisterInputDataCallBack(int clientID) override;
    void unregisterAuxDataCallBack(int clientID) override;

    void onAddSourceComplete(emSourceType type) override;
    void updateTitlerMessage(FileManagerDefine::_tagOptionListModifyInfo info) override;
    void updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) override;
    void updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) override;
    void updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) override;

    bool initializeProject(bool isDefaultProject) override;
    bool initializeOtherProject() override;

    // ---- the registry's own steps ----
    void setAllMemberPath(std::wstring projectsFolder);
    const SceneCommonDefine::optionPath& getOptionPath() const { return mOptionPath; }
    void getAllInstance();
    void uninitialize();

    void initializeDefaultData();
    bool initializeDefaultFile(const std::string& prefix, const std::string& dataRoot);
    void checkFileIsExist(const std::string& factoryFolder, const std::wstring& userResources);
    void checkDirectoryIsExist(const std::string& factoryFolder, const std::wstring& userResources);
    // The target root followed by what comes after the marker in source; empty when source has no
    // marker at or after `from`.
    static std::string createDestPathInChecking(const std::string& source, const std::wstring& targetRoot,
                                                const std::string& marker, size_t from = 0);
    void checkOtherProjectFileIsExist();
    bool initializeData();
    bool initializeSystemSetting();
    bool initializeCurrentStatus();
    bool initializePgmNext();
    bool initializeBackupData();
    // False when the backup could not be completed (the earlier backup is then kept).
    bool saveBackupdata();
    // Until the saved projects' lists that the start-up reads after itself are in: every getter of
    // them, their reload and the restore wait here.
    void awaitOtherProjects();
    // Tests: run first on the thread that reads the saved projects' lists after the start.
    static void setOtherProjectLoadHookForTest(std::function<void()> hook);
    // The process's registry when one exists, without making one.
    static DataListManager* existingInstance() { return mInstance.load(std::memory_order_acquire); }

    // The factory data set chosen by the destination code: <prefix>/share/orvanta/root/DefaultData_XX.
    static std::string factoryDataSet(const std::string& prefix);
    // How many moved-aside resources folders are kept under the user tmp folder.
    static constexpr int kFailedFoldersKept = 3;

private:
    DataListManager();
    ~DataListManager() override;
    DataListManager(const DataListManager&) = delete;
    DataListManager& operator=(const DataListManager&) = delete;

    void getPathManagerInstance();
    void getDataInstance();
    void getResourceSystemSettingInstance();
    void getResourceProjectInstance();
    void getResourceCurrentStatusInstance();
    void getSceneUseInstance();
    void installLinks();
    bool orderText(int sortType, std::string& text);

    void sendUpdateLogo1DataMessage();
    void sendUpdateLogo2DataMessage();
    void sendUpdateTitle1DataMessage();
    void sendUpdateTitle2DataMessage();
    void sendUpdateInputDataMessage();
    void sendUpdateAuxDataMessage();
    void updateRenameMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                             SceneCommonDefine::tagCreateNewEditInfo info);
    void updateDeleteMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                             SceneCommonDefine::tagCreateNewEditInfo info);
    void updateReplaceMessage(FileManagerDefine::_emOPTIONLIST_TYPE list,
                              SceneCommonDefine::tagCreateNewEditInfo info);

    // Moves the user resources folder aside under tmp and swaps the restored copy in; false when the
    // copy could not be made (the user folder is then untouched).
    bool replaceResources(const std::string& source, const std::string& userFolder);
    void pruneFailedFolders(const std::string& tmpFolder);
    // The saved projects' lists read on a thread of their own: they are no part of the first screen,
    // and at the lists' maxima they took most of the start (99 projects of 99 scenes each).
    void startOtherProjectLoad();

    // The links of the live scene states to the registry's objects.
    class Links : public INextSceneLinks {
    public:
        explicit Links(DataListManager& owner) : mOwner(owner) {}
        ISystemSetupLayers* getSystemSetup() override;
        IProjectSceneListManager* getSceneList() override;
        IProjectInputListManager* getInputList() override;
        IProjectAuxListManager* getAuxList() override;
        IProjectTitleListManager* getTitleList(KeyDefine::TITLE_NO_t no) override;
        IProjectLogoListManager* getLogoList(KeyDefine::LOGO_NO_t no) override;
        IProjectEffectPatternListManager* getEffectPatternList() override;
        ITitleLibrary* getTitleImageLibrary() override;
        ITitleLibrary* getTitleResourceLibrary() override;
        ILogoLibrary* getLogoLibrary() override;
        ITitleArchiveProps* getArchiveManager() override;
        ICurrentStatusListManager* getCurrentStatusManager() override;
        IPathManagerEx* getPathManager() override;

    private:
        DataListManager& mOwner;
        TitleArchiveProps mArchiveProps;
    };

    bool mIsInitialized = false;
    DataLogoManager* mDataLogoManager = nullptr;
    VODDataManager* mVODDataManager = nullptr;
    RecordingDataManager* mRecordingDataManager = nullptr;
    TitleImageManager* mTitleImageManager = nullptr;
    TitleResourceManager* mTitleResourceManager = nullptr;
    FontDataManager* mFontDataManager = nullptr;
    MPMovieDataManager* mMPMovieDataManager = nullptr;
    UserTemplateFileManager* mUserTemplateFileManager = nullptr;
    AUXSetting* mAUXSetting = nullptr;
    CameraSettingListManager* mCameraSettingListManager = nullptr;
    EncodePresetDataManager* mEncodePresetDataManager = nullptr;
    SystemSettingListManager* mSystemSettingListManager = nullptr;
    VersionListManager* mVersionListManager = nullptr;
    ProjectResourceManager* mProjectResourceManager = nullptr;
    OtherProjectResourceManager* mOtherProjectResourceManager = nullptr;
    AudioSettingListManager* mAudioSettingListManager = nullptr;
    ProjectDataListManager* mProjectDataListManager = nullptr;
    MediaPlayerManager* mMediaPlayerManager = nullptr;
    SceneCommonDefine::optionPath mOptionPath;
    CurrentStatusListManager* mCurrentStatusListManager = nullptr;
    SystemSetup* mSystemSetup = nullptr;
    StreamingSetting* mStreamingSetting = nullptr;
    RecordingSetting* mRecordingSetting = nullptr;
    MiscProjData mMiscProjData;
    NextSceneManager* mNextSceneManager = nullptr;
    NextSceneManager* mPgmSceneManager = nullptr;
    ILogoManagerNotices* mLogoManager = nullptr;
    ITitlerManagerNotices* mTitlerManager = nullptr;
    IInputManagerNotices* mInputManager = nullptr;
    IAuxManagerNotices* mAuxManager = nullptr;
    IPathManagerEx* mPathManager = nullptr;
    bool mIsRestoreDone = false;
    std::string mFactoryProjectTemplateFolder;
    std::wstring mUserResourcesFolder;

    // A restore that found no source or could not copy it: every later initialize reports it.
    bool mStartFailed = false;
    std::unique_ptr<Links> mLinks;

    // The load of the saved projects' lists after the start; its thread reads the older-layout files
    // through a loader of its own, kept as long as the lists it made.
    std::mutex mOtherLoadMutex;
    std::thread mOtherLoad;
    std::atomic<bool> mOtherLoading{false};
    std::unique_ptr<IXMLLoader> mOtherLoadLoader;

    static std::atomic<DataListManager*> mInstance;
    static std::mutex mInstanceMutex;
};
