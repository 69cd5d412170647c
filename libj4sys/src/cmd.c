/* Shell commands through the surrogate parent: one loopback connection per call, a line-based
 * request (working directory, command line with its marker), and the direct system-library
 * equivalents when the surrogate parent cannot be reached and the host may be touched. */
#define _GNU_SOURCE
#include "cmd_internal.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_nap.h"

#include <errno.h>
#include <limits.h>
#include <netdb.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <syslog.h>
#include <unistd.h>

#define REPLY_MAX 8192
#define STREAM_REQUEST_MAX 1024

static const char fallback_warning[] = "can't connect surrogate parant. fallback to direct call.";
static const char no_fallback_error[] = "can't connect surrogate parant. direct call disabled: %s";

static const char* port_from_env(const char* name, const char* dflt) {
    const char* v = getenv(name);
    size_t n;
    if (!v)
        return dflt;
    n = strlen(v);
    if (n == 0 || n > 5 || strspn(v, "0123456789") != n)
        return dflt;
    return v;
}

const char* j4sys_surrogate_port(void) {
    return port_from_env("J4SYS_SURROGATE_PORT", "12865");
}
const char* j4sys_shutdown_port(void) {
    return port_from_env("J4SYS_SHUTDOWN_PORT", "12866");
}

int sock_init(int check, const char* port) {
    struct addrinfo hints, *res = NULL;
    int r, fd, e;

    memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    r = getaddrinfo(NULL, port, &hints, &res);
    if (r != 0) {
        if (r == EAI_SYSTEM) {
            e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", "getaddrinfo");
        } else {
            e = EINVAL;
            j4sys_syslog(LOG_ERR, "getaddrinfo: %s", gai_strerror(r));
        }
        errno = e;
        return -1;
    }
    fd = socket(res->ai_family, res->ai_socktype | SOCK_CLOEXEC, res->ai_protocol);
    if (fd < 0) {
        e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "socket");
        freeaddrinfo(res);
        errno = e;
        return -1;
    }
    if (connect(fd, res->ai_addr, res->ai_addrlen) != 0) {
        e = errno;
        close(fd);
        freeaddrinfo(res);
        if (check && e == ECONNREFUSED)
            return 0;
        errno = e;
        j4sys_syslog(LOG_ERR, "%s: %m", "connect");
        errno = e;
        return -1;
    }
    freeaddrinfo(res);
    return fd;
}

int j4sys_send_all(int fd, const char* data, size_t len) {
    size_t done = 0;
    while (done < len) {
        ssize_t w = send(fd, data + done, len - done, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        done += (size_t)w;
    }
    return 0;
}

/* The reply may come in more than one segment: read up to the line feed or the end of the
 * connection, not just whatever the first receive happens to return. */
static ssize_t recv_reply(int fd, char* buf, size_t size) {
    size_t n = 0;
    while (n + 1 < size) {
        ssize_t r = recv(fd, buf + n, size - 1 - n, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        n += (size_t)r;
        if (memchr(buf, '\n', n))
            break;
    }
    buf[n] = '\0';
    return (ssize_t)n;
}

static int parse_reply(const char* buf) {
    char* end;
    long v;

    errno = 0;
    v = strtol(buf, &end, 10);
    if (end == buf)
        return -1;
    if (*end != '\0' && *end != '\n')
        return -1;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return (int)v;
}

/* A command whose text or working directory holds a line feed would be read by the surrogate
 * parent as a different request. */
static int request_text_ok(const char* text) {
    return strchr(text, '\n') == NULL;
}

/* shown: the command as it may appear in the log (secret words masked). */
static int request_number(const char* command, const char* shown, const char* marker, int* connect_errno) {
    char cwd[REPLY_MAX];
    char reply[REPLY_MAX];
    char* req = NULL;
    ssize_t rn;
    int fd, len, result;

    *connect_errno = 0;
    fd = sock_init(0, j4sys_surrogate_port());
    if (fd < 0) {
        *connect_errno = errno ? errno : ECONNREFUSED;
        return -1;
    }
    if (!getcwd(cwd, sizeof cwd)) {
        j4sys_syslog(LOG_ERR, "%s: %m", "getcwd");
        close(fd);
        return -1;
    }
    if (!request_text_ok(cwd)) {
        j4sys_syslog(LOG_ERR, "working directory holds a line feed: %s", shown);
        close(fd);
        return -EINVAL;
    }
    j4sys_syslog(LOG_INFO, "CMD: %s", shown);
    len = asprintf(&req, "%s\n%s%s\n", cwd, command, marker);
    if (len < 0) {
        j4sys_syslog(LOG_ERR, "asprintf(%s): %m", shown);
        close(fd);
        return -1;
    }
    if (j4sys_send_all(fd, req, (size_t)len) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "send(%d, \"%s\", %d): %m", fd, shown, len);
        free(req);
        close(fd);
        return -e;
    }
    free(req);
    rn = recv_reply(fd, reply, sizeof reply);
    if (rn < 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "recv(%d): %m", fd);
        close(fd);
        return -e;
    }
    result = parse_reply(reply);
    close(fd);
    return result;
}

