// The service object, its clients and its eight category lists.
#include <svcfiles/FileManagerController.h>

#include "FileManagerParts.h"

#include <svcfiles/FileDeleteThread.h>
#include <svcfiles/FileExportThread.h>
#include <svcfiles/FileImportThread.h>
#include <svcfiles/FileJobLink.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IUserTemplateFileManager.h>
#include <svcdata/LibraryItemReaders.h>
#include <svcmanagers/ListManagerCore.h>
#include <svcsystem/PowerStatus.h>

#include "ptc_records_FileManagerDefine.h"

#include <algorithm>
#include <cstdio>

using namespace FileManagerDefine;
using fileparts::logLine;

namespace {

struct ListNames {
    const char* init;
    const char* get;
    int initEnter, initSuccess, initRefused; // 0: not logged
    int getEnter, getEnd, getSuccess, getRefused;
};

const ListNames& namesOf(int type) {
    static const std::map<int, ListNames> names = {
        {INFO_TYPE_TITLE, {"initializeTitleList", "getTitleList", 101, 102, 401, 103, 0, 104, 402}},
        {INFO_TYPE_LOGO, {"initializeLogoList", "getLogoList", 113, 114, 407, 115, 409, 116, 408}},
        {INFO_TYPE_RECORDING,
         {"initializeRecodingList", "getRecodingList", 117, 118, 410, 119, 412, 120, 411}},
        {INFO_TYPE_STREAMING,
         {"initializeStreamingList", "getStreamingList", 121, 122, 413, 123, 415, 124, 414}},
        {INFO_TYPE_PROJECT, {"initializeProjectList", "getProjectList", 125, 126, 416, 127, 418, 128, 417}},
        {INFO_TYPE_FONT, {"initializeFontList", "getFontList", 0, 0, 0, 129, 420, 130, 419}},
        {INFO_TYPE_MOVIE, {"initializeMovieList", "getMovieList", 105, 106, 403, 107, 108, 109, 404}},
        {INFO_TYPE_TITLER_TEMPLATE,
         {"initializeTitlerTemplateList", "getTitlerTemplateList", 110, 0, 405, 111, 406, 112, 0}},
    };
    return names.at(type);
}

std::wstring lower(const std::wstring& text) {
    std::wstring out = text;
    for (auto& c : out)
        if (c >= L'A' && c <= L'Z')
            c = c - L'A' + L'a';
    return out;
}

FileManagerDefine::_tagFileInfo* fromItem(const LibraryItemReaders::LibraryItem& item) {
    auto* r = new FileManagerDefine::_tagFileInfo;
    r->iID = item.id;
    r->wstrName = item.name;
    r->iSize = item.size;
    r->iYear = item.year;
    r->iMonth = item.month;
    r->iDay = item.day;
    r->iHour = item.hour;
    r->iMinute = item.minute;
    r->iSecond = item.second;
    return r;
}

} // namespace

FileManagerController::FileManagerController() : mLink(std::make_shared<FileJobLink>(this)) {
    for (int type = INFO_TYPE_LOGO; type <= INFO_TYPE_TITLER_TEMPLATE; ++type)
        mCategories[type] = std::make_unique<Category>();
    mExportThreadMaker = [] { return std::make_shared<FileExportThread>(); };
    mImportJobMaker = [] { return std::make_shared<FileImportThread>(); };
    initializeInstance();
    // The power-off stops this service's jobs.
    if (PowerStatus* power = PowerStatus::getInstance()) {
        power->setFileManagerClearer(
            [](void* manager) { static_cast<FileManagerController*>(manager)->clearAllResources(); });
        power->registerFileManager(this);
    }
}

FileManagerController::~FileManagerController() {
    LOG_EVENT(6, kFileManagerModule, 900, "FileManagerController::~FileManagerController() Enter.");
    if (PowerStatus* power = PowerStatus::getInstance())
        power->unregisterFileManager(this);
    // No job thread reaches this object any more, whatever it is still doing.
    mLink->cut();
    clearAllResources();
    LOG_EVENT(6, kFileManagerModule, 901, "FileManagerController::~FileManagerController() Exit.");
}

