// The last system-level error of the process: 0 none, 1 data restored from the backup at start-up,
// 2 system-format mismatch reported by the hardware control.
#pragma once

#include <payload/SystemSetupDef.h>

#include <atomic>

class LastError {
public:
    static LastError* getInstance();
    static void cleanUp();
    virtual ~LastError() = default;

    void setLastError(SystemSetupDef::emLastError error) {
        mLastError.store(error, std::memory_order_release);
    }
    SystemSetupDef::emLastError getLastError() const { return mLastError.load(std::memory_order_acquire); }

private:
    LastError() = default;
    std::atomic<SystemSetupDef::emLastError> mLastError{SystemSetupDef::LAST_ERROR_NONE};
};
