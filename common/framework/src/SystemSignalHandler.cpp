// Signal handling. The handler itself does only what is safe inside a signal handler: termination
// signals set a flag and write one byte to a self-pipe; fatal signals write the call stack with
// backtrace_symbols_fd and plain system calls straight to the system log socket and abort. Nothing
// in the handler takes a lock or allocates, so a signal that arrives while its thread holds the
// logging or the allocator lock cannot deadlock the process.
#include <cmnfw/SystemSignalHandler.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemPath.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <syslog.h>
#include <thread>
#include <unistd.h>

namespace {

struct SignalEntry {
    int signo;
    enum Action { Fatal, Terminate, Ignore } action;
};

const SignalEntry signalsTable[] = {
    {SIGSEGV, SignalEntry::Fatal},  {SIGBUS, SignalEntry::Fatal},      {SIGFPE, SignalEntry::Fatal},
    {SIGQUIT, SignalEntry::Fatal},  {SIGTERM, SignalEntry::Terminate}, {SIGINT, SignalEntry::Terminate},
    {SIGALRM, SignalEntry::Ignore}, {SIGPIPE, SignalEntry::Ignore},    {SIGPWR, SignalEntry::Ignore},
    {SIGUSR1, SignalEntry::Ignore}, {SIGUSR2, SignalEntry::Ignore},
};

std::atomic<void (*)()> g_pCallBackFun{nullptr};
std::string g_strProcessName;
std::atomic<bool> g_bIsInited{false};
std::mutex g_registerMutex;

volatile sig_atomic_t g_terminationPending = 0;
int g_wakePipe[2] = {-1, -1};
std::atomic<unsigned> g_handledCount{0};

// Prepared at registration for the fatal path: the system log socket address, the message prefix
// "<priority>ident[pid]: " and a pipe through which backtrace_symbols_fd hands over each frame.
struct FatalSink {
    sockaddr_un address;
    socklen_t addressLength;
    std::string prefix;
};
std::atomic<const FatalSink*> g_fatalSink{nullptr};
int g_symbolPipe[2] = {-1, -1};

// ---- async-signal-safe output ----

struct Line {
    char text[1024];
    size_t len = 0;
    void add(const char* s, size_t n) {
        for (size_t i = 0; i < n && len < sizeof text; ++i)
            text[len++] = s[i];
    }
    void add(const char* s) { add(s, strlen(s)); }
    void add(unsigned long v) {
        char digits[24];
        size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            add(&digits[--n], 1);
    }
};

void emit(int sock, const FatalSink* sink, const Line& message) {
    if (sock >= 0 && sink) {
        Line datagram;
        datagram.add(sink->prefix.data(), sink->prefix.size());
        datagram.add("[");
        datagram.add(static_cast<unsigned long>(syscall(SYS_gettid)));
        datagram.add("]: ");
        datagram.add(message.text, message.len);
        if (send(sock, datagram.text, datagram.len, MSG_NOSIGNAL) >= 0)
            return;
    }
    Line out;
    out.add(message.text, message.len);
    out.add("\n");
    ssize_t ignored = write(STDERR_FILENO, out.text, out.len);
    (void)ignored;
}

void writeBacktrace() {
    const FatalSink* sink = g_fatalSink.load(std::memory_order_acquire);
    int sock = -1;
    if (sink) {
        sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (sock >= 0 &&
            connect(sock, reinterpret_cast<const sockaddr*>(&sink->address), sink->addressLength) != 0) {
            close(sock);
            sock = -1;
        }
    }
    void* frames[64];
    int n = backtrace(frames, 64);
    Line header;
    header.add("BACKTRACE: ");
    header.add(static_cast<unsigned long>(n));
    header.add(" stack frames:");
    emit(sock, sink, header);
    for (int i = 0; i < n; ++i) {
        Line frame;
        frame.add(" #");
        frame.add(static_cast<unsigned long>(i));
        frame.add(" ");
        if (g_symbolPipe[1] >= 0) {
            backtrace_symbols_fd(&frames[i], 1, g_symbolPipe[1]);
            char symbol[512];
            ssize_t got = read(g_symbolPipe[0], symbol, sizeof symbol);
            while (got > 0 && (symbol[got - 1] == '\n'))
                --got;
            if (got > 0)
                frame.add(symbol, static_cast<size_t>(got));
            // Drop whatever of a very long symbol did not fit.
            while (read(g_symbolPipe[0], symbol, sizeof symbol) > 0) {
            }
        }
        emit(sock, sink, frame);
    }
    if (sock >= 0)
        close(sock);
}

void handleSignal(int signo) {
    int savedErrno = errno;
    if (signo > 15) {
        errno = savedErrno;
        return;
    }
    switch (signo) {
    case SIGQUIT:
    case SIGBUS:
    case SIGFPE:
    case SIGSEGV:
        writeBacktrace();
        abort();
    case SIGINT:
    case SIGTERM:
        g_terminationPending = 1;
        if (g_wakePipe[1] >= 0) {
            char byte = static_cast<char>(signo);
            ssize_t ignored = write(g_wakePipe[1], &byte, 1);
            (void)ignored;
        }
        break;
    default:
        break;
    }
    errno = savedErrno;
}

void signalThread() {
    // Termination signals are taken by the other threads; this one only runs their callbacks.
    sigset_t set;
    sigemptyset(&set);
    for (const auto& e : signalsTable)
        if (e.action != SignalEntry::Fatal)
            sigaddset(&set, e.signo);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    for (;;) {
        pollfd p{g_wakePipe[0], POLLIN, 0};
        if (poll(&p, 1, -1) < 0 && errno != EINTR)
            return;
        runPendingSignalCallback();
    }
}

bool makePipe(int fds[2]) {
    return pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0;
}

void prepareFatalSink(const char* processName) {
    auto* sink = new FatalSink(); // lives as long as the process: the handler may read it any time
    std::memset(&sink->address, 0, sizeof sink->address);
    sink->address.sun_family = AF_UNIX;
    std::string path = livePath("/dev/log");
    if (path.empty() || path.size() >= sizeof sink->address.sun_path) {
        delete sink;
        return;
    }
    memcpy(sink->address.sun_path, path.c_str(), path.size() + 1);
    sink->addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    sink->prefix = "<" + std::to_string(LOG_LOCAL0 | LOG_INFO) + ">" + (processName ? processName : "") +
                   "[" + std::to_string(getpid()) + "]: ";
    g_fatalSink.store(sink, std::memory_order_release);
}

} // namespace

