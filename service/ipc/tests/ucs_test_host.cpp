// The back-end as far as it is built, for tests that talk to it from other processes: the process
// factory with every service it serves, at the identity block the test chose (PTC_TEST_IDENTITY_BASE),
// until SIGTERM. Standard output carries "ready" (or "failed") once start-up is done, and with
// UCS_HOST_LOG set every log line as "LOG <line>". Standard input takes test commands:
//   printlog <text>   writes <text> to the print log (module "TEST", code 1)
#include <svcipc/CommonFactory.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <ptclogrelay/PrintLog.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {
std::mutex gOut;

void print(const std::string& line) {
    std::lock_guard<std::mutex> lock(gOut);
    std::cout << line << std::endl;
}

void logLine(int, const char* line, void*) {
    print(std::string("LOG ") + line);
}

void commands() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("printlog ", 0) == 0) {
            std::string text = line.substr(9);
            PrintLog::getInstance()->writeLog(L"TEST", 1, std::wstring(text.begin(), text.end()));
            print("printed");
        }
    }
}
} // namespace

int main(int argc, char** argv) {
    // Termination arrives through sigwait on this thread only.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);

    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--worker-wait-ms") == 0)
            CommonFactory::setWorkerWaitBound(std::chrono::milliseconds(atol(argv[i + 1])));
    }
    PTC::applyTestIdentityBase();
    if (getenv("UCS_HOST_LOG"))
        j4sys_set_log_hook(&logLine, nullptr);
    INIT_LOGGING(L"Common");

    bool ok = CommonFactory::getInstance()->initialize();
    print(ok ? "ready" : "failed");
    std::thread(commands).detach();

    int sig = 0;
    sigwait(&stop, &sig);
    print("stopping");
    std::fflush(stdout);
    // The services and the endpoint live until the process ends, as in the back-end itself.
    std::_Exit(ok ? 0 : 1);
}
