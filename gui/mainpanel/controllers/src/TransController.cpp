/*
 * Caches the list of transitions held by a back-end service. A client id or a project load asks
 * for the total; the fetcher then requests the items in batches, collects the answers and has the
 * initialise signal sent once it is done. The factory must be set before the id arrives, or the
 * first request is not made.
 */
#include <mainpanelcontrollers/TransController.h>

#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<TransController> gInstance;
constexpr long kServiceId = 122;
} // namespace

ITransController* ITransController::getInstance() {
    return TransController::getInstance();
}

void ITransController::clearInstance() {
    TransController::clearInstance();
}

TransController* TransController::getInstance() {
    return gInstance.get([] { return new TransController(); });
}

void TransController::clearInstance() {
    gInstance.reset();
}

// The first function asks for one stretch of the list, the second runs when the load is complete.
// Both use members of this object, which owns the fetcher.
TransController::TransController()
    : mFetcher(
          "TransController",
          [this](int start, int count) {
              if (!mTransManager)
                  return;
              SceneCommonDefine::tagGetTransList request;
              request.clientID = mClientID;
              request.start = start;
              request.count = count;
              // The reply comes back through getTransListBatchedCallBack, which hands it to the
              // fetcher.
              mTransManager->getTransListBatched(request);
          },
          [this] { emit signalsInitializeTransCtrl(); }) {}

TransController::~TransController() {
    // Unregistering goes through the service, so it has to happen before the delete.
    if (mClientID != -1 && mTransManager)
        mTransManager->unregisterCallBack(mClientID);
    delete mTransManager;
    mTransManager = nullptr;
    mMainPanelFactory = nullptr;
    mProjectDataNotify = nullptr;
}

void TransController::setMainPanelFactory(MainPanelFactory* factory) {
    if (!factory)
        return;
    // Calling this again neither connects the notifier twice nor replaces a working service, but
    // it does retry a service that could not be created.
    mMainPanelFactory = factory;
    if (!mProjectDataNotify) {
        mProjectDataNotify = MainProjectDataManagerNotify::getInstance();
        connect(mProjectDataNotify, SIGNAL(signalProjectTransData()), this, SLOT(slotProjectLoadTransData()));
    }
    if (mTransManager)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mTransManager = static_cast<ITransManager*>(proxy);
    mTransManager->registerCallBack(static_cast<ITransManagerCallBack*>(this));
}

void TransController::getClientID(int clientID) {
    mClientID = clientID;
    if (mTransManager)
        mTransManager->getTotalOfTransList(clientID);
}

void TransController::slotProjectLoadTransData() {
    if (mTransManager && mClientID != -1)
        mTransManager->getTotalOfTransList(mClientID);
}

void TransController::getTotalOfTransListCallBack(int total) {
    // Replies that come in while no client id is held are ignored, as they are for the batches
    // below.
    if (mClientID == -1)
        return;
    mFetcher.onTotal(total);
}

void TransController::getTransListBatchedCallBack(SceneCommonDefine::tagGetTransList list) {
    if (mClientID == -1)
        return;
    mFetcher.onBatch(list);
}

// Searches by id and returns the cached item itself, shared with the list, or null if the id is
// unknown.
std::shared_ptr<SceneCommonDefine::tagTransItem> TransController::getTrans(int id) {
    for (const auto& item : mFetcher.items())
        if (item->transID == id)
            return item;
    return nullptr;
}
