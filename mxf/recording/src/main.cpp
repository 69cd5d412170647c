// VX2RecordingService: serves the back-end's recording requests on identity 1007 and records MXF
// through the recording library. The main thread starts the process, then waits until a client
// powers the recording off; a termination signal ends a running recording and the process.
#include <recsvc/RecordingController.h>
#include <recsvc/RecordingFactory.h>
#include <recsvc/RecordingMonitor.h>
#include <recsvc/SystemManager.h>

#include <cmnfw/FreedMemory.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/ProcessStart.h>
#include <cmnfw/SystemSignalHandler.h>
#include <mxfrec/IControl.h>
#include <ptc/ModuleId.h>

#include <j4sys.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Runs on the framework's signal thread: the recording is stopped and its thread waited for, so the
// file is complete; then the process ends at once (no other thread is waited for, nothing is
// destroyed under a running thread).
void onSystemSingleCaught() {
    if (recsvc::RecordingMonitor* monitor = recsvc::RecordingMonitor::getInstance())
        monitor->onSystemSignalCaught();
    std::fflush(nullptr);
    _exit(0);
}

std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}

} // namespace

int main() {
    // Before any thread: a recording's pictures and buffers never stay in the heaps after its end.
    keepLargeBlocksMapped();
    initProcessLocale();
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("RECSVC_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    if (j4sys_init() < 0)
        return 1;
    // Tests move the whole identity block; the installed system keeps the real one.
    PTC::applyTestIdentityBase();
    PTC::setOwnModuleId(toModuleId(recsvc::RecordingFactory::identity()));
    recsvc::RecordingController::setRecorderFactory(
        [](int device, int format) { return createInstance(device, format); });

    registerSystemSignalHandler(&onSystemSingleCaught, "VX2RecordingService");
    INIT_LOGGING(L"Recording");
    recsvc::SystemManager manager;
    manager.systemInitialize();
    LOG_EVENT(L"Initialize", 11, L"Recording initialize Success", 6);

    int status = 0;
    {
        recsvc::RecordingFactory factory;
        if (factory.initialize()) {
            LOG_EVENT(L"Initialize", 11, L"RecordingFactory initialize Success", 6);
            manager.waitPowerOff();
            // The dispatch thread ends and the service goes with its controller, which ends the
            // recording and the recorder's threads: nothing reads the configuration any more.
            factory.closeEndpoint();
            manager.systemUnInitialize();
            LOG_EVENT(L"unInitialize", 903, L"Recording uninitialize Success", 6);
        } else {
            // No client can reach the process: it ends instead of waiting for a power-off.
            LOG_EVENT(3, "Initialize", 11,
                      "RecordingFactory initialize failed: identity %ld cannot be opened",
                      recsvc::RecordingFactory::identity());
            status = 1;
        }
    }
    UNINIT_LOGGING();
    return status;
}
