// Start-up of the registry: the user folder filled from the factory data, the objects loaded group by
// group, one restore per run when a core load fails, and the backup taken at shut-down.
//
// The user's resources folder is never deleted: a restore builds the new folder beside it and moves
// the old one aside under tmp/failed-<UTC>; a backup is built beside the old one, marked complete and
// only then swapped in.
#include "DataListManager.h"

#include "AUXSetting.h"
#include "AudioSettingListManager.h"
#include "BSXML.h"
#include "CameraSettingListManager.h"
#include "CurrentStatusListManager.h"
#include "CutShortWrites.h"
#include "DataLogoManager.h"
#include "EncodePresetDataManager.h"
#include "FontDataManager.h"
#include "MPMovieDataManager.h"
#include "MediaPlayerManager.h"
#include "NextSceneManager.h"
#include "OtherProjectResourceManager.h"
#include "ProjectData.h"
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
#include <cmnfw/AtomicFile.h>
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/LastError.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/RenameNoReplace.h>
#include <cmnfw/Utf8.h>
#include <cmnfw/XMLLoader.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/DataListStartReport.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex gReportMutex;
DataListStartReport gReport;
std::function<void()> gOtherLoadHook;

DataListStartPass& currentPass() {
    if (gReport.passes.empty())
        gReport.passes.emplace_back();
    return gReport.passes.back();
}

void record(int DataListStartPass::*group, bool ok) {
    std::lock_guard<std::mutex> lock(gReportMutex);
    currentPass().*group = ok ? DataListStartPass::Loaded : DataListStartPass::Failed;
}

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}
std::wstring wide(const std::string& text) {
    return CommonFunction::stringToWstring(text);
}

void dataListLog(int level, const std::string& text) {
    LOG_EVENT(std::string("DataList"), 300, text, level);
}

// Whether the tree below dir holds folders at most (no file of any kind, none unreadable).
bool holdsNoFile(const fs::path& dir) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end; it.increment(ec)) {
        if (ec)
            return false;
        if (!it->is_directory(ec) || ec)
            return false;
    }
    return !ec;
}

// The extension from the last "." of the file name, the dot included; empty without a dot.
bool isFilledExtension(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = name.substr(dot);
    return ext == ".xml" || ext == ".jpg" || ext == ".png" || ext == ".bmp";
}

// Where a marker ends the factory root passed in: the position to search it from, so that a marker
// that happens to occur earlier in the installation prefix is not taken.
size_t markerFrom(const std::string& root, const std::string& marker) {
    return root.size() >= marker.size() ? root.size() - marker.size() : 0;
}

std::string utcStamp() {
    char text[32] = {0};
    const time_t now = time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

// "/root/backupData" of the appliance: kept in the debug log, not beside the system files.
void traceRestore(const char* what) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    LOG_DEBUG_OPERATE(L"initializeBackupData", 102,
                      wide(std::string("initializeBackupData ") + what + " time: sec = " +
                           std::to_string(tv.tv_sec) + "  usec =  " + std::to_string(tv.tv_usec)));
}

bool dataRoot(std::string& root) {
    SystemUtility* system = SystemUtility::getInstance();
    std::wstring path;
    if (!system || !system->getSyetemQvDataPath(path) || path.empty())
        return false;
    root = mb(path);
    return true;
}

bool prefixRoot(std::string& root) {
    SystemUtility* system = SystemUtility::getInstance();
    std::wstring path;
    if (!system || !system->getSystemQvPrefixPath(path) || path.empty())
        return false;
    root = mb(path);
    return true;
}

// A backup counts only when it is complete: its Projects folder and the marker written last.
bool isUsableBackup(const std::string& backup) {
    std::error_code ec;
    return fs::is_directory(backup + "/Projects", ec) && fs::exists(backup + "/.complete", ec);
}

int removeBelow(const std::string& root, const std::string& path) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return 0;
    return PathGuard::removeTreeWithin(root, path);
}

