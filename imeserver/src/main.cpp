// imeserver: the input-method server of the soft keyboard on identity 1004. Keys are composed by
// the current input method one at a time, in the receiver's turn (on the connection thread that read
// a key finding the receiver idle, else on the receiver's worker); the main thread runs the event loop.
#include <imeserver/IMEFactory.h>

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
#include <syslog.h>

namespace {

// Runs on the framework's signal thread: the process ends at once; nothing it holds needs saving.
void onSystemSingleCaught() {
    std::fflush(nullptr);
    _exit(0);
}

std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}

// Owns the factory for the life of the event loop.
class InItial {
public:
    InItial() : mFactory(new IMEFactory()) { mOpen = mFactory->initialize(); }
    ~InItial() { delete mFactory; }
    InItial(const InItial&) = delete;
    InItial& operator=(const InItial&) = delete;
    bool open() const { return mOpen; }

private:
    IMEFactory* mFactory;
    bool mOpen = false;
};

} // namespace

int main(int argc, char** argv) {
    initProcessLocale();
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("IME_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    if (j4sys_init() < 0)
        return -1;
    // Tests move the whole identity block; the installed system keeps the real one.
    PTC::applyTestIdentityBase();
    PTC::setOwnModuleId(toModuleId(IMEFactory::identity()));
    registerSystemSignalHandler(&onSystemSingleCaught, "IME");

    QCoreApplication app(argc, argv);
    // Qt takes every locale category from the environment; numbers stay in the "C" form.
    std::setlocale(LC_NUMERIC, "C");
    INIT_LOGGING(L"IME");

    int status = 0;
    {
        InItial initial;
        if (initial.open()) {
            LOG_EVENT(LOG_INFO, "IME", 300, "imeserver listens at %ld", IMEFactory::identity());
            status = app.exec();
        } else {
            // No keyboard can reach the process: it ends rather than run without clients.
            LOG_EVENT(LOG_ERR, "IME", 300, "imeserver cannot open identity %ld", IMEFactory::identity());
            status = 1;
        }
    }
    UNINIT_LOGGING();
    return status;
}
