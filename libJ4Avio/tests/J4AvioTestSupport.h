// Shared pieces of the card library's tests: a fixture with the driver double installed (waits
// divided so that no test sleeps through a full wait of the library), the log captured, and a bounded
// condition wait.
#pragma once

#include <avio_driver/AvioDriverDouble.h>
#include <fixtures/TempRoot.h>
#include <j4avio_seam/DriverPort.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace j4avio_test {

inline bool waitFor(const std::function<bool()>& condition,
                    std::chrono::seconds guard = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline int countLines(const LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& l : log.lines())
        if (l.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

// The driver double with one ZQM-52 in slot 0, installed for the test; waits are divided by 200 (the
// 1 s interrupt wait becomes 5 ms, the 20 s reply wait 100 ms).
class DriverTest : public testing_support::TempRoot {
protected:
    DriverTest() : port(driver) {
        driver.setBoard(0, 0x7500);
        driver.setWaitDivisor(200);
    }
    avio_double::AvioDriverDouble driver;
    j4avio::ScopedDriverPort port;
    LogCapture log;
};

} // namespace j4avio_test
