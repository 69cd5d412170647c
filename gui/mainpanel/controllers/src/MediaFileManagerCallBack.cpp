/*
 * Fetches four media lists from a service in batches and passes add and create requests to it,
 * turning its answers into Qt signals. Control starts in initialize, which creates the service
 * proxy and registers this object; the client ID then arrives through getClientID, and until it
 * does the list and add requests do nothing. For a list, a get...Resource call asks the service to
 * begin, onTotal gives the expected size, requestBatch asks for a part and onBatch appends it,
 * until listDone signals that the list can be read. Add answers are stored by keepStatus before
 * their signal goes out, so a listener can read the details behind the bare state.
 */
#include <mainpanelcontrollers/MediaFileManagerCallBack.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <ISubPanelController.h>

#include <payload/FileManagerDefine.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/Singleton.h>

#include <syslog.h>

namespace {
// The factory passed to get builds the object when none is held, so a getInstance after
// clearInstance starts with a new, unregistered object that needs initialize again.
LazySingleton<MediaFileManagerCallBack> gInstance;
constexpr long kServiceId = 53;
const char* const kModule = "MediaFileManagerCallBack";
// Indexed by the numeric value of Kind: the constructor uses the same number for the name and for
// the cast, so the order here must follow the enum.
const char* const kKindNames[] = {"AUX", "input", "title", "logo"};
} // namespace

// One library list and its transfer. The total its own kind announced (at most the library lists'
// bound) is what the list expects; the list grows by the batches that come, each of which the shared
// load takes only where the one before ended (a batch that does not fit is dropped with a log line, and
// the load's bounded wait then asks for the list again).
class MediaFileManagerCallBack::Transfer : public mainpanel::BatchedListLoad {
public:
    Transfer(const char* name, Request request, Done done)
        : BatchedListLoad(name, std::move(request), std::move(done), FileManagerDefine::kMaxListedFiles) {}

    // Stays null until rebuild runs with a positive total, so an empty library is a null list and
    // not a list with no items.
    std::unique_ptr<AddSourceDef::_tagMediaFileInfoParam> list;
    // Client ID stamped into each rebuilt list; onTotal sets it before the load can need it.
    int owner = -1;

    // Hides the base class's total(), which is why the reads in rebuild name BatchedListLoad
    // explicitly.
    void total(int n) { takeTotal(n); }
    // Rebuilds the list empty at the start of every (re)load.
    void rebuild() {
        list.reset();
        if (BatchedListLoad::total() <= 0)
            return;
        list = std::make_unique<AddSourceDef::_tagMediaFileInfoParam>();
        list->clientID = owner;
        list->start = 0;
        // Holds the announced total, not the number received. With 50 announced and 20 loaded,
        // itemCount is 50 while items holds 20, so code that walks a list still loading must go by
        // items.size().
        list->itemCount = BatchedListLoad::total();
        list->dataSize = 0;
    }
    void batch(const AddSourceDef::_tagMediaFileInfoParam& b) {
        // The check comes before the insert because items are placed at the end without looking at
        // their start; a batch taken out of turn would shift the entries behind it.
        if (checkBatch(b.start, static_cast<long>(b.items.size()), b.remaining) != Verdict::Append)
            return;
        if (list) {
            list->items.insert(list->items.end(), b.items.begin(), b.items.end());
            list->dataSize += b.dataSize;
        }
        // Reports the position after the last item of this batch: start 20 with 10 items gives 30,
        // which is where the next batch has to begin.
        afterAppend(static_cast<long>(b.start) + static_cast<long>(b.items.size()));
    }

protected:
    // Hook through which the shared load drops a partly filled list; pointers handed out earlier
    // by list(kind) dangle after it.
    void clearItems() override { list.reset(); }
};

IMainMediaFileManagerCallBack* IMainMediaFileManagerCallBack::getInstance() {
    return MediaFileManagerCallBack::getInstance();
}

void IMainMediaFileManagerCallBack::clearInstance() {
    MediaFileManagerCallBack::clearInstance();
}

MediaFileManagerCallBack* MediaFileManagerCallBack::getInstance() {
    return gInstance.get([] { return new MediaFileManagerCallBack(); });
}

void MediaFileManagerCallBack::clearInstance() {
    gInstance.reset();
}

