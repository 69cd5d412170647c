// The service frame: registration, the recording service link, information and versions, the last
// error, and the replies and broadcasts every group uses.
#include <svcsystem/SystemSetupManager.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/LastError.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IServiceDataListManager.h>
#include <svcdata/ISystemSetup.h>
#include <svcdata/SystemSetupObjects.h>
#include <svchardware/SwitchDeviceController.h>
#include <svchardware/UtilityDeviceController.h>

#include <cstdio>

namespace {

std::wstring widen(const std::string& s) {
    return CommonFunction::stringToWstring(s);
}

} // namespace

SystemSetupManager::SystemSetupManager() : SystemSetupManager(makeDefaultSystemSetupLinks()) {}

SystemSetupManager::SystemSetupManager(SystemSetupLinks links) : mLinks(std::move(links)) {
    mSystemUtility = SystemUtility::getInstance();
    mSwitchDeviceController = ISwitchDeviceController::getInstance();
    mUtilityDeviceController = IUtilityDeviceController::getInstance();
    if (mLinks.data)
        mSystemSetup = mLinks.data->systemSetup();
    if (!mSystemSetup) {
        // Several set operations use the object without testing it: it must exist for the life of
        // the service.
        LOG_EVENT(3, "SystemSetupManager", 101, "no system setup data; using defaults");
        mOwnSystemSetup = SystemSetupObjects::makeSystemSetup();
        mSystemSetup = mOwnSystemSetup.get();
    }
    mLogMap.clear();
    mNetworkQueries = std::make_unique<NetworkQueries>(mLinks.post);
    if (mLinks.timeCode)
        mLinks.timeCode->registerSystemSetup(this, mSystemSetup);
}

SystemSetupManager::~SystemSetupManager() {
    // A network read still running is waited for here, before the rest of the service goes.
    mNetworkQueries.reset();
    releaseExportThread();
    clearLogResources();
    mServiceDataListManager.reset();
    if (mRecordingLink && mRecordingClientID != -1)
        mRecordingLink->unregisterCallBack(mRecordingClientID);
}

void SystemSetupManager::broadcast(const std::function<void(ISystemSetupManagerNotify*)>& f) {
    // getNotifyClients hands them out in ascending id order.
    for (auto& client : mClientNotify.getNotifyClients())
        f(static_cast<ISystemSetupManagerNotify*>(client.second));
}

ISystemSetupManagerCallBack* SystemSetupManager::callbackOf(int clientID) {
    return static_cast<ISystemSetupManagerCallBack*>(mClientNotify.getCurrentMethod(clientID));
}

// ---- registration ----

void SystemSetupManager::registerCallBack(ISystemSetupManagerCallBack* callback) {
    // One recording-service client, registered with again at every panel registration: the
    // recording service answers each registration with a client id, which refreshes the records.
    if (!mRecordingLink && mLinks.makeRecordingLink)
        mRecordingLink = mLinks.makeRecordingLink();
    if (mRecordingLink)
        mRecordingLink->registerCallBack(this);
    if (callback)
        callback->getClientID(mClientNotify.registerClient(callback));
}

void SystemSetupManager::registerNotifyCallBack(_tagSystemSetupManagerNotify record) {
    if (record.notify)
        mClientNotify.registerNotifyClient(record.clientID, record.notify);
}

void SystemSetupManager::unregisterCallBack(int iClientID) {
    mClientNotify.unregisterClient(iClientID);
}

void SystemSetupManager::unregisterNotifyCallBack(int iClientID) {
    mClientNotify.unregisterNotifyClient(iClientID);
}

// ---- the recording service link ----

void SystemSetupManager::setClientID(int id) {
    mRecordingClientID = id;
    if (mRecordingLink)
        mRecordingLink->getVersion(id);
    saveVersionInfo();
    saveInformation();
}

void SystemSetupManager::getVersionCallBack(std::wstring version) {
    {
        std::lock_guard<std::mutex> lock(mRecordsMutex);
        mRecordingLibVersion = version;
    }
    saveVersionInfo();
    saveInformation();
    initLog();
}

// ---- cuts of the version texts ----

std::string SystemSetupManager::versionCut(const std::string& text) {
    const std::string::size_type u = text.find('_');
    return u == std::string::npos ? text : text.substr(0, u);
}

std::string SystemSetupManager::detailCut(const std::string& text) {
    const std::string::size_type u = text.find('_');
    return u == std::string::npos ? std::string() : text.substr(u + 1, 8);
}

