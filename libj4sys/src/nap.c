/* The library's pauses between polls, replaceable by a hook so that tests never sleep. */
#define _GNU_SOURCE
#include "j4sys_nap.h"

#include <errno.h>
#include <stddef.h>

static j4sys_nap_hook_t nap_hook;
static void* nap_ctx;

void j4sys_set_nap_hook(j4sys_nap_hook_t hook, void* ctx) {
    nap_ctx = ctx;
    nap_hook = hook;
}

int j4sys_nap(const struct timespec* duration) {
    if (!duration) {
        errno = EFAULT;
        return -1;
    }
    if (nap_hook)
        return nap_hook(duration, nap_ctx);
    return nanosleep(duration, NULL);
}
