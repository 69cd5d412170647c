#include <subpanelcommon/FileManagerControllerCallBack.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Utf8.h>

#include <ptc_records_FileManagerDefine.h>

#include <vxtoolkit/VXTickSource.h>

#include <chrono>
#include <mutex>

using namespace FileManagerDefine;

// The transfer flags belong to the process, not to one receiver: a receiver made again after a
// clear finds a transfer that was still running.
bool UPDATING_DATA_TITLE = false;
bool UPDATING_DATA_MOVIE = false;
bool UPDATING_DATA_LOGO = false;
bool UPDATING_DATA_RECODING = false;
bool UPDATING_DATA_STREAMING = false;
bool UPDATING_DATA_PROJECT = false;
bool UPDATING_DATA_FONT = false;
bool UPDATING_DATA_TITLERTEMPLATE = false;
int TO_UPDATE_TOTAL_NUM_TITLE = -1;
int TO_UPDATE_TOTAL_NUM_MOVIE = -1;
int TO_UPDATE_TOTAL_NUM_LOGO = -1;
int TO_UPDATE_TOTAL_NUM_RECODING = -1;
int TO_UPDATE_TOTAL_NUM_STREAMING = -1;
int TO_UPDATE_TOTAL_NUM_PROJECT = -1;
int TO_UPDATE_TOTAL_NUM_FONT = -1;
int TO_UPDATE_TOTAL_NUM_TITLERTEMPLATE = -1;

namespace {
constexpr int kBatch = 20;
constexpr int kImportBatch = 40;
// How long a batch reply may take before the list is ended and asked for once more.
constexpr int kBatchReplyBoundMs = 10000;
const char kModule[] = "FileManagerControllerCallBack";

std::mutex gInstanceMutex;
std::shared_ptr<FileManagerControllerCallBack> gInstance;
} // namespace

struct FileManagerControllerCallBack::Category {
    int type;
    void (IFileManagerController::*first)(int);
    BatchRequest batch;
    void (FileManagerControllerCallBack::*signal)();
    bool* updating;
    int* toUpdateTotal;
    const char* name;
};

namespace {
using CB = FileManagerControllerCallBack;
using IFM = IFileManagerController;
// In the order of the caches: title, movie, logo, recording, streaming, project, font, template.
const CB::Category kCategories[8] = {
    {INFO_TYPE_TITLE, &IFM::initializeTitleList, &IFM::getTitleList, &CB::signalsGetTitleResourceOK,
     &UPDATING_DATA_TITLE, &TO_UPDATE_TOTAL_NUM_TITLE, "title"},
    {INFO_TYPE_MOVIE, &IFM::initializeMovieList, &IFM::getMovieList, &CB::signalsGetMovieResourceOK,
     &UPDATING_DATA_MOVIE, &TO_UPDATE_TOTAL_NUM_MOVIE, "movie"},
    {INFO_TYPE_LOGO, &IFM::initializeLogoList, &IFM::getLogoList, &CB::signalsGetLogoResourceOK,
     &UPDATING_DATA_LOGO, &TO_UPDATE_TOTAL_NUM_LOGO, "logo"},
    {INFO_TYPE_RECORDING, &IFM::initializeRecodingList, &IFM::getRecodingList,
     &CB::signalsGetRecodingResourceOK, &UPDATING_DATA_RECODING, &TO_UPDATE_TOTAL_NUM_RECODING, "recording"},
    {INFO_TYPE_STREAMING, &IFM::initializeStreamingList, &IFM::getStreamingList,
     &CB::signalsGetStreamingResourceOK, &UPDATING_DATA_STREAMING, &TO_UPDATE_TOTAL_NUM_STREAMING,
     "streaming"},
    {INFO_TYPE_PROJECT, &IFM::initializeProjectList, &IFM::getProjectList, &CB::signalsGetProjectResourceOK,
     &UPDATING_DATA_PROJECT, &TO_UPDATE_TOTAL_NUM_PROJECT, "project"},
    {INFO_TYPE_FONT, &IFM::initializeFontList, &IFM::getFontList, &CB::signalsGetFontResourceOK,
     &UPDATING_DATA_FONT, &TO_UPDATE_TOTAL_NUM_FONT, "font"},
    {INFO_TYPE_TITLER_TEMPLATE, &IFM::initializeTitlerTemplateList, &IFM::getTitlerTemplateList,
     &CB::signalsGetTitlerTemplateResourceOK, &UPDATING_DATA_TITLERTEMPLATE,
     &TO_UPDATE_TOTAL_NUM_TITLERTEMPLATE, "titler template"},
};
enum { kTitle, kMovie, kLogo, kRecording, kStreaming, kProject, kFont, kTemplate };

int categoryOfType(int type) {
    for (int i = 0; i < 8; ++i) {
        if (kCategories[i].type == type)
            return i;
    }
    return -1;
}

// A fresh, empty cache: it grows by the records that arrive, never by what a total announces.
std::unique_ptr<_tagFileParam> freshCache(int clientID) {
    auto cache = std::make_unique<_tagFileParam>();
    cache->clientID = clientID;
    return cache;
}
} // namespace