namespace {
// count characters from offset characters after the first ":"; empty when there is no ":" or the
// line ends before the cut starts.
std::string cutAfterColon(const std::string& line, std::string::size_type offset,
                          std::string::size_type count) {
    const std::string::size_type c = line.find(':');
    if (c == std::string::npos || c + offset >= line.size())
        return std::string();
    return line.substr(c + offset, count);
}
} // namespace

std::string SystemSetupManager::shortListCut(const std::string& line) {
    return cutAfterColon(line, 1, 5);
}

std::string SystemSetupManager::boardCut(const std::string& line) {
    return cutAfterColon(line, 2, 8);
}

std::string SystemSetupManager::cpuCut(const std::string& line) {
    return cutAfterColon(line, 2, 7);
}

std::string SystemSetupManager::nameCut(const std::string& line) {
    const std::string::size_type c = line.find(':');
    return c == std::string::npos ? std::string() : line.substr(0, c);
}

int SystemSetupManager::boardOf(const std::string& name) {
    static const char* const boards[] = {"KRB510", "KRB511", "KRB512", "ZQM52"};
    for (int i = 0; i < 4; ++i)
        if (name.compare(0, std::char_traits<char>::length(boards[i]), boards[i]) == 0)
            return i + 1;
    return 0;
}

// ---- the version record ----

void SystemSetupManager::saveShortList(const std::vector<std::string>& lines) {
    if (lines != mLoggedShortList) {
        for (const auto& line : lines)
            LOG_EVENT(Module_Version1, 2, widen(line), 6);
        mLoggedShortList = lines;
    }
    auto& v = mVersionParam.wstrVersion;
    if (!lines.empty())
        v[1] = widen(shortListCut(lines[0]));
    if (lines.size() > 1)
        v[2] = widen(shortListCut(lines[1]));
    static const int shortEntry[5] = {0, 6, 15, 18, 21};
    for (size_t i = 1; i < lines.size(); ++i) {
        const int board = boardOf(nameCut(lines[i]));
        if (board != 0)
            v[shortEntry[board]] = widen(shortListCut(lines[i]));
    }
}

void SystemSetupManager::saveDetailedList(const std::vector<std::string>& lines) {
    if (lines != mLoggedDetailList) {
        for (const auto& line : lines)
            LOG_EVENT(Module_Version, 2, widen(line), 6);
        mLoggedDetailList = lines;
    }
    auto& v = mVersionParam.wstrVersion;
    struct Use {
        int offset; // lines after "BoardName"
        int entry;
        bool cpu;
    };
    static const std::vector<Use> krb510 = {{4, 13, false}, {6, 14, false}, {8, 7, true},   {9, 8, true},
                                            {10, 9, true},  {11, 10, true}, {12, 11, true}, {13, 12, true}};
    static const std::vector<Use> krb511 = {{4, 16, false}, {6, 17, false}};
    static const std::vector<Use> krb512 = {{4, 19, false}, {6, 20, false}};
    static const std::vector<Use> zqm52 = {{6, 22, false}, {8, 23, false}, {9, 24, false}};
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        if (line.compare(0, 9, "BoardName") != 0) {
            ++i;
            continue;
        }
        const std::string::size_type c = line.find(": ");
        const std::string name = c == std::string::npos ? std::string() : line.substr(c + 2);
        const std::vector<Use>* uses = nullptr;
        switch (boardOf(name)) {
        case 1:
            uses = &krb510;
            break;
        case 2:
            uses = &krb511;
            break;
        case 3:
            uses = &krb512;
            break;
        case 4:
            uses = &zqm52;
            break;
        default:
            break;
        }
        if (!uses) {
            ++i;
            continue;
        }
        // A board's block ends at the next board's name: a block cut short leaves the entries it
        // does not reach empty instead of reading the next board's lines.
        size_t end = i + 1;
        while (end < lines.size() && lines[end].compare(0, 9, "BoardName") != 0)
            ++end;
        size_t last = i;
        for (const Use& u : *uses) {
            const size_t at = i + static_cast<size_t>(u.offset);
            if (at >= end) {
                v[u.entry].clear();
                continue;
            }
            v[u.entry] = widen(u.cpu ? cpuCut(lines[at]) : boardCut(lines[at]));
            last = at;
        }
        i = last + 1;
    }
}

