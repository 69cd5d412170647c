/* Reading a command's output line by line through the command service, as the update and card code
 * do: the last line of a relayed stream is the command's wait status. */
#ifndef J4SYS_CMDLINES_H
#define J4SYS_CMDLINES_H

#include <stddef.h>

/* Called for every output line (line feed removed), the status line included. */
typedef void (*j4sys_line_cb)(char* line, void* ctx);

/* Runs command with j4sys_popen, hands each line of at most size - 1 characters to cb, and closes the
 * stream. *status receives the wait status read from the last line (0 when it does not begin with a
 * number), *closed the j4sys_pclose result. Returns 0, or -1 with errno set when the command cannot be
 * started. */
__attribute__((visibility("hidden"))) int
j4sys_popen_lines(const char* command, size_t size, j4sys_line_cb cb, void* ctx, int* status, int* closed);

/* How a card console or yum run failed: 0 when it exited 0 and its stream closed cleanly, else 200 +
 * the wait status when a signal ended it, 200 + the exit code, or 301 + the close result. */
__attribute__((visibility("hidden"))) int j4sys_console_failure(int status, int closed);

/* Splits line in place at the characters of sep into at most max fields; returns how many. */
__attribute__((visibility("hidden"))) int j4sys_split_fields(char* line, const char* sep, char** fld,
                                                             int max);

/* The wait status is split as the command service reports it. */
#define J4SYS_WSIG(st) ((st)&0x7f)
#define J4SYS_WEXIT(st) (((st) >> 8) & 0xff)

#endif
