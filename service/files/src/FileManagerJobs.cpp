// The jobs of the service: delete queues, starting the job threads, their notices and errors, the
// operator's pause, resume and choices, and cancel.
#include <svcfiles/FileManagerController.h>

#include "FileManagerParts.h"

#include <svcfiles/FileDeleteThread.h>
#include <svcfiles/FileExportThread.h>
#include <svcfiles/FileJobLink.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IMPMovieDataManager.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IUserTemplateFileManager.h>
#include <svcdata/IVODDataManager.h>
#include <svcdata/LibraryItemReaders.h>

#include <array>
#include <cmath>
#include <cstdio>

using namespace FileManagerDefine;
using fileparts::logLine;

namespace {
void threadLog(const char* kind) {
    LOG_EVENT(6, "FILEMANAGER", 103, "last %s has not been released", kind);
}
} // namespace

// ---- delete ----

std::vector<std::wstring> FileManagerController::removalRoots(int type) {
    if (!mPaths)
        return {};
    switch (type) {
    case INFO_TYPE_LOGO:
        return {mPaths->getLogosPath()};
    case INFO_TYPE_TITLE:
        return {mPaths->getTitleImagesPath(), mPaths->getTitleResourcesPath()};
    case INFO_TYPE_RECORDING:
        return {mPaths->getMXFsPath()};
    case INFO_TYPE_STREAMING:
        return {mPaths->getVODsPath()};
    case INFO_TYPE_PROJECT:
        return {mPaths->getProjectsPath()};
    case INFO_TYPE_FONT:
        return {mPaths->getFontsPath()};
    case INFO_TYPE_MOVIE:
        return {mPaths->getMPMoviesPath()};
    case INFO_TYPE_TITLER_TEMPLATE:
        return {mPaths->getTitlerTemplatesPath()};
    default:
        return {};
    }
}

void FileManagerController::deleteInfo(_tagDeleteParam param) {
    logLine(6, 135, "FileManagerController::deleteInfo Enter.");
    if (!gate(param.clientID)) {
        logLine(3, 422,
                "FileManagerController::deleteInfo Leave, isEnableID(tagDeleteParamater.clientID) == false.");
        return;
    }
    mJobClientID = param.clientID;
    std::vector<int> ids(
        param.deleteList.begin(),
        param.deleteList.begin() +
            std::min<size_t>(param.deleteList.size(), static_cast<size_t>(std::max(0, param.num))));
    startDeleteThread(param.clientID, static_cast<_emINFO_TYPE>(param.fileType), ids);
    logLine(6, 136, "FileManagerController::deleteInfo Leave, Success.");
}

void FileManagerController::busyNotice(int type) {
    if (type == 0) {
        // The import kind: infoType 0 marks the notice as the refusal.
        _tagImportNotify notice;
        notice.fileType = 0;
        notice.msgType = MSG_TYPE_JOB_BUSY;
        broadcast([&](IFileManagerControllerNotify* n) { n->importNotify(notice); });
    } else if (type == INFO_TYPE_RECORDING || type == INFO_TYPE_STREAMING) {
        _tagExportNotify notice;
        notice.ID = -1;
        notice.fileType = type;
        notice.msgType = MSG_TYPE_JOB_BUSY;
        broadcast([&](IFileManagerControllerNotify* n) { n->exportNotify(notice); });
    }
}

void FileManagerController::startDeleteThread(int clientID, _emINFO_TYPE type, std::vector<int>& ids) {
    if (mDeleteThread && mDeleteThread->isRunning()) {
        // One delete job at a time: a second one would race the first over the same lists.
        _tagDeleteNotify notice;
        notice.ID = -1;
        notice.fileType = type;
        notice.msgType = MSG_TYPE_JOB_BUSY;
        broadcast([&](IFileManagerControllerNotify* n) { n->deleteNotify(notice); });
        return;
    }
    if (mDeleteThread) {
        threadLog("mDeleteThread");
        mDeleteThread.reset();
    }
    mDeleteThread = std::make_shared<FileDeleteThread>();
    mDeleteThread->registerFileManager(this);
    mDeleteThread->setRemovalRoots(removalRoots(type));
    switch (type) {
    case INFO_TYPE_LOGO:
        pushLogoDeleteQueue(ids);
        break;
    case INFO_TYPE_TITLE:
        pushTitleDeleteQueue(ids);
        break;
    case INFO_TYPE_RECORDING:
        pushRecordingDeleteQueue(ids);
        break;
    case INFO_TYPE_STREAMING:
        pushStreamingDeleteQueue(ids);
        break;
    case INFO_TYPE_PROJECT:
        pushProjectDeleteQueue(ids);
        break;
    case INFO_TYPE_FONT:
        pushFontDeleteQueue(ids);
        break;
    case INFO_TYPE_MOVIE:
        pushMovieDeleteQueue(ids);
        break;
    case INFO_TYPE_TITLER_TEMPLATE:
        pushTitlerTemplateDeleteQueue(ids);
        break;
    default:
        break;
    }
    mDeleteThread->startThread(clientID, type, mDeleteThread);
}

