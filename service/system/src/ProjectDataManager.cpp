#include <svcsystem/ProjectDataManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>
#include <ptc/MsgPack.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SceneItemReaders.h>
#include <svcdata/StatusFields.h>
#include <svcdata/SystemSetupObjects.h>
#include <svchardware/AudioDeviceController.h>
#include <svchardware/CameraDevicesController.h>
#include <svchardware/SwitchDeviceController.h>

#include "ptc_records_SystemSetupDef.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

using namespace SystemSetupDef;

namespace {

const char kWorkingFolder[] = "CurrentProject";
const wchar_t kProjectExtension[] = L".j4pj";
constexpr int kAudioOutputChannel = 4;
constexpr size_t kMaxInputs = 1024;

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The packed bytes of one project item as the list batch carries it.
std::string packItem(const tagSystemProjectInfoParam& item) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    ptc_pack_SystemSetupDef_tagSystemProjectInfoParam_wire(&b, item);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

long dataRootRemainKb() {
    SystemUtility* utility = SystemUtility::getInstance();
    std::wstring root;
    if (!utility || !utility->getSyetemQvDataPath(root))
        return 0;
    return utility->getDiskRemainSize(root);
}

} // namespace

ProjectDataManager::ProjectDataManager() : ProjectDataManager(nullptr, nullptr) {}

ProjectDataManager::ProjectDataManager(IDataListManager* registry, DiskRemain diskRemain)
    : mRegistry(registry), mDiskRemain(diskRemain ? std::move(diskRemain) : DiskRemain(&dataRootRemainKb)) {
    mProjects.clear();
}

ProjectDataManager::~ProjectDataManager() {
    mProjects.clear();
}

IDataListManager* ProjectDataManager::registry() {
    return mRegistry ? mRegistry : IDataListManager::getInstance();
}

void ProjectDataManager::updateProjectList() {
    mProjects.clear();
    IDataListManager* data = registry();
    IProjectDataListManager* list = data ? data->getProjectDataInstance() : nullptr;
    if (!list || !list->getProjectList())
        return;
    std::vector<int> ids;
    for (auto& kv : *list->getProjectList())
        ids.push_back(kv.first);
    for (int id : ids) {
        tagSystemProjectInfoParam item;
        item.iProjectID = id;
        item.wstrProjectName = list->getProjectName(id);
        item.iYear = list->getYear(id);
        item.iMonth = list->getMonth(id);
        item.iDay = list->getDay(id);
        mProjects[id] = item;
    }
}

void ProjectDataManager::initializeProjectList(int clientID) {
    if (!mClients.isEnableID(clientID))
        return;
    updateProjectList();
    if (auto* cb = static_cast<IProjectDataManagerCallBack*>(mClients.getCurrentMethod(clientID)))
        cb->initializeProjectListCallBack(static_cast<int>(mProjects.size()));
}

void ProjectDataManager::getProjectList(tagSystemProjectParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    if (param.iTransPos < 0 || param.iTransNum < 0) {
        LOG_EVENT(std::string("ProjectDataManager::getProjectList"), 102,
                  "refused window " + std::to_string(param.iTransPos) + "+" + std::to_string(param.iTransNum),
                  3);
        return;
    }
    tagSystemProjectListParam reply;
    reply.iTransPos = param.iTransPos;
    auto it = mProjects.begin();
    for (int skipped = 0; skipped < param.iTransPos && it != mProjects.end(); ++skipped)
        ++it;
    // A batch never grows beyond one frame: what does not fit is left for the next request.
    size_t bytes = 0;
    for (; it != mProjects.end() && reply.iSendNum < param.iTransNum; ++it) {
        const size_t size = packItem(it->second).size();
        if (bytes + size > kBatchBytes)
            break;
        bytes += size;
        reply.items.push_back(it->second);
        ++reply.iSendNum;
    }
    reply.iByteLength = static_cast<int>(bytes);
    const long remain = static_cast<long>(mProjects.size()) - param.iTransPos - reply.iSendNum;
    reply.iRemainNum = remain < 0 ? 0 : static_cast<int>(remain);
    if (auto* cb = static_cast<IProjectDataManagerCallBack*>(mClients.getCurrentMethod(param.iClientID)))
        cb->getProjectListCallBack(reply);
}

