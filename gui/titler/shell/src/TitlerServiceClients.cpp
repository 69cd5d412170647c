/*
 * Holds the titler's clients of four services: system setup, power, project data and the
 * application event filter. Each gets its stub and registers its callback in setFactory or
 * initialize, then stores its client id and registers for notifications in getClientID or
 * setClientID, so the calls must come in that order. What arrives from the services is mostly
 * passed on as Qt signals. The clients meet in one place: the end of a project load makes the
 * system setup client ask for the languages again.
 */
#include <titler/TitlerServiceClients.h>

#include <titler/TitlerToolFactory.h>

#include "ptc_catalogue.h"

#include <cmnfw/ILogManager.h>

#include <chrono>
#include <mutex>
#include <thread>

// ---- system setup ----------------------------------------------------------------------------

TITLER_SINGLETON(SystemSetupInfoController)

SystemSetupInfoController::SystemSetupInfoController() {
    // Lets queued connections carry the two language types.
    qRegisterMetaType<SystemSetupDef::emInputLanguageType>("SystemSetupDef::emInputLanguageType");
    qRegisterMetaType<SystemSetupDef::emSystemLanguageType>("SystemSetupDef::emSystemLanguageType");
}

SystemSetupInfoController::~SystemSetupInfoController() {
    if (mProxy) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotifyCallBack(mClientID);
        delete mProxy;
    }
}

// Ignored once a stub exists or an id has been received, so the callback is registered at most
// once.
void SystemSetupInfoController::setFactory(TitlerToolFactory* factory) {
    if (!factory || mRegistered || mProxy)
        return;
    mProxy = factory->createStub<ISystemSetupManager>(PtcCatalogue::ISystemSetupManager_ID);
    if (mProxy)
        mProxy->registerCallBack(this);
}

// Both requests at the end carry the client id, so they come after it is stored. They fetch the
// present area and languages, since notifications only tell of later changes.
void SystemSetupInfoController::getClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagSystemSetupManagerNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotifyCallBack(record);
    }
    mRegistered = true;
    getModuleInfo();
    getInputLanguage();
}

void SystemSetupInfoController::getModuleInfo() {
    if (mProxy)
        mProxy->getInformation(mClientID);
}

void SystemSetupInfoController::getInputLanguage() {
    if (mProxy)
        mProxy->getLanguageInfo(mClientID);
}

// One answer feeds two signals, the input language first and the system language second.
void SystemSetupInfoController::getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) {
    emit signalsInputLanguageInfo(param.emInputLanguage);
    emit signalsSystemLanguageInfo(param.emSystemLanguage);
}

// Only the area is passed on from the answer.
void SystemSetupInfoController::getInformationCallBack(SystemSetupDef::tagSystemInformation param) {
    emit signalsSystemInfo(param.iArea);
}

// Uses the same signal as the answer to getInputLanguage, so a listener handles the first value
// and later changes alike.
void SystemSetupInfoController::setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) {
    emit signalsInputLanguageInfo(language);
}

void SystemSetupInfoController::setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) {
    emit signalsSystemLanguageInfo(language);
}

// ---- power -----------------------------------------------------------------------------------

TITLER_SINGLETON(TitlerPowerController)

namespace {
// Guards gShutDownWait, which is shared by all threads and outlives the controller.
std::mutex gWaitLock;
std::function<void(int)> gShutDownWait;
} // namespace

// Replaces the five second sleep in the destructor; an empty function brings the sleep back.
void TitlerPowerController::setShutDownWait(std::function<void(int seconds)> wait) {
    std::lock_guard<std::mutex> lock(gWaitLock);
    gShutDownWait = std::move(wait);
}

// The order matters: the service is first told that the client closes, then the wait runs, and
// only then are the registrations withdrawn and the stub deleted. The thread that destroys the
// controller is held for the whole wait, even when there is no stub.
TitlerPowerController::~TitlerPowerController() {
    if (mProxy) {
        LOG_EVENT(L"[TitlerPowerController][~TitlerPowerController]", 200, L" Titler closeClient", 6);
        mProxy->closeClient(mClientID);
    }
    // The function is copied under the lock and called outside it, so a long wait doesn't block
    // setShutDownWait, and the function may call that itself without a deadlock.
    std::function<void(int)> wait;
    {
        std::lock_guard<std::mutex> lock(gWaitLock);
        wait = gShutDownWait;
    }
    if (wait)
        wait(5);
    else
        std::this_thread::sleep_for(std::chrono::seconds(5));
    // With an id of -1 there is nothing registered under a client id, so both calls are skipped.
    if (mProxy && mClientID != -1) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotify(mClientID);
    }
    delete mProxy;
}

// Has to run before getClientID, which blocks later calls through mRegistered.
void TitlerPowerController::setFactory(TitlerToolFactory* factory) {
    if (!factory || mRegistered || mProxy)
        return;
    mProxy = factory->createStub<IPowerManager>(PtcCatalogue::IPowerManager_ID);
    if (mProxy)
        mProxy->registerCallBack(this);
}

