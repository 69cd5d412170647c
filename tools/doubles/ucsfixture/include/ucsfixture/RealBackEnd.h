#pragma once

#include <string>
#include <sys/types.h>

namespace ucsfixture {

// The real back-end (UnitControlService on the emulated card, factory data) for a C++ test, the same
// one the Python tests use: ucsfixture.py claims an identity block, makes a temporary root, starts
// the worker double, the platform-daemon double and the back-end, and waits for its ready line. The
// test's environment names the programs as for the Python tests (ORVANTA_BUILD, UCS_PROGRAM,
// SYSDAEMONS, PTC_WORKERS, PTC_CATALOGUE). Everything stops when the object goes, or when the test
// process ends, since the fixture stops once its standard input closes.
class RealBackEnd {
public:
    // Starts it and waits for the back-end's ready line (at most guardSeconds).
    explicit RealBackEnd(int guardSeconds = 180);
    ~RealBackEnd();
    RealBackEnd(const RealBackEnd&) = delete;
    RealBackEnd& operator=(const RealBackEnd&) = delete;

    bool ready() const { return mBase > 0; }
    // What went wrong when it is not ready.
    const std::string& error() const { return mError; }
    int base() const { return mBase; }
    int identity(int offset) const { return mBase + offset; }
    const std::string& root() const { return mRoot; }
    // The file the back-end's output (its log, the card emulation's "Em" lines) is copied to as it
    // comes; read it while the back-end runs.
    const std::string& logPath() const { return mLogPath; }

    // Points this process at the block and the root: PTC_TEST_IDENTITY_BASE, QV_ROOT, QV_PREFIX,
    // QV_DATA, J4SYS_NO_FALLBACK. Call before the framework reads them.
    void applyEnvironment() const;

private:
    void stop();

    pid_t mChild = -1;
    int mToChild = -1;
    int mFromChild = -1;
    int mBase = 0;
    std::string mRoot;
    std::string mLogPath;
    std::string mError;
};

} // namespace ucsfixture