// Copies a file whole into place (never a half-written target) with the source's modification time.
bool copyWithTime(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const std::string bytes = [&] {
        FILE* f = fopen(from.c_str(), "rb");
        std::string s;
        if (!f)
            return s;
        char buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        fclose(f);
        return s;
    }();
    struct stat st;
    if (stat(from.c_str(), &st) != 0 || uint64_t(st.st_size) != bytes.size())
        return false;
    if (writeFileAtomic(to.string(), bytes, 0644) != 0)
        return false;
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    return utimensat(AT_FDCWD, to.c_str(), times, 0) == 0;
}

// A stored file that cannot be used moved aside whole as "<path>.failed-<UTC>" (never over anything):
// the name it got, or empty.
std::string keepAside(const fs::path& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm utc;
    if (!gmtime_r(&now, &utc) || std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc) == 0)
        stamp[0] = '\0';
    const std::string base = path.string() + ".failed-" + stamp;
    for (int n = 0; n < 100; ++n) {
        const std::string to = n == 0 ? base : base + "." + std::to_string(n);
        const int rc = renameNoReplace(path.string(), to);
        if (rc == 0)
            return to;
        if (rc != -EEXIST)
            break;
    }
    return std::string();
}

// The user's folder map beside the factory's. The system never writes the map but from the factory
// copy, so a map that does not read, or names another folder for a key of the factory map, is damage
// (a bad stick, a cut, a hand edit): the factory map is put in its place, the damaged one kept aside,
// and one line says so. A map without some key of the factory map is an older release's and is
// replaced as well; one with keys more is a newer release's and is kept. Its size decides nothing, and
// nothing else of the user folder (the templates the operator made) goes with it.
bool putFolderMapInPlace(const fs::path& factoryMap, const fs::path& userMap) {
    std::map<std::string, std::string> factory, mine;
    std::string reason;
    if (!PathManagerEx::readFolderMap(factoryMap.string(), factory, reason)) {
        LOG_EVENT(3, "DataList", 300, " DataListManager::initializeDefaultFile %s cannot be read: %s.",
                  factoryMap.c_str(), reason.c_str());
        return false;
    }
    struct stat st;
    if (lstat(userMap.c_str(), &st) != 0 && errno == ENOENT) {
        dataListLog(4, " DataListManager::initializeDefaultFile PathInfo is not found.");
        return copyWithTime(factoryMap, userMap);
    }
    std::string damage;
    bool old = false, newer = false;
    if (!PathManagerEx::readFolderMap(userMap.string(), mine, reason)) {
        damage = "could not be read (" + reason + ")";
    } else {
        for (const auto& [key, folder] : factory) {
            const auto found = mine.find(key);
            if (found == mine.end())
                old = true;
            else if (found->second != folder && damage.empty())
                damage = "names another folder for " + key + " than the factory map";
        }
        for (const auto& entry : mine)
            newer = newer || !factory.count(entry.first);
    }
    if (!damage.empty()) {
        const std::string aside = keepAside(userMap);
        const bool put = !aside.empty() && copyWithTime(factoryMap, userMap);
        LOG_EVENT(3, "DataList", 300, " DataListManager::initializeDefaultFile %s %s: %s", userMap.c_str(),
                  damage.c_str(),
                  put ? ("the factory folder map was put in its place; the damaged one is kept as " +
                         aside.substr(aside.rfind('/') + 1))
                            .c_str()
                      : "it could not be replaced");
        return put;
    }
    if (old) {
        dataListLog(4, " DataListManager::initializeDefaultFile PathInfo is old.");
        return copyWithTime(factoryMap, userMap);
    }
    if (newer)
        dataListLog(6, " DataListManager::initializeDefaultFile PathInfo is newer than src.");
    return true;
}

