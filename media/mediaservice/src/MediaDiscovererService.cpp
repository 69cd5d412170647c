/*
 * Turns clients' discovery requests into signals for the controller and sends the results back
 * through the proxy of the client that owns the slot. A request looks up its proxy before it runs
 * check(), so that a refusal can still be answered. Initialize and close are acknowledged as soon
 * as their signal is emitted, while open, metadata, image and extensions are answered later by the
 * ret slots. mSlotOfClient and mOwners mirror each other and must change together under mLock.
 */
#include "MediaDiscovererService.h"

#include "MediaServiceMain.h"
#include "PathCheck.h"

#include <cmnfw/ILogManager.h>

#include <cstdio>

namespace {
// Both limits are inclusive: 1920x1080 is accepted, 1921x1080 is refused.
constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1080;
const std::string kModule = "MediaDiscovererService";
} // namespace

// Requests are emitted on another thread than the controller's, so Qt queues them. The controller
// is made here and shares this object's thread, so a result signal it emits there runs the ret
// slot directly, before the emit returns.
MediaDiscovererService::MediaDiscovererService()
    : mpMediaDiscovererController(new MediaDiscovererController()) {
    // A queued signal copies its arguments by their registered type; without this the image
    // request could not be delivered.
    qRegisterMetaType<MediaServiceDefine::_tagImageParam>();
    auto* c = mpMediaDiscovererController;
    connect(this, &MediaDiscovererService::initialize_signal, c, &MediaDiscovererController::initialize);
    connect(this, &MediaDiscovererService::open_signal, c, &MediaDiscovererController::open);
    connect(this, &MediaDiscovererService::close_signal, c, &MediaDiscovererController::close);
    connect(this, &MediaDiscovererService::getMetadata_signal, c, &MediaDiscovererController::getMetadata);
    connect(this, &MediaDiscovererService::getImage_signal, c, &MediaDiscovererController::getImage);
    connect(this, &MediaDiscovererService::getExtensions_signal, c,
            &MediaDiscovererController::getSupportedExtensions);
    connect(c, &MediaDiscovererController::retOpen_signal, this, &MediaDiscovererService::retOpen);
    connect(c, &MediaDiscovererController::retMetaData_signal, this, &MediaDiscovererService::retMetadata);
    connect(c, &MediaDiscovererController::retImage_signal, this, &MediaDiscovererService::retImage);
    connect(c, &MediaDiscovererController::retSupportedExtensions_signal, this,
            &MediaDiscovererService::retSupportedExtensions);
}

// Made once and kept for the life of the process; the proxies of the clients are the service's.
MediaDiscovererService::~MediaDiscovererService() {
    // The controller goes first, because its result signals end in calls through the proxies
    // deleted below.
    delete mpMediaDiscovererController;
    for (IMediaDiscovererServiceCallBack* proxy : mProxies)
        delete proxy;
}

void MediaDiscovererService::log(const std::string& text) {
    LOG_EVENT(kModule, 101, text, 6);
}

// The cast holds because registerCallBack is the one place that puts proxies into mClients.
// Callers test the result for null before they use it.
IMediaDiscovererServiceCallBack* MediaDiscovererService::callbackOf(int iClientID) {
    return static_cast<IMediaDiscovererServiceCallBack*>(mClients.getCurrentMethod(iClientID));
}

// Gives 0 both for a free slot and for a number out of range, so the ret slots need a single test
// for having nobody to answer.
int MediaDiscovererService::ownerOf(int slot) {
    std::lock_guard<std::mutex> lock(mLock);
    return slot >= 0 && slot < MediaDiscovererController::kSlots ? mOwners[slot] : 0;
}

// Must be called without mLock held: getMediaDiscovererId takes it, and std::mutex is not
// recursive.
int MediaDiscovererService::check(const char* operation, int iClientID, bool needController) {
    const std::string head = std::string("MediaDiscovererService::") + operation + " Leave, Failed.";
    if (!mClients.isEnableID(iClientID)) {
        log(head + "(isEnableID(iClientID) == false)");
        return -1;
    }
    if (needController && !mpMediaDiscovererController) {
        log(head + "(NULL == mpMediaDiscovererController)");
        return -1;
    }
    // A registered client can still lack a slot, when all ten were taken as it registered.
    const int slot = getMediaDiscovererId(iClientID);
    if (slot < 0) {
        log(head + "(getDiscovererId(iClientID) == false)");
        return -1;
    }
    return slot;
}

int MediaDiscovererService::getMediaDiscovererId(int iClientID) {
    std::lock_guard<std::mutex> lock(mLock);
    // Looked up with find, since operator[] would insert an unknown client with slot 0, which may
    // belong to another.
    auto it = mSlotOfClient.find(iClientID);
    return it == mSlotOfClient.end() ? -1 : it->second;
}

