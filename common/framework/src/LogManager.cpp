// Logging: caller text is never used as a format. Printf-style messages are formatted first into a
// string of their own length; the composed line is then written with a fixed format, cut at
// LogManager::kMaxLine bytes on a UTF-8 boundary.
#include <cmnfw/LogManager.h>

#include <cmnfw/Singleton.h>
#include <cmnfw/SystemPath.h>
#include <cmnfw/Utf8.h>
#include <j4sys.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <list>
#include <sys/time.h>
#include <syslog.h>
#include <thread>
#include <unistd.h>

namespace {

std::wstring gProcName;
std::atomic<ILogManager*> gLogManager{nullptr};

// Every write goes through this lock: one line is one write and one flush, and lines of the threads
// of a process never mix.
std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

std::string vformat(const char* format, va_list args) {
    if (!format)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    vsnprintf(&out[0], out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

FILE* openLog(const char* absPath) {
    std::string path = sysPath(absPath);
    return path.empty() ? nullptr : fopen(path.c_str(), "a+");
}

} // namespace

namespace {
LazySingleton<LogManager> gLogManagerInstance;
}

LogManager::LogManager() {
    j4sys_init();
    mProcName = wstringToStringType(gProcName);
    // The library keeps the identity pointer for as long as the process writes to the system log,
    // which goes on after logging is shut down; the copy is therefore never freed.
    static auto* identities = new std::list<std::string>();
    identities->push_back(mProcName);
    j4sys_openlog(identities->back().c_str(), LOG_PID, LOG_LOCAL0);
    if (!mOpeLog)
        mOpeLog = openLog("/var/log/j4_ope.log");
    if (!mDebugLog)
        mDebugLog = openLog("/var/log/j4_ope_debug.log");
}

LogManager::~LogManager() {
    std::lock_guard<std::mutex> lock(writeMutex());
    for (FILE** f : {&mOpeLog, &mDebugLog, &mCameraLog}) {
        if (*f)
            fclose(*f);
        *f = nullptr;
    }
}

LogManager* LogManager::getInstance() {
    return gLogManagerInstance.get([] { return new LogManager(); });
}

void LogManager::clearUp() {
    gLogManagerInstance.reset();
}

ILogManager* ILogManager::getInstance() {
    return LogManager::getInstance();
}
void ILogManager::clearUp() {
    LogManager::clearUp();
}

void LogManager::lockForTest() {
    writeMutex().lock();
}
void LogManager::unlockForTest() {
    writeMutex().unlock();
}

std::string LogManager::wstringToStringType(const std::wstring& text) {
    return utf8::ws2sOrReplace(text);
}

std::string LogManager::intToStringType(int value) {
    return std::to_string(value);
}

std::string LogManager::getProcID() {
    return intToStringType(static_cast<int>(getpid()));
}

std::string LogManager::getCurrentTime() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // localtime_r does not look at TZ again by itself; a time-zone change must show in the next line.
    // tzset replaces the library's zone state, which the C library guards with a lock of its own that
    // the thread checker cannot see: one lock of ours around the re-read and the conversion makes the
    // order plain to every reader.
    static std::mutex zoneMutex;
    struct tm tm;
    {
        std::lock_guard<std::mutex> lock(zoneMutex);
        tzset();
        if (!localtime_r(&tv.tv_sec, &tm))
            return std::string();
    }
    char date[64];
    if (strftime(date, sizeof date, "%FT%T", &tm) == 0)
        return std::string();
    long minutes = tm.tm_gmtoff / 60; // whole minutes, toward zero
    char sign = tm.tm_gmtoff >= 0 ? '+' : '-';
    long absMinutes = minutes < 0 ? -minutes : minutes;
    return format("%s.%06ld%c%02ld:%02ld", date, static_cast<long>(tv.tv_usec), sign, absMinutes / 60,
                  absMinutes % 60);
}

void LogManager::putSyslog(int level, const std::string& module, int code, const std::string& text) {
    std::string msg = format("%s %03d: %s", module.c_str(), code, text.c_str());
    msg.resize(utf8::cutLength(msg, kMaxLine));
    std::lock_guard<std::mutex> lock(writeMutex());
    j4sys_syslog(level, "%s", msg.c_str());
}

void LogManager::putLine(FILE* stream, const std::string& module, int code, const std::string& text) {
    if (!stream)
        return;
    std::string line =
        format("%s localhost %s[%d]: [%s] %03d: %s", getCurrentTime().c_str(), mProcName.c_str(),
               static_cast<int>(getpid()), module.c_str(), code, text.c_str());
    // A cut line keeps its line end, so the next line starts on a line of its own.
    line.resize(utf8::cutLength(line, kMaxLine - 1));
    line += '\n';
    std::lock_guard<std::mutex> lock(writeMutex());
    if (fwrite(line.data(), 1, line.size(), stream) == line.size())
        fflush(stream);
}

void LogManager::putLog(FILE* stream, const char* module, int code, const char* format, va_list args) {
    if (!stream)
        return;
    putLine(stream, module ? module : "", code, vformat(format, args));
}

void LogManager::logEvent(const std::wstring& module, int code, const std::wstring& text, int level) {
    putSyslog(level, wstringToStringType(module), code, wstringToStringType(text));
}

void LogManager::logEvent(const std::string& module, int code, const std::string& text, int level) {
    putSyslog(level, module, code, text);
}

void LogManager::logEvent(int level, const char* module, int code, const char* format, va_list args) {
    putSyslog(level, module ? module : "", code, vformat(format, args));
}

void LogManager::logUserOperate(const std::wstring& module, int code, const std::wstring& text) {
    putLine(mOpeLog, wstringToStringType(module), code, wstringToStringType(text));
}

void LogManager::logUserOperate(const char* module, int code, const char* format, va_list args) {
    putLog(mOpeLog, module, code, format, args);
}

void LogManager::logDebugOperate(const std::wstring& module, int code, const std::wstring& text) {
    putLine(mDebugLog, wstringToStringType(module), code, wstringToStringType(text));
}

void LogManager::logDebugCamera(const char* module, int code, const char* format, va_list args) {
    putLog(mCameraLog, module, code, format, args);
}

// ---- free functions ----

namespace {
// The loggers in a call right now. A thread that found the manager holds it as a use for its whole
// call; the shut-down takes the manager away first and then waits for the uses under way before it
// destroys it. (Sequentially consistent: a use counts itself before it looks at the pointer, the
// shut-down clears the pointer before it looks at the count, so one of the two sees the other.)
std::atomic<int> gUses{0};
// How long the shut-down waits for a use to end; one that takes longer (a line stuck on a full log
// socket) keeps the manager, which is then never destroyed.
constexpr auto kUseWait = std::chrono::seconds(2);

class Use {
public:
    Use() {
        gUses.fetch_add(1);
        mManager = gLogManager.load();
    }
    ~Use() { gUses.fetch_sub(1); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ILogManager* operator->() const { return mManager; }
    explicit operator bool() const { return mManager != nullptr; }

private:
    ILogManager* mManager;
};
} // namespace

void INIT_LOGGING(const std::wstring& name) {
    gProcName = name;
    gLogManager.store(LogManager::getInstance());
}

void UNINIT_LOGGING() {
    gLogManager.store(nullptr);
    // Threads that still log (a back-end's receiver running the panels' last calls at its power-off,
    // its timers' lines) may be inside the manager: it goes once none is.
    const auto until = std::chrono::steady_clock::now() + kUseWait;
    while (gUses.load() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return;
        std::this_thread::yield();
    }
    LogManager::clearUp();
}

void LOG_EVENT(const std::wstring& module, int code, const std::wstring& text, int level) {
    if (Use m{})
        m->logEvent(module, code, text, level);
}

void LOG_EVENT(const std::string& module, int code, const std::string& text, int level) {
    if (Use m{})
        m->logEvent(module, code, text, level);
}

void LOG_EVENT(int level, const char* module, int code, const char* format, ...) {
    Use m;
    if (!m)
        return;
    va_list ap;
    va_start(ap, format);
    m->logEvent(level, module, code, format, ap);
    va_end(ap);
}

void LOG_USER_OPERATE(const std::wstring& module, int code, const std::wstring& text) {
    if (Use m{})
        m->logUserOperate(module, code, text);
}

void LOG_USER_OPERATE(const char* module, int code, const char* format, ...) {
    Use m;
    if (!m)
        return;
    va_list ap;
    va_start(ap, format);
    m->logUserOperate(module, code, format, ap);
    va_end(ap);
}

void LOG_DEBUG_OPERATE(const std::wstring& module, int code, const std::wstring& text) {
    if (Use m{})
        m->logDebugOperate(module, code, text);
}

void LOG_DEBUG_CAMERA(const char* module, int code, const char* format, ...) {
    Use m;
    if (!m)
        return;
    va_list ap;
    va_start(ap, format);
    m->logDebugCamera(module, code, format, ap);
    va_end(ap);
}
