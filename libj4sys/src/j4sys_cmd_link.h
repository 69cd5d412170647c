/* The command service functions the network, update and card code use (shell commands through the
 * surrogate parent). */
#ifndef J4SYS_CMD_LINK_H
#define J4SYS_CMD_LINK_H

#include <stdio.h>
#include <sys/types.h>

int j4sys_system(const char *command);
FILE *j4sys_popen(const char *command, const char *mode);
int j4sys_pclose(FILE *stream);
int str_exit_status(char *text, size_t size, pid_t pid, const char *name, int status);

#endif
