/* Helpers shared by the command service and the shutdown requests; not exported. */
#ifndef J4SYS_CMD_INTERNAL_H
#define J4SYS_CMD_INTERNAL_H

#include <stddef.h>

/* Sends all of data without raising SIGPIPE: 0, or -1 with errno set. */
__attribute__((visibility("hidden"))) int j4sys_send_all(int fd, const char* data, size_t len);

#endif