void FileManagerController::initializeInstance() {
    mRegistry = IDataListManager::getInstance();
    if (mRegistry)
        mRegistry->initialize();
    if (!mPaths)
        mPaths = IPathManagerEx::getInstance();
}

void FileManagerController::setWorker(Worker worker) {
    mWorker = std::move(worker);
}
void FileManagerController::setImportJobMaker(ImportJobMaker maker) {
    mImportJobMaker = std::move(maker);
}
void FileManagerController::setExportThreadMaker(ExportThreadMaker maker) {
    mExportThreadMaker = std::move(maker);
}

void FileManagerController::runOnWorker(std::function<void()> task) {
    if (!mWorker) {
        task();
        return;
    }
    // The task reaches the service only while it exists: a notice queued behind its destruction
    // is dropped.
    std::weak_ptr<FileJobLink> link = mLink;
    mWorker([link, task = std::move(task)] {
        if (auto l = link.lock())
            l->with([&](FileManagerController&) { task(); });
    });
}

FileManagerController::Category& FileManagerController::category(int type) {
    return *mCategories.at(type);
}

const FileManagerController::FileList& FileManagerController::list(_emINFO_TYPE type) {
    return category(type).list;
}
int FileManagerController::total(_emINFO_TYPE type) {
    return category(type).total;
}

IFileManagerControllerCallBack* FileManagerController::callbackOf(int clientID) {
    if (!mClients.isEnableID(clientID))
        return nullptr;
    return static_cast<IFileManagerControllerCallBack*>(mClients.getCurrentMethod(clientID));
}

// ---- registration ----

void FileManagerController::registerCallBack(IFileManagerControllerCallBack* callback) {
    char text[96];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(callback));
    logLine(6, 150, std::string("FileManagerController::registerCallBack Enter, pCallbackFunc = ") + text);
    if (callback) {
        mLastCallback = callback;
        int id = mClients.registerClient(callback);
        callback->getClientID(id);
    }
    logLine(6, 151, "FileManagerController::registerCallBack Leave, Success.");
}

void FileManagerController::registerNotify(_tagFileManagerNotify record) {
    char text[96];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(record.notify));
    logLine(6, 152, std::string("FileManagerController::registerNotify Enter, pNotifyFunc = ") + text);
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
    logLine(6, 153, "FileManagerController::registerNotify Leave, Success.");
}

void FileManagerController::unregisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
    dropImportPieces(clientID);
}

void FileManagerController::unregisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}

// ---- lists ----

void FileManagerController::clearList(int type) {
    Category& c = category(type);
    for (auto& entry : c.list)
        delete entry.second;
    c.list.clear();
}

void FileManagerController::updateLocalList(FileList& list, FileInfo* record) {
    if (!record)
        return;
    auto it = list.find(record->iID);
    if (it != list.end()) {
        delete it->second;
        it->second = record;
    } else {
        list[record->iID] = record;
    }
}

