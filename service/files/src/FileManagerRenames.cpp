// Renames of library items and titler folders, and the titler's status reports. A name is a path here:
// logos and title images live in folders named after them, titler titles inside named titler folders.
// A new name is one path component; the disk is renamed first, and when that fails nothing else
// changes. Then the record, the service's list entry and every project item that referred to the old
// name follow, in the current project and in every stored project.
#include <svcfiles/FileManagerController.h>

#include "FileManagerParts.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/PathGuard.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IUserTemplateFileManager.h>
#include <svcdata/IVODDataManager.h>
#include <svcdata/LibraryItemReaders.h>

using namespace FileManagerDefine;
using fileparts::cutBeforePoint;
using fileparts::logLine;
using fileparts::narrow;
using Family = FileManagerController::ReferenceFamily;
using RefList = FileManagerController::RefList;

// ---- the request ----

void FileManagerController::setName(_tagReNameParam param) {
    logLine(6, 133,
            "FileManagerController::setName Enter, tagReNameParamater.reNameType = " +
                std::to_string(param.reNameType) + ", tagReNameParamater.reNameInfo.ID" +
                std::to_string(param.reNameInfo.ID) + ", tagReNameParamater.reNameInfo.name" +
                narrow(param.reNameInfo.name));
    if (!gate(param.clientID)) {
        logLine(3, 421,
                "FileManagerController::setName Leave, isEnableID(tagReNameParamater.clientID) == false.");
        return;
    }
    // The new name becomes a folder or file name: one path component, or nothing is renamed.
    if (!PathGuard::checkName(param.reNameInfo.name)) {
        logLine(3, 421, "FileManagerController::setName Leave, the name is refused.");
        return;
    }
    onRename(param);
    logLine(6, 134, "FileManagerController::setName Leave, Success.");
}

void FileManagerController::onRename(const _tagReNameParam& param) {
    const int id = param.reNameInfo.ID;
    const std::wstring& name = param.reNameInfo.name;
    switch (param.reNameType) {
    case INFO_TYPE_LOGO:
        setLogoName(id, name);
        break;
    case INFO_TYPE_TITLE:
        setTitleName(id, name);
        break;
    case INFO_TYPE_RECORDING:
        setRecordingName(id, name);
        break;
    case INFO_TYPE_STREAMING:
        setStreamingName(id, name);
        break;
    case INFO_TYPE_PROJECT:
        setProjectName(id, name);
        break;
    case INFO_TYPE_MOVIE:
        setMovieName(id, name);
        break;
    case INFO_TYPE_TITLER_TEMPLATE:
        setTitlerTemplateName(id, name);
        break;
    default: // fonts and unknown kinds are not renamed
        break;
    }
}

// ---- logos ----

void FileManagerController::setLogoName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_LOGO).list;
    auto entry = list.find(id);
    if (entry == list.end() || !entry->second || !mRegistry || !PathGuard::checkName(newName))
        return;
    IDataLogoManager* logos = mRegistry->getDataLogoInstance();
    LibraryItemReaders::LibraryItem record;
    bool found = false;
    for (const auto& item : LibraryItemReaders::readLogos(logos))
        if (item.id == id) {
            record = item;
            found = true;
        }
    if (!found) {
        entry->second->wstrName = newName;
        return;
    }
    const size_t slash = record.path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return;
    const std::wstring oldName = record.path.substr(slash + 1);
    const std::wstring newPath = record.path.substr(0, slash) + L"/" + newName;
    if (!CommonFunction::renameFolderName(record.path, newPath)) {
        logLine(3, 439, "FileManagerController::setLogoName: the folder could not be renamed");
        return;
    }
    replaceNameBeforePoint(newName, record.imagePath, record.thumbnailPath, record.middlePath);
    record.path = newPath;
    record.name = newName;
    if (!LibraryItemReaders::writeLogo(logos, id, record))
        logLine(3, 437, "FileManagerController::setLogoName: saving the logo record failed");
    entry->second->wstrName = newName;
    renameLogoNameUpdate(oldName, newName);
}

// ---- titles and titler folders ----

void FileManagerController::setTitleName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_TITLE).list;
    auto entry = list.find(id);
    if (entry == list.end() || !entry->second)
        return;
    if (entry->second->bIsFolder)
        renameTitleResource(id, newName);
    else
        renameTitleImage(id, newName);
}