namespace {
template <typename Items, typename PathOf>
void pushFound(FileDeleteThread* thread, const std::vector<int>& ids, const Items& items, PathOf pathOf) {
    if (!thread)
        return;
    for (int id : ids)
        for (const auto& item : items)
            if (item.id == id)
                thread->pushDeleteID({id, pathOf(item)});
}
} // namespace

void FileManagerController::pushLogoDeleteQueue(std::vector<int>& ids) {
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids, LibraryItemReaders::readLogos(mRegistry->getDataLogoInstance()),
                  [](const LibraryItemReaders::LibraryItem& i) { return i.path; });
}

void FileManagerController::pushTitleDeleteQueue(std::vector<int>& ids) {
    if (!mDeleteThread || !mRegistry)
        return;
    ITitleResourceManager* resources = mRegistry->getTitleResourceInstance();
    auto* folders = resources ? resources->getFolderList() : nullptr;
    if (!folders)
        return;
    const FileList& titles = category(INFO_TYPE_TITLE).list;
    const auto images = LibraryItemReaders::readTitleImages(mRegistry->getTitleImageInstance());
    for (int id : ids) {
        auto it = titles.find(id);
        if (it == titles.end())
            continue;
        if (it->second->bIsFolder) {
            // The folder goes with everything in it: one item, whose notice runs the folder's upkeep
            // (its titles' ids are not title ids and would name title images there).
            auto folder = folders->find(id);
            if (folder != folders->end() && folder->second)
                mDeleteThread->pushDeleteID({id, folder->second->path});
            continue;
        }
        for (const auto& image : images)
            if (image.id == id)
                mDeleteThread->pushDeleteID({id, image.folderPath});
    }
}

void FileManagerController::pushRecordingDeleteQueue(std::vector<int>& ids) {
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids,
                  LibraryItemReaders::readRecordings(mRegistry->getRecordingDataManager()),
                  [](const LibraryItemReaders::LibraryItem& i) { return i.folderPath; });
}

void FileManagerController::pushStreamingDeleteQueue(std::vector<int>& ids) {
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids,
                  LibraryItemReaders::readStreamingFiles(mRegistry->getVODDataManager()),
                  [](const LibraryItemReaders::LibraryItem& i) { return i.folderPath; });
}

void FileManagerController::pushProjectDeleteQueue(std::vector<int>& ids) {
    const std::wstring projects = mPaths ? mPaths->getProjectsPath() : L"";
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids,
                  LibraryItemReaders::readProjects(mRegistry->getProjectDataInstance()),
                  [&](const LibraryItemReaders::LibraryItem& i) { return projects + L"/" + i.path; });
}

void FileManagerController::pushFontDeleteQueue(std::vector<int>& ids) {
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids,
                  LibraryItemReaders::readFonts(mRegistry->getFontDataManagerInstance()),
                  [](const LibraryItemReaders::LibraryItem& i) { return i.folderPath; });
}

void FileManagerController::pushMovieDeleteQueue(std::vector<int>& ids) {
    if (mRegistry)
        pushFound(mDeleteThread.get(), ids,
                  LibraryItemReaders::readMovies(mRegistry->getMPMovieDataManagerInstance()),
                  [](const LibraryItemReaders::LibraryItem& i) { return i.folderPath + L"/" + i.name; });
}