void fillFolder(const fs::path& folder, const std::wstring& userResources, size_t from) {
    const std::string mapped =
        DataListManager::createDestPathInChecking(folder.string(), userResources, "resources", from);
    std::error_code ec;
    if (mapped.empty() || mapped.find("resources/Templates") == std::string::npos || fs::exists(mapped, ec))
        return;
    LOG_EVENT(4, "DataList", 300, " %s: %s is not found.", "checkDirectoryIsExist", mapped.c_str());
    fs::create_directories(mapped, ec);
    j4sys_sync_folder(fs::path(mapped).parent_path().c_str());
}

void fillFiles(const fs::path& folder, const std::wstring& userResources, size_t from) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec)
        return;
    for (; it != end; it.increment(ec)) {
        if (ec)
            return;
        const fs::path entry = it->path();
        std::error_code e2;
        const fs::file_status st = fs::symlink_status(entry, e2);
        if (fs::is_regular_file(st)) {
            if (!isFilledExtension(entry))
                continue;
            const std::string target =
                DataListManager::createDestPathInChecking(entry.string(), userResources, "resources", from);
            if (target.empty())
                return;
            if (fs::exists(fs::symlink_status(target, e2)))
                continue;
            // A missing target folder makes the copy fail: only template folders are created.
            if (j4sys_copy_file_atomic(entry.c_str(), target.c_str()) != 0)
                return;
        } else if (fs::is_directory(st)) {
            fillFolder(entry, userResources, from);
            fillFiles(entry, userResources, from);
        }
    }
}

// The files of the factory project that every project folder holds (those of the filled kinds), folder by
// folder: each folder relative to the factory project ("" for itself, "/ProjectResource" below it).
struct TemplateFolder {
    std::string relative;
    std::vector<std::string> names;
};

void listTemplateFiles(const fs::path& folder, const std::string& relative,
                       std::vector<TemplateFolder>& out) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec)
        return;
    const size_t at = out.size();
    out.push_back({relative, {}});
    std::vector<std::string> below;
    for (; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::path entry = it->path();
        std::error_code e2;
        const fs::file_status st = fs::symlink_status(entry, e2);
        if (fs::is_regular_file(st) && isFilledExtension(entry))
            out[at].names.push_back(entry.filename().string());
        else if (fs::is_directory(st))
            below.push_back(entry.filename().string());
    }
    for (const std::string& name : below)
        listTemplateFiles(folder / name, relative + "/" + name, out);
}

// Copies in the template's files that the project folder lacks. A folder of the project that is not
// there gets none (no folder is made): its first copy fails and the rest of that folder is left.
void fillProjectFiles(const std::string& templateFolder, const std::vector<TemplateFolder>& files,
                      const std::string& projectFolder) {
    for (const TemplateFolder& folder : files) {
        for (const std::string& name : folder.names) {
            const std::string target = projectFolder + folder.relative + "/" + name;
            std::error_code ec;
            if (fs::exists(fs::symlink_status(target, ec)))
                continue;
            const std::string source = templateFolder + folder.relative + "/" + name;
            if (j4sys_copy_file_atomic(source.c_str(), target.c_str()) != 0)
                break;
        }
    }
}

} // namespace

DataListStartReport getDataListStartReport() {
    // The saved projects' part of the report comes from the load after the start.
    if (DataListManager* registry = DataListManager::existingInstance())
        registry->awaitOtherProjects();
    std::lock_guard<std::mutex> lock(gReportMutex);
    return gReport;
}

std::string DataListManager::factoryDataSet(const std::string& prefix) {
    SystemUtility* system = SystemUtility::getInstance();
    const bool zj = !system || system->getDest();
    return prefix + (zj ? "/share/orvanta/root/DefaultData_ZJ" : "/share/orvanta/root/DefaultData_CN");
}

// ---------------------------------------------------------------------------------------------
// The whole start-up

