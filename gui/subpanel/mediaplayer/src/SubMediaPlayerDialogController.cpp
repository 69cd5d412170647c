/*
 * Fetches four media lists (still, movie, recording, streaming) in batches from a play service,
 * and the metadata of one file from a discoverer service, for a dialog to show. The factory has to
 * be set first, as it makes the two service stubs; the client ids come after, and startList does
 * nothing without one. An announced size opens an empty list and asks for its first batch. A
 * received batch then leads to the next request, to a restart with a newer size, or to the signal
 * that ends the transfer. Busy flags and waiting sizes live at file scope, so the destructor
 * returns them to idle.
 */
#include <subpanelmediaplayer/SubMediaPlayerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <syslog.h>

#include <new>

namespace {

// getInstance creates the object on first use, while peekInstance only looks and creates nothing.
LazySingleton<ISubMediaPlayerDialogController> gDialog;

// Upper limit of one request: a list of 45 entries is asked for as 20, 20 and 5.
constexpr int kBatch = 20;

// The transfer state of each list, one set for the process.
bool UPDATING_DATA_TITLE = false;
bool UPDATING_DATA_MOVIE = false;
bool UPDATING_DATA_RECODING = false;
bool UPDATING_DATA_STREAMING = false;
// -1 means that no newer size is waiting. 0 cannot serve for that, because an emptied list is
// announced with size 0.
int32_t TO_UPDATE_TOTAL_NUM_TITLE = -1;
int32_t TO_UPDATE_TOTAL_NUM_MOVIE = -1;
int32_t TO_UPDATE_TOTAL_NUM_RECODING = -1;
int32_t TO_UPDATE_TOTAL_NUM_STREAMING = -1;

// The three tables are indexed by Category, so their order must follow its numbering, and each
// needs an entry for every value below CategoryCount.
bool* const kUpdating[] = {&UPDATING_DATA_TITLE, &UPDATING_DATA_MOVIE, &UPDATING_DATA_RECODING,
                           &UPDATING_DATA_STREAMING};
int32_t* const kPending[] = {&TO_UPDATE_TOTAL_NUM_TITLE, &TO_UPDATE_TOTAL_NUM_MOVIE,
                             &TO_UPDATE_TOTAL_NUM_RECODING, &TO_UPDATE_TOTAL_NUM_STREAMING};
const char* const kNames[] = {"still", "movie", "recording", "streaming"};

} // namespace

ISubMediaPlayerDialogController* ISubMediaPlayerDialogController::getInstance() {
    return gDialog.get([] { return new SubMediaPlayerDialogController(); });
}
ISubMediaPlayerDialogController* ISubMediaPlayerDialogController::peekInstance() {
    return gDialog.peek();
}
void ISubMediaPlayerDialogController::clearInstance() {
    gDialog.reset();
}

// True from the accepted announcement until the transfer ends, restarts included.
bool SubMediaPlayerDialogController::isUpdating(Category category) {
    return *kUpdating[category];
}

// Ids still at -1 were never set, so there is nothing to unregister for them. The callbacks are
// withdrawn while the stubs still exist.
SubMediaPlayerDialogController::~SubMediaPlayerDialogController() {
    if (mClientId != -1 && mPlayControl) {
        mPlayControl->unregisterCallBack(mClientId);
        mPlayControl->unregisterNotify(mClientId);
    }
    if (mDiscovererClientId != -1 && mDiscoverer)
        mDiscoverer->unregisterCallBack(mDiscovererClientId);
    // A new controller starts its lists from idle.
    for (int c = 0; c < CategoryCount; ++c) {
        *kUpdating[c] = false;
        *kPending[c] = -1;
    }
}

// Only the first non-null factory counts; later calls change nothing, so the stubs are not
// replaced and the callbacks not registered twice.
void SubMediaPlayerDialogController::setSubPanelFactoryInstance(SubPanelFactory* factory) {
    if (!factory || mFactory)
        return;
    mFactory = factory;
    mPlayControl.reset(factory->createStub<IMediaPlayController>(59));
    mDiscoverer.reset(factory->createStub<IMediaDiscovererService>(51));
    if (mPlayControl)
        mPlayControl->registerCallBack(static_cast<IMediaPlayControllerCallBack*>(this));
    if (mDiscoverer)
        mDiscoverer->registerCallBack(static_cast<IMediaDiscovererServiceCallBack*>(this));
}

// The id is kept even without a stub. With one, the notify record is registered before the last
// data is requested, so the answer finds a receiver.
void SubMediaPlayerDialogController::setClientID(int clientID) {
    mClientId = clientID;
    if (!mPlayControl)
        return;
    _tagMediaPlayNotify record;
    record.notify = this;
    record.clientID = clientID;
    mPlayControl->registerNotify(record);
    mPlayControl->getLastDataInfo(clientID);
}

