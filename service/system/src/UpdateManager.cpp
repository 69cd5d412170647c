#include <svcsystem/UpdateManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemPath.h>
#include <svccommon/SystemUtility.h>

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

using namespace SystemSetupDef;

namespace {

std::string canonical(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string out(real);
    free(real);
    return out;
}

void logRefusal(const std::string& what) {
    LOG_EVENT(std::string("UpdateManager"), 102, what, 3);
}

} // namespace

UpdateManager::UpdateManager()
    : UpdateManager(SystemUtility::getInstance(),
                    CommonFunction::stringToWstring(sysPath(CommonFunction::wstringToStringType(UFD_PATH)))) {
}

UpdateManager::UpdateManager(SystemUtility* utility, std::wstring usbFolder)
    : mUtility(utility), mUsbFolder(std::move(usbFolder)) {}

std::wstring UpdateManager::cutVersion(const std::wstring& version) {
    std::wstring head = version.substr(0, version.find(L'_'));
    head.resize(4, L' ');
    return head;
}

bool UpdateManager::isUsbPackage(const std::wstring& package, std::wstring& resolved) const {
    if (package.empty() || mUsbFolder.empty())
        return false;
    const std::string usb = canonical(CommonFunction::wstringToStringType(mUsbFolder));
    const std::string file = canonical(CommonFunction::wstringToStringType(package));
    if (usb.empty() || file.empty())
        return false;
    const std::string::size_type slash = file.rfind('/');
    if (slash == std::string::npos || file.substr(0, slash) != usb)
        return false;
    struct stat st;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    resolved = CommonFunction::stringToWstring(file);
    return true;
}

bool UpdateManager::ready(int clientID) {
    return mClients.isEnableID(clientID) && mUtility;
}

IUpdateManagerCallBack* UpdateManager::callback(int clientID) {
    return static_cast<IUpdateManagerCallBack*>(mClients.getCurrentMethod(clientID));
}

void UpdateManager::getVersion(int clientID) {
    if (!ready(clientID))
        return;
    tagSystemSoftwareVersionParam version;
    const bool ok = mUtility->getSoftWareVersionInfo(version);
    if (IUpdateManagerCallBack* cb = callback(clientID))
        cb->getVersionCallBack(ok ? cutVersion(version.softwareVersion) : std::wstring());
}

void UpdateManager::prepareUpdate(int clientID) {
    if (!ready(clientID))
        return;
    mUtility->setIsUpdate(true);
    for (auto& client : mClients.getNotifyClients())
        static_cast<IUpdateManagerNotify*>(client.second)->updateNotify(UPDATE_START);
    const bool ok = mUtility->prepareUpdate();
    mStage = ok ? PREPARED : IDLE;
    // A failed preparation never leaves the unit marked as updating, with or without a reply.
    if (!ok)
        mUtility->setIsUpdate(false);
    if (IUpdateManagerCallBack* cb = callback(clientID))
        cb->prepareUpdateCallBack(ok ? UPDATE_PREPARE_SUCCESS : UPDATE_PREPARE_FAILED);
}

void UpdateManager::unzipUpdateFile(tagSystemUpdateFileParam param) {
    if (!ready(param.iClientID))
        return;
    bool ok = false;
    std::wstring package;
    if (mStage != PREPARED) {
        logRefusal("unzipUpdateFile out of order");
    } else if (!isUsbPackage(param.wstrFilePath, package)) {
        logRefusal("refused update package " + CommonFunction::wstringToStringType(param.wstrFilePath) +
                   ": not a file in the USB folder");
    } else {
        ok = mUtility->unzipUpdateFile(package);
    }
    if (ok) {
        mStage = UNZIPPED;
    } else if (mStage == PREPARED) {
        // The prepared update is given up: it starts again with its preparation.
        mStage = IDLE;
        mUtility->setIsUpdate(false);
    }
    if (IUpdateManagerCallBack* cb = callback(param.iClientID))
        cb->unzipUpdateFileCallBack(ok ? UPDATE_UNZIP_SUCCESS : UPDATE_UNZIP_FAILED);
}

void UpdateManager::runStep(int clientID, int step, Stage before, Stage after, emSystemSetupUpdateStatus ok,
                            emSystemSetupUpdateStatus failed,
                            void (IUpdateManagerCallBack::*reply)(emSystemSetupUpdateStatus)) {
    if (!ready(clientID))
        return;
    bool done = false;
    if (mStage != before)
        logRefusal("updateStep" + std::to_string(step) + " out of order");
    else
        done = mUtility->updateStep(step);
    // A failed step may be asked for again; the stage moves on only past a step that was done.
    if (done)
        mStage = after;
    if (IUpdateManagerCallBack* cb = callback(clientID))
        (cb->*reply)(done ? ok : failed);
}

void UpdateManager::updateStep1(int clientID) {
    runStep(clientID, 1, UNZIPPED, STEP1_DONE, UPDATE_STEP1_SUCCESS, UPDATE_STEP1_FAILED,
            &IUpdateManagerCallBack::updateStep1CallBack);
}

void UpdateManager::updateStep2(int clientID) {
    runStep(clientID, 2, STEP1_DONE, STEP2_DONE, UPDATE_STEP2_SUCCESS, UPDATE_STEP2_FAILED,
            &IUpdateManagerCallBack::updateStep2CallBack);
}

void UpdateManager::updateStep3(int clientID) {
    runStep(clientID, 3, STEP2_DONE, STEP3_DONE, UPDATE_STEP3_SUCCESS, UPDATE_STEP3_FAILED,
            &IUpdateManagerCallBack::updateStep3CallBack);
}

void UpdateManager::cleanUpdateFile(int clientID) {
    if (!ready(clientID))
        return;
    const bool ok = mUtility->cleanUpdateFile();
    // Without its files the update cannot go on: a new one starts with its preparation.
    mStage = IDLE;
    if (IUpdateManagerCallBack* cb = callback(clientID))
        cb->cleanUpdateFileCallBack(ok ? UPDATE_CLEAN_SUCCESS : UPDATE_CLEAN_FAILED);
}

void UpdateManager::shutdownSystem(int clientID) {
    if (!ready(clientID))
        return;
    const bool ok = mUtility->shutdownSystem();
    if (IUpdateManagerCallBack* cb = callback(clientID))
        cb->shutdownSystemCallBack(ok ? UPDATE_SHUTDOWN_SUCCESS : UPDATE_SHUTDOWN_FAILED);
}

void UpdateManager::endUpdate(int clientID) {
    if (!ready(clientID))
        return;
    for (auto& client : mClients.getNotifyClients())
        static_cast<IUpdateManagerNotify*>(client.second)->updateNotify(UPDATE_END);
    mUtility->setIsUpdate(false);
    mStage = IDLE;
}

void UpdateManager::registerCallBack(IUpdateManagerCallBack* callback) {
    if (!callback)
        return;
    callback->setClientID(mClients.registerClient(callback));
}

void UpdateManager::registerNotify(_tagUpdateManagerNotify record) {
    if (record.notify)
        mClients.registerNotifyClient(record.clientID, record.notify);
}

void UpdateManager::unRegisterCallBack(int clientID) {
    mClients.unregisterClient(clientID);
}

void UpdateManager::unRegisterNotify(int clientID) {
    mClients.unregisterNotifyClient(clientID);
}