// Power notifications are registered here and not in setFactory, because the record must name the
// client id.
void TitlerPowerController::getClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagPowerManagerNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
    mRegistered = true;
}

void TitlerPowerController::powerOn() {
    emit signalPowerOn();
}

void TitlerPowerController::powerOff() {
    emit signalPowerOff();
}

// ---- project data ----------------------------------------------------------------------------

TITLER_SINGLETON(TitlerProjectDataController)

TitlerProjectDataController::~TitlerProjectDataController() {
    // The stub goes last, as it carries the two calls that withdraw this object.
    if (mProxy) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotifyCallBack(mClientID);
        delete mProxy;
    }
}

void TitlerProjectDataController::setFactory(TitlerToolFactory* factory) {
    if (!factory || mRegistered || mProxy)
        return;
    mProxy = factory->createStub<IProjectDataManager>(PtcCatalogue::IProjectDataManager_ID);
    if (mProxy)
        mProxy->registerCallBack(this);
}

// Without a stub only the id is kept and no notification is registered; setFactory can't make up
// for that later.
void TitlerProjectDataController::getClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagProjectDataManagerNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotifyCallBack(record);
    }
    mRegistered = true;
}

// The request is asynchronous for listeners: the languages reach them through the system setup
// client's signals, not from here. Other states are ignored.
void TitlerProjectDataController::loadNotify(SystemSetupDef::emLoadProjectState state) {
    // 1 and 2 end a load; the languages may have changed with the project.
    if (state == 1 || state == 2)
        SystemSetupInfoController::getInstance()->getInputLanguage();
}

// ---- application event filter ----------------------------------------------------------------

TITLER_SINGLETON(TitlerAPPEventFilterController)

ITitlerAPPEventFilterController* ITitlerAPPEventFilterController::getInstance() {
    // The interface and the class share one singleton, so clearing it through either one clears it
    // for both.
    return TitlerAPPEventFilterController::getInstance();
}

void ITitlerAPPEventFilterController::clearInstance() {
    TitlerAPPEventFilterController::clearInstance();
}

TitlerAPPEventFilterController::~TitlerAPPEventFilterController() {
    if (mProxy && mClientID != -1) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotify(mClientID);
    }
    delete mProxy;
    mProxy = nullptr;
}

// Only an existing stub stops a second call here. If this runs after setClientID, the callback is
// registered but the notifications are not, so it belongs before.
void TitlerAPPEventFilterController::initialize(TitlerToolFactory* factory) {
    if (!factory || mProxy)
        return;
    qRegisterMetaType<APPEventDefine::_tagAPPEvent>("APPEventDefine::_tagAPPEvent");
    mProxy = factory->createStub<IAPPEventFilter>(PtcCatalogue::IAPPEventFilter_ID);
    if (mProxy)
        mProxy->registerCallBack(this);
}

void TitlerAPPEventFilterController::setClientID(int clientID) {
    mClientID = clientID;
    if (mProxy) {
        _tagIAPPEventFilterNotifyNotify record;
        record.notify = this;
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
}

// The event names the titler as its origin in emRevicer, which lets postAPPEventFilterNotify
// recognise it if it comes back.
void TitlerAPPEventFilterController::sendAPPEvent(APPEventDefine::LOCKTYPE type, bool on) {
    if (!mProxy)
        return;
    APPEventDefine::_tagAPPEvent e;
    e.iClientID = mClientID;
    e.emLockType = type;
    e.bIsLock = on;
    e.emRevicer = APPEventDefine::REVICER_TITLER;
    mProxy->postAPPEventFilter(e);
}

// The request is posted for every receiver value. Since postRestoreOriginalNotify drops events
// marked as the titler's, the titler's own restore has to be signalled directly from here.
void TitlerAPPEventFilterController::informRestoreOriginal(APPEventDefine::EventRevicer receiver) {
    if (!mProxy)
        return;
    APPEventDefine::_tagAPPEvent e;
    e.iClientID = mClientID;
    e.emLockType = APPEventDefine::LOCKTYPE_NONE;
    e.bIsLock = false;
    e.emRevicer = APPEventDefine::REVICER_TITLER;
    mProxy->postRestoreOriginal(e);
    // 4 asks the titler to restore itself at once as well.
    if (static_cast<int>(receiver) == 4)
        emit signalRestoreOriginal();
}

// Drops events that carry the titler's own mark, so a lock the titler sent is not applied to
// itself again.
void TitlerAPPEventFilterController::postAPPEventFilterNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer != APPEventDefine::REVICER_TITLER)
        emit signalSendAPPEvent(appEvent);
}

void TitlerAPPEventFilterController::postRestoreOriginalNotify(APPEventDefine::_tagAPPEvent appEvent) {
    if (appEvent.emRevicer != APPEventDefine::REVICER_TITLER)
        emit signalRestoreOriginal();
}

// This notification carries no origin, so it is passed on without a filter.
void TitlerAPPEventFilterController::postRestoreFocusNotify() {
    emit signalRestoreFocus();
}