void FileManagerController::fillList(int type, FileList& list) {
    auto insert = [&list](FileInfo* record) {
        if (!list.emplace(record->iID, record).second)
            delete record; // the first record of an id stays
    };
    auto join = [](const std::wstring& folder, const std::wstring& name) { return folder + L"/" + name; };
    if (!mRegistry)
        return;
    switch (type) {
    case INFO_TYPE_TITLE: {
        ITitleResourceManager* resources = mRegistry->getTitleResourceInstance();
        auto* folders = resources ? resources->getFolderList() : nullptr;
        if (folders) {
            for (auto& entry : *folders) {
                if (!entry.second)
                    continue;
                auto* f = new FileInfo;
                f->iID = entry.first;
                f->wstrName = entry.second->name;
                f->bIsFolder = true;
                f->iYear = entry.second->year;
                f->iMonth = entry.second->month;
                f->iDay = entry.second->day;
                f->iHour = entry.second->hour;
                f->iMinute = entry.second->minute;
                f->iSecond = entry.second->second;
                insert(f);
                for (const auto& item : LibraryItemReaders::readTitlerItems(resources, entry.first)) {
                    FileInfo* r = fromItem(item);
                    r->iParentID = entry.first;
                    r->wstrFilePath = item.path;
                    r->wstrThumbnailPath = item.thumbnailAlphaPath;
                    insert(r);
                }
            }
        }
        const std::wstring images = mPaths ? mPaths->getTitleImagesPath() : L"";
        for (const auto& item : LibraryItemReaders::readTitleImages(mRegistry->getTitleImageInstance())) {
            FileInfo* r = fromItem(item);
            r->wstrFilePath = join(images, item.path);
            r->wstrThumbnailPath = join(images, item.thumbnailAlphaPath);
            insert(r);
        }
        break;
    }
    case INFO_TYPE_LOGO: {
        const std::wstring logos = mPaths ? mPaths->getLogosPath() : L"";
        for (const auto& item : LibraryItemReaders::readLogos(mRegistry->getDataLogoInstance())) {
            FileInfo* r = fromItem(item);
            r->wstrFilePath = join(logos, item.imagePath);
            r->wstrThumbnailPath = join(logos, item.thumbnailPath);
            insert(r);
        }
        break;
    }
    case INFO_TYPE_RECORDING: {
        IRecordingDataManager* recordings = mRegistry->getRecordingDataManager();
        if (!recordings)
            break;
        // The recording in progress is listed although its marker exists; other marked clips are
        // still being changed and are left out.
        const std::wstring current = lower(recordings->getRecordingName()) + L".mxf";
        for (const auto& item : LibraryItemReaders::readRecordings(recordings)) {
            if (lower(item.fileName) != current && item.modifying)
                continue;
            FileInfo* r = fromItem(item);
            r->wstrFilePath = join(item.folderPath, item.fileName);
            r->wstrThumbnailPath = item.thumbnailPath;
            insert(r);
        }
        break;
    }
    case INFO_TYPE_STREAMING:
        for (const auto& item : LibraryItemReaders::readStreamingFiles(mRegistry->getVODDataManager())) {
            FileInfo* r = fromItem(item);
            r->wstrFilePath = join(item.folderPath, item.fileName);
            r->wstrThumbnailPath = item.thumbnailPath;
            r->iHeight = item.frameHeight;
            r->iWidth = item.frameWidth;
            insert(r);
        }
        break;
    case INFO_TYPE_PROJECT:
        for (const auto& item : LibraryItemReaders::readProjects(mRegistry->getProjectDataInstance())) {
            FileInfo* r = fromItem(item);
            r->iSize = 0;
            insert(r);
        }
        break;
    case INFO_TYPE_FONT:
        for (const auto& item : LibraryItemReaders::readFonts(mRegistry->getFontDataManagerInstance())) {
            FileInfo* r = fromItem(item);
            r->wstrFilePath = item.folderPath;
            r->wstrThumbnailPath = item.folderPath;
            insert(r);
        }
        break;
    case INFO_TYPE_MOVIE: {
        const std::wstring movies = mPaths ? mPaths->getMPMoviesPath() : L"";
        for (const auto& item : LibraryItemReaders::readMovies(mRegistry->getMPMovieDataManagerInstance())) {
            FileInfo* r = fromItem(item);
            r->wstrFilePath = join(movies, item.name + L".j4m");
            r->wstrThumbnailPath = join(movies, item.thumbnailPath);
            insert(r);
        }
        break;
    }
    case INFO_TYPE_TITLER_TEMPLATE: {
        IUserTemplateFileManager* templates = mRegistry->getUserTemplateFileManagerInstance();
        auto* records = templates ? templates->getUserTemplateDataList() : nullptr;
        if (!records)
            break;
        for (auto& entry : *records)
            if (entry.second)
                insert(new FileInfo(*entry.second));
        break;
    }
    default:
        break;
    }
}

