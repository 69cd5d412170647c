// The back-end service process: logging and the system library first, then the start-up sequence; the
// main thread then waits until the power-off sequence or a termination signal ends the run, and takes
// the back-end down.
#include "SystemManager.h"

#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemSignalHandler.h>
#include <svcsystem/PowerManager.h>
#include <svcsystem/PowerStatus.h>
#include <svcsystem/SystemSetupManager.h>

#include <j4sys.h>
#include <j4sys_power.h>
#include <ptc/ModuleId.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <syslog.h>

namespace {
// Set when a termination signal ended the wait: the shut-down then leaves the power on.
std::atomic<bool> bErrorSingleCaught{false};

// Runs on the signal thread of the framework, never inside the handler itself.
void onSystemSingleCaught() {
    bErrorSingleCaught = true;
    if (PowerStatus* status = PowerStatus::getInstance())
        status->exitProcess();
}

const char* const j4app_build_date = __DATE__ " " __TIME__;

std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}
} // namespace

int main() {
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("UCS_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    INIT_LOGGING(L"Common");
    j4sys_syslog(LOG_INFO, "%s 000: Application Version %s built on %s", "main",
                 SystemSetupManager::j4app_version, j4app_build_date);
    if (j4sys_init() < 0)
        return -1;
    // The back-end is what changes the network, clock and mount settings: what a change cut short left
    // beside those files goes before anything reads them.
    j4sys_remove_system_write_temporaries();
    // Tests move the whole identity block; the installed system keeps the real one.
    PTC::applyTestIdentityBase();
    try {
        registerSystemSignalHandler(&onSystemSingleCaught, "UnitControlService");
        j4sys_syslog(LOG_INFO, "%s 201: registerSystemSignalHandler registered", "main");
        SystemManager manager;
        j4sys_syslog(LOG_INFO, "%s 202: SystemManager contructed", "main");
        if (manager.systemInit())
            j4sys_syslog(LOG_INFO, "%s 203: UCS is initialized success", "main");
        else
            LOG_EVENT(LOG_ERR, "Initialize", 101, "%s", "UCS initialize failed");

        // Without a power manager (start-up failed early) only a termination signal ends the wait.
        PowerStatus* status = PowerStatus::getInstance();
        if (auto* power = status ? static_cast<PowerManager*>(status->getPowerManagerInstance()) : nullptr)
            power->inProcessing();
        else if (status)
            status->inProcessing();

        const bool signalled = bErrorSingleCaught.load();
        // The safety net of the power-off path: the power goes in 60 s whatever happens next.
        if (!signalled)
            j4sys_delayed_shutdown(60);
        manager.systemUninit(signalled);
    } catch (...) {
        j4sys_syslog(LOG_ERR, "%s 300: UCS caught exception", "main");
    }
    return 0;
}
