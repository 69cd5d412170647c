// The system log files offered for export on the service page, with their dates from the log
// rotation's index.
#pragma once

#include <map>
#include <string>

namespace SystemSetupDef {
struct tagServiceDataInfo;
}

class IServiceDataListManager {
public:
    virtual ~IServiceDataListManager() = default;
    // Rebuilds the list from the log files in folder; the result is always false (callers ignore it).
    virtual bool initialize(std::wstring folder) = 0;
    // By ascending id; owned by the list, valid until the next initialize or the list's end.
    virtual std::map<int, SystemSetupDef::tagServiceDataInfo*>* getServiceList() = 0;
    // True, with date set, when the date of the log file at path is known.
    virtual bool getDateByPath(std::wstring path, std::wstring& date) = 0;
};