static int system_shown(const char* command, const char* shown) {
    int e, r;

    if (!command)
        return -EFAULT;
    if (!request_text_ok(command)) {
        j4sys_syslog(LOG_ERR, "command holds a line feed, refused");
        return -EINVAL;
    }
    r = request_number(command, shown, "", &e);
    if (e == 0)
        return r;
    if (j4sys_no_fallback()) {
        j4sys_syslog(LOG_ERR, no_fallback_error, shown);
        return -e;
    }
    j4sys_syslog(LOG_WARNING, fallback_warning);
    return system(command);
}

int j4sys_system(const char* command) { return system_shown(command, command); }

int j4sys_system_bg(const char* command) {
    int e, r;

    if (!command)
        return -1;
    if (!request_text_ok(command)) {
        j4sys_syslog(LOG_ERR, "command holds a line feed, refused");
        return -1;
    }
    r = request_number(command, command, " &", &e);
    if (e == 0)
        return r < 0 ? -1 : r;
    if (j4sys_no_fallback()) {
        j4sys_syslog(LOG_ERR, no_fallback_error, command);
        return -1;
    }
    j4sys_syslog(LOG_WARNING, fallback_warning);
    return system_bg(command);
}

/* Reads the process-id line byte by byte so that nothing of the command's output is taken from the
 * socket before the stream is made. Leading empty lines are skipped. */
static ssize_t recv_pid_line(int fd, char* buf, size_t size) {
    size_t n = 0;
    while (n + 1 < size) {
        char c;
        ssize_t r = recv(fd, &c, 1, 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        if (c == '\n') {
            if (n == 0)
                continue;
            break;
        }
        buf[n++] = c;
    }
    buf[n] = '\0';
    return (ssize_t)n;
}

FILE* j4sys_popen(const char* command, const char* mode) {
    char cwd[STREAM_REQUEST_MAX];
    char req[STREAM_REQUEST_MAX];
    char pidline[STREAM_REQUEST_MAX];
    ssize_t rn;
    FILE* stream;
    int fd, len, e;

    (void)mode;
    if (!command) {
        errno = EFAULT;
        return NULL;
    }
    if (!request_text_ok(command)) {
        j4sys_syslog(LOG_ERR, "command holds a line feed, refused");
        errno = EINVAL;
        return NULL;
    }
    fd = sock_init(0, j4sys_surrogate_port());
    if (fd < 0) {
        e = errno;
        if (j4sys_no_fallback()) {
            j4sys_syslog(LOG_ERR, no_fallback_error, command);
            errno = e;
            return NULL;
        }
        j4sys_syslog(LOG_WARNING, fallback_warning);
        return popen(command, "re");
    }
    if (!getcwd(cwd, sizeof cwd)) {
        e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "getcwd");
        close(fd);
        errno = e;
        return NULL;
    }
    if (!request_text_ok(cwd)) {
        j4sys_syslog(LOG_ERR, "working directory holds a line feed: %s", command);
        close(fd);
        errno = EINVAL;
        return NULL;
    }
    len = snprintf(req, sizeof req, "%s\n%s |\n", cwd, command);
    if (len < 0 || (size_t)len >= sizeof req) {
        /* A cut request would run a different command: refuse it. */
        j4sys_syslog(LOG_ERR, "request too long (%d bytes): %s", len, command);
        close(fd);
        errno = ENAMETOOLONG;
        return NULL;
    }
    if (j4sys_send_all(fd, req, (size_t)len) != 0) {
        e = errno;
        j4sys_syslog(LOG_ERR, "send(%d, \"%s\", %d): %m", fd, command, len);
        close(fd);
        errno = e;
        return NULL;
    }
    rn = recv_pid_line(fd, pidline, sizeof pidline);
    if (rn <= 0) {
        e = rn < 0 ? errno : ECONNRESET;
        errno = e;
        j4sys_syslog(LOG_ERR, "recv(%d, buf, %d): %m", fd, STREAM_REQUEST_MAX);
        close(fd);
        errno = e;
        return NULL;
    }
    j4sys_syslog(LOG_INFO, "pid: %d", atoi(pidline));
    if (j4sys_send_all(fd, "start\n", 6) != 0) {
        e = errno;
        j4sys_syslog(LOG_ERR, "send(%d, \"start\"): %m", fd);
        close(fd);
        errno = e;
        return NULL;
    }
    stream = fdopen(fd, "r");
    if (!stream) {
        e = errno;
        j4sys_syslog(LOG_ERR, "fdopen(%d): %m", fd);
        close(fd);
        errno = e;
        return NULL;
    }
    return stream;
}

