// Project list: the stored list, project ids, and the project folders under the projects folder.
// A project is saved by copying the working folder "CurrentProject" beside its target under a
// temporary name and swapping it in by rename, so a failed copy never costs the previous copy.
#include "ProjectDataListManager.h"

#include "MiscProjData.h"
#include "OldFormElementCursor.h"
#include "OldFormValues.h"
#include "ProjectListItems.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/PathGuard.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

const char kWorkingFolder[] = "CurrentProject";
const wchar_t kProjectExtension[] = L".j4pj";

bool isDirectory(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A fresh, empty folder in folder ("<folder>/.<tag>.XXXXXX"); empty on failure. The project's name
// stays out of the temporary name: any name the name check accepts (up to 255 bytes) must fit.
std::string makeSibling(const std::string& folder, const char* tag) {
    return CommonFunction::makeTempFolderIn(folder, tag);
}

std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}

} // namespace

ProjectDataListManager::ProjectDataListManager() : mPathManager(IPathManagerEx::getInstance()) {}

ProjectDataListManager::~ProjectDataListManager() {
    cleanMap();
}

void ProjectDataListManager::cleanMap() {
    projectlist::freeAll(mProjectMap);
}

void ProjectDataListManager::setPMiscProjData(MiscProjData* misc) {
    mMiscProjData = misc;
}

bool ProjectDataListManager::initialize(std::wstring path) {
    mXmlLoader = IXMLLoader::getInstance();
    mFilePath = mb(path);
    cleanMap();
    const int code = BSXMLLoadByOldName(mFilePath, *this);
    int withoutId = 0;
    for (auto& kv : mProjectMap)
        if (kv.second->getID() == 0)
            ++withoutId;
    if (withoutId >= 2) {
        int next = 1;
        for (auto& kv : mProjectMap)
            kv.second->setID(next++);
        LOG_EVENT(std::string("virtual bool ProjectDataListManager::initialize(std::wstring)"), 271,
                  "AutoCorrect mProjectMap Done " + std::to_string(next), 6);
    }
    return code == 0;
}

bool ProjectDataListManager::save() {
    return BSXMLWriteByOldName(mFilePath, *this) == 0;
}

bool ProjectDataListManager::loadOld(std::string path) {
    mXmlLoader = IXMLLoader::getInstance(); // the shared loader may have been rebuilt since
    if (!mXmlLoader->load(path)) {
        // No list yet is a box's first start: an empty list. A list that is there but does not
        // parse is a failed read, never an empty list written over it.
        struct stat st;
        const bool missing = stat(path.c_str(), &st) != 0 && errno == ENOENT;
        if (!missing)
            LOG_EVENT(std::string("ProjectDataListManager::loadOld"), 446, "file:" + path + " unreadable", 3);
        return missing;
    }
    mXmlLoader->selectRootNode();
    mDefaultProjectPath = oldform::toText(mXmlLoader->getAttribute("DefaultProject", "path"));
    mInputSceneTab = mXmlLoader->getAttribute("DefaultProject", "inputSceneTab");
    mCurrentProjectID = mXmlLoader->getAttribute("CurrentProject", "ID");
    mCurrentProjectPath = oldform::toText(mXmlLoader->getAttribute("CurrentProject", "path"));
    OldFormElementCursor node(*mXmlLoader, "project");
    if (!node.found())
        return true;
    do {
        auto attr = [&](const char* name) { return node.attr(name); };
        auto* data = new ProjectData;
        data->setID(oldform::toInt(attr("ID")));
        data->setProjectName(oldform::toText(attr("name")));
        data->setProjectPath(oldform::toText(attr("path")));
        data->setCreateDate(oldform::toText(attr("createDate")));
        data->setLastDate(oldform::toText(attr("lastdate")));
        data->setInputSceneTab(attr("inputSceneTab"));
        if (!mProjectMap.emplace(data->getID(), data).second)
            delete data;
    } while (node.next());
    return true;
}

std::string ProjectDataListManager::projectsFolder() {
    mPathManager = IPathManagerEx::getInstance();
    return mPathManager ? mb(mPathManager->getProjectsPath()) : std::string();
}

int ProjectDataListManager::getNewID() {
    // After the id correction of initialize keys and ids differ; a new project must collide with
    // neither.
    std::set<int> used;
    for (auto& kv : mProjectMap) {
        used.insert(kv.first);
        used.insert(kv.second->getID());
    }
    int id = 1;
    while (used.count(id))
        ++id;
    return id;
}

ProjectData* ProjectDataListManager::getProjectByName(std::wstring name) {
    const std::string wanted = CommonFunction::changeFormatUpperToLower(name + kProjectExtension);
    for (auto& kv : mProjectMap)
        if (CommonFunction::changeFormatUpperToLower(kv.second->getProjectName()) == wanted)
            return kv.second;
    return nullptr;
}

