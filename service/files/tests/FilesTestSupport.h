// Small helpers of the file manager's and the removable-device tests: text conversion and a bounded
// wait.
#pragma once

#include <cmnfw/CommonFunction.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace filestest {

inline std::string narrow(const std::wstring& w) {
    return CommonFunction::wstringToStringType(w);
}
inline std::wstring wide(const std::string& s) {
    return CommonFunction::stringToWstring(s);
}

// Waits for a condition with a guard that only turns a hang into a failure.
inline bool waitUntil(const std::function<bool()>& cond) {
    auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > guard)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace filestest