void SubMediaPlayerDialogController::setDiscovererClientID(int clientID) {
    mDiscovererClientId = clientID;
    if (mDiscoverer)
        mDiscoverer->initializeDiscoverer(clientID);
}

void SubMediaPlayerDialogController::getUCSLastData() {
    if (mPlayControl)
        mPlayControl->getLastDataInfo(mClientId);
}

// ---- list transfer ------------------------------------------------------------------------------

void SubMediaPlayerDialogController::startList(Category category) {
    // Without an id the service could not tell whose list to prepare, so nothing is sent.
    if (mClientId == -1 || !mPlayControl)
        return;
    switch (category) {
    case Still:
        mPlayControl->initializeStillList(mClientId);
        break;
    case Movie:
        mPlayControl->initializeMovieList(mClientId);
        break;
    case Recording:
        mPlayControl->initializeRecordingList(mClientId);
        break;
    case Streaming:
        mPlayControl->initializeStreamingList(mClientId);
        break;
    default:
        break;
    }
}

// Requests one batch at most, whatever count is given; received asks for the rest.
void SubMediaPlayerDialogController::getList(Category category, int start, int count) {
    if (!mPlayControl)
        return;
    MediaPlayDefine::_tagMediaPlayDisplayInfo info;
    info.clientID = mClientId;
    // A count below 1 becomes a request for 0 entries at position 0. With start 20 and count 25
    // the request is position 20, 20 entries.
    info.transPos = count < 1 ? 0 : start;
    info.transNum = count < 1 ? 0 : (count > kBatch ? kBatch : count);
    switch (category) {
    case Still:
        mPlayControl->getStillList(info);
        break;
    case Movie:
        mPlayControl->getMovieList(info);
        break;
    case Recording:
        mPlayControl->getRecordingList(info);
        break;
    case Streaming:
        mPlayControl->getStreamingList(info);
        break;
    default:
        break;
    }
}

// A fresh, empty list for a transfer of size entries: it grows by the entries that come.
void SubMediaPlayerDialogController::initializetagFileInfoParam(Category category, int size) {
    mLists[category] = std::make_unique<FileManagerDefine::_tagFileParam>();
    mLists[category]->clientID = mClientId;
    // The announced size is kept apart from the list, whose own length shows how much has come so
    // far.
    mAnnounced[category] = size;
}

// Starts a transfer. For size 45 the requests are (0, 20), (20, 20) and (40, 5), the last two sent
// by received as batches come in.
void SubMediaPlayerDialogController::announced(Category category, int size) {
    if (size < 0 || mClientId == -1)
        return;
    // Refused before anything is touched: the list held, and a transfer under way, stay as they
    // are.
    if (size > FileManagerDefine::kMaxListedFiles) {
        LOG_EVENT(LOG_WARNING, "SubMediaPlayerDialogController", 101,
                  "%s list of %d entries refused (at most %d)", kNames[category], size,
                  FileManagerDefine::kMaxListedFiles);
        return;
    }
    // The running transfer is not interrupted here. The size waits for the next batch, and a later
    // announcement overwrites it, so only the newest counts.
    if (*kUpdating[category]) {
        *kPending[category] = size;
        return;
    }
    *kUpdating[category] = true;
    initializetagFileInfoParam(category, size);
    getList(category, 0, size);
}

// Appends one batch to the list, or leaves the list untouched and returns false. The checks come
// before the first entry is copied, so a batch is never half taken. The list must exist already,
// which received checks.
bool SubMediaPlayerDialogController::deserializeData(Category category,
                                                     const MediaPlayDefine::_tagMediaPlayFileParam& batch) {
    FileManagerDefine::_tagFileParam& list = *mLists[category];
    // 64-bit values keep the sum of two large 32-bit numbers from wrapping round and passing the
    // capacity test. With 20 entries held of 45 announced, start 20 and count 20 fit (40); count
    // 30 does not (50).
    const long long capacity = mAnnounced[category];
    const long long start = batch.transPos;
    const long long count = batch.transNum;
    // The back-end's list may have changed since it was announced: a batch that does not continue the
    // entries held, goes past the announced size or carries fewer entries than it counts, is not taken.
    if (start != static_cast<long long>(list.fileList.size()) || count < 0 || start + count > capacity ||
        static_cast<long long>(batch.fileInfo.size()) < count) {
        LOG_EVENT(LOG_WARNING, "SubMediaPlayerDialogController", 101,
                  "%s list batch dropped: start %lld, count %lld, %zu entries, list of %lld",
                  kNames[category], start, count, batch.fileInfo.size(), capacity);
        return false;
    }
    for (long long i = 0; i < count; ++i) {
        const MediaPlayDefine::_tagMediaPlayFileInfo& in = batch.fileInfo[static_cast<size_t>(i)];
        list.fileList.emplace_back();
        FileManagerDefine::_tagFileInfo& out = list.fileList.back();
        out.iID = in.ID;
        out.iParentID = in.parentID;
        out.wstrName = in.name;
        out.wstrFilePath = in.path;
        out.wstrThumbnailPath = in.thumbnailPath;
        out.iSize = in.size;
        out.bIsFolder = in.isFolder;
        out.iYear = in.year;
        out.iMonth = in.month;
        out.iDay = in.day;
        out.iHeight = in.frameSizeHeight;
        out.iWidth = in.frameSizeWide;
        out.iHour = in.hour;
        out.iMinute = in.minute;
        out.iSecond = in.second;
    }
    // Grows by the entries copied, so it stays equal to the length of fileList.
    list.num += static_cast<int32_t>(count);
    // Non-zero once any entry arrived, also when the batch states no byte length.
    list.size += batch.dataSize > 0 ? batch.dataSize : static_cast<int32_t>(count);
    return true;
}

