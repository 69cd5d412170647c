/* System log output: every line carries the calling thread's kernel thread id, so lines of the many
 * threads of one process can be told apart; a debug mode writes to standard output instead.
 *
 * Where J4SYS_LOG_SOCKET names a socket when the log is opened, lines go to the system logger listening
 * there, in the form glibc's syslog() sends to /dev/log (the only socket it knows): the emulated run
 * starts a system logger of its own under its root, beside the host's. */
#define _GNU_SOURCE
#include "j4sys.h"

#include <ctype.h>
#include <errno.h>
#include <execinfo.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

extern char *__progname;

int j4sys_debug = 0;

/* Published with release ordering once the log is open; threads that log before anyone opened it open
 * it once, together (the first lines of several threads raced on it). */
static const char *progname;
static pthread_once_t default_open_once = PTHREAD_ONCE_INIT;
/* A hook is set and reset by a test while other threads of the process log: the pair is read and the hook
 * called under one lock, so that a reset returns only when no line is on its way through the old hook
 * (recursive: a hook may log). hook_on lets a line without a hook pass without the lock. */
static pthread_mutex_t hook_lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static j4sys_log_hook_t log_hook;
static void *log_hook_ctx;
static int hook_on;

/* The logger's socket (-1: the system's own syslog()), set by j4sys_openlog before the process's
 * threads log; datagrams need no lock between threads. */
static int socket_fd = -1;
static struct sockaddr_un socket_addr;
static int socket_option;
static int socket_facility = LOG_USER;

static const char *const strpriority[8] = {"EMERG", "ALERT", "CRIT", "ERR", "WARN", "NOTICE", "INFO", "DEBUG"};

static int thread_id(void) { return (int)syscall(SYS_gettid); }

void j4sys_set_log_hook(j4sys_log_hook_t hook, void *ctx)
{
    pthread_mutex_lock(&hook_lock);
    log_hook_ctx = ctx;
    log_hook = hook;
    __atomic_store_n(&hook_on, hook != NULL, __ATOMIC_RELEASE);
    pthread_mutex_unlock(&hook_lock);
}

static int hook_set(void) { return __atomic_load_n(&hook_on, __ATOMIC_ACQUIRE); }

/* Hands the line to the hook: 1, or 0 when none is set (any more). */
static int call_hook(int priority, const char *line)
{
    int called = 0;

    pthread_mutex_lock(&hook_lock);
    if (log_hook) {
        log_hook(priority, line, log_hook_ctx);
        called = 1;
    }
    pthread_mutex_unlock(&hook_lock);
    return called;
}

/* The socket J4SYS_LOG_SOCKET names, or -1 when it names none (or one too long for an address). */
static int open_socket(struct sockaddr_un *addr)
{
    const char *path = getenv("J4SYS_LOG_SOCKET");
    int fd;

    if (!path || !*path || strlen(path) >= sizeof addr->sun_path)
        return -1;
    fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    memset(addr, 0, sizeof *addr);
    addr->sun_family = AF_UNIX;
    strcpy(addr->sun_path, path);
    return fd;
}

void j4sys_openlog(const char *ident, int option, int facility)
{
    if (facility < 0) {
        j4sys_debug = 1;
        __atomic_store_n(&progname, ident, __ATOMIC_RELEASE);
        return;
    }
    if (socket_fd >= 0)
        close(socket_fd);
    socket_fd = open_socket(&socket_addr);
    socket_option = option;
    socket_facility = facility & LOG_FACMASK;
    if (socket_fd < 0)
        openlog(ident, option, facility);
    __atomic_store_n(&progname, ident, __ATOMIC_RELEASE);
}

/* One line to the logger's socket as syslog() sends it: "<priority>time identity[pid]: text". A logger
 * that is not there loses the line, as syslog() does. */
static void socket_send(const char *name, int priority, const char *text)
{
    char stamp[32] = "";
    char pid[24] = "";
    char *line = NULL;
    struct tm tm;
    time_t now = time(NULL);
    int n;

    if ((priority & LOG_FACMASK) == 0)
        priority |= socket_facility;
    if (localtime_r(&now, &tm))
        strftime(stamp, sizeof stamp, "%h %e %T", &tm);
    if (socket_option & LOG_PID)
        snprintf(pid, sizeof pid, "[%d]", (int)getpid());
    n = asprintf(&line, "<%d>%s %s%s: %s", priority, stamp, name, pid, text);
    if (n < 0)
        return;
    while (sendto(socket_fd, line, (size_t)n, MSG_NOSIGNAL, (const struct sockaddr *)&socket_addr,
                  sizeof socket_addr) < 0 &&
           errno == EINTR)
        ;
    free(line);
}

static void default_open(void)
{
    if (!__atomic_load_n(&progname, __ATOMIC_ACQUIRE))
        j4sys_openlog(__progname, LOG_PID, LOG_LOCAL0);
}

void j4sys_closelog(void)
{
    /* The logger's socket stays: another thread's line may be on its way through it. */
    if (j4sys_debug || socket_fd >= 0)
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
        if (!(hook_set() && call_hook(priority, format)) && socket_fd < 0)
            vsyslog(priority, format, copy);
        va_end(copy);
        return;
    }
    va_end(copy);
    if (hook_set()) {
        char *line = NULL;
        if (asprintf(&line, "[%d]: %s", thread_id(), msg) >= 0) {
            call_hook(priority, line);
            free(line);
        }
    } else if (socket_fd >= 0) {
        char *line = NULL;
        if (asprintf(&line, "[%d]: %s", thread_id(), msg) >= 0) {
            socket_send(name, priority, line);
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
