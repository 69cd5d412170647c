/*
 * Keeps the panel's system setup in step with a back-end service: requests go out under a client
 * id, and the answers come back through callbacks that pass them on as Qt signals. The factory has
 * to be set before the client id arrives, because the first requests are sent only if the service
 * already exists. A project load asks for the other-info record again. The answer to the
 * last-error request ends in an operator message, and one of these leads to power off when it is
 * closed.
 */
#include <mainpanelcontrollers/SystemSetupController.h>

#include <mainpanelcontrollers/IPowerController.h>
#include <mainpanelcontrollers/MainProjectDataManagerNotify.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MainPanelFactory.h>

#include <cmnfw/ILogManager.h>

#include <syslog.h>

namespace {
constexpr long kServiceId = 114;
}

// Both arrays are walked up to kGPICount, so both structures must hold at least that many entries.
// The separate front and back rates are joined into one pair per rate.
SystemOtherInfo SystemOtherInfo::from(const SystemSetupDef::tagSystemOtherParam& p) {
    SystemOtherInfo o;
    o.bAuxLocked = p.bAuxLocked;
    for (int i = 0; i < SystemSetupDef::kGPICount; ++i) {
        o.iGPIFunctionIn[i] = p.iGPIFunctionIn[i];
        o.iGPIFunctionOut[i] = p.iGPIFunctionOut[i];
    }
    o.bIsUpper = p.bIsUpper;
    o.bIsGUITallyEnable = p.bIsGUITallyEnable;
    o.leftRate = {p.iLeftRateFront, p.iLeftRateBack};
    o.middleRate = {p.iMiddleRateFront, p.iMiddleRateBack};
    o.rightRate = {p.iRightRateFront, p.iRightRateBack};
    return o;
}

SystemSetupController::SystemSetupController() {
    // Qt needs the type registered under its name before a queued signal can carry it.
    qRegisterMetaType<SystemOtherInfo>("SystemOtherInfo");
}

SystemSetupController::~SystemSetupController() {
    mFactory = nullptr;
    // An id of -1 means that none was received, so there is nothing to unregister. Both calls go
    // through the service and therefore come before its deletion.
    if (mClientID != -1 && mService) {
        mService->unregisterCallBack(mClientID);
        mService->unregisterNotifyCallBack(mClientID);
    }
    delete mService;
    mService = nullptr;
    mProjectDataNotify = nullptr;
}

// May be called again: the notifier link and the service are made once, and a failed creation
// leaves mService null so that the next call tries again.
void SystemSetupController::setMainPanelFactory(MainPanelFactory* factory) {
    mFactory = factory;
    if (!factory)
        return;
    if (!mProjectDataNotify) {
        mProjectDataNotify = MainProjectDataManagerNotify::getInstance();
        // Connected by text, so a renamed signal or slot still compiles but fails to connect at
        // run time.
        connect(mProjectDataNotify, SIGNAL(signalProjectSystemSetupData()), this,
                SLOT(slotProjectLoadSystemSetupData()));
    }
    if (mService)
        return;
    void* proxy = nullptr;
    factory->createInstance(kServiceId, &proxy);
    if (!proxy)
        return;
    mService = static_cast<ISystemSetupManager*>(proxy);
    mService->registerCallBack(static_cast<ISystemSetupManagerCallBack*>(this));
}

// Receives the id rather than returning one. Storing -1 stops the later requests, which test for
// it.
void SystemSetupController::getClientID(int iClientID) {
    mClientID = iClientID;
    if (iClientID == -1 || !mService)
        return;
    _tagSystemSetupManagerNotify record;
    record.notify = this;
    record.clientID = iClientID;
    mService->registerNotifyCallBack(record);
    mService->getSystemOtherInfo(iClientID);
    mService->getVideoSetupSystemFormat(iClientID);
    mService->getVideoSetupInput(iClientID);
}

void SystemSetupController::slotProjectLoadSystemSetupData() {
    if (mService && mClientID != -1)
        mService->getSystemOtherInfo(mClientID);
}

void SystemSetupController::slotUpdateLanguage() {
    if (mService && mClientID != -1)
        mService->getLanguageInfo(mClientID);
}

void SystemSetupController::getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) {
    // Directly connected listeners have handled both languages by the time initFinish() runs.
    emit signalsChangeSystemLanguage(param.emSystemLanguage);
    emit signalsChangeInputLanguage(param.emInputLanguage);
    IMainMessageController::getInstance()->initFinish();
}

void SystemSetupController::getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) {
    // Any format other than 50 or 60 is logged and dropped without a signal, so listeners keep
    // what they had.
    if (param.emFormat != SystemSetupDef::SYSTEM_FORMAT_50 &&
        param.emFormat != SystemSetupDef::SYSTEM_FORMAT_60) {
        LOG_EVENT(LOG_WARNING, "[SystemSetupController][getVideoSetupSystemFormatCallBack]", 300,
                  "system format %d is none of the box's; refused", static_cast<int>(param.emFormat));
        return;
    }
    emit signalSystemFormatFinish(param.emFormat);
}

void SystemSetupController::initializeFinish() {
    if (mClientID != -1 && mService)
        mService->getLastError(mClientID);
}

void SystemSetupController::getLastErrorCallBack(SystemSetupDef::tagGetLastError param) {
    IMainMessageController* messages = IMainMessageController::getInstance();
    switch (param.emLastError) {
    case 1:
        messages->postMessage(MessageDef::ID_0043);
        break;
    case 2:
        // The operator's close of the mismatch message powers the unit off, once.
        if (!mWaitingClose0042) {
            // The flag keeps the slot connected at most once while the close is awaited, however
            // often error 2 is reported.
            mWaitingClose0042 = true;
            connect(messages, &IMainMessageController::signalCloseMessage, this,
                    &SystemSetupController::slotCloseMessage0042);
        }
        messages->postMessage(MessageDef::ID_0042);
        break;
    default:
        break;
    }
}

void SystemSetupController::slotCloseMessage0042(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_0042)
        return;
    // The link is cut and the flag reset before power off, so a new error 2 can arm it again.
    disconnect(IMainMessageController::getInstance(), &IMainMessageController::signalCloseMessage, this,
               &SystemSetupController::slotCloseMessage0042);
    mWaitingClose0042 = false;
    IPowerController::getInstance()->WillPowerOff();
}