std::wstring ProjectDataListManager::getCurrentDate(std::wstring path) {
    int year = 0, month = 0, day = 0;
    struct stat st;
    struct tm tmv;
    if (stat(mb(path).c_str(), &st) == 0 && localtime_r(&st.st_mtime, &tmv)) {
        year = tmv.tm_year + 1900;
        month = tmv.tm_mon + 1;
        day = tmv.tm_mday;
    }
    // Zero-padded: without padding 2024-01-12 and 2024-11-02 both read "2024112".
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return CommonFunction::stringToWstring(text);
}

bool ProjectDataListManager::checkProjectFolderName(const std::wstring& name) {
    if (!PathGuard::checkName(name, 0, {kWorkingFolder}))
        return false;
    if (!mCurrentProjectPath.empty() && name == mCurrentProjectPath)
        return false;
    if (!mDefaultProjectPath.empty() && name == mDefaultProjectPath)
        return false;
    return true;
}

bool ProjectDataListManager::saveMisc() {
    try {
        if (!mMiscProjData) {
            LOG_EVENT(std::string("saveProject saveMisc"), 102, std::string("getInstance Error"), 3);
            return true;
        }
        return mMiscProjData->saveBsxml(projectsFolder() + "/" + kWorkingFolder);
    } catch (...) {
        LOG_EVENT(std::string("saveProject saveMisc"), 102, std::string("Error"), 3);
        return false;
    }
}

bool ProjectDataListManager::copyFile(const std::string& source, const std::string& destination) {
    return CommonFunction::copyFile(source, destination);
}

bool ProjectDataListManager::copyFolder(std::wstring source, std::wstring destination) {
    bool ok = false;
    try {
        ok = copyFile(mb(source), mb(destination));
    } catch (...) {
        ok = false;
    }
    if (!ok)
        LOG_EVENT(std::string("virtual void ProjectDataListManager::copyFolder(std::wstring, std::wstring)"),
                  441, std::string("Error in copy proj folder"), 6);
    return ok;
}

bool ProjectDataListManager::saveProject(std::wstring name, std::string inputSceneTab) {
    const std::string module = "saveProject";
    if (!checkProjectFolderName(name)) {
        LOG_EVENT(module, 102, "refused project name \"" + utf8::ws2sOrReplace(name) + "\"", 3);
        return false;
    }
    const std::string projects = projectsFolder();
    if (projects.empty()) {
        LOG_EVENT(module, 102, std::string("no projects folder"), 3);
        return false;
    }
    const std::string nameMb = mb(name);
    const std::string working = projects + "/" + kWorkingFolder;
    const std::string dest = projects + "/" + nameMb;
    ProjectData* found = getProjectByName(name);
    // A project renamed for display still owns its folder: saving into that folder updates that
    // project instead of adding a second entry on the same folder (deleting one would take the
    // other's files).
    for (auto it = mProjectMap.begin(); !found && it != mProjectMap.end(); ++it)
        if (it->second->getProjectPath() == name)
            found = it->second;

    if (!saveMisc())
        return false;

    // The new copy is built completely beside its target before anything old is touched.
    const std::string fresh = makeSibling(projects, "saving");
    if (fresh.empty()) {
        LOG_EVENT(module, 102, "cannot create a folder in " + projects + ": " + std::strerror(errno), 3);
        return false;
    }
    if (!copyFolder(CommonFunction::stringToWstring(working), CommonFunction::stringToWstring(fresh))) {
        PathGuard::removeTreeWithin(projects, fresh);
        return false;
    }

    // Move the previous copy (and anything else under the target name) aside, swap the new one in,
    // and only then remove what was moved aside.
    std::vector<std::pair<std::string, std::string>> aside; // original, moved-to
    auto moveAside = [&](const std::string& folder) {
        const std::string slot = makeSibling(projects, "old");
        if (slot.empty() || std::rename(folder.c_str(), slot.c_str()) != 0) {
            if (!slot.empty())
                rmdir(slot.c_str());
            return false;
        }
        aside.emplace_back(folder, slot);
        return true;
    };
    auto undo = [&]() {
        for (auto it = aside.rbegin(); it != aside.rend(); ++it)
            std::rename(it->second.c_str(), it->first.c_str());
        PathGuard::removeTreeWithin(projects, fresh);
        LOG_EVENT(module, 102, std::string("Boost Remove Error"), 3);
        return false;
    };
    if (found && checkProjectFolderName(found->getProjectPath())) {
        const std::string oldFolder = projects + "/" + mb(found->getProjectPath());
        if (oldFolder != dest && isDirectory(oldFolder) && !moveAside(oldFolder))
            return undo();
    }
    if (isDirectory(dest) && !moveAside(dest))
        return undo();
    if (std::rename(fresh.c_str(), dest.c_str()) != 0)
        return undo();
    // The swap is as durable as the copy before what it replaced goes.
    j4sys_sync_folder(projects.c_str());
    bool removed = true;
    for (auto& a : aside)
        if (PathGuard::removeTreeWithin(projects, a.second) != 0)
            removed = false;
    if (!removed)
        LOG_EVENT(module, 102, std::string("Boost Remove Error"), 3);

    const std::wstring date = getCurrentDate(CommonFunction::stringToWstring(dest));
    if (!found) {
        found = new ProjectData;
        found->setID(getNewID());
        found->setCreateDate(date);
        mProjectMap[found->getID()] = found;
    }
    found->setProjectPath(name);
    found->setProjectName(name + kProjectExtension);
    found->setLastDate(date);
    found->setInputSceneTab(inputSceneTab);
    return save();
}

