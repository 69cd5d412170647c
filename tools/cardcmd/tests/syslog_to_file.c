/* Loaded before the C library into a program under test: its system-log lines go, one per line, to
 * the file named by CARDCMD_SYSLOG_FILE instead of the host's log, where the test reads them. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void put_line(const char* format, va_list ap) {
    const char* path = getenv("CARDCMD_SYSLOG_FILE");
    char line[4096];
    int n;
    int fd;

    if (!path || !format)
        return;
    n = vsnprintf(line, sizeof line - 1, format, ap);
    if (n < 0)
        return;
    if (n > (int)sizeof line - 2)
        n = (int)sizeof line - 2;
    if (n == 0 || line[n - 1] != '\n')
        line[n++] = '\n';
    /* One write per line with O_APPEND: lines of several threads do not interleave. */
    fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (write(fd, line, (size_t)n) < 0) {
        /* nothing to report to: the log is the test's only reader */
    }
    close(fd);
}

void openlog(const char* ident, int option, int facility) {
    (void)ident;
    (void)option;
    (void)facility;
}

void closelog(void) {}

void vsyslog(int priority, const char* format, va_list ap) {
    (void)priority;
    put_line(format, ap);
}

void syslog(int priority, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    put_line(format, ap);
    va_end(ap);
    (void)priority;
}

void __vsyslog_chk(int priority, int flag, const char* format, va_list ap) {
    (void)priority;
    (void)flag;
    put_line(format, ap);
}

void __syslog_chk(int priority, int flag, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    put_line(format, ap);
    va_end(ap);
    (void)priority;
    (void)flag;
}
