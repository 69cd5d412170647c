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

// The driver double with one ZQM-52 in slot 0, installed for the test. Waits are divided by 10, which
// leaves answered waits a wide margin on a loaded machine (the 3 s configuration wait becomes 300 ms);
// a test that expects a time-out shortens them further with expectTimeOuts().
class DriverTest : public testing_support::TempRoot {
protected:
    DriverTest() : port(driver) {
        driver.setBoard(0, 0x7500);
        driver.setWaitDivisor(10);
    }
    void expectTimeOuts(int divisor = 1000) { driver.setWaitDivisor(divisor); }
    avio_double::AvioDriverDouble driver;
    j4avio::ScopedDriverPort port;
    LogCapture log;
};

} // namespace j4avio_test