// With owners 5, 0, 7 in the first three slots, new client 9 gets slot 1. When no slot is free the
// loop ends without an entry, and check() then refuses that client's requests.
void MediaDiscovererService::setMediaDiscovererIdList(int iClientID) {
    std::lock_guard<std::mutex> lock(mLock);
    // A client whose process is gone never unregisters: its slot is taken back, or ten restarts of a
    // client would leave no slot for anyone.
    for (int& owner : mOwners) {
        if (owner != 0 && !mClients.isEnableID(owner)) {
            mSlotOfClient.erase(owner);
            owner = 0;
        }
    }
    for (int slot = 0; slot < MediaDiscovererController::kSlots; ++slot) {
        if (mOwners[slot] == 0) {
            mOwners[slot] = iClientID;
            mSlotOfClient[iClientID] = slot;
            return;
        }
    }
}

// Clears both directions of the mapping; a client without a slot is left as it is.
void MediaDiscovererService::resetMediaDiscovererIdList(int iClientID) {
    std::lock_guard<std::mutex> lock(mLock);
    auto it = mSlotOfClient.find(iClientID);
    if (it == mSlotOfClient.end())
        return;
    mOwners[it->second] = 0;
    mSlotOfClient.erase(it);
}

void MediaDiscovererService::registerCallBack(IMediaDiscovererServiceCallBack* callback) {
    if (!callback)
        return;
    {
        // The lock covers the list only. It has to be released before setMediaDiscovererIdList
        // below, which takes it again.
        std::lock_guard<std::mutex> lock(mLock);
        mProxies.push_back(callback);
    }
    const int id = mClients.registerClient(callback);
    callback->setDiscovererClientID(id);
    setMediaDiscovererIdList(id);
}

void MediaDiscovererService::unregisterCallBack(int iClientID) {
    // The proxy stays: a reply of the main thread may still be on its way through it.
    mClients.unregisterClient(iClientID);
    // While the slot has no owner, the ret slots drop replies that still arrive for it.
    resetMediaDiscovererIdList(iClientID);
}

void MediaDiscovererService::initializeDiscoverer(int iClientID) {
    log("MediaDiscovererService::initializeDiscoverer Enter.");
    std::printf("MediaDiscovererService::initializeDiscoverer %d\n", iClientID);
    // Without the flush the line could stay in the buffer when stdout is a pipe or a file.
    std::fflush(stdout);
    IMediaDiscovererServiceCallBack* cb = callbackOf(iClientID);
    const int slot = check("initializeDiscoverer", iClientID, true);
    if (slot < 0) {
        if (cb)
            cb->initializeDiscovererCallBack(1);
        return;
    }
    // An empty name marks the slot as having no open clip. It also removes a name left by an
    // earlier owner of the slot, which would make openDiscoverer refuse.
    mpMediaDiscovererController->setFileName(slot, std::wstring());
    // The 0 sent below means that the request was passed on, not that the controller has finished
    // with it.
    emit initialize_signal(slot);
    if (cb)
        cb->initializeDiscovererCallBack(0);
    log("MediaDiscovererService::initializeDiscoverer Leave, Success.");
}

void MediaDiscovererService::openDiscoverer(MediaServiceDefine::_tagFileName file) {
    log("MediaDiscovererService::openDiscoverer Enter.");
    IMediaDiscovererServiceCallBack* cb = callbackOf(file.iClientID);
    const int slot = check("openDiscoverer", file.iClientID, true);
    if (slot < 0) {
        if (cb)
            cb->openDiscovererCallBack(5);
        return;
    }
    // The stored name serves as the open marker: a second open is answered with 5 until a close or
    // an initialize empties it.
    if (!mpMediaDiscovererController->fileName(slot).empty()) {
        log("MediaDiscovererService::openDiscoverer Leave, Failed.(NULL != mOpenFile)");
        if (cb)
            cb->openDiscovererCallBack(5);
        return;
    }
    // Set here and not on the main thread, so that a second open arriving before the first is
    // served is already refused. The answer to an accepted open comes from retOpen.
    mpMediaDiscovererController->setFileName(slot, file.fileName);
    emit open_signal(slot, QString::fromStdWString(file.fileName));
    log("MediaDiscovererService::openDiscoverer Leave, Success.");
}

void MediaDiscovererService::closeDiscoverer(int iClientID) {
    log("MediaDiscovererService::closeDiscoverer Enter.");
    IMediaDiscovererServiceCallBack* cb = callbackOf(iClientID);
    const int slot = check("closeDiscoverer", iClientID, true);
    if (slot < 0) {
        if (cb)
            cb->closeDiscovererCallBack(1);
        return;
    }
    // Cleared here rather than when the controller gets to it: an open that follows the acknowledged
    // close is accepted.
    mpMediaDiscovererController->setFileName(slot, std::wstring());
    // Queued calls to one receiver run in the order they were posted, so this close runs after an
    // earlier open and before a later one.
    emit close_signal(slot);
    if (cb)
        cb->closeDiscovererCallBack(0);
    log("MediaDiscovererService::closeDiscoverer Leave, Success.");
}