void FileManagerController::renameTitleResource(int id, std::wstring newName) {
    ITitleResourceManager* resources = mRegistry ? mRegistry->getTitleResourceInstance() : nullptr;
    auto* folders = resources ? resources->getFolderList() : nullptr;
    if (!folders || !resources->getTitlerList(id) || !PathGuard::checkName(newName))
        return;
    auto folder = folders->find(id);
    if (folder == folders->end() || !folder->second)
        return;
    // The old name is read first, then the disk is renamed; only a renamed folder moves the projects.
    const std::wstring oldName = folder->second->name;
    if (!resources->rename(id, newName)) {
        logLine(3, 439, "FileManagerController::renameTitleResource: the folder could not be renamed");
        return;
    }
    updateFolderNameInCurrentProject(oldName, newName);
    updateFolderNameInOtherProject(oldName, newName);
    FileList& titles = category(INFO_TYPE_TITLE).list;
    auto entry = titles.find(id);
    folders = resources->getFolderList();
    tagTitleResourceFolder_t* renamed = folders && folders->count(id) ? folders->at(id) : nullptr;
    if (entry != titles.end() && entry->second) {
        entry->second->wstrName = newName;
        if (renamed) {
            entry->second->iYear = renamed->year;
            entry->second->iMonth = renamed->month;
            entry->second->iDay = renamed->day;
        }
    }
    // The folder's titles now live under the new name.
    for (const auto& item : LibraryItemReaders::readTitlerItems(resources, id)) {
        auto title = titles.find(item.id);
        if (title != titles.end() && title->second && title->second->iParentID == id) {
            title->second->wstrFilePath = item.path;
            title->second->wstrThumbnailPath = item.thumbnailAlphaPath;
        }
    }
}

void FileManagerController::updateFolderNameInCurrentProject(std::wstring oldName, std::wstring newName) {
    renameTitleResourceInMediaPlayer(true, oldName, newName);
    for (RefList l : {RefList::Title1, RefList::Title2, RefList::Aux, RefList::Input})
        updateReferences(Family::TitlerFolderRename, l, true, oldName, newName);
    _tagChangeFolderNameParam param;
    param.clientID = 0;
    param.wstrOldName = oldName;
    param.wstrNewName = newName;
    sendUpdateFolderNameInCurrentProjectNotify(param);
}

void FileManagerController::updateTitlerFolderName(_tagChangeFolderNameParam param) {
    logLine(6, 179,
            "FileManagerController::updateTitlerFolderName Enter, wstrOldName = " +
                narrow(param.wstrOldName) + ", wstrNewName = " + narrow(param.wstrNewName));
    if (!gate(param.clientID)) {
        logLine(3, 433,
                "FileManagerController::updateTitlerFolderName Leave, isEnableID(clientID) == false.");
        return;
    }
    // The titler renamed the folder on the disk; a name that is no folder name moves nothing.
    if (!PathGuard::checkName(param.wstrNewName) || param.wstrOldName.empty()) {
        logLine(3, 433, "FileManagerController::updateTitlerFolderName Leave, the name is refused.");
        return;
    }
    renameTitleResourceFolderName(param.wstrOldName, param.wstrNewName);
    updateFolderNameInCurrentProject(param.wstrOldName, param.wstrNewName);
    updateFolderNameInOtherProject(param.wstrOldName, param.wstrNewName);
    logLine(6, 180, "FileManagerController::updateTitlerFolderName Leave, Success.");
}

// ---- recordings and streaming files ----

void FileManagerController::setRecordingName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_RECORDING).list;
    auto entry = list.find(id);
    IRecordingDataManager* recordings = mRegistry ? mRegistry->getRecordingDataManager() : nullptr;
    if (entry == list.end() || !entry->second || !recordings)
        return;
    if (recordings->renameRecording(id, newName) != 1) {
        logLine(3, 439, "FileManagerController::setRecordingName: the clip could not be renamed");
        return;
    }
    const std::wstring oldName = entry->second->wstrName;
    entry->second->wstrName = newName;
    std::wstring oldBase, newBase;
    if (cutBeforePoint(oldName, oldBase) && cutBeforePoint(newName, newBase))
        updateRenameRecordingFileInfo(oldBase, newBase);
}

void FileManagerController::setStreamingName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_STREAMING).list;
    auto entry = list.find(id);
    IVODDataManager* clips = mRegistry ? mRegistry->getVODDataManager() : nullptr;
    if (entry == list.end() || !entry->second || !clips)
        return;
    if (clips->renameVOD(id, newName) != 1) {
        logLine(3, 439, "FileManagerController::setStreamingName: the clip could not be renamed");
        return;
    }
    const std::wstring oldName = entry->second->wstrName;
    entry->second->wstrName = newName;
    std::wstring oldBase, newBase;
    if (cutBeforePoint(oldName, oldBase) && cutBeforePoint(newName, newBase))
        updateRenameStreamingFileInfo(oldBase, newBase);
}

// ---- titler templates ----

