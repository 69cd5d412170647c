// The registry's objects: creation and destruction orders, the getters, the list paths of the
// current project, and the links it installs for the live scene states and the order texts.
#include "DataListManager.h"

#include "AUXSetting.h"
#include "AudioSettingListManager.h"
#include "CameraSettingListManager.h"
#include "CurrentStatusListManager.h"
#include "DataLogoManager.h"
#include "EncodePresetDataManager.h"
#include "FontDataManager.h"
#include "MPMovieDataManager.h"
#include "MediaPlayerManager.h"
#include "NextSceneManager.h"
#include "OtherProjectResourceManager.h"
#include "ProjectDataListManager.h"
#include "ProjectResourceManager.h"
#include "RecordingDataManager.h"
#include "RecordingSetting.h"
#include "StreamingSetting.h"
#include "SystemSettingListManager.h"
#include "SystemSetup.h"
#include "TitleImageManager.h"
#include "TitleResourceManager.h"
#include "UserTemplateFileManager.h"
#include "VODDataManager.h"
#include "VersionListManager.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/IProjectTitleListManager.h>

#include <new>

// Holds the process's single store of data objects and hands out pointers to them. getInstance()
// makes an empty registry; getAllInstance() then fills it group by group, and uninitialize()
// empties it again, after which it can be refilled. Until the filling and after the emptying,
// getters of the registry's objects return null, so callers must check. Two process-wide hooks,
// the Links object and the order text source, let other code reach the same objects without a
// pointer to the registry; they look members up at each call. Getters for other projects first
// wait for the background load to end.
std::atomic<DataListManager*> DataListManager::mInstance{nullptr};
// Serialises making and deleting the registry. Readers that already find mInstance set do not take
// it.
std::mutex DataListManager::mInstanceMutex;

// The interface's static entry points forward to the concrete class, so code that knows only
// IDataListManager shares the same single object.
IDataListManager* IDataListManager::getInstance() {
    return DataListManager::getInstance();
}

void IDataListManager::cleanUp() {
    DataListManager::cleanUp();
}

DataListManager* DataListManager::getInstance() {
    // Fast path without the lock. The acquire pairs with the release store below: a thread that
    // sees the pointer also sees the fully constructed object behind it.
    DataListManager* instance = mInstance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    // Checked again under the lock, because another thread may have made the registry between the
    // first load and here; without this two could be built. Relaxed is enough, as the mutex
    // already gives the ordering.
    instance = mInstance.load(std::memory_order_relaxed);
    if (!instance) {
        // When there is no memory for the registry, null is stored and returned, and the next call
        // tries again.
        instance = new (std::nothrow) DataListManager();
        mInstance.store(instance, std::memory_order_release);
    }
    return instance;
}

void DataListManager::cleanUp() {
    std::lock_guard<std::mutex> lock(mInstanceMutex);
    // The pointer is cleared before the delete starts, and the lock is held until the destructor
    // ends. A getInstance() on another thread therefore waits and then builds a new registry. Code
    // run by the destructor must not call getInstance(): it would find null and block on the mutex
    // its own thread holds. A second cleanUp() deletes null, which does nothing.
    delete mInstance.exchange(nullptr);
}

// Only the Links object is made here, and it just keeps a reference to the registry. The data
// objects stay null until getAllInstance(), and the links reach nobody until installLinks().
DataListManager::DataListManager() : mLinks(new Links(*this)) {}

