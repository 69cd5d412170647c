/* System log output: every line carries the calling thread's kernel thread id, so lines of the many
 * threads of one process can be told apart; a debug mode writes to standard output instead. */
#define _GNU_SOURCE
#include "j4sys.h"

#include <ctype.h>
#include <execinfo.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <syslog.h>
#include <unistd.h>

extern char *__progname;

int j4sys_debug = 0;

/* Published with release ordering once the log is open; threads that log before anyone opened it open
 * it once, together (the first lines of several threads raced on it). */
static const char *progname;
static pthread_once_t default_open_once = PTHREAD_ONCE_INIT;
static j4sys_log_hook_t log_hook;
static void *log_hook_ctx;

static const char *const strpriority[8] = {"EMERG", "ALERT", "CRIT", "ERR", "WARN", "NOTICE", "INFO", "DEBUG"};

static int thread_id(void) { return (int)syscall(SYS_gettid); }

void j4sys_set_log_hook(j4sys_log_hook_t hook, void *ctx)
{
    log_hook_ctx = ctx;
    log_hook = hook;
}

void j4sys_openlog(const char *ident, int option, int facility)
{
    if (facility < 0) {
        j4sys_debug = 1;
        __atomic_store_n(&progname, ident, __ATOMIC_RELEASE);
        return;
    }
    openlog(ident, option, facility);
    __atomic_store_n(&progname, ident, __ATOMIC_RELEASE);
}

static void default_open(void)
{
    if (!__atomic_load_n(&progname, __ATOMIC_ACQUIRE))
        j4sys_openlog(__progname, LOG_PID, LOG_LOCAL0);
}

void j4sys_closelog(void)
{
    if (j4sys_debug)
        return;
    closelog();
}

void j4sys_vsyslog(int priority, const char *format, va_list ap)
{
    char *msg = NULL;
    va_list copy;

    const char *name;

    if (!format)
        return;
    name = __atomic_load_n(&progname, __ATOMIC_ACQUIRE);
    if (!name) {
        pthread_once(&default_open_once, default_open);
        name = __atomic_load_n(&progname, __ATOMIC_ACQUIRE);
    }

    if (j4sys_debug) {
        size_t n = strlen(format);
        if (priority != LOG_DEBUG)
            printf("%s[%d]: <%s>: [%d]: ", name, (int)getpid(), strpriority[(unsigned)priority % 8],
                   thread_id());
        vprintf(format, ap);
        if (n == 0 || format[n - 1] != '\n')
            putchar('\n');
        fflush(stdout);
        return;
    }

    va_copy(copy, ap);
    if (vasprintf(&msg, format, ap) < 0) {
        if (log_hook)
            log_hook(priority, format, log_hook_ctx);
        else
            vsyslog(priority, format, copy);
        va_end(copy);
        return;
    }
    va_end(copy);
    if (log_hook) {
        char *line = NULL;
        if (asprintf(&line, "[%d]: %s", thread_id(), msg) >= 0) {
            log_hook(priority, line, log_hook_ctx);
            free(line);
        }
    } else {
        syslog(priority, "[%d]: %s", thread_id(), msg);
    }
    free(msg);
}

void j4sys_syslog(int priority, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    j4sys_vsyslog(priority, format, ap);
    va_end(ap);
}

void hexdump(char *dst, const void *src, int n)
{
    const unsigned char *s = src;
    char *p = dst;
    int c, i;

    if (!src || !dst || n <= 0)
        return;
    c = n < 16 ? n : 16;
    for (i = 0; i < 16; i++) {
        if (i < c)
            p += sprintf(p, "%02x ", s[i]);
        else
            p += sprintf(p, "   ");
        if (i == 7)
            *p++ = ' ';
    }
    *p++ = ' ';
    *p++ = ' ';
    for (i = 0; i < 16; i++) {
        if (i < c)
            *p++ = isprint(s[i]) ? (char)s[i] : '-';
        else
            *p++ = ' ';
        if (i == 7)
            *p++ = ' ';
    }
    *p = '\0';
}

void j4sys_print_backtrace(void)
{
    void *frames[64];
    int n = backtrace(frames, 64);
    char **sym = backtrace_symbols(frames, n);

    j4sys_syslog(LOG_INFO, "BACKTRACE: %zu stack frames:\n", (size_t)n);
    if (!sym)
        return;
    for (int i = 0; i < n; i++)
        j4sys_syslog(LOG_INFO, " #%u %s\n", (unsigned)i, sym[i]);
    free(sym);
}