int j4sys_pclose(FILE* stream) {
    int fd;

    if (!stream)
        return -1;
    fd = fileno(stream);
    if (send(fd, "kill\n", 5, MSG_NOSIGNAL) < 0) {
        if (errno == ENOTSOCK)
            return pclose(stream);
        j4sys_syslog(LOG_ERR, "send(%d, \"kill\"): %m", fd);
    }
    /* give the surrogate parent time to end the command before the connection goes */
    {
        const struct timespec pause = {1, 0};
        j4sys_nap(&pause);
    }
    fclose(stream);
    return 0;
}

int j4sys_system_argv(const char* const argv[]) {
    char* line = j4sys_shell_join(argv);
    int r;
    if (!line)
        return -errno;
    r = j4sys_system(line);
    free(line);
    return r;
}

int j4sys_system_argv_secret(const char* const argv[], unsigned long secret_words) {
    const char* masked[65];
    char *line, *shown;
    size_t n = 0;
    int r;

    if (!argv)
        return -EFAULT;
    while (argv[n]) {
        if (n >= 64)
            return -E2BIG;
        masked[n] = (secret_words & (1UL << n)) ? "***" : argv[n];
        n++;
    }
    masked[n] = NULL;
    line = j4sys_shell_join(argv);
    if (!line)
        return -errno;
    shown = j4sys_shell_join(masked);
    if (!shown) {
        r = -errno;
        free(line);
        return r;
    }
    r = system_shown(line, shown);
    free(shown);
    free(line);
    return r;
}

int j4sys_system_bg_argv(const char* const argv[]) {
    char* line = j4sys_shell_join(argv);
    int r;
    if (!line)
        return -1;
    r = j4sys_system_bg(line);
    free(line);
    return r;
}

FILE* j4sys_popen_argv(const char* const argv[]) {
    char* line = j4sys_shell_join(argv);
    FILE* f;
    int e;
    if (!line)
        return NULL;
    f = j4sys_popen(line, "r");
    e = errno;
    free(line);
    errno = e;
    return f;
}

/* The child gets the caller's signal settings back through the spawn attributes, so the caller's
 * own SIGINT/SIGQUIT actions never change, not even for the moment of the start. */
int system_bg(const char* command) {
    char* argv[] = {(char*)"sh", (char*)"-c", (char*)command, NULL};
    pid_t pid;

    if (!command)
        return -1;
    pid = j4sys_spawn("/bin/sh", argv, NULL);
    return pid < 0 ? -1 : (int)pid;
}

int str_exit_status(char* text, size_t size, pid_t pid, const char* name, int status) {
    char pidpart[32] = "";
    char statuspart[32];
    int sig = status & 0x7f;
    int code = (status >> 8) & 0xff;

    if (pid != 0)
        snprintf(pidpart, sizeof pidpart, " pid: %d", (int)pid);
    if (sig == 0)
        snprintf(statuspart, sizeof statuspart, ", status: %d", code);
    else
        snprintf(statuspart, sizeof statuspart, ", abnormally");
    if (text && size) {
        if (sig != 0 && sig != 0x7f)
            snprintf(text, size, "exited%s (%s)%s, signaled: %d", pidpart, name ? name : "?", statuspart,
                     sig);
        else
            snprintf(text, size, "exited%s (%s)%s", pidpart, name ? name : "?", statuspart);
    }
    return sig ? 256 : code;
}