void FileManagerController::pushTitlerTemplateDeleteQueue(std::vector<int>& ids) {
    if (!mDeleteThread || !mRegistry || !mRegistry->getUserTemplateFileManagerInstance())
        return;
    auto* records = mRegistry->getUserTemplateFileManagerInstance()->getUserTemplateDataList();
    if (!records)
        return;
    for (int id : ids) {
        auto it = records->find(id);
        if (it != records->end() && it->second)
            mDeleteThread->pushDeleteID({id, it->second->wstrFilePath});
    }
}

// ---- import ----

void FileManagerController::startImportThread(int clientID, _emINFO_TYPE type,
                                              std::vector<_tagImportInfo>& items) {
    if (mImportThread && mImportThread->isRunning()) {
        busyNotice(0);
        return;
    }
    if (mImportThread) {
        threadLog("mImportThread");
        mImportThread.reset();
    }
    // The job's reports go to the client that started it.
    mJobClientID = clientID;
    if (!mImportJobMaker || !(mImportThread = mImportJobMaker())) {
        LOG_EVENT(3, kFileManagerModule, 430, "FileManagerController::startImportThread: no import job");
        return;
    }
    mImportThread->registerFileManager(this);
    for (const auto& item : items)
        mImportThread->pushImportPath(item);
    mImportThread->startThread(clientID, type, mImportThread);
    mLastImportCategory = type;
}

void FileManagerController::importRequest(const _tagImportParam& param, _emINFO_TYPE type, const char* name) {
    static const std::map<int, std::array<int, 3>> codes = {{INFO_TYPE_TITLE, {137, 138, 423}},
                                                            {INFO_TYPE_MOVIE, {139, 140, 424}},
                                                            {INFO_TYPE_LOGO, {141, 142, 425}},
                                                            {INFO_TYPE_FONT, {143, 144, 426}},
                                                            {INFO_TYPE_TITLER_TEMPLATE, {145, 146, 427}}};
    const std::array<int, 3>& code = codes.at(type);
    const std::string op = std::string("FileManagerController::") + name;
    char address[64];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(param.importList.data()));
    logLine(6, code[0],
            op + " Enter, tagImportParamater.num = " + std::to_string(param.num) +
                ", tagImportParamater.size = " + std::to_string(param.size) +
                ", tagImportParamater.importList = " + address +
                ", tagImportParamater.isSendFinish = " + (param.isSendFinish ? "true" : "false") +
                ", tagImportParamater.total = " + std::to_string(param.total));
    if (!gate(param.clientID)) {
        const bool plain = type == INFO_TYPE_FONT || type == INFO_TYPE_TITLER_TEMPLATE;
        logLine(3, code[2],
                op +
                    (plain ? " Leave, false." : " Leave, isEnableID(tagImportParamater.clientID) == false."));
        return;
    }
    mJobClientID = param.clientID;
    // Each client gathers each kind apart: pieces of two clients, or of two kinds, never mix. The
    // entries are what the piece's bytes held, however many its count promised.
    std::vector<_tagImportInfo>& pieces = mImportPieces[{param.clientID, type}];
    const size_t n = std::min<size_t>(param.importList.size(), static_cast<size_t>(std::max(0, param.num)));
    pieces.insert(pieces.end(), param.importList.begin(), param.importList.begin() + n);
    if (param.isSendFinish) {
        std::vector<_tagImportInfo> items;
        items.swap(pieces);
        mImportPieces.erase({param.clientID, type});
        startImportThread(param.clientID, type, items);
    }
    logLine(6, code[1], op + " Leave, Success.");
}

void FileManagerController::dropImportPieces(int clientID) {
    for (auto it = mImportPieces.begin(); it != mImportPieces.end();)
        it = it->first.first == clientID ? mImportPieces.erase(it) : std::next(it);
}

