// VX2MediaService: clip discovery, import and playback for the back-end and the sub panel on identity
// 1008. Incoming calls run on the event receiver's worker thread; the player library's calls and the
// replies that carry results run on the main thread's event loop. The service draws nothing and so
// needs no display.
#include "MediaServiceFactory.h"
#include "MediaServiceMain.h"

#include <QCoreApplication>

#include <cmnfw/ILogManager.h>
#include <cmnfw/ProcessStart.h>
#include <cmnfw/SystemSignalHandler.h>
#include <ptc/ModuleId.h>

#include <j4sys.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Runs on the framework's signal thread: the process ends at once; it keeps nothing to save.
void onSystemSingleCaught() {
    LOG_EVENT(std::string("MediaPlayerService"), 101, std::string("main::onSystemSingleCaught"), 6);
    QCoreApplication::quit();
    std::fflush(nullptr);
    _exit(0);
}

std::mutex gConsole;
void consoleLog(int priority, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG<%d> %s\n", priority, line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    initProcessLocale();
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("MEDIASERVICE_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    // Tests move the whole identity block; the installed system keeps the real one.
    PTC::applyTestIdentityBase();
    PTC::setOwnModuleId(toModuleId(MediaServiceFactory::identity()));

    INIT_LOGGING(L"MediaPlayerService");
    registerSystemSignalHandler(&onSystemSingleCaught, "VX2MediaService");
    QCoreApplication app(argc, argv);
    // Qt takes every locale category from the environment; numbers stay in the "C" form.
    std::setlocale(LC_NUMERIC, "C");

    int status = 0;
    {
        MediaServiceFactory factory;
        const bool listening = factory.initialize();
        MediaServiceMain mediaMain;
        mediaMain.initialize();
        if (listening) {
            status = app.exec();
            LOG_EVENT(std::string("MediaPlayerService"), 101, std::string("quit a.exec"), 6);
        } else {
            // No client could ever reach the service: it ends rather than run without an endpoint.
            LOG_EVENT(std::string("MediaPlayerService"), 101,
                      "cannot open identity " + std::to_string(MediaServiceFactory::identity()), 3);
            status = 1;
        }
    }
    UNINIT_LOGGING();
    return status;
}