void FileManagerController::initializeList(int type, int clientID) {
    const ListNames& n = namesOf(type);
    const std::string op = std::string("FileManagerController::") + n.init;
    if (n.initEnter)
        logLine(6, n.initEnter, op + " Enter.");
    if (!gate(clientID)) {
        if (n.initRefused)
            logLine(3, n.initRefused, op + " Leave, isEnableID(clientID) == false.");
        return;
    }
    clearList(type);
    fillList(type, category(type).list);
    Category& c = category(type);
    c.total = static_cast<int>(c.list.size());
    if (auto* cb = callbackOf(clientID)) {
        switch (type) {
        case INFO_TYPE_TITLE:
            cb->initializeTitleListCallBack(c.total);
            break;
        case INFO_TYPE_LOGO:
            cb->initializeLogoListCallBack(c.total);
            break;
        case INFO_TYPE_RECORDING:
            cb->initializeRecodingListCallBack(c.total);
            break;
        case INFO_TYPE_STREAMING:
            cb->initializeStreamingListCallBack(c.total);
            break;
        case INFO_TYPE_PROJECT:
            cb->initializeProjectListCallBack(c.total);
            break;
        case INFO_TYPE_FONT:
            cb->initializeFontListCallBack(c.total);
            break;
        case INFO_TYPE_MOVIE:
            cb->initializeMovieListCallBack(c.total);
            break;
        case INFO_TYPE_TITLER_TEMPLATE:
            cb->initializeTitlerTemplateListCallBack(c.total);
            break;
        default:
            break;
        }
    }
    if (n.initSuccess)
        logLine(6, n.initSuccess, op + " Leave, Success.");
}

void FileManagerController::getList(int type, const _tagFilesTransNum& param) {
    const ListNames& n = namesOf(type);
    const std::string op = std::string("FileManagerController::") + n.get;
    logLine(6, n.getEnter,
            op + " Enter, tagTransParam.transPos = " + std::to_string(param.transPos) +
                ", tagTransParam.transNum" + std::to_string(param.transNum));
    if (type != INFO_TYPE_TITLER_TEMPLATE && !gate(param.clientID)) {
        logLine(3, n.getRefused, op + " Leave, isEnableID(tagTransParam.clientID) == false.");
        return;
    }
    const FileList& list = category(type).list;
    const int size = static_cast<int>(list.size());
    _tagFileParam reply;
    reply.clientID = param.clientID;
    reply.transPos = param.transPos;
    // A batch at or past the end is answered with no records, so a client never waits for a reply
    // that does not come; the remainder is counted from the list as it is now.
    if (param.transPos > size && n.getEnd)
        logLine(type == INFO_TYPE_MOVIE ? 6 : 3, n.getEnd,
                op + (type == INFO_TYPE_LOGO || type == INFO_TYPE_MOVIE ? " Leave, iter == end() , return."
                                                                        : " Leave, iter == end(), return."));
    if (param.transPos >= 0 && param.transPos < size && param.transNum > 0) {
        auto it = list.begin();
        std::advance(it, param.transPos);
        std::size_t bytes = 0;
        for (; it != list.end() && static_cast<int>(reply.fileList.size()) < param.transNum; ++it) {
            std::size_t one =
                svcmanagers::packedSize<FileInfo>(&ptc_pack_FileManagerDefine__tagFileInfo_list, *it->second);
            if (bytes + one > svcmanagers::kItemBlockLimit)
                break; // the rest comes with the next batch
            bytes += one;
            reply.fileList.push_back(*it->second);
        }
        reply.size = static_cast<int>(bytes);
    }
    reply.num = static_cast<int>(reply.fileList.size());
    reply.remainNum = std::max(0, size - std::max(0, param.transPos) - reply.num);
    if (auto* cb = callbackOf(param.clientID)) {
        switch (type) {
        case INFO_TYPE_TITLE:
            cb->getTitleListCallBack(reply);
            break;
        case INFO_TYPE_LOGO:
            cb->getLogoListCallBack(reply);
            break;
        case INFO_TYPE_RECORDING:
            cb->getRecodingListCallBack(reply);
            break;
        case INFO_TYPE_STREAMING:
            cb->getStreamingListCallBack(reply);
            break;
        case INFO_TYPE_PROJECT:
            cb->getProjectListCallBack(reply);
            break;
        case INFO_TYPE_FONT:
            cb->getFontListCallBack(reply);
            break;
        case INFO_TYPE_MOVIE:
            cb->getMovieListCallBack(reply);
            break;
        case INFO_TYPE_TITLER_TEMPLATE:
            cb->getTitlerTemplateListCallBack(reply);
            break;
        default:
            break;
        }
    }
    logLine(6, n.getSuccess, op + " Leave, Success.");
}

