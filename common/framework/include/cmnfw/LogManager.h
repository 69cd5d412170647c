// The process's logging singleton behind ILogManager: holds the identity and the two open log files.
#pragma once

#include <cmnfw/ILogManager.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

class LogManager : public ILogManager {
public:
    static LogManager* getInstance();
    static void clearUp();

    void logEvent(const std::wstring& module, int code, const std::wstring& text, int level) override;
    void logEvent(const std::string& module, int code, const std::string& text, int level) override;
    void logEvent(int level, const char* module, int code, const char* format, va_list args) override;
    void logUserOperate(const std::wstring& module, int code, const std::wstring& text) override;
    void logUserOperate(const char* module, int code, const char* format, va_list args) override;
    void logDebugOperate(const std::wstring& module, int code, const std::wstring& text) override;
    void logDebugCamera(const char* module, int code, const char* format, va_list args) override;
    ~LogManager() override;

    // Longest line written to the system log or a log file, in bytes (a file line's "\n" included).
    static constexpr size_t kMaxLine = 4096;

    static std::string wstringToStringType(const std::wstring& text);
    // Local time "%FT%T", microseconds and the UTC offset: 2015-01-13T13:45:29.004211+09:00.
    static std::string getCurrentTime();
    static std::string intToStringType(int value);
    static std::string getProcID();

    // Test hook: hold the lock every log write takes, as a thread in the middle of a write would.
    static void lockForTest();
    static void unlockForTest();

private:
    LogManager();
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    void putLog(FILE* stream, const char* module, int code, const char* format, va_list args);
    void putLine(FILE* stream, const std::string& module, int code, const std::string& text);
    void putSyslog(int level, const std::string& module, int code, const std::string& text);

    FILE* mOpeLog = nullptr;
    FILE* mDebugLog = nullptr;
    FILE* mCameraLog = nullptr; // nothing opens it: camera debug lines are dropped
    std::string mProcName;
};
