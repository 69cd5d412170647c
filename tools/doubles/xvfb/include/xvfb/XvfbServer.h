// A private X server for one test process: Xvfb started from a GoogleTest global environment in its own
// mount namespace with a private /tmp, reached on its abstract socket. The environment sets DISPLAY and
// the Mesa software-rendering variables; an existing DISPLAY is never used. Where namespaces are
// refused (or Xvfb cannot start) no display exists and XVFB_REQUIRE_DISPLAY() skips with the reason.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <string>

namespace xvfb {

class XvfbServer {
public:
    XvfbServer() = default;
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Starts Xvfb with a 1920 x 1848 x 24 screen and GLX; true when it reported its display.
    bool start();
    void stop();
    bool running() const { return pid_ > 0; }
    const std::string& display() const { return display_; } // ":N"
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

// The global environment of a GUI or GL test program: one Xvfb for the whole program.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Empty when no display could be started; skipReason() then says why.
    static const std::string& display();
    static const std::string& skipReason();

protected:
    static void setSkipReason(const std::string& reason);
};

} // namespace xvfb

#define XVFB_REQUIRE_DISPLAY()                                                                               \
    do {                                                                                                     \
        if (::xvfb::XvfbEnvironment::display().empty())                                                      \
            GTEST_SKIP() << ::xvfb::XvfbEnvironment::skipReason();                                           \
    } while (0)
