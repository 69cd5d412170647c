// The store of the panels' status record, as the services see it.
#pragma once

#include <string>

class CurrentStatus;

class ICurrentStatusListManager {
public:
    virtual ~ICurrentStatusListManager() = default;
    // Loads CurrentStatusB.xml beside the given "CurrentStatus.xml", or the older file when the B
    // file cannot be read (creating it with its skeleton when it is missing).
    virtual bool initialize(std::wstring path) = 0;
    // Writes CurrentStatusB.xml; false when it was not written.
    virtual bool save() = 0;
    virtual int getLastOpenProject() = 0;
    // The one record; stays owned by the manager and keeps its address once initialized.
    virtual CurrentStatus* getCurrentStatus() = 0;
    // Resets the record's main panel and streaming parts; the caller saves.
    virtual void resetCurrentStatus(std::string tab, bool flag) = 0;
    virtual bool getCheckBoxIsDisplay() = 0;
    virtual void setCheckBoxIsDisplay(bool flag) = 0;
};