void FileManagerController::setTitlerTemplateName(int id, std::wstring newName) {
    FileList& list = category(INFO_TYPE_TITLER_TEMPLATE).list;
    auto entry = list.find(id);
    IUserTemplateFileManager* templates =
        mRegistry ? mRegistry->getUserTemplateFileManagerInstance() : nullptr;
    if (entry == list.end() || !entry->second || !templates)
        return;
    if (!templates->renameTitlerTemplateData(id, newName)) {
        logLine(3, 439, "FileManagerController::setTitlerTemplateName: the template could not be renamed");
        return;
    }
    auto* records = templates->getUserTemplateDataList();
    if (!records || !records->count(id) || !records->at(id))
        return;
    const FileInfo& record = *records->at(id);
    _tagRenameNotify notice;
    notice.fileType = INFO_TYPE_TITLER_TEMPLATE;
    notice.modifyType = 2;
    notice.ID = id;
    notice.wstrOldName = entry->second->wstrName;
    notice.wstrOldPath = entry->second->wstrFilePath;
    notice.wstrNewName = record.wstrName;
    notice.wstrNewPath = record.wstrFilePath;
    broadcast([&](IFileManagerControllerNotify* n) { n->renameTitlerTemplateNotify(notice); });
    entry->second->wstrName = record.wstrName;
    entry->second->wstrFilePath = record.wstrFilePath;
    entry->second->wstrThumbnailPath = record.wstrThumbnailPath;
}

// ---- the titler's status reports ----

namespace {
// The folder/file key of a titler archive path: the last directory, "/" and the file name. 0 when
// there is one, 1 without a "/", 2 when the directory has none.
int titlerKey(const std::wstring& path, std::wstring& key) {
    const size_t slash = path.find_last_of(L'/');
    if (slash == std::wstring::npos)
        return 1;
    const std::wstring dir = path.substr(0, slash);
    const size_t dirSlash = dir.find_last_of(L'/');
    if (dirSlash == std::wstring::npos)
        return 2;
    key = dir.substr(dirSlash + 1) + L"/" + path.substr(slash + 1);
    return 0;
}
} // namespace

void FileManagerController::updateTitlerInCurrentProject(std::wstring archivePath) {
    std::wstring key;
    if (titlerKey(archivePath, key) != 0)
        return;
    for (RefList l : {RefList::Title1, RefList::Title2, RefList::Aux, RefList::Input})
        updateReferences(Family::TitlerRefresh, l, true, key, key);
    sendUpdateTitlerStatusNotify();
}

void FileManagerController::updateTitlerStatus(_tagTitleChangeStatusParam param) {
    logLine(6, 175,
            "FileManagerController::updateTitlerStatus Enter, wstrArchivePath = " +
                narrow(param.wstrArchivePath) + ", emType = " + std::to_string(param.emType));
    if (!gate(param.iClientID)) {
        logLine(3, 430, "FileManagerController::updateTitlerStatus Leave, isEnableID(iClientID) == false.");
        return;
    }
    switch (param.emType) {
    case 1:
        updateTitlerInCurrentProject(param.wstrArchivePath);
        break;
    case 2: {
        std::wstring key;
        const int result = titlerKey(param.wstrArchivePath, key);
        if (result != 0) {
            logLine(3, result == 1 ? 431 : 432,
                    "FileManagerController::updateTitlerStatus Leave, no folder/file key in " +
                        narrow(param.wstrArchivePath));
            return;
        }
        updateTitlerDeleteInCurrentProject(key);
        break;
    }
    case 3: {
        addFolderToTitleResource(param.wstrArchivePath);
        _tagChangeFolderNameParam notice;
        notice.clientID = 0;
        notice.wstrNewName = param.wstrArchivePath;
        sendUpdateFolderNameInCurrentProjectNotify(notice);
        break;
    }
    case 4:
        sendUpdateTitlerStatusNotify();
        break;
    case 5: {
        IUserTemplateFileManager* templates =
            mRegistry ? mRegistry->getUserTemplateFileManagerInstance() : nullptr;
        // The titler names a file inside a template folder of the templates folder (the folder may be
        // gone already); anything else names no template.
        const std::wstring& path = param.wstrArchivePath;
        const std::wstring folderPath = getDeleteTitlerPath(path);
        if (!mPaths || getDeleteTitlerPath(folderPath) != mPaths->getTitlerTemplatesPath() ||
            !PathGuard::checkName(getTitlerFolderName(folderPath)) ||
            !PathGuard::checkName(getTitlerFolderName(path))) {
            logLine(3, 441,
                    "FileManagerController::updateTitlerStatus: template path outside the titler templates");
            break;
        }
        if (templates && templates->existTitlerTemplateData(param.wstrArchivePath)) {
            templates->addTitlerTemplateData(param.wstrArchivePath);
            logLine(6, 176, "FileManagerController::updateTitlerStatus addTitlerTemplateData");
        } else {
            if (templates)
                templates->deleteTitlerTemplateData(param.wstrArchivePath);
            logLine(6, 177, "FileManagerController::updateTitlerStatus deleteTitlerTemplateData");
        }
        sendUpdateTitlerTemplateNotify();
        break;
    }
    default:
        break;
    }
    logLine(6, 178, "FileManagerController::updateTitlerStatus Leave, Success.");
}