bool DataListManager::initialize() {
    if (mIsInitialized)
        return !mStartFailed;
    {
        std::lock_guard<std::mutex> lock(gReportMutex);
        if (!mIsRestoreDone)
            gReport = DataListStartReport();
        gReport.passes.emplace_back();
    }
    initializeDefaultData();
    getAllInstance();
    record(&DataListStartPass::libraries, initializeData());

    bool ok = initializeSystemSetting();
    record(&DataListStartPass::systemSettings, ok);
    if (ok) {
        ok = initializeProject(false);
        record(&DataListStartPass::currentProject, ok);
    }
    if (ok)
        startOtherProjectLoad();
    if (ok) {
        ok = initializeCurrentStatus();
        record(&DataListStartPass::currentStatus, ok);
    }
    if (ok) {
        mIsInitialized = true;
        return true;
    }
    const bool restored = initializeBackupData();
    mIsInitialized = true;
    if (!restored)
        mStartFailed = true;
    return restored;
}

// ---------------------------------------------------------------------------------------------
// Default files

void DataListManager::initializeDefaultData() {
    std::string prefix, data;
    if (!prefixRoot(prefix) || !dataRoot(data))
        return;
    record(&DataListStartPass::defaultFiles, initializeDefaultFile(prefix, data));
}

