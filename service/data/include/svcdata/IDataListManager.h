// The back-end's registry of stored data: it owns the one instance of every data object (settings,
// the current project's lists, the project list, the live scene state, the panel status and the
// libraries), loads them at start-up with recovery from the backup or the factory data, hands them
// out, keeps the lists of the other saved projects and passes list changes made outside the list
// manager services on to them. Every getter returns null until the objects exist.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/KeyDefine.h>
#include <payload/SceneCommonDefineNotices.h>

#include <map>

class IAUXSetting;
class IAudioAccessData;
class IAudioInputListData;
class IAudioInstantStartData;
class IAudioMixerData;
class IAudioSettingListManager;
class IAudioSetupData;
class IAuxManagerNotices;
class ICameraSettingListManager;
class ICurrentStatusListManager;
class IDataLogoManager;
class IEncodePresetDataManager;
class IFontDataManager;
class IInputManagerNotices;
class ILogoManagerNotices;
class IMPMovieDataManager;
class IMediaPlayerManager;
class INextSceneManager;
class IProjectAuxListManager;
class IProjectCameraSsListManager;
class IProjectChromakeyListManager;
class IProjectDataListManager;
class IProjectEffectListManager;
class IProjectEffectPatternListManager;
class IProjectInputListManager;
class IProjectLogoListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;
class IProjectTransListManager;
class IRecordingDataManager;
class IRecordingSetting;
class IStreamingSetting;
class ISystemSettingListManager;
class ISystemSetup;
class ITitleImageManager;
class ITitleResourceManager;
class ITitlerManagerNotices;
class IUserTemplateFileManager;
class IVODDataManager;
class IVersionListManager;

class IDataListManager {
public:
    virtual ~IDataListManager() = default;

    // Creates and loads everything; true when the data are usable.
    virtual bool initialize() = 0;

    virtual IDataLogoManager* getDataLogoInstance() = 0;
    virtual IVODDataManager* getVODDataManager() = 0;
    virtual IRecordingDataManager* getRecordingDataManager() = 0;
    virtual ITitleImageManager* getTitleImageInstance() = 0;
    virtual ITitleResourceManager* getTitleResourceInstance() = 0;
    virtual IFontDataManager* getFontDataManagerInstance() = 0;
    virtual IMPMovieDataManager* getMPMovieDataManagerInstance() = 0;
    virtual IMediaPlayerManager* getMediaPlayerMgrInstance() = 0;
    virtual IUserTemplateFileManager* getUserTemplateFileManagerInstance() = 0;
    virtual IAUXSetting* getAUXSettingInstance() = 0;
    virtual ICameraSettingListManager* getCameraSettingSerializerInstance() = 0;
    virtual IEncodePresetDataManager* getEncodePresetDataInstance() = 0;
    virtual ISystemSettingListManager* getSystemSettingInstance() = 0;
    virtual IVersionListManager* getVersionSerializerInstance() = 0;
    virtual IProjectAuxListManager* getProjectAuxSerializerInstance() = 0;
    virtual IProjectEffectListManager* getProjectEffectSerializerInstance() = 0;
    virtual IProjectInputListManager* getProjectInputSerializerInstance() = 0;
    // List 1 for 0, list 2 for any other value.
    virtual IProjectLogoListManager* getProjectLogoListInstance(KeyDefine::LOGO_NO_t no) = 0;
    virtual IProjectLogoListManager* getProjectLogo1ListInstance() = 0;
    virtual IProjectLogoListManager* getProjectLogo2ListInstance() = 0;
    virtual IProjectSceneListManager* getProjectSceneSerializerInstance() = 0;
    virtual IProjectCameraSsListManager* getProjectCameraSerializerInstance() = 0;
    // List 1 for 0, list 2 for any other value.
    virtual IProjectTitleListManager* getProjectTitleListInstance(KeyDefine::TITLE_NO_t no) = 0;
    virtual IProjectTitleListManager* getProjectTitle1ListInstance() = 0;
    virtual IProjectTitleListManager* getProjectTitle2ListInstance() = 0;
    virtual IProjectTransListManager* getProjectTransSerializerInstance() = 0;
    virtual IAudioAccessData* getAudioAccessDataInstance() = 0;
    virtual IAudioInputListData* getAudioInputListDataInstance() = 0;
    virtual IAudioInstantStartData* getAudioInstantStartDataInstance() = 0;
    virtual IAudioMixerData* getAudioMixerDataInstance() = 0;
    virtual IAudioSetupData* getAudioSetupDataInstance() = 0;
    virtual IAudioSettingListManager* getAudioSettingInstance() = 0;
    virtual IProjectDataListManager* getProjectDataInstance() = 0;
    virtual IStreamingSetting* getStreamSettingInstance() = 0;
    virtual IRecordingSetting* getRecordingSettingInstance() = 0;
    virtual IProjectChromakeyListManager* getProjectChromakeyListInstance() = 0;
    virtual IProjectEffectPatternListManager* getProjectEffectPatternListInstance() = 0;
    virtual ICurrentStatusListManager* getCurrentStatusInstance() = 0;
    virtual ISystemSetup* getSystemSetupInstance() = 0;
    virtual INextSceneManager* getNextSceneInstance() = 0;
    virtual INextSceneManager* getPGMSceneInstance() = 0;

