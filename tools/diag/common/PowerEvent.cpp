#include "PowerEvent.h"

#include <j4sys.h>

#include <sys/stat.h>

namespace diag {

std::string power_event_path() {
    j4sys_init(); // once per process; later calls return at once
    char buf[4096];
    if (j4sys_syspath(buf, sizeof buf, "/var/tmp/power_event") < 0)
        return std::string();
    return std::string(buf);
}

bool power_event() {
    struct stat st;
    const std::string path = power_event_path();
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

} // namespace diag
