// What the service's source files share.
#pragma once

#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <svcdata/IProjectAuxListManager.h>
#include <svcdata/IProjectInputListManager.h>
#include <svcdata/IProjectLogoListManager.h>
#include <svcdata/IProjectTitleListManager.h>
#include <svcdata/ProjectReferences.h>

#include <filesystem>

#include <string>

constexpr const char* kFileManagerModule = "FileManager";

struct FileManagerController::Category {
    FileList list;
    int total = 0; // the number of records at the last initialisation
};

// One list object of any kind, read and written through the same calls.
struct FileManagerController::ListRef {
    RefList kind;
    void* list = nullptr;
    int project = 0; // the stored project's id; 0 for the current project
    std::vector<ProjectReferences::Item> read() const {
        switch (kind) {
        case RefList::Aux:
            return ProjectReferences::read(static_cast<IProjectAuxListManager*>(list));
        case RefList::Input:
            return ProjectReferences::read(static_cast<IProjectInputListManager*>(list));
        case RefList::Title1:
        case RefList::Title2:
            return ProjectReferences::read(static_cast<IProjectTitleListManager*>(list));
        default:
            return ProjectReferences::read(static_cast<IProjectLogoListManager*>(list));
        }
    }
    bool write(size_t index, const std::wstring& name, const std::wstring& path) const {
        switch (kind) {
        case RefList::Aux:
            return ProjectReferences::write(static_cast<IProjectAuxListManager*>(list), index, name, path);
        case RefList::Input:
            return ProjectReferences::write(static_cast<IProjectInputListManager*>(list), index, name, path);
        case RefList::Title1:
        case RefList::Title2:
            return ProjectReferences::write(static_cast<IProjectTitleListManager*>(list), index, name, path);
        default:
            return ProjectReferences::write(static_cast<IProjectLogoListManager*>(list), index, name, path);
        }
    }
    bool save() const {
        switch (kind) {
        case RefList::Aux:
            return static_cast<IProjectAuxListManager*>(list)->save();
        case RefList::Input:
            return static_cast<IProjectInputListManager*>(list)->save();
        case RefList::Title1:
        case RefList::Title2:
            return static_cast<IProjectTitleListManager*>(list)->save();
        default:
            return static_cast<IProjectLogoListManager*>(list)->save();
        }
    }
    bool reload() const {
        switch (kind) {
        case RefList::Aux:
            return static_cast<IProjectAuxListManager*>(list)->reload();
        case RefList::Input:
            return static_cast<IProjectInputListManager*>(list)->reload();
        case RefList::Title1:
        case RefList::Title2:
            return static_cast<IProjectTitleListManager*>(list)->reload();
        default:
            return static_cast<IProjectLogoListManager*>(list)->reload();
        }
    }
};

namespace fileparts {
// Narrow form of a library path.
inline std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}
// True when a non-empty path exists (any error counts as not existing).
inline bool exists(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(std::filesystem::path(narrow(path)), ec);
}
// The text before the last "." of a clip's name; false when it has none.
inline bool cutBeforePoint(const std::wstring& name, std::wstring& base) {
    const size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return false;
    base = name.substr(0, dot);
    return true;
}
// One line of the service's log, the text taken as it is.
inline void logLine(int level, int code, const std::string& text) {
    LOG_EVENT(level, kFileManagerModule, code, "%s", text.c_str());
}
} // namespace fileparts

// Every notify interface in ascending client id, also of clients whose callback is gone.
template <typename Fn> void FileManagerController::broadcast(Fn fn) {
    for (auto& client : mClients.getNotifyClients())
        fn(static_cast<IFileManagerControllerNotify*>(client.second));
}
