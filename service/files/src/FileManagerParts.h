// What the service's source files share.
#pragma once

#include <svcfiles/FileManagerController.h>

#include <cmnfw/ILogManager.h>

#include <string>

constexpr const char* kFileManagerModule = "FileManager";

struct FileManagerController::Category {
    FileList list;
    int total = 0; // the number of records at the last initialisation
};

namespace fileparts {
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