FileManagerControllerCallBack* FileManagerControllerCallBack::getInstance() {
    return sharedInstance().get();
}

std::shared_ptr<FileManagerControllerCallBack> FileManagerControllerCallBack::sharedInstance() {
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (!gInstance)
        gInstance = std::make_shared<FileManagerControllerCallBack>();
    return gInstance;
}

void FileManagerControllerCallBack::clearInstance() {
    std::shared_ptr<FileManagerControllerCallBack> last;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        last.swap(gInstance);
    }
}

void FileManagerControllerCallBack::release(std::shared_ptr<FileManagerControllerCallBack>& held) {
    std::shared_ptr<FileManagerControllerCallBack> last;
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gInstance == held)
            last.swap(gInstance);
    }
    held.reset();
}

FileManagerControllerCallBack::FileManagerControllerCallBack()
    : mLocalDisk(std::make_unique<_tagLocalDiskParam>()), mCancel(std::make_unique<_tagCancelCallbackInfo>()),
      mError(std::make_unique<_tagFileManagerErrorMsgParam>()) {
    for (int i = 0; i < 8; ++i) {
        mBatchTimers[i] = std::make_unique<VXTickTimer>();
        mBatchTimers[i]->setSingleShot(true);
        mBatchTimers[i]->setInterval(kBatchReplyBoundMs);
        connect(mBatchTimers[i].get(), &VXTickTimer::timeout, this,
                [this, i] { endTransfer(i, "no batch reply within the bound"); });
    }
}

FileManagerControllerCallBack::~FileManagerControllerCallBack() {
    if (mClientID != -1 && mStub)
        mStub->unregisterCallBack(mClientID);
}

void FileManagerControllerCallBack::initialize(SubPanelFactory* factory) {
    if (!mRegistrationPending || !factory)
        return;
    initializeWithStub(factory->createStub<IFileManagerController>(36));
}

void FileManagerControllerCallBack::initializeWithStub(IFileManagerController* stub) {
    if (!mRegistrationPending || !stub)
        return;
    mStub.reset(stub);
    mStub->registerCallBack(this);
    mRegistrationPending = false;
}

// ---- lists ----

void FileManagerControllerCallBack::requestList(int category) {
    if (mClientID == -1 || !mStub)
        return;
    (mStub.get()->*kCategories[category].first)(mClientID);
}

void FileManagerControllerCallBack::startList(int category) {
    mRetried[category] = false;
    requestList(category);
}

