// Captures what the library logs, through its log hook, for the duration of a test.
#pragma once

#include <j4sys.h>

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

struct LoggedLine {
    int priority;
    std::string text;                           // the message without the "[tid]: " prefix
    std::chrono::steady_clock::time_point at{}; // when the library logged it
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<LoggedLine> lines() const;
    bool contains(const std::string& fragment) const;
    size_t size() const;
    void clear();

private:
    static void hook(int priority, const char* line, void* ctx);
    mutable std::mutex mutex_;
    std::vector<LoggedLine> lines_;
};