ProjectData* ProjectDataListManager::getProjectData(int id) {
    return projectlist::find(mProjectMap, id);
}

std::map<int, ProjectData*>* ProjectDataListManager::getProjectList() {
    return &mProjectMap;
}
std::wstring ProjectDataListManager::getProjectName(int id) {
    ProjectData* data = getProjectData(id);
    return data ? data->getProjectName() : std::wstring();
}
std::wstring ProjectDataListManager::getProjectPath(int id) {
    ProjectData* data = getProjectData(id);
    return data ? data->getProjectPath() : std::wstring();
}
std::string ProjectDataListManager::getProjectInputSceneTab(int id) {
    ProjectData* data = getProjectData(id);
    return data ? data->getInputSceneTab() : std::string();
}
std::wstring ProjectDataListManager::getDefaultProjectPath() {
    return mDefaultProjectPath;
}
void ProjectDataListManager::setDefaultProjectPath(std::wstring path) {
    mDefaultProjectPath = path;
}
std::string ProjectDataListManager::getCurrentProjectID() {
    return mCurrentProjectID;
}
void ProjectDataListManager::setCurrentProjectID(std::string id) {
    mCurrentProjectID = id;
}
std::wstring ProjectDataListManager::getCurrentProjectPath() {
    return mCurrentProjectPath;
}
void ProjectDataListManager::setCurrentProjectPath(std::wstring path) {
    mCurrentProjectPath = path;
}
std::string ProjectDataListManager::getInputSceneTab() {
    return mInputSceneTab;
}
int ProjectDataListManager::getCount() {
    return static_cast<int>(mProjectMap.size());
}

bool ProjectDataListManager::folderTime(int id, struct tm& out) {
    ProjectData* data = getProjectData(id);
    const std::string projects = projectsFolder();
    if (!data || projects.empty())
        return false;
    struct stat st;
    const std::string folder = projects + "/" + mb(data->getProjectPath());
    return stat(folder.c_str(), &st) == 0 && localtime_r(&st.st_mtime, &out);
}

void ProjectDataListManager::getDate(int id) {
    struct tm t;
    if (!folderTime(id, t))
        return;
    mDate.year = t.tm_year + 1900;
    mDate.month = t.tm_mon + 1;
    mDate.day = t.tm_mday;
}

void ProjectDataListManager::getTime(int id) {
    struct tm t;
    if (!folderTime(id, t))
        return;
    mTime.hour = t.tm_hour;
    mTime.minute = t.tm_min;
    mTime.second = t.tm_sec;
}

int ProjectDataListManager::getYear(int id) {
    return getDate(id), mDate.year;
}
int ProjectDataListManager::getMonth(int id) {
    return getDate(id), mDate.month;
}
int ProjectDataListManager::getDay(int id) {
    return getDate(id), mDate.day;
}
int ProjectDataListManager::getHour(int id) {
    return getTime(id), mTime.hour;
}
int ProjectDataListManager::getMinute(int id) {
    return getTime(id), mTime.minute;
}
int ProjectDataListManager::getSecond(int id) {
    return getTime(id), mTime.second;
}

void ProjectDataListManager::reName(int id, std::wstring name) {
    if (ProjectData* data = getProjectData(id))
        data->setProjectName(name);
}

bool ProjectDataListManager::deleteProject(int id) {
    auto it = mProjectMap.find(id);
    if (it == mProjectMap.end() || projectsFolder().empty())
        return false;
    const std::wstring folderName = it->second->getProjectPath();
    delete it->second;
    mProjectMap.erase(it);
    bool ok = save();
    // A folder name from the stored list is outside input: one that would leave the projects folder
    // or name the working folder is never removed.
    if (!checkProjectFolderName(folderName)) {
        LOG_EVENT(std::string("deleteProject"), 102,
                  "refused to remove project folder \"" + utf8::ws2sOrReplace(folderName) + "\"", 3);
        return false;
    }
    const std::string projects = projectsFolder();
    const std::string folder = projects + "/" + mb(folderName);
    if (isDirectory(folder) && PathGuard::removeTreeWithin(projects, folder) != 0) {
        LOG_EVENT(std::string("deleteProject"), 102, std::string("Boost Remove Error"), 3);
        ok = false;
    }
    return ok;
}