DataListManager::~DataListManager() {
    // The background load must be over before the backup and the deletes, since it fills lists
    // that belong to this registry.
    awaitOtherProjects();
    // The backup is taken while the data objects and the path manager still exist; uninitialize()
    // drops them all.
    saveBackupdata();
    uninitialize();
    // Nothing may reach the freed objects through the process-wide hooks any more.
    CommonFunction::setOrderTextSource(nullptr);
    // Cleared only if the installed links are this registry's own, so that links set by someone
    // else stay in place. mLinks itself is freed after this body, so the hook would otherwise keep
    // a dangling pointer.
    if (getNextSceneLinks() == mLinks.get())
        setNextSceneLinks(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

void DataListManager::getAllInstance() {
    // The order matters at the end: the two scene managers come last, when the objects the links
    // hand out already exist. Each step skips what is already there, so a repeated call makes no
    // second object. A new data object needs a create() in one of these groups and a destroy() in
    // uninitialize().
    getPathManagerInstance();
    getDataInstance();
    getResourceSystemSettingInstance();
    getResourceProjectInstance();
    getResourceCurrentStatusInstance();
    installLinks();
    getSceneUseInstance();
}

// The path manager is borrowed from its own singleton, so it is never deleted through this
// pointer.
void DataListManager::getPathManagerInstance() {
    if (!mPathManager)
        mPathManager = IPathManagerEx::getInstance();
}

// Takes the member pointer by reference so that the member itself is set, and leaves an existing
// object alone. T must be a complete type here, which is why each concrete class's header is
// included above and not only forward declared.
template <class T> static void create(T*& p) {
    if (!p)
        p = new T();
}

void DataListManager::getDataInstance() {
    create(mDataLogoManager);
    create(mVODDataManager);
    create(mRecordingDataManager);
    create(mTitleImageManager);
    create(mTitleResourceManager);
    create(mFontDataManager);
    create(mMPMovieDataManager);
    create(mUserTemplateFileManager);
}

void DataListManager::getResourceSystemSettingInstance() {
    create(mAUXSetting);
    create(mCameraSettingListManager);
    create(mEncodePresetDataManager);
    create(mSystemSettingListManager);
    create(mVersionListManager);
}

void DataListManager::getResourceProjectInstance() {
    create(mProjectResourceManager);
    create(mOtherProjectResourceManager);
    create(mAudioSettingListManager);
    // Written out instead of using create(), because the new manager must be given the registry's
    // mMiscProjData once, when it is made. That member lives inside the registry, so it outlasts
    // the manager, which uninitialize() deletes.
    if (!mProjectDataListManager) {
        mProjectDataListManager = new ProjectDataListManager();
        mProjectDataListManager->setPMiscProjData(&mMiscProjData);
    }
    create(mMediaPlayerManager);
}

void DataListManager::getResourceCurrentStatusInstance() {
    create(mCurrentStatusListManager);
    create(mSystemSetup);
    create(mStreamingSetting);
    create(mRecordingSetting);
}

// NEXT and PGM are two separate objects of the same class.
void DataListManager::getSceneUseInstance() {
    create(mNextSceneManager);
    create(mPgmSceneManager);
}

// The live scene states bind the process's links when they are constructed, and the order texts are
// read through the registry's lists: both are in place before NEXT and PGM exist.
void DataListManager::installLinks() {
    setNextSceneLinks(mLinks.get());
    // The lambda captures the registry's address and is kept process-wide, so the destructor has
    // to reset it.
    CommonFunction::setOrderTextSource(
        [this](int sortType, std::string& text) { return orderText(sortType, text); });
}

// Picks the list for the sort type and has CommonFunction turn it into text. For example,
// emSortType_Logo2 takes the Logo 2 list and passes it to getLogoOrderContent(). Returns false,
// with text untouched, for an unknown type or when the project lists do not exist, so a caller can
// tell "no source" from an order that is merely empty.
bool DataListManager::orderText(int sortType, std::string& text) {
    switch (sortType) {
    case emSortType_Logo1:
    case emSortType_Logo2: {
        IProjectLogoListManager* list =
            sortType == emSortType_Logo1 ? getProjectLogo1ListInstance() : getProjectLogo2ListInstance();
        if (!list)
            return false;
        text = CommonFunction::getLogoOrderContent(list);
        return true;
    }
    case emSortType_Title1:
    case emSortType_Title2: {
        IProjectTitleListManager* list =
            sortType == emSortType_Title1 ? getProjectTitle1ListInstance() : getProjectTitle2ListInstance();
        if (!list)
            return false;
        text = CommonFunction::getTitleOrderContent(list);
        return true;
    }
    case emSortType_Input:
        if (!getProjectInputSerializerInstance())
            return false;
        text = CommonFunction::getInputOrderContent(getProjectInputSerializerInstance());
        return true;
    case emSortType_Aux:
        if (!getProjectAuxSerializerInstance())
            return false;
        text = CommonFunction::getAuxOrderContent(getProjectAuxSerializerInstance());
        return true;
    case emSortType_Scene:
        if (!getProjectSceneSerializerInstance())
            return false;
        text = CommonFunction::getSceneOrderContent(getProjectSceneSerializerInstance());
        return true;
    default:
        return false;
    }
}

// Setting the member to null after the delete makes the getters return null instead of a freed
// address, lets create() build the object again, and makes a second destroy() harmless.
template <class T> static void destroy(T*& p) {
    delete p;
    p = nullptr;
}

void DataListManager::uninitialize() {
    // Waits here as well as in the destructor, because this method is public and can be called on
    // its own while the background load still runs.
    awaitOtherProjects();
    destroy(mDataLogoManager);
    destroy(mVODDataManager);
    destroy(mRecordingDataManager);
    destroy(mTitleImageManager);
    destroy(mTitleResourceManager);
    destroy(mFontDataManager);
    destroy(mMPMovieDataManager);
    destroy(mUserTemplateFileManager);
    destroy(mAUXSetting);
    destroy(mCameraSettingListManager);
    destroy(mEncodePresetDataManager);
    destroy(mSystemSettingListManager);
    destroy(mVersionListManager);
    destroy(mProjectResourceManager);
    destroy(mOtherProjectResourceManager);
    destroy(mAudioSettingListManager);
    destroy(mProjectDataListManager);
    destroy(mCurrentStatusListManager);
    destroy(mSystemSetup);
    destroy(mStreamingSetting);
    destroy(mRecordingSetting);
    // By now the lists, libraries and settings are gone, so the links answer null for them while
    // the scene managers are destroyed; the path manager is still available.
    destroy(mNextSceneManager);
    destroy(mPgmSceneManager);
    // Deleted after the scene managers, although it was created before them; the other objects go
    // roughly in creation order.
    destroy(mMediaPlayerManager);
    // The pointer is dropped before the path manager is cleared, so the links cannot hand it out
    // afterwards. The shared path manager and XML loader go last, so they outlive the destructors
    // of the data objects above.
    mPathManager = nullptr;
    IPathManagerEx::clearUp();
    IXMLLoader::cleanUp();
}

// Only builds strings; nothing is opened or checked. The folder is given without a trailing slash:
// L"/data/Projects" yields L"/data/Projects/CurrentProject/Scenes/SceneList.xml". An empty
// argument would give paths starting at the file system root.
void DataListManager::setAllMemberPath(std::wstring projectsFolder) {
    mOptionPath.scenePath = projectsFolder + L"/CurrentProject/Scenes/SceneList.xml";
    mOptionPath.inputPath = projectsFolder + L"/CurrentProject/ProjectResource/InputList.xml";
    mOptionPath.cameraSsPath = projectsFolder + L"/CurrentProject/CameraSnapShot/CameraSsList.xml";
    mOptionPath.auxPath = projectsFolder + L"/CurrentProject/ProjectResource/AuxList.xml";
    mOptionPath.effectPath = projectsFolder + L"/CurrentProject/ProjectResource/EffectList.xml";
    mOptionPath.logo1Path = projectsFolder + L"/CurrentProject/ProjectResource/Logo1List.xml";
    mOptionPath.logo2Path = projectsFolder + L"/CurrentProject/ProjectResource/Logo2List.xml";
    mOptionPath.title1Path = projectsFolder + L"/CurrentProject/ProjectResource/Title1List.xml";
    mOptionPath.title2Path = projectsFolder + L"/CurrentProject/ProjectResource/Title2List.xml";
    mOptionPath.transPath = projectsFolder + L"/CurrentProject/ProjectResource/Trans.xml";
    mOptionPath.chromakeyPath = projectsFolder + L"/CurrentProject/ProjectResource/ChromakeySetting.xml";
    // Unlike the paths above, this one has no .xml file name.
    mOptionPath.effectPatternPath = projectsFolder + L"/CurrentProject/ProjectResource/EffectPatterns";
}

// ---------------------------------------------------------------------------------------------
// Getters

IDataLogoManager* DataListManager::getDataLogoInstance() {
    return mDataLogoManager;
}
IVODDataManager* DataListManager::getVODDataManager() {
    return mVODDataManager;
}
IRecordingDataManager* DataListManager::getRecordingDataManager() {
    return mRecordingDataManager;
}
ITitleImageManager* DataListManager::getTitleImageInstance() {
    return mTitleImageManager;
}
ITitleResourceManager* DataListManager::getTitleResourceInstance() {
    return mTitleResourceManager;
}
IFontDataManager* DataListManager::getFontDataManagerInstance() {
    return mFontDataManager;
}
IMPMovieDataManager* DataListManager::getMPMovieDataManagerInstance() {
    return mMPMovieDataManager;
}
IMediaPlayerManager* DataListManager::getMediaPlayerMgrInstance() {
    return mMediaPlayerManager;
}
IUserTemplateFileManager* DataListManager::getUserTemplateFileManagerInstance() {
    return mUserTemplateFileManager;
}
IAUXSetting* DataListManager::getAUXSettingInstance() {
    return mAUXSetting;
}
ICameraSettingListManager* DataListManager::getCameraSettingSerializerInstance() {
    return mCameraSettingListManager;
}
IEncodePresetDataManager* DataListManager::getEncodePresetDataInstance() {
    return mEncodePresetDataManager;
}
ISystemSettingListManager* DataListManager::getSystemSettingInstance() {
    return mSystemSettingListManager;
}
IVersionListManager* DataListManager::getVersionSerializerInstance() {
    return mVersionListManager;
}

// The current project's lists belong to mProjectResourceManager, so these getters go through it
// and return null when it does not exist.
IProjectAuxListManager* DataListManager::getProjectAuxSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getAuxList() : nullptr;
}
IProjectEffectListManager* DataListManager::getProjectEffectSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getEffectList() : nullptr;
}
IProjectInputListManager* DataListManager::getProjectInputSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getInputList() : nullptr;
}
IProjectLogoListManager* DataListManager::getProjectLogoListInstance(KeyDefine::LOGO_NO_t no) {
    // Number 0 selects Logo 1 and every other value selects Logo 2, with no range check.
    return no == 0 ? getProjectLogo1ListInstance() : getProjectLogo2ListInstance();
}
IProjectLogoListManager* DataListManager::getProjectLogo1ListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getLogo1List() : nullptr;
}
IProjectLogoListManager* DataListManager::getProjectLogo2ListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getLogo2List() : nullptr;
}
IProjectSceneListManager* DataListManager::getProjectSceneSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getSceneList() : nullptr;
}
IProjectCameraSsListManager* DataListManager::getProjectCameraSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getCameraSsList() : nullptr;
}
IProjectTitleListManager* DataListManager::getProjectTitleListInstance(KeyDefine::TITLE_NO_t no) {
    // Same rule as for logos: 0 gives Title 1, anything else Title 2.
    return no == 0 ? getProjectTitle1ListInstance() : getProjectTitle2ListInstance();
}
IProjectTitleListManager* DataListManager::getProjectTitle1ListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getTitle1List() : nullptr;
}
IProjectTitleListManager* DataListManager::getProjectTitle2ListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getTitle2List() : nullptr;
}
IProjectTransListManager* DataListManager::getProjectTransSerializerInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getTransList() : nullptr;
}
IProjectChromakeyListManager* DataListManager::getProjectChromakeyListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getChromakeyList() : nullptr;
}
IProjectEffectPatternListManager* DataListManager::getProjectEffectPatternListInstance() {
    return mProjectResourceManager ? mProjectResourceManager->getEffectPatternList() : nullptr;
}

