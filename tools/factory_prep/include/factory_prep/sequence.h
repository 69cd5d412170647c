// The factory set-up sequence: time zone from the destination code, network defaults on every
// interface, host name from the main board's serial, font cache. The services it calls are a table
// so that a test can put a failing or odd one in the place of the library's.
#pragma once

#include <cstdio>
#include <sys/types.h>

namespace factory_prep {

struct Services {
    int (*init)();
    ssize_t (*get_dest)(char* buf, size_t len);
    int (*set_timezone)(const char* zone);
    ssize_t (*get_serial)(char* buf, size_t len);
    int (*set_hostname)(const char* name);
    int (*font_cache_update)();
    void (*exit)();
};

// The system utility library's services.
Services library_services();

// Runs the five steps in order and stops at the first failure, printing progress and the
// "ERROR: factory_prep <step> <code>" line on out. Returns the exit status: 0, or 255.
int run(const Services& services, FILE* out);

} // namespace factory_prep
