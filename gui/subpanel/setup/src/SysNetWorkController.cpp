/*
 * Caches the IPv4, IPv6 and SNMP records of the network setup and carries them between the setup
 * manager and the pages. Requests go out through the ask methods, and the answers come back
 * through the initNetWork methods, which store the record and signal the pages. The apply methods
 * send the cached record to the manager. initialize has to supply a manager first, since requests
 * and applies do nothing without one.
 */
#include <subpanelsetup/SysNetWorkController.h>

#include <cmnfw/Singleton.h>

namespace {
LazySingleton<SubSysNetWorkController> gNetWork;

SystemSetupDef::tagGetSystemInfoParam ask(int clientID, bool flag) {
    SystemSetupDef::tagGetSystemInfoParam param;
    param.iClientID = clientID;
    param.bFromSystem = flag;
    return param;
}
} // namespace

ISysNetWorkController* ISysNetWorkController::getInstance() {
    return SubSysNetWorkController::getInstance();
}
void ISysNetWorkController::clearInstance() {
    gNetWork.reset();
}
SubSysNetWorkController* SubSysNetWorkController::getInstance() {
    return gNetWork.get([] { return new SubSysNetWorkController(); });
}

void SubSysNetWorkController::initialize(ISystemSetupManager* manager, int clientID, bool flag) {
    if (!manager)
        return;
    mManager = manager;
    // The ask methods take the client ID from these records, so it has to be in place before the
    // first request. An answer later overwrites the whole record, ID included.
    mIPv4.iClientID = clientID;
    mIPv6.iClientID = clientID;
    mSNMP.iClientID = clientID;
    mFlag = flag;
    askIPv4();
    askIPv6();
    askSNMP();
}

// Relies on the caller to have checked mManager.
void SubSysNetWorkController::askIPv4() {
    mManager->getNetworkIPV4(ask(mIPv4.iClientID, mFlag));
}
void SubSysNetWorkController::askIPv6() {
    mManager->getNetworkIPV6(ask(mIPv6.iClientID, mFlag));
}
void SubSysNetWorkController::askSNMP() {
    mManager->getNetworkSNMP(ask(mSNMP.iClientID, mFlag));
}

void SubSysNetWorkController::initNetWorkIPV4Data(SystemSetupDef::tagSystemNetworkIPV4 param) {
    mIPv4 = param;
    mIPv4Arrived = true;
    pairIPv4AndIPv6();
}

void SubSysNetWorkController::initNetWorkIPV6Data(SystemSetupDef::tagSystemNetworkIPV6 param) {
    mIPv6 = param;
    mIPv6Arrived = true;
    pairIPv4AndIPv6();
}

// The two tabs are always refreshed together.
void SubSysNetWorkController::pairIPv4AndIPv6() {
    // Waits for the missing half. Two IPv4 answers followed by one IPv6 answer give a single pair
    // of signals, with the later IPv4 record.
    if (!mIPv4Arrived || !mIPv6Arrived)
        return;
    // Cleared before the signals, so that an answer arriving while a slot runs counts towards the
    // next pair.
    mIPv4Arrived = false;
    mIPv6Arrived = false;
    emit signalUpdateNetWorkIPV4Data();
    emit signalUpdateNetWorkIPV6Data();
}

void SubSysNetWorkController::initNetWorkSNMPData(SystemSetupDef::tagSystemNetworkSNMP param) {
    mSNMP = param;
    emit signalUpdateNetWorkSNMPData();
}

void SubSysNetWorkController::tapIPv4Apply() {
    // A negative client ID stops the send.
    if (mManager && mIPv4.iClientID >= 0)
        mManager->setNetworkIPV4(mIPv4);
}
void SubSysNetWorkController::tapIPv6Apply() {
    if (mManager && mIPv6.iClientID >= 0)
        mManager->setNetworkIPV6(mIPv6);
}
void SubSysNetWorkController::tapSNMPApply() {
    if (mManager && mSNMP.iClientID >= 0)
        mManager->setNetworkSNMP(mSNMP);
}

void SubSysNetWorkController::getIPv4(bool flag) {
    if (!mManager)
        return;
    mFlag = flag;
    // IPv6 is asked as well because pairIPv4AndIPv6 holds back the IPv4 signal until both answers
    // are in.
    askIPv4();
    askIPv6();
    askSNMP();
}
void SubSysNetWorkController::getIPv6(bool flag) {
    if (!mManager)
        return;
    mFlag = flag;
    askIPv6();
    askIPv4();
    askSNMP();
}
void SubSysNetWorkController::getSNMP(bool flag) {
    if (!mManager)
        return;
    mFlag = flag;
    askIPv6();
    askIPv4();
    askSNMP();
}

void SubSysNetWorkController::setIPv4CallBack(SystemSetupDef::emSetAttributeState state) {
    emit signalIPv4CallBack(state);
}
void SubSysNetWorkController::setIPv6CallBack(SystemSetupDef::emSetAttributeState state) {
    emit signalIPv6CallBack(state);
}
void SubSysNetWorkController::setSNMPCallBack(SystemSetupDef::emSetAttributeState state) {
    emit signalSNMPCallBack(state);
}