void FileManagerController::importTitles(_tagImportParam param) {
    importRequest(param, INFO_TYPE_TITLE, "importTitles");
}
void FileManagerController::importLogos(_tagImportParam param) {
    importRequest(param, INFO_TYPE_LOGO, "importLogos");
}
void FileManagerController::importFonts(_tagImportParam param) {
    importRequest(param, INFO_TYPE_FONT, "importFonts");
}
void FileManagerController::importMovies(_tagImportParam param) {
    importRequest(param, INFO_TYPE_MOVIE, "importMovies");
}
void FileManagerController::importTitlerTemplates(_tagImportParam param) {
    importRequest(param, INFO_TYPE_TITLER_TEMPLATE, "importTitlerTemplates");
}
void FileManagerController::importTitlesCheck(_tagImportParam) {}
void FileManagerController::importLogosCheck(_tagImportParam) {}
void FileManagerController::importFontsCheck(_tagImportParam) {}
void FileManagerController::importMoviesCheck(_tagImportParam) {}
void FileManagerController::exportRecordingCheck(_tagExportParam) {}
void FileManagerController::exportStreamingCheck(_tagExportParam) {}

void FileManagerController::importInfoNotify(_tagImportNotify notice, bool replaced) {
    runOnWorker([this, notice, replaced] { onImportNotice(notice, replaced, false); });
}

void FileManagerController::importSkipFileNotify(_tagImportNotify notice) {
    runOnWorker([this, notice] { onImportNotice(notice, false, true); });
}

void FileManagerController::onImportNotice(const _tagImportNotify& notice, bool replaced, bool skipped) {
    if (skipped) {
        logLine(6, 158, "FileManagerController::importSkipFileNotify Enter.");
    } else {
        auto* record = new FileInfo(notice.fileInfo);
        record->iHeight = 0;
        record->iWidth = 0;
        switch (notice.fileType) {
        case INFO_TYPE_LOGO:
        case INFO_TYPE_TITLE:
        case INFO_TYPE_FONT:
        case INFO_TYPE_TITLER_TEMPLATE:
            updateLocalList(category(notice.fileType).list, record);
            break;
        case INFO_TYPE_MOVIE:
            if (notice.msgType == MSG_TYPE_NORMAL)
                updateLocalList(category(INFO_TYPE_MOVIE).list, record);
            else
                delete record;
            break;
        default:
            delete record;
            break;
        }
        // An imported item that replaced one of the same name: the projects follow.
        if (replaced) {
            if (notice.fileType == INFO_TYPE_LOGO)
                updateReplaceLogo(notice.fileInfo.iID);
            else if (notice.fileType == INFO_TYPE_TITLE)
                updateReplaceTitleImage(notice.fileInfo.iID);
            else if (notice.fileType == INFO_TYPE_MOVIE && notice.msgType == MSG_TYPE_NORMAL)
                updateReplaceMovie(notice.fileInfo.wstrName);
        }
    }
    broadcast([&](IFileManagerControllerNotify* n) { n->importNotify(notice); });
    if (mImportThread && (1.0f - notice.percent < 0.000001f || !mImportThread->isRunning()))
        mImportThread.reset();
    if (skipped)
        logLine(6, 159, "FileManagerController::importSkipFileNotify Leave, Success.");
}

// ---- export ----

void FileManagerController::exportRequest(const _tagExportParam& param, _emINFO_TYPE type) {
    const bool recording = type == INFO_TYPE_RECORDING;
    const std::string name = recording ? "exportRecording" : "exportStreaming";
    char address[64];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(param.exportList.data()));
    logLine(6, recording ? 146 : 148,
            "FileManagerController::" + name + " Enter, tagExportParamater.size = " +
                std::to_string(param.size) + ", tagExportParamater.num = " + std::to_string(param.num) +
                ", tagExportParamater.exportPath = " + CommonFunction::wstringToStringType(param.exportPath) +
                ", tagExportParamater.exportList = " + address);
    if (!gate(param.clientID)) {
        logLine(3, recording ? 428 : 429,
                "FileManagerController::" + name +
                    " Leave, isEnableID(tagExportParamater.clientID) == false.");
        return;
    }
    mJobClientID = param.clientID;
    const size_t n = std::min<size_t>(param.exportList.size(), static_cast<size_t>(std::max(0, param.num)));
    std::vector<int> ids(param.exportList.begin(), param.exportList.begin() + n);
    _tagExportParam copy = param;
    startExportThread(copy, type, ids);
    logLine(6, recording ? 147 : 149, "FileManagerController::" + name + " Leave, Success.");
}

void FileManagerController::exportRecording(_tagExportParam param) {
    exportRequest(param, INFO_TYPE_RECORDING);
}
void FileManagerController::exportStreaming(_tagExportParam param) {
    exportRequest(param, INFO_TYPE_STREAMING);
}

