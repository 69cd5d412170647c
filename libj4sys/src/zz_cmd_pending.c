/* TEMPORARY until the command service lands: weak stand-ins. */
#include "j4sys_cmd_link.h"
#include <errno.h>
__attribute__((weak)) int j4sys_system(const char *command) { (void)command; errno = ENOSYS; return -1; }
__attribute__((weak)) FILE *j4sys_popen(const char *command, const char *mode) { (void)command; (void)mode; errno = ENOSYS; return NULL; }
__attribute__((weak)) int j4sys_pclose(FILE *stream) { (void)stream; return -1; }
__attribute__((weak)) int str_exit_status(char *text, size_t size, pid_t pid, const char *name, int status) { (void)text; (void)size; (void)pid; (void)name; return status; }
