// VX2StreamingService: the streaming process on identity 1005. The back-end reaches the streaming
// control centre through the endpoint; the main thread sleeps until a power-off request.
#include <streaming_app/PowerOff.h>
#include <streaming_app/StreamingServiceFactory.h>

#include <cmnfw/FreedMemory.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/ProcessStart.h>
#include <cmnfw/SystemSignalHandler.h>
#include <ptc/ModuleId.h>
#include <streaming_common/StreamingMonitor.h>
#include <streaming_rcc/RccSetting.h>

#include <j4sys.h>

#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Runs on the framework's signal thread: the lines are switched off (a recording is closed and
// readable), then the process ends at once without the shut-down sequence.
void onSystemSingleCaught() {
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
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

long streamingServiceMain() {
    INIT_LOGGING(L"StreamingService");
    registerSystemSignalHandler(&onSystemSingleCaught, "VX2StreamingService");
    auto* manager = new SystemManager();
    manager->systemInitialize();
    LOG_EVENT(LOG_INFO, "Initialize", 10, "StreamingService initialize Success");
    auto* factory = new StreamingServiceFactory();
    if (!factory->initialize()) {
        // Nobody could ever reach the service or ask it to power off: it ends rather than wait.
        LOG_EVENT(LOG_ERR, "Initialize", 310, "StreamingService cannot open identity %ld",
                  StreamingServiceFactory::identity());
        std::fflush(nullptr);
        _exit(1);
    }
    std::printf("-------------------------------\n");
    std::printf("-- streaming service init ok --\n");
    std::printf("-------------------------------\n");
    std::fflush(stdout);
    manager->waitPowerOff();
    manager->systemUnInitialize();
    UNINIT_LOGGING();
    delete factory;
    delete manager;
    return 0;
}

} // namespace

int main() {
    // Before any thread: a stream's pictures and buffers never stay in the heaps after its end.
    keepLargeBlocksMapped();
    initProcessLocale();
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("STREAMING_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    if (j4sys_init() < 0)
        return -1;
    // Tests move the whole identity block; the installed system keeps the real one.
    PTC::applyTestIdentityBase();
    PTC::setOwnModuleId(toModuleId(StreamingServiceFactory::identity()));
    // A save of the last state that a cut ended leaves its temporary beside the file. The folder is this
    // service's own (the back-end's start leaves it alone, as this service writes there at its start).
    // The last state itself is not deleted here: the remote-control start replaces it from the defaults,
    // and keeps it when those cannot be read.
    const std::string lastData = rccLastDataPath();
    if (!lastData.empty())
        j4sys_remove_write_temporaries(lastData.substr(0, lastData.rfind('/')).c_str(), 0);
    streamingServiceMain();
    return 0;
}
