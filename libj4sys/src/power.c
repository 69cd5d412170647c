/* Power button and shutdown through the surrogate parent. SIGUSR2 means "shut down now" only to the
 * surrogate parent, so it is sent to the parent only after checking that the parent really is it. */
#define _GNU_SOURCE
#include "cmd_internal.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_power.h"

#include <dirent.h>
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#define PRESSED_LINE "Power Button Pressed\n"
#define LINE_MAX_READ 8192
#define MAX_DELAY 3600

static j4sys_kill_hook_t kill_hook;
static void* kill_ctx;

void j4sys_set_kill_hook(j4sys_kill_hook_t hook, void* ctx) {
    kill_ctx = ctx;
    kill_hook = hook;
}

static int send_signal(pid_t pid, int sig) {
    if (kill_hook)
        return kill_hook(pid, sig, kill_ctx);
    return kill(pid, sig);
}

FILE* j4sys_powerbutton_open(void) {
    FILE* f = j4sys_popen("|", "r");
    if (!f)
        j4sys_syslog(LOG_ERR, "%s: %m", "open(powerbutton)");
    return f;
}

int j4sys_powerbutton_read(FILE* stream) {
    char line[LINE_MAX_READ];

    if (!stream)
        return -1;
    j4sys_syslog(LOG_INFO, "waiting Power Button");
    while (fgets(line, sizeof line, stream)) {
        if (strcmp(line, PRESSED_LINE) == 0) {
            j4sys_syslog(LOG_INFO, "Power Button Pressed");
            return 0;
        }
    }
    return -1;
}

int j4sys_powerbutton_wait(int (*callback)(void)) {
    char line[LINE_MAX_READ];
    FILE* f = j4sys_popen("|", "r");

    if (!f) {
        j4sys_syslog(LOG_ERR, "%s: %m", "open(powerbutton)");
        return -1;
    }
    j4sys_syslog(LOG_INFO, "waiting Power Button");
    while (fgets(line, sizeof line, f)) {
        if (strcmp(line, PRESSED_LINE) != 0)
            continue;
        j4sys_syslog(LOG_INFO, "callback power button pressed");
        if (callback)
            callback();
    }
    j4sys_pclose(f);
    return 0;
}

void j4sys_powerbutton_close(FILE* stream) {
    if (stream)
        j4sys_pclose(stream);
}

/* Inodes of the sockets listening on 127.0.0.1 (or any address) at port; up to max of them. */
static int listening_inodes(unsigned port, unsigned long* inodes, int max) {
    char path[PATH_MAX], line[512];
    int n = 0;
    FILE* f;

    if (j4sys_livepath(path, sizeof path, "/proc/net/tcp") < 0)
        return 0;
    f = fopen(path, "re");
    if (!f) {
        j4sys_syslog(LOG_ERR, "fopen(\"%s\", \"r\"): %m", path);
        return 0;
    }
    while (n < max && fgets(line, sizeof line, f)) {
        unsigned long addr, inode;
        unsigned lport, state;
        if (sscanf(line, " %*d: %lx:%x %*x:%*x %x %*x:%*x %*x:%*x %*x %*u %*u %lu", &addr, &lport, &state,
                   &inode) != 4)
            continue;
        /* the address is in network byte order, printed as a host-order number */
        if (state == 0x0A && lport == port && (addr == 0x0100007FUL || addr == 0))
            inodes[n++] = inode;
    }
    fclose(f);
    return n;
}

/* The surrogate parent is the process that holds the command service's listening socket. */
static int parent_is_surrogate(pid_t ppid) {
    unsigned long inodes[8];
    char path[PATH_MAX], fdpath[PATH_MAX + 300], target[64];
    struct dirent* de;
    int n, found = 0;
    DIR* d;

    if (ppid <= 1)
        return 0;
    n = listening_inodes((unsigned)atoi(j4sys_surrogate_port()), inodes, 8);
    if (n == 0)
        return 0;
    snprintf(fdpath, sizeof fdpath, "/proc/%d/fd", (int)ppid);
    if (j4sys_livepath(path, sizeof path, fdpath) < 0)
        return 0;
    d = opendir(path);
    if (!d) {
        j4sys_syslog(LOG_ERR, "opendir(%s): %m", path);
        return 0;
    }
    while (!found && (de = readdir(d)) != NULL) {
        ssize_t tl;
        unsigned long ino;
        if (de->d_name[0] == '.')
            continue;
        snprintf(fdpath, sizeof fdpath, "%s/%s", path, de->d_name);
        tl = readlink(fdpath, target, sizeof target - 1);
        if (tl < 0)
            continue;
        target[tl] = '\0';
        if (sscanf(target, "socket:[%lu]", &ino) != 1)
            continue;
        for (int i = 0; i < n; i++)
            if (inodes[i] == ino)
                found = 1;
    }
    closedir(d);
    return found;
}

static int direct_shutdown(void) {
    int status;

    j4sys_syslog(LOG_WARNING, "fallback to direct shutdown");
    status = j4sys_system("poweroff");
    if (status < 0)
        return status;
    if (status & 0x7f)
        return status;
    if ((status >> 8) & 0xff) {
        j4sys_syslog(LOG_ERR, "poweroff: exited %d", (status >> 8) & 0xff);
        return (status >> 8) & 0xff;
    }
    return 0;
}

int j4sys_shutdown(void) {
    pid_t ppid = getppid();

    j4sys_syslog(LOG_INFO, "kill -USR2 %d", (int)ppid);
    if (!parent_is_surrogate(ppid)) {
        /* never signal a parent that is not the surrogate parent: SIGUSR2 may mean anything to it */
        j4sys_syslog(LOG_WARNING, "parent %d is not the surrogate parent", (int)ppid);
        return direct_shutdown();
    }
    if (send_signal(ppid, SIGUSR2) == 0)
        return 0;
    if (errno == ESRCH)
        return direct_shutdown();
    j4sys_syslog(LOG_ERR, "kill(%d, SIGUSR2): %m", (int)ppid);
    return 0;
}

int j4sys_delayed_shutdown(int seconds) {
    char req[32];
    int fd, len;

    if (seconds > MAX_DELAY || seconds < 0) {
        errno = EINVAL;
        j4sys_syslog(LOG_ERR, "%s: %m", "j4sys_delayed_shutdown");
        return -EINVAL;
    }
    fd = sock_init(0, j4sys_shutdown_port());
    if (fd < 0) {
        j4sys_syslog(LOG_WARNING, "can't connect cmd I/F. fallback to SIGUSR2.");
        return j4sys_shutdown();
    }
    len = snprintf(req, sizeof req, "poweroff %d\n", seconds);
    if (j4sys_send_all(fd, req, (size_t)len) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "send(%d, \"poweroff %d\"): %m", fd, seconds);
        close(fd);
        return -e;
    }
    close(fd);
    return 0;
}
