/* libj4sys: power button and shutdown, both through the surrogate parent (the parent process of the
 * services): presses arrive on its "|" output stream, an immediate shutdown is SIGUSR2 to it, a
 * delayed power-off goes to its cmd I/F on TCP 127.0.0.1:12866 (J4SYS_SHUTDOWN_PORT in tests). */
#ifndef J4SYS_POWER_H
#define J4SYS_POWER_H

#include <stdio.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The power-button channel, or NULL. */
FILE* j4sys_powerbutton_open(void);
/* Waits for one press on the channel: 0, or -1 at the end of the stream or without a stream. */
int j4sys_powerbutton_read(FILE* stream);
/* Opens the channel and calls callback on every press until the channel ends: 0, or -1 when the
 * channel cannot be opened. */
int j4sys_powerbutton_wait(int (*callback)(void));
void j4sys_powerbutton_close(FILE* stream);

/* Asks for an immediate shutdown: SIGUSR2 to the parent when the parent is the surrogate parent
 * (it holds the command service's listening socket); otherwise, or when the parent is gone, runs
 * "poweroff" through j4sys_system. 0, the poweroff exit code, a signalled status, or a negative errno. */
int j4sys_shutdown(void);
/* Asks the surrogate parent to power off after seconds (0 to 3600): 0, -EINVAL for a delay out of
 * range, a negative errno when the request cannot be sent; without the cmd I/F: j4sys_shutdown(). */
int j4sys_delayed_shutdown(int seconds);

/* Test hook: when set, signals go through the hook (0, or -1 with errno set) instead of kill(). */
typedef int (*j4sys_kill_hook_t)(pid_t pid, int sig, void* ctx);
void j4sys_set_kill_hook(j4sys_kill_hook_t hook, void* ctx);

#ifdef __cplusplus
}
#endif

#endif