// Each transfer gets two lambdas bound to its own kind. They capture this, which holds because the
// transfers are owned by this object, and they capture kind by value because the loop variable is
// gone by the time they run.
MediaFileManagerCallBack::MediaFileManagerCallBack() {
    for (int k = 0; k < 4; ++k) {
        const Kind kind = static_cast<Kind>(k);
        mTransfers[k] = std::make_unique<Transfer>(
            kKindNames[k], [this, kind](int start, int count) { requestBatch(kind, start, count); },
            [this, kind] { listDone(kind); });
    }
}

// Unregisters while the proxy still exists and then deletes it, since this object owns the proxy.
// Without a client ID there is nothing to name in the unregister calls, so they are skipped. The
// sub panel is not owned and is only forgotten.
MediaFileManagerCallBack::~MediaFileManagerCallBack() {
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
    mSubPanel = nullptr;
}

// Returns true on every path, so the result does not tell whether the service was reached;
// mService does. A null factory leaves the first-time flag set and a later call can still succeed,
// but once a factory has been tried the flag is down and a failed creation is not repeated.
bool MediaFileManagerCallBack::initialize(MainPanelFactory* factory) {
    if (!mFirstInitialize || !factory)
        return true;
    mFirstInitialize = false;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return true;
    mService = static_cast<IMediaFileManager*>(proxy);
    // mService is assigned before this call so that a client ID delivered during the registration
    // already finds the proxy in getClientID.
    mService->registerCallBack(static_cast<IMediaFileManagerCallBack*>(this));
    return true;
}

// Second half of the registration: the ID is needed to build the notify record, so the notify
// interface can be registered only from here. The ID is kept even if there is no service.
void MediaFileManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagMediaFileManagerNotify record;
    record.notify = static_cast<IMediaFileManagerNotify*>(this);
    record.clientID = clientID;
    mService->registerNotify(record);
}

bool MediaFileManagerCallBack::loading(Kind kind) const {
    return mTransfers[kind]->loading();
}

// The transfer keeps ownership. The pointer is null for an empty or unloaded list and becomes
// invalid when a reload rebuilds it, so read it anew after each done signal and do not store it.
AddSourceDef::_tagMediaFileInfoParam* MediaFileManagerCallBack::list(Kind kind) {
    return mTransfers[kind]->list.get();
}

// Like its three siblings below, this only asks the service to begin; nothing is filled in on
// return. The result shows up later through onTotal and onBatch.
void MediaFileManagerCallBack::getAUXResource() {
    if (mClientID != -1 && mService)
        mService->initializeAuxList(mClientID);
}

void MediaFileManagerCallBack::getInputResource() {
    if (mClientID != -1 && mService)
        mService->initializeInputList(mClientID);
}

void MediaFileManagerCallBack::getTitleResource() {
    if (mClientID != -1 && mService)
        mService->initializeTitleList(mClientID);
}

void MediaFileManagerCallBack::getLogoResource() {
    if (mClientID != -1 && mService)
        mService->initializeLogoList(mClientID);
}

void MediaFileManagerCallBack::onTotal(Kind kind, int total) {
    if (mClientID == -1)
        return;
    // The owner is set before the total because rebuild copies it into the list header, and taking
    // the total may be what sets off the first request.
    mTransfers[kind]->owner = mClientID;
    mTransfers[kind]->total(total);
}

void MediaFileManagerCallBack::onBatch(Kind kind, const AddSourceDef::_tagMediaFileInfoParam& batch) {
    if (mClientID == -1)
        return;
    mTransfers[kind]->batch(batch);
}

// The load's request hook. Start 0 means a load from the beginning, so the old list is thrown away
// first, even when no service is there to answer.
void MediaFileManagerCallBack::requestBatch(Kind kind, int start, int count) {
    Transfer& t = *mTransfers[kind];
    if (start == 0)
        t.rebuild();
    if (!mService)
        return;
    AddSourceDef::_tagMediaFileAddNumParam request;
    request.clientID = mClientID;
    // A count of zero or less is sent as start 0, count 0. So (40, 20) goes out unchanged, while
    // (40, 0) goes out as (0, 0).
    request.start = count > 0 ? start : 0;
    request.count = count > 0 ? count : 0;
    switch (kind) {
    case AUX:
        mService->getAUXResources(request);
        break;
    case INPUT:
        mService->getInputResources(request);
        break;
    case TITLE:
        mService->getTitleResources(request);
        break;
    case LOGO:
        mService->getLogoResources(request);
        break;
    }
}