// A refusal is answered with a default-constructed record; an accepted request is answered by
// retMetadata.
void MediaDiscovererService::getMetadata(int iClientID) {
    log("MediaDiscovererService::getMetadata Enter.");
    IMediaDiscovererServiceCallBack* cb = callbackOf(iClientID);
    const int slot = check("getMetadata", iClientID, false);
    if (slot < 0) {
        if (cb)
            cb->getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo());
        return;
    }
    emit getMetadata_signal(slot);
    log("MediaDiscovererService::getMetadata Leave, Success.");
}

// An empty path means that no notice was asked for. A file that cannot be opened is skipped
// silently, and an existing one is overwritten.
void MediaDiscovererService::writeNotice(const std::wstring& path) {
    if (path.empty())
        return;
    FILE* f = std::fopen(MediaServiceMain::wstringToStringType(path).c_str(), "w");
    if (!f)
        return;
    std::fwrite("notice", 1, 6, f);
    std::fclose(f);
}

void MediaDiscovererService::getImage(MediaServiceDefine::_tagImageParam image) {
    log("MediaDiscovererService::getImage Enter.");
    // The notice goes to the path of this request only, and only inside the data root.
    const bool noticeAllowed = image.auxName.empty() || MediaPaths::isWritableTarget(image.auxName);
    // Empty when the path was turned down, so the writeNotice calls below then do nothing.
    const std::wstring notice = noticeAllowed ? image.auxName : std::wstring();
    IMediaDiscovererServiceCallBack* cb = callbackOf(image.iClientID);
    MediaServiceDefine::_tagMediaImageInfo refusal;
    refusal.result = 1;
    refusal.detail = 1;
    const int slot = check("getImage", image.iClientID, true);
    if (slot < 0) {
        // A client waiting on its notice learns of the refusal even without a callback to reply to.
        writeNotice(notice);
        if (cb)
            cb->getImageCallBack(refusal);
        return;
    }
    // Serves as both flag and log text: null means that the request passed. The size is tested
    // first, so a request with a bad size and a bad path is logged for its size.
    const char* refused = nullptr;
    if (image.width < 1 || image.width > kMaxWidth || image.height < 1 || image.height > kMaxHeight)
        refused = "(picture size out of range)";
    else if (!noticeAllowed || !MediaPaths::isWritableTarget(image.dstfile_name))
        refused = "(path outside the data folder)";
    if (refused) {
        log(std::string("MediaDiscovererService::getImage Leave, Failed.") + refused);
        writeNotice(notice);
        if (cb)
            cb->getImageCallBack(refusal);
        return;
    }
    image.auxName = notice;
    emit getImage_signal(slot, image);
    log("MediaDiscovererService::getImage Leave, Success.");
}

// Follows the pattern of getMetadata: an empty record on refusal, otherwise the answer comes from
// retSupportedExtensions.
void MediaDiscovererService::getSupportedExtensions(int iClientID) {
    log("MediaDiscovererService::getSupportedExtensions Enter.");
    IMediaDiscovererServiceCallBack* cb = callbackOf(iClientID);
    const int slot = check("getSupportedExtensions", iClientID, false);
    if (slot < 0) {
        if (cb)
            cb->getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions());
        return;
    }
    emit getExtensions_signal(slot);
    log("MediaDiscovererService::getSupportedExtensions Leave, Success.");
}

void MediaDiscovererService::retOpen(int result, int slot) {
    const int owner = ownerOf(slot);
    // Without emptying the name, the next owner's open would be refused as if a clip were still
    // open.
    if (owner == 0) {
        // The client went away while its clip was being opened.
        mpMediaDiscovererController->setFileName(slot, std::wstring());
        return;
    }
    if (IMediaDiscovererServiceCallBack* cb = callbackOf(owner))
        cb->openDiscovererCallBack(result);
}

void MediaDiscovererService::retMetadata(int slot) {
    const int owner = ownerOf(slot);
    if (owner == 0)
        return;
    // The proxy is looked up when the reply is ready, not when the request came in, so a client
    // that has left by then gets none.
    if (IMediaDiscovererServiceCallBack* cb = callbackOf(owner))
        cb->getMetaDataCallBack(mpMediaDiscovererController->metaReply(slot));
}

void MediaDiscovererService::retImage(int slot) {
    const int owner = ownerOf(slot);
    if (owner == 0)
        return;
    if (IMediaDiscovererServiceCallBack* cb = callbackOf(owner)) {
        // Written before the callback, so that a client acting on the reply does not run ahead of
        // its notice.
        writeNotice(mpMediaDiscovererController->imageNotice(slot));
        cb->getImageCallBack(mpMediaDiscovererController->imageReply(slot));
    }
}

void MediaDiscovererService::retSupportedExtensions(int slot) {
    const int owner = ownerOf(slot);
    if (owner == 0)
        return;
    if (IMediaDiscovererServiceCallBack* cb = callbackOf(owner))
        cb->getSupportedExtensionsCallBack(mpMediaDiscovererController->extensionsReply(slot));
}
