/*
 * Holds the record behind the others menu and passes each choice on to the setup manager.
 * initialize asks for the record, and the answer arrives in setSystemOtherData, which replaces the
 * cached copy and signals the pages to reload. The setters work the other way: they write the
 * choice into the cache and send it to the manager without that signal, so a page has to update
 * its own display. Without a manager the setters neither cache nor send.
 */
#include <subpanelsetup/SysOthersController.h>

#include <cmnfw/Singleton.h>

namespace {
// The single instance behind both getInstance methods; either clearInstance drops it, and pointers
// handed out earlier must not be used after that.
LazySingleton<SubSysOthersController> gOthers;
} // namespace

ISysOthersController* ISysOthersController::getInstance() {
    return SubSysOthersController::getInstance();
}
void ISysOthersController::clearInstance() {
    gOthers.reset();
}
SubSysOthersController* SubSysOthersController::getInstance() {
    return gOthers.get([] { return new SubSysOthersController(); });
}
void SubSysOthersController::clearInstance() {
    gOthers.reset();
}

void SubSysOthersController::initialize(ISystemSetupManager* manager, int clientID) {
    // A null manager is stored as well, which turns the requests and setters off until the next
    // initialize.
    mManager = manager;
    mClientID = clientID;
    getSystemOtherInfo();
}

void SubSysOthersController::getSystemOtherInfo() {
    // A client ID of -1 holds back this request. The setters do not test the ID and send it as it
    // is.
    if (mManager && mClientID != -1)
        mManager->getSystemOtherInfo(mClientID);
}

void SubSysOthersController::setSystemOtherData(SystemSetupDef::tagSystemOtherParam record) {
    // The record has to be replaced before the signal, because the pages read it back from within
    // their slots.
    mData = record;
    emit signalUpdateOthersData();
}

void SubSysOthersController::setSysOthersAuxLockFromMain(bool locked) {
    // Nothing is cached or sent here. The AUX page receives the signal and calls
    // setSysOthersAuxLock, which does both and does not signal again, so no loop arises.
    emit signalSetOtherAuxLockFromMain(locked);
}

void SubSysOthersController::setSysOthersAuxCleanTitle1(bool on) {
    if (!mManager)
        return;
    // Cache first, then send, so the record already holds the new value if the manager calls back
    // during the send. The other setters keep this order.
    mData.bTitle1AuxClean = on;
    mManager->setAuxCleanTitle1Status({mClientID, on});
}
void SubSysOthersController::setSysOthersAuxCleanTitle2(bool on) {
    if (!mManager)
        return;
    mData.bTitle2AuxClean = on;
    mManager->setAuxCleanTitle2Status({mClientID, on});
}
void SubSysOthersController::setSysOthersAuxCleanLogo1(bool on) {
    if (!mManager)
        return;
    mData.bLogo1AuxClean = on;
    mManager->setAuxCleanLogo1Status({mClientID, on});
}
void SubSysOthersController::setSysOthersAuxCleanLogo2(bool on) {
    if (!mManager)
        return;
    mData.bLogo2AuxClean = on;
    mManager->setAuxCleanLogo2Status({mClientID, on});
}
void SubSysOthersController::setSysOthersAuxLock(bool locked) {
    if (!mManager)
        return;
    mData.bAuxLocked = locked;
    mManager->setAuxLockStatus({mClientID, locked});
}
void SubSysOthersController::setSysOthersAutoPowerControl(bool on) {
    if (!mManager)
        return;
    mData.bPowerControlAuto = on;
    mManager->setSystemOtherAutoPowerControl({mClientID, on});
}

// A GPI number outside 0 to 3 caches nothing and goes out with the function -1.
void SubSysOthersController::setGPI(bool in, int number, int function) {
    if (!mManager)
        return;
    const bool known = number >= 0 && number < SystemSetupDef::kGPICount;
    // The range check protects the two arrays. An output call with number 2 and function 5 stores
    // 5 in iGPIFunctionOut[2]; number 7 stores nothing.
    if (known)
        (in ? mData.iGPIFunctionIn : mData.iGPIFunctionOut)[number] = function;
    SystemSetupDef::tagSystemOtherGPI param;
    param.iClientID = mClientID;
    param.bIsIn = in;
    // The number goes out as it was given, even when it is out of range.
    param.iGPINo = number;
    param.iFunction = known ? function : -1;
    mManager->setSystemOtherGPIFunction(param);
}
void SubSysOthersController::setSysOthersGPIIn(int number, int function) {
    setGPI(true, number, function);
}
void SubSysOthersController::setSysOthersGPIOut(int number, int function) {
    setGPI(false, number, function);
}

void SubSysOthersController::setSysOthersPGMMonitorPosition(bool upper) {
    if (!mManager)
        return;
    mData.bIsUpper = upper;
    mManager->setSystemOtherPGMMonitorPosition({mClientID, upper});
}
void SubSysOthersController::setSysOthersGUITallyEnable(bool on) {
    if (!mManager)
        return;
    mData.bIsGUITallyEnable = on;
    mManager->setSystemOtherGUITallyEnable({mClientID, on});
}
void SubSysOthersController::setSysOthersLeftTransRate(int whole, int tenths) {
    if (!mManager)
        return;
    // A rate travels as two integers, so 1.5 is whole 1 and tenths 5. The range is not checked
    // here; the rate page limits it through its picker.
    mData.iLeftRateFront = whole;
    mData.iLeftRateBack = tenths;
    mManager->setSystemOtherLeftTransRate({mClientID, whole, tenths});
}
void SubSysOthersController::setSysOthersMiddleTransRate(int whole, int tenths) {
    if (!mManager)
        return;
    mData.iMiddleRateFront = whole;
    mData.iMiddleRateBack = tenths;
    mManager->setSystemOtherMiddleTransRate({mClientID, whole, tenths});
}
void SubSysOthersController::setSysOthersAuxRightTransRate(int whole, int tenths) {
    if (!mManager)
        return;
    mData.iRightRateFront = whole;
    mData.iRightRateBack = tenths;
    mManager->setSystemOtherAuxRightTransRate({mClientID, whole, tenths});
}
void SubSysOthersController::resetSysOthersCamera() {
    // A plain command: it leaves no trace in the cached record.
    if (mManager)
        mManager->resetCamera(mClientID);
}
