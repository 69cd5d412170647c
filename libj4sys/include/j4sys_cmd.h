/* libj4sys: shell commands through the surrogate parent, the one quoting function for outside text
 * in a command line, and the one spawn function for programs started with an argument vector.
 *
 * The command service is a daemon on TCP 127.0.0.1:12865 (the surrogate parent). Tests and the
 * emulated run point the library at another port with J4SYS_SURROGATE_PORT (and the delayed
 * power-off at J4SYS_SHUTDOWN_PORT instead of 12866). The direct fallbacks (system(), popen, the
 * background shell) are disabled whenever j4sys_no_fallback() is 1. */
#ifndef J4SYS_CMD_H
#define J4SYS_CMD_H

#include <stdio.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- quoting: every outside text that goes into a command line ---- */

/* Writes text as one word that the shell takes literally: enclosed in single quotes, each single
 * quote inside written as '\''. Returns the length of the quoted word (buf NULL and len 0: only the
 * length), -EINVAL when text holds a line feed (the request to the surrogate parent is line-based, so
 * such a text could never arrive whole), -ENAMETOOLONG when it does not fit (nothing is written: a
 * cut quoted word would not be literal any more), -EFAULT without text. */
ssize_t j4sys_shell_quote(char* buf, size_t len, const char* text);
/* Same, into a newly allocated string (free it); NULL with errno set on failure. */
char* j4sys_shell_quote_dup(const char* text);
/* A command line made of the NULL-terminated words argv, each quoted as above and separated by one
 * blank; newly allocated (free it), NULL with errno set on failure or an empty vector. */
char* j4sys_shell_join(const char* const argv[]);

/* ---- the command service (surrogate parent) ---- */

/* Connects to 127.0.0.1 at the decimal port text; the socket, or -1 (errno set). With check != 0 a
 * refused connection returns 0 without a log line. */
int sock_init(int check, const char* port);
/* The port texts the library uses: J4SYS_SURROGATE_PORT / J4SYS_SHUTDOWN_PORT, else "12865" / "12866". */
const char* j4sys_surrogate_port(void);
const char* j4sys_shutdown_port(void);

/* Runs command and waits: its wait status, -1 for a reply that is not a clean number, or a negative
 * errno value (no surrogate parent while the fallback is disabled: the connect error). */
int j4sys_system(const char* command);
/* Starts command in the background: the process id, or -1. */
int j4sys_system_bg(const char* command);
/* Runs command and returns a read stream of its output; the surrogate parent's last line is the
 * command's wait status. NULL on failure (errno set). mode is not used. */
FILE* j4sys_popen(const char* command, const char* mode);
/* Ends a stream from j4sys_popen: 0 for a relayed stream (after a one-second pause), the pclose
 * result for a direct one, -1 for NULL. */
int j4sys_pclose(FILE* stream);
/* The same three with a command line built by j4sys_shell_join (every word quoted). */
int j4sys_system_argv(const char* const argv[]);
int j4sys_system_bg_argv(const char* const argv[]);
FILE* j4sys_popen_argv(const char* const argv[]);
/* j4sys_system_argv for a command that carries secrets (SNMP communities, passwords): word i is
 * logged as "***" when bit i of secret_words is set; what is run is unchanged. At most 64 words. */
int j4sys_system_argv_secret(const char* const argv[], unsigned long secret_words);

/* Background fallback: /bin/sh -c command, not waited for; the process id or -1. */
int system_bg(const char* command);
/* Log text for a finished command: "exited[ pid: N] (name), status: C" or ", abnormally, signaled: S".
 * Returns the exit code, or 256 when the command did not exit normally. */
int str_exit_status(char* text, size_t size, pid_t pid, const char* name, int status);

/* ---- the one spawn function: a program with an argument vector, never a shell ---- */

struct j4sys_spawn_opts {
    int stdin_fd;      /* descriptor that becomes the child's standard input; -1: inherited */
    int stdout_fd;     /* -1: inherited */
    int stderr_fd;     /* -1: inherited */
    const char* cwd;   /* working directory of the child; NULL: the caller's */
    char* const* envp; /* environment of the child; NULL: the caller's */
};
#define J4SYS_SPAWN_OPTS_INIT                                                                                \
    { -1, -1, -1, NULL, NULL }

/* Starts file (looked up in PATH when it has no "/") with argv (argv[0] included, NULL-terminated).
 * The child starts with default signal actions and an empty signal mask. opts may be NULL (all
 * inherited). Returns the process id, or a negative errno value (also when the program cannot be
 * executed). */
pid_t j4sys_spawn(const char* file, char* const argv[], const struct j4sys_spawn_opts* opts);
/* Waits for a spawned child: its wait status, or a negative errno value. */
int j4sys_spawn_wait(pid_t pid);
/* Spawn and wait: the wait status, or a negative errno value. */
int j4sys_run(const char* file, char* const argv[]);
/* Spawn with the child's standard output on a pipe: a read stream, the pid through *pid; NULL with
 * errno set on failure. End it with j4sys_spawn_close, which returns the wait status. */
FILE* j4sys_spawn_read(const char* file, char* const argv[], pid_t* pid);
int j4sys_spawn_close(FILE* stream, pid_t pid);
/* Test hook: make the following spawns fail with -err (0 turns the fault off). */
void j4sys_fault_spawn(int err);

#ifdef __cplusplus
}
#endif

#endif
