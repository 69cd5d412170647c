/*
 * Takes the answers and notices of the system setup service and spreads them to the controllers
 * and to listeners. In the callback receiver, replies with data fill a controller and announce the
 * first arrival of most categories, while results of settings are traced and may end a wait or
 * cause a new request. The notify receiver handles notices such as language, input name and camera
 * state changes. Both are singletons that register through a stub made by the factory, and both
 * need a client ID to unregister: the first is given it in a callback, the second in initialize().
 */
#include <subpanelsetup/SystemSetupManagerReceivers.h>

#include <subpanelsetup/SysBasicControllers.h>
#include <subpanelsetup/SysNetWorkController.h>
#include <subpanelsetup/SysOthersController.h>
#include <subpanelsetup/SysServiceController.h>
#include <subpanelsetup/SysVersionController.h>
#include <subpanelsetup/SysVideoController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <cmnfw/Singleton.h>

#include <cstdio>

namespace {
LazySingleton<SystemSetupManagerCallBack> gCallBack;
LazySingleton<SystemSetupManagerNotify> gNotify;

// The debug trace of a setting result: "COME TO CALLBACK", then the result word (after the item).
void trace(const char* item, int state) {
    std::fputs("COME TO CALLBACK\n", stderr);
    // Results other than 0, 1 and 2 have no word, so only the first line is printed for them. With
    // an item the word follows it: "Input" and 1 give "Input SYSTEMSETUP_SUCCESS".
    const char* word = state == 1   ? "SYSTEMSETUP_SUCCESS"
                       : state == 2 ? "SYSTEMSETUP_ERROR"
                       : state == 0 ? "EXCEPTION_UNKNOWN"
                                    : nullptr;
    if (!word)
        return;
    if (item)
        std::fprintf(stderr, "%s %s\n", item, word);
    else
        std::fprintf(stderr, "%s\n", word);
}

// A plain cast without a range check: a number outside the enum is passed on as it came.
SystemSetupDef::emSetAttributeState asState(int value) {
    return static_cast<SystemSetupDef::emSetAttributeState>(value);
}
} // namespace

// ---- callback receiver --------------------------------------------------------------------------

SystemSetupManagerCallBack* SystemSetupManagerCallBack::getInstance() {
    return gCallBack.get([] { return new SystemSetupManagerCallBack(); });
}
void SystemSetupManagerCallBack::clearInstance() {
    gCallBack.reset();
}

SystemSetupManagerCallBack::~SystemSetupManagerCallBack() {
    // An ID of -1 means that none has arrived, so there is nothing to unregister. The call goes
    // through the stub and must come before the stub is deleted.
    if (mClientID != -1 && mManager)
        mManager->unregisterCallBack(mClientID);
    delete mManager;
    mManager = nullptr;
}

void SystemSetupManagerCallBack::initialize(SubPanelFactory* factory) {
    // Registration happens once. The flag is set only after a stub was made and registered, so a
    // call with a null factory or without a stub can be repeated later.
    if (mRegistered || !factory)
        return;
    delete mManager;
    mManager = factory->createStub<ISystemSetupManager>(114);
    if (!mManager)
        return;
    mManager->registerCallBack(this);
    mRegistered = true;
}

// True for the first reply of a category and false for the later ones, as the mark is set here and
// not cleared again. Callers use it for the signal that should go out once, while the data itself
// goes to the controller on each reply.
bool SystemSetupManagerCallBack::first(Category category) {
    if (mSeen[category])
        return false;
    mSeen[category] = true;
    return true;
}

// The ID is kept for the destructor, which cannot unregister without it, and is passed on to
// listeners.
void SystemSetupManagerCallBack::getClientID(int clientID) {
    mClientID = clientID;
    emit signalsClientIDCallBack(clientID);
}

void SystemSetupManagerCallBack::getLanguageInfoCallBack(SystemSetupDef::tagSystemLanguageParam param) {
    // The first-arrival signal goes out before the controller gets the data. A directly connected
    // receiver can thus set itself up in time for the update that follows; the other data replies
    // keep the same order.
    if (first(Language))
        emit signalsLanguageCallBack();
    emit signalsChangeSystemLanguage(param.emSystemLanguage);
    emit signalsChangeInputLanguage(param.emInputLanguage);
    ISysLanguageController::getInstance()->initLanguageData(param);
}

void SystemSetupManagerCallBack::getDateTimeInfoCallBack(SystemSetupDef::tagSystemDateTimeParam param) {
    if (first(DateTime))
        emit signalsDateTimeCallBack();
    ISysDateTimeController::getInstance()->initDateTimeData(param);
}