void FileManagerControllerCallBack::getTitleList() {
    startList(kTitle);
}
void FileManagerControllerCallBack::getMovieList() {
    startList(kMovie);
}
void FileManagerControllerCallBack::getLogoList() {
    startList(kLogo);
}
void FileManagerControllerCallBack::getRecodingList() {
    startList(kRecording);
}
void FileManagerControllerCallBack::getStreamingList() {
    startList(kStreaming);
}
void FileManagerControllerCallBack::getProjectList() {
    startList(kProject);
}
void FileManagerControllerCallBack::getFontList() {
    startList(kFont);
}
void FileManagerControllerCallBack::getTitlerTemplateList() {
    startList(kTemplate);
}

_tagFileParam* FileManagerControllerCallBack::getTitleData() const {
    return mCaches[kTitle].get();
}
_tagFileParam* FileManagerControllerCallBack::getMovieData() const {
    return mCaches[kMovie].get();
}
_tagFileParam* FileManagerControllerCallBack::getLogoData() const {
    return mCaches[kLogo].get();
}
_tagFileParam* FileManagerControllerCallBack::getRecodingData() const {
    return mCaches[kRecording].get();
}
_tagFileParam* FileManagerControllerCallBack::getStreamingData() const {
    return mCaches[kStreaming].get();
}
_tagFileParam* FileManagerControllerCallBack::getProjectData() const {
    return mCaches[kProject].get();
}
_tagFileParam* FileManagerControllerCallBack::getFontData() const {
    return mCaches[kFont].get();
}
_tagFileParam* FileManagerControllerCallBack::getTitlerTemplateData() const {
    return mCaches[kTemplate].get();
}

void FileManagerControllerCallBack::getList(int start, int count, BatchRequest request) {
    if (!mStub || !request)
        return;
    _tagFilesTransNum param;
    param.clientID = mClientID;
    param.transPos = count <= 0 ? 0 : start;
    param.transNum = count <= 0 ? 0 : (count > kBatch ? kBatch : count);
    for (int i = 0; i < 8; ++i) {
        if (kCategories[i].batch == request)
            mBatchTimers[i]->start();
    }
    (mStub.get()->*request)(param);
}

void FileManagerControllerCallBack::endTransfer(int category, const char* why) {
    const Category& c = kCategories[category];
    mBatchTimers[category]->stop();
    *c.updating = false;
    *c.toUpdateTotal = -1;
    // Asked for once more, so that a lost or refused batch does not leave the view without its list;
    // a second fault in a row ends it for good.
    const bool again = !mRetried[category];
    LOG_EVENT(3, kModule, 130, "%s list: %s; ended%s", c.name, why, again ? " and asked for once more" : "");
    if (again) {
        mRetried[category] = true;
        requestList(category);
    }
}

void FileManagerControllerCallBack::onTotal(int category, int total) {
    if (total < 0 || mClientID == -1)
        return;
    const Category& c = kCategories[category];
    if (total > kMaxListedFiles) {
        LOG_EVENT(3, kModule, 130, "%s list: a total of %d records refused (at most %d)", c.name, total,
                  kMaxListedFiles);
        return;
    }
    if (*c.updating) {
        *c.toUpdateTotal = total;
        return;
    }
    *c.updating = true;
    mCaches[category] = freshCache(mClientID);
    mTotals[category] = total;
    getList(0, total, c.batch);
}

