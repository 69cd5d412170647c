// What the service's source files share.
#pragma once

#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>

#include <filesystem>

#include <string>

constexpr const char* kFileManagerModule = "FileManager";

struct FileManagerController::Category {
    FileList list;
    int total = 0; // the number of records at the last initialisation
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