void SystemSetupManagerCallBack::getNetworkIPV4CallBack(SystemSetupDef::tagSystemNetworkIPV4 param) {
    if (first(IPv4))
        emit signalsIPv4CallBack();
    ISysNetWorkController::getInstance()->initNetWorkIPV4Data(param);
}

void SystemSetupManagerCallBack::getNetworkIPV6CallBack(SystemSetupDef::tagSystemNetworkIPV6 param) {
    if (first(IPv6))
        emit signalsIPv6CallBack();
    ISysNetWorkController::getInstance()->initNetWorkIPV6Data(param);
}

void SystemSetupManagerCallBack::getNetworkSNMPCallBack(SystemSetupDef::tagSystemNetworkSNMP param) {
    if (first(SNMP))
        emit signalsSNMPCallBack();
    ISysNetWorkController::getInstance()->initNetWorkSNMPData(param);
}

// The count, not the entries, marks the service category as arrived. getLogListCallBack() passes
// entries on without that check.
void SystemSetupManagerCallBack::initializeLogListCallBack(int count) {
    if (first(Service))
        emit signalsServiceCallBack();
    ISysServiceController::getInstance()->initServiceLogDataCount(count);
}

void SystemSetupManagerCallBack::getLogListCallBack(SystemSetupDef::tagLogParam param) {
    ISysServiceController::getInstance()->initServiceLogData(param);
}

void SystemSetupManagerCallBack::getUsbDeviceListCallBack(SystemSetupDef::tagUsbParam param) {
    ISysServiceController::getInstance()->initDeviceData(param);
}

void SystemSetupManagerCallBack::getVideoSetupInputCallBack(SystemSetupDef::tagSystemInputSettingList param) {
    if (first(VideoInput))
        emit signalsVideoInputCallBack();
    ISysVideoController::getInstance()->initVideoSetupInputData(param);
}

void SystemSetupManagerCallBack::getVideoSetupSystemFormatCallBack(SystemSetupDef::tagSystemFormat param) {
    if (first(VideoFormat))
        emit signalsVideoFormatCallBack();
    ISysVideoController::getInstance()->initVideoSysFormatData(param);
}

// Camera names have no category, so they go straight to the controller and no arrival signal is
// sent.
void SystemSetupManagerCallBack::getCameraNameCallBack(SystemSetupDef::tagSystemCameraNameID param) {
    ISysVideoController::getInstance()->getCameraViscaName(param);
}

void SystemSetupManagerCallBack::getVideoSetupOutputCallBack(SystemSetupDef::tagSystemOutputList param) {
    if (first(VideoOutput))
        emit signalsVideoOutputCallBack();
    ISysVideoController::getInstance()->initVideoSysOutputData(param);
}

void SystemSetupManagerCallBack::getVideoSetupSystemTimeCodeCallBack(
    SystemSetupDef::tagSystemTimeCode param) {
    if (first(TimeCode))
        emit signalsVideoTimeCodeCallBack();
    // One reply is split into three parts, each time in the order hour, minute, second. The
    // selection goes in last, after both times, because SysVideoTimeCodeView needs all three
    // before it can show a mode.
    ISysVideoController* video = ISysVideoController::getInstance();
    video->initVideoSysLocalTimeData({param.iLocalHour, param.iLocalMinute, param.iLocalSecond});
    video->initVideoSysFreeRunTimeData({param.iFreeRunHour, param.iFreeRunMinute, param.iFreeRunSecond});
    video->initVideoSysTimeCodeSelected(param.bLocalTime);
}

void SystemSetupManagerCallBack::getSystemOtherInfoCallBack(SystemSetupDef::tagSystemOtherParam param) {
    if (first(Others))
        emit signalsOthersCallBack();
    ISysOthersController::getInstance()->setSystemOtherData(param);
}

// Information and version data are passed on without an arrival signal, like the camera names.
void SystemSetupManagerCallBack::getInformationCallBack(SystemSetupDef::tagSystemInformation param) {
    ISysVersionController::getInstance()->initInformationData(param);
}

void SystemSetupManagerCallBack::getVersionInfoCallBack(SystemSetupDef::tagGetSystemVersionParam param) {
    ISysVersionController::getInstance()->initVersionData(param);
}

void SystemSetupManagerCallBack::getBackLightInfoCallBack(SystemSetupDef::tagSystemBackLightParam param) {
    if (first(BackLight))
        emit signalsBackLightCallBack();
    ISysLCDController::getInstance()->setSystemLCDData(param);
}