void FileManagerController::startExportThread(_tagExportParam& param, _emINFO_TYPE type,
                                              std::vector<int>& ids) {
    if (mExportThread && mExportThread->isRunning()) {
        busyNotice(type);
        return;
    }
    if (mExportThread) {
        threadLog("mExportThread");
        mExportThread.reset();
    }
    mExportThread = mExportThreadMaker ? mExportThreadMaker() : nullptr;
    if (!mExportThread)
        return;
    mExportThread->registerFileManager(this);
    mExportThread->setFileType(type);
    for (int id : ids)
        mExportThread->pushExportID(id);
    mExportThread->setExportTargetPath(param.exportPath);
    mExportThread->setExportDeviceUUID(param.deviceUUID);
    mExportThread->startThread(param.clientID, mExportThread);
}

void FileManagerController::exportInfoNotify(_tagExportNotify notice) {
    runOnWorker([this, notice] { onExportNotice(notice); });
}

void FileManagerController::onExportNotice(const _tagExportNotify& notice) {
    broadcast([&](IFileManagerControllerNotify* n) { n->exportNotify(notice); });
    if (mExportThread && !mExportThread->isRunning())
        mExportThread.reset();
}

// ---- errors ----

void FileManagerController::getImportError(_tagFileManagerErrorMsgParam param) {
    runOnWorker([this, param] { onJobError(param, true); });
}
void FileManagerController::getExportError(_tagFileManagerErrorMsgParam param) {
    runOnWorker([this, param] { onJobError(param, false); });
}

void FileManagerController::onJobError(const _tagFileManagerErrorMsgParam& param, bool import) {
    const std::string name = import ? "getImportError" : "getExportError";
    logLine(6, import ? 181 : 183,
            "FileManagerController::" + name +
                " Enter, wstrName = " + CommonFunction::wstringToStringType(param.wstrName) +
                ", iFileWidth = " + std::to_string(param.iFileWidth) + ", iFileHeight = " +
                std::to_string(param.iFileHeight) + ", msgType = " + std::to_string(param.msgType));
    if (auto* cb = callbackOf(mJobClientID)) {
        if (import)
            cb->importErrorCallBack(param);
        else
            cb->exportErrorCallBack(param);
    }
    logLine(6, import ? 182 : 184, "FileManagerController::" + name + " Leave, Success.");
}

// ---- pause, resume and choices ----

void FileManagerController::importReply(const char* name, int entryCode, int successCode, int clientID,
                                        void (IFileImportJob::*op)()) {
    logLine(6, entryCode, std::string("FileManagerController::") + name + " Enter.");
    if (!mImportThread)
        return;
    if (gate(clientID))
        (mImportThread.get()->*op)();
    logLine(6, successCode, std::string("FileManagerController::") + name + " Leave, Success.");
}

