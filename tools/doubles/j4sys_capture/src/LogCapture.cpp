#include <j4sys_capture/LogCapture.h>

#include <cstring>

LogCapture::LogCapture() {
    j4sys_set_log_hook(&LogCapture::hook, this);
}
LogCapture::~LogCapture() {
    j4sys_set_log_hook(nullptr, nullptr);
}

void LogCapture::hook(int priority, const char* line, void* ctx) {
    auto* self = static_cast<LogCapture*>(ctx);
    const auto at = std::chrono::steady_clock::now();
    std::string s(line);
    // strip the "[tid]: " prefix the library adds
    if (!s.empty() && s[0] == '[') {
        auto p = s.find("]: ");
        if (p != std::string::npos)
            s = s.substr(p + 3);
    }
    std::lock_guard<std::mutex> lock(self->mutex_);
    self->lines_.push_back({priority, s, at});
}

std::vector<LoggedLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_.size();
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}