bool DataListManager::initializeDefaultFile(const std::string& prefix, const std::string& dataRoot) {
    IXMLLoader* loader = IXMLLoader::getInstance();
    if (!loader)
        return false;
    const std::string set = factoryDataSet(prefix);
    loader->setDefaultDataPath(set);
    try {
        const fs::path user = dataRoot + "/defaultuser";
        if (!fs::exists(user)) {
            dataListLog(4, " DataListManager::initializeDefaultFile DefaultUser is not found.");
            fs::create_directories(user);
            j4sys_sync_folder(dataRoot.c_str());
        }
        const fs::path factoryMap = set + "/PathInfo.xml";
        (void)fs::last_write_time(factoryMap); // a missing factory set ends the step here
        const fs::path resources = user / "resources";
        if (!fs::exists(resources)) {
            dataListLog(4, " DataListManager::initializeDefaultFile resource is not found.");
            fs::create_directories(resources);
            j4sys_sync_folder(user.c_str());
        }
        // A panel's path resolver makes a folder of the map it is asked for once the map is there (a
        // root whose map an earlier start put in place): a tree of folders alone is still a resources
        // folder that no start has filled.
        if (holdsNoFile(resources)) {
            dataListLog(4, " DataListManager::initializeDefaultFile resource is empty.");
            const std::pair<const char*, fs::path> trees[] = {
                {"/data", user / "data"}, {"/resources", resources}, {"/tmp", user / "tmp"}};
            for (const auto& t : trees)
                if (!CommonFunction::copyFile(set + t.first, t.second.string()))
                    LOG_EVENT(3, "DataList", 300,
                              " DataListManager::initializeDefaultFile cannot copy %s to %s.",
                              (set + t.first).c_str(), t.second.c_str());
        }
        // The map goes in place once the trees it names are filled: the services and panels start
        // beside this one and read their files as soon as the map resolves their folders. (Put in
        // place before the copy, the streaming service of a fresh root's first start under load found
        // the folder of its settings and no file in it, and ran on its built-in values.)
        if (!putFolderMapInPlace(factoryMap, user / "PathInfo.xml"))
            return false;

        // Before anything is loaded: what a write cut short left is no stored data. (The resolver
        // creates a folder it is asked for, so it is asked only once the resources are filled.)
        IPathManagerEx* paths = IPathManagerEx::getInstance();
        CutShortWrites::removeIn(user.string(), paths ? mb(paths->getProjectsPath()) : std::string());

        mFactoryProjectTemplateFolder = set + "/resources/Projects/CurrentProject";
        mUserResourcesFolder = wide(resources.string());
        checkFileIsExist(set + "/resources", mUserResourcesFolder);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string DataListManager::createDestPathInChecking(const std::string& source,
                                                      const std::wstring& targetRoot,
                                                      const std::string& marker, size_t from) {
    const std::string::size_type at = source.find(marker, from);
    if (at == std::string::npos)
        return std::string();
    return mb(targetRoot) + source.substr(at + marker.size());
}

void DataListManager::checkFileIsExist(const std::string& factoryFolder, const std::wstring& userResources) {
    fillFiles(factoryFolder, userResources, markerFrom(factoryFolder, "resources"));
}

void DataListManager::checkDirectoryIsExist(const std::string& factoryFolder,
                                            const std::wstring& userResources) {
    fillFolder(factoryFolder, userResources, 0);
}

void DataListManager::checkOtherProjectFileIsExist() {
    if (!mProjectDataListManager || mFactoryProjectTemplateFolder.empty() || mUserResourcesFolder.empty())
        return;
    std::map<int, ProjectData*>* projects = mProjectDataListManager->getProjectList();
    if (!projects)
        return;
    // The template is listed once for all the projects (at the lists' maxima, 99 of them).
    std::vector<TemplateFolder> files;
    listTemplateFiles(mFactoryProjectTemplateFolder, std::string(), files);
    for (const auto& kv : *projects) {
        if (!kv.second)
            continue;
        const std::string folder = mb(mUserResourcesFolder) + "/Projects/" + mb(kv.second->getProjectPath());
        fillProjectFiles(mFactoryProjectTemplateFolder, files, folder);
    }
}

// ---------------------------------------------------------------------------------------------
// The load groups

bool DataListManager::initializeData() {
    if (!mPathManager || !mDataLogoManager)
        return false;
    return mDataLogoManager->initialize(mPathManager->getLogosPath()) && mVODDataManager->initialize() &&
           mRecordingDataManager->initialize() && mTitleImageManager->initialize() &&
           mTitleResourceManager->initialize() && mFontDataManager->initialize() &&
           mMPMovieDataManager->initialize() && mUserTemplateFileManager->initialize();
}

bool DataListManager::initializeSystemSetting() {
    if (!mPathManager || !mAUXSetting)
        return false;
    const std::wstring folder = mPathManager->getSystemSettingPath();
    if (folder.empty()) // no folder map: nothing may be read or created at the file-system root
        return false;
    return mAUXSetting->initialize(folder + L"/AUXSetting.xml") &&
           mCameraSettingListManager->initialize(folder + L"/CameraSetting.xml") &&
           mEncodePresetDataManager->initialize(folder + L"/encodePreset.xml") &&
           mSystemSettingListManager->initialize(folder + L"/SystemSetting.xml") &&
           mVersionListManager->initialize(folder + L"/Version.xml");
}

bool DataListManager::initializeProject(bool isDefaultProject) {
    if (!mProjectResourceManager || !mPathManager || !mProjectDataListManager)
        return false;
    mProjectResourceManager->initialize();
    const std::wstring projects = mPathManager->getProjectsPath();
    if (projects.empty())
        return false;
    setAllMemberPath(projects);
    bool ok = mProjectResourceManager->loadResource(mOptionPath, isDefaultProject);
    if (ok)
        ok = mProjectDataListManager->initialize(projects + L"/ProjectList.xml");
    checkOtherProjectFileIsExist();
    if (!ok)
        return false;
    const std::wstring resource = projects + L"/CurrentProject/ProjectResource";
    if (!mAudioSettingListManager->initialize(mb(resource + L"/Audio.xml")))
        return false;
    if (!mSystemSetup->initialize(resource + L"/SystemSetup.xml"))
        return false;
    if (!isDefaultProject)
        mMiscProjData.loadBsxml(mb(projects + L"/CurrentProject"));
    if (!mStreamingSetting->initialize(resource + L"/StreamingSetting.xml"))
        return false;
    if (!mRecordingSetting->initialize(resource + L"/RecordingSetting.xml"))
        return false;
    return mMediaPlayerManager->initialize(resource + L"/MediaPlayer.xml");
}

void DataListManager::setOtherProjectLoadHookForTest(std::function<void()> hook) {
    gOtherLoadHook = std::move(hook);
}

void DataListManager::startOtherProjectLoad() {
    awaitOtherProjects();
    if (!mOtherProjectResourceManager || !mProjectDataListManager || !mPathManager)
        return;
    const std::wstring projects = mPathManager->getProjectsPath();
    if (projects.empty())
        return;
    // The list of saved projects is taken here: the thread reads only its own copy of it.
    std::vector<OtherProjectResourceManager::Saved> saved =
        OtherProjectResourceManager::savedProjects(*mProjectDataListManager, projects);
    if (!mOtherLoadLoader)
        mOtherLoadLoader.reset(new XMLLoader());
    mOtherProjectResourceManager->cleanUpAll();
    std::lock_guard<std::mutex> lock(mOtherLoadMutex);
    mOtherLoad = std::thread([this, saved, hook = gOtherLoadHook] {
        if (hook)
            hook();
        // Behind the start's own work on a busy machine: the first screen waits for that, not for this.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        IXMLLoader::setThreadInstance(mOtherLoadLoader.get());
        struct timespec began;
        clock_gettime(CLOCK_MONOTONIC, &began);
        // Every project is tried, so that one broken project does not hide the others' lists; a broken
        // one is told (with its folder) and has no lists here.
        size_t broken = saved.size();
        try {
            broken = mOtherProjectResourceManager->initializeAll(saved).size();
        } catch (const std::exception& e) {
            LOG_EVENT(3, "DataList", 300, " DataListManager: reading the saved projects' lists failed: %s",
                      e.what());
        }
        record(&DataListStartPass::otherProjects, broken == 0);
        struct timespec ended;
        clock_gettime(CLOCK_MONOTONIC, &ended);
        LOG_EVENT(
            6, "DataList", 300,
            " DataListManager: the lists of %zu saved projects are read after the start (%zu could not be), "
            "%.3f s",
            saved.size(), broken,
            double(ended.tv_sec - began.tv_sec) + double(ended.tv_nsec - began.tv_nsec) / 1e9);
        IXMLLoader::setThreadInstance(nullptr);
    });
    mOtherLoading.store(true, std::memory_order_release);
}

void DataListManager::awaitOtherProjects() {
    if (!mOtherLoading.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(mOtherLoadMutex);
    if (mOtherLoad.joinable())
        mOtherLoad.join();
    mOtherLoading.store(false, std::memory_order_release);
}

bool DataListManager::initializeOtherProject() {
    awaitOtherProjects();
    if (!mOtherProjectResourceManager)
        return false;
    mOtherProjectResourceManager->cleanUpAll();
    if (!mProjectDataListManager || !mPathManager)
        return false;
    const std::wstring projects = mPathManager->getProjectsPath();
    if (projects.empty())
        return false;
    // Every project is tried, so that one broken project does not hide the others' lists.
    return mOtherProjectResourceManager->initializeAll(*mProjectDataListManager, projects).empty();
}

bool DataListManager::initializeCurrentStatus() {
    if (!mCurrentStatusListManager || !mPathManager)
        return false;
    const std::wstring folder = mPathManager->getCurrentStatusPath();
    if (folder.empty())
        return false;
    const bool status = mCurrentStatusListManager->initialize(folder + L"/CurrentStatus.xml");
    const bool scenes = initializePgmNext();
    return status && scenes;
}

bool DataListManager::initializePgmNext() {
    if (!mNextSceneManager || !mPgmSceneManager || !mPathManager)
        return false;
    const std::wstring folder = mPathManager->getCurrentStatusPath();
    if (folder.empty())
        return false;
    const std::string nextB = mb(folder + L"/NextB.xml");
    mNextSceneManager->setBsxmlPath(nextB);
    mPgmSceneManager->setBsxmlPath(mb(folder + L"/PgmB.xml"));
    const std::string older = mb(folder + L"/CurrentStatus.xml");
    if (mNextSceneManager->loadBsxml()) {
        // Read from its B file, NEXT still keeps the older file's node current at each save.
        mNextSceneManager->setOldFilePath(older);
        return true;
    }
    const bool torn = bsxml_detail::present(nextB);
    if (!mNextSceneManager->initialize(older, true))
        return false;
    // A NEXT scene that could not be read, its older one used: told, and the torn file kept aside whole.
    if (torn)
        bsxml_detail::olderFileUsed(nextB, older, bsxml_detail::moveAside("initializePgmNext", nextB));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Restore and backup

bool DataListManager::initializeBackupData() {
    if (mIsRestoreDone)
        return true;
    // What the start could not read is taken before the saved projects' read is waited for, which may
    // note a file of its own. Nothing may read the resources folder while it is replaced.
    const std::string unreadable = bsxml_detail::takeUnreadable();
    awaitOtherProjects();
    traceRestore("enter");
    std::string data;
    if (dataRoot(data)) {
        const std::string user = data + "/defaultuser";
        std::string source = user + "/tmp/ProjectsBackup";
        if (!isUsableBackup(source)) {
            std::string prefix;
            if (!prefixRoot(prefix)) {
                LOG_EVENT(std::string("Initialize"), 101, std::string("Load Backup Data is Failed(QV_ROOT)."),
                          3);
                return false;
            }
            source = factoryDataSet(prefix) + "/resources";
        }
        std::error_code ec;
        if (!fs::is_directory(source, ec)) {
            LOG_EVENT(std::string("Initialize"), 101, std::string("Load Backup Data is Failed."), 3);
            return false;
        }
        const bool fromBackup = source == user + "/tmp/ProjectsBackup";
        if (!replaceResources(source, user))
            return false;
        // The operator's data may have gone back to the last power-off's or to the factory's: said in
        // the operation log (the panels are told through the last error below).
        const std::string what = unreadable.empty() ? std::string("the stored data could not be loaded")
                                                    : unreadable + " could not be read";
        const char* from = fromBackup ? "the backup of the last power-off" : "the factory data";
        LOG_USER_OPERATE("DataList", 300, "%s: the stored data were restored from %s", what.c_str(), from);
        LOG_EVENT(3, "DataList", 300, "%s: the stored data were restored from %s", what.c_str(), from);
        std::lock_guard<std::mutex> lock(gReportMutex);
        gReport.restoreSource = source;
    }
    mIsRestoreDone = true;
    mIsInitialized = false;
    if (LastError* last = LastError::getInstance())
        last->setLastError(SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP);
    traceRestore("leave");
    return initialize();
}

bool DataListManager::replaceResources(const std::string& source, const std::string& user) {
    const std::string resources = user + "/resources";
    const std::string fresh = user + "/resources.new";
    const std::string tmp = user + "/tmp";
    if (removeBelow(user, fresh) != 0) {
        LOG_EVENT(std::string("InitializeBackupData"), 102, std::string("Boost Remove Error"), 3);
        return false;
    }
    if (!CommonFunction::copyFile(source, fresh)) {
        LOG_EVENT(3, "InitializeBackupData", 102, "cannot copy %s; the resources folder is left as it is",
                  source.c_str());
        removeBelow(user, fresh);
        return false;
    }
    std::error_code ec;
    fs::remove(fresh + "/.complete", ec);

    std::string aside;
    if (fs::exists(fs::symlink_status(resources, ec))) {
        fs::create_directories(tmp, ec);
        const std::string base = tmp + "/failed-" + utcStamp();
        aside = base;
        int rc;
        for (int n = 1; (rc = renameNoReplace(resources, aside)) == -EEXIST && n < 100; ++n)
            aside = base + "-" + std::to_string(n);
        if (rc != 0) {
            LOG_EVENT(std::string("InitializeBackupData"), 102, std::string("Boost Remove Error"), 3);
            removeBelow(user, fresh);
            return false;
        }
        LOG_EVENT(3, "InitializeBackupData", 102, "the previous resources folder is kept as %s",
                  aside.c_str());
    }
    if (renameNoReplace(fresh, resources) != 0) {
        LOG_EVENT(3, "InitializeBackupData", 102, "cannot move %s into place", fresh.c_str());
        if (!aside.empty())
            renameNoReplace(aside, resources);
        return false;
    }
    j4sys_sync_folder(user.c_str());
    j4sys_sync_folder(tmp.c_str());
    {
        std::lock_guard<std::mutex> lock(gReportMutex);
        gReport.movedAside = aside;
    }
    pruneFailedFolders(tmp);
    return true;
}

void DataListManager::pruneFailedFolders(const std::string& tmp) {
    std::vector<std::string> failed;
    std::error_code ec;
    for (fs::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("failed-", 0) == 0 && it->is_directory(ec))
            failed.push_back(it->path().string());
    std::sort(failed.begin(), failed.end());
    for (size_t i = 0; i + kFailedFoldersKept < failed.size(); ++i)
        PathGuard::removeTreeWithin(tmp, failed[i]);
}

bool DataListManager::saveBackupdata() {
    // Only data that loaded are worth keeping: a start that never got its data in shape must not
    // replace the last good backup.
    if (!mIsInitialized || mStartFailed)
        return false;
    std::string data;
    if (!dataRoot(data))
        return false;
    const std::string user = data + "/defaultuser";
    const std::string resources = user + "/resources";
    const std::string backup = user + "/tmp/ProjectsBackup";
    const std::string fresh = backup + ".new";
    std::error_code ec;
    if (!fs::is_directory(resources, ec))
        return false;
    if (removeBelow(user, fresh) != 0) {
        LOG_EVENT(std::string("saveBackupdata"), 102, std::string("Boost Remove Error"), 3);
        return false;
    }
    if (!CommonFunction::copyFile(resources, fresh)) {
        LOG_EVENT(3, "saveBackupdata", 102, "cannot copy %s; the earlier backup is kept", resources.c_str());
        removeBelow(user, fresh);
        return false;
    }
    if (writeFileAtomic(fresh + "/.complete", std::string(), 0644) != 0) {
        LOG_EVENT(3, "saveBackupdata", 102, "cannot mark %s complete; the earlier backup is kept",
                  fresh.c_str());
        removeBelow(user, fresh);
        return false;
    }
    const std::string tmp = user + "/tmp";
    if (!fs::exists(fs::symlink_status(backup, ec))) {
        const bool moved = renameNoReplace(fresh, backup) == 0;
        j4sys_sync_folder(tmp.c_str());
        return moved;
    }
    // Swap the two in one step where the file system can; otherwise move the old one aside first.
    if (syscall(SYS_renameat2, AT_FDCWD, fresh.c_str(), AT_FDCWD, backup.c_str(), 2 /* RENAME_EXCHANGE */) ==
        0) {
        j4sys_sync_folder(tmp.c_str());
        if (removeBelow(user, fresh) != 0)
            LOG_EVENT(std::string("saveBackupdata"), 102, std::string("Boost Remove Error"), 3);
        return true;
    }
    const std::string old = backup + ".old";
    if (removeBelow(user, old) != 0 || renameNoReplace(backup, old) != 0) {
        LOG_EVENT(std::string("saveBackupdata"), 102, std::string("Boost Remove Error"), 3);
        removeBelow(user, fresh);
        return false;
    }
    if (renameNoReplace(fresh, backup) != 0) {
        renameNoReplace(old, backup);
        removeBelow(user, fresh);
        return false;
    }
    j4sys_sync_folder(tmp.c_str());
    removeBelow(user, old);
    return true;
}
