// The last system-level error of the process: 0 none, 1 data restored from the backup at start-up,
// 2 system-format mismatch reported by the hardware control (SystemSetupDef::emLastError values).
#pragma once

#include <atomic>

class LastError {
public:
    static LastError* getInstance();
    static void cleanUp();
    virtual ~LastError() = default;

    void setLastError(int error) { mLastError.store(error, std::memory_order_release); }
    int getLastError() const { return mLastError.load(std::memory_order_acquire); }

private:
    LastError() = default;
    std::atomic<int> mLastError{0};
};