    // The saved projects' lists by project id; the maps stay the registry's.
    virtual std::map<int, IProjectTitleListManager*>* getOtherProjectTitleList(KeyDefine::TITLE_NO_t no) = 0;
    virtual std::map<int, IProjectTitleListManager*>* getOtherProjectTitle1List() = 0;
    virtual std::map<int, IProjectTitleListManager*>* getOtherProjectTitle2List() = 0;
    virtual std::map<int, IProjectAuxListManager*>* getOtherProjectAuxList() = 0;
    virtual std::map<int, IProjectInputListManager*>* getOtherProjectInputList() = 0;
    virtual std::map<int, IProjectLogoListManager*>* getOtherProjectLogo1List() = 0;
    virtual std::map<int, IProjectLogoListManager*>* getOtherProjectLogo2List() = 0;
    virtual std::map<int, IProjectSceneListManager*>* getOtherProjectSceneList() = 0;
    virtual std::map<int, IMediaPlayerManager*>* getOtherProjectMediaPlayerList() = 0;
    virtual std::map<int, ISystemSetup*>* getOtherProjectSystemSetupInfo() = 0;

    // The list manager services; a later registration replaces an earlier one, null is ignored.
    virtual void registerLogoDataCallBack(ILogoManagerNotices* manager) = 0;
    virtual void registerTitleDataCallBack(ITitlerManagerNotices* manager) = 0;
    virtual void registerInputDataCallBack(IInputManagerNotices* manager) = 0;
    virtual void registerAuxDataCallBack(IAuxManagerNotices* manager) = 0;
    // These leave the registered service in place.
    virtual void unregisterLogoDataCallBack(int clientID) = 0;
    virtual void unregisterTitleDataCallBack(int clientID) = 0;
    virtual void unregisterInputDataCallBack(int clientID) = 0;
    virtual void unregisterAuxDataCallBack(int clientID) = 0;

    virtual void onAddSourceComplete(emSourceType type) = 0;
    virtual void updateTitlerMessage(FileManagerDefine::_tagOptionListModifyInfo info) = 0;
    virtual void updateInputNameMessage(SceneCommonDefine::tagSystemModifyInputName info) = 0;
    virtual void updateInputConnectMessage(SceneCommonDefine::tagSystemModifyConnect info) = 0;
    virtual void updateInputRemoteControlMessage(SceneCommonDefine::tagSystemRemoteControl info) = 0;

    // Loads the current project (false: a saved project; true: the default project).
    virtual bool initializeProject(bool isDefaultProject) = 0;
    // Reloads the lists of every saved project.
    virtual bool initializeOtherProject() = 0;

    static IDataListManager* getInstance();
    // Saves the backup of the resources folder, then frees every object.
    static void cleanUp();
};