// The signals carry no data; a receiver fetches the finished list through list(kind).
void MediaFileManagerCallBack::listDone(Kind kind) {
    switch (kind) {
    case AUX:
        emit signalsGetAUXResourceOK();
        break;
    case INPUT:
        emit signalsGetInputResourceOK();
        break;
    case TITLE:
        emit signalsGetTitleResourceOK();
        break;
    case LOGO:
        emit signalsGetLogoResourceOK();
        break;
    }
}

// Builds the request shared by the six add methods. Null ids or a count of zero or less gives an
// empty selection, and count and dataSize are taken from the copied vector so they cannot disagree
// with it: three IDs give count 3 and dataSize 12.
AddSourceDef::_tagAddMediaFileSelectedParam
MediaFileManagerCallBack::selection(int position, bool skipExisting, bool skipCountCheck, const int* ids,
                                    int count) const {
    AddSourceDef::_tagAddMediaFileSelectedParam p;
    p.clientID = mClientID;
    p.afterID = position;
    p.isSkipExisting = skipExisting;
    p.isSkipCountCheck = skipCountCheck;
    if (ids && count > 0)
        p.fileIDs.assign(ids, ids + count);
    p.count = static_cast<int>(p.fileIDs.size());
    p.dataSize = p.count * 4;
    return p;
}

// Generates the add methods, which differ only in the service call they make. The first argument
// is the method of this class, the second the service method it forwards to; a call before
// registration is dropped without a signal.
#define MEDIA_ADD(op, request)                                                                               \
    void MediaFileManagerCallBack::op(int position, bool skipExisting, bool skipCountCheck, int* ids,        \
                                      int count) {                                                           \
        if (mClientID == -1 || !mService)                                                                    \
            return;                                                                                          \
        mService->request(selection(position, skipExisting, skipCountCheck, ids, count));                    \
    }
MEDIA_ADD(addAUXs, addToAUXs)
MEDIA_ADD(addInputs, addToInput)
MEDIA_ADD(addLogo1, addToLogo1)
MEDIA_ADD(addLogo2, addToLogo2)
MEDIA_ADD(addTitle1, addToTitle1)
MEDIA_ADD(addTitle2, addToTitle2)
#undef MEDIA_ADD

AddSourceDef::_tagCreateNewTitlerParam
MediaFileManagerCallBack::creation(int position, const std::wstring& name,
                                   const AddSourceDef::_tagVectorTitler& titlers, bool skipCountCheck) const {
    // Unlike selection, the count and data size are taken as the caller's titlers give them and
    // are not recomputed from the paths, so the caller has to keep the three in step.
    AddSourceDef::_tagCreateNewTitlerParam p;
    p.clientID = mClientID;
    p.afterID = position;
    p.folder = name;
    p.isSkipCountCheck = skipCountCheck;
    p.titlers = titlers.paths;
    p.dataSize = titlers.length;
    p.count = titlers.count;
    return p;
}

// Takes the name before the position, while the other three creation methods take the position
// first.
void MediaFileManagerCallBack::creatNewTitlerInAux(std::wstring name, int position,
                                                   AddSourceDef::_tagVectorTitler titlers,
                                                   bool skipCountCheck) {
    if (mService)
        mService->creatNewTitlerInAux(creation(position, name, titlers, skipCountCheck));
}

void MediaFileManagerCallBack::creatNewTitlerInTitle1(int position, std::wstring name,
                                                      AddSourceDef::_tagVectorTitler titlers,
                                                      bool skipCountCheck) {
    if (mService)
        mService->creatNewTitlerInTitle1(creation(position, name, titlers, skipCountCheck));
}

void MediaFileManagerCallBack::creatNewTitlerInTitle2(int position, std::wstring name,
                                                      AddSourceDef::_tagVectorTitler titlers,
                                                      bool skipCountCheck) {
    if (mService)
        mService->creatNewTitlerInTitle2(creation(position, name, titlers, skipCountCheck));
}

void MediaFileManagerCallBack::createNewTiterInInput(int position, std::wstring name,
                                                     AddSourceDef::_tagVectorTitler titlers,
                                                     bool skipCountCheck) {
    if (mService)
        mService->creatNewTitlerInInput(creation(position, name, titlers, skipCountCheck));
}

