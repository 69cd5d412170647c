#include "PtcLog.h"

#include "j4sys.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace PTC {

void ptcLog(int level, int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    j4sys_syslog(level, "%s %03d: %s", "PTC", code, text);
}

} // namespace PTC