void FileManagerControllerCallBack::onBatch(int category, const _tagFileParam& batch) {
    const Category& c = kCategories[category];
    mBatchTimers[category]->stop();
    if (*c.toUpdateTotal >= 0) {
        // A newer total came while this transfer ran: start again from the beginning.
        const int total = *c.toUpdateTotal;
        mCaches[category] = freshCache(mClientID);
        mTotals[category] = total;
        getList(0, total, c.batch);
        *c.toUpdateTotal = -1;
        return;
    }
    _tagFileParam* cache = mCaches[category].get();
    if (cache && mTotals[category] > 0) {
        const long total = mTotals[category];
        const long held = static_cast<long>(cache->fileList.size());
        const long pos = batch.transPos;
        const long num = static_cast<long>(batch.fileList.size());
        // The service's counts must agree with the total it announced and with the records that came,
        // and the batch must continue the records held; one that does not is dropped and the transfer
        // ends.
        if (pos != held || num != batch.num || pos + num > total || batch.remainNum < 0 ||
            pos + num + batch.remainNum != total || (num == 0 && batch.remainNum != 0)) {
            LOG_EVENT(3, kModule, 130,
                      "%s list: batch at %ld of %ld records (%ld left) does not fit the announced %ld",
                      c.name, pos, num, static_cast<long>(batch.remainNum), total);
            endTransfer(category, "batch dropped");
            return;
        }
        cache->fileList.insert(cache->fileList.end(), batch.fileList.begin(), batch.fileList.end());
        cache->num += static_cast<int>(num);
        cache->size += batch.size;
        if (batch.remainNum != 0) {
            // The next batch starts after the records that came (the service may cut a batch short
            // to keep its frame small); with full batches this is the position 20 on.
            getList(static_cast<int>(pos + num), batch.remainNum, c.batch);
            return;
        }
    }
    mRetried[category] = false;
    emit(this->*c.signal)();
    *c.updating = false;
}

void FileManagerControllerCallBack::initializeTitleListCallBack(int total) {
    onTotal(kTitle, total);
}
void FileManagerControllerCallBack::getTitleListCallBack(_tagFileParam p) {
    onBatch(kTitle, p);
}
void FileManagerControllerCallBack::initializeLogoListCallBack(int total) {
    onTotal(kLogo, total);
}
void FileManagerControllerCallBack::getLogoListCallBack(_tagFileParam p) {
    onBatch(kLogo, p);
}
void FileManagerControllerCallBack::initializeRecodingListCallBack(int total) {
    onTotal(kRecording, total);
}
void FileManagerControllerCallBack::getRecodingListCallBack(_tagFileParam p) {
    onBatch(kRecording, p);
}
void FileManagerControllerCallBack::initializeStreamingListCallBack(int total) {
    onTotal(kStreaming, total);
}
void FileManagerControllerCallBack::getStreamingListCallBack(_tagFileParam p) {
    onBatch(kStreaming, p);
}
void FileManagerControllerCallBack::initializeProjectListCallBack(int total) {
    onTotal(kProject, total);
}
void FileManagerControllerCallBack::getProjectListCallBack(_tagFileParam p) {
    onBatch(kProject, p);
}
void FileManagerControllerCallBack::initializeFontListCallBack(int total) {
    onTotal(kFont, total);
}
void FileManagerControllerCallBack::getFontListCallBack(_tagFileParam p) {
    onBatch(kFont, p);
}
void FileManagerControllerCallBack::initializeMovieListCallBack(int total) {
    onTotal(kMovie, total);
}
void FileManagerControllerCallBack::getMovieListCallBack(_tagFileParam p) {
    onBatch(kMovie, p);
}
void FileManagerControllerCallBack::initializeTitlerTemplateListCallBack(int total) {
    onTotal(kTemplate, total);
}
void FileManagerControllerCallBack::getTitlerTemplateListCallBack(_tagFileParam p) {
    onBatch(kTemplate, p);
}

// ---- other replies ----

void FileManagerControllerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    // A question of the free space that came before the id goes out now.
    if (mRemainAsked.exchange(false) && mStub && clientID != -1)
        askRemainDisk(clientID);
    emit signalsClientID(clientID);
}

void FileManagerControllerCallBack::getRemainDiskCallBack(_tagLocalDiskParam param) {
    mRemainOutAt = 0;
    *mLocalDisk = param;
    emit signalsGetLocalDiskRemainInfoOK();
}

void FileManagerControllerCallBack::cancelOptionCallBack(_tagCancelCallbackInfo param) {
    *mCancel = param;
    emit signalsDoCancelOK();
}

void FileManagerControllerCallBack::importErrorCallBack(_tagFileManagerErrorMsgParam param) {
    *mError = param;
    emit signalsImportErrorCallBack();
}

void FileManagerControllerCallBack::deleteErrorCallBack(_tagFileManagerErrorMsgParam param) {
    *mError = param;
    emit signalsDeleteErrorCallBack();
}