// The reply carries the zone and clock the system reads back; one without a zone (nothing could be
// read) would blank the page, so the record in force is asked for again instead.
void SystemSetupManagerCallBack::setTimeZoneCallBack(SystemSetupDef::tagSystemDateTimeParam param) {
    ISysDateTimeController* dateTime = ISysDateTimeController::getInstance();
    // One empty name is enough to count as a reply without a zone, since area and region are
    // needed together.
    if (param.wstrArea.empty() || param.wstrRegion.empty()) {
        dateTime->UpdateinitData();
        return;
    }
    dateTime->UpdateData(param);
}

void SystemSetupManagerCallBack::setDateTimeCallBack(int result) {
    ISysDateTimeController::getInstance()->StartUpdate(result);
}

void SystemSetupManagerCallBack::setNetworkIPV4CallBack(int result) {
    ISysNetWorkController* network = ISysNetWorkController::getInstance();
    // The request goes out before the result is passed on, and it does so for a failure as well as
    // a success. The IPv6 and SNMP replies below work the same way.
    network->getIPv4(true);
    network->setIPv4CallBack(asState(result));
}
void SystemSetupManagerCallBack::setNetworkIPV6CallBack(int result) {
    ISysNetWorkController* network = ISysNetWorkController::getInstance();
    network->getIPv6(true);
    network->setIPv6CallBack(asState(result));
}
void SystemSetupManagerCallBack::setNetworkSNMPCallBack(int result) {
    ISysNetWorkController* network = ISysNetWorkController::getInstance();
    network->getSNMP(true);
    network->setSNMPCallBack(asState(result));
}

void SystemSetupManagerCallBack::serviceLogErrorCallBack(SystemSetupDef::tagServiceLogErrorMsgParam param) {
    ISysServiceController::getInstance()->serviceErrorList(param);
}

void SystemSetupManagerCallBack::setVideoSetupInputCallBack(int result) {
    // The finish signal is sent for errors too, so a listener waiting for the end of the setting
    // is not left waiting. It carries no result; the result goes only to the trace.
    emit signalsSetVideoInputFinish();
    trace("Input", result);
}
// The format result has its own finish, apart from the input result.
void SystemSetupManagerCallBack::setVideoSetupSystemFormatCallBack(int result) {
    emit signalsSetVideoFormatFinish();
    trace("Format", result);
}
void SystemSetupManagerCallBack::setVideoSetupOutputCallBack(int result) {
    emit signalsSetVideoOutputFinish();
    trace("Output", result);
}
// Neither time code result has a finish signal; both are only traced.
void SystemSetupManagerCallBack::setVideoSetupSystemTimeCodeFreeRunTimeCallBack(int result) {
    trace("Free Run Time", result);
}
void SystemSetupManagerCallBack::setVideoSetupSystemTimeCodeSelectedCallBack(int result) {
    trace("Time Selected", result);
}

// A refused change would stay on the page as if applied: the record in force is asked for again.
void SystemSetupManagerCallBack::othersResult(int result) {
    trace(nullptr, result);
    // An unknown result counts as refused, because everything except success asks for the record
    // again. The replies for the aux and other settings below share this path, so a change here
    // affects them all.
    if (result != SystemSetupDef::SYSTEMSETUP_SUCCESS)
        ISysOthersController::getInstance()->getSystemOtherInfo();
}
void SystemSetupManagerCallBack::setAuxCleanTitle1StatusCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setAuxCleanTitle2StatusCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setAuxCleanLogo1StatusCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setAuxCleanLogo2StatusCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setAuxLockStatusCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherAutoPowerControlCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherPGMMonitorPositionCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherGPIFunctionCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherGUITallyEnableCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherLeftTransRateCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherMiddleTransRateCallBack(int result) {
    othersResult(result);
}
void SystemSetupManagerCallBack::setSystemOtherAuxRightTransRateCallBack(int result) {
    othersResult(result);
}
// Backlight results do not go through othersResult(): they are traced and start no new request.
void SystemSetupManagerCallBack::setMainPanelBackLightCallBack(int result) {
    trace(nullptr, result);
}
void SystemSetupManagerCallBack::setSubPanelBackLightCallBack(int result) {
    trace(nullptr, result);
}

// ---- notify receiver ----------------------------------------------------------------------------

SystemSetupManagerNotify* SystemSetupManagerNotify::getInstance() {
    return gNotify.get([] { return new SystemSetupManagerNotify(); });
}
void SystemSetupManagerNotify::clearInstance() {
    gNotify.reset();
}