IAudioAccessData* DataListManager::getAudioAccessDataInstance() {
    // The audio parts are reached through their list manager in the same way, with null when it is
    // missing.
    return mAudioSettingListManager ? mAudioSettingListManager->getAudioAccessDataInstance() : nullptr;
}
IAudioInputListData* DataListManager::getAudioInputListDataInstance() {
    return mAudioSettingListManager ? mAudioSettingListManager->getAudioInputListDataInstance() : nullptr;
}
IAudioInstantStartData* DataListManager::getAudioInstantStartDataInstance() {
    return mAudioSettingListManager ? mAudioSettingListManager->getAudioInstantStartDataInstance() : nullptr;
}
IAudioMixerData* DataListManager::getAudioMixerDataInstance() {
    return mAudioSettingListManager ? mAudioSettingListManager->getAudioMixerDataInstance() : nullptr;
}
IAudioSetupData* DataListManager::getAudioSetupDataInstance() {
    return mAudioSettingListManager ? mAudioSettingListManager->getAudioSetupDataInstance() : nullptr;
}
IAudioSettingListManager* DataListManager::getAudioSettingInstance() {
    return mAudioSettingListManager;
}
IProjectDataListManager* DataListManager::getProjectDataInstance() {
    return mProjectDataListManager;
}
IStreamingSetting* DataListManager::getStreamSettingInstance() {
    return mStreamingSetting;
}
IRecordingSetting* DataListManager::getRecordingSettingInstance() {
    return mRecordingSetting;
}
ICurrentStatusListManager* DataListManager::getCurrentStatusInstance() {
    return mCurrentStatusListManager;
}
ISystemSetup* DataListManager::getSystemSetupInstance() {
    return mSystemSetup;
}
INextSceneManager* DataListManager::getNextSceneInstance() {
    return mNextSceneManager;
}
INextSceneManager* DataListManager::getPGMSceneInstance() {
    return mPgmSceneManager;
}

