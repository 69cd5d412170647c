#include "ServiceDataListManager.h"

#include <cmnfw/CommonFunction.h>
#include <cmnfw/SystemPath.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Index lines are read up to this many characters.
constexpr std::string::size_type kLineLimit = 99;
const std::wstring kCurrentLog = L"syslog";

} // namespace

ServiceDataListManager::ServiceDataListManager() {
    cleanMap();
    getLogList();
}

ServiceDataListManager::~ServiceDataListManager() {
    cleanMap();
}

void ServiceDataListManager::cleanMap() {
    for (auto& entry : mServiceList)
        delete entry.second;
    mServiceList.clear();
}

std::wstring ServiceDataListManager::stemOf(const std::wstring& path) {
    const std::wstring::size_type slash = path.rfind(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::wstring::size_type dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

void ServiceDataListManager::getLogList() {
    mLogDateMap.clear();
    // Opened for reading only: the index belongs to the log rotation, and a list made by a user who
    // may not write it must still see its dates.
    std::ifstream in(sysPath(kLogListPath));
    if (!in)
        return;
    std::string line;
    while (std::getline(in, line)) {
        const bool cut = line.size() > kLineLimit;
        if (cut)
            line.resize(kLineLimit);
        if (line.empty() || line[0] == ' ')
            break;
        const std::string::size_type space = line.find(' ');
        const std::string name = line.substr(0, space);
        const std::string date = space == std::string::npos ? std::string() : line.substr(space + 1);
        std::wstring key = kCurrentLog;
        if (name.find(".bz2") != std::string::npos) {
            // A rotation's key is the date after "syslog-"; a name too short to hold one gives no key.
            if (name.size() < 7) {
                if (cut)
                    break;
                continue;
            }
            key = CommonFunction::stringToWstring(name.substr(7, 8));
        }
        mLogDateMap.emplace(key, CommonFunction::stringToWstring(date));
        // A line longer than the limit ends the reading once its first part is used.
        if (cut)
            break;
    }
}

bool ServiceDataListManager::isAvailableLogFile(std::wstring path) {
    const std::wstring stem = stemOf(path);
    if (stem == kCurrentLog)
        return true;
    if (stem.compare(0, kCurrentLog.size(), kCurrentLog) != 0)
        return false;
    return mLogDateMap.count(stem.substr(7, 8)) != 0;
}

bool ServiceDataListManager::getDateByPath(std::wstring path, std::wstring& date) {
    const std::wstring stem = stemOf(path);
    std::wstring key;
    if (stem == kCurrentLog) {
        const auto it = mLogDateMap.find(kCurrentLog);
        if (it != mLogDateMap.end()) {
            const std::wstring::size_type underscore = it->second.find(L'_');
            if (underscore != std::wstring::npos) {
                date = it->second.substr(0, underscore);
                return true;
            }
        }
        key = kCurrentLog;
    } else {
        const std::wstring::size_type dash = stem.find(L'-');
        if (dash == std::wstring::npos)
            return false;
        key = stem.substr(dash + 1, 8);
    }
    const auto it = mLogDateMap.find(key);
    if (it == mLogDateMap.end())
        return false;
    date = it->second;
    return true;
}

int ServiceDataListManager::getNewID() {
    return mServiceList.empty() ? 1 : mServiceList.rbegin()->first + 1;
}

bool ServiceDataListManager::initialize(std::wstring folder) {
    getLogList();
    cleanMap();
    std::error_code ec;
    fs::directory_iterator it(sysPath(CommonFunction::wstringToStringType(folder)), ec);
    // Any error ends the walk; the files found so far stay listed.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || typeError)
            continue;
        const std::wstring path = CommonFunction::stringToWstring(it->path().string());
        const std::wstring lower =
            CommonFunction::stringToWstring(CommonFunction::changeFormatUpperToLower(path));
        if (!isAvailableLogFile(lower))
            continue;
        auto record = std::make_unique<SystemSetupDef::tagServiceDataInfo>();
        IServiceDataListManager* self = this;
        if (!self->getDateByPath(lower, record->wstrDate))
            continue;
        record->iID = getNewID();
        record->wstrPath = path;
        record->iFileSize = stemOf(lower) == kCurrentLog ? 0 : CommonFunction::getFileSize(path);
        record->iState1 = 0;
        record->iState2 = 0;
        record->iState3 = 0;
        const int id = record->iID;
        mServiceList[id] = record.release();
    }
    return false;
}
