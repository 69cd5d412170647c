/* The one quoting function: outside text becomes one word that the shell takes literally, so a
 * device path, mount directory or package name can never add words, commands or redirections. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_cmd.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

static size_t quoted_length(const char* text) {
    size_t need = 2;
    for (const char* p = text; *p; p++)
        need += *p == '\'' ? 4 : 1;
    return need;
}

static void quote_into(char* out, const char* text) {
    *out++ = '\'';
    for (const char* p = text; *p; p++) {
        if (*p == '\'') {
            /* close the quote, an escaped quote, reopen */
            memcpy(out, "'\\''", 4);
            out += 4;
        } else {
            *out++ = *p;
        }
    }
    *out++ = '\'';
    *out = '\0';
}

ssize_t j4sys_shell_quote(char* buf, size_t len, const char* text) {
    size_t need;

    if (!text)
        return -EFAULT;
    if (strchr(text, '\n'))
        return -EINVAL;
    need = quoted_length(text);
    if (!buf && len == 0)
        return (ssize_t)need;
    if (!buf)
        return -EFAULT;
    if (need + 1 > len)
        return -ENAMETOOLONG;
    quote_into(buf, text);
    return (ssize_t)need;
}

char* j4sys_shell_quote_dup(const char* text) {
    ssize_t need = j4sys_shell_quote(NULL, 0, text);
    char* s;

    if (need < 0) {
        errno = (int)-need;
        return NULL;
    }
    s = malloc((size_t)need + 1);
    if (!s)
        return NULL;
    quote_into(s, text);
    return s;
}

char* j4sys_shell_join(const char* const argv[]) {
    size_t total = 0, n = 0;
    char *line, *p;

    if (!argv || !argv[0]) {
        errno = EINVAL;
        return NULL;
    }
    for (; argv[n]; n++) {
        ssize_t need = j4sys_shell_quote(NULL, 0, argv[n]);
        if (need < 0) {
            errno = (int)-need;
            return NULL;
        }
        total += (size_t)need + 1;
    }
    line = malloc(total);
    if (!line)
        return NULL;
    p = line;
    for (size_t i = 0; i < n; i++) {
        if (i)
            *p++ = ' ';
        quote_into(p, argv[i]);
        p += strlen(p);
    }
    return line;
}
