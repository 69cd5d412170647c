// How a job thread reaches the file manager service: through a link that the service cuts when it
// goes away, so that a thread still finishing its last file never calls into a freed service.
#pragma once

#include <memory>
#include <mutex>

class FileManagerController;

class FileJobLink {
public:
    explicit FileJobLink(FileManagerController* service) : mService(service) {}

    // Runs fn with the service while it exists; returns whether it did.
    template <typename Fn> bool with(Fn fn) {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mService)
            return false;
        fn(*mService);
        return true;
    }
    void cut() {
        std::lock_guard<std::mutex> lock(mLock);
        mService = nullptr;
    }

private:
    std::mutex mLock;
    FileManagerController* mService;
};