void FileManagerControllerCallBack::exportErrorCallBack(_tagFileManagerErrorMsgParam param) {
    *mError = param;
    emit signalsExportErrorCallBack();
}

// ---- requests ----

bool FileManagerControllerCallBack::askRemainDisk(int clientID) {
    constexpr long long kAnswerBoundMs = 2000;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count() +
                          1;
    long long out = mRemainOutAt.load();
    do {
        if (out != 0 && now - out < kAnswerBoundMs)
            return false; // the reply to the question out answers this one too
    } while (!mRemainOutAt.compare_exchange_weak(out, now));
    mStub->getRemainDisk(clientID);
    return true;
}

void FileManagerControllerCallBack::getLocalDiskRemainInfo() {
    if (mClientID != -1 && mStub) {
        askRemainDisk(mClientID);
        return;
    }
    // Kept for the id's arrival; asked at once if it came meanwhile.
    mRemainAsked = true;
    if (mClientID != -1 && mStub && mRemainAsked.exchange(false))
        askRemainDisk(mClientID);
}

void FileManagerControllerCallBack::doCancel() {
    if (mClientID != -1 && mStub)
        mStub->cancelOption(mClientID);
}

void FileManagerControllerCallBack::deleteInfo(_emINFO_TYPE type, int* ids, int count) {
    if (!ids || mClientID == -1 || !mStub || count < 0)
        return;
    _tagDeleteParam param;
    param.clientID = mClientID;
    param.fileType = type;
    param.size = count * 4;
    param.num = count;
    param.deleteList.assign(ids, ids + count);
    mStub->deleteInfo(param);
}

void FileManagerControllerCallBack::setName(_emINFO_TYPE type, int id, std::wstring& name) {
    const int category = categoryOfType(type);
    if (category >= 0 && mCaches[category]) {
        for (_tagFileInfo& info : mCaches[category]->fileList) {
            if (info.iID == id) {
                info.wstrName = name;
                break;
            }
        }
    }
    if (mClientID == -1 || !mStub)
        return;
    _tagReNameParam param;
    param.clientID = mClientID;
    param.reNameType = type;
    param.reNameInfo.ID = id;
    param.reNameInfo.name = name;
    mStub->setName(param);
}

void FileManagerControllerCallBack::sendExport(void (IFileManagerController::*request)(_tagExportParam),
                                               std::wstring& exportPath, int* ids, int count,
                                               std::wstring& deviceUUID) {
    if (!ids || mClientID == -1 || !mStub || count < 0)
        return;
    _tagExportParam param;
    param.clientID = mClientID;
    param.size = count * 4;
    param.num = count;
    param.exportPath = exportPath;
    param.deviceUUID = deviceUUID;
    param.exportList.assign(ids, ids + count);
    (mStub.get()->*request)(param);
}

void FileManagerControllerCallBack::exportRecording(std::wstring& exportPath, int* ids, int count,
                                                    std::wstring& deviceUUID) {
    sendExport(&IFileManagerController::exportRecording, exportPath, ids, count, deviceUUID);
}

void FileManagerControllerCallBack::exportStreaming(std::wstring& exportPath, int* ids, int count,
                                                    std::wstring& deviceUUID) {
    sendExport(&IFileManagerController::exportStreaming, exportPath, ids, count, deviceUUID);
}

void FileManagerControllerCallBack::sendImport(void (IFileManagerController::*request)(_tagImportParam),
                                               _tagImportInfo* entries, int count) {
    if (!entries || mClientID == -1 || !mStub || count <= 0)
        return;
    for (int start = 0; start < count; start += kImportBatch) {
        const int num = count - start < kImportBatch ? count - start : kImportBatch;
        _tagImportParam param;
        param.clientID = mClientID;
        param.num = num;
        param.importList.assign(entries + start, entries + start + num);
        // The packed length as the wire carries it: each entry's path and flag.
        simplebuffer buffer;
        CSimpleBuffer::simplebuffer_init(&buffer, nullptr, 0);
        for (const _tagImportInfo& entry : param.importList)
            ptc_pack_FileManagerDefine__tagImportInfo_wire(&buffer, entry);
        param.size = static_cast<int>(buffer.size);
        CSimpleBuffer::simplebuffer_destroy(&buffer);
        param.isSendFinish = start + num >= count;
        param.total = 0;
        (mStub.get()->*request)(param);
    }
}