void ProjectDataManager::saveProjectCheck(tagSystemNewProjectParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    auto* cb = static_cast<IProjectDataManagerCallBack*>(mClients.getCurrentMethod(param.iClientID));
    auto reply = [cb](emSaveProjectCheckResult r) {
        if (cb)
            cb->saveProjectCheckCallBack(r);
    };
    if (param.wstrProjectName.empty())
        return reply(SAVE_PROJECT_NAME_EMPTY);
    // The name becomes a folder of the projects folder: one plain component, nothing reserved.
    if (!PathGuard::checkName(param.wstrProjectName, 0, {kWorkingFolder})) {
        LOG_EVENT(std::string("ProjectDataManager::saveProjectCheck"), 102,
                  "refused project name \"" + utf8::ws2sOrReplace(param.wstrProjectName) + "\"", 3);
        return reply(SAVE_PROJECT_NAME_EMPTY);
    }
    const std::string wanted =
        CommonFunction::changeFormatUpperToLower(param.wstrProjectName + kProjectExtension);
    for (auto& kv : mProjects)
        if (CommonFunction::changeFormatUpperToLower(kv.second.wstrProjectName) == wanted)
            return reply(SAVE_PROJECT_NAME_EXISTS);
    IDataListManager* data = registry();
    IProjectDataListManager* list = data ? data->getProjectDataInstance() : nullptr;
    if (list && list->getCount() > kMaxProjects)
        return reply(SAVE_PROJECT_TOO_MANY);
    long folderKb = 0;
    if (IPathManagerEx* paths = IPathManagerEx::getInstance()) {
        const std::wstring projects = paths->getProjectsPath();
        if (!projects.empty())
            folderKb =
                static_cast<long>(CommonFunction::getFolderSize(
                                      projects + L"/" + CommonFunction::stringToWstring(kWorkingFolder)) /
                                  1000);
    }
    reply(mDiskRemain() - folderKb >= kSaveReserveKb ? SAVE_PROJECT_OK : SAVE_PROJECT_DISK_FULL);
}

void ProjectDataManager::saveProject(tagSystemNewProjectParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    try {
        IDataListManager* data = registry();
        IProjectDataListManager* list = data ? data->getProjectDataInstance() : nullptr;
        if (!list)
            return;
        std::string mainType;
        if (data->getCurrentStatusInstance())
            StatusFields::mainType(data->getCurrentStatusInstance(), mainType);
        const bool saved = list->saveProject(param.wstrProjectName, mainType);
        updateProjectList();
        // Only a project that was stored is announced.
        if (!saved) {
            LOG_EVENT(std::string("ProjectDataManager::saveProject"), 102, std::string("save failed"), 3);
            return;
        }
        if (data->initializeOtherProject())
            for (auto& client : mClients.getNotifyClients())
                static_cast<IProjectDataManagerNotify*>(client.second)->saveProjectNotify();
    } catch (...) {
        LOG_EVENT(std::string("ProjectDataManager::saveProject"), 102, std::string("caught exception"), 3);
    }
}

void ProjectDataManager::broadcastLoad(emLoadProjectState state) {
    for (auto& client : mClients.getNotifyClients())
        static_cast<IProjectDataManagerNotify*>(client.second)->loadNotify(state);
}

bool ProjectDataManager::formatsMatch(const std::wstring& projectFolder) {
    IDataListManager* data = registry();
    ISystemSetup* running = data ? data->getSystemSetupInstance() : nullptr;
    if (!running)
        return true;
    std::unique_ptr<ISystemSetup> stored = SystemSetupObjects::makeSystemSetup();
    // A project whose settings cannot be read is not refused for them.
    if (!stored || !stored->initialize(projectFolder + L"/ProjectResource/SystemSetup.xml"))
        return true;
    bool differs = stored->getSystemFormat() != running->getSystemFormat() ||
                   stored->getSystemHdcp() != running->getSystemHdcp();
    for (int i = 0; i <= 5 && !differs; ++i)
        differs = stored->getAutoTracking(i) != running->getAutoTracking(i);
    if (differs) {
        broadcastLoad(LOAD_PROJECT_SYSTEM_FORMAT_DIFFERS);
        return false;
    }
    if (stored->getOutPutVideoFormat(1) != running->getOutPutVideoFormat(1)) {
        broadcastLoad(LOAD_PROJECT_SDI_FORMAT_DIFFERS);
        return false;
    }
    return true;
}

