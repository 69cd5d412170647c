// The system log files offered for export: the current system log and its compressed rotations in
// the log folder, each with a list id, its path, its size in thousands of bytes and its date. The
// dates come from the index "/var/log/loglist" that the log rotation keeps; a file without an index
// line is not listed. System paths are resolved under QV_ROOT.
#pragma once

#include <payload/SystemSetupDef.h>
#include <svcdata/IServiceDataListManager.h>

#include <map>
#include <string>

class ServiceDataListManager : public IServiceDataListManager {
public:
    // The log rotation's date index and the folder the service page lists, as system paths.
    static constexpr const char* kLogListPath = "/var/log/loglist";
    static constexpr const wchar_t* kLogFolder = L"/var/log";

    ServiceDataListManager();
    ~ServiceDataListManager() override;
    ServiceDataListManager(const ServiceDataListManager&) = delete;
    ServiceDataListManager& operator=(const ServiceDataListManager&) = delete;

    // folder is a system path (kLogFolder); the walk reads it under QV_ROOT.
    bool initialize(std::wstring folder) override;
    std::map<int, SystemSetupDef::tagServiceDataInfo*>* getServiceList() override { return &mServiceList; }
    bool getDateByPath(std::wstring path, std::wstring& date) override;

    void getLogList();
    bool isAvailableLogFile(std::wstring path);
    int getNewID();
    void cleanMap();

    // The file name of path up to its last "." (the whole name when it has none).
    static std::wstring stemOf(const std::wstring& path);

private:
    std::map<int, SystemSetupDef::tagServiceDataInfo*> mServiceList;
    std::map<std::wstring, std::wstring> mLogDateMap;
};
