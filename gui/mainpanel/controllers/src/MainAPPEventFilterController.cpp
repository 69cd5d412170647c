/*
 * Carries lock and restore events between the main panel and the event relay behind service 1 of
 * the factory. Outgoing events are stamped REVICER_MAIN_PANEL; incoming events with that stamp are
 * dropped and the others become Qt signals. initialize() has to obtain the service before
 * setClientID() runs, because registerNotify is skipped without a service and is not tried again
 * later. Sending without a service does nothing.
 */
#include <mainpanelcontrollers/MainAPPEventFilterController.h>

#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<MainAPPEventFilterController> gInstance;
constexpr long kServiceId = 1;
// The code the main window's hardware take uses: restore here too, not only on the other panels.
constexpr int kRestoreHereToo = 4;
} // namespace

IMainAPPEventFilterController* IMainAPPEventFilterController::getInstance() {
    return MainAPPEventFilterController::getInstance();
}

void IMainAPPEventFilterController::clearInstance() {
    MainAPPEventFilterController::clearInstance();
}

MainAPPEventFilterController* MainAPPEventFilterController::getInstance() {
    return gInstance.get([] { return new MainAPPEventFilterController(); });
}

void MainAPPEventFilterController::clearInstance() {
    gInstance.reset();
}

MainAPPEventFilterController::MainAPPEventFilterController() {
    // Registering the type by name lets the record travel as a signal argument over queued
    // connections.
    qRegisterMetaType<APPEventDefine::_tagAPPEvent>("APPEventDefine::_tagAPPEvent");
}

MainAPPEventFilterController::~MainAPPEventFilterController() {
    // An ID of -1 counts as not registered. Unregistering goes through the proxy, so it has to
    // come before the delete.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotify(mClientID);
    }
    delete mService;
    mService = nullptr;
}

void MainAPPEventFilterController::initialize(MainPanelFactory* factory) {
    // The check on mService makes a second call a no-op, so the callback is not registered twice.
    // After a failed createInstance the pointer is still null and a later call tries again.
    if (!factory || mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<IAPPEventFilter*>(proxy);
    mService->registerCallBack(static_cast<IAPPEventFilterCallBack*>(this));
}

void MainAPPEventFilterController::setClientID(int clientID) {
    mClientID = clientID;
    if (!mService)
        return;
    _tagIAPPEventFilterNotifyNotify record;
    record.notify = this;
    record.clientID = clientID;
    mService->registerNotify(record);
}

void MainAPPEventFilterController::sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) {
    if (!mService)
        return;
    APPEventDefine::_tagAPPEvent e;
    e.iClientID = mClientID;
    e.emLockType = type;
    e.bIsLock = lock;
    e.emRevicer = APPEventDefine::REVICER_MAIN_PANEL;
    mService->postAPPEventFilter(e);
}

void MainAPPEventFilterController::informRestoreOriginal(APPEventDefine::EventRevicer receiver) {
    if (!mService)
        return;
    APPEventDefine::_tagAPPEvent e;
    e.iClientID = mClientID;
    e.emRevicer = APPEventDefine::REVICER_MAIN_PANEL;
    mService->postRestoreOriginal(e);
    // The event posted above is ignored when it comes back, so the main panel's own restore has to
    // be raised here. Any receiver value other than 4 informs the relay alone.
    if (static_cast<int>(receiver) == kRestoreHereToo)
        emit signalRestoreOriginal();
}

// The relay sends every event to every panel, the sender included; the main panel's own come back.
void MainAPPEventFilterController::postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer != APPEventDefine::REVICER_MAIN_PANEL)
        emit signalSendAPPEvent(appEvent);
}

void MainAPPEventFilterController::postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer != APPEventDefine::REVICER_MAIN_PANEL)
        emit signalRestoreOriginal();
}