void FileManagerController::initializeTitleList(int clientID) {
    initializeList(INFO_TYPE_TITLE, clientID);
}
void FileManagerController::getTitleList(_tagFilesTransNum param) {
    getList(INFO_TYPE_TITLE, param);
}
void FileManagerController::initializeLogoList(int clientID) {
    initializeList(INFO_TYPE_LOGO, clientID);
}
void FileManagerController::getLogoList(_tagFilesTransNum param) {
    getList(INFO_TYPE_LOGO, param);
}
void FileManagerController::initializeRecodingList(int clientID) {
    initializeList(INFO_TYPE_RECORDING, clientID);
}
void FileManagerController::getRecodingList(_tagFilesTransNum param) {
    getList(INFO_TYPE_RECORDING, param);
}
void FileManagerController::initializeStreamingList(int clientID) {
    initializeList(INFO_TYPE_STREAMING, clientID);
}
void FileManagerController::getStreamingList(_tagFilesTransNum param) {
    getList(INFO_TYPE_STREAMING, param);
}
void FileManagerController::initializeProjectList(int clientID) {
    initializeList(INFO_TYPE_PROJECT, clientID);
}
void FileManagerController::getProjectList(_tagFilesTransNum param) {
    getList(INFO_TYPE_PROJECT, param);
}
void FileManagerController::initializeFontList(int clientID) {
    initializeList(INFO_TYPE_FONT, clientID);
}
void FileManagerController::getFontList(_tagFilesTransNum param) {
    getList(INFO_TYPE_FONT, param);
}
void FileManagerController::initializeMovieList(int clientID) {
    initializeList(INFO_TYPE_MOVIE, clientID);
}
void FileManagerController::getMovieList(_tagFilesTransNum param) {
    getList(INFO_TYPE_MOVIE, param);
}
void FileManagerController::initializeTitlerTemplateList(int clientID) {
    initializeList(INFO_TYPE_TITLER_TEMPLATE, clientID);
}
void FileManagerController::getTitlerTemplateList(_tagFilesTransNum param) {
    getList(INFO_TYPE_TITLER_TEMPLATE, param);
}

void FileManagerController::updateTitlerTemplateData(int id) {
    FileList& list = category(INFO_TYPE_TITLER_TEMPLATE).list;
    auto it = list.find(id);
    if (it != list.end()) {
        delete it->second;
        list.erase(it);
    }
    if (mRegistry && mRegistry->getUserTemplateFileManagerInstance())
        mRegistry->getUserTemplateFileManagerInstance()->deleteTitlerTemplateData(id);
}

void FileManagerController::clearAllResources() {
    for (auto& c : mCategories)
        clearList(c.first);
    clearThreadResources();
}

std::vector<FileManagerController::FileInfo> FileManagerController::libraryRecords(int type) {
    FileList records;
    fillList(type, records);
    std::vector<FileInfo> out;
    for (auto& entry : records) {
        if (entry.second)
            out.push_back(*entry.second);
        delete entry.second;
    }
    return out;
}

bool FileManagerController::libraryRecord(int type, int id, FileInfo& out) {
    for (const FileInfo& record : libraryRecords(type)) {
        if (record.iID == id) {
            out = record;
            return true;
        }
    }
    return false;
}

std::future<void> FileManagerController::postTask(std::function<void()> task) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    runOnWorker([done, task = std::move(task)] {
        task();
        done->set_value();
    });
    return result;
}
