#include "AvioLog.h"

#include <cstdarg>
#include <cstdio>

extern "C" void j4sys_syslog(int priority, const char* format, ...) __attribute__((weak));

namespace j4avio {

void avioLog(int priority, const char* format, ...) {
    char line[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (j4sys_syslog)
        j4sys_syslog(priority, "%s", line);
    else
        syslog(priority, "%s", line);
}

int sprintf_s(char* buffer, int size, const char* format, ...) {
    if (!buffer || size <= 0)
        return -1;
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(buffer, static_cast<size_t>(size), format, ap);
    va_end(ap);
    return n;
}

std::string line(const char* format, ...) {
    char text[256];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    return text;
}

} // namespace j4avio