SystemSetupManagerNotify::SystemSetupManagerNotify() {
    // Cameras 1 to 7 start as not ready. The value has the sense of isNotReady and isDisconnected,
    // where 1 is the bad state, so a first report of 0 counts as a change. IDs outside this range
    // are not in the map, and their state is ignored.
    for (int camera = 1; camera <= 7; ++camera)
        mConnections.insert(camera, 1);
}

SystemSetupManagerNotify::~SystemSetupManagerNotify() {
    // The same order as in the callback receiver: unregister through the stub while it exists,
    // then delete it.
    if (mClientID != -1 && mManager)
        mManager->unregisterNotifyCallBack(mClientID);
    delete mManager;
    mManager = nullptr;
}

// Each call registers again under the id given, on a proxy of its own.
void SystemSetupManagerNotify::initialize(SubPanelFactory* factory, int clientID) {
    // The ID is stored before the checks because the language notices put it into their records
    // even when no stub could be made.
    mClientID = clientID;
    if (!factory)
        return;
    ISystemSetupManager* manager = factory->createStub<ISystemSetupManager>(114);
    if (!manager)
        return;
    // The new stub is made before the old one is deleted, so when none can be made the old one
    // stays in use. The comparison covers a factory that returns the same object again, which must
    // not be deleted just before it is used.
    if (mManager && mManager != manager)
        delete mManager;
    mManager = manager;
    mManager->registerNotifyCallBack(_tagSystemSetupManagerNotify{this, clientID});
}

// The language controller follows the languages in force (the soft keyboard and the language page
// read it), without sending anything back.
void SystemSetupManagerNotify::setInputLanguageNotify(SystemSetupDef::emInputLanguageType language) {
    ISysLanguageController* languages = ISysLanguageController::getInstance();
    // The notice brings one language only, while the controller takes a full record, so the system
    // language is filled in from its present value. The controller is updated before the signal,
    // so a receiver that reads it finds the new language.
    languages->initLanguageData({mClientID, languages->getSystemLanguage(), language});
    emit signalsChangeInputLanguage(language);
}
void SystemSetupManagerNotify::setSystemLanguageNotify(SystemSetupDef::emSystemLanguageType language) {
    ISysLanguageController* languages = ISysLanguageController::getInstance();
    // The mirror case: the input language is kept and the system language replaced, in that order
    // of fields.
    languages->initLanguageData({mClientID, language, languages->getInputLanguage()});
    emit signalsChangeSystemLanguage(language);
}
// Input names changed elsewhere reach the input map the camera pages read.
void SystemSetupManagerNotify::setVideoSetupInputNotify(SystemSetupDef::tagSystemVideoInputName param) {
    ISysVideoController::getInstance()->setVideoInputName(param.iPortNumber, param.wstrName);
}
void SystemSetupManagerNotify::exportLogNotify(SystemSetupDef::tagSystemLogExportProcessParam param) {
    ISysServiceController::getInstance()->exportNotify(param);
}
void SystemSetupManagerNotify::setSystemDateTimeNotify(bool ok) {
    // A notice that reports failure is dropped, so listeners hear only of a clock that did change.
    if (ok)
        emit signalsSystemTimerChanged();
}
void SystemSetupManagerNotify::videoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param) {
    ISysVideoController::getInstance()->videoFormatTypeNotify(param);
}

void SystemSetupManagerNotify::sendCamInitStatusNotify(CameraCtrl::tagCamInitStatus status) {
    auto it = mConnections.find(status.camID);
    // The end test comes first, because an unknown camera has no value to read.
    if (it != mConnections.end() && it.value() != status.isNotReady)
        it.value() = status.isNotReady;
    // Only finished inits are counted, since the increment is skipped unless isInitResult is 1.
    // Six of them leave the counter at 6 without a signal; the seventh resets it to 0 and sends
    // one name update for the whole round, so the next round counts from the start.
    if (status.isInitResult == 1 && ++mFinishedInits == 7) {
        mFinishedInits = 0;
        emit signalUpdateCameraControlName();
    }
}

void SystemSetupManagerNotify::sendCamConnectionNotify(CameraCtrl::tagCamConnectionStatus status) {
    auto it = mConnections.find(status.camID);
    // A repeat of the known state is dropped, so the name update goes out only when a camera
    // really connects or disconnects. A first report of 1 is such a repeat, as the map starts with
    // 1.
    if (it == mConnections.end() || it.value() == status.isDisconnected)
        return;
    // The signal precedes the new map value, so directly connected receivers run while the map
    // still holds the old state.
    emit signalUpdateCameraControlName();
    it.value() = status.isDisconnected;
}
