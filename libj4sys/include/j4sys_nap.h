/* libj4sys: the one place where the library pauses between polls (card start-up, kernel flag files,
 * network restart). Tests install a hook so that no test really sleeps. */
#ifndef J4SYS_NAP_H
#define J4SYS_NAP_H

#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns 0 after the pause, -1 with errno set (EINTR) when it was interrupted. */
typedef int (*j4sys_nap_hook_t)(const struct timespec* duration, void* ctx);

/* Pauses the calling thread for duration (nanosleep, or the hook when one is installed). */
int j4sys_nap(const struct timespec* duration);
/* Installs a hook in place of the real pause; NULL restores nanosleep. */
void j4sys_set_nap_hook(j4sys_nap_hook_t hook, void* ctx);

#ifdef __cplusplus
}
#endif

#endif