bool SystemSetupManager::saveVersionInfo() {
    if (!mSystemUtility)
        return false;
    SystemSetupDef::tagSystemSoftwareVersionParam sw;
    if (!mSystemUtility->getSoftWareVersionInfo(sw))
        return false;
    const std::string text = CommonFunction::wstringToStringType(sw.softwareVersion);
    char date[50];
    std::snprintf(date, sizeof date, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d UTC", sw.releaseYear, sw.releaseMonth,
                  sw.releaseDay, sw.releaseHour, sw.releaseMinute, sw.releaseSecond);
    std::vector<std::string> shortList, detailList;
    if (mUtilityDeviceController) {
        mUtilityDeviceController->getVersion(&shortList);
        mUtilityDeviceController->getVersion2(&detailList);
    }
    std::lock_guard<std::mutex> lock(mRecordsMutex);
    mVersionParam.wstrVersion[0] = widen(versionCut(text) + "  " + date + " " + detailCut(text));
    mVersionParam.wstrVersion[4] = mRecordingLibVersion;
    saveShortList(shortList);
    saveDetailedList(detailList);
    return true;
}

bool SystemSetupManager::saveInformation() {
    if (!mSystemUtility)
        return false;
    SystemSetupDef::tagSystemSoftwareVersionParam sw;
    if (!mSystemUtility->getSoftWareVersionInfo(sw))
        return false;
    std::vector<std::string> lines;
    if (mUtilityDeviceController)
        mUtilityDeviceController->getVersion2(&lines);
    std::lock_guard<std::mutex> lock(mRecordsMutex);
    mSystemInformation.wstrVersion =
        widen(versionCut(CommonFunction::wstringToStringType(sw.softwareVersion)));
    if (mUtilityDeviceController && lines.empty())
        return false;
    mSystemInformation.iArea = 0;
    for (const auto& line : lines) {
        const std::string::size_type c = line.find(':');
        const std::string value =
            c == std::string::npos || c + 2 > line.size() ? std::string() : line.substr(c + 2);
        if (line.compare(0, 16, "MainSerialNumber") == 0)
            mSystemInformation.wstrSerialNo = widen(value);
        else if (line.compare(0, 4, "Area") == 0)
            mSystemInformation.iArea = value == "CN" ? 1 : 0;
    }
    mSystemInformation.wstrUniqueDevID = mSystemInformation.wstrSerialNo + L"VTX310";
    return true;
}

void SystemSetupManager::initLog() {
    SystemSetupDef::tagSystemInformation info = information();
    const char* model = info.iArea == 0 ? "ZJ" : info.iArea == 1 ? "CN" : "unknown";
    const std::wstring line = L"Version: " + info.wstrVersion + L", S/N: " + info.wstrSerialNo + L", Model: " +
                              widen(model) + L", MainApplication: " + widen(j4app_version);
    {
        std::lock_guard<std::mutex> lock(mRecordsMutex);
        if (line == mLoggedVersionLine)
            return;
        mLoggedVersionLine = line;
    }
    LOG_EVENT(Module_Version, 101, line, 6);
}

std::wstring SystemSetupManager::versionEntry(int number) const {
    if (number < 0 || number >= SystemSetupDef::kSystemVersionCount)
        return L"version unknown";
    std::lock_guard<std::mutex> lock(mRecordsMutex);
    return mVersionParam.wstrVersion[number];
}

SystemSetupDef::tagSystemInformation SystemSetupManager::information() const {
    std::lock_guard<std::mutex> lock(mRecordsMutex);
    return mSystemInformation;
}

void SystemSetupManager::getVersionInfo(SystemSetupDef::tagGetSystemVersionParam param) {
    if (!registered(param.iClientID))
        return;
    param.wstrVersion = versionEntry(param.emVersion);
    if (auto* cb = callbackOf(param.iClientID))
        cb->getVersionInfoCallBack(param);
}

void SystemSetupManager::getInformation(int iClientID) {
    if (!registered(iClientID))
        return;
    if (auto* cb = callbackOf(iClientID))
        cb->getInformationCallBack(information());
}

void SystemSetupManager::getLastError(int iClientID) {
    if (!registered(iClientID))
        return;
    SystemSetupDef::tagGetLastError param;
    param.iClientID = iClientID;
    param.emLastError = LastError::getInstance()->getLastError();
    if (auto* cb = callbackOf(iClientID))
        cb->getLastErrorCallBack(param);
}

void SystemSetupManager::GetVideoType(SystemSetupDef::tagVideoFormatAutoType type) {
    {
        std::lock_guard<std::mutex> lock(mDetectedMutex);
        mDetectedTypes[type.iType] = type;
    }
    broadcast([&](ISystemSetupManagerNotify* n) { n->videoFormatTypeNotify(type); });
}