// Keeps the details of two outcomes only: existing names and overflow. Any other state, or an
// exists answer with no names, leaves the previously kept status in place, so mAddStatus should be
// read only after a signal with a matching state.
void MediaFileManagerCallBack::keepStatus(const AddSourceDef::_tagAddMediaFileStatusParam& status) {
    if (status.state == AddSourceDef::ADDSOURCE_EXISTS && status.nameCount > 0) {
        // The names are what the pane shows; a count its data does not hold is not believed.
        if (status.nameCount > static_cast<int>(status.names.size())) {
            LOG_EVENT(LOG_WARNING, kModule, 320,
                      "[MediaFileManagerCallBack][addStatus] %d names announced, %zu present; status refused",
                      status.nameCount, status.names.size());
            return;
        }
        auto kept = std::make_unique<AddSourceDef::_tagAddMediaFileStatusParam>(status);
        // Cuts surplus names so that nameCount and names agree: 2 announced with 3 present keeps
        // the first 2.
        kept->names.resize(static_cast<size_t>(status.nameCount));
        mAddStatus = std::move(kept);
    } else if (status.state == AddSourceDef::ADDSOURCE_OVERFLOW) {
        // An overflow is described by its numbers alone, so the names are left out of the copy.
        auto kept = std::make_unique<AddSourceDef::_tagAddMediaFileStatusParam>();
        kept->state = status.state;
        kept->nameCount = status.nameCount;
        kept->dataSize = status.dataSize;
        kept->freeCount = status.freeCount;
        mAddStatus = std::move(kept);
    }
}

// The status is stored first so that a directly connected slot can already read it. The signal
// goes out even when keepStatus stored nothing. The other add callbacks follow the same order.
void MediaFileManagerCallBack::addToAUXsCallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddAUXResult(status.state);
}

void MediaFileManagerCallBack::addToInputCallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddInputResult(status.state);
}

// Both title layers report through the same signal, so a listener cannot tell from it which layer
// was added to; the two logo callbacks share one signal in the same way.
void MediaFileManagerCallBack::addToTitle1CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddTitleResult(status.state);
}

void MediaFileManagerCallBack::addToTitle2CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddTitleResult(status.state);
}

void MediaFileManagerCallBack::addToLogo1CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddLogoResult(status.state);
}

void MediaFileManagerCallBack::addToLogo2CallBack(AddSourceDef::_tagAddMediaFileStatusParam status) {
    keepStatus(status);
    emit signalsAddLogoResult(status.state);
}

// Only an overflow is passed on; other outcomes of a creation end here silently. In contrast to
// the add callbacks, each target has its own signal.
void MediaFileManagerCallBack::createNewInAuxCallBack(AddSourceDef::ADDSOURCESTATE state) {
    if (state == AddSourceDef::ADDSOURCE_OVERFLOW)
        emit signalAuxMaxNumberError();
}

void MediaFileManagerCallBack::createNewInInputCallBack(AddSourceDef::ADDSOURCESTATE state) {
    if (state == AddSourceDef::ADDSOURCE_OVERFLOW)
        emit signalInputMaxNumberError();
}

void MediaFileManagerCallBack::createNewInTitle1CallBack(AddSourceDef::ADDSOURCESTATE state) {
    if (state == AddSourceDef::ADDSOURCE_OVERFLOW)
        emit signalTitle1MaxNumberError();
}

void MediaFileManagerCallBack::createNewInTitle2CallBack(AddSourceDef::ADDSOURCESTATE state) {
    if (state == AddSourceDef::ADDSOURCE_OVERFLOW)
        emit signalTitle2MaxNumberError();
}

void MediaFileManagerCallBack::updateFileIDNotify(AddSourceDef::_tagMediaFileUpdateFileID id) {
    // The record is allocated once and then overwritten, so its address stays the same across
    // updates; its content is in place before the signal.
    if (!mFileID)
        mFileID = std::make_unique<AddSourceDef::_tagMediaFileUpdateFileID>();
    *mFileID = id;
    emit signalUpdateFileIDNotify();
}

// The sub panel is optional; with none set, the start and finish notices are dropped.
void MediaFileManagerCallBack::addMediaFileStart() {
    if (mSubPanel)
        mSubPanel->addMediaFileStart();
}

void MediaFileManagerCallBack::addMediaFileFinished() {
    if (mSubPanel)
        mSubPanel->addMediaFileFinished();
}
