/* The one spawn function: external programs start with an argument vector through posix_spawn,
 * never through a shell, with clean signal settings whatever the calling thread has blocked. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_cmd.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

/* Starts external programs and collects their wait status. The other starters go through
   j4sys_spawn, which returns a pid or a negative errno value. j4sys_run waits at once, while
   j4sys_spawn_read hands out a stream and a pid that the caller must give to j4sys_spawn_close, or
   the child stays unreaped. */
extern char** environ;

/* While not zero, j4sys_spawn fails with this errno value and starts nothing; 0 turns that off. */
static int spawn_fault;

void j4sys_fault_spawn(int err) {
    spawn_fault = err;
}

/* A negative fd leaves the child with the inherited stream. */
static int add_dup(posix_spawn_file_actions_t* fa, int fd, int target) {
    if (fd < 0)
        return 0;
    return posix_spawn_file_actions_adddup2(fa, fd, target);
}

pid_t j4sys_spawn(const char* file, char* const argv[], const struct j4sys_spawn_opts* opts) {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    sigset_t all, none;
    pid_t pid = -1;
    int r;

    if (!file || !argv || !argv[0])
        return -EFAULT;
    if (spawn_fault) {
        errno = spawn_fault;
        j4sys_syslog(LOG_ERR, "posix_spawn(%s): %m", file);
        return -spawn_fault;
    }
    if ((r = posix_spawn_file_actions_init(&fa)) != 0)
        return -r;
    if ((r = posix_spawnattr_init(&attr)) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        return -r;
    }
    /* Ignored and blocked signals survive an exec, so both are reset for the child. */
    sigfillset(&all);
    sigemptyset(&none);
    r = posix_spawnattr_setsigdefault(&attr, &all);
    if (r == 0)
        r = posix_spawnattr_setsigmask(&attr, &none);
    if (r == 0)
        r = posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (r == 0 && opts) {
        r = add_dup(&fa, opts->stdin_fd, STDIN_FILENO);
        if (r == 0)
            r = add_dup(&fa, opts->stdout_fd, STDOUT_FILENO);
        if (r == 0)
            r = add_dup(&fa, opts->stderr_fd, STDERR_FILENO);
        /* The actions run in the order added and before the exec, so a relative file with a slash
           is looked up from cwd. */
        if (r == 0 && opts->cwd)
            r = posix_spawn_file_actions_addchdir_np(&fa, opts->cwd);
    }
    if (r == 0) {
        char* const* envp = opts && opts->envp ? opts->envp : environ;
        if (strchr(file, '/'))
            r = posix_spawn(&pid, file, &fa, &attr, argv, envp);
        else
            r = posix_spawnp(&pid, file, &fa, &attr, argv, envp);
    }
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    if (r != 0) {
        /* The posix_spawn calls return their error and need not set errno, which %m reads. */
        errno = r;
        j4sys_syslog(LOG_ERR, "posix_spawn(%s): %m", file);
        return -r;
    }
    return pid;
}

/* Returns the raw wait status, not the exit code: on Linux exit(3) gives 768, to be read with
   WEXITSTATUS. */
int j4sys_spawn_wait(pid_t pid) {
    int status;
    for (;;) {
        if (waitpid(pid, &status, 0) == pid)
            return status;
        if (errno != EINTR) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "waitpid(%d): %m", (int)pid);
            return -e;
        }
    }
}

int j4sys_run(const char* file, char* const argv[]) {
    pid_t pid = j4sys_spawn(file, argv, NULL);
    if (pid < 0)
        return (int)pid;
    return j4sys_spawn_wait(pid);
}

FILE* j4sys_spawn_read(const char* file, char* const argv[], pid_t* pid) {
    struct j4sys_spawn_opts opts = J4SYS_SPAWN_OPTS_INIT;
    int p[2];
    pid_t child;
    FILE* stream;

    if (!pid) {
        errno = EFAULT;
        return NULL;
    }
    /* Close-on-exec keeps both pipe ends out of the child, while the copy that dup2 makes on its
       standard output stays open. */
    if (pipe2(p, O_CLOEXEC) != 0) {
        j4sys_syslog(LOG_ERR, "%s: %m", "pipe2");
        return NULL;
    }
    opts.stdout_fd = p[1];
    child = j4sys_spawn(file, argv, &opts);
    /* The parent's write end must go, or the reader would never see end of file. */
    close(p[1]);
    if (child < 0) {
        close(p[0]);
        errno = (int)-child;
        return NULL;
    }
    stream = fdopen(p[0], "r");
    if (!stream) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "fdopen(%d): %m", p[0]);
        close(p[0]);
        j4sys_spawn_wait(child);
        errno = e;
        return NULL;
    }
    *pid = child;
    return stream;
}

int j4sys_spawn_close(FILE* stream, pid_t pid) {
    if (!stream)
        return -EFAULT;
    /* Closing before the wait matters: a child blocked on a full pipe then gets a write error or
       SIGPIPE instead of holding the wait forever. */
    fclose(stream);
    return j4sys_spawn_wait(pid);
}
