// Child process of the signal tests. Modes:
//   term     - registers a callback (after a first one it replaces), holds the logging lock on the main
//              thread, prints "READY <main tid>", and ends with 0 once the callback has run.
//   ignored  - no callback: ignored signals and SIGPIPE leave it running; prints "READY", and after a
//              SIGTERM prints "ALIVE" and ends with 0.
//   segv     - dereferences a null pointer; fatal <n> raises signal n.
#include <cmnfw/ILogManager.h>
#include <cmnfw/LogManager.h>
#include <cmnfw/SystemSignalHandler.h>
#include <j4sys.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

std::mutex m;
std::condition_variable cv;
bool started = false, done = false;

long tid() {
    return syscall(SYS_gettid);
}

void say(const std::string& s) {
    std::string line = s + "\n";
    ssize_t ignored = write(STDOUT_FILENO, line.data(), line.size());
    (void)ignored;
}

void logToStdout(int, const char* line, void*) {
    say(std::string("LOG ") + line);
}

void replacedCallback() {
    say("REPLACED CALLBACK RAN");
}

void callback() {
    {
        std::lock_guard<std::mutex> lock(m);
        started = true;
    }
    cv.notify_all();
    LOG_EVENT(6, "Signal", 101, "callback on %ld", tid()); // waits for the logging lock
    say("CALLBACK tid=" + std::to_string(tid()));
    // Notified under the lock: the main thread, which then returns and destroys cv at exit, cannot
    // see done before the notification is over.
    std::lock_guard<std::mutex> lock(m);
    done = true;
    cv.notify_all();
}

int term() {
    registerSystemSignalHandler(replacedCallback, "sigchild");
    registerSystemSignalHandler(callback, "sigchild");
    LogManager::lockForTest();
    // ThreadSanitizer sets up a thread's signal state on the thread's first blocking call, and a
    // signal that arrives while it does so is lost; one short sleep sets it up before the test's
    // signal can come.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    say("READY " + std::to_string(tid()));
    std::unique_lock<std::mutex> lock(m);
    cv.wait(lock, [] { return started; });
    LogManager::unlockForTest();
    cv.wait(lock, [] { return done; });
    say("EXIT");
    return 0;
}

int ignored() {
    registerSystemSignalHandler(nullptr, "sigchild");
    for (int s : {SIGALRM, SIGPWR, SIGUSR1, SIGUSR2, SIGPIPE})
        raise(s);
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0)
        return 2;
    close(sv[1]);
    ssize_t w = write(sv[0], "x", 1);
    say(std::string("WRITE ") + (w < 0 && errno == EPIPE ? "EPIPE" : "other"));
    say("READY " + std::to_string(tid()));
    // Wait until the signal thread has taken the SIGTERM's turn (the test's guard bounds this).
    while (systemSignalCount() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    say("ALIVE");
    return 0;
}

} // namespace

// A real invalid access, not raise(): the handler must cope with a fault in the middle of code. The
// undefined-behaviour checker is kept out of it, so the fault reaches the handler in sanitizer builds.
__attribute__((no_sanitize("undefined"), noinline)) static void writeThroughNull() {
    volatile int* volatile p = nullptr; // read back at run time: the compiler cannot drop the store
    *p = 1;
}

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    j4sys_init();
    j4sys_set_log_hook(logToStdout, nullptr);
    INIT_LOGGING(L"sigchild");
    std::string mode = argv[1];
    if (mode == "term")
        return term();
    if (mode == "ignored")
        return ignored();
    registerSystemSignalHandler(callback, "sigchild");
    if (mode == "segv")
        writeThroughNull();
    if (mode == "fatal" && argc > 2)
        raise(atoi(argv[2]));
    say("NOT ENDED");
    return 3;
}