// ---------------------------------------------------------------------------------------------
// Other projects' lists

std::map<int, IProjectTitleListManager*>*
DataListManager::getOtherProjectTitleList(KeyDefine::TITLE_NO_t no) {
    // No wait is needed here, since both branches wait themselves.
    return no == 0 ? getOtherProjectTitle1List() : getOtherProjectTitle2List();
}
std::map<int, IProjectTitleListManager*>* DataListManager::getOtherProjectTitle1List() {
    // The wait must come before the map is handed out, or the caller could walk it while the
    // background load is still filling it. The call can therefore block for some time after
    // start-up. Null means that the manager does not exist, not that there are no other projects.
    // The map belongs to the manager and goes with it.
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectTitle1List() : nullptr;
}
std::map<int, IProjectTitleListManager*>* DataListManager::getOtherProjectTitle2List() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectTitle2List() : nullptr;
}
std::map<int, IProjectAuxListManager*>* DataListManager::getOtherProjectAuxList() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectAuxList() : nullptr;
}
std::map<int, IProjectInputListManager*>* DataListManager::getOtherProjectInputList() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectInputList() : nullptr;
}
std::map<int, IProjectLogoListManager*>* DataListManager::getOtherProjectLogo1List() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectLogo1List() : nullptr;
}
std::map<int, IProjectLogoListManager*>* DataListManager::getOtherProjectLogo2List() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectLogo2List() : nullptr;
}
std::map<int, IProjectSceneListManager*>* DataListManager::getOtherProjectSceneList() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectSceneList() : nullptr;
}
std::map<int, IMediaPlayerManager*>* DataListManager::getOtherProjectMediaPlayerList() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectMediaPlayerList()
                                        : nullptr;
}
std::map<int, ISystemSetup*>* DataListManager::getOtherProjectSystemSetupInfo() {
    awaitOtherProjects();
    return mOtherProjectResourceManager ? mOtherProjectResourceManager->getOtherProjectSystemSetupInfo()
                                        : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Links of the live scene states

ISystemSetupLayers* DataListManager::Links::getSystemSetup() {
    // The links read the owner's members at each call and cache nothing, so the same Links object
    // stays valid when uninitialize() and getAllInstance() replace the objects behind it. In
    // between, these getters return null.
    return mOwner.mSystemSetup;
}
IProjectSceneListManager* DataListManager::Links::getSceneList() {
    return mOwner.getProjectSceneSerializerInstance();
}
IProjectInputListManager* DataListManager::Links::getInputList() {
    return mOwner.getProjectInputSerializerInstance();
}
IProjectAuxListManager* DataListManager::Links::getAuxList() {
    return mOwner.getProjectAuxSerializerInstance();
}
IProjectTitleListManager* DataListManager::Links::getTitleList(KeyDefine::TITLE_NO_t no) {
    // The choice between the two lists is left to the registry's getter, so 0 means the first list
    // here too.
    return mOwner.getProjectTitleListInstance(no);
}
IProjectLogoListManager* DataListManager::Links::getLogoList(KeyDefine::LOGO_NO_t no) {
    return mOwner.getProjectLogoListInstance(no);
}
IProjectEffectPatternListManager* DataListManager::Links::getEffectPatternList() {
    return mOwner.getProjectEffectPatternListInstance();
}
ITitleLibrary* DataListManager::Links::getTitleImageLibrary() {
    return mOwner.mTitleImageManager;
}
ITitleLibrary* DataListManager::Links::getTitleResourceLibrary() {
    return mOwner.mTitleResourceManager;
}
ILogoLibrary* DataListManager::Links::getLogoLibrary() {
    return mOwner.mDataLogoManager;
}
ITitleArchiveProps* DataListManager::Links::getArchiveManager() {
    // The archive properties are a member of the links themselves, so this is never null and does
    // not depend on getAllInstance().
    return &mArchiveProps;
}
ICurrentStatusListManager* DataListManager::Links::getCurrentStatusManager() {
    return mOwner.mCurrentStatusListManager;
}
IPathManagerEx* DataListManager::Links::getPathManager() {
    // Null before getPathManagerInstance() has run and again once uninitialize() has dropped the
    // pointer.
    return mOwner.mPathManager;
}
