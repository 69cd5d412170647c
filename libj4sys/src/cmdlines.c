/* Output of a command through the command service, line by line, with its closing status line. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_cmd.h"

#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int j4sys_popen_lines(const char* command, size_t size, j4sys_line_cb cb, void* ctx, int* status,
                      int* closed) {
    FILE* f;
    char *line, *last;

    *status = 0;
    *closed = 0;
    line = malloc(size);
    last = calloc(1, size);
    if (!line || !last) {
        free(line);
        free(last);
        errno = ENOMEM;
        return -1;
    }
    f = j4sys_popen(command, "re");
    if (!f) {
        int e = errno ? errno : EIO;
        free(line);
        free(last);
        errno = e;
        return -1;
    }
    while (fgets(line, (int)size, f)) {
        line[strcspn(line, "\n")] = '\0';
        memcpy(last, line, strlen(line) + 1);
        if (cb)
            cb(line, ctx);
    }
    *closed = j4sys_pclose(f);
    {
        const char* p = last;
        while (*p == ' ' || *p == '\t')
            p++;
        if (isdigit((unsigned char)*p)) {
            long v = strtol(p, NULL, 10);
            *status = v > 0x7fffffffL ? 0x7fffffff : (int)v;
        }
    }
    free(line);
    free(last);
    return 0;
}

int j4sys_console_failure(int status, int closed) {
    if (J4SYS_WSIG(status))
        return 200 + status;
    if (J4SYS_WEXIT(status))
        return 200 + J4SYS_WEXIT(status);
    if (closed != 0)
        return 301 + closed;
    return 0;
}

int j4sys_split_fields(char* line, const char* sep, char** fld, int max) {
    char* save = NULL;
    int n = 0;
    for (char* t = strtok_r(line, sep, &save); t && n < max; t = strtok_r(NULL, sep, &save))
        fld[n++] = t;
    return n;
}
