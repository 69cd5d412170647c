// Remaining disk space, file dates, the titler notices and the missing-file marks.
#include <svcfiles/FileManagerController.h>

#include "FileManagerParts.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/PathGuard.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/LibraryItemReaders.h>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

using namespace FileManagerDefine;
using fileparts::logLine;
using LibraryItemReaders::SceneReference;

namespace {
constexpr long kDiskReserve = 200000; // thousands of bytes never offered as free

// The file's modification time in local time; false (logged by the caller) when it cannot be read.
bool modificationTime(const std::string& path, std::tm& out, bool& converted) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    converted = localtime_r(&st.st_mtime, &out) != nullptr;
    return true;
}
} // namespace

void FileManagerController::getRemainDisk(int clientID) {
    logLine(6, 131, "FileManagerController::getRemainDisk Enter.");
    if (!gate(clientID)) {
        logLine(3, 420, "FileManagerController::getRemainDisk Leave, isEnableID(clientID) == false.");
        return;
    }
    std::wstring root;
    long diskSize = 0, remain = 0;
    if (SystemUtility::getInstance()->getSyetemQvDataPath(root)) {
        diskSize = SystemUtility::getInstance()->getDiskSize(root);
        remain = SystemUtility::getInstance()->getDiskRemainSize(root);
    }
    if (diskSize == 0) {
        logLine(4, 300, "FileManagerController::getRemainDisk Leave, diskSize == 0.");
        return;
    }
    _tagLocalDiskParam reply;
    reply.clientID = clientID;
    reply.remainDiskSize = static_cast<double>(std::max(0L, remain - kDiskReserve));
    reply.usedDiskPercent = static_cast<float>(double(diskSize - remain) / double(diskSize));
    if (auto* cb = callbackOf(clientID))
        cb->getRemainDiskCallBack(reply);
    logLine(6, 132, "FileManagerController::getRemainDisk Leave, Success.");
}

void FileManagerController::getTimeInformation(std::string path, int& hour, int& minute, int& second) {
    std::tm t{};
    bool converted = false;
    if (!modificationTime(path, t, converted)) {
        logLine(3, 436,
                "void FileManagerController::getTimeInformation(std::string, int32_t&, int32_t&, int32_t&): "
                "ERROR: Unexpected exception was thrown.");
        return;
    }
    if (!converted)
        return;
    hour = t.tm_hour;
    minute = t.tm_min;
    second = t.tm_sec;
}

void FileManagerController::getDateInformation(std::string path, int& year, int& month, int& day) {
    std::tm t{};
    bool converted = false;
    if (!modificationTime(path, t, converted)) {
        logLine(3, 435,
                "void FileManagerController::getDateInformation(std::string, int32_t&, int32_t&, int32_t&): "
                "ERROR: Unexpected exception was thrown.");
        return;
    }
    if (!converted)
        return;
    year = t.tm_year + 1900;
    month = t.tm_mon + 1;
    day = t.tm_mday;
}

// ---- titler notices ----

void FileManagerController::titlerEditStatus(std::wstring name) {
    logLine(6, 185,
            "FileManagerController::titlerEditStatus Enter, wstrFolderName = " +
                CommonFunction::wstringToStringType(name));
    broadcast([&](IFileManagerControllerNotify* n) { n->titlerEditStatusNotify(name); });
    logLine(6, 186, "FileManagerController::titlerEditStatus Leave, Success.");
}

void FileManagerController::titlerEditEndStatus(std::wstring name) {
    logLine(6, 187,
            "FileManagerController::titlerEditEndStatus Enter, wstrFolderName = " +
                CommonFunction::wstringToStringType(name));
    broadcast([&](IFileManagerControllerNotify* n) { n->titlerEditEndStatusNotify(name); });
    logLine(6, 188, "FileManagerController::titlerEditEndStatus Leave, Success.");
}

void FileManagerController::renameFolderStart(std::wstring name) {
    logLine(6, 189,
            "FileManagerController::renameFolderStart Enter, wstrFolderName = " +
                CommonFunction::wstringToStringType(name));
    broadcast([&](IFileManagerControllerNotify* n) { n->renameFolderStartNotify(name); });
    logLine(6, 190, "FileManagerController::renameFolderStart Leave, Success.");
}