void FileManagerControllerCallBack::importTitles(_tagImportInfo* e, int n) {
    sendImport(&IFileManagerController::importTitles, e, n);
}
void FileManagerControllerCallBack::importMovies(_tagImportInfo* e, int n) {
    sendImport(&IFileManagerController::importMovies, e, n);
}
void FileManagerControllerCallBack::importLogos(_tagImportInfo* e, int n) {
    sendImport(&IFileManagerController::importLogos, e, n);
}
void FileManagerControllerCallBack::importFonts(_tagImportInfo* e, int n) {
    sendImport(&IFileManagerController::importFonts, e, n);
}
void FileManagerControllerCallBack::importTitlerTemplates(_tagImportInfo* e, int n) {
    sendImport(&IFileManagerController::importTitlerTemplates, e, n);
}

void FileManagerControllerCallBack::sendChoice(void (IFileManagerController::*request)(int)) {
    // The choices go out with whatever client id is known, -1 included.
    if (mStub)
        (mStub.get()->*request)(mClientID);
}

#define FM_CHOICE(Name)                                                                                      \
    void FileManagerControllerCallBack::Name() {                                                             \
        sendChoice(&IFileManagerController::Name);                                                           \
    }
FM_CHOICE(importPause)
FM_CHOICE(importResume)
FM_CHOICE(importExistErrorOverWriteOne)
FM_CHOICE(importExistErrorOverWriteAll)
FM_CHOICE(importExistErrorSkipOne)
FM_CHOICE(importExistErrorSkipAll)
FM_CHOICE(importDiskFullErrorSkipOne)
FM_CHOICE(importDiskFullErrorSkipAll)
FM_CHOICE(importTitleOverSizeSkipOne)
FM_CHOICE(importTitleOverSizeSkipAll)
FM_CHOICE(importIllegalFileSkipOne)
FM_CHOICE(importIllegalFileSkipAll)
FM_CHOICE(importNameOverLenthSkipOne)
FM_CHOICE(importNameOverLenthSkipAll)
FM_CHOICE(importLogoErrorSizeSkipOne)
FM_CHOICE(importLogoErrorSizeSkipAll)
FM_CHOICE(importDiskAlreadyFullStop)
FM_CHOICE(importLogoOverSizeSkipAll)
FM_CHOICE(importTitlerTemplateFileAtMax)
FM_CHOICE(importUnsupportedVideoCodecSkipOne)
FM_CHOICE(importUnsupportedVideoCodecSkipAll)
FM_CHOICE(importUnsupportedAudioCodecSkipOne)
FM_CHOICE(importUnsupportedAudioCodecSkipAll)
FM_CHOICE(importOutOfRangeVideoFrameRateSkipOne)
FM_CHOICE(importOutOfRangeVideoFrameRateSkipAll)
FM_CHOICE(importOutOfRangeAudioSampleRateSkipOne)
FM_CHOICE(importOutOfRangeAudioSampleRateSkipAll)
FM_CHOICE(exportPause)
FM_CHOICE(exportResume)
FM_CHOICE(exportExistErrorOverWriteOne)
FM_CHOICE(exportExistErrorOverWriteAll)
FM_CHOICE(exportExistErrorSkipOne)
FM_CHOICE(exportExistErrorSkipAll)
FM_CHOICE(exportDiskFullErrorSkipOne)
FM_CHOICE(exportDiskFullErrorSkipAll)
FM_CHOICE(deletePause)
FM_CHOICE(deleteResume)
#undef FM_CHOICE