// Decides what follows a batch: restart, next request or end. An announced size of 0 goes straight
// to the end, so the dialog still gets its signal for an empty list.
void SubMediaPlayerDialogController::received(Category category,
                                              const MediaPlayDefine::_tagMediaPlayFileParam& batch) {
    // The test is >= 0 because a waiting size of 0 is valid too.
    if (*kPending[category] >= 0) {
        // A new size was announced during the transfer: start over with it.
        const int size = *kPending[category];
        // The batch just received belongs to the old list and is discarded unread; the transfer
        // stays marked as updating.
        initializetagFileInfoParam(category, size);
        getList(category, 0, size);
        *kPending[category] = -1;
        return;
    }
    FileManagerDefine::_tagFileParam* list = mLists[category].get();
    // A dropped batch ends the transfer with what arrived; the next refresh asks again.
    if (list && mAnnounced[category] > 0 && batch.transNum > 0 && deserializeData(category, batch) &&
        batch.remainNum != 0) {
        // The next batch starts after the entries that came (the service may cut a batch short to keep
        // its frame small); with full batches this is the position 20 on.
        getList(category, batch.transPos + batch.transNum, batch.remainNum);
        return;
    }
    *kUpdating[category] = false;
    // The busy flag is cleared before the signal, so a slot that asks isUpdating gets false and a
    // new announcement starts at once.
    switch (category) {
    case Still:
        emit signalsGetTitleResourceOK();
        break;
    case Movie:
        emit signalsGetMovieResourceOK();
        break;
    case Recording:
        emit signalsGetRecodingResourceOK();
        break;
    case Streaming:
        emit signalsGetStreamingResourceOK();
        break;
    default:
        break;
    }
}

// ---- metadata -----------------------------------------------------------------------------------

void SubMediaPlayerDialogController::getMetaData(std::wstring path) {
    // Old values are cleared before the request, so the previous file's facts do not stay beside
    // the new name. Without a discoverer the entry stays in this cleared state.
    mExplorerFile.isValid = true;
    mExplorerFile.fileName = path;
    mExplorerFile.duration = 0;
    mExplorerFile.hasVideo = false;
    mExplorerFile.hasAudio = false;
    mExplorerFile.videoCodec.clear();
    mExplorerFile.frameRate.clear();
    mExplorerFile.frameSize.clear();
    mExplorerFile.audioCodec.clear();
    mExplorerFile.sampleRate.clear();
    if (!mDiscoverer)
        return;
    MediaServiceDefine::_tagFileName name;
    name.iClientID = mDiscovererClientId;
    name.fileName = path;
    // The request sits between open and close, as it concerns the file opened for this client id.
    mDiscoverer->openDiscoverer(name);
    mDiscoverer->getMetadata(mDiscovererClientId);
    mDiscoverer->closeDiscoverer(mDiscovererClientId);
}

void SubMediaPlayerDialogController::getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) {
    // Results 0 and 1 are kept; any other result becomes -1.
    mExplorerFile.status = meta.result == 0 ? 0 : (meta.result == 1 ? 1 : -1);
    mExplorerFile.errorCode = meta.error_code;
    mExplorerFile.duration = meta.length;
    // The count alone is not enough: front() on an empty vector is undefined. Without a video
    // stream the texts stay as getMetaData cleared them.
    mExplorerFile.hasVideo = meta.videoCount > 0 && !meta.video.empty();
    if (mExplorerFile.hasVideo) {
        const MediaServiceDefine::_tagVideoMetaInfo& v = meta.video.front();
        mExplorerFile.videoCodec = v.type;
        mExplorerFile.frameRate = mediaFrameRateText(v.framerate_num, v.framerate_denom);
        mExplorerFile.frameSize = mediaFrameSizeText(v.width, v.height, " x ");
    }
    mExplorerFile.hasAudio = meta.audioCount > 0 && !meta.audio.empty();
    if (mExplorerFile.hasAudio) {
        const MediaServiceDefine::_tagAudioMetaInfo& a = meta.audio.front();
        mExplorerFile.audioCodec = a.type;
        mExplorerFile.sampleRate = mediaSampleRateText(a.sample_rate);
    }
    emit signalGetMetaData();
}
