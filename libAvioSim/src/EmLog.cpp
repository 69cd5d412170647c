#include "EmLog.h"

#include <cstdarg>
#include <cstdio>
#include <syslog.h>

// Resolved from the host process when it has libj4sys; a host without it still loads the library.
extern "C" void j4sys_syslog(int priority, const char* format, ...) __attribute__((weak));

namespace avsim {

void emLog(const char* format, ...) {
    char line[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(line, sizeof line, format, ap);
    va_end(ap);
    if (j4sys_syslog)
        j4sys_syslog(LOG_INFO, "%s", line);
    else
        syslog(LOG_INFO, "%s", line);
}

void emLogText(const char* line) {
    if (j4sys_syslog)
        j4sys_syslog(LOG_INFO, "%s", line);
    else
        syslog(LOG_INFO, "%s", line);
}

const char* EmLogMakeFuncErrorFmt(char* buffer, std::size_t size, const char* code, const char* function,
                                  const char* format) {
    snprintf(buffer, size, "Em 3%.8s: %.32s %.128s", code, function, format);
    return buffer;
}

} // namespace avsim