#define IMPORT_REPLY_DEF(reply, operation, entryCode, successCode)                                           \
    void FileManagerController::reply(int clientID) {                                                        \
        importReply(#reply, entryCode, successCode, clientID, &IFileImportJob::operation);                   \
    }
FILE_IMPORT_REPLIES(IMPORT_REPLY_DEF)
#undef IMPORT_REPLY_DEF

template <typename Op>
void FileManagerController::exportReply(const char* name, int entryCode, int successCode, int clientID,
                                        bool trailingBlank, Op op) {
    logLine(6, entryCode,
            std::string("FileManagerController::") + name + " Enter." + (trailingBlank ? " " : ""));
    if (!mExportThread)
        return;
    if (gate(clientID))
        op(*mExportThread);
    logLine(6, successCode, std::string("FileManagerController::") + name + " Leave, Success.");
}

template <typename Op>
void FileManagerController::deleteReply(const char* name, int entryCode, int successCode, int clientID,
                                        Op op) {
    logLine(6, entryCode, std::string("FileManagerController::") + name + " Enter. ");
    if (!mDeleteThread)
        return;
    if (gate(clientID))
        op(*mDeleteThread);
    logLine(6, successCode, std::string("FileManagerController::") + name + " Leave, Success.");
}

void FileManagerController::exportPause(int clientID) {
    logLine(6, 167, "FileManagerController::exportPause Enter.");
    if (gate(clientID) && mExportThread && mExportThread->isRunning())
        mExportThread->pauseThread();
    logLine(6, 168, "FileManagerController::exportPause Leave, Success.");
}
void FileManagerController::exportResume(int clientID) {
    logLine(6, 169, "FileManagerController::exportResume Enter.");
    if (gate(clientID) && mExportThread)
        mExportThread->resumeThread();
    logLine(6, 170, "FileManagerController::exportResume Leave, Success.");
}
void FileManagerController::exportExistErrorOverWriteOne(int clientID) {
    exportReply("exportExistErrorOverWriteOne", 199, 199, clientID, false,
                [](FileExportThread& t) { t.overWriteOneFile(); });
}
void FileManagerController::exportExistErrorOverWriteAll(int clientID) {
    exportReply("exportExistErrorOverWriteAll", 199, 199, clientID, true,
                [](FileExportThread& t) { t.overWriteAllFile(); });
}
void FileManagerController::exportExistErrorSkipOne(int clientID) {
    exportReply("exportExistErrorSkipOne", 199, 199, clientID, false,
                [](FileExportThread& t) { t.overWriteSkipOneFile(); });
}
void FileManagerController::exportExistErrorSkipAll(int clientID) {
    exportReply("exportExistErrorSkipAll", 199, 199, clientID, true,
                [](FileExportThread& t) { t.overWriteSkipAllFile(); });
}
void FileManagerController::exportDiskFullErrorSkipOne(int clientID) {
    exportReply("exportDiskFullErrorSkipOne", 199, 199, clientID, true,
                [](FileExportThread& t) { t.skipOneFile(); });
}
void FileManagerController::exportDiskFullErrorSkipAll(int clientID) {
    exportReply("exportDiskFullErrorSkipAll", 199, 199, clientID, true,
                [](FileExportThread& t) { t.skipAllFile(); });
}
void FileManagerController::deletePause(int clientID) {
    deleteReply("deletePause", 171, 172, clientID, [](FileDeleteThread& t) { t.pauseThread(); });
}
void FileManagerController::deleteResume(int clientID) {
    deleteReply("deleteResume", 173, 174, clientID, [](FileDeleteThread& t) { t.resumeThread(); });
}

// ---- cancel ----

void FileManagerController::cancelOption(int clientID) {
    logLine(6, 101, "FileManagerController::cancelOption Enter.");
    if (!gate(clientID)) {
        logLine(6, 101, "FileManagerController::cancelOption Leave, isEnableID(clientID) == false.");
        return;
    }
    mCancelClientID = clientID;
    dropImportPieces(clientID);
    bool stoppedMovieImport = false;
    if (mDeleteThread && mDeleteThread->getClientID() == clientID) {
        mDeleteThread->stopThread(false);
        mDeleteThread.reset();
    }
    if (mImportThread && mImportThread->getClientID() == clientID) {
        stoppedMovieImport = mLastImportCategory == INFO_TYPE_MOVIE && mImportThread->isRunning();
        mImportThread->stopThread(false);
        mImportThread.reset();
    }
    if (mExportThread && mExportThread->getClientID() == clientID) {
        LOG_EVENT(6, "cancelExportOption", 162, "export cancel");
        mExportThread->stopThread(false);
        mExportThread.reset();
    }
    // The reply waits for the import thread only when this cancel stopped a movie import: the media
    // service's import must have ended first. Any other cancel is answered at once.
    if (!mImportThread && !stoppedMovieImport) {
        if (auto* cb = callbackOf(clientID))
            cb->cancelOptionCallBack({clientID, 0});
    }
    logLine(6, 101, "FileManagerController::cancelOption Leave, Success.");
}

void FileManagerController::cancelOptionCallBackMovieImport() {
    runOnWorker([this] { onMovieImportCancelled(); });
}

void FileManagerController::onMovieImportCancelled() {
    if (auto* cb = callbackOf(mCancelClientID)) {
        cb->cancelOptionCallBack({mCancelClientID, 0});
        return;
    }
    logLine(3, 434,
            "FileManagerController::cancelOptionCallBackMovieImport Leave, isEnableID(clientID) == false.");
}

void FileManagerController::clearThreadResources() {
    mDeleteThread.reset();
    mExportThread.reset();
    mImportThread.reset();
}
