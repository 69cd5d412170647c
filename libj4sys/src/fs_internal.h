/* Helpers shared by the file-system and USB sources of the library (not exported in a header). */
#ifndef J4SYS_FS_INTERNAL_H
#define J4SYS_FS_INTERNAL_H

/* 1 when mount_point holds path on a "/" boundary. */
__attribute__((visibility("hidden"))) int j4sys_mount_point_holds(const char *mount_point, const char *path);
/* 1 when the device text of a mount entry names the canonical device (the entry resolved too). */
__attribute__((visibility("hidden"))) int j4sys_same_device(const char *canonical, const char *entry_dev);
/* The "-partN" suffix at the end of a by-id name or path (the last one), or NULL. */
__attribute__((visibility("hidden"))) const char *j4sys_part_suffix(const char *name);
/* The result of a tool run through the command service: a negative value as it is, a signalled
 * wait status unchanged, otherwise the exit code. */
__attribute__((visibility("hidden"))) int j4sys_status_result(int status);
/* Runs the words of argv as one command line through the command service (every word quoted as
 * one literal shell word), in the background of its shell when bg is set; the wait status. */
__attribute__((visibility("hidden"))) int j4sys_run_words(const char *const argv[], int bg);

#endif
