/* The system configuration file: settings that must not be built into the programs. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_settings.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <syslog.h>

#include <bsd/string.h>

/* Looks up one key in the system configuration file and copies its value, or the caller's default,
   into the caller's buffer. The file is read afresh at each call, and trim cuts blanks from lines,
   keys and values in place, so its result points into the line buffer. */
static char* trim(char* s) {
    char* end;
    while (*s == ' ' || *s == '\t')
        s++;
    end = s + strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r'))
        *--end = '\0';
    return s;
}

ssize_t j4sys_setting_get(const char* key, const char* def, char* buf, size_t len) {
    char path[4096];
    char line[1024];
    FILE* f;
    ssize_t r = -1;

    if (!key || !def || !buf)
        return -EFAULT;
    if (j4sys_syspath(path, sizeof path, J4SYS_SYSTEM_CONF) < 0)
        return -ENAMETOOLONG;
    f = fopen(path, "re");
    if (!f) {
        if (errno != ENOENT) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "fopen(%s): %m", path);
            return -e;
        }
        return (ssize_t)strlcpy(buf, def, len);
    }
    /* The first match ends the loop, and an empty value counts as one (r is 0). Only the first '='
       splits: "a = b=c" gives key "a" and value "b=c". */
    while (r < 0 && fgets(line, sizeof line, f)) {
        char *eq, *k;
        k = trim(line);
        if (*k == '#' || *k == '\0')
            continue;
        eq = strchr(k, '=');
        if (!eq)
            continue;
        *eq = '\0';
        if (strcmp(trim(k), key) == 0)
            r = (ssize_t)strlcpy(buf, trim(eq + 1), len);
    }
    fclose(f);
    if (r < 0)
        r = (ssize_t)strlcpy(buf, def, len);
    return r;
}