void registerSystemSignalHandler(void (*callback)(), const char* processName, bool startSignalThread) {
    std::lock_guard<std::mutex> lock(g_registerMutex);
    g_pCallBackFun.store(callback, std::memory_order_release);
    g_strProcessName = processName ? processName : "";
    if (g_bIsInited.load())
        return;

    if (!makePipe(g_wakePipe))
        LOG_EVENT(3, "Signal", 101, "pipe2: %s", strerror(errno));
    if (!makePipe(g_symbolPipe))
        LOG_EVENT(3, "Signal", 101, "pipe2: %s", strerror(errno));
    prepareFatalSink(processName);
    // The first backtrace() loads the unwinder; do it now, not inside a handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: an interrupted system call fails with EINTR
    for (const auto& e : signalsTable)
        if (sigaction(e.signo, &action, nullptr) != 0)
            LOG_EVENT(3, "Signal", 101, "sigaction(%d): %s", e.signo, strerror(errno));

    if (startSignalThread && g_wakePipe[0] >= 0) {
        try {
            std::thread(signalThread).detach(); // runs for the life of the process
        } catch (const std::exception& e) {
            LOG_EVENT(3, "Signal", 101, "signal thread not started: %s", e.what());
        }
    }
    g_bIsInited.store(true);
}

int systemSignalFd() {
    return g_wakePipe[0];
}

void runPendingSignalCallback() {
    char drain[64];
    while (g_wakePipe[0] >= 0 && read(g_wakePipe[0], drain, sizeof drain) > 0) {
    }
    if (!g_terminationPending)
        return;
    g_terminationPending = 0;
    if (auto callback = g_pCallBackFun.load(std::memory_order_acquire)) {
        try {
            callback();
        } catch (...) {
            LOG_EVENT(3, "Signal", 101, "%s caught exception", "signal callback");
        }
    }
    g_handledCount.fetch_add(1);
}

unsigned systemSignalCount() {
    return g_handledCount.load();
}