void ProjectDataManager::loadProject(tagSystemSelectedProjectParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    IDataListManager* data = registry();
    IProjectDataListManager* list = data ? data->getProjectDataInstance() : nullptr;
    if (!list || !list->getProjectData(param.iProjectID))
        return;
    LoadSource from;
    from.folder = list->getProjectPath(param.iProjectID);
    from.tab = list->getProjectInputSceneTab(param.iProjectID);
    from.currentId = std::to_string(param.iProjectID);
    from.isDefault = false;
    from.module = "loadProject";
    from.formatLine = "ProjectDataManager::loadProject set system format.";
    load(param, from);
}

void ProjectDataManager::loadDefaultProject(tagSystemSelectedProjectParam param) {
    if (!mClients.isEnableID(param.iClientID))
        return;
    IDataListManager* data = registry();
    IProjectDataListManager* list = data ? data->getProjectDataInstance() : nullptr;
    if (!list)
        return;
    LoadSource from;
    from.folder = list->getDefaultProjectPath();
    from.tab = list->getInputSceneTab();
    from.currentId = "0";
    from.isDefault = true;
    from.module = "loadDefaultProject";
    from.formatLine = "ProjectDataManager::loadDefaultProject set system format.";
    load(param, from);
}

void ProjectDataManager::load(const tagSystemSelectedProjectParam& param, const LoadSource& from) {
    IDataListManager* data = registry();
    IProjectDataListManager* list = data->getProjectDataInstance();
    IPathManagerEx* paths = IPathManagerEx::getInstance();
    const std::string projects = paths ? mb(paths->getProjectsPath()) : std::string();
    // Folder names from the stored list are outside input: each must be one plain folder of the
    // projects folder, and the source never the working folder itself.
    std::wstring current = list->getCurrentProjectPath();
    if (current.empty())
        current = CommonFunction::stringToWstring(kWorkingFolder);
    if (projects.empty() || !PathGuard::checkName(from.folder, 0, {kWorkingFolder}) ||
        !PathGuard::checkName(current)) {
        LOG_EVENT(std::string(from.module), 102,
                  "refused project folder \"" + utf8::ws2sOrReplace(from.folder) + "\"", 3);
        broadcastLoad(LOAD_PROJECT_FAILED);
        return;
    }
    const std::string source = projects + "/" + mb(from.folder);
    const std::string working = projects + "/" + mb(current);

    if (!param.bForce && !formatsMatch(CommonFunction::stringToWstring(source)))
        return;

    if (IAudioDeviceController* audio = IAudioDeviceController::getInstance())
        audio->setChannelStatus(kAudioOutputChannel, false);
    if (ICameraDevicesController* cameras = ICameraDevicesController::getInstance())
        cameras->setAllCameraTallyOFF();
    broadcastLoad(LOAD_PROJECT_START);

    emLoadProjectState state = LOAD_PROJECT_FAILED;
    if (replaceWorkingFolder(projects, source, working, from)) {
        ISystemSetup* setup = data->getSystemSetupInstance();
        const int auxId = setup ? setup->getAuxSelected() : -1;
        const bool auxShown = setup ? setup->getIsAuxSelected() : false;
        resetLastData(from.tab, from.isDefault);
        if (!from.isDefault) {
            LOG_EVENT(std::string("restoreAuxSelId"), 202, "auxId:" + std::to_string(auxId), 6);
            if (INextSceneManager* next = data->getNextSceneInstance())
                next->setAuxByMisc(auxId, auxShown);
        }
        state = from.isDefault ? LOAD_PROJECT_DEFAULT_DONE : LOAD_PROJECT_DONE;
    }

    if (param.bForce) {
        ISystemSetup* setup = data->getSystemSetupInstance();
        const int format = setup ? static_cast<int>(setup->getSystemFormat()) : 0;
        LOG_EVENT(std::string("Project"), 101, std::string(from.formatLine) + std::to_string(format), 6);
        if (ISwitchDeviceController* sw = ISwitchDeviceController::getInstance()) {
            sw->setSystemFormat(!format);
            sw->setKRBBoardFormat(!format);
        }
    }
    broadcastLoad(state);
}