void FileManagerController::updateTitlerOrder(int clientID) {
    if (!gate(clientID))
        return;
    broadcast([](IFileManagerControllerNotify* n) { n->updateTitlerOrderNotify(); });
}

void FileManagerController::sendUpdateTitlerTemplateNotify() {
    broadcast([](IFileManagerControllerNotify* n) { n->updateTitlerTemplateNotify(); });
}

void FileManagerController::sendUpdateTitlerStatusNotify() {
    broadcast([](IFileManagerControllerNotify* n) { n->updateTitlerStatusNotify(); });
}

void FileManagerController::deleteTitlerNotify(std::wstring folderPath) {
    broadcast([&](IFileManagerControllerNotify* n) { n->updateTitlerFolderInFileManagerDelete(folderPath); });
}

void FileManagerController::sendUpdateFolderNameInCurrentProjectNotify(_tagChangeFolderNameParam param) {
    broadcast([&](IFileManagerControllerNotify* n) { n->updateFolderNameInCurrentProjectNotify(param); });
}

// ---- missing-file marks ----

namespace {
void markCurrent(IDataListManager* registry, SceneReference kind, int id) {
    if (registry)
        LibraryItemReaders::markMissingInScenes(registry->getProjectSceneSerializerInstance(), kind, id);
}
} // namespace

void FileManagerController::setLogo1FileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Logo1, id);
}
void FileManagerController::setLogo2FileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Logo2, id);
}
void FileManagerController::setTitle1FileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Title1, id);
}
void FileManagerController::setTitle2FileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Title2, id);
}
// Input 1009 and AUX 2009 are reserved and never marked; the scene list is saved all the same.
void FileManagerController::setInputFileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Input, id == 1009 ? -3 : id);
}
void FileManagerController::setAuxFileNotFound(int id) {
    markCurrent(mRegistry, SceneReference::Aux, id == 2009 ? -3 : id);
}

void FileManagerController::setOtherProjectSceneFileNotFoundFlag(int id, int projectID, int kind) {
    if (!mRegistry)
        return;
    auto* lists = mRegistry->getOtherProjectSceneList();
    if (!lists)
        return;
    auto it = lists->find(projectID);
    if (it == lists->end() || !it->second)
        return;
    static const SceneReference kinds[] = {SceneReference::Logo1,  SceneReference::Logo2,
                                           SceneReference::Title1, SceneReference::Title2,
                                           SceneReference::Input,  SceneReference::Aux};
    bool known = kind >= 1 && kind <= 6;
    bool reserved = (kind == 5 && id == 1009) || (kind == 6 && id == 2009);
    // An unknown kind or a reserved id marks nothing; the list is saved all the same.
    LibraryItemReaders::markMissingInScenes(it->second, known ? kinds[kind - 1] : SceneReference::Input,
                                            known && !reserved ? id : -3);
}

void FileManagerController::setProjectName(int id, std::wstring name) {
    FileList& list = category(INFO_TYPE_PROJECT).list;
    auto it = list.find(id);
    if (it == list.end() || !mRegistry || !mRegistry->getProjectDataInstance())
        return;
    mRegistry->getProjectDataInstance()->reName(id, name);
    mRegistry->getProjectDataInstance()->save();
    it->second->wstrName = name;
}

void FileManagerController::deleteRecordingFileInCurrentProjectInputSerializer(std::wstring name) {
    if (!mRegistry)
        return;
    int id =
        LibraryItemReaders::markRecordingInputMissing(mRegistry->getProjectInputSerializerInstance(), name);
    if (id < 0)
        return;
    int32_t ids[1] = {id};
    _tagOptionListModifyInfo info;
    info.pItemIDs = ids;
    info.iCount = 1;
    info.emListType = OPTIONLIST_INPUT;
    info.iModifyType = 3;
    mRegistry->updateTitlerMessage(info);
}

bool FileManagerController::getIsTitleInInputList(int type) {
    return type == 1 || type == 2 || type == 6 || type == 7;
}

bool FileManagerController::getIsTitleInAuxList(int type) {
    return type == 4 || type == 5 || type == 8 || type == 9;
}