bool ProjectDataManager::replaceWorkingFolder(const std::string& projects, const std::string& source,
                                              const std::string& working, const LoadSource& from) {
    IDataListManager* data = registry();
    IProjectDataListManager* list = data->getProjectDataInstance();
    const std::string module = from.module;
    if (!isDirectory(source)) {
        LOG_EVENT(module, 102, "no project folder " + source, 3);
        return false;
    }
    // The new working folder is complete before the old one is touched.
    const std::string fresh = CommonFunction::makeTempFolderIn(projects, "loading");
    if (fresh.empty()) {
        LOG_EVENT(module, 102, "cannot create a folder in " + projects + ": " + std::strerror(errno), 3);
        return false;
    }
    if (!list->copyFolder(CommonFunction::stringToWstring(source), CommonFunction::stringToWstring(fresh))) {
        PathGuard::removeTreeWithin(projects, fresh);
        return false;
    }
    std::string aside;
    if (isDirectory(working)) {
        aside = CommonFunction::makeTempFolderIn(projects, "previous");
        if (aside.empty() || std::rename(working.c_str(), aside.c_str()) != 0) {
            LOG_EVENT(module, 102, std::string("Boost Remove Error"), 3);
            if (!aside.empty())
                rmdir(aside.c_str());
            PathGuard::removeTreeWithin(projects, fresh);
            return false;
        }
    }
    if (std::rename(fresh.c_str(), working.c_str()) != 0) {
        if (!aside.empty())
            std::rename(aside.c_str(), working.c_str());
        PathGuard::removeTreeWithin(projects, fresh);
        return false;
    }
    // The swap is as durable as the copy before what it replaced goes.
    j4sys_sync_folder(projects.c_str());

    // The registry re-reads the project list while it initialises: the new current id is saved first.
    const std::string previousId = list->getCurrentProjectID();
    list->setCurrentProjectID(from.currentId);
    list->save();
    if (data->initializeProject(from.isDefault)) {
        if (!aside.empty() && PathGuard::removeTreeWithin(projects, aside) != 0)
            LOG_EVENT(module, 102, std::string("Boost Remove Error"), 3);
        return true;
    }

    // The registry would not take the project: the previous working folder goes back and the
    // registry is loaded from it again.
    LOG_EVENT(module, 102, "initializeProject failed, working project kept", 3);
    const std::string failed = CommonFunction::makeTempFolderIn(projects, "failed");
    bool restored = false;
    if (!aside.empty() && !failed.empty() && std::rename(working.c_str(), failed.c_str()) == 0 &&
        std::rename(aside.c_str(), working.c_str()) == 0)
        restored = true;
    if (!failed.empty())
        PathGuard::removeTreeWithin(projects, failed);
    if (restored) {
        if (IProjectDataListManager* again = data->getProjectDataInstance()) {
            again->setCurrentProjectID(previousId);
            again->save();
        }
        if (!data->initializeProject(false))
            LOG_EVENT(module, 102, std::string("reloading the working project failed"), 3);
    } else {
        LOG_EVENT(module, 102, "the previous working folder stays at " + aside, 3);
    }
    return false;
}

int ProjectDataManager::selectedInputForReset() {
    IDataListManager* data = registry();
    IProjectInputListManager* inputs = data ? data->getProjectInputSerializerInstance() : nullptr;
    if (!inputs)
        return -1;
    std::vector<int32_t> ids(kMaxInputs);
    const int count = CommonFunction::getOrder(emSortType_Input, ids.data(), ids.size());
    if (count <= 0)
        return -1;
    for (int i = 0; i < count; ++i) {
        SceneItemReaders::InputInfo info;
        if (SceneItemReaders::readInput(inputs, ids[i], info) && info.name == L"Black")
            return ids[i];
    }
    return ids[0];
}

void ProjectDataManager::resetLastData(const std::string& tab, bool isDefault) {
    IDataListManager* data = registry();
    ISystemSetup* setup = data ? data->getSystemSetupInstance() : nullptr;
    if (!setup)
        return;
    if (ICurrentStatusListManager* status = data->getCurrentStatusInstance()) {
        status->resetCurrentStatus(tab, isDefault);
        if (!status->save())
            LOG_EVENT(std::string("resetLastData"), 102, std::string("status save failed"), 3);
        setup->resetOptionListStatus(isDefault);
        if (!setup->save())
            LOG_EVENT(std::string("resetLastData"), 102, std::string("system setup save failed"), 3);
    }
    if (INextSceneManager* next = data->getNextSceneInstance()) {
        next->resetData();
        next->setSelectedInputID(selectedInputForReset());
        if (!next->save(true))
            LOG_EVENT(std::string("resetLastData"), 102, std::string("next scene save failed"), 3);
    }
}

void ProjectDataManager::registerCallBack(IProjectDataManagerCallBack* callback) {
    if (!callback)
        return;
    callback->getClientID(mClients.registerClient(callback));
}

void ProjectDataManager::registerNotifyCallBack(_tagProjectDataManagerNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void ProjectDataManager::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void ProjectDataManager::unregisterNotifyCallBack(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
